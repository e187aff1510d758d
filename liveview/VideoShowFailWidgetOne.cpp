/*
 * Shows one of seven stacked pages over a painted background, each page's stack index being its
 * enum_videoshowfail_page value. Callers fill the texts through setters and choose the page with
 * SetPage, which also stops the lock refresh timer on every page but the PIN page. Retry, calendar
 * and back-to-live clicks go out through the logic and view pointers in m_stItem, the same item
 * that names the camera for background and PIN calls. A typed PIN goes to the device list, and its
 * answer comes back through OnPinCodeCheckResult.
 */
#include "VideoShowFailWidgetOne.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

#include "CameraShowOne.h"
#include "GlobalClock.h"
#include "PBaseDefine.h"
#include "StartupGlobals.h"
#include "UIPinCodeInputWidget.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

// The least space between the PIN picture's padlock and the message under it.
const int kPinRowsGap = 10;

void AddCentred(QVBoxLayout* pLayout, QWidget* pWidget) {
    // The alignment keeps a widget at its preferred width in the middle; without it, one that can
    // grow would be stretched across the column.
    pLayout->addWidget(pWidget, 0, Qt::AlignHCenter);
}

// A row of widgets centred between two expanding spacers.
QHBoxLayout* CentredRow(const QList<QWidget*>& listWidgets) {
    // Made without a parent: the column that takes the row through addLayout becomes its owner.
    // The equal stretches on both sides share the spare width, which centres the row as a whole.
    auto* pRow = new QHBoxLayout;
    pRow->addStretch(1);
    for (QWidget* pWidget : listWidgets) {
        pRow->addWidget(pWidget);
    }
    pRow->addStretch(1);
    return pRow;
}

}  // namespace

CVideoShowFailWidgetOne::CVideoShowFailWidgetOne(QWidget* parent) : QWidget(parent) {
    // Has to come first: the texts and connections below need the widgets it makes, some of them
    // found only by object name.
    BuildForm();
    RetranslateForm();
    connect(m_pRetry, &QPushButton::clicked, this, &CVideoShowFailWidgetOne::slot_btnClickRetry);
    connect(m_pRetryCameraOff, &QPushButton::clicked, this, &CVideoShowFailWidgetOne::slot_btnClickRetryCameraOff);
    connect(m_pPinEntry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete, this,
            &CVideoShowFailWidgetOne::slot_PinCodeInputComplete);
    // These buttons have no member pointer, so they are looked up by the names in BuildForm's
    // SD-card table. A name changed in one place only makes findChild return null, and that button
    // is then left without a connection.
    for (const char* szName : {"pushButton_ReselectDate", "pushButton_ReselectDate2"}) {
        connect(findChild<QPushButton*>(szName), &QPushButton::clicked, this,
                &CVideoShowFailWidgetOne::slot_btnClickReSelectDate);
    }
    for (const char* szName : {"pushButton_gobacktolive", "pushButton_gobacktolive_2", "pushButton_gobacktolive_3",
                               "pushButton_gobacktolive_4"}) {
        connect(findChild<QPushButton*>(szName), &QPushButton::clicked, this,
                &CVideoShowFailWidgetOne::slot_btnClickGoBackToLive);
    }
}

CVideoShowFailWidgetOne::~CVideoShowFailWidgetOne() {
    globalDisconnectFailBackground(this);
}

