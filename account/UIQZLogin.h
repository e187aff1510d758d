#pragma once
// The sign-in window, page 0 of the main window: a card of five pages (account sign-in, signing in, QR-code
// sign-in, sign-up, password reset) between a language row and a region row. It collects the account and
// password, remembers the last account, hands the sign-in to the sign-in logic (registry id 1) from a
// zero-delay timer, shows the logic's error texts, hosts the QR code and opens the region and language
// dialog. It answers IUILogin (id 11) and the ids of its sign-up and reset pages (8, 9).

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "QZHitTest.h"
#include "interface/IUILogin.h"
#include "interface/QZInterface.h"

namespace Ui {
class CUIQZLogin;
}

class CUILoginQRCode;
class CUIQZForgotPassword;
class CUIQZRegister;

// How long an error stays under the password.
#define DEF_LOGIN_ERROR_SHOW_MS 5000

// The remembered account as the account edit shows it: the first two characters of the part before the
// first "@", eight asterisks, at most the last two of the remaining characters of that part, then the rest
// from the "@" on.
QString globalMaskLoginAccount(const QString& strAccount);

class CUIQZLogin : public QWidget, public IUILogin, public IQZInterfaceMgr, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CUIQZLogin(QWidget* pParent = nullptr);
    ~CUIQZLogin() override;

    // 11 this page, 8 and 9 its sign-up and reset pages once they have been shown.
    IQZInterface* GetInterface(int iId) override;

    // IUILogin
    void SetPage(int iPage) override;
    int GetPage() override;
    void ShowLoginError(QString strText) override;
    void OnQRCodeResult(bool bOk, QString strToken, QImage imageQRCode) override;
    void SetQRCodeCheckDelay(int iSeconds) override;
    bool IsAutoLoginChecked() override;
    void ClearAutoLogin() override;
    QString GetAccount() override;

    // Start-up and return from the main frame: the remembered account, masked, with "Remember me" ticked.
    void LoadRememberedAccount();
    // Back from the main frame: the remembered account again and an empty password.
    void ResetLoginForm();

    CUILoginQRCode* GetQRCodeWidget();

    // Begins decoding the page's background picture on a worker thread, so that the page's first paint
    // finds it decoded (the program's start, before the window is built).
    static void DecodeBackgroundAhead();

    // The bottom-right resize grip belongs to the main window.
    int NcHitTest(const QPoint& ptGlobal) override;

public slots:
    void slot_btnClickLogin();
    void slot_btnClickCancel();
    // Run the partner brand's or Facebook's OAuth dialog (their buttons stay hidden).
    void slot_btnClickLoginMorRow();
    void slot_btnClickLoginFaceBook();
    void slot_btnClickSwitchToQRCode();
    void slot_btnClickSwitchToAccount();
    void slot_btnClickQRcodeRefresh();
    void slot_btnClickSelectLocation();
    void slot_btnClickSelectLanguage();
    void on_pushButton_login_register_clicked();
    void on_pushButton_login_forgotPassword_clicked();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // The sign-up and password-reset pages, built the first time they are shown: the sign-in page shows
    // sooner without them.
    CUIQZRegister* RegisterPage();
    CUIQZForgotPassword* ForgotPasswordPage();
    void SetTexts();
    void SetRegionAndLanguageLabels();
    void EnableChangeButtons(bool bEnabled);
    void FocusAccountOrPassword();
    // Runs the region or language dialog over the main window; returns the newly chosen name.
    QString RunSelectLocation(int iMode);
    void RunOAuthDialog(int iProvider);

    Ui::CUIQZLogin* m_pUi;
    CUIQZRegister* m_pRegister = nullptr;
    CUIQZForgotPassword* m_pForgotPassword = nullptr;
    int m_iErrorTimerId = 0;
    int m_iLoginTimerId = 0;
    // False while the account edit shows the remembered account masked.
    bool m_bAccountTyped = true;
    QString m_strRememberedAccount;
    // The background picture, taken at the first paint.
    QPixmap m_pixBackground;
};
