/*
 * Runs a sign-in from its first request to its single outcome, by password, by a partner or
 * Facebook account, or by a QR code confirmed elsewhere. BeginAttempt opens each of them by
 * withdrawing older requests and resetting the flags; replies then come back through the two
 * handlers, which choose by request key. The provider ways take two steps, profile and then
 * service sign-in, with the session passing data between them, while the QR way polls until it is
 * answered. A confirmed user is stored in the session first, and then OnLoginFinished reports the
 * result and opens the main page.
 */
#include "LogicLogin.h"

#include <QTimerEvent>
#include <QUrl>

#include <cmath>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "SystemInfo.h"
#include "http/ApiUrl.h"
#include "http/QZHttpManager.h"
#include "interface/ILogicAppConfig.h"
#include "interface/IUILogin.h"
#include "interface/IUIMain.h"
#include "log/QZLog.h"

namespace {

const char* const kCodeOk = "20000";
const char* const kCodeQRCodeExpired = "20219";

void LogLine(int iLevel, const char* szOperation, const char* szText) {
    // The text is passed as an argument and not as the format, so a percent sign in it is
    // harmless.
    QZ_LOG(DEF_LOGIC_LOGIN_LOG_NAME, iLevel, std::string("CLogicLogin::") + szOperation, "%s", szText);
}

void LogError(const char* szOperation, const char* szText) {
    LogLine(enum_log_level_error, szOperation, szText);
}

void LogErrorCode(const char* szOperation, const char* szText, const QString& strCode) {
    QZ_LOG(DEF_LOGIC_LOGIN_LOG_NAME, enum_log_level_error, std::string("CLogicLogin::") + szOperation, "%s(%s)", szText,
           strCode.toUtf8().constData());
}

// The items that tell the service which kind of device signs in.
QString DeviceItems() {
    // Begins without a separator, so the query it is appended to must end with "&".
    return QStringLiteral("dev_id=&dev_name=windows&dev_type=%1&dev_os_version=Windows")
        .arg(globalEncodeQueryValue(globalGetOSVersion()));
}

QString ConfigValue(const char* szKey) {
    return CClientConfig::GetInstance().GetValue(QLatin1String(szKey));
}

// The getter's result is ignored, because a reply without a code needs no case of its own: it
// fails the comparison with 20000 like any wrong code.
QString ReplyCode(const cJSON* pRoot) {
    QString code;
    globalcJSON_GetString(pRoot, "code", code);
    return code;
}

// The largest whole number below which a double tells every whole number from its neighbours: from 2^53 on,
// the number in the reply's text may have been rounded to the double read (9007199254740993 reads as
// 9007199254740992), so the id would name another user.
const double kMaxExactWholeNumber = 9007199254740991.0;

// A user id exactly as the reply states it: a whole positive number a double holds exactly; 0 otherwise.
qint64 ExactUserId(double dValue) {
    // Infinite and NaN values are sorted out first. 42 passes; 0, -3, 1.5 and 9007199254740992 all
    // give 0, which globalHasLoginIdentity then refuses.
    if (!std::isfinite(dValue) || dValue < 1 || dValue > kMaxExactWholeNumber || std::trunc(dValue) != dValue) {
        return 0;
    }
    return qint64(dValue);
}

std::wstring ReadString(const cJSON* pObject, const char* szName) {
    QString value;
    globalcJSON_GetString(pObject, szName, value);
    return value.toStdWString();
}

}  // namespace

// Takes what is there and reports no failure, so callers must put the result through
// globalHasLoginIdentity before storing it.
STRU_USER_INFO globalReadLoginUserInfo(const cJSON* pData) {
    STRU_USER_INFO info;
    bool flag = false;
    if (globalcJSON_GetBool(pData, "flag", flag)) {
        info.flag = flag;
    }
    double userId = 0;
    if (globalcJSON_GetDouble(pData, "userid", userId)) {
        info.userid = ExactUserId(userId);
    }
    info.email = ReadString(pData, "email");
    info.account = ReadString(pData, "account");
    info.mobile = ReadString(pData, "mobile");
    QString first;
    QString last;
    const bool hasFirst = globalcJSON_GetString(pData, "first_name", first);
    const bool hasLast = globalcJSON_GetString(pData, "last_name", last);
    // The two parts win over "name" as soon as both are present, even if empty. The blank is added
    // only between two filled parts: "A" and "B" give "A B", while an empty first part and "B"
    // give "B" with no leading blank.
    if (hasFirst && hasLast) {
        const QString blank = (!first.isEmpty() && !last.isEmpty()) ? QStringLiteral(" ") : QString();
        info.name = (first + blank + last).toStdWString();
    } else {
        info.name = ReadString(pData, "name");
    }
    info.img = ReadString(pData, "img");
    info.token = ReadString(pData, "token");
    info.token_secret = ReadString(pData, "token_secret");
    return info;
}