// The order of the m_pStack->addWidget calls gives the pages their indexes: the PIN page is the
// fourth added, so it gets index 3, the value of enum_videoshowfail_page_pincode. A page added or
// moved here needs the same change in the enum.
void CVideoShowFailWidgetOne::BuildForm() {
    setObjectName("CVideoShowFailWidgetOne");
    resize(761, 460);
    auto* pMain = new QHBoxLayout(this);
    pMain->setObjectName("horizontalLayout");
    pMain->setContentsMargins(11, 11, 11, 11);
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName("stackedWidget_videoconnectstate");
    pMain->addWidget(m_pStack);

    // 0 connecting
    QWidget* pPage = globalNewFailPage("page_connecting");
    QVBoxLayout* pColumn = globalNewCentredColumn(pPage);
    m_pConnectImg = new QLabel(pPage);
    m_pConnectImg->setObjectName("label_connect_img");
    m_pConnectImg->setFixedSize(39, 62);
    m_pAnimation = new CConnectAnimation(m_pConnectImg);
    AddCentred(pColumn, m_pConnectImg);
    m_pConnectText = globalNewFailText("label_4", pPage);
    pColumn->addWidget(m_pConnectText);
    // Takes up the spare height under the rows, so that they stay together instead of spreading
    // down the page.
    pColumn->addStretch(1);
    m_pStack->addWidget(pPage);

    // 1 connection failed
    pPage = globalNewFailPage("page_connectfail");
    pColumn = globalNewCentredColumn(pPage);
    m_pRetry = globalNewRetryButton("pushButton_retry", pPage);
    AddCentred(pColumn, m_pRetry);
    m_pFailText = globalNewFailText("label_5", pPage);
    pColumn->addWidget(m_pFailText);
    pColumn->addStretch(1);
    m_pStack->addWidget(pPage);

    // 2 not supported
    pPage = globalNewFailPage("page_notsupport");
    pColumn = globalNewCentredColumn(pPage);
    auto* pIcon = new QLabel(pPage);
    pIcon->setObjectName("label");
    pIcon->setFixedSize(60, 60);
    pIcon->setStyleSheet("border-image: url(:/QZClient/Resources/mainvideo_fail_notsupport.png);");
    AddCentred(pColumn, pIcon);
    m_pNotSupportText = globalNewFailText("label_7", pPage);
    pColumn->addWidget(m_pNotSupportText);
    pColumn->addStretch(1);
    m_pStack->addWidget(pPage);

    // 3 PIN
    pPage = globalNewFailPage("page_pincodeinput");
    pColumn = globalNewCentredColumn(pPage);
    // Kept because resizeEvent sets this column's top margin anew whenever the layer changes size.
    m_pPinColumn = pColumn;
    auto* pRowWidget = new QWidget(pPage);
    pRowWidget->setObjectName("widget");
    const STRU_PIN_MESSAGE_ROW messageRow = globalNewPinMessageRow(pRowWidget);
    m_pPinFlag = messageRow.pMark;
    m_pPinMessage = messageRow.pMessage;
    pColumn->addWidget(pRowWidget);
    pColumn->addSpacing(10);
    m_pPinEntry = new CUIPinCodeInputWidget(pPage);
    m_pPinEntry->setObjectName("widget_pincode");
    m_pPinEntry->setFixedSize(197, 50);
    AddCentred(pColumn, m_pPinEntry);
    pColumn->addStretch(1);
    m_pStack->addWidget(pPage);

    // 4 camera off
    pPage = globalNewFailPage("page_cameraOff");
    pColumn = globalNewCentredColumn(pPage);
    m_pRetryCameraOff = globalNewRetryButton("pushButton_retry_cameraOff", pPage);
    AddCentred(pColumn, m_pRetryCameraOff);
    m_pOfflineText = globalNewFailText("label_offline", pPage);
    pColumn->addWidget(m_pOfflineText);
    pColumn->addStretch(1);
    m_pStack->addWidget(pPage);

    // 5 paused: the background only
    m_pStack->addWidget(globalNewFailPage("page_Pause"));

    // 6 SD-card notices
    pPage = globalNewFailPage("page_SDCardCurDateNoRecord");
    auto* pSDLayout = new QVBoxLayout(pPage);
    m_pSDCardStack = new QStackedWidget(pPage);
    m_pSDCardStack->setObjectName("stackedWidget_sdcardcannotplayreason");
    pSDLayout->addWidget(m_pSDCardStack);
    struct SDPage {
        const char* szPage;
        QList<QStringList> rows;  // object names; "label..." are texts, the rest link buttons
    };
    // The order of this table is the reason number of SetSDCardReason: 0 is page_nosdcard, 3 is
    // page_sdcardplayend. Each inner list is one row on the page, so the last page has label_12
    // alone on top and its two buttons with label_11 between them below.
    const QList<SDPage> listPages = {
        {"page_nosdcard", {{"label_3", "pushButton_gobacktolive"}}},
        {"page_sdcardnorecord", {{"label_6", "pushButton_gobacktolive_2"}}},
        {"page_sdcardnorecordtoday", {{"label_8", "pushButton_ReselectDate", "label_10", "pushButton_gobacktolive_3"}}},
        {"page_sdcardplayend", {{"label_12"}, {"pushButton_ReselectDate2", "label_11", "pushButton_gobacktolive_4"}}},
    };
    for (const SDPage& page : listPages) {
        QWidget* pSDPage = globalNewFailPage(page.szPage);
        QVBoxLayout* pSDColumn = globalNewCentredColumn(pSDPage);
        for (const QStringList& row : page.rows) {
            QList<QWidget*> listRow;
            for (const QString& strName : row) {
                // The name's prefix decides the widget: "label_3" becomes a text,
                // "pushButton_gobacktolive" a link button. The cast gives both branches of the
                // conditional one type.
                QWidget* pWidget = strName.startsWith("label")
                                       ? static_cast<QWidget*>(globalNewFailText(strName, pSDPage))
                                       : globalNewLinkButton(strName, pSDPage);
                listRow << pWidget;
                m_listSDCardTexts << pWidget;
            }
            pSDColumn->addLayout(CentredRow(listRow));
        }
        pSDColumn->addStretch(1);
        m_pSDCardStack->addWidget(pSDPage);
    }
    // Added after the six other pages, so it gets index 6, enum_videoshowfail_page_sdcard.
    m_pStack->addWidget(pPage);

    // The form leaves the camera-off page current until the first SetPage.
    m_pStack->setCurrentIndex(enum_videoshowfail_page_cameraoff);
}

