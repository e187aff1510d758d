/*
 * Runs the sign-in card. SetPage brings one page of the stack to the front and decides whether
 * region and language may be changed there. A sign-in goes from the two edits through
 * slot_btnClickLogin to a zero-delay timer, whose tick in timerEvent hands account and password to
 * the sign-in logic; errors come back through ShowLoginError. m_bAccountTyped and
 * m_strRememberedAccount tell whether the account edit holds real text or only a masked form of
 * the account, so they are changed together. The sign-up and reset pages are built on demand, and
 * GetInterface returns null for them until then.
 */
#include "UIQZLogin.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimerEvent>
#include <qdrawutil.h>

#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "PictureAhead.h"
#include "QZLoginOAuth.h"
#include "RegionLanguageMgr.h"
#include "UILoginQRCode.h"
#include "UIQZForgotPassword.h"
#include "UIQZRegister.h"
#include "UISelectLocation.h"
#include "cache/LoginAccountFile.h"
#include "interface/ILogicLogin.h"
#include "interface/IUIMain.h"
#include "ui_UIQZLogin.h"

namespace {

// The region whose sign-in row keeps the partner brand's button.
const char* const kPartnerRegionName = "台灣";

// Set on the two edits themselves, while their font still comes from the QLineEdit rule of the
// page's sheet. The left padding keeps the text off the border.
const char* const kEditStyleSheet =
    "QLineEdit{border:1px solid rgb(224,224,224);color:rgb(127,127,127);padding-left:15px;border-radius:4px;}";

// The rules find their widgets by object name, so a widget renamed in the form silently loses its
// look. The check box picture is a strip holding several states: the four border-image numbers cut
// off the top, right, bottom and left. "0 48 0 0" leaves the part from the left edge to 48 pixels
// before the right one; "0 24 0 24" leaves an equally wide part that starts 24 pixels further in.
const char* const kPageStyleSheet =
    "#stackedWidget{background-color:#FFFFFF;border:1px solid rgb(224,224,224);border-radius:6px;}"
    "#page_loginshow,#page_loginingshow,#page_QRCode,#page_register,#page_forgotPassword{background:transparent;}"
    "QLineEdit{font-family:\"微软雅黑\";font-size:14px;}"
    "QCheckBox{font-family:\"微软雅黑\";font-size:13px;color:rgb(115,115,115);}"
    "QCheckBox::indicator{width:12px;height:12px;}"
    "QCheckBox::indicator:unchecked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 48 0 0;}"
    "QCheckBox::indicator:checked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 24 0 24;}"
    "#pushButton_login,#pushButton_login_cancel{background-color:#30C67E;border:none;border-radius:4px;"
    "color:#FFFFFF;font-family:\"微软雅黑\";font-size:16px;}"
    "#pushButton_login:hover,#pushButton_login_cancel:hover{background-color:#2BB271;}"
    "#pushButton_loginMorRow,#pushButton_loginFaceBook{border:1px solid rgb(224,224,224);border-radius:4px;"
    "color:rgb(80,80,80);font-family:\"微软雅黑\";font-size:14px;}"
    "#pushButton_login_forgotPassword,#pushButton_login_register{border:none;background:transparent;"
    "color:rgb(0,158,147);text-decoration:underline;font-family:\"微软雅黑\";font-size:13px;}"
    "#pushButton_changelanguage,#pushButton_selectLocation{border:none;background:transparent;"
    "color:rgb(201,134,131);text-decoration:underline;font-family:\"微软雅黑\";font-size:13px;}"
    "#pushButton_changelanguage:disabled,#pushButton_selectLocation:disabled{color:#AEADAC;}"
    "#label_language,#label_Area,#label_2{font-family:\"微软雅黑\";font-size:13px;color:rgb(115,115,115);}"
    "#label_loginerrorshow{font-family:\"微软雅黑\";font-size:13px;color:rgb(230,80,70);}"
    "#label_loginerroricon{border-image:url(:/QZClient/Resources/login_error.png);}"
    "#label{font-family:\"微软雅黑\";font-size:18px;color:rgb(80,80,80);}"
    "#label_6,#label_3{font-family:\"微软雅黑\";font-size:14px;color:rgb(80,80,80);}"
    "#label_4,#label_5{font-family:\"微软雅黑\";font-size:12px;color:rgb(140,140,140);}"
    "#label_scanIcon{border-image:url(:/QZClient/Resources/login_scan.png);}"
    "#label_languageIcon{border-image:url(:/QZClient/Resources/login_language.png);}"
    "#label_positionIcon{border-image:url(:/QZClient/Resources/login_position.png);}"
    "#pushButton_QRCodeRefresh{border:none;background:transparent;color:#30C67E;font-family:\"微软雅黑\";"
    "font-size:14px;}"
    "#pushButton_switchToQRCode{border:none;border-image:url(:/QZClient/Resources/login_switch_qrcode.png);}"
    "#pushButton_switchToAccount{border:none;border-image:url(:/QZClient/Resources/login_switch_account.png);}";

// The page's background, stretched over the whole page.
const char* const kBackgroundPicture = ":/QZClient/Resources/login_bk.png";

const char* const kLogoStyleSheet = "border-image:url(:/QZClient/Resources/loginlogonintl.png);";

// The page *ppPage, made and put into the layout's widget the first time it is asked for.
template <typename T>
T* BuildOnce(T** ppPage, QBoxLayout* pLayout, const char* szName) {
    // The caller's member is the only record that the page exists, which is why its address is
    // passed in. The page gets the layout's widget as parent, so Qt deletes it with the card and
    // the destructor has nothing to do for it.
    if (!*ppPage) {
        *ppPage = new T(pLayout->parentWidget());
        (*ppPage)->setObjectName(QLatin1String(szName));
        pLayout->addWidget(*ppPage);
    }
    return *ppPage;
}

}  // namespace

