/*
 * Runs sign-up on a stack of three pages: input, loading and success. A press on the register
 * button checks the fields, sends the request and shows the loading page; OnRegisterResult then
 * leads on to the success page or back to the filled-in input page with a message and a new
 * captcha. m_iCaptchaPending allows one captcha request at a time. Answers are acted on only while
 * the sign-in window shows this page, so one that arrives after the user has left changes nothing
 * visible.
 */
#include "UIQZRegister.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

#include "AccountPageCommon.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "RegionLanguageMgr.h"
#include "interface/IUILogin.h"
#include "interface/QZCommonDlg.h"
#include "ui_UIQZRegister.h"

namespace {

// The page's number in the sign-in window's card.
const int kLoginPageRegister = 3;
const int kLoginPageAccount = 0;

// Appended after the shared sheet, so that it wins over a shared rule of equal weight for the same
// label.
const char* const kOwnRules = "#label_3{font-size:11px;color:rgb(150,150,150);}";

// Looked up at each use and not kept; callers check for null because the logic may not be
// registered.
ILogicRegister* LogicRegister() {
    return globalGetInterface<ILogicRegister>(DEF_QZ_INTERFACE_ID_LOGICREGISTER);
}

}  // namespace

CUIQZRegister::CUIQZRegister(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::CUIQZRegister) {
    m_pUi->setupUi(this);
    setStyleSheet(globalAccountPageStyleSheet() + QLatin1String(kOwnRules));
    m_timerLoading.setInterval(DEF_ACCOUNT_PAGE_LOADING_STEP_MS);
    connect(&m_timerLoading, &QTimer::timeout, this, &CUIQZRegister::on_timeout_loading);
    // Named and owned by the page so that the error row's lifetime can be read from outside (tests).
    m_timerHideLabel.setParent(this);
    m_timerHideLabel.setObjectName(QStringLiteral("timer_hideLabel"));
    m_timerHideLabel.setInterval(globalTimerInterval(DEF_ACCOUNT_PAGE_ERROR_SHOW_MS));
    connect(&m_timerHideLabel, &QTimer::timeout, this, &CUIQZRegister::on_timeout_hidelabel);

    // The error row keeps its place while hidden, so nothing below it moves when a message shows.
    QSizePolicy policy = m_pUi->label_error->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_pUi->label_error->setSizePolicy(policy);
    m_pUi->label_error->hide();

    m_pUi->label_clientcodeshow->installEventFilter(this);
    // The captcha takes a click for a new one: a screen reader offers it as a button.
    globalSetClickTaker(m_pUi->label_clientcodeshow);
    // The loading page is watched for Show and Hide to run the dots, the input page for Return
    // keys that its edits pass up to it.
    m_pUi->page_loading->installEventFilter(this);
    m_pUi->page_inputUserInfo->installEventFilter(this);
    m_pUi->lineEdit_password->setValidator(globalMakeNoIdeographValidator(this));
    m_pUi->lineEdit_passwordAgain->setValidator(globalMakeNoIdeographValidator(this));
    SetTitle();
}

CUIQZRegister::~CUIQZRegister() {
    delete m_pUi;
}

// Runs after setupUi and after retranslateUi, since the accessible name is joined from two texts
// that those calls fill in.
void CUIQZRegister::SetTitle() {
    m_pUi->label->setText(tr("Sign up for Nimbo"));
    // The check box shows the first half of the sentence and the Terms of Use button beside it the rest: a
    // screen reader reads the box by the whole sentence.
    m_pUi->checkBox_agree->setAccessibleName(m_pUi->checkBox_agree->text() + m_pUi->pushButton_theTermsOfUse->text());
}

// Reads the edit at the time of the call. That is still the submitted address on the success page,
// because only ResetPage empties the field; the trimming matches that of the register click.
QString CUIQZRegister::GetSubmittedEmail() const {
    return m_pUi->lineEdit_email->text().trimmed();
}