// Sets only the fixed texts, so it can run again at each language change. Texts that depend on a
// result are set by their own setters.
void CVideoShowFailWidgetOne::RetranslateForm() {
    const QList<QPair<const char*, QString>> listTexts = {
        {"label_3", tr("Please insert a micro SD card for storage")},
        {"label_6", tr("No video found in the MicroSD card")},
        {"label_8", tr("No stored videos today")},
        {"label_10", tr("or")},
        {"label_11", tr("or")},
        {"label_12", tr("All video in the MicroSD card have been played")},
        {"pushButton_ReselectDate", tr("Re-select the date")},
        {"pushButton_ReselectDate2", tr("Re-select the date")},
        {"pushButton_gobacktolive", tr("Back to the live video")},
        {"pushButton_gobacktolive_2", tr("Back to the live video")},
        {"pushButton_gobacktolive_3", tr("Back to the live video")},
        {"pushButton_gobacktolive_4", tr("Back to the live video")},
    };
    for (const auto& text : listTexts) {
        QWidget* pWidget = findChild<QWidget*>(text.first);
        // The cast picks the right setText for the widget found. A name that finds nothing gives
        // null in both casts and is passed over without a message.
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
            pLabel->setText(text.second);
        } else if (auto* pButton = qobject_cast<QPushButton*>(pWidget)) {
            pButton->setText(text.second);
        }
    }
    m_pOfflineText->setText(tr("The camera is off,please enable it in the Nimbo Home App"));
}

void CVideoShowFailWidgetOne::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // The texts that operations set are empty until they are set again.
        m_pConnectText->clear();
        // The error code inside this text is not stored, so the text cannot be put together again
        // in the new language here.
        m_pFailText->clear();
        m_pNotSupportText->clear();
        m_pPinMessage->clear();
        RetranslateForm();
    }
    QWidget::changeEvent(pEvent);
}

// Empty while the item has no camera state, so callers need not check that pointer themselves.
QString CVideoShowFailWidgetOne::DeviceID() const {
    return m_stItem.m_pPBaseCameraStateCur ? m_stItem.m_pPBaseCameraStateCur->m_strDeviceID : QString();
}

// Changes only the item: the current page and the background stay those of the previous camera
// until SetPage and LoadBkImage or SetBkImage are called.
void CVideoShowFailWidgetOne::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
}

int CVideoShowFailWidgetOne::CurrentPage() const {
    return m_pStack->currentIndex();
}

int CVideoShowFailWidgetOne::CurrentSDCardReason() const {
    return m_pSDCardStack->currentIndex();
}

// Takes the id by reference to set it back to 0, which means "no timer" throughout the class. A
// second call therefore does nothing, and ShowPinCodePage can tell that it may start a new one.
void CVideoShowFailWidgetOne::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

// Prepares the page first and makes it current last. A number outside the enum, such as 7, returns
// early and leaves both the page and the timer as they were.
void CVideoShowFailWidgetOne::SetPage(int iPage) {
    switch (iPage) {
    case enum_videoshowfail_page_connecting:
        m_pAnimation->Restart();
        StopTimer(m_iLockRefreshTimer);
        break;
    case enum_videoshowfail_page_connectfail:
        StopTimer(m_iLockRefreshTimer);
        m_pRetry->setVisible(true);
        break;
    case enum_videoshowfail_page_pincode:
        // The page rule is given the entry widget and so runs before the focus is set: Qt ignores
        // setFocus on a disabled widget.
        ShowPinCodePage();
        m_pPinEntry->ClearPinCode();
        m_strTypedPinCode.clear();
        m_pPinEntry->setFocus(Qt::OtherFocusReason);
        break;
    case enum_videoshowfail_page_notsupport:
    case enum_videoshowfail_page_cameraoff:
    case enum_videoshowfail_page_pause:
    case enum_videoshowfail_page_sdcard:
        StopTimer(m_iLockRefreshTimer);
        break;
    default:
        return;
    }
    m_pStack->setCurrentIndex(iPage);
}

