/*
 * One camera tile of the live view: a top bar with name, state and buttons, the picture, and a
 * bottom bar that changes between live and card playback. The tile logic behind Logic() holds the
 * playback state; the button slots pass clicks to it, and setters such as SetState, SetPlayMode
 * and SetListenButtonState put the outcome on screen. SetState picks the page in front of the
 * video stack and decides which floating popups may stay; PlacePopups lines the popups up with the
 * video area in screen coordinates. The item must be set before SetDeviceInfo, and after Release
 * the logic and the state record must not be touched, which is why the slots test Logic() before
 * they use it.
 */
#include "CameraShowOne.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "CameraShowMgr.h"
#include "CameraShowSDCardControl.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "I420ToRGB32.h"
#include "LabelAutoClip.h"
#include "MenuSelect.h"
#include "QZClientDAMgr.h"
#include "SpriteButtonStyle.h"
#include "SurfaceFrameImage.h"
#include "TransparentWidgets.h"
#include "UIADWidgets.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraPTZDirection.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UICameraShowPromptForm.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "VideoShowFailWidgetOne.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUICloudStorageList.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMain.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// A bare declaration without a selector: both bars wrap it in a rule for their own object name,
// which keeps the colour from spreading to the widgets inside them.
const char* const kBarStyle = "background-color:rgb(63, 55, 46);";

const QString kRes = ":/QZClient/Resources/";
const QString kLocalRecordRes = ":/LocalRecord/Resources/LocalRecord/";

// A 28-px button of four frames side by side: checked, hover and pressed, normal, disabled.
QString CheckableSpriteStyle(const QString& strImage) {
    // The four border-image numbers cut from the top, right, bottom and left of a 112-px strip. "0
    // 28 0 56" cuts 28 px on the right and 56 on the left, which leaves pixels 56 to 84, the third
    // frame. Rules of equal weight are settled by order, so checked wins over hover and disabled
    // wins over checked; moving a rule changes which picture shows. One arg() call fills in all
    // the %1 marks.
    return QString(
               "QPushButton{border-image:url(%1) 0 28 0 56;border:none;}"
               "QPushButton:hover,QPushButton:pressed{border-image:url(%1) 0 56 0 28;}"
               "QPushButton:checked{border-image:url(%1) 0 84 0 0;}"
               "QPushButton:disabled{border-image:url(%1) 0 0 0 84;}")
        .arg(strImage);
}

}  // namespace

// BuildForm runs first because the connections below use the widgets it creates.
CCameraShowOne::CCameraShowOne(QWidget* parent) : QWidget(parent) {
    BuildForm();
    connect(m_pMute, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickMute);
    connect(m_pStopListen, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickStopListen);
    connect(m_pShowFullScreen, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickShowFullScreen);
    connect(m_pShowNormal, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickShowNormal);
    connect(m_pVideoClose, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickVideoClose);
    connect(m_pPlay, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickVideoPlay);
    connect(m_pPause, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickVideoPause);
    connect(m_pResolution, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickVideoResolution);
    connect(m_pChangeSpeed, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickSDCardPlaySelectSpeed);
    connect(m_pSDCard, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickSDCard);
    connect(m_pCloudStorage, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickCloudStorage);
    connect(m_pSDCardBackOff, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickSDCardBackOff);
    connect(m_pCalendar, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickSDCardCalendar);
    connect(m_pSnapCamera, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickSnapCamera);
    // Connected to toggled, not clicked: toggled also fires when code calls setChecked(false), as
    // ClosePopups, SetState, SetPlayMode and Release do, so the slot hears of those changes as
    // well.
    connect(m_pPTZ, &QPushButton::toggled, this, &CCameraShowOne::slot_btnTogglePTZDirection);
    connect(m_pLocalRecord, &QPushButton::clicked, this, &CCameraShowOne::slot_btnClickLocalRecord);
    // Either the video or the overlay is in front, so both report a double click to the same slot
    // and full screen works whatever the tile shows.
    connect(m_pVideo, &CUICameraShowWidget::signal_videoshowDoubleClick, this,
            &CCameraShowOne::slot_videoshowDoubleClick);
    connect(m_pOverlay, &CVideoShowFailWidgetOne::signal_videoshowDoubleClick, this,
            &CCameraShowOne::slot_videoshowDoubleClick);
    // These two are sized by a stack and a layout, at moments when this view itself may get no
    // resize event. eventFilter watches them to refit the overlay and the camera name.
    m_pOverlayPage->installEventFilter(this);
    m_pTopLeft->installEventFilter(this);

    // Hidden at the start; the talk control is not offered in this build. The MicroSD Card and cloud
    // buttons show with live mode, the pan-tilt button for a pan-tilt camera (SetDeviceInfo).
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pStopListen), static_cast<QWidget*>(m_pShowNormal), static_cast<QWidget*>(m_pPlay),
          static_cast<QWidget*>(m_pTalk), static_cast<QWidget*>(m_pSDCard), static_cast<QWidget*>(m_pCloudStorage),
          static_cast<QWidget*>(m_pPTZ), m_pLine}) {
        // An explicit hide keeps a widget hidden when its parent is shown later. Of the pairs that
        // share a grid cell this leaves m_pMute, m_pShowFullScreen and m_pPause visible: sound
        // off, in the window, playing.
        pWidget->hide();
    }
    // Holds until SetDeviceInfo calls SetPlayMode(0), which turns to the live page.
    m_pBottomLeft->setCurrentWidget(m_pSDCardControl);
    m_pVideo->ShowVideoWindow();
}

// Popups are closed while the members and connections are still whole, before the base class
// deletes the children. Unchecking the pan-tilt button still runs its toggled slot here.
// HideVideoWindow is the counterpart of ShowVideoWindow in the constructor.
CCameraShowOne::~CCameraShowOne() {
    CloseInactivityNotice();
    ClosePauseAdvert();
    CloseCommonTip();
    m_pPTZ->setChecked(false);
    ClosePTZPad();
    m_pVideo->HideVideoWindow();
}

