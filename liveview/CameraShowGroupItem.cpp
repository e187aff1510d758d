/*
 * Shows one camera as a cell of the grid: a title bar with name, time and state badge above a
 * stack that holds either the video surface or an overlay for the states without live video.
 * SetState picks the page and the overlay's content, while OnVideoFrame feeds the surface, whose
 * last frame can become the overlay's masked background or a stored thumbnail. The control bar is
 * made when the mouse first enters, so the cell keeps button states in members and hands them over
 * then. Bar and tip are placed in screen coordinates and must be placed again when the cell moves
 * or resizes. Release must come before the camera's state record and tile logic are deleted.
 */
#include "CameraShowGroupItem.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "CameraShowGroupItemBottomPanel.h"
#include "CameraShowMgr.h"
#include "GlobalWidgetHelper.h"
#include "I420ToRGB32.h"
#include "LabelAutoClip.h"
#include "TransparentWidgets.h"
#include "UICameraShowPromptForm.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Indexed by ShowTip's iKind: 0 is dark grey text on white, 1 is white text on green. ShowTip
// checks for exactly these two values, so a new entry also needs its check widened.
const char* const kBadgeStyles[] = {
    "color:rgb(80,80,80);font-family: \"微软雅黑\";font-size: 11px;border-radius:5px;padding-left:5px;"
    "padding-right:5px;padding-top:2px;padding-bottom:2px;background-color: rgb(255, 255, 255);",
    "color:rgb(255,255,255);font-family: \"微软雅黑\";font-size: 11px;border-radius:5px;padding-left:5px;"
    "padding-right:5px;padding-top:2px;padding-bottom:2px;background-color: rgb(29, 187, 173);",
};

// The surface's current frame, held locked for the lifetime of this object.
class CLockedFrame {
public:
    // The default member values are set before the body runs, so a lock that delivers nothing
    // leaves a null pointer and zero sizes, which IsValid rejects.
    explicit CLockedFrame(CUICameraShowWidget* pSurface) : m_pSurface(pSurface) {
        m_pData = pSurface->LockCurrentFrame(&m_iWidth, &m_iHeight, &m_iSize, &m_bI420);
    }
    // Unlocks even when no frame was delivered, so each lock call is paired on early returns too.
    // Do not copy this object: the copy would unlock a second time.
    ~CLockedFrame() { m_pSurface->UnlockCurrentFrame(); }
    // Does not look at m_iSize; SaveLastFrame, which uses that as a byte count, checks it
    // separately.
    bool IsValid() const { return m_pData && m_iWidth > 0 && m_iHeight > 0; }

    // Not owned; the surface must outlive this object, because the destructor calls it.
    CUICameraShowWidget* m_pSurface;
    unsigned char* m_pData = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iSize = 0;
    // True means packed I420 data, false means 32-bit RGB with 4 bytes per pixel. Code that reads
    // m_pData has to branch on this or pass it along.
    bool m_bI420 = false;
};

}  // namespace