// Example: "abcdefg@x" splits at index 7 into "abcdefg" and "@x"; the head is "ab", the rest
// "cdefg" gives its last two characters, and the result is "ab********fg@x". The last two are
// taken from the rest, not from the whole local part, so that a short name repeats nothing: "abc"
// becomes "ab********c" and "a" becomes "a********". Text without "@" counts as local part
// throughout.
QString globalMaskLoginAccount(const QString& strAccount) {
    const int at = strAccount.indexOf(QLatin1Char('@'));
    const QString local = at < 0 ? strAccount : strAccount.left(at);
    const QString tail = at < 0 ? QString() : strAccount.mid(at);
    const QString head = local.left(2);
    const QString rest = local.mid(head.size());
    return head + QStringLiteral("********") + rest.right(2) + tail;
}

CUIQZLogin::CUIQZLogin(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::CUIQZLogin) {
    // The page's style sheet goes on before its children exist, so that each of them is styled once.
    setStyleSheet(kPageStyleSheet);
    // setupUi also connects the on_<object>_<signal> slots by name, such as
    // on_pushButton_login_register_clicked. Those have no connect call below, and renaming the
    // button or the slot breaks the link without a compile error.
    m_pUi->setupUi(this);
    m_pUi->widget_loginerror->hide();

    connect(m_pUi->pushButton_login, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickLogin);
    connect(m_pUi->pushButton_login_cancel, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickCancel);
    connect(m_pUi->pushButton_loginMorRow, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickLoginMorRow);
    connect(m_pUi->pushButton_loginFaceBook, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickLoginFaceBook);
    connect(m_pUi->pushButton_switchToQRCode, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickSwitchToQRCode);
    connect(m_pUi->pushButton_switchToAccount, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickSwitchToAccount);
    connect(m_pUi->pushButton_QRCodeRefresh, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickQRcodeRefresh);
    connect(m_pUi->pushButton_selectLocation, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickSelectLocation);
    connect(m_pUi->pushButton_changelanguage, &QPushButton::clicked, this, &CUIQZLogin::slot_btnClickSelectLanguage);
    // Both edits are watched for Return, and the account edit also for the moment it gets the
    // focus: see eventFilter.
    m_pUi->lineEdit_username->installEventFilter(this);
    m_pUi->lineEdit_password->installEventFilter(this);

    SetRegionAndLanguageLabels();
    int region = 0;
    CRegionLanguageMgr::GetInstance()->GetCurRegionIndex(region);
    if (CRegionLanguageMgr::GetInstance()->GetRegionName(region) != QString::fromUtf8(kPartnerRegionName)) {
        m_pUi->pushButton_loginFaceBook->show();
        m_pUi->pushButton_loginMorRow->hide();
        // A hidden button gives up its own width but the spacer beside it does not, so the spacer
        // is narrowed to 0 by hand.
        m_pUi->horizontalSpacer_oauth->changeSize(0, 20);
        m_pUi->label_2->hide();
    }
    // The box is hidden, not removed: IsAutoLoginChecked and ClearAutoLogin still read and change
    // its state.
    m_pUi->checkBox_AutoLogin->hide();
    m_pUi->horizontalSpacer_autoLogin->changeSize(0, 20);

    m_pUi->lineEdit_username->setStyleSheet(QString::fromLatin1(kEditStyleSheet));
    m_pUi->lineEdit_password->setStyleSheet(QString::fromLatin1(kEditStyleSheet));

    // The OAuth sign-in rows are built and connected but never shown.
    m_pUi->widget_13->hide();
    m_pUi->widget_oauthlogin->hide();
    for (QWidget* pLogo : {m_pUi->widget, m_pUi->widget_2}) {
        pLogo->setFixedSize(130, 48);
        pLogo->setStyleSheet(QString::fromLatin1(kLogoStyleSheet));
    }
    m_pUi->pushButton_QRCodeRefresh->setIcon(QIcon(QStringLiteral(":/QZClient/Resources/login_refresh.png")));
    SetTexts();
}

