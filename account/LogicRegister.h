#pragma once
// The logic behind the sign-up page and the password-reset pages: it fetches captcha images, creates
// accounts, asks for the activation mail again, asks for a password-reset code and sets a new password.
// Each request is built from its arguments, and each reply goes to the page that the registry answers at the
// moment it arrives (id 8 sign-up, id 9 reset). The only state is the captcha requests on their way: a new
// captcha withdraws them, since only the newest captcha of the service's session can be answered. Main
// thread only; the main window owns it and answers it under registry id 7.
//
// None of the requests is signed (no user is signed in). Passwords travel only as globalHashPassword
// digests. The captcha and the request quoting its code go through the one shared HTTP manager, whose
// cookie store carries the service's captcha session from one to the other.

#include <QNetworkReply>
#include <QList>
#include <QObject>
#include <QString>

#include "http/LogicHttpBase.h"
#include "interface/ILogicRegister.h"

#define DEF_LOGIC_REGISTER_LOG_NAME L"logicregister.log"

class CLogicRegister;

// The captcha requests go through a handler of their own, so that a new captcha can withdraw the ones still on
// their way without touching the other requests; their replies go to the owner.
class CLogicRegisterCaptchas : public CLogicHttpBase {
public:
    explicit CLogicRegisterCaptchas(CLogicRegister* pOwner) : m_pOwner(pOwner) {}

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString, QString, cJSON*, const STRU_HTTP_REQUEST_CONTEXT&) override {}
    void DealHttpReplayJsonError(QString, QString, int, const STRU_HTTP_REQUEST_CONTEXT&) override {}

private:
    CLogicRegister* m_pOwner;
};

class CLogicRegister : public CLogicHttpBase, public ILogicRegister {
public:
    CLogicRegister() = default;
    ~CLogicRegister() override = default;

    // ILogicRegister
    void SendHttpGetValidationCode(int iPage) override;
    void SendHttpRegister(QString strName, QString strAccount, QString strPassword, QString strMobile, QString strImg,
                          QString strLanguage, QString strClientCode) override;
    void SendHttpResendActivationCode(QString strEmail, QString strPassword) override;
    void SendHttpRequestResetPwd(QString strAccount, QString strClientCode) override;
    void SendHttpResetPwd(QString strAccount, QString strPassword, QString strEmailCode) override;
    QString GetErrorText(int iCode, QString strDefaultText) override;

    // CLogicHttpBase
    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;

    // The reply parsers.
    void DealValidationCodeImage(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context);
    // Hands the captcha (null: none came) to the page that asked for it.
    void ShowCaptcha(int iPage, const QImage& image);
    void DealRegister(cJSON* pRoot);
    void DealRequestResetPwd(cJSON* pRoot);
    void DealResetPwd(cJSON* pRoot);

private:
    // Reads the string "code" of the reply; logs under szSource when it is missing.
    static bool ReadCode(cJSON* pRoot, const char* szSource, int& iCode);

    // Owns the decoding of captchas under way: gone with this object, it hands nothing over.
    QObject m_captchaDecodes;
    // The captcha requests on their way, and the page that asked for each.
    CLogicRegisterCaptchas m_captchaRequests{this};
    QList<int> m_listCaptchaPages;
};
