#pragma once
// The sign-up page of the sign-in window (card page 3). A new user enters an e-mail address, a user name,
// a password twice and a captcha code, accepts the terms of use and creates an account; the page then
// asks the user to confirm through the mailed activation link and offers to send the mail again. Input is
// checked before any request; the service's answers become messages. Registry id 8 (IUIRegister); the
// requests go through ILogicRegister (id 7). Main thread only.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "interface/ILogicRegister.h"

namespace Ui {
class CUIQZRegister;
}

// Longest user name accepted, in characters after trimming.
#define DEF_REGISTER_NICKNAME_MAX 40

class CUIQZRegister : public QWidget, public IUIRegister {
    Q_OBJECT
public:
    explicit CUIQZRegister(QWidget* pParent = nullptr);
    ~CUIQZRegister() override;

    // Empty fields, terms unticked, a fresh captcha: run each time the sign-in window shows the page.
    void ResetPage();

    // IUIRegister
    void OnCaptchaResult(QImage imageCaptcha) override;
    void OnRegisterResult(bool bGotCode, int iCode) override;

    // The e-mail address as the page sends it (trimmed).
    QString GetSubmittedEmail() const;

    // Timer handlers, connected in the constructor: the next phase of the loading dots, and the end of
    // an error message's time.
    void on_timeout_loading();
    void on_timeout_hidelabel();

public slots:
    void on_pushButton_seePassword_toggled(bool abChecked);
    void on_pushButton_seePasswordAgain_toggled(bool abChecked);
    void on_checkBox_agree_toggled(bool abChecked);
    void on_pushButton_register_clicked();
    void on_pushButton_theTermsOfUse_clicked();
    void on_pushButton_inputInfoBack_clicked();
    void on_pushButton_registersuccessBack_clicked();
    void on_pushButton_resendEmail_clicked();
    void on_pushButton_cannotreciveemail_clicked();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void RefreshCaptcha();
    void ShowError(const QString& strText);
    void ShowInputPage();
    void GoToSignIn();
    bool IsShown();
    // The texts set in code: the title and the terms check box's name (again on a language change).
    void SetTitle();

    Ui::CUIQZRegister* m_pUi;
    QTimer m_timerLoading;
    QTimer m_timerHideLabel;
    int m_iDotPhase = 0;
    // 1 while a captcha request of this page is outstanding.
    int m_iCaptchaPending = 0;
};
