/*
 * Turns the calls of the sign-up and password-reset pages into HTTP requests and brings the
 * outcome back to those pages. A request is sent with a key string, and its reply is recognised by
 * that same key: captcha images arrive as raw replies, the other answers as JSON whose "code" is
 * read by one shared helper. Captchas take a longer path: the page number travels in the request
 * context, the bytes are decoded in the background, and only then is the page called. The request
 * and result methods keep no state of their own except the list of pages waiting for a captcha,
 * which must change in step with the captcha requests.
 */
#include "LogicRegister.h"

#include <QObject>
#include <QUrl>

#include "GlobalCrypto.h"
#include "GlobalJson.h"
#include "NetworkPicture.h"
#include "http/ApiUrl.h"
#include "http/QZHttpManager.h"
#include "log/QZLog.h"

namespace {

// These paths only build the address. Replies are told apart by the DEF_QZHTTP_REQUEST_ keys, so a
// new request needs a path here, a key when it is sent, and a branch for that key in both the JSON
// reply handler and the JSON error handler if a page is to hear of it.
const char* const kPathValidationCode = "v4/users/validation_code";
const char* const kPathRegister = "v4/users/register";
const char* const kPathResendActivation = "v4/users/resend_activation_code";
const char* const kPathRequestResetPwd = "v4/users/request_reset_pwd";
const char* const kPathResetPwd = "v4/users/reset_pwd";

// Looked up afresh for each result instead of being kept, so no stale page pointer is held here.
// Callers test the pointer, and with no page registered the result is dropped.
IUIRegister* RegisterPage() {
    return globalGetInterface<IUIRegister>(DEF_QZ_INTERFACE_ID_UIREGISTER);
}

IUIForgotPassword* ForgotPasswordPage() {
    return globalGetInterface<IUIForgotPassword>(DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD);
}

}  // namespace

void CLogicRegisterCaptchas::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                               const STRU_HTTP_REQUEST_CONTEXT& context) {
    m_pOwner->DealHttpReplayRaw(strKey, pReply, context);
}

// iPage should be one of the DEF_REGISTER_CAPTCHA_PAGE_ values: ShowCaptcha ignores any other
// number, so its captcha would be fetched and reach nobody.
void CLogicRegister::SendHttpGetValidationCode(int iPage) {
    // The service checks a code against the newest captcha of the cookie session, which every captcha reply
    // sets: a captcha still on its way would replace this one's session when it came. It is withdrawn, and the
    // page that asked for it (left by now) hears that none came, so that it asks again when shown.
    CQZHttpManager::GetInstance()->RemoveHandler(&m_captchaRequests);
    // Copied before the list is overwritten. Withdrawn requests no longer reach
    // DealValidationCodeImage, which would have taken their pages off the list, so the list is
    // reset here to the one request about to be sent.
    const QList<int> listWithdrawn = m_listCaptchaPages;
    m_listCaptchaPages = {iPage};
    const QUrl url = globalMakeApiUrlWithQuery(QLatin1String(kPathValidationCode));
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iPage;
    m_captchaRequests.SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_v4usersvalidation_code), false,
                                  context);
    // Runs over the local copy, after the new request is on its way, so a page that asks for a
    // captcha from within its callback cannot disturb the loop. Example: the reset page asks while
    // the sign-up page waits; the list goes from sign-up to reset, and sign-up gets a null image.
    // A page that asks twice in a row gets no null image, because its second request is still to
    // answer.
    for (const int iWithdrawn : listWithdrawn) {
        if (iWithdrawn != iPage) {
            ShowCaptcha(iWithdrawn, QImage());
        }
    }
}