CCameraShowGroupItem::CCameraShowGroupItem(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this);

    setObjectName(QStringLiteral("CCameraShowGroupItem"));
    // A click focuses the cell, the Tab key does not. The focus arrives in focusInEvent, which
    // passes it on to the overlay's PIN entry.
    setFocusPolicy(Qt::ClickFocus);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pVideoTop = new QWidget(this);
    m_pVideoTop->setObjectName(QStringLiteral("widget_videotop"));
    m_pVideoTop->setAttribute(Qt::WA_StyledBackground);
    m_pVideoTop->setFixedHeight(40);
    m_pVideoTop->setStyleSheet(QStringLiteral("QWidget#widget_videotop{background-color: rgb(63, 55, 46);}"));
    auto* pTopLayout = new QHBoxLayout(m_pVideoTop);
    pTopLayout->setContentsMargins(10, 0, 10, 0);
    pTopLayout->setSpacing(0);
    m_pLabelName = new CLabelAutoClip(m_pVideoTop);
    m_pLabelName->setObjectName(QStringLiteral("label_videocameraname"));
    m_pLabelName->setStyleSheet(
        QStringLiteral("color:rgb(210,210,210);font-family:\"微软雅黑\";font-size:13px;padding-right:5px;"));
    m_pLabelName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pLabelName->setMinimumWidth(20);
    // The title items keep their own widths from the left (a long name gives way and is elided); the
    // stretch after them takes the rest of the bar.
    pTopLayout->addWidget(m_pLabelName);
    m_pLabelLineTop = new QLabel(m_pVideoTop);
    m_pLabelLineTop->setObjectName(QStringLiteral("label_linetop"));
    m_pLabelLineTop->setFixedSize(1, 15);
    m_pLabelLineTop->setStyleSheet(QStringLiteral("background-color: rgb(197, 197, 197);"));
    pTopLayout->addWidget(m_pLabelLineTop);
    // In a narrow cell the time gives way too (elided), so that the state badge after it stays whole.
    m_pLabelTime = new CLabelAutoClip(m_pVideoTop);
    m_pLabelTime->setObjectName(QStringLiteral("label_time"));
    m_pLabelTime->setStyleSheet(QStringLiteral(
        "color:rgb(197,197,197);font-family:\"微软雅黑\";font-size:13px;padding-left:5px;padding-right:5px;"));
    m_pLabelTime->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pLabelTime->setMinimumWidth(20);
    pTopLayout->addWidget(m_pLabelTime);
    auto* pBadgeHolder = new QWidget(m_pVideoTop);
    pBadgeHolder->setObjectName(QStringLiteral("widget_3"));
    auto* pBadgeLayout = new QHBoxLayout(pBadgeHolder);
    pBadgeLayout->setContentsMargins(0, 0, 0, 0);
    m_pLabelState = new QLabel(pBadgeHolder);
    m_pLabelState->setObjectName(QStringLiteral("label_camerastate"));
    m_pLabelState->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The badge keeps the width of its whole text: the name and the time give way to it.
    m_pLabelState->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pBadgeHolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pBadgeLayout->addWidget(m_pLabelState);
    // Centred at its own height: a small pill, not a block the bar's height.
    pTopLayout->addWidget(pBadgeHolder, 0, Qt::AlignVCenter);
    pTopLayout->addStretch(1);
    pLayout->addWidget(m_pVideoTop);

    m_pStackedVideo = new QStackedWidget(this);
    m_pStackedVideo->setObjectName(QStringLiteral("stackedWidget_video"));
    m_pStackedVideo->setStyleSheet(
        QStringLiteral("QStackedWidget#stackedWidget_video{background-color: rgb(32, 28, 23);}"));
    m_pStackedVideo->setAttribute(Qt::WA_StyledBackground);
    m_pPageVideo = new CWidgetBottomRightTransparent(m_pStackedVideo);
    m_pPageVideo->setObjectName(QStringLiteral("page"));
    auto* pVideoLayout = new QVBoxLayout(m_pPageVideo);
    pVideoLayout->setContentsMargins(0, 0, 0, 0);
    m_pSurface = new CUICameraShowWidget(m_pPageVideo);
    m_pSurface->setObjectName(QStringLiteral("widget_video"));
    pVideoLayout->addWidget(m_pSurface);
    m_pStackedVideo->addWidget(m_pPageVideo);
    m_pPageOverlay = new QWidget(m_pStackedVideo);
    m_pPageOverlay->setObjectName(QStringLiteral("page_2"));
    m_pPageOverlay->setAttribute(Qt::WA_StyledBackground);
    m_pPageOverlay->setStyleSheet(QStringLiteral("QWidget#page_2{background-color: rgb(32, 28, 23);}"));
    // This widget is in no layout of the page: eventFilter gives it its geometry.
    m_pOverlay = new CVideoShowFailWidgetGroupItem(m_pPageOverlay);
    m_pOverlay->setObjectName(QStringLiteral("widget_connecting"));
    m_pOverlay->setFocusPolicy(Qt::NoFocus);
    m_pStackedVideo->addWidget(m_pPageOverlay);
    // A new cell starts on the overlay and stays there until SetState reports playing.
    m_pStackedVideo->setCurrentWidget(m_pPageOverlay);
    pLayout->addWidget(m_pStackedVideo, 1);
    RetranslateUi();

    // The overlay gets its 16:9 box from the page's resize events; without this filter it would
    // keep its initial geometry.
    m_pPageOverlay->installEventFilter(this);
    connect(m_pSurface, &CUICameraShowWidget::signal_videoshowDoubleClick, this,
            &CCameraShowGroupItem::slot_videoshowDoubleClick);
    connect(m_pOverlay, &CVideoShowFailWidgetGroupItem::signal_videoshowDoubleClick, this,
            &CCameraShowGroupItem::slot_videoshowDoubleClick);
    // Paired with HideVideoWindow in the destructor.
    m_pSurface->ShowVideoWindow();
}

