/*
 * Leads the user through a password reset on one stack of pages: email and captcha, loading,
 * mailed code with the new password, loading again, success. Each button handler checks its input,
 * sends a request and shows the loading page; the matching result method then moves on or goes
 * back with a message. Results that arrive while the sign-in window shows another page do not
 * touch the form. The email field is shared by both steps, and one timer clears the error labels
 * of both.
 */
#include "UIQZForgotPassword.h"

#include <QPainter>
#include <QStyleOption>

#include "AccountPageCommon.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "interface/IUILogin.h"
#include "interface/QZCommonDlg.h"
#include "ui_UIQZForgotPassword.h"

namespace {

// The pages' number in the sign-in window's card.
const int kLoginPageForgotPassword = 4;
const int kLoginPageAccount = 0;

const char* const kOwnRules =
    "#label_3{font-size:18px;color:rgb(80,80,80);}"
    "#label_4{font-size:11px;color:rgb(150,150,150);}";

ILogicRegister* LogicRegister() {
    return globalGetInterface<ILogicRegister>(DEF_QZ_INTERFACE_ID_LOGICREGISTER);
}

}  // namespace

CUIQZForgotPassword::CUIQZForgotPassword(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::CUIQZForgotPassword) {
    m_pUi->setupUi(this);
    setStyleSheet(globalAccountPageStyleSheet() + QLatin1String(kOwnRules));
    m_timerLoading.setInterval(DEF_ACCOUNT_PAGE_LOADING_STEP_MS);
    connect(&m_timerLoading, &QTimer::timeout, this, &CUIQZForgotPassword::on_timeout_loading);
    // One timer serves both error labels, and its timeout clears them together.
    m_timerHideLabel.setInterval(globalTimerInterval(DEF_ACCOUNT_PAGE_ERROR_SHOW_MS));
    connect(&m_timerHideLabel, &QTimer::timeout, this, &CUIQZForgotPassword::on_timeout_hidelabel);

    // The error rows keep their place while hidden, so nothing below them moves when a message shows.
    for (QLabel* pLabel : {m_pUi->label_error, m_pUi->label_error_securitycode}) {
        QSizePolicy policy = pLabel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        pLabel->setSizePolicy(policy);
    }
    m_pUi->label_error->hide();

    // Two widgets are watched through eventFilter: the captcha label for clicks, and the loading
    // page for being shown or hidden, which runs the dots.
    m_pUi->label_clientcodeshow->installEventFilter(this);
    // The captcha takes a click for a new one: a screen reader offers it as a button.
    globalSetClickTaker(m_pUi->label_clientcodeshow);
    m_pUi->page_loading->installEventFilter(this);
    m_pUi->lineEdit_securitycode_password->setValidator(globalMakeNoIdeographValidator(this));
    m_pUi->lineEdit_lineEdit_securitycode_passwordAgain->setValidator(globalMakeNoIdeographValidator(this));
    // Connected by hand because the slot's name has "pushButton_" twice, so Qt's connection by
    // name finds no object for it. The slots that rely on connection by name need their object
    // names kept as they are in the form.
    connect(m_pUi->pushButton_inputSecurityCodeResetPassword, &QPushButton::clicked, this,
            &CUIQZForgotPassword::on_pushButton_pushButton_inputSecurityCodeResetPassword_clicked);
}

CUIQZForgotPassword::~CUIQZForgotPassword() {
    // This frees only the structure of pointers; the widgets are children of this page and Qt
    // deletes them with it.
    delete m_pUi;
}

// Asks the sign-in window for its current page instead of this widget's visibility. Without a
// sign-in window the answer is no, and the result methods then drop what they receive.
bool CUIQZForgotPassword::IsShown() {
    IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
    return pLogin && pLogin->GetPage() == kLoginPageForgotPassword;
}

void CUIQZForgotPassword::GoToSignIn() {
    if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->SetPage(kLoginPageAccount);
    }
}