// A missing sign-in window counts as not shown.
bool CUIQZRegister::IsShown() {
    IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN);
    return pLogin && pLogin->GetPage() == kLoginPageRegister;
}

void CUIQZRegister::GoToSignIn() {
    if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->SetPage(kLoginPageAccount);
    }
}

void CUIQZRegister::ResetPage() {
    m_pUi->lineEdit_email->setText(QString());
    m_pUi->lineEdit_nickname->setText(QString());
    m_pUi->lineEdit_password->setText(QString());
    m_pUi->lineEdit_passwordAgain->setText(QString());
    m_pUi->lineEdit_clientcode->setText(QString());
    m_pUi->checkBox_agree->setChecked(false);
    // Called directly because setChecked emits toggled only on a change: with the box already
    // clear, the register button would otherwise keep whatever state it had.
    on_checkBox_agree_toggled(false);
    m_timerHideLabel.stop();
    m_pUi->label_error->hide();
    m_pUi->pushButton_cannotreciveemail->hide();
    RefreshCaptcha();
    // Also while an earlier captcha request is still out: the page never opens on a stale state.
    ShowInputPage();
}

void CUIQZRegister::ShowInputPage() {
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_inputUserInfo);
}

// Puts up a placeholder and asks for a new picture. While a request is out it returns at once and
// does not even switch the page, which is why callers that need the input page call ShowInputPage
// themselves.
void CUIQZRegister::RefreshCaptcha() {
    if (m_iCaptchaPending == 1) {
        return;
    }
    m_pUi->label_clientcodeshow->setPixmap(
        QPixmap::fromImage(globalMakeCaptchaPlaceholder(m_pUi->label_clientcodeshow->minimumWidth())));
    // The typed code belonged to the picture just replaced.
    m_pUi->lineEdit_clientcode->setText(QString());
    if (ILogicRegister* pLogic = LogicRegister()) {
        pLogic->SendHttpGetValidationCode(DEF_REGISTER_CAPTCHA_PAGE_REGISTER);
        // Set only when a request was really handed over. Without the logic it stays 0, so that a
        // later click can try again.
        m_iCaptchaPending = 1;
    }
    ShowInputPage();
}