// Stacks three rows without gaps: two bars of 64 px and between them the video stack, which has
// the stretch and takes the remaining height. At the starting size of 907 x 417 that leaves 417 -
// 128 = 289 px for the picture. Parents own what is created here, so nothing is deleted by hand.
void CCameraShowOne::BuildForm() {
    setObjectName("CCameraShowOne");
    resize(907, 417);
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(0, 0, 0, 0);
    pMain->setSpacing(0);

    // ---- top bar ----
    auto* pTop = new QWidget(this);
    pTop->setObjectName("widget_videotop");
    pTop->setFixedHeight(64);
    pTop->setAttribute(Qt::WA_StyledBackground);
    pTop->setStyleSheet(QString("QWidget#widget_videotop{%1}").arg(kBarStyle));
    auto* pTopLayout = new QHBoxLayout(pTop);
    pTopLayout->setContentsMargins(0, 0, 0, 0);
    pTopLayout->setSpacing(0);

    m_pTopLeft = new QWidget(pTop);
    m_pTopLeft->setObjectName("widget_videotop_left");
    auto* pLeft = new QHBoxLayout(m_pTopLeft);
    pLeft->setContentsMargins(10, 0, 0, 0);
    m_pName = new CLabelAutoClip(m_pTopLeft);
    m_pName->setObjectName("label_videocameraname");
    m_pName->setStyleSheet("color:rgb(210, 210, 210);font-family:\"微软雅黑\";font-size:13px;padding-right:5px;");
    m_pTopLine = new QWidget(m_pTopLeft);
    m_pTopLine->setObjectName("widget_TopLine");
    m_pTopLine->setFixedSize(1, 15);
    m_pTopLine->setAttribute(Qt::WA_StyledBackground);
    m_pTopLine->setStyleSheet("background-color:rgb(197, 197, 197);");
    m_pTime = new QLabel(m_pTopLeft);
    m_pTime->setObjectName("label_time");
    m_pTime->setStyleSheet(
        "color:rgb(197, 197, 197);font-family:\"微软雅黑\";font-size:13px;padding-left:5px;padding-right:5px;");
    m_pState = new QLabel(m_pTopLeft);
    m_pState->setObjectName("label_camerastate");
    m_pState->setStyleSheet(
        "color:rgb(255,255,255);font-family:\"微软雅黑\";font-size:11px;border-radius:5px;"
        "padding-left:5px;padding-right:5px;padding-top:2px;padding-bottom:2px;"
        "background-color:rgb(29, 187, 173);");
    // Made without MakeButton because it shows text, which SetSDCardSummaryText supplies.
    // SetPlayMode shows it in card playback and hides it in live mode.
    m_pCalendar = new QPushButton(m_pTopLeft);
    m_pCalendar->setObjectName("pushButton_SDCard_Calendar");
    m_pCalendar->setMinimumSize(220, 30);
    m_pCalendar->setStyleSheet(
        "QPushButton{background-color:rgb(91, 84, 77);color:rgb(210, 210, 210);font-family:\"微软雅黑\";"
        "font-size:12px;border-radius:5px;background-position:right center;}"
        "QPushButton:hover,QPushButton:pressed{background-color:rgba(255,255,255,70%);color:rgba(0,0,0,90%);}");
    // The order of the list is the order on screen from left to right. The casts give the braced
    // list a single element type; a mix of pointer types would not compile.
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pName), m_pTopLine, static_cast<QWidget*>(m_pTime),
                             static_cast<QWidget*>(m_pState)}) {
        pLeft->addWidget(pWidget, 0, Qt::AlignVCenter);
    }
    pLeft->addSpacing(10);
    pLeft->addWidget(m_pCalendar, 0, Qt::AlignVCenter);
    pLeft->addStretch(1);
    // Gets what the fixed 200-px block on the right leaves, 707 px in a 907-px tile.
    // UpdateNameWidth shares out this width.
    pTopLayout->addWidget(m_pTopLeft, 1);

    auto* pTopRight = new QWidget(pTop);
    pTopRight->setObjectName("widget_videotop_right");
    pTopRight->setFixedWidth(200);
    auto* pRight = new QHBoxLayout(pTopRight);
    pRight->setContentsMargins(0, 0, 20, 0);
    pRight->addStretch(1);
    m_pCloudStorage = MakeButton("pushButton_CloudStorage", tr("Cloud Videos"), pTopRight);
    m_pCloudStorage->setStyleSheet(globalSpriteButtonStyle(kRes + "Camera_btn_CloudStorage.png", 26));
    m_pSDCard = MakeButton("pushButton_SDCard", tr("MicroSD Card"), pTopRight);
    m_pSDCard->setStyleSheet(globalSpriteButtonStyle(kRes + "Camera_btn_SDCard.png", 26));
    // Back to live and close lie in the same grid cell. They would cover each other if both were
    // visible, so SetPlayMode shows one and hides the other.
    auto* pCloseHolder = new QWidget(pTopRight);
    pCloseHolder->setObjectName("widget_closelive_or_closesdcard");
    auto* pCloseGrid = new QGridLayout(pCloseHolder);
    pCloseGrid->setContentsMargins(0, 0, 0, 0);
    m_pSDCardBackOff = MakeButton("pushButton_SDCardBackOff", tr("Go back to live"), pCloseHolder);
    m_pSDCardBackOff->setStyleSheet(globalBackToLiveButtonStyle());
    m_pVideoClose = MakeButton("pushButton_videoclose", tr("Close Live Window"), pCloseHolder);
    m_pVideoClose->setStyleSheet(globalSpriteButtonStyle(kRes + "camerashow_closevideo.png", 26));
    pCloseGrid->addWidget(m_pSDCardBackOff, 0, 0);
    pCloseGrid->addWidget(m_pVideoClose, 0, 0);
    for (QPushButton* pButton : {m_pCloudStorage, m_pSDCard, m_pVideoClose}) {
        pButton->setFixedSize(26, 26);
    }
    for (QPushButton* pButton : {m_pCloudStorage, m_pSDCard, m_pSDCardBackOff, m_pVideoClose}) {
        pButton->setMinimumSize(26, 26);
        pButton->setFocusPolicy(Qt::ClickFocus);
    }
    // Has to follow the loop above: setFixedSize sets minimum and maximum, and a later
    // setMinimumSize(26, 26) would let a tight layout squeeze this button below 80 px.
    m_pSDCardBackOff->setFixedSize(80, 26);  // the size of its images
    pRight->addWidget(m_pCloudStorage);
    pRight->addWidget(m_pSDCard);
    pRight->addWidget(pCloseHolder);
    pTopLayout->addWidget(pTopRight);
    pMain->addWidget(pTop);

    // ---- video ----
    m_pVideoStack = new QStackedWidget(this);
    m_pVideoStack->setObjectName("stackedWidget_video");
    auto* pVideoPage = new CWidgetBottomRightTransparent(m_pVideoStack);
    pVideoPage->setObjectName("page");
    auto* pVideoLayout = new QVBoxLayout(pVideoPage);
    pVideoLayout->setContentsMargins(0, 0, 0, 0);
    m_pVideo = new CUICameraShowWidget(pVideoPage);
    m_pVideo->setObjectName("widget_video");
    pVideoLayout->addWidget(m_pVideo);
    m_pOverlayPage = new QWidget(m_pVideoStack);
    m_pOverlayPage->setObjectName("page_2");
    m_pOverlayPage->setAttribute(Qt::WA_StyledBackground);
    m_pOverlayPage->setStyleSheet("QWidget#page_2{background-color:rgb(32, 28, 23);}");
    // Sits in no layout: FitOverlay sets its geometry by hand to keep it at 16:9, whenever the
    // page around it is resized.
    m_pOverlay = new CVideoShowFailWidgetOne(m_pOverlayPage);
    m_pOverlay->setObjectName("widget_connecting");
    // The order matters: the picture becomes index 0, and SetState turns back to it by that
    // number.
    m_pVideoStack->addWidget(pVideoPage);
    m_pVideoStack->addWidget(m_pOverlayPage);
    m_pVideoStack->setCurrentIndex(0);
    pMain->addWidget(m_pVideoStack, 1);

    // ---- bottom bar ----
    auto* pBottom = new QWidget(this);
    pBottom->setObjectName("widget_videobottom");
    pBottom->setFixedHeight(64);
    pBottom->setAttribute(Qt::WA_StyledBackground);
    pBottom->setStyleSheet(QString("QWidget#widget_videobottom{%1}").arg(kBarStyle));
    auto* pBottomLayout = new QHBoxLayout(pBottom);
    pBottomLayout->setContentsMargins(0, 0, 0, 0);
    m_pBottomLeft = new QStackedWidget(pBottom);
    m_pBottomLeft->setObjectName("stackedWidget_videobottom_left");
    m_pLivePage = new QWidget(m_pBottomLeft);
    m_pLivePage->setObjectName("page_live");
    auto* pLiveLayout = new QHBoxLayout(m_pLivePage);
    pLiveLayout->setContentsMargins(30, 0, 0, 0);
    auto* pPlayPause = new QWidget(m_pLivePage);
    pPlayPause->setObjectName("widget_playpause");
    auto* pPlayPauseGrid = new QGridLayout(pPlayPause);
    pPlayPauseGrid->setContentsMargins(0, 0, 0, 0);
    m_pPause = MakeButton("pushButton_videoPause", tr("Pause"), pPlayPause);
    m_pPause->setStyleSheet(globalSpriteButtonStyle(kRes + "video_pause.png", 26));
    m_pPlay = MakeButton("pushButton_videoPlay", tr("Play"), pPlayPause);
    m_pPlay->setStyleSheet(globalSpriteButtonStyle(kRes + "video_play.png", 26));
    // Pause and Play share one cell; SetPlayButtonState keeps one of them visible in live mode.
    for (QPushButton* pButton : {m_pPause, m_pPlay}) {
        pButton->setFixedSize(26, 26);
        pButton->setCursor(Qt::PointingHandCursor);
        pPlayPauseGrid->addWidget(pButton, 0, 0);
    }
    pLiveLayout->addWidget(pPlayPause);
    pLiveLayout->addStretch(1);
    m_pSDCardControl = new CCameraShowSDCardControl(m_pBottomLeft);
    m_pSDCardControl->setObjectName("page_SDCard");
    m_pBottomLeft->addWidget(m_pLivePage);
    m_pBottomLeft->addWidget(m_pSDCardControl);
    pBottomLayout->addWidget(m_pBottomLeft, 1);

    auto* pBottomRight = new QWidget(pBottom);
    pBottomRight->setObjectName("widget_videobottom_right");
    auto* pBR = new QHBoxLayout(pBottomRight);
    pBR->setContentsMargins(0, 0, 20, 0);
    m_pLocalRecord = MakeButton("pushButton_localRecord", tr("Recording"), pBottomRight);
    // The checked state doubles as the sign that a recording is running. EnableControls and
    // EnableControlsByMask read it to lock the quality button and to keep this one usable.
    m_pLocalRecord->setCheckable(true);
    m_pSnapCamera = MakeButton("pushButton_snapCamera", tr("Taking photo"), pBottomRight);
    m_pTalk = MakeButton("pushButton_duijiang", QString(), pBottomRight);
    m_pPTZ = MakeButton("pushButton_PTZDirection", tr("Navigation Control"), pBottomRight);
    m_pPTZ->setCheckable(true);
    m_pLocalRecord->setStyleSheet(CheckableSpriteStyle(kLocalRecordRes + "Camera_btn_localrecord_recordvideo.png"));
    m_pSnapCamera->setStyleSheet(CheckableSpriteStyle(kLocalRecordRes + "Camera_btn_localrecord_snapimage.png"));
    m_pPTZ->setStyleSheet(CheckableSpriteStyle(kLocalRecordRes + "Camera_btn_PTZDirection.png"));
    for (QPushButton* pButton : {m_pLocalRecord, m_pSnapCamera, m_pPTZ}) {
        pButton->setFixedSize(28, 28);
        pButton->setCursor(Qt::PointingHandCursor);
    }
    m_pLine = new QWidget(pBottomRight);
    m_pLine->setObjectName("widget_Line");
    m_pLine->setFixedSize(1, 20);
    m_pLine->setAttribute(Qt::WA_StyledBackground);
    m_pLine->setStyleSheet("background-color:rgb(120, 115, 109);");
    const QString strTextButton =
        "QPushButton{border:1px solid rgb(196, 196, 196);color:rgb(196, 196, 196);font-family:\"微软雅黑\";"
        "font-size:12px;background:transparent;}"
        "QPushButton:disabled{border-color:rgb(120, 115, 109);color:rgb(120, 115, 109);}";
    m_pChangeSpeed = MakeButton("pushButton_changeSpeed", QString(), pBottomRight);
    m_pChangeSpeed->setMinimumSize(40, 20);
    m_pChangeSpeed->setStyleSheet(strTextButton);
    // Shows the speed, which screen readers read as its description (SetSpeedText), under a name that stays.
    m_pChangeSpeed->setAccessibleName(tr("Playback speed"));
    m_pResolution = MakeButton("pushButton_videoResolution", tr("Quality"), pBottomRight);
    m_pResolution->setMinimumSize(40, 20);
    m_pResolution->setStyleSheet(strTextButton);
    auto* pListen = new QWidget(pBottomRight);
    pListen->setObjectName("widget");
    auto* pListenGrid = new QGridLayout(pListen);
    pListenGrid->setContentsMargins(0, 0, 0, 0);
    // The pair is told apart by the present state, the tooltips by what a click does: m_pMute is
    // seen while the sound is off and a click on it turns listening on, and m_pStopListen is seen
    // while the sound is on and turns it off.
    m_pStopListen = MakeButton("pushButton_stopListen", tr("Mute"), pListen);
    m_pStopListen->setStyleSheet(globalSpriteButtonStyle(kRes + "video_unmute.png", 20));
    m_pMute = MakeButton("pushButton_mute", tr("Unmute"), pListen);
    m_pMute->setStyleSheet(globalSpriteButtonStyle(kRes + "video_mute.png", 20));
    auto* pScreen = new QWidget(pBottomRight);
    pScreen->setObjectName("widget_2");
    auto* pScreenGrid = new QGridLayout(pScreen);
    pScreenGrid->setContentsMargins(0, 0, 0, 0);
    m_pShowNormal = MakeButton("pushButton_ShowNormal", tr("Restore"), pScreen);
    m_pShowNormal->setStyleSheet(globalSpriteButtonStyle(kRes + "video_restore.png", 20));
    m_pShowFullScreen = MakeButton("pushButton_ShowFullScreen", tr("Full screen"), pScreen);
    m_pShowFullScreen->setStyleSheet(globalSpriteButtonStyle(kRes + "video_fullscree.png", 20));
    // NoFocus lets a click on these buttons leave the keyboard focus where it was.
    for (QPushButton* pButton : {m_pStopListen, m_pMute, m_pShowNormal, m_pShowFullScreen}) {
        pButton->setFixedSize(20, 20);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setCursor(Qt::PointingHandCursor);
    }
    pListenGrid->addWidget(m_pStopListen, 0, 0);
    pListenGrid->addWidget(m_pMute, 0, 0);
    pScreenGrid->addWidget(m_pShowNormal, 0, 0);
    pScreenGrid->addWidget(m_pShowFullScreen, 0, 0);
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pLocalRecord), static_cast<QWidget*>(m_pSnapCamera), static_cast<QWidget*>(m_pTalk),
          static_cast<QWidget*>(m_pPTZ), m_pLine, static_cast<QWidget*>(m_pChangeSpeed),
          static_cast<QWidget*>(m_pResolution), pListen, pScreen}) {
        pBR->addWidget(pWidget);
    }
    pBottomLayout->addWidget(pBottomRight);
    pMain->addWidget(pBottom);
}