// Does not make the PIN page current; SetPage does that. It applies the rule on entering the page,
// after a refused PIN and at each timer tick, so the tick that finds the camera no longer locked
// also stops the timer.
void CVideoShowFailWidgetOne::ShowPinCodePage() {
    if (globalApplyPinCodePageRule(DeviceID(), m_pPinFlag, m_pPinMessage, m_pPinEntry) == enum_pincode_page_locked) {
        // Ticks come through here while the timer runs. Starting another each time would overwrite
        // the id, and the earlier timer could no longer be stopped.
        if (m_iLockRefreshTimer == 0) {
            m_iLockRefreshTimer = startTimer(globalTimerInterval(kPinCodeLockRefreshMs));
        }
    } else {
        StopTimer(m_iLockRefreshTimer);
    }
}

// The offline flag is tested before the code: with bOffline set, -48 gives the offline text ending
// in "(-48)"; without it, the same code gives the text about the allowable limit. Only the text
// and button change, so the caller still has to choose the page with SetPage.
void CVideoShowFailWidgetOne::SetConnectFailText(bool bOffline, int iCode) {
    QString strText;
    if (bOffline) {
        strText = QString("%1(%2)").arg(tr("The camera is offline, please reconnect it")).arg(iCode);
    } else if (iCode == pbase::PB_ERROR_MEDIA_UNAVAILABLE) {
        // Nothing to reconnect: this computer lacks what decodes video (no code, which would tell the user nothing).
        strText = globalMediaMissingText();
    } else if (iCode == -3101 || iCode == -3029 || iCode == -48) {
        strText = tr("Connection to this camera exceeded allowable limit\nPlease try again later(%1)").arg(iCode);
    } else {
        strText = tr("The camera connection failed\nplease reconnect it(%1)").arg(iCode);
    }
    m_pFailText->setText(strText);
    m_pRetry->setVisible(true);
}

// Hiding both leaves the connecting page current with nothing but the background to see.
void CVideoShowFailWidgetOne::SetConnectingVisible(bool bVisible) {
    m_pConnectImg->setVisible(bVisible);
    m_pConnectText->setVisible(bVisible);
}

void CVideoShowFailWidgetOne::SetConnectingText(QString strText) {
    m_pConnectText->setText(strText);
}

void CVideoShowFailWidgetOne::SetSDCardReason(int iReason) {
    // The reason is used directly as an index into the inner stack. The notice is seen only once
    // SetPage has also chosen the SD-card page.
    if (iReason >= 0 && iReason <= 3) {
        m_pSDCardStack->setCurrentIndex(iReason);
    }
}

void CVideoShowFailWidgetOne::LoadBkImage(bool bHasPinCode) {
    // The helper fills m_imgBk through the pointer, and its return value decides whether to
    // repaint. A picture delivered later comes in through slot_updateCameraShowFailBkImg, which
    // repaints by itself.
    if (globalLoadFailBackground(this, DeviceID(), bHasPinCode, &m_imgBk)) {
        update();
    }
}

// Takes the picture without comparing cameras. A null image leaves the layer without a painted
// background, since paintEvent then draws nothing.
void CVideoShowFailWidgetOne::SetBkImage(QImage image) {
    m_imgBk = image;
    update();
}

void CVideoShowFailWidgetOne::slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk) {
    // Compared with the camera shown at the time of arrival, so a late picture for the previous
    // camera is dropped instead of replacing the present one.
    if (astrDeviceID != DeviceID()) {
        return;
    }
    m_imgBk = aimgBk;
    update();
}

void CVideoShowFailWidgetOne::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    if (m_imgBk.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the picture over the whole layer without keeping its proportions: 640 x 480 on a
    // 761 x 460 layer grows to about 1.19 times its width and shrinks to 0.96 of its height.
    painter.drawImage(rect(), m_imgBk);
}

