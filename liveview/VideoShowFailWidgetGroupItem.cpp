/*
 * Keeps a set of stacked pages, a background image and the geometry that ties the two together. A
 * page is built when SetPage first asks for it; texts that arrive earlier wait and are handed over
 * at that moment. Every change that can move the PIN rows (message, lock state, size, bar cover,
 * background) ends in LayOutPinCodePage, which places the rows and works out the rect that
 * paintEvent draws the picture into. A typed PIN goes to the device list, and its result comes
 * back through OnPinCodeCheckResult. While the PIN is locked, a timer applies the page rule again
 * until the lock is over.
 */
#include "VideoShowFailWidgetGroupItem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "PBaseDefine.h"
#include "UIPinCodeInputWidget.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

// The leading 1 is what Qt's SLOT() macro puts before a signature. The rest must match the slot's
// declaration, and the destructor has to pass the same string that was used to connect.
const char* const kFrameImageSlot = "1slot_updateCameraShowFailBkImg(QString,QImage)";

// Fractions of the picture, not pixels: the bottom edge lies at 147/360 of the height, so in an
// overlay 300 px high the padlock ends at 122.5.
const QRectF kPadlock = kPinPicturePadlock;
// The least space between the padlock and the message, and under the entry, where the overlay has room.
const int kPinRowsGap = 3;
// The space between the message row and the entry, where the overlay has room.
const int kPinMessageGap = 10;

// Can be null, so each caller tests the result; it is asked for anew on each use and not kept.
ILogicLoadCameraFrameImg* FrameImages() {
    return globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
}

QVBoxLayout* BareVBox(QWidget* pWidget) {
    auto* pLayout = new QVBoxLayout(pWidget);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    return pLayout;
}

}  // namespace

// ---- Pages ----

CCameraShowFailWidgetTextPage::CCameraShowFailWidgetTextPage(QWidget* pParent, QWidget* pIcon, const char* szTextName,
                                                             int iBottomSpace)
    : QWidget(pParent), m_pIcon(pIcon) {
    // The stretch above the icon and the text holder below it have the same factor, which keeps
    // the icon near the middle; a bottom space moves it up a little.
    QVBoxLayout* pLayout = BareVBox(this);
    pLayout->addStretch(1);
    // The icon comes without a parent. This line gives it to the page, which then deletes it, and
    // lets the derived constructors find it by name with findChild.
    pIcon->setParent(this);
    pLayout->addWidget(pIcon, 0, Qt::AlignHCenter);
    auto* pTextHolder = new QWidget(this);
    pTextHolder->setObjectName(QStringLiteral("widget"));
    QVBoxLayout* pTextLayout = BareVBox(pTextHolder);
    pTextLayout->addSpacing(10);
    m_pLabelText = new QLabel(pTextHolder);
    m_pLabelText->setObjectName(QLatin1String(szTextName));
    m_pLabelText->setStyleSheet(
        QStringLiteral("color:rgb(210,210,210);\nfont-family: \"微软雅黑\";\nfont-size: 16px;"));
    m_pLabelText->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    pTextLayout->addWidget(m_pLabelText);
    pTextLayout->addStretch(1);
    pLayout->addWidget(pTextHolder, 1);
    if (iBottomSpace > 0) {
        pLayout->addSpacing(iBottomSpace);
    }
    setWindowTitle(metaObject()->className());
}

// The new text has another preferred size, so whether it fits is decided again here and not only
// on a resize.
void CCameraShowFailWidgetTextPage::SetText(const QString& strText) {
    m_pLabelText->setText(strText);
    AdjustTextVisibility();
}

// The 10 is the spacing above the label. On a page 200 px high with an icon of 80, each half has
// (200 - 80) / 2 = 60 px: a text 50 px high shows, one of 51 is hidden. Lines do not wrap, so the
// longest one decides the width.
void CCameraShowFailWidgetTextPage::AdjustTextVisibility() {
    const QSize hint = m_pLabelText->sizeHint();
    const bool bFits = hint.width() <= width() && hint.height() + 10 <= (height() - m_pIcon->height()) / 2;
    m_pLabelText->setVisible(bFits);
}

void CCameraShowFailWidgetTextPage::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    AdjustTextVisibility();
}