CUIQZLogin::~CUIQZLogin() {
    delete m_pUi;
}

// Holds the texts that are set in code and not left to the form. It must run after retranslateUi,
// which writes the form's own texts and could replace these.
void CUIQZLogin::SetTexts() {
    m_pUi->pushButton_login->setText(tr("Login"));
    m_pUi->pushButton_loginMorRow->setText(tr("RW"));
    m_pUi->pushButton_loginFaceBook->setText(tr("Facebook"));
    m_pUi->label_3->setText(tr("Log in to Nimbo Home app on your phone"));
}

void CUIQZLogin::SetRegionAndLanguageLabels() {
    CRegionLanguageMgr* pMgr = CRegionLanguageMgr::GetInstance();
    int region = 0;
    pMgr->GetCurRegionIndex(region);
    m_pUi->label_Area->setText(pMgr->GetRegionName(region));
    // Region 0 and language 1 are what gets looked up if the manager leaves the variable
    // untouched.
    int language = 1;
    pMgr->GetCurLanguageIndex(language);
    m_pUi->label_language->setText(pMgr->GetLanguageName(language));
}

IQZInterface* CUIQZLogin::GetInterface(int iId) {
    switch (iId) {
    case DEF_QZ_INTERFACE_ID_UILOGIN:
        return static_cast<IUILogin*>(this);
    // The sign-up and reset pages answer once they have been shown: nothing is sent for them before.
    case DEF_QZ_INTERFACE_ID_UIREGISTER:
        // The cast is made from the concrete page type because the interface is a second base
        // class: its pointer differs from the widget's, and the compiler can only adjust it
        // knowing the full type.
        return m_pRegister ? static_cast<IUIRegister*>(m_pRegister) : nullptr;
    case DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD:
        return m_pForgotPassword ? static_cast<IUIForgotPassword*>(m_pForgotPassword) : nullptr;
    default:
        return nullptr;
    }
}

CUIQZRegister* CUIQZLogin::RegisterPage() {
    return BuildOnce(&m_pRegister, m_pUi->verticalLayout_register, "widget_registerMain");
}

CUIQZForgotPassword* CUIQZLogin::ForgotPasswordPage() {
    return BuildOnce(&m_pForgotPassword, m_pUi->verticalLayout_forgotPassword, "widget_forgotPasswordMain");
}

void CUIQZLogin::DecodeBackgroundAhead() {
    globalDecodePictureAhead(QString::fromLatin1(kBackgroundPicture));
}

CUILoginQRCode* CUIQZLogin::GetQRCodeWidget() {
    return m_pUi->widget_QRCode;
}

void CUIQZLogin::EnableChangeButtons(bool bEnabled) {
    m_pUi->pushButton_selectLocation->setEnabled(bEnabled);
    m_pUi->pushButton_changelanguage->setEnabled(bEnabled);
}

// While the edit shows the masked account the focus must go to the password: a FocusIn on the
// account edit makes eventFilter wipe the remembered account. With a typed or empty account the
// focus starts at the account edit.
void CUIQZLogin::FocusAccountOrPassword() {
    QLineEdit* pEdit = m_bAccountTyped ? m_pUi->lineEdit_username : m_pUi->lineEdit_password;
    pEdit->setFocus(Qt::OtherFocusReason);
}