void CVideoShowFailWidgetOne::resizeEvent(QResizeEvent* pEvent) {
    // The PIN picture covers the whole layer: the message and the entry are centred in the room under its
    // padlock, not across it.
    const int iPadlockBottom = int(std::ceil(kPinPicturePadlock.bottom() * height()));
    // The padlock's bottom is a fraction of the layer's height, which works because the picture is
    // stretched to that height. With a fraction of 0.33 and a height of 460, 151.8 is rounded up
    // to 152 and the margin becomes 162; rounding down could let the rows reach into the padlock's
    // last pixel row.
    m_pPinColumn->setContentsMargins(0, iPadlockBottom + kPinRowsGap, 0, 0);
    QWidget::resizeEvent(pEvent);
}

void CVideoShowFailWidgetOne::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    emit signal_videoshowDoubleClick();
    // The base handler leaves the event unaccepted, so the parent widget can get the double click
    // as well, after the signal.
    QWidget::mouseDoubleClickEvent(pEvent);
}

void CVideoShowFailWidgetOne::timerEvent(QTimerEvent* pEvent) {
    // Running timers never have the id 0, so nothing matches while the refresh timer is stopped.
    if (pEvent->timerId() == m_iLockRefreshTimer) {
        ShowPinCodePage();
    }
}

// ---- IVideoShowFailWidgetOne ----

void CVideoShowFailWidgetOne::FocusPinCode() {
    // Visible only when the PIN page is current and the layer itself is on screen; otherwise the
    // focus stays where it is.
    if (m_pPinEntry->isVisible()) {
        m_pPinEntry->setFocus(Qt::OtherFocusReason);
    }
}

// bPinOk counts only when bRequestOk is set, which gives three outcomes: accepted, refused, and
// not checked at all. An accepted PIN is stored and the page is left as it is.
void CVideoShowFailWidgetOne::OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) {
    if (bRequestOk && bPinOk) {
        // Kept with its camera only: another camera never connects with this PIN.
        globalSetLastAcceptedPinCode(DeviceID(), m_strTypedPinCode);
        return;
    }
    if (bRequestOk) {
        // A refusal may have changed the camera's lock state, so the rule is applied again and
        // starts the refresh timer if the camera is now locked.
        m_pPinEntry->ClearPinCode();
        ShowPinCodePage();
        return;
    }
    // The PIN was not judged, so the typed digits stay. The entry was disabled when the PIN was
    // sent and has to be enabled here, or the user could not try again.
    m_pPinFlag->setVisible(true);
    m_pPinMessage->setText(tr("Send Http Fail(%1)").arg(iCode));
    m_pPinEntry->setEnabled(true);
}

void CVideoShowFailWidgetOne::SetPauseText(QString strText) {
    (void)strText;  // the pause page has no text
}

void CVideoShowFailWidgetOne::SetFailText(QString strText) {
    // Goes to the not-supported page. The text of the connection failure page comes from
    // SetConnectFailText instead.
    m_pNotSupportText->setText(strText);
}

// ---- slots ----

void CVideoShowFailWidgetOne::slot_btnClickRetry() {
    if (!m_stItem.m_pLogicOne) {
        return;
    }
    const int iMode = m_stItem.m_pLogicOne->GetPlayMode();
    // In any other play mode the click does nothing. The retry button of the camera-off page has
    // no such condition.
    if (iMode == 0 || iMode == 1) {
        m_stItem.m_pLogicOne->Reconnect();
    }
}

void CVideoShowFailWidgetOne::slot_btnClickRetryCameraOff() {
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->Reconnect();
    }
}

void CVideoShowFailWidgetOne::slot_PinCodeInputComplete(QString astrPinCode) {
    // Kept because the check result brings back only flags and a code, while OnPinCodeCheckResult
    // needs the PIN itself to store it.
    m_strTypedPinCode = astrPinCode;
    // Blocks typing until the answer comes: a second PIN would overwrite the kept one, and the
    // first answer would then be matched with the wrong PIN.
    m_pPinEntry->setEnabled(false);
    if (auto* pDeviceList = globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)) {
        pDeviceList->SendCheckPinCode(DeviceID(), astrPinCode);
    }
}

void CVideoShowFailWidgetOne::slot_btnClickReSelectDate() {
    // The cast gives null both without a view and for a view of another class, and the click then
    // has no effect.
    if (auto* pView = dynamic_cast<CCameraShowOne*>(m_stItem.m_pUIOne)) {
        pView->ShowSDCardCalendar();
    }
}

// Shared by the buttons of all four SD-card notices. It only tells the logic to leave SD-card
// mode; the page shown here does not change until SetPage is called.
void CVideoShowFailWidgetOne::slot_btnClickGoBackToLive() {
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->SetSDCardMode(false);
    }
}