void CCameraShowOne::SetSpeedText(const QString& strSpeed) {
    m_pChangeSpeed->setText(strSpeed);
    m_pChangeSpeed->setAccessibleDescription(strSpeed);
}

// The parent owns the button. Size, style and place in a layout are left to the caller, so a new
// button needs those steps as well.
QPushButton* CCameraShowOne::MakeButton(const QString& strName, const QString& strToolTip, QWidget* pParent) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(strName);
    // The buttons show pictures only: their tooltip is also the name a screen reader gives them.
    globalSetControlWords(pButton, strToolTip);
    return pButton;
}

// The state record's ID comes first; the uid of the item's device info stands in when no record is
// linked.
QString CCameraShowOne::DeviceID() const {
    return m_stItem.m_pPBaseCameraStateCur ? m_stItem.m_pPBaseCameraStateCur->m_strDeviceID
                                           : m_stItem.m_stDeviceInfo.uid;
}

// A guarded pointer: it turns null by itself when the notice is deleted, so callers must test the
// result and not keep it.
QWidget* CCameraShowOne::InactivityNotice() const {
    return m_pNotice.data();
}

QWidget* CCameraShowOne::PauseAdvert() const {
    return m_pPauseAdvert.data();
}

QWidget* CCameraShowOne::CommonTip() const {
    return m_pCommonTip.data();
}

// Hands out a child without giving up ownership. The pan-tilt pad exists only while it is open, so
// that kind yields null at other times, as does an unknown kind. The cast names the interface
// through which the pad is converted to IQZInterface.
IQZInterface* CCameraShowOne::QueryChildInterface(int iKind) {
    if (iKind == DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE) {
        return m_pOverlay;
    }
    if (iKind == DEF_VIDEOSHOW_CHILD_PTZ && m_pPTZPad) {
        return static_cast<IUICameraPTZDirection*>(m_pPTZPad.data());
    }
    return nullptr;
}

// ---- IUIQZVideoShowOne ----

void CCameraShowOne::Release() {
    // The manager deletes the tile logic and the state record right after this call: nothing that runs
    // before the deletion (a menu's late answer, a timer) may reach them.
    if (m_pQualityMenu) {
        m_pQualityMenu->CloseDialog();
        m_pQualityMenu = nullptr;
    }
    if (m_pSpeedMenu) {
        m_pSpeedMenu->CloseDialog();
        m_pSpeedMenu = nullptr;
    }
    CloseInactivityNotice();
    CloseCommonTip();
    // Done before the item is emptied below, because unchecking runs the toggled slot at once.
    m_pPTZ->setChecked(false);
    ClosePTZPad();
    m_stItem = STRU_CAMERASHOW_ITEM();
    // SetCameraShowItem gave the item to these two children as well, so they are handed the empty
    // one in the same way.
    m_pOverlay->SetCameraShowItem(m_stItem);
    m_pSDCardControl->SetCameraShowItem(m_stItem);
    // Often called from inside one of this view's own button slots (close, cloud): deleted once the event
    // loop is back, never under a running slot.
    hide();
    deleteLater();
}