// Region and language can be changed on the account and QR-code pages only; the other three pages
// lock both buttons. An unknown number changes nothing. Every switch of the card in this class
// goes through here, so that page and buttons stay in step.
void CUIQZLogin::SetPage(int iPage) {
    switch (iPage) {
    case DEF_LOGIN_PAGE_ACCOUNT:
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_loginshow);
        FocusAccountOrPassword();
        EnableChangeButtons(true);
        break;
    case DEF_LOGIN_PAGE_LOGGING_IN:
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_loginingshow);
        EnableChangeButtons(false);
        break;
    case DEF_LOGIN_PAGE_QRCODE:
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_QRCode);
        // Each opening of the page starts again from the loading state, even if a code was shown
        // there before.
        m_pUi->widget_QRCode->SetState(enum_qrcode_state_loading);
        EnableChangeButtons(true);
        break;
    case DEF_LOGIN_PAGE_REGISTER:
        // The page is built and emptied before it comes to the front, so that the input of an
        // earlier visit does not flash up. The reset page below follows the same order.
        RegisterPage()->ResetPage();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_register);
        EnableChangeButtons(false);
        break;
    case DEF_LOGIN_PAGE_FORGOTPASSWORD:
        ForgotPasswordPage()->ResetPage();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_forgotPassword);
        EnableChangeButtons(false);
        break;
    default:
        break;
    }
}

// The stack's index is handed out as the page number, so the order of the pages in the form must
// match the DEF_LOGIN_PAGE_ values SetPage takes. Any index outside that range, such as the -1 of
// an empty stack, is reported as 0.
int CUIQZLogin::GetPage() {
    const int index = m_pUi->stackedWidget->currentIndex();
    return (index >= DEF_LOGIN_PAGE_ACCOUNT && index <= DEF_LOGIN_PAGE_FORGOTPASSWORD) ? index : 0;
}

// The message row belongs to the account page, so the card goes back there first, which also ends
// the signing-in page after a failed sign-in and unlocks the region and language buttons.
void CUIQZLogin::ShowLoginError(QString strText) {
    SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    m_pUi->label_loginerrorshow->setText(strText);
    m_pUi->widget_loginerror->show();
    // A second message gets its full time from a new timer. Without the kill the old timer would
    // go on ticking with its id overwritten, and no branch of timerEvent would ever recognise and
    // stop it.
    if (m_iErrorTimerId != 0) {
        killTimer(m_iErrorTimerId);
    }
    m_iErrorTimerId = startTimer(globalTimerInterval(DEF_LOGIN_ERROR_SHOW_MS));
}

void CUIQZLogin::OnQRCodeResult(bool bOk, QString strToken, QImage imageQRCode) {
    if (bOk) {
        m_pUi->widget_QRCode->SetQRCode(strToken, imageQRCode);
        m_pUi->widget_QRCode->SetState(enum_qrcode_state_show);
    } else {
        m_pUi->widget_QRCode->SetState(enum_qrcode_state_loadfail);
    }
}

void CUIQZLogin::SetQRCodeCheckDelay(int iSeconds) {
    m_pUi->widget_QRCode->SetCheckDelay(iSeconds);
}

bool CUIQZLogin::IsAutoLoginChecked() {
    return m_pUi->checkBox_AutoLogin->isChecked();
}

void CUIQZLogin::ClearAutoLogin() {
    m_pUi->checkBox_AutoLogin->setChecked(false);
}

// The masked text in the edit is not an account, so the remembered one is returned in its place.
// Once the user has typed, the edit's text counts, even when it is empty.
QString CUIQZLogin::GetAccount() {
    if (!m_bAccountTyped && !m_strRememberedAccount.isEmpty()) {
        return m_strRememberedAccount;
    }
    return m_pUi->lineEdit_username->text();
}

void CUIQZLogin::LoadRememberedAccount() {
    QString account;
    // An empty stored account counts as none, because slot_btnClickLogin saves an empty string
    // when "remember" is not ticked.
    if (globalLoadLastLoginAccount(account) && !account.isEmpty()) {
        m_strRememberedAccount = account;
        m_bAccountTyped = false;
        m_pUi->lineEdit_username->setText(globalMaskLoginAccount(account));
        m_pUi->checkBox_SaveUserName->setChecked(true);
    } else {
        m_strRememberedAccount.clear();
        m_bAccountTyped = true;
        m_pUi->lineEdit_username->clear();
        m_pUi->checkBox_SaveUserName->setChecked(false);
    }
    // Comes last because the choice of edit depends on the flag just set.
    FocusAccountOrPassword();
}

