#pragma once
// The sign-in page as other components see it (registry id 11).

#include <QImage>
#include <QString>

#include "QZInterface.h"

class IUILogin : public IQZInterface {
public:
    // Card pages 0 to 4: account sign-in, signing in, QR code, sign-up, password reset.
    virtual void SetPage(int iPage) = 0;
    virtual int GetPage() = 0;
    virtual void ShowLoginError(QString strText) = 0;
    virtual void OnQRCodeResult(bool bOk, QString strToken, QImage imageQRCode) = 0;
    virtual void SetQRCodeCheckDelay(int iSeconds) = 0;
    virtual bool IsAutoLoginChecked() = 0;
    virtual void ClearAutoLogin() = 0;
    virtual QString GetAccount() = 0;
};
