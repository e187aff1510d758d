/*
 * Asks the web service for a camera's RAZ connection data or device password, repeats failed
 * attempts and hands the outcome to CPBaseCameraStateMgr. An ask enters the camera in the map of
 * attempts for that kind of request; the reply comes back through DealHttpReplayJson or
 * DealHttpReplayJsonError, is matched to its kind by key and to its camera by the context, and
 * ends in a Notify or a Retry method. The map entry marks a fetch as running, so it has to be gone
 * before the report goes out: the manager may ask again from inside that report.
 */
#include "LogicCameraThread.h"

#include "CameraShowMgr.h"
#include "GlobalCrypto.h"
#include "GlobalJson.h"
#include "PBaseCameraStateMgr.h"
#include "StartupGlobals.h"
#include "http/SignedRequest.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"httplogiccamera.log";
const int kDevicePasswordLength = 15;

// The context travels with the request and comes back with the reply. The reply handlers take the
// camera id from it, as they do not read the device id from the answer.
STRU_HTTP_REQUEST_CONTEXT CameraContext(const QString& strCameraID) {
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = strCameraID;
    return context;
}

const char* BoolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// A fetch already running is not doubled: the new ask adds its attempts to the running one's
// limit. AddOneCameraThread's single attempt followed by a video start's three gives a limit of 4,
// counted from the first request.
void CLogicCameraThread::SendRequestGetRAZServerInfo(QString strCameraID, int iMaxTryCount) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::SendRequestGetRAZServerInfo",
           "cameraid=%s, maxtrycount=%d", qPrintable(strCameraID), iMaxTryCount);
    auto it = m_mapRazAttempts.find(strCameraID);
    if (it != m_mapRazAttempts.end()) {
        it->second.iLimit += iMaxTryCount;
        return;
    }
    SendRazRequest(strCameraID);
    m_mapRazAttempts[strCameraID] = STRU_CAMERA_FETCH_ATTEMPTS{0, iMaxTryCount};
}

void CLogicCameraThread::SendRequestGetPassword(QString strCameraID, int iMaxTryCount) {
    const char* const szSource = "CLogicCameraThread::SendRequestGetPassword";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "cameraid=%s, maxtrycount=%d", qPrintable(strCameraID),
           iMaxTryCount);
    // A camera outside the device list starts no fetch and gets no report.
    if (!CQZUserInfoMgr::GetInstance()->IsDeviceExist(strCameraID)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "GetCameraDeviceInfoByDeviceID Fail");
        return;
    }
    auto it = m_mapPasswordAttempts.find(strCameraID);
    if (it != m_mapPasswordAttempts.end()) {
        it->second.iLimit += iMaxTryCount;
        return;
    }
    SendPasswordRequest(strCameraID);
    m_mapPasswordAttempts[strCameraID] = STRU_CAMERA_FETCH_ATTEMPTS{0, iMaxTryCount};
}

// True from the first request until the fetch is reported or dropped, the gaps between attempts
// included. DealPBError asks this so as not to throw away a password while a new one is being
// fetched.
bool CLogicCameraThread::IsPasswordRequestPending(QString strCameraID) const {
    return m_mapPasswordAttempts.count(strCameraID) > 0;
}

void CLogicCameraThread::OnSignInEnded() {
    // The replies of these fetches are dropped unseen: a camera left here would never be asked for again.
    m_mapRazAttempts.clear();
    m_mapPasswordAttempts.clear();
}

void CLogicCameraThread::SendRazRequest(const QString& strCameraID) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::SendRazRequest", "cameraid=%s", qPrintable(strCameraID));
    typeQueryItemList listItems;
    listItems.append(qMakePair(QStringLiteral("uid"), strCameraID));
    listItems.append(qMakePair(QStringLiteral("check_raz_online"), QStringLiteral("false")));
    SendRequest(globalMakeSignedRequestUrl(QStringLiteral("v5/raz/device_info"), listItems),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo), true, CameraContext(strCameraID));
}