// The overlay and the card controls work on the same camera as the view, so the three are set
// together; changing m_stItem alone would leave them on another one.
void CCameraShowOne::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
    m_pSDCardControl->SetCameraShowItem(item);
    m_pOverlay->SetCameraShowItem(item);
}

// Call it after SetCameraShowItem: SetPlayMode(0) looks the camera up through DeviceID(), which
// reads m_stItem. The tile always starts in live mode here, whatever it showed before.
void CCameraShowOne::SetDeviceInfo(const STRU_DEVICE_INFO& device) {
    m_bPTZCapable = device.IsPTZModel();
    m_pPTZ->setVisible(m_bPTZCapable);
    m_pLine->setVisible(m_bPTZCapable);
    m_pName->setText(device.name);
    SetPlayMode(0);
    m_pSDCardControl->SetPlaying(true);
    m_pOverlay->LoadBkImage(device.hasPincode);
}

// Moves the floating popups back into place and nothing more; no button is enabled, disabled or
// shown here.
void CCameraShowOne::RefreshControls() {
    PlacePopups();
}

// The pan-tilt pad is reached through its button, whose toggled slot reacts to the unchecking. The
// common tip and the two menus are not touched, so a short message survives a change of state.
void CCameraShowOne::ClosePopups() {
    ClosePauseAdvert();
    CloseInactivityNotice();
    m_pPTZ->setChecked(false);
}

// The advert has to exist before LoadAd can be asked for a picture. Without a picture, or while
// popups may not show, it is closed rather than left hidden, because showEvent would otherwise
// bring it up later. It is placed before it is shown, so it does not flash up somewhere else.
void CCameraShowOne::ShowPauseAdvert() {
    ClosePauseAdvert();
    m_pPauseAdvert = new CUIADVideoPauseDlg(this);
    connect(m_pPauseAdvert, &CUIADVideoPauseDlg::signal_closeMe, this, &CCameraShowOne::slot_UIADClose);
    if (m_pPauseAdvert->LoadAd() && MayShowPopups()) {
        PlacePopups();
        m_pPauseAdvert->show();
    } else {
        ClosePauseAdvert();
    }
}

// The pointer is cleared right after CloseDialog, so PlacePopups, showEvent and hideEvent skip the
// popup however late its deletion comes. The notice and the common tip below are closed by the
// same pattern, and calling these methods with nothing open does no harm.
void CCameraShowOne::ClosePauseAdvert() {
    if (m_pPauseAdvert) {
        m_pPauseAdvert->CloseDialog();
        m_pPauseAdvert = nullptr;
    }
}

void CCameraShowOne::CloseInactivityNotice() {
    if (m_pNotice) {
        m_pNotice->CloseDialog();
        m_pNotice = nullptr;
    }
}

void CCameraShowOne::CloseCommonTip() {
    if (m_pCommonTip) {
        m_pCommonTip->CloseDialog();
        m_pCommonTip = nullptr;
    }
}

void CCameraShowOne::ShowOverlayPage(int iPage) {
    m_pVideoStack->setCurrentWidget(m_pOverlayPage);
    m_pOverlay->SetPage(iPage);
}

// Puts the last picture, darkened by a mask stretched over it, behind the overlay's text. When
// bFlag is off or no frame can be copied, the overlay keeps the background it has.
void CCameraShowOne::ShowStillFrame(const STRU_CAMERASHOW_STATE_INFO& info) {
    if (!info.bFlag) {
        return;
    }
    QImage image = globalCopySurfaceFrame(m_pVideo);
    if (image.isNull()) {
        return;
    }
    {
        // The inner block ends the painter, so drawing is finished before the image goes to
        // SetBkImage.
        QPainter painter(&image);
        painter.drawImage(image.rect(), QImage(":/QZClient/Resources/videodefault_mask.png"));
    }
    m_pOverlay->SetBkImage(image);
}

// Turns a playback state into what the tile shows: popups that no longer fit are closed, the
// matching page is brought to the front and the badge is set. Repeated calls with the same state
// are expected, as the inactivity countdown shows. An unknown state changes nothing but the play
// and pause buttons.
void CCameraShowOne::SetState(const STRU_CAMERASHOW_STATE_INFO& info) {
    // Disconnected is the one state in which neither button can be clicked; after a failure or a
    // pause the user can still press Play.
    EnablePlayPauseButtons(info.iState != enum_camerashow_state_disconnected);
    switch (info.iState) {
    case enum_camerashow_state_connecting:
    case enum_camerashow_state_reconnecting:
        ClosePopups();
        ShowOverlayPage(enum_videoshowfail_page_connecting);
        ShowTip(0, tr("Connecting"));
        ShowStillFrame(info);
        m_pOverlay->SetConnectingVisible(info.iState == enum_camerashow_state_reconnecting);
        break;
    case enum_camerashow_state_disconnected:
        ClosePopups();
        ShowTip(0, tr("disconnected"));
        // The one overlay state that takes no still from the video: the PIN page keeps the
        // background it already has.
        ShowOverlayPage(enum_videoshowfail_page_pincode);
        break;
    case enum_camerashow_state_connectfail:
        ClosePopups();
        ShowOverlayPage(enum_videoshowfail_page_connectfail);
        // The reasons are ranked: a camera that is offline and also has its media unavailable is
        // labelled Offline, and the general text is used when neither applies.
        ShowTip(0, info.bOffline             ? tr("Offline")
                   : info.MediaUnavailable() ? globalMediaMissingBadge()
                                             : tr("Unable to connect"));
        m_pOverlay->SetConnectFailText(info.bOffline, info.iErrorCode);
        ShowStillFrame(info);
        break;
    case enum_camerashow_state_notsupport:
        ClosePopups();
        ShowOverlayPage(enum_videoshowfail_page_notsupport);
        ShowTip(0, tr("not support"));
        ShowStillFrame(info);
        break;
    case enum_camerashow_state_cameraoff:
        ClosePopups();
        ShowTip(0, tr("off"));
        ShowOverlayPage(enum_videoshowfail_page_cameraoff);
        ShowStillFrame(info);
        break;
    case enum_camerashow_state_playing:
        ClosePopups();
        // The badge is not set in this branch: a text such as "Connecting" stays until ShowTip is
        // called again.
        m_pVideo->SetSpeedTextVisible(true);
        m_pVideoStack->setCurrentIndex(0);
        break;
    case enum_camerashow_state_pause:
        // ClosePopups is not needed: the notice and the pad are dealt with here, and
        // ShowPauseAdvert replaces an older advert itself.
        CloseInactivityNotice();
        m_pPTZ->setChecked(false);
        ShowOverlayPage(enum_videoshowfail_page_pause);
        ShowTip(0, tr("Pause"));
        ShowStillFrame(info);
        ShowPauseAdvert();
        break;
    case enum_camerashow_state_inactivitypause:
        ClosePauseAdvert();
        m_pPTZ->setChecked(false);
        // The picture stays in front, for the stream is still on view while the notice counts
        // down.
        m_pVideoStack->setCurrentIndex(0);
        // This state comes again with new countdown text, so the notice is created once and then
        // only updated. Creating it on each call would lose a click in progress.
        if (!m_pNotice) {
            m_pNotice = new CUICameraShowNotifyPauseVideo(this);
            connect(m_pNotice, &CUICameraShowNotifyPauseVideo::signal_btnClickPause, this,
                    &CCameraShowOne::slot_notifypausebtnClickPause);
            connect(m_pNotice, &CUICameraShowNotifyPauseVideo::signal_btnClickContinueWatch, this,
                    &CCameraShowOne::slot_notifypausebtnClickContinueWatch);
            globalKeepCameraShowTipPlaced(m_pNotice, [this] { PlacePopups(); });
            // A notice that may not show now is kept all the same; showEvent shows it when the
            // view appears.
            if (MayShowPopups()) {
                m_pNotice->show();
            }
        }
        m_pNotice->SetCountdownText(info.strText);
        // Placed after the text is set, because the tip is asked for its size anew and the text
        // may have changed it.
        PlacePopups();
        break;
    case enum_camerashow_state_sdcardfail:
        ClosePopups();
        m_pOverlay->SetSDCardReason(info.iSDCardReason);
        ShowOverlayPage(enum_videoshowfail_page_sdcard);
        ShowStillFrame(info);
        break;
    default:
        break;
    }
}