void CUIQZLogin::ResetLoginForm() {
    LoadRememberedAccount();
    m_pUi->lineEdit_password->clear();
}

int CUIQZLogin::NcHitTest(const QPoint& ptGlobal) {
    return globalBottomRightTransparentHitTest(mapFromGlobal(ptGlobal), size());
}

// Runs for the button and for Return in the password edit. Account and password are checked in
// that order, and the first one missing stops the sign-in with its message.
void CUIQZLogin::slot_btnClickLogin() {
    const QString account = m_bAccountTyped ? m_pUi->lineEdit_username->text() : m_strRememberedAccount;
    // Remembered (or forgotten) on every press, before the fields are checked.
    globalSaveLastLoginAccount(m_pUi->checkBox_SaveUserName->isChecked() ? account : QString());
    const QString password = m_pUi->lineEdit_password->text();
    if (account.isEmpty()) {
        ShowLoginError(tr("Must fill in the username"));
        return;
    }
    if (password.isEmpty()) {
        ShowLoginError(tr("Must fill in the password"));
        return;
    }
    SetPage(DEF_LOGIN_PAGE_LOGGING_IN);
    // The request waits for the next turn of the event loop, so this handler returns before
    // anything is sent and a cancel can still stop it. A timer already waiting is kept, so two
    // quick presses lead to one request.
    if (m_iLoginTimerId == 0) {
        m_iLoginTimerId = startTimer(0);
    }
}

void CUIQZLogin::slot_btnClickCancel() {
    // A sign-in pressed but not sent yet is cancelled with the one on its way.
    if (m_iLoginTimerId != 0) {
        killTimer(m_iLoginTimerId);
        m_iLoginTimerId = 0;
    }
    SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    // Told even when the timer was stopped before it sent anything, so the logic must accept a
    // cancel with no sign-in of this page under way.
    if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
        pLogin->CancelLogin();
    }
}

void CUIQZLogin::slot_btnClickLoginMorRow() {
    RunOAuthDialog(DEF_OAUTH_PROVIDER_WQ);
}

void CUIQZLogin::slot_btnClickLoginFaceBook() {
    RunOAuthDialog(DEF_OAUTH_PROVIDER_FACEBOOK);
}

// exec runs its own event loop and returns when the dialog closes. Only a finished sign-in moves
// the card on to the signing-in page; with any other result the current page stays.
void CUIQZLogin::RunOAuthDialog(int iProvider) {
    CQZLoginOAuth dialog(iProvider, this);
    dialog.exec();
    if (dialog.GetResult() == DEF_OAUTH_RESULT_DONE) {
        SetPage(DEF_LOGIN_PAGE_LOGGING_IN);
    }
}

void CUIQZLogin::slot_btnClickSwitchToQRCode() {
    SetPage(DEF_LOGIN_PAGE_QRCODE);
}

void CUIQZLogin::slot_btnClickSwitchToAccount() {
    SetPage(DEF_LOGIN_PAGE_ACCOUNT);
}

void CUIQZLogin::slot_btnClickQRcodeRefresh() {
    m_pUi->widget_QRCode->SetState(enum_qrcode_state_loading);
}

// The caller gets an empty string when no name was chosen and must then leave its label alone.
QString CUIQZLogin::RunSelectLocation(int iMode) {
    CUISelectLocation dialog(iMode, this);
    QWidget* pMain = nullptr;
    if (IUIMain* pUIMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN)) {
        pMain = pUIMain->GetMainWidget();
    }
    // Placed against the main window, or against this page's own window when the main one is not
    // available. moveTop shifts the dialog without resizing it: a top of 100 becomes 125. A null
    // rectangle leaves the placing to Qt.
    QRect rect = globalCalcPopupRect(&dialog, pMain ? pMain : window());
    if (!rect.isNull()) {
        rect.moveTop(rect.top() + 25);
        dialog.setGeometry(rect);
    }
    dialog.exec();
    return dialog.GetChosenName();
}

