/*
 * Sends the signed device requests and turns their replies into changes of the session store, the
 * wrong-PIN counters and the pages. Each request carries a key that picks its handler when the
 * reply comes back, and requests about one camera also carry its uid in the context. A list reply
 * passes through the parser into the pending map, and the commit then publishes it; a failed one
 * shows the failed state and closes the open cameras. PIN verdicts go through the counter first
 * and then to the page on screen. The only state held here is the received-list mask, which
 * Refresh() must reset before each round.
 */
#include "LogicDeviceList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

#include <map>

#include "GlobalCrypto.h"
#include "GlobalJson.h"
#include "QZClientDAMgr.h"
#include "cache/PinCodeErrorCountCache.h"
#include "http/SignedRequest.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIBindDevice.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMainFrame.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"LogicDevice.log";

const char* const kPathDeviceList = "v4/devices/list";
// Serves both the check of a typed PIN and the question whether a camera has one; only the request
// key tells the two replies apart.
const char* const kPathPinCode = "v4/devices/pincode";
const char* const kPathDeviceInfo = "v4/devices/get_deviceinfo";

// The PIN check's answer while the service locks the camera's PIN after too many wrong ones.
const char* const kCodePinLocked = "20232";

// The received-list mask.
const int kMaskOwnList = 1;
// Set by Refresh() alone, as no reply handled here brings a partner list.
const int kMaskPartnerList = 2;

// The device password of the list is one AES block; the client keeps at most 15 characters of it.
const int kDevicePasswordLength = 15;

// Keeps the uid beside the request until the reply is dealt with. The PIN handlers read only
// "code" and "match" from the reply, so without this they could not tell which camera is meant.
STRU_HTTP_REQUEST_CONTEXT UidContext(const QString& strUid) {
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = strUid;
    return context;
}

// The name as the service sends it, with the six-per-em space and the horizontal ellipsis written in
// plain characters (the list's font draws neither).
QString NormaliseName(QString strName) {
    strName.replace(QChar(0x2006), QLatin1Char(' '));
    strName.replace(QChar(0x2026), QLatin1String("..."));
    return strName;
}

// Must get the uid of the same record as the text, since both go into the decryption. The cut to
// 15 counts characters after UTF-8 decoding, so a block of 16 plain letters without a zero byte
// loses its last one.
QString DecryptDevicePassword(const QString& strUid, const QString& strHexText) {
    std::string plain;
    if (!globalDecryptDevicePassword(strHexText.toStdString(), strUid.toStdString(), plain)) {
        // No password: the camera's sign-in fails as with a wrong one.
        QZ_LOG(kLogName, enum_log_level_error, "DecryptDevicePassword", "cannot decrypt the password of %s",
               qPrintable(strUid));
        return QString();
    }
    // The block is padded with zero bytes: the password ends at the first one.
    return QString::fromUtf8(plain.c_str()).left(kDevicePasswordLength);
}

}  // namespace

CLogicDeviceList::CLogicDeviceList() = default;

CLogicDeviceList::~CLogicDeviceList() = default;

// Chooses by key and not by URL, because two of the requests share one path. A reply with an
// unknown key is ignored.
void CLogicDeviceList::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot,
                                          const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzendevicelist)) {
        DealDevicesListResultQZ(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_checkpincodeqz)) {
        DealCheckPinCodeResultQZ(pRoot, context.var1.toString());
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenGetDeviceInfo)) {
        DealGetDeviceInfo(pRoot, context.var1.toString());
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_ishavepincodeqz)) {
        DealIsHavePinCodeResultQZ(pRoot, context.var1.toString());
    }
}

// Only the list and the PIN check have someone waiting for an outcome. When one of the other two
// requests fails, the camera's record simply stays as it was.
void CLogicDeviceList::DealHttpReplayJsonError(QString, QString strKey, int iError,
                                               const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzendevicelist)) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicDeviceList::DealHttpReplayJsonError", "devices list fail(%d)",
               iError);
        // There is no reply to take a service code from, so "-1" is reported, the same value the
        // parser starts with.
        CQZClientDAMgr::Instance()->SendGetDeviceListHttp(QStringLiteral("qz"), false, QStringLiteral("-1"));
        DealDeviceListFailed();
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_checkpincodeqz)) {
        // With bRequestOk false the wrong-PIN counter is left alone: a network error costs the
        // user no attempt. The page still gets the error code.
        OnPinCodeCheckResult(context.var1.toString(), false, false, iError);
    }
}