void CUIQZRegister::OnCaptchaResult(QImage imageCaptcha) {
    if (m_iCaptchaPending != 1) {
        return;
    }
    // Cleared before the check for the shown page: if the user left meanwhile, a flag still at 1
    // would block every later captcha request.
    m_iCaptchaPending = 0;
    if (!IsShown()) {
        return;
    }
    if (imageCaptcha.isNull()) {
        globalShowCommonDlg(QObject::tr("Get verification code fail"), DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    // Equal minimum and maximum fix the label at the picture's width. RefreshCaptcha reads the
    // same minimum, so the next placeholder has that width too and the row does not jump.
    m_pUi->label_clientcodeshow->setMinimumWidth(imageCaptcha.width());
    m_pUi->label_clientcodeshow->setMaximumWidth(imageCaptcha.width());
    m_pUi->label_clientcodeshow->setPixmap(QPixmap::fromImage(imageCaptcha));
}

// Stopping and starting gives a second message its full time, however little the first one had
// left.
void CUIQZRegister::ShowError(const QString& strText) {
    m_timerHideLabel.stop();
    m_pUi->label_error->setText(strText);
    m_pUi->label_error->show();
    m_timerHideLabel.start();
}

void CUIQZRegister::on_timeout_hidelabel() {
    m_pUi->label_error->setText(QString());
    m_pUi->label_error->hide();
    // The timer repeats by default, so it is stopped after its first tick.
    m_timerHideLabel.stop();
}

void CUIQZRegister::on_timeout_loading() {
    // Runs 1, 2, 0, 1 and so on; phase 0 is the starting picture that eventFilter sets when the
    // loading page appears.
    m_iDotPhase = (m_iDotPhase + 1) % 3;
    globalSetLoadingDots(m_pUi->widget_load1, m_pUi->widget_load2, m_pUi->widget_load3, m_iDotPhase);
}

void CUIQZRegister::on_pushButton_seePassword_toggled(bool abChecked) {
    m_pUi->lineEdit_password->setEchoMode(abChecked ? QLineEdit::Normal : QLineEdit::Password);
}

void CUIQZRegister::on_pushButton_seePasswordAgain_toggled(bool abChecked) {
    m_pUi->lineEdit_passwordAgain->setEchoMode(abChecked ? QLineEdit::Normal : QLineEdit::Password);
}

void CUIQZRegister::on_checkBox_agree_toggled(bool abChecked) {
    m_pUi->pushButton_register->setEnabled(abChecked);
}

// The checks run from top to bottom and the first failure ends the click, so the user sees one
// message at a time with the focus in the edit to correct. E-mail and nickname lose their outer
// spaces; the passwords and the code are taken exactly as typed.
void CUIQZRegister::on_pushButton_register_clicked() {
    const QString email = m_pUi->lineEdit_email->text().trimmed();
    const QString nickname = m_pUi->lineEdit_nickname->text().trimmed();
    const QString password = m_pUi->lineEdit_password->text();
    const QString passwordAgain = m_pUi->lineEdit_passwordAgain->text();
    const QString code = m_pUi->lineEdit_clientcode->text();

    auto refuse = [this](const QString& strText, QLineEdit* pEdit) {
        ShowError(strText);
        pEdit->setFocus(Qt::OtherFocusReason);
    };
    if (email.isEmpty()) {
        return refuse(tr("Enter email"), m_pUi->lineEdit_email);
    }
    if (!globalIsValidEmail(email)) {
        return refuse(tr("Incorrect account format"), m_pUi->lineEdit_email);
    }
    if (nickname.isEmpty()) {
        return refuse(tr("Enter username"), m_pUi->lineEdit_nickname);
    }
    // size counts UTF-16 units, so a character outside the basic plane, such as many emoji, counts
    // as two.
    if (nickname.size() > DEF_REGISTER_NICKNAME_MAX) {
        return refuse(tr("Username can not more than 40"), m_pUi->lineEdit_nickname);
    }
    if (password.isEmpty()) {
        return refuse(tr("Enter password"), m_pUi->lineEdit_password);
    }
    // Length is tested before content, so a password of the wrong length gets the message that
    // names the limits.
    if (password.size() < DEF_REGISTER_PASSWORD_MIN || password.size() > DEF_REGISTER_PASSWORD_MAX) {
        return refuse(tr("Incorrect password format(length between 8-16)"), m_pUi->lineEdit_password);
    }
    if (!globalIsValidPassword(password)) {
        return refuse(tr("Incorrect password format"), m_pUi->lineEdit_password);
    }
    if (passwordAgain.isEmpty()) {
        return refuse(tr("Confirm new password"), m_pUi->lineEdit_passwordAgain);
    }
    if (passwordAgain != password) {
        return refuse(tr("Passwords do not match"), m_pUi->lineEdit_passwordAgain);
    }
    if (code.isEmpty()) {
        return refuse(tr("Enter verification code"), m_pUi->lineEdit_clientcode);
    }

    CRegionLanguageMgr* pLanguages = CRegionLanguageMgr::GetInstance();
    int language = 1;
    pLanguages->GetCurLanguageIndex(language);
    // The language is recognised by its display name, which must match exactly. Every other
    // language, traditional Chinese included, is sent as en-US.
    const QString languageValue = pLanguages->GetLanguageName(language) == QStringLiteral("简体中文")
                                      ? QStringLiteral("zh-CN")
                                      : QStringLiteral("en-US");
    ILogicRegister* pLogic = LogicRegister();
    // Leaves before the loading page is shown: with no request sent, no answer would come to end
    // it.
    if (!pLogic) {
        return;
    }
    pLogic->SendHttpRegister(nickname, email, password, QString(), QString(), languageValue, code);
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_loading);
}

// bGotCode tells whether the service answered with a code at all; iCode is looked at only if it
// did.
void CUIQZRegister::OnRegisterResult(bool bGotCode, int iCode) {
    if (!IsShown()) {
        return;
    }
    if (!bGotCode) {
        // Back to the input page first, so the message never stands over the loading dots.
        ShowInputPage();
        globalShowCommonDlg(QObject::tr("Send Http Fail"), DEF_COMMONDLG_BUTTON_OK);
        RefreshCaptcha();
        ShowInputPage();
        return;
    }
    if (iCode == DEF_REGISTER_CODE_OK) {
        // An earlier resend hid these two and showed the help button, so a new success restores
        // the starting arrangement.
        m_pUi->label_toLoginEmail_2->show();
        m_pUi->pushButton_resendEmail->show();
        m_pUi->pushButton_cannotreciveemail->hide();
        m_pUi->label_toLoginEmail->setText(tr("Confirm your registration within 30 minutes\nusing the activation "
                                              "link sent to your email\n%1")
                                               .arg(GetSubmittedEmail()));
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_registersuccess);
        return;
    }
    QString text = tr("Sign up Fail");
    if (ILogicRegister* pLogic = LogicRegister()) {
        // The general text above remains in use when the logic is not available.
        text = pLogic->GetErrorText(iCode, text);
    }
    ShowError(text);
    // A failed attempt needs a new captcha. This empties the code edit only; the other fields keep
    // their text, and the message stays up.
    RefreshCaptcha();
    // Whatever the captcha request is doing, the user gets the filled-in page back.
    ShowInputPage();
}

