/*
 * Shows whatever replaces the cloud video while no picture plays, as a stack of pages over one
 * painted background. BuildForm creates the widgets once; after that callers switch pages with
 * SetPage, SetLinkText or SetDayEndText and fill in the texts. A completed PIN goes from the entry
 * to the device list, and the answer comes back through OnPinCodeCheckResult. While the PIN page
 * reports a lock, m_iLockRefreshTimer keeps refreshing it, and leaving that page stops the timer.
 * The camera id is read from the logic given to BindView, so that call has to come before the PIN
 * or the device background is used.
 */
#include "CloudStorageWatchFailWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "GlobalClock.h"
#include "StartupGlobals.h"
#include "UIPinCodeInputWidget.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicDeivceList.h"

CCloudStorageWatchFailWidget::CCloudStorageWatchFailWidget(QWidget* pParent) : QWidget(pParent) {
    // BuildForm has to run first: RetranslateForm and the connections below dereference the
    // widgets it creates.
    BuildForm();
    RetranslateForm();
    connect(m_pRetry, &QPushButton::clicked, this, &CCloudStorageWatchFailWidget::slot_btnClickRetry);
    // Signal to signal: this widget takes no action of its own on the two day-end buttons, it only
    // passes the click to its owner.
    connect(m_pReselectDate, &QPushButton::clicked, this, &CCloudStorageWatchFailWidget::signal_reselectDate);
    connect(m_pBackToLive, &QPushButton::clicked, this, &CCloudStorageWatchFailWidget::signal_backToLive);
    connect(m_pPinEntry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete, this,
            &CCloudStorageWatchFailWidget::slot_PinCodeInputComplete);
}

CCloudStorageWatchFailWidget::~CCloudStorageWatchFailWidget() {
    // Runs in the destructor body, while this object is still a complete
    // CCloudStorageWatchFailWidget and its members, m_imgBk among them, still exist.
    globalDisconnectFailBackground(this);
}

void CCloudStorageWatchFailWidget::BuildForm() {
    setObjectName("CCloudStorageWatchFailWidget");
    auto* pMain = new QHBoxLayout(this);
    pMain->setContentsMargins(0, 0, 0, 0);
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName("stackedWidget_videoconnectstate");
    pMain->addWidget(m_pStack);

    // The name given to each page is what CurrentPageName returns when that page is on top.
    QWidget* pPage = globalNewFailPage("page_connecting");
    QVBoxLayout* pColumn = globalNewCentredColumn(pPage);
    m_pConnectImg = new QLabel(pPage);
    m_pConnectImg->setObjectName("label_connect_img");
    m_pConnectImg->setFixedSize(39, 62);
    m_pAnimation = new CConnectAnimation(m_pConnectImg);
    pColumn->addWidget(m_pConnectImg, 0, Qt::AlignHCenter);
    m_pConnectText = globalNewFailText("label_4", pPage);
    m_pConnectText->setWordWrap(true);
    pColumn->addWidget(m_pConnectText);
    pColumn->addStretch(1);
    // The array is indexed by the page enum, whose values are 0, 1, 3 and 5. Slots 2 and 4 stay
    // null, so code that walks or indexes the array has to test for null.
    m_arrPages[enum_page_connecting] = pPage;

    pPage = globalNewFailPage("page_connectfail");
    pColumn = globalNewCentredColumn(pPage);
    m_pRetry = globalNewRetryButton("pushButton_retry", pPage);
    pColumn->addWidget(m_pRetry, 0, Qt::AlignHCenter);
    // Rich text when a link is in it; the plain texts keep their line breaks and spaces.
    m_pFailText = globalNewFailText("label_5", pPage);
    m_pFailText->setWordWrap(true);
    pColumn->addWidget(m_pFailText);
    pColumn->addStretch(1);
    m_arrPages[enum_page_connectfail] = pPage;

    pPage = globalNewFailPage("page_pincodeinput");
    pColumn = globalNewCentredColumn(pPage);
    auto* pRowWidget = new QWidget(pPage);
    const STRU_PIN_MESSAGE_ROW messageRow = globalNewPinMessageRow(pRowWidget);
    m_pPinFlag = messageRow.pMark;
    m_pPinMessage = messageRow.pMessage;
    pColumn->addWidget(pRowWidget);
    pColumn->addSpacing(10);
    m_pPinEntry = new CUIPinCodeInputWidget(pPage);
    m_pPinEntry->setObjectName("widget_pincode");
    m_pPinEntry->setFixedSize(197, 50);
    pColumn->addWidget(m_pPinEntry, 0, Qt::AlignHCenter);
    pColumn->addStretch(1);
    m_arrPages[enum_page_pincode] = pPage;

    m_arrPages[enum_page_pause] = globalNewFailPage("page_Pause");

    m_pLinkPage = globalNewFailPage("page_labelLinkActivated");
    pColumn = globalNewCentredColumn(m_pLinkPage);
    m_pLinkText = globalNewFailText("label_LinkActivated", m_pLinkPage);
    m_pLinkText->setWordWrap(true);
    m_pLinkText->setTextFormat(Qt::RichText);
    // Links react to the mouse, but the text can't be selected. The owner reaches this label
    // through LinkTextLabel to connect to its links.
    m_pLinkText->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    pColumn->addWidget(m_pLinkText);
    // The choices at the end of a day, buttons that screen readers can press: another day or the live video.
    m_pDayChoices = new QWidget(m_pLinkPage);
    m_pDayChoices->setObjectName("widget_dayChoices");
    auto* pChoices = new QHBoxLayout(m_pDayChoices);
    pChoices->setContentsMargins(0, 0, 0, 0);
    pChoices->addStretch(1);
    m_pReselectDate = globalNewLinkButton("pushButton_ReselectDate", m_pDayChoices);
    pChoices->addWidget(m_pReselectDate);
    m_pChoicesOr = globalNewFailText("label_or", m_pDayChoices);
    pChoices->addWidget(m_pChoicesOr);
    m_pBackToLive = globalNewLinkButton("pushButton_gobacktolive", m_pDayChoices);
    pChoices->addWidget(m_pBackToLive);
    pChoices->addStretch(1);
    // Hidden by default, because the link page also serves plain link texts. Only SetDayEndText
    // shows the row.
    m_pDayChoices->hide();
    pColumn->addWidget(m_pDayChoices);
    pColumn->addStretch(1);

    for (QWidget* pEachPage : m_arrPages) {
        if (pEachPage) {
            m_pStack->addWidget(pEachPage);
        }
    }
    // Kept out of m_arrPages, so no SetPage number leads here; SetLinkText selects it directly.
    m_pStack->addWidget(m_pLinkPage);
}