// Picks one of three requests. A camera with a PIN takes the first, even if its category is 1;
// category 1 without a PIN takes the share request; the rest take the plain one. Device record and
// PIN are read anew for each attempt, so a retry uses the values of that moment.
bool CLogicCameraThread::SendPasswordRequest(const QString& strCameraID) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::SendPasswordRequest", "cameraid=%s",
           qPrintable(strCameraID));
    STRU_DEVICE_INFO device;
    if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strCameraID, &device)) {
        return false;
    }
    QUrl url;
    if (device.hasPincode) {
        // The query carries a digest made from the camera id and the PIN, not the PIN itself. With
        // no tile on screen the PIN is empty, and the digest is still made and sent.
        const QString strDigest = globalHmacSign(strCameraID.toLatin1(), CurrentPinCode(strCameraID).toLatin1(), true);
        typeQueryItemList listItems;
        listItems.append(qMakePair(QStringLiteral("uid"), strCameraID));
        listItems.append(qMakePair(QStringLiteral("pincode"), strDigest));
        url = globalMakeSignedRequestUrl(QStringLiteral("v5/devices/password"), listItems);
    } else if (device.category == 1) {
        typeQueryItemList listItems;
        listItems.append(qMakePair(QStringLiteral("uid"), strCameraID));
        url = globalMakeSignedRequestUrl(QStringLiteral("v4/devices/sharepassword"), listItems);
    } else {
        // The plain password request is signed without "userid".
        url = globalMakeSignedRequestUrlFromItems(
            QStringLiteral("v2/devices/password"),
            {qMakePair(QStringLiteral("seq"), QStringLiteral("1")), qMakePair(QStringLiteral("uid"), strCameraID)},
            ESignedTextBytes::Latin1);
    }
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzendevicepassword), true, CameraContext(strCameraID));
    return true;
}

QString CLogicCameraThread::CurrentPinCode(const QString& strCameraID) {
    STRU_CAMERASHOW_ITEM item;
    if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strCameraID, item)) {
        return QString();
    }
    if (item.m_bSingle) {
        // The accepted PIN is bound to the camera it was accepted for.
        return globalGetLastAcceptedPinCode(strCameraID);
    }
    if (item.m_pUIGroupItem) {
        if (auto* pOverlay = dynamic_cast<IVideoShowFailWidgetGroupItem*>(
                item.m_pUIGroupItem->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM))) {
            return pOverlay->GetPinCode();
        }
    }
    return QString();
}

void CLogicCameraThread::DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                            const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strCameraID = context.var1.toString();
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::DealHttpReplayJson", "cameraid=%s, url=%s",
           qPrintable(strCameraID), qPrintable(QUrl(strUrl).path()));
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo)) {
        DealReplayGetRazServerInfo(pRoot, strCameraID);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzendevicepassword)) {
        DealReplayPasswordQZ(pRoot, strCameraID);
    }
}

bool CLogicCameraThread::RetriesItself(const QString& strKey) const {
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo) ||
           strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzendevicepassword);
}

// A request that failed counts as one failed attempt, like a bad answer. Code -1 cannot be taken
// for the service's 20000, so after the last attempt OnRazServerInfoResult may still use cached
// data for device kinds 1 and 2.
void CLogicCameraThread::DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                                 const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strCameraID = context.var1.toString();
    QZ_LOG(kLogName, enum_log_level_error, "CLogicCameraThread::DealHttpReplayJsonError", "cameraid=%s, url=%s(%d)",
           qPrintable(strCameraID), qPrintable(QUrl(strUrl).path()), iError);
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo)) {
        RetryRaz(strCameraID, -1, QString(), QString(), QString());
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzendevicepassword)) {
        RetryPassword(strCameraID);
    }
}

// Sorts answers into failed attempts, which are retried, and final ones. A missing code counts as
// -1, and a code other than 20000 is passed on as its number, or as 0 if it is not a number.
void CLogicCameraThread::DealReplayGetRazServerInfo(cJSON* pRoot, const QString& strCameraID) {
    const char* const szSource = "CLogicCameraThread::DealReplayGetRazServerInfo";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "cameraid=%s", qPrintable(strCameraID));
    QString strCode;
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get code fail");
        RetryRaz(strCameraID, -1, QString(), QString(), QString());
        return;
    }
    if (strCode != QLatin1String("20000")) {
        RetryRaz(strCameraID, strCode.toInt(), QString(), QString(), QString());
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s",
               "lpItemData == NULL || lpItemData->type != cJSON_Object");
        // If the attempts run out here, the manager gets 20000 with empty fields, which it reads
        // as the service holding no RAZ data rather than as a failed service.
        RetryRaz(strCameraID, 20000, QString(), QString(), QString());
        return;
    }
    QString strDid;
    QString strLicense;
    QString strInitString;
    globalcJSON_GetString(pData, "DID", strDid);
    globalcJSON_GetString(pData, "License", strLicense);
    globalcJSON_GetString(pData, "InitString", strInitString);
    // The part before the first colon is kept: "AAA:BBB" gives "AAA", and a text without a colon
    // stays whole.
    strLicense = strLicense.section(QLatin1Char(':'), 0, 0);
    // Taken out before the report: an ask made while the report runs would otherwise just raise
    // the limit of a finished fetch and send nothing.
    m_mapRazAttempts.erase(strCameraID);
    // An answer without DID or InitString means the service holds no RAZ data: final, no retry.
    NotifyRazServerResult(strCameraID, !strDid.isEmpty() && !strInitString.isEmpty(), 20000, strDid, strInitString,
                          strLicense);
}

