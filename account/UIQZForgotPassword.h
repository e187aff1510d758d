#pragma once
// The password-reset pages of the sign-in window (card page 4): the account's e-mail address and a
// captcha code ask the service for a mailed security code; that code and a new password entered twice
// set the new password. Input is checked before any request; the service's answers become messages.
// Registry id 9 (IUIForgotPassword); the requests go through ILogicRegister (id 7). Main thread only.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "interface/ILogicRegister.h"

namespace Ui {
class CUIQZForgotPassword;
}

class QLabel;

class CUIQZForgotPassword : public QWidget, public IUIForgotPassword {
    Q_OBJECT
public:
    explicit CUIQZForgotPassword(QWidget* pParent = nullptr);
    ~CUIQZForgotPassword() override;

    // Empty fields and a fresh captcha on the first page: run each time the sign-in window shows the pages.
    void ResetPage();

    // IUIForgotPassword
    void OnCaptchaResult(QImage imageCaptcha) override;
    void OnSendCodeResult(bool bGotCode, int iCode) override;
    void OnResetPasswordResult(bool bGotCode, int iCode) override;

    // Connected in the constructor: the timers' handlers (the next phase of the loading dots, the end of
    // an error message's time) and the reset button's click, whose name does not follow the button's.
    void on_timeout_loading();
    void on_timeout_hidelabel();
    void on_pushButton_pushButton_inputSecurityCodeResetPassword_clicked();

public slots:
    void on_pushButton_inputEmailBack_clicked();
    void on_pushButton_inputEmailNext_clicked();
    void on_lineEdit_clientcode_returnPressed();
    void on_pushButton_inputSecurityCodeBack_clicked();
    void on_pushButton_securitycode_seePassword_toggled(bool abChecked);
    void on_pushButton_securitycode_seePasswordAgain_toggled(bool abChecked);
    void on_lineEdit_lineEdit_securitycode_passwordAgain_returnPressed();
    void on_pushButton_resetpasswordSuccessBack_clicked();
    void on_pushButton_resetpasswordsuccessReturn_clicked();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void RefreshCaptcha();
    void ShowError(QLabel* pLabel, const QString& strText);
    void GoToSignIn();
    bool IsShown();

    Ui::CUIQZForgotPassword* m_pUi;
    QTimer m_timerLoading;
    QTimer m_timerHideLabel;
    int m_iDotPhase = 0;
    // 1 while a captcha request of these pages is outstanding.
    int m_iCaptchaPending = 0;
};