CCameraShowGroupItem::~CCameraShowGroupItem() {
    // The surface is still alive here, because Qt deletes child widgets later, in the QWidget base
    // destructor.
    m_pSurface->HideVideoWindow();
}

void CCameraShowGroupItem::RetranslateUi() {
    setWindowTitle(QStringLiteral("CCameraShowGroupItem"));
    m_pLabelName->clear();
    m_pLabelLineTop->clear();
    m_pLabelTime->clear();
    m_pLabelState->clear();
}

// Prefers the ID in the state record and falls back to the stored device info. The fallback keeps
// the ID available after Release, which clears the record's pointer.
QString CCameraShowGroupItem::DeviceID() const {
    return m_stItem.m_pPBaseCameraStateCur ? m_stItem.m_pPBaseCameraStateCur->m_strDeviceID
                                           : m_stItem.m_stDeviceInfo.uid;
}

// Returns null for other kinds. The cell keeps ownership of the overlay, so the pointer must not
// be used once the cell is deleted.
IQZInterface* CCameraShowGroupItem::QueryChildInterface(int iKind) {
    return iKind == DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM ? static_cast<IVideoShowFailWidgetGroupItem*>(m_pOverlay)
                                                             : nullptr;
}

void CCameraShowGroupItem::Release() {
    // Turning is cancelled before the pointers below are cleared, because the bar was given the
    // address of m_stItem and would see them as null.
    if (m_pBottomPanel) {
        m_pBottomPanel->CancelPTZ();
    }
    // The manager deletes the camera's state record and the tile logic right after this call: nothing that
    // reaches the cell before its deletion (a frame picture's late answer) may use them.
    m_stItem.m_pPBaseCameraStateCur = nullptr;
    m_stItem.m_pLogicGroupItem = nullptr;
    // The overlay receives the item through its own setter, so it has to be handed the cleared one
    // as well.
    m_pOverlay->SetCameraShowItem(m_stItem);
    // Hiding a visible cell runs hideEvent, which calls CancelPTZ once more, now with the pointers
    // already null, and hides the bar.
    hide();
    // Later: the call may come from inside one of the cell's own event handlers.
    deleteLater();
}

void CCameraShowGroupItem::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    // Assigns into the existing member, so the address held by the control bar stays valid and
    // shows the new item. The overlay has to be told separately.
    m_stItem = item;
    m_pOverlay->SetCameraShowItem(m_stItem);
}

void CCameraShowGroupItem::SetDeviceInfo(const STRU_DEVICE_INFO& device) {
    m_stItem.m_stDeviceInfo = device;
    m_pLabelName->setText(device.name);
    // A click selects the cell, and its bar holds the camera's controls: screen readers name both by the
    // camera.
    setAccessibleName(device.name);
    // A bar made later takes its title from m_stItem in enterEvent, so nothing is lost when there
    // is none yet.
    if (m_pBottomPanel) {
        m_pBottomPanel->setWindowTitle(device.name);
    }
    m_pOverlay->LoadBkImage(device.hasPincode);
}

