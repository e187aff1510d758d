#include "UIFeedBack.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "QZHitTest.h"
#include "interface/IUIMainFrame.h"
#include "ui_UIFeedBack.h"

namespace {

const char* const kStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#lineEdit{border:1px solid rgb(233,233,233);color:rgb(150,150,150);padding-left:10px;"
    "font-family:\"微软雅黑\";font-size:13px;}"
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

QString QuestionStyle(bool bHint) {
    return QStringLiteral(
               "#textEdit{border:1px solid rgb(233,233,233);padding-left:10px;font-family:\"微软雅黑\";"
               "font-size:13px;color:%1;}")
        .arg(bHint ? QStringLiteral("rgb(202,202,202)") : QStringLiteral("rgb(150,150,150)"));
}

}  // namespace

CUIFeedBack::CUIFeedBack(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CUIFeedBack) {
    m_pUi->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QString::fromUtf8(kStyleSheet));
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUIFeedBack::slot_btnClickClose);
    connect(m_pUi->pushButton_feedback, &QPushButton::clicked, this, &CUIFeedBack::slot_btnClickFeedBack);
    connect(m_pUi->textEdit, &QTextEdit::textChanged, this, &CUIFeedBack::slot_textChanged);
    connect(m_pUi->checkBox, &QCheckBox::clicked, this, &CUIFeedBack::slot_checkClickUploadLog);
    ShowPlaceholder();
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

CUIFeedBack::~CUIFeedBack() {
    delete m_pUi;
}

void CUIFeedBack::SetTextSilently(const QString& strText) {
    m_bSuppressTextChange = true;
    m_pUi->textEdit->setPlainText(strText);
    m_bSuppressTextChange = false;
}

void CUIFeedBack::SetQuestionLook(bool bHint) {
    m_pUi->textEdit->setStyleSheet(QuestionStyle(bHint));
}

void CUIFeedBack::ShowPlaceholder() {
    SetTextSilently(
        tr("Thanks for your feedback. We are constantly improving our products and we appreciate your "
           "suggestions"));
    SetQuestionLook(true);
}

bool CUIFeedBack::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pUi->textEdit) {
        if (pEvent->type() == QEvent::FocusIn) {
            m_pUi->widget_feedback_msg->hide();
            if (m_bQuestionEmpty) {
                SetTextSilently(QString());
                SetQuestionLook(false);
            }
        } else if (pEvent->type() == QEvent::FocusOut && m_bQuestionEmpty) {
            ShowPlaceholder();
        }
    } else if (pWatched == m_pUi->lineEdit && pEvent->type() == QEvent::FocusIn) {
        m_pUi->widget_feedback_msg->hide();
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

void CUIFeedBack::slot_textChanged() {
    if (!m_bSuppressTextChange) {
        m_bQuestionEmpty = m_pUi->textEdit->toPlainText().isEmpty();
    }
}

void CUIFeedBack::slot_checkClickUploadLog() {
    m_pUi->widget_feedback_msg->hide();
}

void CUIFeedBack::slot_btnClickFeedBack() {
    m_pUi->widget_feedback_msg->hide();
    QString question = m_bQuestionEmpty ? QString() : m_pUi->textEdit->toPlainText();
    const QString contact = m_pUi->lineEdit->text();
    question = question.simplified();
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
        if (m_iCloseTimerId == 0) {
            m_iCloseTimerId = startTimer(DEF_FEEDBACK_CLOSE_DELAY_MS);
        }
    } else {
        ShowTip(true, tr("Unable to submit"));
    }
}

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
        m_pUi->retranslateUi(this);
        if (m_bQuestionEmpty && !m_pUi->textEdit->hasFocus()) {
            ShowPlaceholder();
        }
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}