void CLogicDeviceList::Refresh() {
    if (IUIDeviceList* pPage = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pPage->SetLoadState(DEF_DEVICELIST_LOAD_STATE_LOADING);
    }
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    // Records left from a round that never reached its commit must not slip into the new one.
    pSession->ClearPendingDeviceMap();
    const int iAccountType = pSession->GetAccountType();
    // The assignment after this call replaces the whole mask, which also clears the own-list bit
    // of the round before. The mask then starts at 2 for a partner account and at 0 for the
    // others.
    SendHttpQZDevicesListRequest();
    // The partner brand's accounts list their cameras on the own server too: its list counts as arrived.
    m_nRecvListMask = iAccountType == enum_account_type_morrow ? kMaskPartnerList : 0;
}

// The context stays empty because the reply concerns the whole account and not one camera.
void CLogicDeviceList::SendHttpQZDevicesListRequest() {
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathDeviceList), typeQueryItemList()),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzendevicelist), true, STRU_HTTP_REQUEST_CONTEXT());
}

// Success is given for code "20200", or for "20000" with a data array, and is taken back at the
// end if the array had records but none was usable. The caller must test bSuccess before using the
// map, since an empty map can also be a valid answer.
STRU_DEVICE_LIST_ANSWER globalParseDeviceListReply(const cJSON* pRoot) {
    const char* const szSource = "CLogicDeviceList::DealDevicesListResultQZ";
    STRU_DEVICE_LIST_ANSWER answer;
    answer.strCode = QStringLiteral("-1");
    globalcJSON_GetString(pRoot, "code", answer.strCode);
    if (answer.strCode == QLatin1String("20200")) {
        // An account without cameras.
        answer.bSuccess = true;
        return answer;
    }
    if (answer.strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "lstrVal != 20000", qPrintable(answer.strCode));
        return answer;
    }
    const cJSON* pData = globalcJSON_GetDataArray(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "lpItemData == NULL && lpItemData->type != cJSON_Array");
        return answer;
    }
    answer.bSuccess = true;
    int iCount = 0;
    int iBeyond = 0;
    const cJSON* pItem = nullptr;
    cJSON_ArrayForEach(pItem, pData) {
        // Counts every element before any check, so i is the position in the array and iCount
        // includes the skipped ones. An empty array ends with 0 and stays a success, while three
        // records without a uid end with 3 and an empty map, which is a failure.
        const int i = iCount++;
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        STRU_DEVICE_INFO info;
        info.source = enum_device_type_Quzen;
        // A record without a uid could never be told apart from another: dropped.
        if (!globalcJSON_GetString(pItem, "uid", info.uid) || info.uid.isEmpty()) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%d)", "get uid fail", i);
            continue;
        }
        // Once the list is full, only a camera already kept is read again (its first record stays).
        if (int(answer.mapDevices.size()) >= CLogicDeviceList::kMaxDevices && answer.mapDevices.count(info.uid) == 0) {
            ++iBeyond;
            continue;
        }
        if (globalcJSON_GetString(pItem, "name", info.name)) {
            info.name = NormaliseName(info.name);
        }
        QString strPassword;
        // A password that cannot be deciphered does not drop the camera: it stays in the list with
        // an empty credential.
        if (globalcJSON_GetString(pItem, "password", strPassword)) {
            info.credential = DecryptDevicePassword(info.uid, strPassword);
        }
        bool bHasPincode = false;
        if (globalcJSON_GetBool(pItem, "hasPincode", bHasPincode)) {
            info.hasPincode = bHasPincode;
        }
        globalcJSON_GetInt(pItem, "category", info.category);
        // For other categories accessRight keeps the value the record was created with, even if
        // the reply has such a field.
        if (info.category == 1) {
            globalcJSON_GetInt(pItem, "accessRight", info.accessRight);
        }
        // The uid serves as the P2P id until DealGetDeviceInfo() stores the one the service names.
        info.did = info.uid;
        // Checked before the uid can enter listWithoutPin, so a record dropped here does not clear
        // a wrong-PIN counter.
        if (!globalcJSON_GetString(pItem, "model", info.model)) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "get model fail", qPrintable(info.uid));
            continue;
        }
        if (!info.hasPincode) {
            answer.listWithoutPin << info.uid;
        }
        // The first record of a uid stays.
        answer.mapDevices.emplace(info.uid, info);
    }
    if (iBeyond > 0) {
        QZ_LOG(kLogName, enum_log_level_warning, szSource, "%d records beyond %d cameras dropped", iBeyond,
               CLogicDeviceList::kMaxDevices);
    }
    // A list with records none of which is a camera is no account without cameras (that is "20200"): taken
    // as it is, it would drop every camera and what is kept for them.
    if (iCount > 0 && answer.mapDevices.empty()) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%d)", "no usable camera in the list", iCount);
        answer.bSuccess = false;
    }
    return answer;
}