// ---- State ----

void CCameraShowGroupItem::SetState(const STRU_CAMERASHOW_STATE_INFO& info) {
    // The range check relies on the order of the enum: connecting is the lowest state handled here
    // and pause the highest. A new state placed between them without its own case would be shown
    // as paused.
    if (info.iState < enum_camerashow_state_connecting || info.iState > enum_camerashow_state_pause) {
        return;  // the inactivity countdown and SD-card states belong to the area and the single view
    }
    // Playing only switches the page. The badge keeps its earlier text until ShowTip is called.
    if (info.iState == enum_camerashow_state_playing) {
        m_pStackedVideo->setCurrentWidget(m_pPageVideo);
        return;
    }
    // The overlay shows first, so that its PIN entry can take the focus.
    m_pStackedVideo->setCurrentWidget(m_pPageOverlay);
    // Marks the states that may keep the last picture, masked, behind their message. Disconnected
    // and not supported leave it false, and info.bFlag must also be set for the picture to be
    // used.
    bool bMaskedFrame = false;
    switch (info.iState) {
    case enum_camerashow_state_connecting:
        m_pOverlay->HideAllPages();
        ShowTip(0, tr("Connecting"));
        bMaskedFrame = true;
        break;
    case enum_camerashow_state_disconnected:
        m_pOverlay->SetPage(3);
        ShowTip(0, tr("disconnected"));
        break;
    case enum_camerashow_state_reconnecting:
        m_pOverlay->SetPage(0);
        ShowTip(0, tr("Connecting"));
        bMaskedFrame = true;
        break;
    case enum_camerashow_state_connectfail:
        m_pOverlay->SetPage(1);
        m_pOverlay->SetConnectFailText(info.bOffline, info.iErrorCode);
        // Offline wins over missing media, and the general failure text is used when neither
        // applies.
        ShowTip(0, info.bOffline             ? tr("Offline")
                   : info.MediaUnavailable() ? globalMediaMissingBadge()
                                             : tr("Unable to connect"));
        bMaskedFrame = true;
        break;
    case enum_camerashow_state_notsupport:
        m_pOverlay->SetPage(2);
        ShowTip(0, tr("not support"));
        break;
    case enum_camerashow_state_cameraoff:
        // Page 1 is shared with the connect-fail state, so the text call that follows is what
        // tells the two apart.
        m_pOverlay->SetPage(1);
        m_pOverlay->SetCameraOffText();
        ShowTip(0, tr("off"));
        bMaskedFrame = true;
        break;
    default:  // paused
        m_pOverlay->SetPage(4);
        ShowTip(0, tr("Pause"));
        bMaskedFrame = true;
        break;
    }
    if (bMaskedFrame && info.bFlag) {
        ShowMaskedLastFrame();
    }
}

// Copies the surface's last frame, paints the mask over the copy and gives it to the overlay.
// Without a valid frame it returns early and the overlay keeps the background it had.
void CCameraShowGroupItem::ShowMaskedLastFrame() {
    QImage picture;
    {
        // The inner block ends the lock before the painting starts, so the surface is held only
        // while the frame is converted or copied.
        CLockedFrame frame(m_pSurface);
        if (!frame.IsValid()) {
            return;
        }
        if (frame.m_bI420) {
            // The cast comes first so that the whole product is computed in size_t, not int. A 640
            // x 360 frame needs 640 * 360 * 4 = 921600 bytes.
            std::vector<unsigned char> rgb(size_t(frame.m_iWidth) * frame.m_iHeight * 4);
            globalI420ToRGB32(I420Picture::Packed(frame.m_pData, frame.m_iWidth, frame.m_iHeight), rgb.data());
            // QImage only wraps the buffer it is given, and rgb is destroyed at the end of this
            // branch, so the copy is required.
            picture = QImage(rgb.data(), frame.m_iWidth, frame.m_iHeight, QImage::Format_RGB32).copy();
        } else {
            // A deep copy: the mask must never reach the surface's own frame (snapshots, thumbnails).
            picture = QImage(frame.m_pData, frame.m_iWidth, frame.m_iHeight, QImage::Format_RGB32).copy();
        }
    }
    QPainter painter(&picture);
    // Drawing into a target rectangle stretches the mask to the frame's size, whatever the
    // resolution.
    painter.drawImage(QRect(0, 0, picture.width(), picture.height()),
                      QImage(QStringLiteral(":/QZClient/Resources/videodefault_mask.png")));
    // Painting ends before the hand-over because Qt makes a deep copy of an image that still has
    // an active painter.
    painter.end();
    m_pOverlay->SetBkImage(picture);
}