// Hands the last picture to the frame store under the camera's ID. It does nothing for a camera
// with a PIN, without the store, or when no usable frame is at hand.
void CCameraShowOne::SaveLastFrame() {
    const QString strUid = DeviceID();
    if (CQZUserInfoMgr::GetInstance()->GetDeviceHasPinCode(strUid)) {
        return;  // a camera with a PIN never leaves a picture behind
    }
    auto* pFrames = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
    if (!pFrames) {
        return;
    }
    int iWidth = 0, iHeight = 0, iSize = 0;
    bool bI420 = false;
    QByteArray data;
    const unsigned char* pFrame = m_pVideo->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
    if (pFrame && iWidth > 0 && iHeight > 0 && iSize > 0) {
        // The bytes are copied while the frame is locked, because the pointer may not be used
        // after the unlock. Saving waits until then, so the lock is not held during that work.
        data = QByteArray(reinterpret_cast<const char*>(pFrame), iSize);
    }
    // Runs also when no frame came back, so that each lock has its unlock.
    m_pVideo->UnlockCurrentFrame();
    if (!data.isEmpty()) {
        pFrames->SaveCameraOneFrame(strUid, data, iWidth, iHeight, bI420);
    }
}

// In live mode the two buttons swap, and the visible one offers the opposite of what is going on:
// Pause while playing. In card playback the card controls have a button of their own, so the call
// goes to them.
void CCameraShowOne::SetPlayButtonState(bool bPlaying) {
    if (m_iPlayMode == 0) {
        m_pPause->setVisible(bPlaying);
        m_pPlay->setVisible(!bPlaying);
    } else if (m_iPlayMode == 1) {
        m_pSDCardControl->SetPlaying(bPlaying);
    }
}

void CCameraShowOne::SetListenButtonState(bool bListening) {
    m_pMute->setVisible(!bListening);
    m_pStopListen->setVisible(bListening);
}

void CCameraShowOne::SetConnectProgress(QString strDeviceID, int iEngineState) {
    (void)strDeviceID;
    // The engine's state is shown as a percentage: 40 gives "Establishing a secure channel...40%".
    // The last percent sign has no digit after it, so arg() leaves it as text.
    m_pOverlay->SetConnectingText(QString("%1%2%").arg(tr("Establishing a secure channel...")).arg(iEngineState));
}

void CCameraShowOne::ShowTip(int iKind, QString strText) {
    static const char* const kStyles[] = {
        "color:rgb(80, 80, 80);background-color:rgb(255, 255, 255);",
        "color:rgb(255, 255, 255);background-color:rgb(29, 187, 173);",
        "color:rgb(255, 255, 255);background-color:rgb(255, 144, 29);",
        "color:rgb(255, 255, 255);background-color:rgb(39, 149, 209);",
    };
    // Guards the index into the four styles above. A kind outside 0 to 3 still shows its text, but
    // without the coloured badge.
    if (iKind >= 0 && iKind <= 3) {
        m_pState->setStyleSheet(QString("QLabel{font-family:\"微软雅黑\";font-size:11px;border-radius:5px;"
                                        "padding-left:5px;padding-right:5px;%1}")
                                    .arg(kStyles[iKind]));
    } else {
        m_pState->setStyleSheet(QString());
    }
    m_pState->setText(strText);
    // The badge changes width with its text, so the room for the camera name is worked out again.
    UpdateNameWidth();
}

// Switches the media controls together, with exceptions for a running recording: with bEnable
// false the record button stays usable, so that the recording can be stopped, and with bEnable
// true the quality button stays locked until it ends. Disabling also takes the time label away.
void CCameraShowOne::EnableControls(bool bEnable) {
    EnableListenButtons(bEnable);
    m_pResolution->setEnabled(bEnable && !m_pLocalRecord->isChecked());
    if (m_bPTZCapable) {
        m_pPTZ->setEnabled(bEnable);
    }
    m_pSnapCamera->setEnabled(bEnable);
    m_pLocalRecord->setEnabled(bEnable || m_pLocalRecord->isChecked());
    if (!bEnable) {
        SetTimeLabel(0, QDateTime());
    }
}

void CCameraShowOne::EnablePlayPauseButtons(bool bEnable) {
    m_pPlay->setEnabled(bEnable);
    m_pPause->setEnabled(bEnable);
}

void CCameraShowOne::EnableListenButtons(bool bEnable) {
    m_pMute->setEnabled(bEnable);
    m_pStopListen->setEnabled(bEnable);
}

// Changes the display only and sends nothing to the camera. Quality 4 hides the button, and a
// value without a label leaves the old text. The value is remembered because SetPlayMode(0)
// decides by it whether to show the button again.
void CCameraShowOne::SetVideoQuality(int iQuality) {
    m_iVideoQuality = iQuality;
    if (iQuality == 1) {
        m_pResolution->setText(tr("Auto"));
    } else if (iQuality == 2) {
        m_pResolution->setText(tr("SD"));
    } else if (iQuality == 3) {
        m_pResolution->setText(tr("HD"));
    }
    m_pResolution->setVisible(iQuality != 4);
}

// One tip widget serves for plain messages and seek tips, so a new message replaces the one on
// screen. The text goes in before the placing, which asks the tip for its size. The hide timer
// starts whether or not the tip may be shown.
void CCameraShowOne::ShowCommonTip(QString strText, int iMilliseconds) {
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CCameraShowOne::slot_DestoryUICommonTip);
    }
    m_pCommonTip->SetTipText(strText);
    PlacePopups();
    m_pCommonTip->StartHideTimer(iMilliseconds);
    if (MayShowPopups()) {
        m_pCommonTip->show();
    }
}

void CCameraShowOne::ShowSDCardSeekTip(QDateTime target, bool bForward, bool bAtLimit) {
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CCameraShowOne::slot_DestoryUICommonTip);
    }
    m_pCommonTip->SetSDCardSeekTip(target, bForward, bAtLimit);
    PlacePopups();
    m_pCommonTip->StartHideTimer(kSeekTipMs);
    if (MayShowPopups()) {
        m_pCommonTip->show();
    }
}

void CCameraShowOne::SetStreamRate(int iKBPerSecond) {
    m_pVideo->SetSpeed(iKBPerSecond);
}

// Kind 0 hides the label and the line beside it, and the time is then ignored; EnableControls
// passes an invalid one. Any other kind shows 24-hour time with a word for the play mode: 14:05:09
// in card playback reads "14:05:09 Playback".
void CCameraShowOne::SetTimeLabel(int iKind, QDateTime time) {
    if (iKind != 0) {
        m_pTopLine->setVisible(true);
        m_pTime->setVisible(true);
        m_pTime->setText(time.toString("hh:mm:ss") + " " + (m_iPlayMode == 1 ? tr("Playback") : tr("live")));
    } else {
        m_pTopLine->setVisible(false);
        m_pTime->setVisible(false);
    }
    UpdateNameWidth();
}

void CCameraShowOne::SetSDCardCurrentTime(QDateTime time) {
    m_pSDCardControl->SetCurrentTime(time);
}

void CCameraShowOne::SetSDCardSummaryText(QString strText) {
    m_pCalendar->setText(strText);
}

void CCameraShowOne::SetSDCardRecordInfo(QMap<QDateTime, uint> mapSpans, bool bEnd) {
    m_pSDCardControl->SetRecordInfo(mapSpans, bEnd);
}

void CCameraShowOne::ClearSDCardRecordInfo() {
    m_pSDCardControl->ClearRecordInfo();
}