namespace {

// The name is looked up again by the connecting page's constructor, so the two strings must stay
// equal.
QLabel* NewConnectImage() {
    auto* pLabel = new QLabel;
    pLabel->setObjectName(QStringLiteral("label_connect_img"));
    pLabel->setFixedSize(39, 62);
    return pLabel;
}

QLabel* NewNotSupportIcon() {
    auto* pLabel = new QLabel;
    pLabel->setObjectName(QStringLiteral("label"));
    pLabel->setFixedSize(60, 60);
    pLabel->setStyleSheet(QStringLiteral("border-image: url(:/QZClient/Resources/mainvideo_fail_notsupport.png);"));
    return pLabel;
}

}  // namespace

// The base constructor has already placed the image label in the page, so the lookup by name finds
// it; the animation needs that label.
CCameraShowFailWidgetConnecting::CCameraShowFailWidgetConnecting(QWidget* pParent)
    : CCameraShowFailWidgetTextPage(pParent, NewConnectImage(), "label_4", 25) {
    m_pLabelImage = findChild<QLabel*>(QStringLiteral("label_connect_img"));
    m_pAnimation = new CConnectAnimation(m_pLabelImage);
}

// The button is made without a parent because the page is still under construction; the base
// constructor adopts it, and only then can findChild reach it.
CCameraShowFailWidgetConnectFail::CCameraShowFailWidgetConnectFail(QWidget* pParent)
    : CCameraShowFailWidgetTextPage(pParent, globalNewRetryButton("pushButton_retry", nullptr), "label_5", 0) {
    m_pBtnRetry = findChild<QPushButton*>(QStringLiteral("pushButton_retry"));
}

CCameraShowFailWidgetNotSupport::CCameraShowFailWidgetNotSupport(QWidget* pParent)
    : CCameraShowFailWidgetTextPage(pParent, NewNotSupportIcon(), "label_7", 0) {}

// From top to bottom: a spacer and the message row inside a holder of fixed height policy, then
// the entry, then a stretch that takes what is left. The spacer's height and the holder's bottom
// margin are the two values by which SetRows moves everything.
CCameraShowFailWidgetPinCodeInput::CCameraShowFailWidgetPinCodeInput(QWidget* pParent) : QWidget(pParent) {
    setWindowTitle(QStringLiteral("CCameraShowFailWidgetPinCodeInput"));
    QVBoxLayout* pLayout = BareVBox(this);
    auto* pTop = new QWidget(this);
    m_pTop = pTop;
    pTop->setObjectName(QStringLiteral("widget_2"));
    pTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* pTopLayout = BareVBox(pTop);
    m_pSpaceAbove = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    pTopLayout->addSpacerItem(m_pSpaceAbove);
    auto* pMessageRow = new QWidget(pTop);
    m_pMessageRow = pMessageRow;
    pMessageRow->setObjectName(QStringLiteral("widget"));
    const STRU_PIN_MESSAGE_ROW messageRow = globalNewPinMessageRow(pMessageRow);
    m_pErrorFlag = messageRow.pMark;
    m_pLabelMessage = messageRow.pMessage;
    // The whole message shows: its lines wrap to the cell's width (FitMessage).
    m_pLabelMessage->setWordWrap(true);
    pTopLayout->addWidget(pMessageRow);
    pLayout->addWidget(pTop);
    auto* pEntryRow = new QHBoxLayout;
    pEntryRow->addStretch(1);
    m_pEntry = new CUIPinCodeInputWidget(this);
    m_pEntry->setObjectName(QStringLiteral("widget_pincode"));
    m_pEntry->setFixedSize(197, 50);
    // A click or a setFocus call gives the entry the focus; the Tab key does not stop at it.
    m_pEntry->setFocusPolicy(Qt::ClickFocus);
    pEntryRow->addWidget(m_pEntry);
    m_pEntryWidget = m_pEntry;

    pEntryRow->addStretch(1);
    pLayout->addLayout(pEntryRow);
    pLayout->addStretch(1);
}