void CCameraShowGroupItem::SaveLastFrame() {
    // The lock is held until the method returns, so the frame cannot be unlocked while its bytes
    // are being copied below.
    CLockedFrame frame(m_pSurface);
    if (!frame.IsValid() || frame.m_iSize <= 0) {
        return;
    }
    // A camera with a PIN (or one the session does not know) is never kept as a thumbnail.
    if (CQZUserInfoMgr::GetInstance()->GetDeviceHasPinCode(DeviceID())) {
        return;
    }
    auto* pImages = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
    if (!pImages) {
        return;
    }
    // QByteArray copies the bytes, so the saved data does not depend on the lock. They are passed
    // in the surface's own format, and the last argument says which one it is.
    pImages->SaveCameraOneFrame(DeviceID(), QByteArray(reinterpret_cast<const char*>(frame.m_pData), frame.m_iSize),
                                frame.m_iWidth, frame.m_iHeight, frame.m_bI420);
}

// Sets only the text, not the page, and ignores the first argument. The last percent sign has no
// digit after it, so it stays literal: 45 gives the message followed by "45%".
void CCameraShowGroupItem::SetConnectProgress(QString, int iPercent) {
    m_pOverlay->SetConnectingText(QStringLiteral("%1%2%").arg(tr("Establishing a secure channel...")).arg(iPercent));
}

void CCameraShowGroupItem::ShowTip(int iKind, QString strText) {
    // The check also guards the array index: a kind other than 0 or 1 gets an empty style sheet.
    m_pLabelState->setStyleSheet(iKind == 0 || iKind == 1 ? QString::fromUtf8(kBadgeStyles[iKind]) : QString());
    m_pLabelState->setText(strText);
}

// Kind 0 hides the time and the line before it; another value shows both. A time of 09:05:07 reads
// "09:05:07 live" in English.
void CCameraShowGroupItem::SetTimeLabel(int iKind, QDateTime time) {
    const bool bShow = iKind != 0;
    m_pLabelLineTop->setVisible(bShow);
    m_pLabelTime->setVisible(bShow);
    if (bShow) {
        m_pLabelTime->setText(time.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + tr("live"));
    }
}

// ---- Controls kept for the bar ----

void CCameraShowGroupItem::SetPlayButtonState(bool bPlaying) {
    // The value is kept even when there is a bar, because enterEvent reads these members when it
    // builds one. A control that is only forwarded would be lost before that.
    m_bPlayState = bPlaying;
    if (m_pBottomPanel) {
        m_pBottomPanel->SetPlayState(bPlaying);
    }
}

void CCameraShowGroupItem::SetListenButtonState(bool bListening) {
    m_bListenState = bListening;
    if (m_pBottomPanel) {
        m_pBottomPanel->SetListenState(bListening);
    }
}

void CCameraShowGroupItem::EnableControls(bool bEnable) {
    m_bControlsEnabled = bEnable;
    if (m_pBottomPanel) {
        m_pBottomPanel->EnableControls(bEnable);
    }
    // Disabling also hides the time. Enabling does not bring it back; that takes another
    // SetTimeLabel call with a non-zero kind.
    if (!bEnable) {
        SetTimeLabel(0, QDateTime());
    }
}

