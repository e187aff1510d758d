/*
 * Checks a question and a contact, then hands them to m_logicFeedBack; the outcome comes back
 * later through OnSubmitResult. Errors and results are shown by ShowTip, whose strip is taken down
 * by a timer, by focus entering a text box, by a click on the check box or by the next submit.
 * Neither the close button nor the delay after a success closes the popup directly: both ask the
 * main frame, which drops its pointer before closing it.
 */
#include "UIFeedBack.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "QZHitTest.h"
#include "interface/IUIMainFrame.h"
#include "ui_UIFeedBack.h"

namespace {

// The border-image numbers are cuts from the top, right, bottom and left, and without a border
// just the uncut middle is drawn: "0 18 0 0" shows the strip without its right 18 pixels, "0 0 0
// 18" without its left 18. The selectors use the form's object names, so renaming a widget there
// loses its style.
const char* const kStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#lineEdit{border:1px solid rgb(233,233,233);color:rgb(150,150,150);padding-left:10px;"
    "font-family:\"微软雅黑\";font-size:13px;}"
    "#textEdit{border:1px solid rgb(233,233,233);padding-left:10px;font-family:\"微软雅黑\";font-size:13px;"
    "color:rgb(150,150,150);}"
    "#checkBox{color:rgb(142,142,142);font-family:\"微软雅黑\";font-size:13px;}"
    "#checkBox::indicator{width:12px;height:12px;}"
    "#checkBox::indicator:unchecked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 48 0 0;}"
    "#checkBox::indicator:checked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 24 0 24;}"
    "#widget_feedback_msg{background-color:rgb(242,239,223);border:1px solid rgb(224,214,191);}"
    "#widget_feedbackerrorflag{border-image:url(:/QZClient/Resources/feedback_error_flag.png);}"
    "#label{color:rgb(233,112,27);font-family:\"微软雅黑\";font-size:14px;background:transparent;border:none;}"
    "#pushButton_feedback{background-color:#30C67E;border:none;border-radius:5px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_feedback:hover{background-color:#38DA8C;}";

}  // namespace

// Window-modal: the window behind is blocked although show() returns at once. Because of
// WA_DeleteOnClose it has to be created with new, and a pointer kept to it must be dropped when it
// closes.
CUIFeedBack::CUIFeedBack(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CUIFeedBack) {
    m_pUi->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QString::fromUtf8(kStyleSheet));
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUIFeedBack::slot_btnClickClose);
    connect(m_pUi->pushButton_feedback, &QPushButton::clicked, this, &CUIFeedBack::slot_btnClickFeedBack);
    connect(m_pUi->checkBox, &QCheckBox::clicked, this, &CUIFeedBack::slot_checkClickUploadLog);
    // The hint is drawn while the box is empty and is never its text, whatever way text comes in.
    QPalette palette = m_pUi->textEdit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(202, 202, 202));
    m_pUi->textEdit->setPalette(palette);
    SetQuestionHint();
    m_pUi->textEdit->installEventFilter(this);
    m_pUi->lineEdit->installEventFilter(this);
    // The strip keeps its place while hidden, so nothing below it moves when a message shows.
    QSizePolicy policy = m_pUi->widget_feedback_msg->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_pUi->widget_feedback_msg->setSizePolicy(policy);
    m_pUi->widget_feedback_msg->hide();
    // Only what an address may hold; "-" stands last so that it is not a range.
    m_pUi->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9_.@-]+")), this));
    m_pUi->pushButton_feedback->setFocus(Qt::OtherFocusReason);
}

// Frees the form object alone; the widgets it points to are children of the popup and go with it.
CUIFeedBack::~CUIFeedBack() {
    delete m_pUi;
}

void CUIFeedBack::SetQuestionHint() {
    m_pUi->textEdit->setPlaceholderText(
        tr("Thanks for your feedback. We are constantly improving our products and we appreciate your "
           "suggestions"));
}