// Reads the mark's state and the label's text, so both must be set before the call. With a page of
// 200 px, a mark of 20 and a spacing of 6, the text wraps at 174 px; with the mark hidden it gets
// all 200. isHidden is asked rather than isVisible because it also answers correctly while the
// page or the overlay is not on screen.
int CCameraShowFailWidgetPinCodeInput::FitMessage(int iWidth) {
    // The message wraps to the width the mark leaves it, and its label is as wide as its widest line, so that
    // the mark stands beside the text; the row is as high as the wrapped lines.
    const int iMarkWidth = m_pErrorFlag->isHidden() ? 0 : m_pErrorFlag->width() + m_pMessageRow->layout()->spacing();
    // At least 1, so that a page narrower than the mark still gives the wrapping a positive width.
    const int iRoom = std::max(1, iWidth - iMarkWidth);
    const QRect text = m_pLabelMessage->fontMetrics().boundingRect(
        QRect(0, 0, iRoom, QWIDGETSIZE_MAX), int(Qt::TextWordWrap | Qt::AlignHCenter), m_pLabelMessage->text());
    m_pLabelMessage->setFixedWidth(std::min(text.width(), iRoom));
    // Measured after the label's width is fixed, since the number of lines, and so the height,
    // follows from that width.
    const int iHeight = m_pMessageRow->layout()->totalHeightForWidth(iWidth);
    m_pMessageRow->setFixedHeight(iHeight);
    return iHeight;
}

// Changing a spacer's size does not tell its layout, hence the explicit invalidate and
// updateGeometry. The page's layout is activated before the holder's, so that the holder has its
// new height when its own rows are placed in it.
void CCameraShowFailWidgetPinCodeInput::SetRows(int iTop, int iMessageGap, bool bEntryShown) {
    // Laid out at once, for the message's new height too, so that the overlay's picture and the rows move
    // together.
    m_pSpaceAbove->changeSize(0, iTop, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pTop->layout()->setContentsMargins(0, 0, 0, iMessageGap);
    m_pEntry->setVisible(bEntryShown);
    m_pTop->layout()->invalidate();
    m_pTop->updateGeometry();
    layout()->activate();
    m_pTop->layout()->activate();
}

// Has no child widgets, so the overlay's background picture is what one sees on it.
CCameraShowFailWidgetPause::CCameraShowFailWidgetPause(QWidget* pParent) : QWidget(pParent) {
    setWindowTitle(QStringLiteral("CCameraShowFailWidgetPause"));
}

// ---- The overlay ----

CVideoShowFailWidgetGroupItem::CVideoShowFailWidgetGroupItem(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CVideoShowFailWidgetGroupItem"));
    resize(637, 297);
    BareVBox(this)->setObjectName(QStringLiteral("verticalLayout"));
    setWindowTitle(QStringLiteral("CVideoShowFailWidgetGroupItem"));
}

// Disconnects only if LoadBkImage made the connection, and copes with the frame-image logic being
// gone by then.
CVideoShowFailWidgetGroupItem::~CVideoShowFailWidgetGroupItem() {
    if (m_bConnectedToFrameImages) {
        if (ILogicLoadCameraFrameImg* pImages = FrameImages()) {
            pImages->DisconnectResult(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, this, QString::fromLatin1(kFrameImageSlot));
        }
    }
}

// The id in the camera's current state goes first and the device record's uid serves while there
// is no state. PIN checks, image requests and cell selection all use this id, and arriving images
// are compared with it.
QString CVideoShowFailWidgetGroupItem::DeviceID() const {
    return m_stItem.m_pPBaseCameraStateCur ? m_stItem.m_pPBaseCameraStateCur->m_strDeviceID
                                           : m_stItem.m_stDeviceInfo.uid;
}

int CVideoShowFailWidgetGroupItem::GetAnimationFrame() const {
    return m_pPages[0] ? static_cast<CCameraShowFailWidgetConnecting*>(m_pPages[0])->GetAnimation()->Frame() : 0;
}

bool CVideoShowFailWidgetGroupItem::IsAnimationRunning() const {
    return m_pPages[0] && static_cast<CCameraShowFailWidgetConnecting*>(m_pPages[0])->GetAnimation()->IsRunning();
}

// Takes the id by reference to set it back to 0, the value by which ShowPinCodePage knows that no
// timer runs.
void CVideoShowFailWidgetGroupItem::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

// Makes the page if it is missing, then shows it and hides the others. An index outside 0 to 4
// makes nothing and hides every page.
void CVideoShowFailWidgetGroupItem::ShowPageWidget(int iPage) {
    if (iPage >= 0 && iPage < kPageCount && !m_pPages[iPage]) {
        QWidget* pPage = nullptr;
        switch (iPage) {
        case 0:
            pPage = new CCameraShowFailWidgetConnecting(this);
            break;
        case 1: {
            auto* pFail = new CCameraShowFailWidgetConnectFail(this);
            // SetCameraShowItem can only name a button that exists, so a page made later takes the
            // name from the stored item.
            globalSetRetryCamera(pFail->GetRetryButton(), m_stItem.m_stDeviceInfo.name);
            connect(pFail->GetRetryButton(), &QPushButton::clicked, this,
                    &CVideoShowFailWidgetGroupItem::slot_btnClickRetry);
            pPage = pFail;
            break;
        }
        case 2:
            pPage = new CCameraShowFailWidgetNotSupport(this);
            break;
        case 3: {
            auto* pPin = new CCameraShowFailWidgetPinCodeInput(this);
            pPin->GetEntry()->installEventFilter(this);
            connect(pPin->GetEntry(), &CUIPinCodeInputWidget::signal_PinCodeInputComplete, this,
                    &CVideoShowFailWidgetGroupItem::slot_PinCodeInputComplete);
            pPage = pPin;
            break;
        }
        default:
            pPage = new CCameraShowFailWidgetPause(this);
            break;
        }
        m_pPages[iPage] = pPage;
        layout()->addWidget(pPage);
        // A null string means that nothing waits, while an empty one is a real text. The index
        // test keeps the PIN and pause pages, which are not text pages, away from the cast.
        if (iPage < 3 && !m_strPendingTexts[iPage].isNull()) {
            static_cast<CCameraShowFailWidgetTextPage*>(pPage)->SetText(m_strPendingTexts[iPage]);
            m_strPendingTexts[iPage] = QString();
        }
    }
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pPages[i]) {
            m_pPages[i]->setVisible(i == iPage);
        }
    }
}