// Rearranges both bars for live (0) or card playback (1). This is the look only; the logic has a
// play mode of its own, which the slots ask for. Controls of the mode being left must be hidden
// here, since the two modes share bars and, for close and back to live, one cell.
void CCameraShowOne::SetPlayMode(int iMode) {
    m_iPlayMode = iMode;
    if (iMode == 1) {
        m_pLocalRecord->hide();
        m_pSnapCamera->hide();
        // A neutral word stands on the button until a speed is picked, when
        // slot_SDCardPlaySelectSpeedResult writes, for example, "2X".
        SetSpeedText(tr("speed"));
        const bool bSpeed = m_stItem.m_stDeviceInfo.SupportSpeedControl();
        m_pChangeSpeed->setVisible(bSpeed);
        m_pChangeSpeed->setEnabled(bSpeed);
        m_pVideoClose->hide();
        m_pSDCardBackOff->show();
        m_pCalendar->show();
        m_pSDCard->hide();
        m_pCloudStorage->hide();
        m_pBottomLeft->setCurrentWidget(m_pSDCardControl);
        m_pPTZ->hide();
        m_pLine->hide();
        // Today's midnight is a starting position, until SetSDCardCurrentTime brings another time.
        m_pSDCardControl->SetCurrentTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        // The pause question, the advert and the pan-tilt pad belong to live viewing and would
        // otherwise float over the recording.
        CloseInactivityNotice();
        ClosePauseAdvert();
        m_pPTZ->setChecked(false);
    } else if (iMode == 0) {
        m_pChangeSpeed->hide();
        m_pLocalRecord->show();
        m_pSnapCamera->show();
        m_pCloudStorage->setVisible(globalIsSupportCloudStorage());
        m_pBottomLeft->setCurrentWidget(m_pLivePage);
        m_pCalendar->hide();
        m_pSDCardBackOff->hide();
        m_pVideoClose->show();
        m_pSDCard->show();
        m_pResolution->setVisible(m_iVideoQuality != 4);
        STRU_DEVICE_INFO device;
        // This can show the pan-tilt button but does not hide it. If the lookup fails, the button
        // stays as it was: hidden after card playback, or as SetDeviceInfo set it.
        if (CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(DeviceID(), &device) && device.IsPTZModel()) {
            m_pPTZ->show();
            m_pLine->show();
        }
    }
}

// Several bits may be set in one call, and controls whose bit is missing keep their state. A bit
// is a request, not the last word: the card, quality, listening and record buttons have conditions
// of their own.
void CCameraShowOne::EnableControlsByMask(short sMask, bool bEnable) {
    if (sMask & enum_showone_control_sdcard) {
        m_pSDCard->setEnabled(bEnable && m_stItem.m_stDeviceInfo.CanOperate());
    }
    if (sMask & enum_showone_control_play_pause) {
        m_pSDCardControl->EnableByMask(enum_showone_control_play_pause, bEnable);
    }
    if (sMask & enum_showone_control_timeline) {
        m_pSDCardControl->EnableByMask(enum_showone_control_timeline, bEnable);
    }
    if (sMask & enum_showone_control_calendar) {
        m_pCalendar->setEnabled(bEnable);
    }
    if (sMask & enum_showone_control_quality) {
        m_pResolution->setEnabled(bEnable && !m_pLocalRecord->isChecked());
    }
    if (sMask & enum_showone_control_media) {
        // Sound can be switched only at normal speed, and a tile without logic counts as normal.
        // With bEnable true at 2X the listen buttons stay disabled while the snapshot button is
        // enabled.
        const bool bNormalSpeed = !Logic() || Logic()->GetSDCardPlaySpeed() == 1;
        EnableListenButtons(bEnable && bNormalSpeed);
        m_pSnapCamera->setEnabled(bEnable);
        m_pLocalRecord->setEnabled(bEnable || m_pLocalRecord->isChecked());
    }
    if (sMask & enum_showone_control_back_to_live) {
        m_pSDCardBackOff->setEnabled(bEnable);
    }
    if (sMask & enum_showone_control_cloud) {
        m_pCloudStorage->setEnabled(bEnable);
    }
    if (sMask & enum_showone_control_timeline_strip) {
        m_pSDCardControl->EnableByMask(enum_showone_control_timeline_strip, bEnable);
    }
    if (sMask & enum_showone_control_speed) {
        m_pChangeSpeed->setEnabled(bEnable);
    }
}

bool CCameraShowOne::IsSDCardRecordInfoEmpty() {
    return m_pSDCardControl->IsRecordEmpty();
}

// The result can be invalid, so test it before playing from it, as ShowSDCardCalendar does.
QDateTime CCameraShowOne::GetSDCardPlayStartTime(QDate day) {
    return m_pSDCardControl->GetFirstRecordTimeOfDay(day);
}

unsigned CCameraShowOne::GetSDCardRecordedSeconds(QDate day) {
    return static_cast<unsigned>(m_pSDCardControl->GetRecordSecondsOfDay(day));
}

// Gives the same value as GetSDCardZoomLevel: the scale of the timeline is its zoom level.
int CCameraShowOne::GetSDCardTimeLineScale() {
    return m_pSDCardControl->GetZoomLevel();
}

int CCameraShowOne::GetSDCardZoomLevel() {
    return m_pSDCardControl->GetZoomLevel();
}

// Keyboard control of card playback; keys are ignored in live mode. Left and right need both
// halves, a press to start winding and a release to end it, while up and down zoom the timeline on
// the press and ignore the release.
void CCameraShowOne::OnSDCardKey(int iKey, bool bPressed) {
    if (m_iPlayMode != 1) {
        return;
    }
    switch (iKey) {
    case DEF_GLOBAL_KEY_LEFT:
    case DEF_GLOBAL_KEY_RIGHT: {
        const bool bForward = iKey == DEF_GLOBAL_KEY_RIGHT;
        if (bPressed) {
            bForward ? m_pSDCardControl->OnFastForwardPressed() : m_pSDCardControl->OnRewindPressed();
        } else {
            // Counted on the release, so a press and its release make one use.
            CQZClientDAMgr::Instance()->AddCount(QStringLiteral("SDCardControlKeyboard"));
            bForward ? m_pSDCardControl->OnFastForwardReleased() : m_pSDCardControl->OnRewindReleased();
        }
        break;
    }
    case DEF_GLOBAL_KEY_UP:
        if (bPressed) {
            m_pSDCardControl->slot_btnClickLarge();
        }
        break;
    case DEF_GLOBAL_KEY_DOWN:
        if (bPressed) {
            m_pSDCardControl->slot_btnClickSmall();
        }
        break;
    default:
        break;
    }
}

// Looks at the inactivity notice alone, not at the buttons of the bars. The notice is placed in
// screen coordinates, the same ones QCursor::pos() gives, so no mapping is needed.
bool CCameraShowOne::IsCursorOverControls() {
    QWidget* pNotice = InactivityNotice();
    return pNotice && pNotice->isVisible() && pNotice->frameGeometry().contains(QCursor::pos());
}

void CCameraShowOne::OnVideoFrame(const I420Picture& picture) {
    m_pVideo->SetFrame(picture);
}

void CCameraShowOne::SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) {
    m_pVideo->SetCameraInfoTexts(strEngine, strConnectType, strEngineID);
}

void CCameraShowOne::ToggleCameraInfo() {
    m_pVideo->ToggleCameraInfo();
}

// ---- slots ----

void CCameraShowOne::slot_btnClickMute() {
    // Modes 0 and 1 are live and card playback; in another mode the click has no effect. The
    // buttons do not swap here: that happens when SetListenButtonState is called.
    if (Logic() && (Logic()->GetPlayMode() == 0 || Logic()->GetPlayMode() == 1)) {
        Logic()->SetListening(true);
    }
}

void CCameraShowOne::slot_btnClickStopListen() {
    if (Logic() && (Logic()->GetPlayMode() == 0 || Logic()->GetPlayMode() == 1)) {
        Logic()->SetListening(false);
    }
}

void CCameraShowOne::slot_btnClickVideoPlay() {
    // Play and Pause are not swapped by the click; SetPlayButtonState does that.
    if (Logic()) {
        Logic()->ContinuePlay();
    }
}