bool globalHasLoginIdentity(const STRU_USER_INFO& info) {
    // Every signed request is signed with the token and its secret: without either nothing can be asked.
    return info.userid > 0 && !info.token.empty() && !info.token_secret.empty();
}

// Only reads the reply and touches neither session nor window; DealCheckQRCodeTokenRequest acts on
// the answer. There are three outcomes: bAnswered unset means the check failed and is to be
// repeated; bAnswered set without an account kind means waiting or ended, told by iDelay; and an
// account kind means that a user has confirmed.
STRU_QRCODE_CHECK_ANSWER globalParseQRCodeCheckReply(const cJSON* pRoot) {
    STRU_QRCODE_CHECK_ANSWER answer;
    answer.strCode = ReplyCode(pRoot);
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    // Looked at before the success code, since an expired code is a proper answer and must not be
    // repeated as a failure.
    if (answer.strCode == QLatin1String(kCodeQRCodeExpired)) {
        answer.bAnswered = true;
        return answer;
    }
    // The order matters: check_after is read only after the data object is known to exist.
    if (answer.strCode != QLatin1String(kCodeOk)) {
        answer.szError = "code!=20000";
    } else if (!pData) {
        answer.szError = "lpItemData == NULL || lpItemData->type != cJSON_Object";
    } else if (!globalcJSON_GetInt(pData, "check_after", answer.iDelay)) {
        answer.szError = "get check_after fail";
    }
    if (answer.szError) {
        return answer;
    }
    answer.bAnswered = true;
    double userId = 0;
    // A check_after of 3 means the code is still waiting, even if a user id were present. Only 0
    // together with a user id goes on to the sign-in.
    if (answer.iDelay != 0 || !globalcJSON_GetDouble(pData, "userid", userId)) {
        return answer;  // not confirmed yet, or confirmed without a user
    }
    const STRU_USER_INFO info = globalReadLoginUserInfo(pData);
    if (!globalHasLoginIdentity(info)) {
        return answer;  // as confirmed without a user: the code ends, nobody is signed in
    }
    // The user and the account kind are filled in together, after the identity check, so a kind in
    // the answer implies a usable user.
    answer.userInfo = info;
    answer.iKind = enum_account_type_quzen;
    // Without this record the user confirmed with the service's own account, and the kind set
    // above stands.
    const cJSON* pAuth = globalcJSON_GetObject(pData, "auth");
    if (!pAuth) {
        return answer;
    }
    QString authCode;
    if (globalcJSON_GetString(pAuth, "authCode", authCode)) {
        answer.partnerProfile.userId = authCode.toLongLong();
    }
    double authType = 0;
    if (globalcJSON_GetDouble(pAuth, "authType", authType)) {
        // The same numbers that SendHttpQuzenAuthLogin sends as type=1 and type=9. Any other value
        // keeps the service's own kind.
        if (authType == 1) {
            answer.iKind = enum_account_type_morrow;
        } else if (authType == 9) {
            answer.iKind = enum_account_type_facebook;
        }
    }
    answer.oauthToken.access_token = ReadString(pAuth, "accessToken");
    answer.oauthToken.mac_key = ReadString(pAuth, "otherKey");
    answer.oauthToken.scope = ReadString(pAuth, "scope");
    answer.oauthToken.expires_in = ReadString(pAuth, "expiresIn");
    answer.partnerProfile.nick = ReadString(pAuth, "authName");
    QString authImg;
    if (globalcJSON_GetString(pAuth, "authImg", authImg)) {
        // The provider's picture takes the place of the one from the user record.
        answer.userInfo.img = authImg.toStdWString();
        answer.partnerProfile.taveloIcon = authImg.toStdWString();
    }
    // Filled whatever the kind is, from the values just read; the caller stores only the records
    // that belong to the kind.
    answer.facebookToken.access_token = answer.oauthToken.access_token;
    answer.facebookToken.expires_in = answer.oauthToken.expires_in;
    answer.facebookProfile.id = QString::number(answer.partnerProfile.userId).toStdWString();
    answer.facebookProfile.name = answer.partnerProfile.nick;
    answer.facebookProfile.picture = answer.partnerProfile.taveloIcon;
    return answer;
}