void CVideoShowFailWidgetGroupItem::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
    if (auto* pFail = static_cast<CCameraShowFailWidgetConnectFail*>(m_pPages[1])) {
        globalSetRetryCamera(pFail->GetRetryButton(), m_stItem.m_stDeviceInfo.name);
    }
}

// ShowPageWidget runs first, so the page that a case casts exists. Leaving for page 0, 1, 2 or 4
// ends the lock refresh; page 3 leaves the timer to ShowPinCodePage, which knows whether the lock
// still holds.
void CVideoShowFailWidgetGroupItem::SetPage(int iPage) {
    ShowPageWidget(iPage);
    switch (iPage) {
    case 0:
        // The animation runs while its page is shown; a new connect starts it from the first frame.
        static_cast<CCameraShowFailWidgetConnecting*>(m_pPages[0])->GetAnimation()->Restart();
        StopTimer(m_iLockTimerId);
        break;
    case 1:
    case 2:
    case 4:
        StopTimer(m_iLockTimerId);
        break;
    case 3: {
        // Applies the rule before the old digits are cleared and the focus is set, so that the
        // entry is already in the state the rule gives it.
        ShowPinCodePage();
        m_strPinCode.clear();
        CUIPinCodeInputWidget* pEntry = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3])->GetEntry();
        pEntry->ClearPinCode();
        pEntry->setFocus(Qt::OtherFocusReason);
        break;
    }
    default:
        break;
    }
}

// Hides the widgets but keeps them, with their texts, for the next SetPage. The lock timer is not
// touched.
void CVideoShowFailWidgetGroupItem::HideAllPages() {
    for (QWidget* pPage : m_pPages) {
        if (pPage) {
            pPage->hide();
        }
    }
}

// Valid for pages 0 to 2 only, the size of the pending array and the pages that are text pages. A
// null text is stored as an empty one; otherwise it would look as if nothing waited, and the page
// would never receive it.
void CVideoShowFailWidgetGroupItem::SetPageText(int iPage, const QString& strText) {
    if (m_pPages[iPage]) {
        static_cast<CCameraShowFailWidgetTextPage*>(m_pPages[iPage])->SetText(strText);
    } else {
        m_strPendingTexts[iPage] = strText.isNull() ? QStringLiteral("") : strText;
    }
}

void CVideoShowFailWidgetGroupItem::SetConnectingText(const QString& strText) {
    SetPageText(0, strText);
}

