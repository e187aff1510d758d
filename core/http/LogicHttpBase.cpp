/*
 * Turns each finished reply that CQZHttpManager hands back into a call on the derived object, and
 * sends that object's requests out through the same manager. A reply passes the sign-in check
 * first, then splits into raw and JSON; a JSON reply is judged by its transport error and status,
 * parsed, and, for the kinds in the two key tables, searched for the code of an expired session.
 * Such a code can sign the user out and open a message box in the middle of the dispatch, so the
 * object's life and its sign-in are checked again before the tree is passed on.
 */
#include "LogicHttpBase.h"

#include <QObject>

#include "GlobalJson.h"
#include "HttpRequestKeys.h"
#include "QZHttpManager.h"
#include "interface/IUIMain.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
// In the order the session check tests them.
const char* const kQZServerKeys[] = {
    DEF_QZHTTP_REQUEST_URL_quzenlogin,
    DEF_QZHTTP_REQUEST_URL_quzendevicelist,
    DEF_QZHTTP_REQUEST_URL_quzenoauthlogin,
    DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo,
    DEF_QZHTTP_REQUEST_URL_quzendevicepassword,
    DEF_QZHTTP_REQUEST_URL_checkpincodeqz,
    DEF_QZHTTP_REQUEST_URL_ishavepincodeqz,
    DEF_QZHTTP_REQUEST_URL_quzengetconfigIsDogFood,
    DEF_QZHTTP_REQUEST_URL_QuzenGetUpLoadLogUrl,
    DEF_QZHTTP_REQUEST_URL_QuZenGetDeviceInfo,
    DEF_QZHTTP_REQUEST_URL_quzenGetADSInfo,
    DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken,
    DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken,
    DEF_QZHTTP_REQUEST_URL_qz_GetAlertList,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosQuickviewWithUid,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosDeleteWithUid,
    DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices,
    DEF_QZHTTP_REQUEST_URL_QuZenV5OrderPaymentProducts,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStatsAll,
    DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCoupon,
    DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCheckCharge,
    DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrders,
    DEF_QZHTTP_REQUEST_URL_qz_binddevice_GetBindkey,
    DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey,
    DEF_QZHTTP_REQUEST_URL_qz_V2DevicesEdit,
    DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions,
    DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion,
    DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages,
};
// These kinds are tested only after the table above, so a key in both would have its "code" read
// as a string.
const char* const kWQServerKeys[] = {
    DEF_QZHTTP_REQUEST_URL_morrowuserprofile,  DEF_QZHTTP_REQUEST_URL_morrowdevicelist,
    DEF_QZHTTP_REQUEST_URL_morrowdevicetallow, DEF_QZHTTP_REQUEST_URL_checkpincodewq,
    DEF_QZHTTP_REQUEST_URL_ishavepincodewq,    DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData,
};
}  // namespace

namespace {
const wchar_t* const kLogName = L"Network.log";
const char* const kDispatchSource = "CLogicHttpBase::HandleHttpReplay";

// The send line names the request kind and the path; the query (signature, token digests, ids) stays out.
void LogSend(const char* szSource, const QString& strKey, const QUrl& url) {
    QZ_LOG(kLogName, enum_log_level_info, szSource, "url=%s(%s)", qPrintable(strKey), qPrintable(url.path()));
}

void LogDispatch(const char* szText, const QString& strKey, int iLevel = enum_log_level_error) {
    QZ_LOG(kLogName, iLevel, kDispatchSource, "%s(%s)", szText, qPrintable(strKey));
}

// Lets a unique_ptr own the parsed tree, so that each early return of the dispatcher frees it.
struct CJsonDeleter {
    void operator()(cJSON* pRoot) const { cJSON_Delete(pRoot); }
};
}  // namespace