CLogicLogin::CLogicLogin(QObject* pParent) : QObject(pParent) {}

CLogicLogin::~CLogicLogin() = default;

// BeginAttempt must come before SendRequest, here and in the other starting methods, as it
// withdraws this object's requests and would take the new one with them. The login type is set
// before sending too, because a failure or CancelLogin reports it.
void CLogicLogin::SendHttpQZLoginRequest(QString strAccount, QString strPassword) {
    BeginAttempt();
    m_iLoginType = enum_account_type_quzen;
    // Only the digest goes into the query, not the password as typed.
    const QString digest = globalHashPassword(strPassword);
    // Both values go into one arg call, which fills the places in a single pass. Chained calls
    // would search the inserted text again and could take an escape such as %26 in the account for
    // a place marker.
    const QString query = QStringLiteral("seq=1&account=%1&password=%2&")
                              .arg(globalEncodeQueryValue(strAccount), globalEncodeQueryValue(digest)) +
                          DeviceItems();
    // The address carries the account and the password digest: only the path is logged.
    LogLine(enum_log_level_info, "SendHttpQZLoginRequest", "v4/users/login");
    SendRequest(globalMakeApiUrlWithQuery(QStringLiteral("v4/users/login"), query),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzenlogin), true, STRU_HTTP_REQUEST_CONTEXT());
}

// First of two steps, and it needs the partner's token in the session already. The reply goes to
// DealMorrowUserProfile, which stores the profile and sends the service sign-in.
void CLogicLogin::SendHttpMorrowUserProfile() {
    BeginAttempt();
    m_iLoginType = enum_account_type_morrow;
    const STRU_WQ_OAUTH_TOKEN token = CQZUserInfoMgr::GetInstance()->GetMWOAuthToken();
    // The token travels percent-encoded once, as every other item.
    const QString query = QStringLiteral("clientId=%1&token=%2")
                              .arg(globalEncodeQueryValue(ConfigValue("Hosts/PartnerClientId")),
                                   globalEncodeQueryValue(QString::fromStdWString(token.access_token)));
    QUrl url(ConfigValue("Hosts/PartnerAccount") + QStringLiteral("/user/profile"));
    // The query is already encoded, so strict mode is used: QUrl then does not try to correct it.
    url.setQuery(query, QUrl::StrictMode);
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_morrowuserprofile), true, STRU_HTTP_REQUEST_CONTEXT());
}

// Needs the Facebook token in the session already; DealFaceBookGetUserInfo continues with the
// second step.
void CLogicLogin::SendHttpFaceBookGetUserInfo() {
    BeginAttempt();
    m_iLoginType = enum_account_type_facebook;
    const STRU_FACEBOOK_TOKEN token = CQZUserInfoMgr::GetInstance()->GetFacebookToken();
    const QString query =
        QStringLiteral("fields=id,name,email,first_name,last_name,link,birthday,picture&access_token=%1")
            .arg(globalEncodeQueryValue(QString::fromStdWString(token.access_token)));
    QUrl url(ConfigValue("Hosts/FacebookOAuth") + QStringLiteral("/me"));
    url.setQuery(query, QUrl::StrictMode);
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo), true, STRU_HTTP_REQUEST_CONTEXT());
}