void CUIQZLogin::slot_btnClickSelectLocation() {
    const QString chosen = RunSelectLocation(DEF_SELECT_LOCATION_MODE_REGION);
    if (chosen.isEmpty()) {
        return;
    }
    m_pUi->label_Area->setText(chosen);
    // A code on display was made before the region changed, so the QR page starts over. On the
    // account page the new label is enough.
    if (m_pUi->stackedWidget->currentWidget() == m_pUi->page_QRCode) {
        m_pUi->widget_QRCode->SetState(enum_qrcode_state_loading);
    }
}

void CUIQZLogin::slot_btnClickSelectLanguage() {
    const QString chosen = RunSelectLocation(DEF_SELECT_LOCATION_MODE_LANGUAGE);
    if (!chosen.isEmpty()) {
        m_pUi->label_language->setText(chosen);
    }
}

void CUIQZLogin::on_pushButton_login_register_clicked() {
    SetPage(DEF_LOGIN_PAGE_REGISTER);
}

void CUIQZLogin::on_pushButton_login_forgotPassword_clicked() {
    SetPage(DEF_LOGIN_PAGE_FORGOTPASSWORD);
}

// Return in the account edit moves on to the password, and in the password edit it signs in. Both
// are consumed by returning true, so the edit does not handle the key as well.
bool CUIQZLogin::eventFilter(QObject* pWatched, QEvent* pEvent) {
    auto isReturn = [pEvent] {
        if (pEvent->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(pEvent)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (pWatched == m_pUi->lineEdit_username) {
        if (isReturn()) {
            m_pUi->lineEdit_password->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // The event is not consumed, so the edit still takes the focus normally. The flag makes
        // this happen once: later focus changes leave the typed text alone until an account is
        // loaded again.
        if (pEvent->type() == QEvent::FocusIn && !m_bAccountTyped) {
            // The masked account cannot be edited: the user types it again.
            m_bAccountTyped = true;
            m_strRememberedAccount.clear();
            m_pUi->lineEdit_username->clear();
        }
    } else if (pWatched == m_pUi->lineEdit_password && isReturn()) {
        slot_btnClickLogin();
        return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// startTimer makes repeating timers, so each branch kills its timer at the first tick. Setting the
// id back to 0 marks it as not running, which slot_btnClickLogin checks before it starts another.
void CUIQZLogin::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iErrorTimerId) {
        killTimer(m_iErrorTimerId);
        m_iErrorTimerId = 0;
        m_pUi->label_loginerrorshow->clear();
        m_pUi->widget_loginerror->hide();
    } else if (pEvent->timerId() == m_iLoginTimerId) {
        killTimer(m_iLoginTimerId);
        m_iLoginTimerId = 0;
        // The fields are read now and not at the press. As in GetAccount, the remembered account
        // replaces the masked text, or "ab********fg@x" would be sent as the user name.
        QString account = m_pUi->lineEdit_username->text();
        if (!m_bAccountTyped && !m_strRememberedAccount.isEmpty()) {
            account = m_strRememberedAccount;
        }
        if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
            pLogin->SendHttpQZLoginRequest(account, m_pUi->lineEdit_password->text());
        }
    } else {
        QWidget::timerEvent(pEvent);
    }
}

void CUIQZLogin::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    // A QWidget subclass gets its style sheet background only if it draws PE_Widget itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The background picture over the style's background colour, drawn as a style sheet draws a border
    // image without borders: stretched over the page, smoothly.
    if (m_pixBackground.isNull()) {
        // Converted to a pixmap once and kept for later paints. If no picture came, the pixmap
        // stays null, only the style's background shows, and the next paint asks again.
        m_pixBackground = QPixmap::fromImage(globalTakePicture(QString::fromLatin1(kBackgroundPicture)));
    }
    if (!m_pixBackground.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        qDrawBorderPixmap(&painter, rect(), QMargins(), m_pixBackground, m_pixBackground.rect(), QMargins(),
                          QTileRules(Qt::StretchTile));
    }
}

void CUIQZLogin::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // The typed account and password are saved around retranslateUi and put back, so that
        // changing the language costs no input. A masked account comes back masked, and
        // m_bAccountTyped is not touched. The texts set in code follow retranslateUi for the
        // reason given at SetTexts.
        const QString account = m_pUi->lineEdit_username->text();
        const QString password = m_pUi->lineEdit_password->text();
        m_pUi->retranslateUi(this);
        SetTexts();
        SetRegionAndLanguageLabels();
        m_pUi->lineEdit_username->setText(account);
        m_pUi->lineEdit_password->setText(password);
    }
    QWidget::changeEvent(pEvent);
}