void CUIQZRegister::on_pushButton_resendEmail_clicked() {
    // The password exactly as it was submitted: the service compares this digest with the sign-up's.
    if (ILogicRegister* pLogic = LogicRegister()) {
        pLogic->SendHttpResendActivationCode(GetSubmittedEmail(), m_pUi->lineEdit_password->text());
    }
    // The resend button gives way to the help button, so one success page allows one resend; only
    // the next successful sign-up brings it back.
    m_pUi->label_toLoginEmail_2->hide();
    m_pUi->pushButton_resendEmail->hide();
    m_pUi->pushButton_cannotreciveemail->show();
}

void CUIQZRegister::on_pushButton_theTermsOfUse_clicked() {
    globalOpenUrl(globalGetTermsOfUseUrl());
}

void CUIQZRegister::on_pushButton_cannotreciveemail_clicked() {
    globalOpenUrl(globalGetNoActivationMailHelpUrl());
}

void CUIQZRegister::on_pushButton_inputInfoBack_clicked() {
    GoToSignIn();
}

void CUIQZRegister::on_pushButton_registersuccessBack_clicked() {
    GoToSignIn();
}

// Nothing is consumed here: each event goes on to its widget after the reaction.
bool CUIQZRegister::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pUi->page_loading) {
        // Tying the timer to Show and Hide means that no code path that leaves the loading page
        // has to stop it, and hiding the whole window stops it too. Each showing starts from phase
        // 0.
        if (pEvent->type() == QEvent::Show) {
            globalSetLoadingDotsStart(m_pUi->widget_load1, m_pUi->widget_load2, m_pUi->widget_load3);
            m_iDotPhase = 0;
            m_timerLoading.start();
        } else if (pEvent->type() == QEvent::Hide) {
            m_timerLoading.stop();
        }
    } else if (pWatched == m_pUi->label_clientcodeshow) {
        if (pEvent->type() == QEvent::MouseButtonPress) {
            RefreshCaptcha();
        }
    } else if (pWatched == m_pUi->page_inputUserInfo && pEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(pEvent)->key();
        // The slot is called directly, past the button, so the button's state is checked here;
        // otherwise Return would sign up without the terms being agreed to.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pUi->pushButton_register->isEnabled()) {
            on_pushButton_register_clicked();
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUIQZRegister::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Without this the style sheet's background would not be drawn for a QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CUIQZRegister::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // After retranslateUi, because the title set in code must have the last word and the
        // accessible name needs the new texts.
        SetTitle();
    }
    QWidget::changeEvent(pEvent);
}