// Second step of a provider sign-in. Token and profile are both read from the session, so the
// profile handlers must store theirs before calling. It does not call BeginAttempt, since it
// carries on the running attempt.
void CLogicLogin::SendHttpQuzenAuthLogin(int iType) {
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    const auto encoded = [](const std::wstring& strValue) {
        return globalEncodeQueryValue(QString::fromStdWString(strValue));
    };
    QString query;
    if (iType == enum_account_type_morrow) {
        const STRU_WQ_OAUTH_TOKEN token = pSession->GetMWOAuthToken();
        const STRU_QZLOGIC_WQ_USER_PROFILE profile = pSession->GetThirdPartyAuthInfo();
        // The user id is a number and needs no encoding, unlike the texts. All eight values are
        // filled in by one arg call, so that percent escapes in them are not taken for place
        // markers.
        query = QStringLiteral(
                    "seq=1&code=%1&img=%2&name=%3&type=1&token=%4&key=%5&value=%6&expires=%7&scope=%8&reftoken=&")
                    .arg(QString::number(profile.userId), encoded(profile.taveloIcon), encoded(profile.nick),
                         encoded(token.access_token), encoded(token.mac_key), encoded(token.mac_algorithm),
                         encoded(token.expires_in), encoded(token.scope));
    } else if (iType == enum_account_type_facebook) {
        const STRU_FACEBOOK_TOKEN token = pSession->GetFacebookToken();
        const STRU_QZLOGIC_FACEBOOK_USER_PROFILE profile = pSession->GetFacebookUserInfo();
        query = QStringLiteral(
                    "seq=1&code=%1&img=%2&name=%3&email=%4&type=9&token=%5&key=&value=&expires=%6&scope=&reftoken=&")
                    .arg(encoded(profile.id), encoded(profile.picture), encoded(profile.name), encoded(profile.email),
                         encoded(token.access_token), encoded(token.expires_in));
    } else {
        // Other account kinds have no provider step, so nothing is sent.
        return;
    }
    SendRequest(globalMakeApiUrlWithQuery(QStringLiteral("v2/auth/login"), query + DeviceItems()),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzenoauthlogin), true, STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicLogin::ShowProfileError(const QString& strText) {
    // The attempt is over, so a later CancelLogin must not report it as cancelled.
    m_bAttemptRunning = false;
    if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->ShowLoginError(strText);
        pLogin->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }
}

void CLogicLogin::DealMorrowUserProfile(cJSON* pRoot) {
    int code = 0;
    // Here the code is a number with 0 for success, unlike the text codes of the service. A reply
    // without one keeps the 0, and the check for data decides.
    globalcJSON_GetInt(pRoot, "code", code);
    const cJSON* pData = cJSON_GetObjectItem(pRoot, "data");
    if (code != 0) {
        LogError("DealMorrowUserProfile", "liCode != 0");
        ShowProfileError(QStringLiteral("%1(code=%2)").arg(QStringLiteral("Get RwProfile Fail,")).arg(code));
        return;
    }
    if (!pData) {
        LogError("DealMorrowUserProfile", "lpdata == NULL");
        ShowProfileError(QStringLiteral("Get RwProfile Fail,data==NULL"));
        return;
    }
    STRU_QZLOGIC_WQ_USER_PROFILE profile;
    double userId = 0;
    // Only a whole number that a double holds exactly is an id; anything else would not convert soundly.
    if (globalcJSON_GetDouble(pData, "userId", userId) && std::isfinite(userId) && userId >= 0 &&
        userId <= 9007199254740992.0 && std::floor(userId) == userId) {
        profile.userId = static_cast<qint64>(userId);
    } else {
        LogError("DealMorrowUserProfile", "userId missing or out of range");
    }
    profile.nick = ReadString(pData, "taveloNick");
    profile.taveloIcon = ReadString(pData, "taveloIcon");
    profile.taveloIcon_orig = ReadString(pData, "taveloIcon_orig");
    profile.taveloIcon_75 = ReadString(pData, "taveloIcon_75");
    profile.taveloIcon_90 = ReadString(pData, "taveloIcon_90");
    profile.taveloIcon_120 = ReadString(pData, "taveloIcon_120");
    profile.taveloIcon_320 = ReadString(pData, "taveloIcon_320");
    // Has to precede the next call, which reads the profile back from the session.
    CQZUserInfoMgr::GetInstance()->SetThirdPartyAuthInfo(profile);
    SendHttpQuzenAuthLogin(enum_account_type_morrow);
}

