#pragma once
// The sign-up and password-reset logic (registry id 7) and the two pages it answers: the sign-up page
// (id 8) and the password-reset pages (id 9). None of these requests needs a signed-in user.

#include <QImage>
#include <QString>

#include "QZInterface.h"

// The service's success code.
#define DEF_REGISTER_CODE_OK 20000

// Which page asked for a captcha.
#define DEF_REGISTER_CAPTCHA_PAGE_REGISTER 0
#define DEF_REGISTER_CAPTCHA_PAGE_FORGOTPASSWORD 1

class ILogicRegister : public IQZInterface {
public:
    // GET "v4/users/validation_code"; the image goes to the page that asked (0 sign-up, 1 reset).
    virtual void SendHttpGetValidationCode(int iPage) = 0;
    // PUT "v4/users/register"; the result goes to IUIRegister::OnRegisterResult.
    virtual void SendHttpRegister(QString strName, QString strAccount, QString strPassword, QString strMobile,
                                  QString strImg, QString strLanguage, QString strClientCode) = 0;
    // PUT "v4/users/resend_activation_code"; nothing comes back.
    virtual void SendHttpResendActivationCode(QString strEmail, QString strPassword) = 0;
    // PUT "v4/users/request_reset_pwd"; the result goes to IUIForgotPassword::OnSendCodeResult.
    virtual void SendHttpRequestResetPwd(QString strAccount, QString strClientCode) = 0;
    // PUT "v4/users/reset_pwd"; the result goes to IUIForgotPassword::OnResetPasswordResult.
    virtual void SendHttpResetPwd(QString strAccount, QString strPassword, QString strEmailCode) = 0;
    // The message for a service code; strDefaultText for 20000 and for codes without a text of their own.
    virtual QString GetErrorText(int iCode, QString strDefaultText) = 0;
};

// In the result operations, bGotCode is true when the reply carried a readable "code", and iCode is that
// text as a decimal number (0 when it is not one, or when bGotCode is false).
class IUIRegister : public IQZInterface {
public:
    // A null image when the captcha could not be fetched.
    virtual void OnCaptchaResult(QImage imageCaptcha) = 0;
    virtual void OnRegisterResult(bool bGotCode, int iCode) = 0;
};

class IUIForgotPassword : public IQZInterface {
public:
    virtual void OnCaptchaResult(QImage imageCaptcha) = 0;
    virtual void OnSendCodeResult(bool bGotCode, int iCode) = 0;
    virtual void OnResetPasswordResult(bool bGotCode, int iCode) = 0;
};