void CLogicDeviceList::DealDevicesListResultQZ(cJSON* pRoot) {
    const STRU_DEVICE_LIST_ANSWER answer = globalParseDeviceListReply(pRoot);
    // Old wrong attempts must not count against a PIN that is set later. For a failed answer this
    // loop does nothing, because a uid enters the list only when the map holds its camera.
    for (const QString& strUid : answer.listWithoutPin) {
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(strUid);
    }
    CQZClientDAMgr::Instance()->SendGetDeviceListHttp(QStringLiteral("qz"), answer.bSuccess,
                                                      answer.bSuccess ? QString() : answer.strCode);
    if (!answer.bSuccess) {
        DealDeviceListFailed();
        return;
    }
    QZ_LOG(kLogName, enum_log_level_info, "CLogicDeviceList::DealDevicesListResultQZ", "devices=%d",
           int(answer.mapDevices.size()));
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    // The records wait in the pending map, and the current one stays in use until the commit.
    pSession->AddPendingDevices(answer.mapDevices);
    m_nRecvListMask |= kMaskOwnList;
    // A partner account starts at mask 2, and the own list makes it 2 | 1 = 3, which allows the
    // commit. Other accounts commit as soon as their own list is in.
    if (pSession->GetAccountType() != enum_account_type_morrow ||
        m_nRecvListMask == (kMaskOwnList | kMaskPartnerList)) {
        CommitDeviceList();
    }
}

void CLogicDeviceList::CommitDeviceList() {
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    // Must come first: the steps below work from the session's current map, and before this call
    // that is still the old list. A component that is not registered is skipped without stopping
    // the rest.
    pSession->CommitPendingDevices();
    if (IPBaseCameraStateMgr* pCameraStates = globalGetCameraStateMgr()) {
        pCameraStates->UpdateDeviceList();
    }
    CQZClientDAMgr::Instance()->SendUserDeviceList();
    if (IUIDeviceList* pPage = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pPage->BuildDeviceList();
    }
    if (auto* pFrameImages =
            globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG)) {
        // Built from the map just committed, so it names exactly the cameras of the new list.
        QSet<QString> setUids;
        for (const auto& item : pSession->GetDeviceMap()) {
            setUids.insert(item.first);
        }
        pFrameImages->UpdateLastFrames(setUids);
    }
    if (ILogicAlertMsg* pAlerts = globalGetInterface<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG)) {
        int iOwnCount = 0;
        int iPartnerCount = 0;
        pSession->GetDeviceCount(&iOwnCount, &iPartnerCount);
        pAlerts->StartRefresh(iOwnCount, iPartnerCount, QDate());
    }
    if (IUIBindDevice* pBind = globalGetInterface<IUIBindDevice>(DEF_QZ_INTERFACE_ID_UIBINDDEVICE)) {
        pBind->OnDeviceListRefreshed();
    }
}