// The offline flag wins over the code: offline with -3101 reads as offline with (-3101) behind it,
// not as the limit message. The codes tested by value come next and the general failure takes the
// remaining ones.
void CVideoShowFailWidgetGroupItem::SetConnectFailText(bool bOffline, int iCode) {
    QString strText;
    if (bOffline) {
        strText = QStringLiteral("%1(%2)").arg(tr("The camera is offline, please reconnect it")).arg(iCode);
    } else if (iCode == pbase::PB_ERROR_MEDIA_UNAVAILABLE) {
        // Nothing to reconnect: this computer lacks what decodes video (no code, which would tell the user nothing).
        strText = globalMediaMissingText();
    } else if (iCode == -3101 || iCode == -3029 || iCode == -48) {
        strText = tr("Connection to this camera exceeded allowable limit\nPlease try again later(%1)").arg(iCode);
    } else {
        strText = tr("The camera connection failed\nplease reconnect it(%1)").arg(iCode);
    }
    SetPageText(1, strText);
}

// Uses the connection failure page, so it replaces that page's text and the Retry button stays on
// offer.
void CVideoShowFailWidgetGroupItem::SetCameraOffText() {
    SetPageText(1, tr("The camera is off,please enable it in the Nimbo Home App"));
}

void CVideoShowFailWidgetGroupItem::SetFailText(QString strText) {
    SetPageText(2, strText);
}

// ---- PIN ----

void CVideoShowFailWidgetGroupItem::ShowPinCodePage() {
    // Runs when the page is opened, after a refused PIN and on each tick of the lock timer. The
    // rule sets the mark, the message and the entry; its result decides here whether the entry may
    // be hidden for lack of room and whether the timer runs.
    auto* pPage = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3]);
    if (!pPage) {
        return;
    }
    const int iResult =
        globalApplyPinCodePageRule(DeviceID(), pPage->GetErrorFlag(), pPage->GetMessageLabel(), pPage->GetEntry());
    m_bPinLocked = iResult == enum_pincode_page_locked;
    // The message's lines change with it.
    LayOutPinCodePage();
    if (iResult == enum_pincode_page_locked) {
        // Each tick comes through here again while the lock lasts, so a second timer must not be
        // started.
        if (m_iLockTimerId == 0) {
            m_iLockTimerId = startTimer(globalTimerInterval(kPinCodeLockRefreshMs));
        }
    } else {
        StopTimer(m_iLockTimerId);
    }
}

void CVideoShowFailWidgetGroupItem::FocusPinCode() {
    if (auto* pPage = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3])) {
        pPage->GetEntry()->setFocus(Qt::OtherFocusReason);
        pPage->GetEntry()->ClearPinCode();
    }
}

// Selecting a cell can happen without the focus being wanted; in that case digits already typed
// are kept, because FocusPinCode would clear them.
void CVideoShowFailWidgetGroupItem::FocusPinCodeOnSelect(bool bSelected, bool bTakeFocus) {
    if (bSelected && bTakeFocus && m_pPages[3]) {
        FocusPinCode();
    }
}

// The entry is disabled so that no second PIN is sent while the check is under way.
void CVideoShowFailWidgetGroupItem::slot_PinCodeInputComplete(QString astrPinCode) {
    m_strPinCode = astrPinCode;
    if (auto* pPage = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3])) {
        pPage->GetEntry()->setEnabled(false);
    }
    if (auto* pDeviceList = globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)) {
        pDeviceList->SendCheckPinCode(DeviceID(), astrPinCode);
    }
}

// Three outcomes: an accepted PIN needs nothing from this page; a refused one clears the digits
// and applies the rule again, which may now report a lock; a request that failed says nothing
// about the PIN, so the digits stay, the code is shown and the entry works again.
void CVideoShowFailWidgetGroupItem::OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) {
    auto* pPage = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3]);
    if (!pPage || (bRequestOk && bPinOk)) {
        return;
    }
    if (bRequestOk) {
        pPage->GetEntry()->ClearPinCode();
        ShowPinCodePage();
        return;
    }
    pPage->GetErrorFlag()->setVisible(true);
    pPage->GetMessageLabel()->setText(tr("Send Http Fail(%1)").arg(iCode));
    pPage->GetEntry()->setEnabled(true);
    // The mark and the new text change the height of the message row, so the rows are placed anew.
    LayOutPinCodePage();
}

// An empty rect stands for the normal case in which the picture fills the overlay. The special
// rect counts only while the PIN page is the one not hidden, so other pages never see the enlarged
// picture.
QRect CVideoShowFailWidgetGroupItem::GetBkImageRect() const {
    const bool bPinPage = m_pPages[3] && !m_pPages[3]->isHidden();
    return bPinPage && m_bPinPicture && m_rectPinPicture.isValid() ? m_rectPinPicture : rect();
}