void CLogicLogin::DealFaceBookGetUserInfo(cJSON* pRoot) {
    QString id;
    QString name;
    // Id and name are required and end the attempt when missing; the email is optional and may
    // stay empty.
    if (!globalcJSON_GetString(pRoot, "id", id)) {
        LogError("DealFaceBookGetUserInfo", "globalcJSON_GetString get id fail");
        ShowProfileError(QStringLiteral("Get Info Fail, no id"));
        return;
    }
    if (!globalcJSON_GetString(pRoot, "name", name)) {
        LogError("DealFaceBookGetUserInfo", "globalcJSON_GetString get name fail");
        ShowProfileError(QStringLiteral("Get Info Fail, no name"));
        return;
    }
    STRU_QZLOGIC_FACEBOOK_USER_PROFILE profile;
    profile.id = id.toStdWString();
    profile.name = name.toStdWString();
    profile.email = ReadString(pRoot, "email");
    // The address is put together from the configured base and the id; the picture item of the
    // reply is not used.
    profile.picture = QStringLiteral("%1%2%3")
                          .arg(ConfigValue("Hosts/FacebookPictureBase"), id, QStringLiteral("/picture?type=large"))
                          .toStdWString();
    CQZUserInfoMgr::GetInstance()->SetFacebookUserInfo(profile);
    SendHttpQuzenAuthLogin(enum_account_type_facebook);
}

void CLogicLogin::DealQuzenAuthLogin(cJSON* pRoot) {
    // The service's codes are compared as text; a failed one is turned into a message for the user
    // and, as a number, into the code reported.
    const QString code = ReplyCode(pRoot);
    if (code != QLatin1String(kCodeOk)) {
        OnLoginFinished(false, GetLoginErrorText(code), code.toInt());
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        LogError("DealQuzenAuthLogin", "lpItemData == NULL || lpItemData->type != cJSON_Object");
        OnLoginFinished(false, QStringLiteral("json invalid data==NULL"), 20000);
        return;
    }
    const STRU_USER_INFO info = globalReadLoginUserInfo(pData);
    // A record without a user or a token signs nobody in: the reply is as unusable as one without data.
    if (!globalHasLoginIdentity(info)) {
        LogError("DealQuzenAuthLogin", "data without a usable userid or token");
        OnLoginFinished(false, QStringLiteral("json invalid data==NULL"), 20000);
        return;
    }
    // The account kind stays the provider's, set by the profile request.
    CQZUserInfoMgr::GetInstance()->SetUserInfo(info);
    OnLoginFinished(true, QString(), 20000);
}

void CLogicLogin::SendHttpGetUserPhoto(QString strUrl, int iForm) {
    if (ILogicAppConfig* pAppConfig = globalGetLogicAppConfig()) {
        pAppConfig->SendHttpGetUserPhoto(strUrl, iForm);
    }
}

// Opens every sign-in, whichever way it is made. The steps in the middle of one must not call it:
// it would withdraw their requests and lift a cancellation.
void CLogicLogin::BeginAttempt() {
    // A reply counts only for the attempt that sent it: the requests of an earlier attempt still on their
    // way are withdrawn, so their replies store nothing and open nothing, whatever came after them.
    CQZHttpManager::GetInstance()->RemoveHandler(this);
    // A recheck timer left from an earlier QR code would otherwise send its old token into the new
    // attempt.
    StopQRCodeRecheck();
    m_bLoginCanceled = false;
    m_bAttemptRunning = true;
}

void CLogicLogin::CancelLogin() {
    // The attempt ends here: its requests are withdrawn, and the cancellation is reported now, since no
    // reply will end the attempt.
    CQZHttpManager::GetInstance()->RemoveHandler(this);
    StopQRCodeRecheck();
    // Stays set until the next BeginAttempt, so both reply handlers and OnLoginFinished ignore
    // whatever still arrives.
    m_bLoginCanceled = true;
    // Reports only an attempt still under way, so a second call, or one after a finished sign-in,
    // sends no result. The 2 stands for cancelled, beside 0 for success and 1 for failure in
    // OnLoginFinished.
    if (m_bAttemptRunning) {
        m_bAttemptRunning = false;
        CQZClientDAMgr::Instance()->SendLoginResult(m_iLoginType, 2, QString());
        CLumadeskDA::Instance()->SendPageHomeOnce();
    }
}