void CLogicRegister::SendHttpRegister(QString strName, QString strAccount, QString strPassword, QString strMobile,
                                      QString strImg, QString strLanguage, QString strClientCode) {
    const QUrl url =
        globalMakeApiUrl(QLatin1String(kPathRegister), {{QStringLiteral("seq"), QStringLiteral("1")},
                                                        {QStringLiteral("name"), strName},
                                                        {QStringLiteral("account"), strAccount},
                                                        {QStringLiteral("password"), globalHashPassword(strPassword)},
                                                        {QStringLiteral("mobile"), strMobile},
                                                        {QStringLiteral("img"), strImg},
                                                        {QStringLiteral("language"), strLanguage},
                                                        {QStringLiteral("client_code"), strClientCode}});
    // The PUT body stays empty, as the fields were all handed over when the address was built. The
    // key given here is the one both JSON handlers compare with.
    PutRequest(url, QByteArray(""), QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_v4usersregister), true,
               STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicRegister::SendHttpResendActivationCode(QString strEmail, QString strPassword) {
    const QUrl url = globalMakeApiUrl(QLatin1String(kPathResendActivation),
                                      {{QStringLiteral("seq"), QStringLiteral("1")},
                                       {QStringLiteral("email"), strEmail},
                                       {QStringLiteral("password"), globalHashPassword(strPassword)}});
    // Neither JSON handler has a branch for this key: an answer changes nothing, and a failure is
    // only logged.
    PutRequest(url, QByteArray(""), QStringLiteral(DEF_QZHTTP_REQUEST_UTL_qz_v4usersresend_activation_code), true,
               STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicRegister::SendHttpRequestResetPwd(QString strAccount, QString strClientCode) {
    const QUrl url =
        globalMakeApiUrl(QLatin1String(kPathRequestResetPwd), {{QStringLiteral("seq"), QStringLiteral("1")},
                                                               {QStringLiteral("account"), strAccount},
                                                               {QStringLiteral("client_code"), strClientCode}});
    PutRequest(url, QByteArray(""), QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_v4usersrequest_reset_pwd), true,
               STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicRegister::SendHttpResetPwd(QString strAccount, QString strPassword, QString strEmailCode) {
    const QUrl url =
        globalMakeApiUrl(QLatin1String(kPathResetPwd), {{QStringLiteral("seq"), QStringLiteral("1")},
                                                        {QStringLiteral("account"), strAccount},
                                                        {QStringLiteral("password"), globalHashPassword(strPassword)},
                                                        {QStringLiteral("email_code"), strEmailCode}});
    PutRequest(url, QByteArray(""), QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_v4usersreset_pwd), true,
               STRU_HTTP_REQUEST_CONTEXT());
}

// Several codes share one text, for instance 20260 to 20262 all give "Incorrect password". Any
// code not listed, including the 0 that goes with a missing code, returns the caller's default
// text unchanged. The texts are looked up in the QObject translation context, so calling tr on
// another class would miss their existing translations.
QString CLogicRegister::GetErrorText(int iCode, QString strDefaultText) {
    switch (iCode) {
    case 20251:
        return QObject::tr("account format incorrect");
    case 20252:
        return QObject::tr("account invalid");
    case 20253:
        return QObject::tr("Account not exist");
    case 20254:
        return QObject::tr("The email has been registered");
    case 20260:
    case 20261:
    case 20262:
        return QObject::tr("Incorrect password");
    case 40110:
        return QObject::tr("Account not activated");
    case 40111:
    case 40112:
    case 40120:
        return QObject::tr("Invalid validation code");
    case 40113:
        return QObject::tr("Verification code send fail");
    case 41501:
        return QObject::tr("SMS Send too frequently");
    case 41502:
        return QObject::tr("SMS Send Fail");
    case 50107:
        return QObject::tr("Email already binded");
    default:
        return strDefaultText;
    }
}

void CLogicRegister::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                       const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersvalidation_code)) {
        DealValidationCodeImage(pReply, context);
    }
}

void CLogicRegister::DealValidationCodeImage(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const int iPage = context.var1.toInt();
    // Taken off on success and failure alike, before anything else, so that the list names only
    // pages whose request is still unanswered. Otherwise the next captcha request would report
    // this one as withdrawn.
    m_listCaptchaPages.removeOne(iPage);
    const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
    if (eError == QNetworkReply::NoError) {
        // Decoded on a worker thread; the page gets it here afterwards.
        globalDecodeNetworkPictureLater(&m_captchaDecodes, pReply->readAll(),
                                        [this, iPage](const QImage& image) { ShowCaptcha(iPage, image); });
        return;
    }
    QZ_LOG(DEF_LOGIC_REGISTER_LOG_NAME, enum_log_level_error, "CLogicRegister::DealValidationCodeImage", "%s(%d)",
           "Send Http Fail", int(eError));
    ShowCaptcha(iPage, QImage());
}