// Despite its name this drives the play and pause buttons; the listen button is handled by
// EnableListenButton.
void CCameraShowGroupItem::EnableListenButtons(bool bEnable) {
    m_bPlayPauseEnabled = bEnable;
    if (m_pBottomPanel) {
        m_pBottomPanel->EnablePlayPauseButtons(bEnable);
    }
}

void CCameraShowGroupItem::EnableListenButton(bool bEnable) {
    if (m_pBottomPanel) {
        m_pBottomPanel->EnableListenButtons(bEnable);
    }
}

void CCameraShowGroupItem::SetFullScreenMark(bool bFullScreen) {
    // Double-clicking asks for the opposite of this flag, so it has to follow the cell's real
    // full-screen state.
    m_bFullScreen = bFullScreen;
    if (m_pBottomPanel) {
        m_pBottomPanel->SetFullScreenState(bFullScreen);
    }
}

void CCameraShowGroupItem::OnKeyEvent(int iKey, bool bPressed) {
    // Keys 0 to 3 become the bar's directions 1 to 4, so key 2 is sent as 3. Other keys, and keys
    // that come before the bar exists, are ignored.
    if (iKey >= 0 && iKey <= 3 && m_pBottomPanel) {
        m_pBottomPanel->OnPTZKey(bPressed, iKey + 1);
    }
}

bool CCameraShowGroupItem::IsPTZMoving() {
    return m_pBottomPanel && m_pBottomPanel->IsPTZMoving();
}

// ---- Surface ----

void CCameraShowGroupItem::SetStreamRate(int iKBPerSecond) {
    m_pSurface->SetSpeed(iKBPerSecond);
}

void CCameraShowGroupItem::OnVideoFrame(const I420Picture& picture) {
    // The surface gets the frame even while the overlay is showing; the page on top makes no
    // difference here.
    m_pSurface->SetFrame(picture);
    ++m_iFrameCount;
}

void CCameraShowGroupItem::SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) {
    m_pSurface->SetCameraInfoTexts(strEngine, strConnectType, strEngineID);
}

void CCameraShowGroupItem::ToggleCameraInfo() {
    m_pSurface->ToggleCameraInfo();
}

// ---- Tips ----

CUICameraVideoShowCommonTip* CCameraShowGroupItem::CommonTip() {
    // Made on first use and again after slot_DestoryUICommonTip has cleared the pointer. Text tips
    // and seek tips share this one object, so a new tip replaces the one on show.
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CCameraShowGroupItem::slot_DestoryUICommonTip);
    }
    return m_pCommonTip;
}

void CCameraShowGroupItem::ShowCommonTip(QString strText) {
    CUICameraVideoShowCommonTip* pTip = CommonTip();
    // The content is set before placing, because PlaceCommonTip takes the height from the tip's
    // current size.
    pTip->SetTipText(strText);
    PlaceCommonTip();
    pTip->StartHideTimer(kTextTipMs);
    pTip->show();
}

void CCameraShowGroupItem::ShowSDCardSeekTip(const QDateTime& time, bool bForward, bool bAtLimit) {
    CUICameraVideoShowCommonTip* pTip = CommonTip();
    pTip->SetSDCardSeekTip(time, bForward, bAtLimit);
    PlaceCommonTip();
    pTip->StartHideTimer(kSeekTipMs);
    pTip->show();
}

void CCameraShowGroupItem::PlaceCommonTip() {
    if (!m_pCommonTip) {
        return;
    }
    const QPoint ptVideo = m_pStackedVideo->mapToGlobal(QPoint(0, 0));
    // Centres a tip as wide as the cell over the video. With stack and cell both 640 wide the
    // offset is 0, and the tip starts at the video's left edge.
    const int iLeft = ptVideo.x() + (m_pStackedVideo->width() - width()) / 2;
    m_pCommonTip->setGeometry(iLeft, ptVideo.y(), width(), m_pCommonTip->GetTipSize().height());
}

