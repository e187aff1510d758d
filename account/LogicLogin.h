#pragma once
// The one logic object behind signing in: the account sign-in with e-mail (or account name) and password,
// the QR-code sign-in that the user confirms in the phone app, and the partner-brand and Facebook sign-in
// after the OAuth dialog: the provider's profile, then its exchange for a session of the service. It
// builds and sends the requests, reads the replies, writes the signed-in user into the session store,
// ends every attempt in OnLoginFinished (or in CancelLogin) and, after a success, starts the requests that
// follow a sign-in and hands over to the main window. Each attempt withdraws the requests of the one before
// it, and a cancel those of the attempt it ends: a reply counts only for the attempt that sent it. Main
// thread only; the main window owns it and answers it under registry id 1.

#include <QObject>
#include <QString>
#include <QVariant>

#include "http/LogicHttpBase.h"
#include "interface/ILogicLogin.h"
#include "session/QZUserInfoMgr.h"

#define DEF_LOGIC_LOGIN_LOG_NAME L"logiclogin.log"

// QR-code check replies and failures that cannot be understood are retried after a pause that doubles
// from this value; after this many in a row the code is shown as expired.
#define DEF_QRCODE_RECHECK_FIRST_DELAY_MS 2000
#define DEF_QRCODE_RECHECK_MAX_FAILURES 4

// The user record of the "data" object of a sign-in reply (also the QR-code confirmation's); members that
// are missing or of another type leave their field empty.
// "userid" is kept only when the reply states it exactly: a whole positive number below 2^53 (from there on
// a double no longer tells neighbouring numbers apart); anything else gives 0.
STRU_USER_INFO globalReadLoginUserInfo(const cJSON* pData);
// Whether a read record can be signed in with: a positive user id, a token and the token's secret, which
// every signed request needs. Every sign-in reply without them fails (the QR-code confirmation as one
// without a user).
bool globalHasLoginIdentity(const STRU_USER_INFO& info);

// What a reply to the QR-code check says.
struct STRU_QRCODE_CHECK_ANSWER {
    // False when the reply cannot be used (szError says why): the check is retried later.
    bool bAnswered = false;
    const char* szError = nullptr;
    QString strCode;  // the reply's "code"
    // The sign-in's account kind (enum_account_type_*); none while the code waits for the phone or has
    // expired, when iDelay is the pause before the next check ("check_after"; 0 when expired).
    int iKind = 0;
    int iDelay = 0;
    // The confirmed sign-in: the user, and for a partner-brand or Facebook account its token and profile.
    STRU_USER_INFO userInfo;
    STRU_WQ_OAUTH_TOKEN oauthToken;
    STRU_QZLOGIC_WQ_USER_PROFILE partnerProfile;
    STRU_FACEBOOK_TOKEN facebookToken;
    STRU_QZLOGIC_FACEBOOK_USER_PROFILE facebookProfile;
};
STRU_QRCODE_CHECK_ANSWER globalParseQRCodeCheckReply(const cJSON* pRoot);

class CLogicLogin : public QObject, public CLogicHttpBase, public ILogicLogin {
    Q_OBJECT
public:
    explicit CLogicLogin(QObject* pParent = nullptr);
    ~CLogicLogin() override;

    // ILogicLogin
    void SendHttpQZLoginRequest(QString strAccount, QString strPassword) override;
    void SendHttpMorrowUserProfile() override;
    void SendHttpFaceBookGetUserInfo() override;
    void SendHttpGetUserPhoto(QString strUrl, int iForm) override;
    void CancelLogin() override;
    void SendHttpGetQRCodeToken() override;
    void SendHttpCheckQRCodeToken(QString strToken) override;

    // CLogicHttpBase
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The QR-code check, asked again after its own pauses.
    bool RetriesItself(const QString& strKey) const override;

    // The exchange of the provider's identity for a session: iType 2 partner brand, 3 Facebook.
    void SendHttpQuzenAuthLogin(int iType);

    // The reply parsers.
    void DealLoginResult(cJSON* pRoot);
    void DealMorrowUserProfile(cJSON* pRoot);
    void DealFaceBookGetUserInfo(cJSON* pRoot);
    void DealQuzenAuthLogin(cJSON* pRoot);
    void DealGetQRCodeTokenRequest(cJSON* pRoot);
    void DealCheckQRCodeTokenRequest(cJSON* pRoot, QVariant token);

    // The common end of every sign-in attempt; iCode is the server's code or a negative local one.
    void OnLoginFinished(bool bOk, QString strErrorText, int iCode);
    static QString GetLoginErrorText(QString strCode);

    int GetLoginType() const { return m_iLoginType; }
    bool IsLoginCanceled() const { return m_bLoginCanceled; }

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    // Starts a sign-in attempt: the replies of the earlier ones are withdrawn.
    void BeginAttempt();
    // A check that brought no usable answer: retried after a growing pause, or the code expires.
    void RetryQRCodeCheckLater(const QString& strToken);
    void StopQRCodeRecheck();
    // A profile request failed: the text under the sign-in form, the form again; the attempt ends here.
    void ShowProfileError(const QString& strText);

    // The running attempt was cancelled: no reply is taken until the next attempt starts.
    bool m_bLoginCanceled = false;
    // An attempt has started and has not ended yet (a cancel reports it as cancelled).
    bool m_bAttemptRunning = false;
    int m_iLoginType = enum_account_type_none;
    // QR-code checks that failed in a row, the pending retry and its token.
    int m_iQRCodeCheckFailures = 0;
    int m_iRecheckTimerId = 0;
    QString m_strRecheckToken;
};