void CCameraShowOne::slot_btnClickVideoPause() {
    if (Logic()) {
        Logic()->Pause();
    }
}

void CCameraShowOne::SetFullScreenButtons(bool bFullScreen) {
    m_pShowFullScreen->setVisible(!bFullScreen);
    m_pShowNormal->setVisible(bFullScreen);
}

void CCameraShowOne::slot_btnClickShowFullScreen() {
    auto* pArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    if (!pArea) {
        return;
    }
    // The area may have reached full screen by another way, so it is asked first. The buttons are
    // set in either case, which also corrects a pair that was out of step.
    if (!pArea->IsFullScreen()) {
        pArea->SetFullScreen(true);
    }
    SetFullScreenButtons(true);
}

void CCameraShowOne::slot_btnClickShowNormal() {
    auto* pArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    if (!pArea) {
        return;
    }
    if (pArea->IsFullScreen()) {
        pArea->SetFullScreen(false);
    }
    SetFullScreenButtons(false);
}

void CCameraShowOne::slot_videoshowDoubleClick() {
    auto* pArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    if (!pArea) {
        return;
    }
    // The area's own state decides the direction, not the buttons of this tile, so the double
    // click and the buttons cannot pull apart.
    const bool bFullScreen = !pArea->IsFullScreen();
    pArea->SetFullScreen(bFullScreen);
    SetFullScreenButtons(bFullScreen);
}

void CCameraShowOne::slot_btnClickVideoClose() {
    CQZClientDAMgr::Instance()->AddEvent(QStringLiteral("btnClickVideoStop"), true);
    // 1 means go on; with another answer the tile stays open and keeps recording. The click has
    // been counted by then, even if the user changes their mind.
    if (ConfirmLeaveWhileRecording() != 1) {
        return;
    }
    // CloseAll releases this view (deleted later): nothing of it is used after the call.
    if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
        pShows->CloseAll(false);
    }
    // From here on only global interfaces are used, no members.
    if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pDeviceList->ClearSelection();
    }
    globalReloadVisibleAlertPage();
}

void CCameraShowOne::slot_btnClickSDCard() {
    if (ConfirmLeaveWhileRecording() == 1 && Logic()) {
        Logic()->SetSDCardMode(true);
    }
}

void CCameraShowOne::slot_btnClickCloudStorage() {
    CQZClientDAMgr::Instance()->SendEvent(QStringLiteral("btnClickCameraLiveToCloudStorageWatch"), QString());
    if (ConfirmLeaveWhileRecording() != 1) {
        return;
    }
    // The tile's connection hint waits for the return from cloud playback to live.
    if (m_stItem.m_pPBaseCameraStateCur) {
        // Kept in a global because the state record it is read from is deleted along with the
        // tile.
        g_bSavedFrameSeen = m_stItem.m_pPBaseCameraStateCur->m_bFrameSeen.load();
    }
    // The item's own device info is the fallback: the lookup's result is not tested, so the
    // variable needs a sensible value beforehand.
    STRU_DEVICE_INFO device = m_stItem.m_stDeviceInfo;
    CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(DeviceID(), &device);
    auto* pCloud = globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    // Both are checked before anything starts, so the user does not end up with cloud playback
    // running behind the live page.
    if (!pCloud || !pArea) {
        return;
    }
    pCloud->StartWatch(device, true);
    if (auto* pCloudList = globalGetInterface<IUICloudStorageList>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST)) {
        pCloudList->SelectDeviceTile(device.uid);
    }
    // Leaving the live-view page closes this view: nothing of it is used after this call.
    pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
    if (ICameraShowMgr* pMgr = globalGetCameraShowMgr()) {
        pMgr->CloseAll(true);
    }
}

void CCameraShowOne::slot_btnClickSDCardBackOff() {
    if (Logic()) {
        Logic()->SetSDCardMode(false);
    }
}

// A menu left open by an earlier click is closed first, so there is one at a time. The new one is
// told the button's text in order to mark the current choice.
void CCameraShowOne::slot_btnClickVideoResolution() {
    if (m_pQualityMenu) {
        m_pQualityMenu->CloseDialog();
        m_pQualityMenu = nullptr;
    }
    m_pQualityMenu = new CMenuSelectVideoResolution(this);
    m_pQualityMenu->SetCurrentResolution(m_pResolution->text());
    // The menu is 80 px high and starts 80 px above the button, so its lower edge meets the
    // button's upper edge. With the button at (600, 500) on screen it covers x 595 to 645 and y
    // 420 to 500.
    m_pQualityMenu->setGeometry(QRect(m_pResolution->mapToGlobal(QPoint(0, 0)) + QPoint(-5, -80), QSize(50, 80)));
    m_pQualityMenu->show();
    m_pQualityMenu->activateWindow();
    // show() returns at once and a choice can come only from the event loop, so connecting after
    // it misses no result.
    connect(m_pQualityMenu, &CMenuSelectBase::signal_SelectResult, this,
            &CCameraShowOne::slot_videoResulotionSelectResult);
}

// The menu closes whatever the result. Values outside 1 to 3 are no choice and change nothing. The
// button's label is left to SetVideoQuality of this view.
void CCameraShowOne::slot_videoResulotionSelectResult(int aiResult) {
    if (m_pQualityMenu) {
        m_pQualityMenu->CloseDialog();
        m_pQualityMenu = nullptr;
    }
    if (aiResult >= 1 && aiResult <= 3 && Logic()) {
        Logic()->SetVideoQuality(aiResult);
    }
}

void CCameraShowOne::slot_btnClickSDCardPlaySelectSpeed() {
    if (m_pSpeedMenu) {
        m_pSpeedMenu->CloseDialog();
        m_pSpeedMenu = nullptr;
    }
    m_pSpeedMenu = new CMenuSelectSDCardPlaySpeed(this);
    // Without tile logic the menu marks normal speed.
    m_pSpeedMenu->SetCurrentSpeed(Logic() ? Logic()->GetSDCardPlaySpeed() : 1);
    m_pSpeedMenu->setGeometry(QRect(m_pChangeSpeed->mapToGlobal(QPoint(0, 0)) + QPoint(-5, -80), QSize(50, 40)));
    m_pSpeedMenu->show();
    m_pSpeedMenu->activateWindow();
    connect(m_pSpeedMenu, &CMenuSelectBase::signal_SelectResult, this,
            &CCameraShowOne::slot_SDCardPlaySelectSpeedResult);
}

void CCameraShowOne::slot_SDCardPlaySelectSpeedResult(int aiResult) {
    if (m_pSpeedMenu) {
        m_pSpeedMenu->CloseDialog();
        m_pSpeedMenu = nullptr;
    }
    // A result below 1 means that nothing was picked.
    if (aiResult < 1 || !Logic()) {
        return;
    }
    // The speed is set before the controls are updated, because EnableControlsByMask asks the
    // logic for it. On the way from 2X back to 1X the other order would still read 2 and leave the
    // listen buttons disabled.
    Logic()->SetSDCardPlaySpeed(aiResult);
    EnableControlsByMask(enum_showone_control_media, aiResult == 1);
    // Read back from the logic rather than taken from the menu, so the button shows the speed the
    // logic reports.
    SetSpeedText(QString("%1X").arg(Logic()->GetSDCardPlaySpeed()));
}

void CCameraShowOne::slot_btnClickSDCardCalendar() {
    ShowSDCardCalendar();
}