void CLogicLogin::SendHttpGetQRCodeToken() {
    BeginAttempt();
    // Failures are counted per code, so a fresh code starts with its full number of tries.
    m_iQRCodeCheckFailures = 0;
    SendRequest(globalMakeApiUrlWithQuery(QStringLiteral("v4/users/auth_token"), QString()),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken), true, STRU_HTTP_REQUEST_CONTEXT());
}

// One poll of the running QR attempt. A waiting recheck is stopped first, so that the same code is
// not checked by two chains at once.
void CLogicLogin::SendHttpCheckQRCodeToken(QString strToken) {
    StopQRCodeRecheck();
    const QString query = QStringLiteral("token=%1&").arg(globalEncodeQueryValue(strToken)) + DeviceItems();
    STRU_HTTP_REQUEST_CONTEXT context;
    // The reply handlers take the token from here when a check has to be repeated, so no member
    // has to remember it in the meantime.
    context.var1 = strToken;
    SendRequest(globalMakeApiUrlWithQuery(QStringLiteral("v4/users/check_auth_token"), query),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken), true, context);
}

void CLogicLogin::DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                     const STRU_HTTP_REQUEST_CONTEXT& context) {
    (void)strUrl;
    if (m_bLoginCanceled) {
        LogLine(enum_log_level_info, "DealHttpReplayJson", "reply of a cancelled sign-in dropped");
        return;
    }
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzenlogin)) {
        DealLoginResult(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken)) {
        DealGetQRCodeTokenRequest(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken)) {
        DealCheckQRCodeTokenRequest(pRoot, context.var1);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_morrowuserprofile)) {
        DealMorrowUserProfile(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo)) {
        DealFaceBookGetUserInfo(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzenoauthlogin)) {
        DealQuzenAuthLogin(pRoot);
    }
}

bool CLogicLogin::RetriesItself(const QString& strKey) const {
    // The QR check is the one request whose failure is answered by sending it again, in
    // RetryQRCodeCheckLater.
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken);
}

void CLogicLogin::DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                          const STRU_HTTP_REQUEST_CONTEXT& context) {
    (void)strUrl;
    if (m_bLoginCanceled) {
        LogLine(enum_log_level_info, "DealHttpReplayJsonError", "reply of a cancelled sign-in dropped");
        return;
    }
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken)) {
        if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
            // The QR page is told directly, without OnLoginFinished, so no account error appears
            // and the page does not change.
            pLogin->OnQRCodeResult(false, QString(), QImage());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken)) {
        IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
        // Repeated only while the QR page is showing; once the user has left it, polling ends with
        // this failure.
        if (pLogin && pLogin->GetPage() == DEF_LOGIN_PAGE_QRCODE) {
            RetryQRCodeCheckLater(context.var1.toString());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzenlogin) ||
               strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_morrowuserprofile) ||
               strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo) ||
               strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzenoauthlogin)) {
        // The user sees the network error number in the text, while the reported result carries
        // -2, whatever the network error was.
        OnLoginFinished(false, QObject::tr("Send Http Fail(%1)").arg(iError), -2);
    }
    // Failures of the requests that follow a finished sign-in (configuration, adverts) are their own
    // object's business: the sign-in has succeeded and stays so.
}

QString CLogicLogin::GetLoginErrorText(QString strCode) {
    if (strCode == QLatin1String("20250")) {
        return QObject::tr("Must fill in the username");
    }
    if (strCode == QLatin1String("20253") || strCode == QLatin1String("20261")) {
        return QObject::tr("Invalid user id or password");
    }
    if (strCode == QLatin1String("20260")) {
        return QObject::tr("Must fill in the password");
    }
    if (strCode == QLatin1String("40110")) {
        return QObject::tr("Account not activated");
    }
    // Codes without a text of their own are shown as they came: "20999" gives the translated
    // "Login Fail" followed by (20999).
    return QStringLiteral("%1(%2)").arg(QObject::tr("Login Fail"), strCode);
}