QNetworkReply::NetworkError globalGetReplyError(const QNetworkReply* pReply) {
    const QVariant status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A request sent with globalSendOnce (every one of the manager's) carries a body that cannot be rewound,
    // so the access manager fails with ContentReSendError where it would have sent the request again: after a
    // connection closed before any answer, or to take a 307 or 308 redirect. Said as what happened.
    if (pReply->error() == QNetworkReply::ContentReSendError) {
        // With a status, say 307, the server did answer and the reply counts as not successful;
        // without one, the connection closed before any answer.
        return status.isValid() ? DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS : QNetworkReply::RemoteHostClosedError;
    }
    if (pReply->error() != QNetworkReply::NoError) {
        return pReply->error();
    }
    // A reply without a status gives 0 here and so counts as a failure; 204 passes, 302 does not.
    const int iStatus = status.toInt();
    return iStatus >= 200 && iStatus < 300 ? QNetworkReply::NoError : DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS;
}

bool globalIsQZServerRequestType(QString strKey) {
    return globalIsRequestKeyIn(kQZServerKeys, strKey);
}

bool globalIsWQServerRequestType(QString strKey) {
    return globalIsRequestKeyIn(kWQServerKeys, strKey);
}

void globalDealLoginSessionExpired() {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    if (!pMain || pMain->IsMainPage() != 1) {
        return;
    }
    // Logout shows the sign-in page first, so replies dispatched inside the message box's loop find the
    // main frame gone: one sign-out and one message however many requests expire together.
    pMain->Logout();
    globalShowCommonDlg(QObject::tr("Your login session has expired, please log in again"), DEF_COMMONDLG_BUTTON_OK);
}

CLogicHttpBase::CLogicHttpBase(bool bRepliesOfTheSignIn) : m_bRepliesOfTheSignIn(bRepliesOfTheSignIn) {
    if (m_bRepliesOfTheSignIn) {
        // The object is no QObject and the lambda holds a bare this, so Qt cannot end the
        // connection when the object goes. The stored handle is what the destructor uses to do it.
        m_connectionSignInEnded = QObject::connect(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded,
                                                   [this] { OnSignInEnded(); });
    }
}

// Disconnecting the empty handle of an object that never connected does nothing. The manager finds
// the object's requests by comparing the pointer and calls nothing on it, which matters because
// the derived part is already destroyed here.
CLogicHttpBase::~CLogicHttpBase() {
    QObject::disconnect(m_connectionSignInEnded);
    CQZHttpManager::GetInstance()->RemoveHandler(this);
}

// Does nothing by default, so a class that sends only JSON requests need not override it.
void CLogicHttpBase::DealHttpReplayRaw(QString, QNetworkReply*, const STRU_HTTP_REQUEST_CONTEXT&) {}

// Compares the generation stamped on the request as it left with the present one: a reply stamped
// 4 is dropped once the generation reads 5. An object not bound to the sign-in accepts every
// reply.
bool CLogicHttpBase::IsForThisSignIn(const QString& strKey, const STRU_HTTP_REQUEST_CONTEXT& context) const {
    if (!m_bRepliesOfTheSignIn || context.uiSignIn == CQZUserInfoMgr::GetInstance()->GetSignInGeneration()) {
        return true;
    }
    // A sign-out with requests out is ordinary.
    LogDispatch("reply of an ended sign-in dropped", strKey, enum_log_level_info);
    return false;
}

bool CLogicHttpBase::HandleHttpReplay(QNetworkReply* pReply, QString strKey, bool bExpectJson,
                                      const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (!IsForThisSignIn(strKey, context)) {
        return true;
    }
    // Raw replies are passed on unjudged, failed ones included, so the override has to call
    // globalGetReplyError itself before it uses the body.
    if (!bExpectJson) {
        DealHttpReplayRaw(strKey, pReply, context);
        return true;
    }
    const QString strUrl = pReply->url().toString();
    const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
    if (eError != QNetworkReply::NoError) {
        LogDispatch("Send Http Fail", strKey);
        DealHttpReplayJsonError(strUrl, strKey, eError, context);
        return true;
    }

    const QByteArray body = pReply->readAll();
    // An empty body does not parse, so even a 204, which passed the status check, ends as an
    // invalid reply.
    const std::unique_ptr<cJSON, CJsonDeleter> pRoot(cJSON_ParseWithLength(body.constData(), size_t(body.size())));
    if (!pRoot) {
        LogDispatch("lpRoot == NULL", strKey);
        DealHttpReplayJsonError(strUrl, strKey, DEF_QZHTTP_ERROR_INVALID_REPLY, context);
        return true;
    }

    // Taken before anything can open the message box. The object holds the only shared owner, so
    // this expires exactly when the object is destroyed; it has to be tested before
    // IsForThisSignIn, which reads members.
    const std::weak_ptr<char> pAlive = m_pAlive;
    if (globalIsQZServerRequestType(strKey)) {
        QString strCode;
        if (!globalcJSON_GetString(pRoot.get(), "code", strCode)) {
            LogDispatch("get code fail", strKey);
            DealHttpReplayJsonError(strUrl, strKey, DEF_QZHTTP_ERROR_INVALID_REPLY, context);
            return true;
        }
        // When the main frame is not shown the call does nothing, and the reply goes on to
        // DealHttpReplayJson with this code still in its tree. An object not bound to the sign-in
        // gets it even after a sign-out.
        if (strCode == QLatin1String("20202")) {
            globalDealLoginSessionExpired();
            // Uses no member, since the object may be gone by now: strKey is this call's own copy.
            LogDispatch("code==20202", strKey);
        }
    } else if (globalIsWQServerRequestType(strKey)) {
        int iCode = 0;
        if (!globalcJSON_GetInt(pRoot.get(), "code", iCode)) {
            LogDispatch("get code fail", strKey);
            DealHttpReplayJsonError(strUrl, strKey, DEF_QZHTTP_ERROR_INVALID_REPLY, context);
            return true;
        }
        if (iCode == -13) {
            LogDispatch("code==-13", strKey);
            globalDealLoginSessionExpired();
        }
    }
    // The message box of a session end runs a nested event loop, in which this object may have gone; the
    // session end itself signed out.
    if (pAlive.expired() || !IsForThisSignIn(strKey, context)) {
        return true;
    }
    // The tree is owned by a local and no member is touched afterwards, so the operation may
    // destroy the object.
    DealHttpReplayJson(strUrl, strKey, pRoot.get(), context);
    return true;
}

// The line is logged before the manager decides, so it also appears for a request that is then
// refused. Once the manager's access has ended, no reply operation follows.
void CLogicHttpBase::SendRequest(QUrl url, QString strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context) {
    LogSend("CLogicHttpBase::SendRequest", strKey, url);
    CQZHttpManager::GetInstance()->Get(url, this, strKey, bExpectJson, context);
}

// Sends no body: the parameters travel in the address. Unlike a GET, it is not repeated when the
// connection closes unanswered.
void CLogicHttpBase::PostRequest(QUrl url, QString strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context) {
    LogSend("CLogicHttpBase::PostRequest", strKey, url);
    CQZHttpManager::GetInstance()->Post(url, this, strKey, bExpectJson, context);
}

void CLogicHttpBase::DeleteRequest(QUrl url, QString strKey, bool bExpectJson,
                                   const STRU_HTTP_REQUEST_CONTEXT& context) {
    LogSend("CLogicHttpBase::DeleteRequest", strKey, url);
    CQZHttpManager::GetInstance()->DeleteResource(url, this, strKey, bExpectJson, context);
}

// The one request here that takes a body; the manager declares a non-empty one as UTF-8 plain
// text.
void CLogicHttpBase::PutRequest(QUrl url, const QByteArray& body, QString strKey, bool bExpectJson,
                                const STRU_HTTP_REQUEST_CONTEXT& context) {
    LogSend("CLogicHttpBase::PutRequest", strKey, url);
    CQZHttpManager::GetInstance()->Put(url, body, this, strKey, bExpectJson, context);
}
