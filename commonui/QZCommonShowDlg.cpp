/*
 * Shows the client's message box and queues boxes that must not cover each other. Once
 * globalInstallCommonShowDlg has run, a request builds a CQZCommonShowDlg on the stack, runs it
 * modally and reads the button from GetResult after exec returns. Requests made "in turn" first
 * pass through globalShowInTurn, whose queue and flag are shared by the whole program. The
 * constructor fills the form and, for plain text, ends by fitting the box to it.
 */
#include "QZCommonShowDlg.h"

#include <QLayout>
#include <QScreen>

#include <deque>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "interface/IUIMain.h"
#include "ui_QZCommonShowDlg.h"

namespace {

// The border-image numbers cut one picture into states: "0 18 0 0" leaves out 18 pixels at the
// right, "0 0 0 18" the same amount at the left, so hovering shows the other part of the same
// file.
const char* const kStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#label_title{color:rgb(19,19,19);font-family:\"微软雅黑\";font-size:17px;}"
    "#label{color:rgb(48,48,48);font-family:\"微软雅黑\";font-size:15px;}"
    "#textBrowser{border:none;}"
    "#checkBox{color:rgb(142,142,142);font-size:13px;}"
    "#checkBox::indicator{width:12px;height:12px;}"
    "#checkBox::indicator:unchecked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 48 0 0;}"
    "#checkBox::indicator:checked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 24 0 24;}"
    "#pushButton_OK{background-color:#30C67E;border:none;border-radius:5px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_OK:hover{background-color:#38DA8C;}"
    "#pushButton_Cancel{background-color:#FFFFFF;border:1px solid #38DA8C;border-radius:5px;color:#38DA8C;"
    "font-family:\"微软雅黑\";font-size:15px;}";

int ShowCommonDlg(const QString& strText, int iButtonMask) {
    // Shown parentless when the main window is gone (during its destruction nothing can be looked up).
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    CQZCommonShowDlg dlg(strText, iButtonMask, pMain ? pMain->GetMainWidget() : nullptr, QString(), QString(),
                         QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
    // The place must be set before exec, which returns only after the box is closed. A null
    // rectangle leaves the position to Qt.
    const QRect rect = globalCalcPopupRect(&dlg, nullptr);
    if (!rect.isNull()) {
        dlg.setGeometry(rect);
    }
    dlg.exec();
    return dlg.GetResult();
}

void ShowCommonDlgInTurn(const QString& strText, int iButtonMask) {
    // The text is captured by value, because the box may be shown long after the caller's string
    // is gone. The button pressed is dropped, so this way suits notices only.
    globalShowInTurn([strText, iButtonMask] { globalShowCommonDlg(strText, iButtonMask); });
}

// The boxes waiting for their turn, and whether one is up (its loop runs the events that bring the others).
std::deque<std::function<void()>> g_waitingBoxes;
bool g_bBoxUp = false;

}  // namespace

CQZCommonShowDlg::CQZCommonShowDlg(const QString& strText, int iButtonMask, QWidget* pParent, const QString& strOKText,
                                   const QString& strCancelText, const QString& strTitle, bool bPlainText,
                                   int iCheckState, const QString& strCheckText)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CQZCommonShowDlg) {
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(kStyleSheet);

    connect(m_pUi->pushButton_OK, &QPushButton::clicked, this, &CQZCommonShowDlg::slot_btnClickOK);
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CQZCommonShowDlg::slot_btnClickClose);
    connect(m_pUi->pushButton_Cancel, &QPushButton::clicked, this, &CQZCommonShowDlg::slot_btnClickCancel);

    m_pUi->pushButton_OK->setVisible(iButtonMask & DEF_COMMONDLG_BUTTON_OK);
    m_pUi->pushButton_Cancel->setVisible(iButtonMask & DEF_COMMONDLG_BUTTON_CANCEL);

    // Screen readers call the box by its title, or by what it is when it has none.
    setWindowTitle(strTitle.isEmpty() ? tr("Message") : strTitle);
    globalSetControlWords(m_pUi->pushButton_close, tr("Close"));
    m_pUi->label_title->setText(strTitle);
    m_pUi->label_title->setVisible(!strTitle.isEmpty());
    if (!strOKText.isEmpty()) {
        m_pUi->pushButton_OK->setText(strOKText);
    }
    if (!strCancelText.isEmpty()) {
        m_pUi->pushButton_Cancel->setText(strCancelText);
    }

    if (bPlainText) {
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_label);
        m_pUi->label->setText(strText);
    } else {
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_textBrowser);
        m_pUi->textBrowser->setHtml(strText);
        // Screen readers get the text without markup, with its line breaks and runs of spaces
        // folded into single spaces.
        m_pUi->textBrowser->setAccessibleName(m_pUi->textBrowser->toPlainText().simplified());
        // A long text (a long folder path) scrolls: the scroll bars read what they scroll.
        globalSetScrollBarWords(m_pUi->textBrowser);
        // Emptied but visible, the label keeps the title row's place above the HTML text. A title
        // passed in still serves as the window title.
        m_pUi->label_title->setText(QString());
        m_pUi->label_title->setVisible(true);
    }

    m_pUi->checkBox->setVisible(iCheckState != DEF_COMMONDLG_CHECK_HIDDEN);
    m_pUi->checkBox->setChecked(iCheckState == DEF_COMMONDLG_CHECK_CHECKED);
    m_pUi->checkBox->setText(strCheckText);
    // Comes last, since the size depends on the texts and on which buttons, title and check box
    // are visible.
    if (bPlainText) {
        FitText();
    }
}