// Reached both by transport errors and by replies that are refused. It does not touch the
// session's device maps; the next Refresh() empties the pending one.
void CLogicDeviceList::DealDeviceListFailed() {
    if (IUIDeviceList* pPage = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pPage->SetLoadState(DEF_DEVICELIST_LOAD_STATE_FAILED);
    }
    if (IPBaseCameraStateMgr* pCameraStates = globalGetCameraStateMgr()) {
        pCameraStates->UnInit();
    }
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->CloseAll(false);
    }
}

// The uid of the stored record is used throughout: as the HMAC key, in the query and in the
// context that leads the reply back to the camera.
void CLogicDeviceList::SendCheckPinCode(QString strUid, QString strPinCode) {
    const char* const szSource = "CLogicDeviceList::SendCheckPinCode";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "cameraid=%s", qPrintable(strUid));
    STRU_DEVICE_INFO info;
    if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &info)) {
        // Nothing to check against: the verdict "no answer" comes on the next pass of the event loop, as a
        // reply would.
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "unknown camera", qPrintable(strUid));
        // The lambda holds its own copy of the uid and calls a static method, so it does not
        // depend on this object still existing when it runs. The verdict has bRequestOk false and
        // so leaves the wrong-PIN counter unchanged.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [strUid] { OnPinCodeCheckResult(strUid, false, false, DEF_DEVICELIST_ERROR_UNKNOWN_DEVICE); },
            Qt::QueuedConnection);
        return;
    }
    // The PIN never travels in plain: HMAC-SHA1 under the camera's uid.
    const QString strDigest = globalHmacSign(info.uid.toLatin1(), strPinCode.toLatin1(), true);
    typeQueryItemList listItems;
    listItems.append(qMakePair(QStringLiteral("uid"), info.uid));
    listItems.append(qMakePair(QStringLiteral("pincode"), strDigest));
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathPinCode), listItems),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_checkpincodeqz), true, UidContext(info.uid));
}

void CLogicDeviceList::SendIsHavePinCode(QString strUid) {
    const char* const szSource = "CLogicDeviceList::SendIsHavePinCode";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "cameraid=%s", qPrintable(strUid));
    STRU_DEVICE_INFO info;
    if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &info)) {
        // The answer could change no record.
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "unknown camera", qPrintable(strUid));
        return;
    }
    // The same question with an empty PIN, which is sent and signed as it is (not hashed).
    typeQueryItemList listItems;
    listItems.append(qMakePair(QStringLiteral("uid"), info.uid));
    listItems.append(qMakePair(QStringLiteral("pincode"), QString()));
    // The separate key sends the reply to DealIsHavePinCodeResultQZ(), so the empty PIN is never
    // counted as a wrong attempt.
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathPinCode), listItems),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_ishavepincodeqz), true, UidContext(info.uid));
}

// Does not look the camera up first. The uid in the context is needed later as the name under
// which the reply holds this camera's data.
void CLogicDeviceList::GetDeviceInfo(QString strUid) {
    typeQueryItemList listItems;
    listItems.append(qMakePair(QStringLiteral("uids"), strUid));
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathDeviceInfo), listItems),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenGetDeviceInfo), true, UidContext(strUid));
}

void CLogicDeviceList::DealCheckPinCodeResultQZ(cJSON* pRoot, const QString& strUid) {
    const char* const szSource = "CLogicDeviceList::DealCheckPinCodeResultQZ";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "enter");
    bool bRequestOk = false;
    bool bPinOk = false;
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    if (strCode == QLatin1String(kCodePinLocked)) {
        // The service refuses every PIN of this camera for a while: the PIN pages show the same lockout as
        // after five wrong PINs here, counted from now.
        QZ_LOG(kLogName, enum_log_level_error, szSource, "pincode locked(%s)", qPrintable(strCode));
        // Sets the count outright and then dispatches directly. Going through
        // OnPinCodeCheckResult() would add one more to it, as the verdict passed on is that of a
        // wrong PIN.
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(strUid, kPinCodeAttempts,
                                                              QDateTime::currentMSecsSinceEpoch());
        DispatchPinCodeCheckResult(strUid, true, false, 0);
        return;
    }
    if (strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "errorcode!=2000(%s)", qPrintable(strCode));
    } else {
        QString strMatch;
        if (globalcJSON_GetString(pRoot, "match", strMatch)) {
            bRequestOk = true;
            // The match comes as text, and whatever is not exactly "true" is a wrong PIN that
            // raises the counter. A reply without the field, or with a code other than "20000",
            // gives no verdict and raises nothing.
            bPinOk = strMatch == QLatin1String("true");
        } else {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get match fail");
        }
    }
    OnPinCodeCheckResult(strUid, bRequestOk, bPinOk, 0);
}