void CLogicLogin::DealLoginResult(cJSON* pRoot) {
    const QString code = ReplyCode(pRoot);
    if (code != QLatin1String(kCodeOk)) {
        OnLoginFinished(false, GetLoginErrorText(code), code.toInt());
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        LogError("DealLoginResult", "lpItemData == NULL || lpItemData->type != cJSON_Object");
        OnLoginFinished(false, QStringLiteral("json invalid, data==NULL"), 20000);
        return;
    }
    const STRU_USER_INFO info = globalReadLoginUserInfo(pData);
    // A record without a user or a token signs nobody in: the reply is as unusable as one without data.
    if (!globalHasLoginIdentity(info)) {
        LogError("DealLoginResult", "data without a usable userid or token");
        OnLoginFinished(false, QStringLiteral("json invalid, data==NULL"), 20000);
        return;
    }
    // Must come before OnLoginFinished, which sends the configuration and advert requests: their
    // queries take the user id from the session.
    CQZUserInfoMgr::GetInstance()->SetUserInfo(info);
    m_iLoginType = enum_account_type_quzen;
    OnLoginFinished(true, QString(), 20000);
}

// The reply is judged first and the page told afterwards, so every kind of failure ends in the
// same unsuccessful result, and only the log tells them apart.
void CLogicLogin::DealGetQRCodeTokenRequest(cJSON* pRoot) {
    bool ok = false;
    QString token;
    const QString code = ReplyCode(pRoot);
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (code != QLatin1String(kCodeOk)) {
        LogErrorCode("DealGetQRCodeTokenRequest", "code!=20000", code);
    } else if (!pData) {
        LogError("DealGetQRCodeTokenRequest", "get data fail");
    } else if (!globalcJSON_GetString(pData, "token", token)) {
        LogError("DealGetQRCodeTokenRequest", "get token failt");
    } else if (token.isEmpty()) {
        LogError("DealGetQRCodeTokenRequest", "token is empty");
    } else {
        ok = true;
    }
    IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
    if (!pLogin) {
        return;
    }
    if (ok) {
        // The page gets the bare token for its later checks, while the picture holds it with a
        // prefix: token "abc" is drawn as "1&abc".
        pLogin->OnQRCodeResult(true, token,
                               globalCreateQRCodeImage(QStringLiteral("%1&%2").arg(QStringLiteral("1"), token)));
    } else {
        pLogin->OnQRCodeResult(false, QString(), QImage());
    }
}

void CLogicLogin::DealCheckQRCodeTokenRequest(cJSON* pRoot, QVariant token) {
    const STRU_QRCODE_CHECK_ANSWER answer = globalParseQRCodeCheckReply(pRoot);
    // The code is added to the log line only when it is the reason; with 20000 the text alone
    // names what is missing.
    if (answer.szError && answer.strCode != QLatin1String(kCodeOk)) {
        LogErrorCode("DealCheckQRCodeTokenRequest", answer.szError, answer.strCode);
    } else if (answer.szError) {
        LogError("DealCheckQRCodeTokenRequest", answer.szError);
    }
    IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
    if (pLogin && pLogin->GetPage() != DEF_LOGIN_PAGE_QRCODE) {
        // The user has left the QR page: the answer is dropped and polling ends.
        StopQRCodeRecheck();
        return;
    }
    // A failed check says nothing about the QR code, so the same token is tried again after a
    // pause.
    if (!answer.bAnswered) {
        RetryQRCodeCheckLater(token.toString());
        return;
    }
    // Any proper answer clears the count, so only failures in a row lead to the code being given
    // up.
    m_iQRCodeCheckFailures = 0;
    // Nobody has confirmed so far, or the code has ended. The page gets the delay, and no timer is
    // started here; a delay of 0 is also what RetryQRCodeCheckLater passes to show a code as
    // expired.
    if (answer.iKind == enum_account_type_none) {
        if (pLogin) {
            pLogin->SetQRCodeCheckDelay(answer.iDelay);
        }
        return;
    }
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    pSession->SetUserInfo(answer.userInfo);
    // Besides the user, the provider's token and profile are stored, as the two-step ways would
    // have left them in the session.
    if (answer.iKind == enum_account_type_morrow) {
        pSession->SetMWOAuthToken(answer.oauthToken);
        pSession->SetThirdPartyAuthInfo(answer.partnerProfile);
    } else if (answer.iKind == enum_account_type_facebook) {
        pSession->SetFacebookToken(answer.facebookToken);
        pSession->SetFacebookUserInfo(answer.facebookProfile);
    }
    // Only the answer tells which kind of account confirmed the code. OnLoginFinished reads this
    // member for its report and for the session, so it must be set first.
    m_iLoginType = answer.iKind;
    // The code is used for failures only, so with a success the -3 is not reported.
    OnLoginFinished(true, QString(), -3);
}