void CCameraShowGroupItem::slot_DestoryUICommonTip() {
    if (!m_pCommonTip) {
        return;
    }
    // The member is cleared before the tip is closed, so a repeated signal during CloseDialog
    // stops at the null check above, and the next tip gets a new object.
    CUICameraVideoShowCommonTip* pTip = m_pCommonTip;
    m_pCommonTip = nullptr;
    pTip->CloseDialog();
}

// ---- Control bar ----

void CCameraShowGroupItem::PlaceBottomPanel() {
    if (m_pBottomPanel) {
        // The bar covers the lowest kBarHeight pixels of the cell, converted to screen
        // coordinates.
        m_pBottomPanel->setGeometry(QRect(mapToGlobal(QPoint(0, height() - kBarHeight)), QSize(width(), kBarHeight)));
    }
}

void CCameraShowGroupItem::RefreshControls() {
    PlaceCommonTip();
    PlaceBottomPanel();
}

// Builds the bar on the first entry and hands it the states collected so far, then places and
// shows it on each entry. A new state that is kept in a member must be added to the hand-over
// here.
void CCameraShowGroupItem::enterEvent(QEnterEvent* pEvent) {
    if (!m_pBottomPanel) {
        m_pBottomPanel = new CCameraShowGroupItemBottomPanel(&m_stItem, this);
        m_pBottomPanel->setWindowTitle(m_stItem.m_stDeviceInfo.name);
        STRU_DEVICE_INFO device;
        // Whether the camera can turn is taken from the session's device data, not from the copy
        // in m_stItem.
        CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(DeviceID(), &device);
        m_pBottomPanel->SetPTZSupported(device.IsPTZModel());
        m_pBottomPanel->ShowPTZButton(device.IsPTZModel());
        m_pBottomPanel->SetPlayState(m_bPlayState);
        m_pBottomPanel->SetListenState(m_bListenState);
        m_pBottomPanel->EnableControls(m_bControlsEnabled);
        m_pBottomPanel->EnablePlayPauseButtons(m_bPlayPauseEnabled);
        m_pBottomPanel->SetFullScreenState(m_bFullScreen);
        connect(m_pBottomPanel, &CCameraShowGroupItemBottomPanel::signal_mouseLeaveMe, this,
                &CCameraShowGroupItem::slot_mouseleaveBottomPanel);
        globalKeepCameraShowTipPlaced(m_pBottomPanel, [this] { PlaceBottomPanel(); });
    }
    PlaceBottomPanel();
    m_pBottomPanel->ShowBar();
    QWidget::enterEvent(pEvent);
}

void CCameraShowGroupItem::leaveEvent(QEvent* pEvent) {
    // The bar lies over the cell, so moving onto it counts as leaving the cell. Hiding it then
    // would put the cursor back on the cell and show the bar again, in a loop.
    if (m_pBottomPanel && !m_pBottomPanel->frameGeometry().contains(QCursor::pos())) {
        m_pBottomPanel->hide();
    }
    QWidget::leaveEvent(pEvent);
}

void CCameraShowGroupItem::slot_mouseleaveBottomPanel() {
    // The counterpart of leaveEvent: the bar stays while the cursor is still over the cell, so it
    // goes only when the cursor is outside both.
    if (m_pBottomPanel && !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos())) {
        m_pBottomPanel->hide();
    }
    if (auto* pLiveArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN)) {
        pLiveArea->HideTopHelpIfCursorOutside();
    }
}

// ---- Selection and full screen ----

void CCameraShowGroupItem::SetSelected(bool bSelected, bool bTakeFocus) {
    // Only the newly selected cell takes the focus: the one left behind would otherwise pass through a
    // focus-in, which empties its PIN entry.
    if (bSelected && bTakeFocus) {
        // The focus change can run focusInEvent, which already calls the overlay. The call below
        // is still needed when the cell had the focus before, because Qt then sends no focus-in.
        setFocus(Qt::OtherFocusReason);
    }
    if (bSelected) {
        m_pOverlay->FocusPinCodeOnSelect(true, bTakeFocus);
    } else if (m_pBottomPanel) {
        m_pBottomPanel->LeavePTZMode(false);
    }
}