void CQZCommonShowDlg::FitText() {
    // The label wraps its text at the box's width, and at nothing inside a word (a folder's path): a text too
    // long for the box's own size makes it wider, in steps, while the text would make it taller than wide (up
    // to half the screen), then as tall as the text needs at that width.
    ensurePolished();
    // Applies the style sheet now, so that the text is measured in its final fonts; activating the
    // layout then brings its sizes up to date.
    QLayout* pLayout = layout();
    pLayout->activate();
    const QScreen* pScreen = screen();
    const QSize available = pScreen ? pScreen->availableGeometry().size() : QSize(width(), height());
    // Without a screen the box's own size stands in for the screen, so the limit equals the
    // present width and the loop does not widen it.
    const int iWidestStep = qMax(width(), available.width() / 2);
    int iWidth = qMax(width(), pLayout->minimumSize().width());
    // Example: a box 400 wide on a screen 1920 wide has a limit of 960. It grows 400, 448, 496 and
    // so on to 928, and the last step is cut to 960. It stops earlier once the height needed is no
    // more than the width.
    while (iWidth < iWidestStep && pLayout->totalHeightForWidth(iWidth) > iWidth) {
        iWidth = qMin(iWidth + kWidthStep, iWidestStep);
    }
    // The height does not shrink below the form's own, except where the screen has less room than
    // that.
    resize(iWidth, qMin(qMax(height(), pLayout->totalHeightForWidth(iWidth)), available.height()));
}

CQZCommonShowDlg::~CQZCommonShowDlg() {
    delete m_pUi;
}

int CQZCommonShowDlg::GetResult() const {
    return m_iResult;
}

int CQZCommonShowDlg::GetCheckState() const {
    // A hidden check box also reports ticked or unticked here; the hidden state is not returned.
    return m_pUi->checkBox->isChecked() ? DEF_COMMONDLG_CHECK_CHECKED : DEF_COMMONDLG_CHECK_UNCHECKED;
}

bool CQZCommonShowDlg::IsPointOnControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->pushButton_close, m_pUi->pushButton_OK, m_pUi->pushButton_Cancel,
                                 m_pUi->checkBox, m_pUi->textBrowser};
    for (const QWidget* pControl : controls) {
        // Hidden controls do not count, so a missing Cancel button or the text browser of the page
        // not shown leaves its area free. The point is in this dialog's coordinates.
        if (globalIsPointOnWidget(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

void CQZCommonShowDlg::slot_btnClickOK() {
    // The result is stored before closing, so that it is in place when the caller reads it; the
    // other two button slots keep the same order.
    m_iResult = DEF_COMMONDLG_RESULT_OK;
    CloseDialog();
}

void CQZCommonShowDlg::slot_btnClickCancel() {
    m_iResult = DEF_COMMONDLG_RESULT_CANCEL;
    CloseDialog();
}

void CQZCommonShowDlg::slot_btnClickClose() {
    m_iResult = DEF_COMMONDLG_RESULT_CLOSED;
    CloseDialog();
}

void globalInstallCommonShowDlg() {
    globalSetShowCommonDlgFunc(ShowCommonDlg);
    globalSetShowCommonDlgInTurnFunc(ShowCommonDlgInTurn);
}

void globalShowInTurn(const std::function<void()>& show) {
    g_waitingBoxes.push_back(show);
    // A box is already up and its event loop led to this call. The request stays queued and the
    // call returns before its box is shown; the outermost call's loop will run it.
    if (g_bBoxUp) {
        return;
    }
    g_bBoxUp = true;
    while (!g_waitingBoxes.empty()) {
        // Copied and removed before it runs, so that the queue holds only boxes still waiting.
        // Example: if B and C are requested while A is up, both calls return at once, and the call
        // that showed A then shows B and C in that order.
        const std::function<void()> next = g_waitingBoxes.front();
        g_waitingBoxes.pop_front();
        next();
    }
    g_bBoxUp = false;
}