// The single exit for captcha results: decoded images, failed requests and withdrawn ones all end
// here, so a page handles them in one callback.
void CLogicRegister::ShowCaptcha(int iPage, const QImage& image) {
    switch (iPage) {
    case DEF_REGISTER_CAPTCHA_PAGE_REGISTER:
        if (IUIRegister* pPage = RegisterPage()) {
            pPage->OnCaptchaResult(image);
        }
        break;
    case DEF_REGISTER_CAPTCHA_PAGE_FORGOTPASSWORD:
        if (IUIForgotPassword* pPage = ForgotPasswordPage()) {
            pPage->OnCaptchaResult(image);
        }
        break;
    default:
        break;
    }
}

// Sets iCode on both paths, so callers can pass it on unchecked. The return value, not the number,
// tells whether the reply had a code: "40111" gives true and 40111, a reply without "code" gives
// false and 0.
bool CLogicRegister::ReadCode(cJSON* pRoot, const char* szSource, int& iCode) {
    QString code;
    if (!globalcJSON_GetString(pRoot, "code", code)) {
        QZ_LOG(DEF_LOGIC_REGISTER_LOG_NAME, enum_log_level_error, szSource, "%s", "get code fail");
        iCode = 0;
        return false;
    }
    iCode = code.toInt(nullptr, 10);
    return true;
}

void CLogicRegister::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT&) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersregister)) {
        DealRegister(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersrequest_reset_pwd)) {
        DealRequestResetPwd(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersreset_pwd)) {
        DealResetPwd(pRoot);
    }
    // The resend-activation reply is not shown to anybody.
}

// The page is called even when the code is missing, so that it learns its request has ended. The
// two password-reset parsers below work the same way.
void CLogicRegister::DealRegister(cJSON* pRoot) {
    int code = 0;
    const bool gotCode = ReadCode(pRoot, "CLogicRegister::DealRegister", code);
    if (IUIRegister* pPage = RegisterPage()) {
        pPage->OnRegisterResult(gotCode, code);
    }
}

void CLogicRegister::DealRequestResetPwd(cJSON* pRoot) {
    int code = 0;
    const bool gotCode = ReadCode(pRoot, "CLogicRegister::DealRequestResetPwd", code);
    if (IUIForgotPassword* pPage = ForgotPasswordPage()) {
        pPage->OnSendCodeResult(gotCode, code);
    }
}

void CLogicRegister::DealResetPwd(cJSON* pRoot) {
    int code = 0;
    const bool gotCode = ReadCode(pRoot, "CLogicRegister::DealResetPwd", code);
    if (IUIForgotPassword* pPage = ForgotPasswordPage()) {
        pPage->OnResetPasswordResult(gotCode, code);
    }
}

// Pages get the same false and 0 as for a reply without a code, so they need only one failure
// path. The error number itself goes to the log alone.
void CLogicRegister::DealHttpReplayJsonError(QString, QString strKey, int iError, const STRU_HTTP_REQUEST_CONTEXT&) {
    QZ_LOG(DEF_LOGIC_REGISTER_LOG_NAME, enum_log_level_error, "CLogicRegister::DealHttpReplayJsonError", "%s(%d)",
           qPrintable(strKey), iError);
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersregister)) {
        if (IUIRegister* pPage = RegisterPage()) {
            pPage->OnRegisterResult(false, 0);
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersrequest_reset_pwd)) {
        if (IUIForgotPassword* pPage = ForgotPasswordPage()) {
            pPage->OnSendCodeResult(false, 0);
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v4usersreset_pwd)) {
        if (IUIForgotPassword* pPage = ForgotPasswordPage()) {
            pPage->OnResetPasswordResult(false, 0);
        }
    }
}