void CCameraShowGroupItem::slot_videoshowDoubleClick() {
    // Only asks the manager for the change; m_bFullScreen itself is updated through
    // SetFullScreenMark.
    CCameraShowMgr::GetInstance()->SetGroupItemFullScreen(DeviceID(), !m_bFullScreen);
}

// Gives the largest 16:9 box that fits, centred. A page of 800 x 400 is too wide: the box is 711 x
// 400 at x = (800 - 711 + 1) / 2 = 45. A page of 400 x 300 is too tall: the box is 400 x 225 at y
// = 38. A height of 0 is treated as 16:9 to avoid dividing by zero.
QRect CCameraShowGroupItem::OverlayBox(int iWidth, int iHeight) {
    const float fRatio16x9 = 1.7777778f;
    const float fRatio = iHeight > 0 ? float(iWidth) / float(iHeight) : fRatio16x9;
    if (fRatio > fRatio16x9) {
        const int iBoxWidth = int(float(iHeight) * fRatio16x9);
        return QRect((iWidth - iBoxWidth + 1) / 2, 0, iBoxWidth, iHeight);
    }
    const int iBoxHeight = 9 * iWidth / 16;
    return QRect(0, (iHeight - iBoxHeight + 1) / 2, iWidth, iBoxHeight);
}

// ---- Events ----

bool CCameraShowGroupItem::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pPageOverlay && pEvent->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(pEvent)->size();
        // The cover is the part of the bar that reaches into the box. On a 400 x 300 page the box
        // ends at 38 + 225 = 263, leaving 37 pixels below it, so the cover is kBarHeight - 37, or
        // 0 if the bar fits in that gap.
        const QRect box = OverlayBox(size.width(), size.height());
        // The page ends at the cell's bottom, over which the control bar lies when it shows.
        m_pOverlay->SetBarCover(std::max(0, kBarHeight - (size.height() - box.y() - box.height())));
        m_pOverlay->setGeometry(box);
    }
    // The event is only observed: the base class returns false, so the page still handles its own
    // resize.
    return QWidget::eventFilter(pWatched, pEvent);
}

void CCameraShowGroupItem::mousePressEvent(QMouseEvent* pEvent) {
    CCameraShowMgr::GetInstance()->SetSelectedGroupItem(DeviceID(), 1);
    // The base class ignores the press, so it goes on to the parent widget as well.
    QWidget::mousePressEvent(pEvent);
}

void CCameraShowGroupItem::focusInEvent(QFocusEvent* pEvent) {
    // Also runs when the window becomes active again with this cell focused, not only after a
    // click.
    m_pOverlay->FocusPinCodeOnSelect(true, true);
    QWidget::focusInEvent(pEvent);
}

void CCameraShowGroupItem::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    // Bar and tip do not follow the cell by themselves, so their screen positions are worked out
    // again here and in moveEvent.
    RefreshControls();
    if (parentWidget()) {
        parentWidget()->update();
    }
}

void CCameraShowGroupItem::moveEvent(QMoveEvent* pEvent) {
    QWidget::moveEvent(pEvent);
    RefreshControls();
    if (parentWidget()) {
        parentWidget()->update();
    }
}

void CCameraShowGroupItem::hideEvent(QHideEvent* pEvent) {
    // A hidden cell cannot get the key release any more: its camera must not go on turning.
    if (m_pBottomPanel) {
        m_pBottomPanel->CancelPTZ();
        // Qt does not hide a separate window together with its parent widget, so the bar has to be
        // hidden explicitly.
        m_pBottomPanel->hide();
    }
    QWidget::hideEvent(pEvent);
}

void CCameraShowGroupItem::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    } else if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow() && m_pBottomPanel) {
        // The window lost the keyboard: a held arrow key's release will not come.
        m_pBottomPanel->CancelPTZ();
    }
    QWidget::changeEvent(pEvent);
}