// The counter is changed before the verdict is handed on, so a page that reads it on receipt finds
// the new count. Without a server verdict it is not changed at all.
void CLogicDeviceList::OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) {
    CPinCodeErrorCountCache* pCounts = CPinCodeErrorCountCache::GetInstance();
    if (bRequestOk && bPinOk) {
        pCounts->RemoveErrorCount(strUid);
    } else if (bRequestOk) {
        int iCount = 0;
        qint64 llTime = 0;
        if (!pCounts->GetErrorCount(strUid, iCount, llTime)) {
            iCount = 0;
        }
        // With no stored count the first wrong PIN gives 0 + 1 = 1, and a stored 2 becomes 3. The
        // time is always that of the latest wrong PIN; the one read above is not used.
        pCounts->SetErrorCount(strUid, iCount + 1, QDateTime::currentMSecsSinceEpoch());
    }
    DispatchPinCodeCheckResult(strUid, bRequestOk, bPinOk, iCode);
}

void CLogicDeviceList::DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) {
    IUIQZVideoShowMain* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (!pVideo) {
        return;
    }
    // This is the page on screen when the verdict arrives, which need not be the one where the PIN
    // was typed. On pages other than these two the verdict goes no further, though the counter
    // keeps its change.
    const int iPage = pVideo->GetCurrentPage();
    if (iPage == DEF_VIDEOSHOW_PAGE_LIVEVIEW) {
        if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
            pCameraShow->DispatchPinCodeCheckResult(strUid, bRequestOk, bPinOk, iCode);
        }
    } else if (iPage == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE) {
        if (auto* pCloud =
                globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
            pCloud->OnPinCodeCheckResult(strUid, bRequestOk, bPinOk, iCode);
        }
    }
}

// The answer is turned round: match "true" stores that the camera has no PIN, another value that
// it has one. If the code or the match is missing, the record keeps what it had.
void CLogicDeviceList::DealIsHavePinCodeResultQZ(cJSON* pRoot, const QString& strUid) {
    const char* const szSource = "CLogicDeviceList::DealIsHavePinCodeResultQZ";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "enter");
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    if (strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "errorcode!=2000(%s)", qPrintable(strCode));
        return;
    }
    QString strMatch = QStringLiteral("false");
    if (!globalcJSON_GetString(pRoot, "match", strMatch)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get match fail");
        return;
    }
    // The empty PIN matches only a camera without a PIN.
    CQZUserInfoMgr::GetInstance()->SetDeviceHasPinCode(strUid, strMatch != QLatin1String("true"));
}

void CLogicDeviceList::DealGetDeviceInfo(cJSON* pRoot, const QString& strUid) {
    const char* const szSource = "CLogicDeviceList::DealGetDeviceInfo";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "enter");
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    if (strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "errorcode!=2000(%s)", qPrintable(strCode));
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "data==NULL");
        return;
    }
    // The bytes need a named variable, because the lookup below takes a bare pointer into them.
    const QByteArray uid = strUid.toUtf8();
    // The data object holds one entry per camera under its uid. The match respects case, so the
    // uid must be spelled exactly as it was sent.
    const cJSON* pDevice = cJSON_GetObjectItemCaseSensitive(pData, uid.constData());
    if (!pDevice) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "lpItemDevice==NULL");
        return;
    }
    QString strDid;
    if (!globalcJSON_GetString(pDevice, "did", strDid)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(p2pid=%s)", "get did fail", qPrintable(strUid));
        return;
    }
    // Replaces the uid that the list parser put in as a first P2P id. The main frame is told
    // afterwards, when the store already has the new value.
    CQZUserInfoMgr::GetInstance()->SetDeviceP2PID(strUid, strDid);
    if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->OnDeviceRenamed(strUid, strDid);
    }
}