// Brings the form back to its first step with nothing left of an earlier attempt. The timer is
// stopped because the messages it would clear are removed here.
void CUIQZForgotPassword::ResetPage() {
    m_timerHideLabel.stop();
    m_pUi->label_error->hide();
    m_pUi->label_error_securitycode->setText(QString());
    m_pUi->lineEdit_email->setText(QString());
    m_pUi->lineEdit_clientcode->setText(QString());
    m_pUi->lineEdit_securityCode->setText(QString());
    m_pUi->lineEdit_securitycode_password->setText(QString());
    m_pUi->lineEdit_lineEdit_securitycode_passwordAgain->setText(QString());
    RefreshCaptcha();
    // Also while an earlier captcha request is still out: the pages never open on a stale state.
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
}

void CUIQZForgotPassword::RefreshCaptcha() {
    // One request at a time: further clicks on the captcha do nothing until OnCaptchaResult has
    // cleared the flag.
    if (m_iCaptchaPending == 1) {
        return;
    }
    m_pUi->label_clientcodeshow->setPixmap(
        QPixmap::fromImage(globalMakeCaptchaPlaceholder(m_pUi->label_clientcodeshow->minimumWidth())));
    // The typed text belonged to the picture that has just been replaced.
    m_pUi->lineEdit_clientcode->setText(QString());
    if (ILogicRegister* pLogic = LogicRegister()) {
        pLogic->SendHttpGetValidationCode(DEF_REGISTER_CAPTCHA_PAGE_FORGOTPASSWORD);
        // Marked only when a request could be made; without the logic the flag stays 0 and the
        // next click tries again.
        m_iCaptchaPending = 1;
    }
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
}