// The four message texts come from outside this method, so there is no source string here to
// translate again. A language change empties them until the next setter call or PIN refresh writes
// them; only the fixed button words are translated in place.
void CCloudStorageWatchFailWidget::RetranslateForm() {
    m_pConnectText->clear();
    m_pFailText->clear();
    m_pPinMessage->clear();
    m_pLinkText->clear();
    m_pReselectDate->setText(tr("Re-select the date"));
    m_pChoicesOr->setText(tr("or"));
    m_pBackToLive->setText(tr("Back to the live video"));
}

void CCloudStorageWatchFailWidget::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateForm();
    }
    QWidget::changeEvent(pEvent);
}

// Both pointers are stored without taking ownership, so the logic object must stay alive for as
// long as it is bound. With a null logic DeviceID is empty and Retry does nothing.
void CCloudStorageWatchFailWidget::BindView(IUIQZCloudStorageWatch* pView, ILogicCameraShowCloudStorage* pLogic) {
    m_pView = pView;
    m_pLogic = pLogic;
}

QString CCloudStorageWatchFailWidget::DeviceID() const {
    return m_pLogic ? m_pLogic->GetDeviceInfo().uid : QString();
}

QString CCloudStorageWatchFailWidget::CurrentPageName() const {
    return m_pStack->currentWidget()->objectName();
}

// Takes the id by reference so that it is zeroed together with the kill. Zero means "no timer",
// which RefreshPinPage and IsLockRefreshRunning rely on.
void CCloudStorageWatchFailWidget::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