void CLogicCameraThread::DealReplayPasswordQZ(cJSON* pRoot, const QString& strCameraID) {
    const char* const szSource = "CLogicCameraThread::DealReplayPasswordQZ";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "cameraid=%s", qPrintable(strCameraID));
    QString strCode;
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get code fail");
        RetryPassword(strCameraID);
        return;
    }
    if (strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "code=%s", qPrintable(strCode));
        RetryPassword(strCameraID);
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s",
               "lpItemData == NULL || lpItemData->type != cJSON_Object");
        RetryPassword(strCameraID);
        return;
    }
    QString strHex;
    if (!globalcJSON_GetString(pData, "password", strHex)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get password val fail");
        RetryPassword(strCameraID);
        return;
    }
    std::string plain;
    const bool bDecrypted = globalDecryptDevicePassword(strHex.toStdString(), strCameraID.toStdString(), plain);
    // Taken out before the report, because OnDevicePasswordResult may connect at once and, if the
    // engine refuses on the spot, reach DealPBError. For a refused password that method does
    // nothing more while IsPasswordRequestPending is true, so a leftover entry would end the start
    // in silence.
    m_mapPasswordAttempts.erase(strCameraID);
    if (!bDecrypted) {
        // Asking again would not help: the cipher itself is missing.
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "cannot decrypt the password");
        NotifyPasswordResult(strCameraID, false, QString());
        return;
    }
    // The conversion stops at the first zero byte, so bytes after it are dropped; then at most 15
    // characters are kept, for example the first 15 of a text of 16.
    NotifyPasswordResult(strCameraID, true, QString::fromUtf8(plain.c_str()).left(kDevicePasswordLength));
}

// Counts the failure first and compares after. With a limit of 3, failures 1 and 2 each send again
// and failure 3 ends the fetch, after three requests; with a limit of 1 the first failure is the
// last. A camera with no entry gets the failure report without a new request.
void CLogicCameraThread::RetryRaz(const QString& strCameraID, int iCode, const QString& strDid,
                                  const QString& strInitString, const QString& strLicense) {
    auto it = m_mapRazAttempts.find(strCameraID);
    if (it != m_mapRazAttempts.end() && ++it->second.iAttempts < it->second.iLimit) {
        SendRazRequest(strCameraID);
        return;
    }
    if (it != m_mapRazAttempts.end()) {
        m_mapRazAttempts.erase(it);
    }
    NotifyRazServerResult(strCameraID, false, iCode, strDid, strInitString, strLicense);
}

// Counts as RetryRaz does. No code is handed on, so the manager learns just that the password
// could not be had.
void CLogicCameraThread::RetryPassword(const QString& strCameraID) {
    auto it = m_mapPasswordAttempts.find(strCameraID);
    if (it != m_mapPasswordAttempts.end() && ++it->second.iAttempts < it->second.iLimit) {
        if (SendPasswordRequest(strCameraID)) {
            return;
        }
        // The camera left the device list: no further attempt, and the fetch ends with its failure.
    }
    if (it != m_mapPasswordAttempts.end()) {
        m_mapPasswordAttempts.erase(it);
    }
    NotifyPasswordResult(strCameraID, false, QString());
}

// Calls straight into the manager, which may register and connect the camera before this returns;
// the callers therefore do nothing after it.
void CLogicCameraThread::NotifyRazServerResult(const QString& strCameraID, bool bSuccess, int iCode,
                                               const QString& strDid, const QString& strInitString,
                                               const QString& strLicense) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::NotifyRazServerResult",
           "cameraid=%s,success=%s,errorcode=%d", qPrintable(strCameraID), BoolText(bSuccess), iCode);
    CPBaseCameraStateMgr::GetInstance()->OnRazServerInfoResult(strCameraID, bSuccess, iCode, strDid, strInitString,
                                                               strLicense);
}

void CLogicCameraThread::NotifyPasswordResult(const QString& strCameraID, bool bSuccess, const QString& strPassword) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraThread::NotifyPasswordResult", "cameraid=%s,success=%s",
           qPrintable(strCameraID), BoolText(bSuccess));
    CPBaseCameraStateMgr::GetInstance()->OnDevicePasswordResult(strCameraID, bSuccess, strPassword);
}