void CUIQZForgotPassword::OnCaptchaResult(QImage imageCaptcha) {
    if (m_iCaptchaPending != 1) {
        return;
    }
    // Cleared before the check for the shown page. If a result that came after the user had left
    // kept the flag at 1, RefreshCaptcha would send no request again.
    m_iCaptchaPending = 0;
    if (!IsShown()) {
        return;
    }
    // On failure the placeholder stays in the label, and a click on it requests a new captcha.
    if (imageCaptcha.isNull()) {
        globalShowCommonDlg(QObject::tr("Get verification code fail"), DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    // Equal minimum and maximum fix the label to the picture's width. RefreshCaptcha reads the
    // minimum for its placeholder, so after a picture 120 wide the next placeholder is made for
    // 120 too and the row does not jump.
    m_pUi->label_clientcodeshow->setMinimumWidth(imageCaptcha.width());
    m_pUi->label_clientcodeshow->setMaximumWidth(imageCaptcha.width());
    m_pUi->label_clientcodeshow->setPixmap(QPixmap::fromImage(imageCaptcha));
}

void CUIQZForgotPassword::ShowError(QLabel* pLabel, const QString& strText) {
    // Stopping and starting gives each message the full time, even when the one before it was
    // about to be cleared.
    m_timerHideLabel.stop();
    pLabel->setText(strText);
    pLabel->show();
    m_timerHideLabel.start();
}

void CUIQZForgotPassword::on_timeout_hidelabel() {
    m_pUi->label_error->setText(QString());
    m_pUi->label_error_securitycode->setText(QString());
    m_pUi->label_error->hide();
    m_pUi->label_error_securitycode->hide();
    // The timer would otherwise repeat; ShowError starts it again for the next message.
    m_timerHideLabel.stop();
}

void CUIQZForgotPassword::on_timeout_loading() {
    // Runs 0, 1, 2 and back to 0. The loading page resets the phase to 0 when it appears, so the
    // first tick shows phase 1.
    m_iDotPhase = (m_iDotPhase + 1) % 3;
    globalSetLoadingDots(m_pUi->widget_load1, m_pUi->widget_load2, m_pUi->widget_load3, m_iDotPhase);
}

void CUIQZForgotPassword::on_pushButton_inputEmailBack_clicked() {
    GoToSignIn();
}

// The first check that fails shows its message, moves the focus to the field concerned and sends
// nothing. Spaces around the email are dropped, while the captcha text is sent as typed.
void CUIQZForgotPassword::on_pushButton_inputEmailNext_clicked() {
    const QString email = m_pUi->lineEdit_email->text().trimmed();
    const QString code = m_pUi->lineEdit_clientcode->text();
    if (email.isEmpty()) {
        ShowError(m_pUi->label_error, tr("Enter email"));
        m_pUi->lineEdit_email->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!globalIsValidEmail(email)) {
        ShowError(m_pUi->label_error, tr("Incorrect account format"));
        m_pUi->lineEdit_email->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (code.isEmpty()) {
        ShowError(m_pUi->label_error, tr("Enter verification code"));
        m_pUi->lineEdit_clientcode->setFocus(Qt::OtherFocusReason);
        return;
    }
    ILogicRegister* pLogic = LogicRegister();
    if (!pLogic) {
        return;
    }
    pLogic->SendHttpRequestResetPwd(email, code);
    // The loading page stays until OnSendCodeResult replaces it. Without the logic the method has
    // returned above, so the user is not left waiting for an answer that cannot come.
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_loading);
}

void CUIQZForgotPassword::on_lineEdit_clientcode_returnPressed() {
    on_pushButton_inputEmailNext_clicked();
}

// Three outcomes: no result code was received, the mail was sent, or the service refused. The
// first and the last return to the email page and ask for a new captcha; success opens the page
// for the mailed code.
void CUIQZForgotPassword::OnSendCodeResult(bool bGotCode, int iCode) {
    if (!IsShown()) {
        return;
    }
    if (!bGotCode) {
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
        globalShowCommonDlg(QObject::tr("Send Http Fail"), DEF_COMMONDLG_BUTTON_OK);
        RefreshCaptcha();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
        return;
    }
    if (iCode == DEF_REGISTER_CODE_OK) {
        m_pUi->label_tipSecurityCode->setText(
            tr("Security code has been sent to your email\n%1 \nPlease verify the code within 10 minutes")
                .arg(m_pUi->lineEdit_email->text().trimmed()));
        // Leftovers of an earlier round are cleared here, but the email stays in its field,
        // because the reset request reads it from there.
        m_pUi->lineEdit_securityCode->setText(QString());
        m_pUi->lineEdit_securitycode_password->setText(QString());
        m_pUi->lineEdit_lineEdit_securitycode_passwordAgain->setText(QString());
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmailCode);
        return;
    }
    QString text = tr("Reset Password Send Email Fail");
    if (ILogicRegister* pLogic = LogicRegister()) {
        // Without the logic the general text above is shown.
        text = pLogic->GetErrorText(iCode, text);
    }
    ShowError(m_pUi->label_error, text);
    RefreshCaptcha();
    // Whatever the captcha request is doing, the user gets the first page back.
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
}

void CUIQZForgotPassword::on_pushButton_inputSecurityCodeBack_clicked() {
    m_pUi->lineEdit_email->setText(QString());
    m_pUi->lineEdit_clientcode->setText(QString());
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmail);
}