void CVideoShowFailWidgetGroupItem::SetBarCover(int iPixels) {
    if (iPixels != m_iBarCover) {
        m_iBarCover = iPixels;
        LayOutPinCodePage();
    }
}

// Works in overlay pixels. Example with no bar: height 300, message 20, entry 50, gap 10, so the
// rows take 80. The padlock ends at 123 (122.5 rounded up), 177 px remain, and the rows start at
// 123 + (177 - 80) / 2 = 171.
void CVideoShowFailWidgetGroupItem::LayOutPinCodePage() {
    auto* pPage = static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3]);
    if (!pPage) {
        return;
    }
    const int iHeight = height();
    // The rows stay above the overlay's bottom part that the cell's control bar covers while it shows.
    const int iRoom = std::max(0, iHeight - m_iBarCover);
    const int iMessage = pPage->FitMessage(width());
    const int iEntry = pPage->GetEntry()->height();
    // Where the room is short for the whole message and the entry, the padlock yields first (below), then
    // the space between them; and in the lockout, when the room is still too short, the entry, which takes
    // no digits then, leaves sight, so that the message shows whole.
    const bool bEntryShown = !m_bPinLocked || iMessage + iEntry <= iRoom;
    const int iShownEntry = bEntryShown ? iEntry : 0;
    // Whatever room is left goes to the gap, up to 10: with a message of 20 and an entry of 50, a
    // room of 75 gives 5. In a lockout with a room of 60 the entry is hidden and the gap is 0.
    const int iMessageGap = bEntryShown ? std::clamp(iRoom - iMessage - iEntry, 0, kPinMessageGap) : 0;
    // Without the padlock, a room of 200, an entry of 50 and rows of 80 give a top of 75 - 30 =
    // 45: the entry then runs from 75 to 125, centred on 100.
    const int iRows = iMessage + iMessageGap + iShownEntry;
    // Without the padlock the entry is centred in the room, the message above it.
    int iTop = (iRoom - iShownEntry) / 2 - (iRows - iShownEntry);
    m_rectPinPicture = QRect();
    if (m_bPinPicture) {
        // The rows are centred in the room under the padlock of the picture drawn over the whole overlay.
        const int iPadlockBottom = int(std::ceil(kPadlock.bottom() * iHeight));
        const int iBelow = iRoom - iPadlockBottom;
        if (iBelow >= iRows + 2 * kPinRowsGap) {
            iTop = iPadlockBottom + (iBelow - iRows) / 2;
        } else {
            // Too low for that: the rows go to the bottom of the room and the picture grows about its centre
            // column and rises, still covering the overlay, until its padlock ends above them. Where the
            // padlock would then reach over the top, it rises out of sight: the rows show alone.
            iTop = std::max(0, iRoom - kPinRowsGap - iRows);
            double dPadlockBottom = iTop - kPinRowsGap;
            // The part of the picture below the padlock has to reach from there to the overlay's
            // bottom, which fixes the height. With the same rows in a height of 140, the rows
            // start at 57 and the padlock ends at 54, so the picture is 86 / 0.5917, about 145 px
            // high, and starts about 5 px above the overlay.
            double dPictureHeight = (iHeight - dPadlockBottom) / (1.0 - kPadlock.bottom());
            if (dPadlockBottom - kPadlock.height() * dPictureHeight < kPinRowsGap) {
                dPadlockBottom = -1;
                dPictureHeight = iHeight / (1.0 - kPadlock.bottom());
            }
            // The width grows by the same factor as the height, so the picture keeps the
            // proportions it has when it fills the overlay. The 1 avoids a division by zero in an
            // overlay without height.
            const double dPictureWidth = width() * dPictureHeight / std::max(1, iHeight);
            const double dPictureTop = dPadlockBottom - kPadlock.bottom() * dPictureHeight;
            m_rectPinPicture =
                QRectF((width() - dPictureWidth) / 2, dPictureTop, dPictureWidth, dPictureHeight).toAlignedRect();
        }
    }
    // The rows end above the bar; only rows higher than the whole room begin at the top and reach under it.
    pPage->SetRows(std::clamp(iTop, 0, std::max(0, iRoom - iRows)), iMessageGap, bEntryShown);
    // The picture's rect may have changed even where the rows did not move.
    update();
}