// Waits twice as long after each failure in a row and gives up when the count reaches the limit.
// The counting is done here, so callers just pass the token on.
void CLogicLogin::RetryQRCodeCheckLater(const QString& strToken) {
    StopQRCodeRecheck();
    ++m_iQRCodeCheckFailures;
    if (m_iQRCodeCheckFailures >= DEF_QRCODE_RECHECK_MAX_FAILURES) {
        // The service keeps failing: the code is shown as expired and the user refreshes it.
        m_iQRCodeCheckFailures = 0;
        LogError("RetryQRCodeCheckLater", "check failed too often, code shown as expired");
        if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
            pLogin->SetQRCodeCheckDelay(0);
        }
        return;
    }
    m_strRecheckToken = strToken;
    // The shift doubles the pause: the first failure waits the first delay, the second twice and
    // the third four times that. It is computed in 64 bits, which gives the doubling room before
    // globalTimerInterval makes a timer interval of it.
    m_iRecheckTimerId =
        startTimer(globalTimerInterval(qint64(DEF_QRCODE_RECHECK_FIRST_DELAY_MS) << (m_iQRCodeCheckFailures - 1)));
}

void CLogicLogin::StopQRCodeRecheck() {
    // Qt gives running timers ids other than 0, so 0 can stand for no timer, and calling this
    // twice does no harm.
    if (m_iRecheckTimerId != 0) {
        killTimer(m_iRecheckTimerId);
        m_iRecheckTimerId = 0;
    }
}

void CLogicLogin::timerEvent(QTimerEvent* pEvent) {
    // Timers other than the recheck are left to the base class.
    if (pEvent->timerId() != m_iRecheckTimerId) {
        QObject::timerEvent(pEvent);
        return;
    }
    // A Qt timer goes on firing until it is killed; stopping it here makes the recheck happen
    // once.
    StopQRCodeRecheck();
    IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
    // The user may have left the QR page during the pause, and then the poll is not sent.
    if (pLogin && pLogin->GetPage() == DEF_LOGIN_PAGE_QRCODE) {
        SendHttpCheckQRCodeToken(m_strRecheckToken);
    }
}

// Common end of the password, provider and confirmed QR sign-ins. A success starts the follow-up
// requests and opens the main page; a failure shows its text on the account page. The error text
// and the code are used only for failures.
void CLogicLogin::OnLoginFinished(bool bOk, QString strErrorText, int iCode) {
    if (m_bLoginCanceled) {
        return;  // CancelLogin has reported the attempt
    }
    m_bAttemptRunning = false;
    if (bOk) {
        CQZClientDAMgr::Instance()->SendLoginResult(m_iLoginType, 0, QString());
        if (ILogicAppConfig* pAppConfig = globalGetLogicAppConfig()) {
            // These belong to another object, so a later BeginAttempt here, which removes only
            // this object's requests, does not withdraw them.
            pAppConfig->SendHttpGetV5AppConfig();
            pAppConfig->SendHttpGetADSInfo();
        }
        // Set before the main page opens, so that the account kind is in the session when
        // OnLoginSuccess runs.
        CQZUserInfoMgr::GetInstance()->SetAccountType(m_iLoginType);
        if (IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN)) {
            pMain->SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
            pMain->OnLoginSuccess();
        }
        CLumadeskDA::Instance()->SendPageHomeOnce();
        return;
    }
    CQZClientDAMgr::Instance()->SendLoginResult(m_iLoginType, 1, QString::number(iCode));
    // The result has been reported by now, so a missing login window costs only the message on
    // screen.
    if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->ShowLoginError(strErrorText);
        pLogin->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }
    CLumadeskDA::Instance()->SendPageHomeOnce();
}
