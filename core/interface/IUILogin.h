#pragma once
// The sign-in page as other components see it (registry id 11).

#include <QImage>
#include <QString>

#include "QZInterface.h"

// The sign-in page's cards.
#define DEF_LOGIN_PAGE_ACCOUNT 0
#define DEF_LOGIN_PAGE_LOGGING_IN 1
#define DEF_LOGIN_PAGE_QRCODE 2
#define DEF_LOGIN_PAGE_REGISTER 3
#define DEF_LOGIN_PAGE_FORGOTPASSWORD 4

class IUILogin : public IQZInterface {
public:
    // One of the DEF_LOGIN_PAGE_ cards.
    virtual void SetPage(int iPage) = 0;
    virtual int GetPage() = 0;
    virtual void ShowLoginError(QString strText) = 0;
    virtual void OnQRCodeResult(bool bOk, QString strToken, QImage imageQRCode) = 0;
    virtual void SetQRCodeCheckDelay(int iSeconds) = 0;
    virtual bool IsAutoLoginChecked() = 0;
    virtual void ClearAutoLogin() = 0;
    virtual QString GetAccount() = 0;
};