// The event is watched, not consumed: it goes on to the base class, so the box still gets its
// focus. The tip timer keeps running and later hides a strip already hidden, unless ShowTip
// replaces it first.
bool CUIFeedBack::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if ((pWatched == m_pUi->textEdit || pWatched == m_pUi->lineEdit) && pEvent->type() == QEvent::FocusIn) {
        m_pUi->widget_feedback_msg->hide();
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

void CUIFeedBack::slot_checkClickUploadLog() {
    m_pUi->widget_feedback_msg->hide();
}

void CUIFeedBack::slot_btnClickFeedBack() {
    m_pUi->widget_feedback_msg->hide();
    // simplified() trims the ends and turns inner runs of white space into one space, so a text of
    // blanks and line breaks counts as empty, and "a" and "b" on separate lines are sent as "a b".
    const QString question = m_pUi->textEdit->toPlainText().simplified();
    const QString contact = m_pUi->lineEdit->text();
    if (question.isEmpty()) {
        ShowTip(true, tr("Please enter your questions or suggestions"));
        return;
    }
    if (contact.isEmpty()) {
        ShowTip(true, tr("Contact info required!"));
        return;
    }
    // The contact becomes part of a name on the service: a pasted text is checked like a typed one.
    if (!globalIsValidFeedbackContact(contact)) {
        ShowTip(true, tr("Contact info required!"));
        return;
    }
    m_logicFeedBack.SendGetUploadLogUrl(question, contact, m_pUi->checkBox->isChecked());
}

// At most one tip timer runs. Without the kill, a message shown 3 seconds after another would be
// hidden by the earlier timer before its own time was up.
void CUIFeedBack::ShowTip(bool bError, const QString& strText) {
    if (m_iTipTimerId != 0) {
        killTimer(m_iTipTimerId);
    }
    m_iTipTimerId = startTimer(globalTimerInterval(DEF_FEEDBACK_TIP_SHOW_MS));
    m_pUi->widget_feedbackerrorflag->setVisible(bError);
    m_pUi->label->setText(strText);
    m_pUi->widget_feedback_msg->show();
    m_pUi->widget_feedback_msg->raise();
}

void CUIFeedBack::OnSubmitResult(int iResult) {
    if (iResult) {
        ShowTip(false, tr("Submit successful, thank you!"));
        // A second success while the popup waits to close starts no new timer, so the first delay
        // stands.
        if (m_iCloseTimerId == 0) {
            m_iCloseTimerId = startTimer(DEF_FEEDBACK_CLOSE_DELAY_MS);
        }
    } else {
        ShowTip(true, tr("Unable to submit"));
    }
}

// Qt timers repeat, so each is killed at its first tick. Setting the id back to 0 tells ShowTip
// and OnSubmitResult that none is running; Qt does not give a running timer the id 0.
void CUIFeedBack::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iTipTimerId) {
        killTimer(m_iTipTimerId);
        m_iTipTimerId = 0;
        m_pUi->widget_feedback_msg->hide();
    } else if (pEvent->timerId() == m_iCloseTimerId) {
        killTimer(m_iCloseTimerId);
        m_iCloseTimerId = 0;
        if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
            pMainFrame->CloseFeedBackDlg();
        }
    } else {
        CUIDlgPopupParentOwner::timerEvent(pEvent);
    }
}

void CUIFeedBack::slot_btnClickClose() {
    if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->CloseFeedBackDlg();
    }
}

// Hidden controls and widgets outside the list, such as the message strip, count as background.
bool CUIFeedBack::IsPointOnControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->pushButton_close, m_pUi->textEdit, m_pUi->lineEdit, m_pUi->checkBox,
                                 m_pUi->pushButton_feedback};
    for (const QWidget* pControl : controls) {
        if (pControl->isVisible() && globalIsPointOnWidget(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

void CUIFeedBack::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // The hint is set in code, so it has to be set again here, after the form has put in its
        // own texts.
        m_pUi->retranslateUi(this);
        SetQuestionHint();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}