// Lets the user pick a day that has recordings and plays it from its first one. exec() runs an
// event loop of its own, in which the tile can be released or leave card playback, so what was
// true before it is tested again afterwards.
void CCameraShowOne::ShowSDCardCalendar() {
    if (!Logic() || Logic()->GetPlayMode() != 1) {
        return;
    }
    std::set<QDate> setDays;
    m_pSDCardControl->GetRecordDays(setDays);
    // On the heap: the view (its parent) may be released while the popup runs, which deletes the popup too.
    QPointer<CUICalendarSelectValidDateSDCard> pPopup = new CUICalendarSelectValidDateSDCard(setDays, this);
    // Centred over the live-view area while it fills the screen, else over the main window.
    QWidget* pOver = nullptr;
    auto* pArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    if (pArea && pArea->IsFullScreen()) {
        pOver = pArea->GetPageWidget(0);
    }
    const QRect rect = globalCalcPopupRect(pPopup, pOver);
    // Without a usable rectangle the popup keeps its own default place.
    if (!rect.isNull()) {
        pPopup->setGeometry(rect);
    }
    QPointer<CCameraShowOne> pSelf(this);
    pPopup->exec();
    // If the view is gone, no member may be touched; the popup went with it as its child, so there
    // is nothing left to delete.
    if (!pSelf || !pPopup) {
        return;
    }
    // The date is fetched before the popup is deleted. An invalid one means that no day was
    // chosen.
    const QDate day = pPopup->GetSelectedDate();
    delete pPopup;
    if (!day.isValid()) {
        return;
    }
    const QDateTime start = m_pSDCardControl->GetFirstRecordTimeOfDay(day);
    if (start.isValid() && Logic()) {
        Logic()->PlaySDCardAt(start);
    }
}

// Answers links in the overlay's text. The link names speak of cloud storage, but they lead to the
// card's calendar and from card playback back to live.
void CCameraShowOne::slot_connectingLinkActived(QString astrLink) {
    if (astrLink == QLatin1String("cloudstorageSelectDay")) {
        slot_btnClickSDCardCalendar();
    } else if (astrLink == QLatin1String("cloudstorageGoBackToLive") && Logic()) {
        Logic()->SetSDCardMode(false);
    }
}

void CCameraShowOne::slot_notifypausebtnClickPause() {
    // True is the choice to pause, false the one to go on watching. The notice is not closed here;
    // SetState does that when the next state arrives.
    if (Logic()) {
        Logic()->OnInactivityChoice(true);
    }
}

void CCameraShowOne::slot_notifypausebtnClickContinueWatch() {
    if (Logic()) {
        Logic()->OnInactivityChoice(false);
    }
}

void CCameraShowOne::slot_UIADClose() {
    ClosePauseAdvert();
}

void CCameraShowOne::slot_DestoryUICommonTip() {
    CloseCommonTip();
}

// ---- placement ----

bool CCameraShowOne::MayShowPopups() const {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    // Mapped on screen: Qt marks only native widgets mapped; a view inside the main window is on screen
    // when it is visible and its window is exposed.
    const QWindow* pWindow = window()->windowHandle();
    // isVisible() alone is not enough: it stays true for a window that is minimized or fully
    // covered, and a popup would then appear over other programs.
    return pMain && pMain->IsWindowShown() && isVisible() &&
           (testAttribute(Qt::WA_Mapped) || (pWindow && pWindow->isExposed()));
}

// Puts the open popups over the video area in screen coordinates, so it must run after a move, a
// resize or a change of a tip's size. Tips are centred across: in an area from x = 100 and 800 px
// wide, a 300-px tip starts at 350. The common tip goes 5 px below the others: under a notice 40
// px high it starts 45 px down.
void CCameraShowOne::PlacePopups() {
    const QRect area(m_pVideoStack->mapToGlobal(QPoint(0, 0)), m_pVideoStack->size());
    int iTop = area.top();
    int iTipTop = area.top();
    if (m_pNotice) {
        const QSize size = m_pNotice->GetTipSize();
        m_pNotice->setGeometry(area.left() + (area.width() - size.width()) / 2, iTop, size.width(), size.height());
        iTipTop += size.height() + 5;
    }
    if (m_pLocalRecordTip) {
        const QSize size = m_pLocalRecordTip->GetTipSize();
        m_pLocalRecordTip->setGeometry(area.left() + (area.width() - size.width()) / 2, iTop, size.width(),
                                       size.height());
        iTipTop += size.height() + 5;
    }
    if (m_pCommonTip) {
        const QSize size = m_pCommonTip->GetTipSize();
        m_pCommonTip->setGeometry(area.left() + (area.width() - size.width()) / 2, iTipTop, size.width(),
                                  size.height());
    }
    if (m_pPauseAdvert) {
        const QSize size = m_pPauseAdvert->GetAdImageSize();
        m_pPauseAdvert->setGeometry(area.left() + (area.width() - size.width()) / 2,
                                    area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    }
    if (m_pPTZPad) {
        const QSize size = m_pPTZPad->GetPadSize();
        // Kept 36 px from the left and lower edges: with the area's top at 100, a height of 400
        // and a pad of 120 px, the pad starts at y = 344.
        m_pPTZPad->setGeometry(area.left() + 36, area.top() + area.height() - 36 - size.height(), size.width(),
                               size.height());
    }
}

// Gives the overlay the largest centred 16:9 rectangle in its page. A page of 1000 x 450 is too
// wide, so the overlay becomes 800 x 450 at x = 100; one of 800 x 600 is too tall, so it becomes
// 800 x 450 at y = 75. An empty page is skipped, which also avoids dividing by zero.
void CCameraShowOne::FitOverlay() {
    const int iW = m_pOverlayPage->width();
    const int iH = m_pOverlayPage->height();
    if (iW <= 0 || iH <= 0) {
        return;
    }
    if (static_cast<double>(iW) / iH > 16.0 / 9.0) {
        const int iWidth = static_cast<int>(iH * 16.0 / 9.0);
        m_pOverlay->setGeometry((iW - iWidth) / 2, 0, iWidth, iH);
    } else {
        const int iHeight = iW * 9 / 16;
        m_pOverlay->setGeometry(0, (iH - iHeight) / 2, iW, iHeight);
    }
}

// Leaves the name what the time and the badge do not need, less 12 px: in 707 px with a time of
// 110 and a badge of 60 it gets 525. Call it whenever one of the two changes its text or
// visibility.
void CCameraShowOne::UpdateNameWidth() {
    int iWidth = m_pTopLeft->width();
    // isVisibleTo asks whether the label would show once its parent does, so the sum is right even
    // while the tile is hidden.
    if (m_pTime->isVisibleTo(m_pTopLeft)) {
        iWidth -= m_pTime->sizeHint().width();
    }
    if (m_pState->isVisibleTo(m_pTopLeft)) {
        iWidth -= m_pState->sizeHint().width();
    }
    m_pName->setMaximumWidth(qMax(0, iWidth - 12));
}

// A resize event arrives after the widget has its new size, so both helpers read current values.
// The event is passed on, not consumed, and the watched widgets handle it as usual.
bool CCameraShowOne::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::Resize) {
        if (pWatched == m_pOverlayPage) {
            FitOverlay();
        } else if (pWatched == m_pTopLeft) {
            UpdateNameWidth();
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CCameraShowOne::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    PlacePopups();
}

// The popups stand in screen coordinates and do not follow the view by themselves when it moves
// within its parent.
void CCameraShowOne::moveEvent(QMoveEvent* pEvent) {
    QWidget::moveEvent(pEvent);
    PlacePopups();
}

// Brings back the popups that hideEvent put away. The common tip is left out, being a passing
// message.
void CCameraShowOne::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    if (m_pNotice) {
        m_pNotice->show();
    }
    if (m_pLocalRecordTip) {
        m_pLocalRecordTip->show();
    }
    if (m_pPTZPad) {
        m_pPTZPad->show();
    }
    if (m_pPauseAdvert) {
        m_pPauseAdvert->show();
    }
    auto* pArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    // Full screen may have been switched while this view was hidden, so the buttons are set from
    // the area's present state.
    SetFullScreenButtons(pArea && pArea->IsFullScreen());
    PlacePopups();
}

// Qt hides child widgets with their parent but not children that are windows, so the popups are
// hidden by hand. They are hidden, not closed, which lets showEvent show them again as they were.
void CCameraShowOne::hideEvent(QHideEvent* pEvent) {
    QWidget::hideEvent(pEvent);
    if (m_pNotice) {
        m_pNotice->hide();
    }
    if (m_pLocalRecordTip) {
        m_pLocalRecordTip->hide();
    }
    if (m_pPTZPad) {
        m_pPTZPad->hide();  // which stops a held move
    }
    if (m_pPauseAdvert) {
        m_pPauseAdvert->hide();
    }
}