// Checks in the order of the fields, then compares the two passwords. The code is trimmed but the
// passwords are not, so spaces in them count towards the length and the comparison.
void CUIQZForgotPassword::on_pushButton_pushButton_inputSecurityCodeResetPassword_clicked() {
    const QString securityCode = m_pUi->lineEdit_securityCode->text().trimmed();
    const QString password = m_pUi->lineEdit_securitycode_password->text();
    const QString passwordAgain = m_pUi->lineEdit_lineEdit_securitycode_passwordAgain->text();
    auto refuse = [this](const QString& strText, QLineEdit* pEdit) {
        ShowError(m_pUi->label_error_securitycode, strText);
        pEdit->setFocus(Qt::OtherFocusReason);
    };
    if (securityCode.isEmpty()) {
        return refuse(tr("Enter Email Security code"), m_pUi->lineEdit_securityCode);
    }
    if (password.isEmpty()) {
        return refuse(tr("Enter New password"), m_pUi->lineEdit_securitycode_password);
    }
    // The length is tested before the content, so a password of the wrong length gets the message
    // that names the limits, and the general format message is left for the other cases.
    if (password.size() < DEF_REGISTER_PASSWORD_MIN || password.size() > DEF_REGISTER_PASSWORD_MAX) {
        return refuse(tr("Incorrect password format(length between 8-16)"), m_pUi->lineEdit_securitycode_password);
    }
    if (!globalIsValidPassword(password)) {
        return refuse(tr("Incorrect password format"), m_pUi->lineEdit_securitycode_password);
    }
    if (passwordAgain.isEmpty()) {
        return refuse(tr("Confirm new password"), m_pUi->lineEdit_lineEdit_securitycode_passwordAgain);
    }
    if (passwordAgain != password) {
        return refuse(tr("Passwords do not match"), m_pUi->lineEdit_lineEdit_securitycode_passwordAgain);
    }
    ILogicRegister* pLogic = LogicRegister();
    if (!pLogic) {
        return;
    }
    // The email comes from the first page's field, so nothing may clear it between the two
    // requests.
    pLogic->SendHttpResetPwd(m_pUi->lineEdit_email->text().trimmed(), password, securityCode);
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_loading);
}

void CUIQZForgotPassword::on_lineEdit_lineEdit_securitycode_passwordAgain_returnPressed() {
    on_pushButton_pushButton_inputSecurityCodeResetPassword_clicked();
}

// After a failure the page with the code returns with its fields as they were, so the user can
// correct one entry and send again. Only success leads to the last page.
void CUIQZForgotPassword::OnResetPasswordResult(bool bGotCode, int iCode) {
    if (!IsShown()) {
        return;
    }
    if (!bGotCode) {
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmailCode);
        globalShowCommonDlg(QObject::tr("Send Http Fail"), DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    if (iCode == DEF_REGISTER_CODE_OK) {
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_resetSuccess);
        return;
    }
    QString text = tr("Reset Password Fail");
    if (ILogicRegister* pLogic = LogicRegister()) {
        text = pLogic->GetErrorText(iCode, text);
    }
    ShowError(m_pUi->label_error_securitycode, text);
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputEmailCode);
}

void CUIQZForgotPassword::on_pushButton_securitycode_seePassword_toggled(bool abChecked) {
    m_pUi->lineEdit_securitycode_password->setEchoMode(abChecked ? QLineEdit::Normal : QLineEdit::Password);
}

void CUIQZForgotPassword::on_pushButton_securitycode_seePasswordAgain_toggled(bool abChecked) {
    m_pUi->lineEdit_lineEdit_securitycode_passwordAgain->setEchoMode(abChecked ? QLineEdit::Normal
                                                                               : QLineEdit::Password);
}

void CUIQZForgotPassword::on_pushButton_resetpasswordSuccessBack_clicked() {
    GoToSignIn();
}

void CUIQZForgotPassword::on_pushButton_resetpasswordsuccessReturn_clicked() {
    GoToSignIn();
}

bool CUIQZForgotPassword::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Tying the dots to the page's own show and hide events means that every switch of the stack
    // starts or stops them, with no call needed where the page is changed.
    if (pWatched == m_pUi->page_loading) {
        if (pEvent->type() == QEvent::Show) {
            globalSetLoadingDotsStart(m_pUi->widget_load1, m_pUi->widget_load2, m_pUi->widget_load3);
            m_iDotPhase = 0;
            m_timerLoading.start();
        } else if (pEvent->type() == QEvent::Hide) {
            m_timerLoading.stop();
        }
    } else if (pWatched == m_pUi->label_clientcodeshow && pEvent->type() == QEvent::MouseButtonPress) {
        RefreshCaptcha();
    }
    // The event is passed on after it has been looked at, so the watched widgets still handle it
    // themselves.
    return QWidget::eventFilter(pWatched, pEvent);
}

// A plain subclass of QWidget does not paint a style sheet's background by itself; drawing
// PE_Widget through the style does it.
void CUIQZForgotPassword::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CUIQZForgotPassword::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
    }
    QWidget::changeEvent(pEvent);
}