void CCloudStorageWatchFailWidget::SetPage(int iPage) {
    // Numbers outside the array and its unused slots are ignored and the current page stays:
    // SetPage(2) finds a null slot, SetPage(6) fails the range test.
    if (iPage < 0 || iPage > enum_page_pause || !m_arrPages[iPage]) {
        return;
    }
    // The lock countdown matters on the PIN page only. When the PIN page is selected again,
    // RefreshPinPage decides whether the timer goes on.
    if (iPage != enum_page_pincode) {
        StopTimer(m_iLockRefreshTimer);
    }
    switch (iPage) {
    case enum_page_connecting:
        m_pAnimation->Restart();
        break;
    case enum_page_connectfail:
        // Undoes an earlier SetFailText that hid the button. To show the failure page without
        // Retry, call SetFailText after SetPage, not before.
        m_pRetry->setVisible(true);
        break;
    case enum_page_pincode:
        RefreshPinPage();
        m_pPinEntry->ClearPinCode();
        // Forgets the typed PIN along with the visible digits, so a PIN entered before this point
        // can't be stored later as the accepted one.
        m_strPinCode.clear();
        m_pPinEntry->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    m_pStack->setCurrentWidget(m_arrPages[iPage]);
}

void CCloudStorageWatchFailWidget::RefreshPinPage() {
    // The rule shows at least one minute while any lock time remains.
    if (globalApplyPinCodePageRule(DeviceID(), m_pPinFlag, m_pPinMessage, m_pPinEntry) == enum_pincode_page_locked) {
        // This method also runs on each tick of the timer, so a second one is not started while
        // the first runs; its id would overwrite the first, which could then no longer be killed.
        // The first refresh that finds the lock over stops the timer.
        if (m_iLockRefreshTimer == 0) {
            m_iLockRefreshTimer = startTimer(globalTimerInterval(kPinCodeLockRefreshMs));
        }
    } else {
        StopTimer(m_iLockRefreshTimer);
    }
}

void CCloudStorageWatchFailWidget::SetConnectingText(QString strText) {
    m_pConnectText->setText(strText);
}

void CCloudStorageWatchFailWidget::SetConnectingVisible(bool bVisible) {
    m_pConnectImg->setVisible(bVisible);
    m_pConnectText->setVisible(bVisible);
}

// Changes the contents of the failure page without bringing it to the front; SetPage does that.
void CCloudStorageWatchFailWidget::SetFailText(QString strText, bool bRetryVisible) {
    m_pFailText->setText(strText);
    m_pRetry->setVisible(bRetryVisible);
}

void CCloudStorageWatchFailWidget::SetLinkText(QString strText) {
    // This page change bypasses SetPage, so the lock timer has to be stopped here as well.
    StopTimer(m_iLockRefreshTimer);
    m_pLinkText->setText(strText);
    // Removes the buttons a previous SetDayEndText may have left under the text.
    m_pDayChoices->hide();
    m_pStack->setCurrentWidget(m_pLinkPage);
}

void CCloudStorageWatchFailWidget::SetDayEndText(QString strText) {
    SetLinkText(strText);
    // Has to follow SetLinkText, which hides the row.
    m_pDayChoices->show();
}

void CCloudStorageWatchFailWidget::SetBackgroundImage(QImage image) {
    m_imgBk = image;
    update();
}

void CCloudStorageWatchFailWidget::LoadDeviceBackground(bool bHasPinCode) {
    if (globalLoadFailBackground(this, DeviceID(), bHasPinCode, &m_imgBk)) {
        update();
    }
}

void CCloudStorageWatchFailWidget::slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk) {
    // A picture for another camera, for example one that arrives after the user has switched, is
    // dropped so that it doesn't replace the current background.
    if (astrDeviceID != DeviceID()) {
        return;
    }
    m_imgBk = aimgBk;
    update();
}

void CCloudStorageWatchFailWidget::FocusPinCode() {
    // isVisible is true only when the page and its ancestors are shown too, so the call does
    // nothing while another page is in front.
    if (m_pPinEntry->isVisible()) {
        m_pPinEntry->setFocus(Qt::OtherFocusReason);
    }
}

// Takes the answer to slot_PinCodeInputComplete. An accepted PIN is remembered and the page is
// left for the caller to change, a rejected one clears the entry, and a failed request keeps the
// digits.
void CCloudStorageWatchFailWidget::OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) {
    if (bRequestOk && bPinOk) {
        // Kept with its camera only: another camera is never asked with this PIN.
        globalSetLastAcceptedPinCode(DeviceID(), m_strPinCode);
        return;
    }
    if (bRequestOk) {
        m_pPinFlag->setVisible(true);
        m_pPinEntry->ClearPinCode();
        // Comes after the flag and the entry were changed, so the page rule has the last word on
        // how they look, including a lock that starts with this attempt.
        RefreshPinPage();
        return;
    }
    m_pPinFlag->setVisible(true);
    m_pPinMessage->setText(tr("Send Http Fail(%1)").arg(iCode));
    // The PIN was not judged, so the entry that slot_PinCodeInputComplete disabled is opened again
    // for another try.
    m_pPinEntry->setEnabled(true);
}

void CCloudStorageWatchFailWidget::slot_btnClickRetry() {
    if (m_pLogic) {
        m_pLogic->Reload();
    }
}

void CCloudStorageWatchFailWidget::slot_PinCodeInputComplete(QString astrPinCode) {
    m_strPinCode = astrPinCode;
    // Blocks further typing while the check is under way, so m_strPinCode still holds the PIN the
    // answer is about.
    m_pPinEntry->setEnabled(false);
    if (auto* pDeviceList = globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)) {
        pDeviceList->SendCheckPinCode(DeviceID(), astrPinCode);
    }
}

void CCloudStorageWatchFailWidget::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    if (m_imgBk.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the whole widget without keeping its proportions: a 640x360
    // picture in a 400x400 widget is squeezed in width and enlarged in height.
    painter.drawImage(rect(), m_imgBk);
}

void CCloudStorageWatchFailWidget::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    emit signal_videoshowDoubleClick();
    QWidget::mouseDoubleClickEvent(pEvent);
}

void CCloudStorageWatchFailWidget::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iLockRefreshTimer) {
        RefreshPinPage();
    }
}