// ---- Background ----

void CVideoShowFailWidgetGroupItem::LoadBkImage(bool bHasPinCode) {
    ILogicLoadCameraFrameImg* pImages = FrameImages();
    if (!pImages) {
        return;
    }
    m_bPinPicture = bHasPinCode;
    if (bHasPinCode) {
        m_imageBk = pImages->GetGroupBkImg(7);
    } else {
        QImage image;
        // A request already under way for this camera is not repeated; the image handed back by
        // the call is used meanwhile.
        if (pImages->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, DeviceID(), &image)) {
            m_imageBk = image;
        } else {
            m_imageBk = pImages->GetGroupBkImg(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL);
            if (!m_bConnectedToFrameImages) {
                // Connected once: every device record the cell receives asks again.
                pImages->ConnectResult(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, this, QString::fromLatin1(kFrameImageSlot));
                m_bConnectedToFrameImages = true;
            }
            // Asked for after the connection is made, so that an answer cannot come before there
            // is a receiver.
            pImages->RequestBkImg(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, DeviceID());
        }
    }
    LayOutPinCodePage();
}

// The image given here is not the PIN picture, so the rows no longer have to avoid a padlock. The
// explicit update is needed because LayOutPinCodePage returns early, without a repaint, while
// there is no PIN page.
void CVideoShowFailWidgetGroupItem::SetBkImage(const QImage& image) {
    m_imageBk = image;
    m_bPinPicture = false;
    LayOutPinCodePage();
    update();
}

// The camera of the cell may have changed since the request, so an answer for another id is
// dropped.
void CVideoShowFailWidgetGroupItem::slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk) {
    if (astrDeviceID == DeviceID()) {
        m_imageBk = aimgBk;
        m_bPinPicture = false;
        LayOutPinCodePage();
        update();
    }
}

// The rect can be larger than the overlay; Qt clips what lies outside the widget.
void CVideoShowFailWidgetGroupItem::paintEvent(QPaintEvent*) {
    if (m_imageBk.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(GetBkImageRect(), m_imageBk);
}

// ---- Events ----

void CVideoShowFailWidgetGroupItem::slot_btnClickRetry() {
    CCameraShowMgr::GetInstance()->SetSelectedGroupItem(DeviceID(), 1);
    // The item may carry no logic object; the click then only selects the cell.
    if (m_stItem.m_pLogicGroupItem) {
        m_stItem.m_pLogicGroupItem->Reconnect();
    }
}

// Watches the PIN entry, whose clicks do not reach mousePressEvent here as the overlay's own do.
// The base call returns false, so the entry still handles the press itself.
bool CVideoShowFailWidgetGroupItem::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (m_pPages[3] && pWatched == static_cast<CCameraShowFailWidgetPinCodeInput*>(m_pPages[3])->GetEntryWidget() &&
        pEvent->type() == QEvent::MouseButtonPress) {
        // Selects the cell without taking the focus from the entry.
        CCameraShowMgr::GetInstance()->SetSelectedGroupItem(DeviceID(), 0);
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CVideoShowFailWidgetGroupItem::mousePressEvent(QMouseEvent* pEvent) {
    CCameraShowMgr::GetInstance()->SetSelectedGroupItem(DeviceID(), 1);
    QWidget::mousePressEvent(pEvent);
}

// Qt's default handler calls mousePressEvent, so a double click also selects the cell, after the
// signal has gone out.
void CVideoShowFailWidgetGroupItem::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    emit signal_videoshowDoubleClick();
    QWidget::mouseDoubleClickEvent(pEvent);
}

// Each tick applies the rule again; the first one that no longer reports a lock stops the timer
// inside ShowPinCodePage.
void CVideoShowFailWidgetGroupItem::timerEvent(QTimerEvent* pEvent) {
    const int iId = pEvent->timerId();
    if (iId == m_iLockTimerId && iId != 0) {
        ShowPinCodePage();
    } else {
        QWidget::timerEvent(pEvent);
    }
}

// The width decides how the PIN message wraps and the height where the rows and the picture go, so
// both are worked out again.
void CVideoShowFailWidgetGroupItem::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    LayOutPinCodePage();
}

void CVideoShowFailWidgetGroupItem::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        setWindowTitle(QStringLiteral("CVideoShowFailWidgetGroupItem"));
    }
    QWidget::changeEvent(pEvent);
}
