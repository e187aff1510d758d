/*
 * Shows one alert of a camera: its downloaded clip with playback controls, a photo, or a message
 * over a cover picture. ShowAlertMsg resets the page, stores the alert in m_alert and starts the
 * download. The results come back through slots that compare the address with m_alert and update a
 * state, which OnDownloadAlertVideoResult turns into the visible page, opening the clip when it is
 * ready. The player calls its handler methods on its own threads. These pass times and events to
 * the GUI thread as signals, while frames go straight to the video widget. ConnectAlertLogic has
 * to be called before download results can arrive.
 */
#include "UIVideoShowAlertMsg.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "FileChooser.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "I420Picture.h"
#include "LabelAutoClip.h"
#include "LogicAlertMsgFun.h"
#include "QZCommonShowDlg.h"
#include "ReplaceFile.h"
#include "SafeFileName.h"
#include "SliderVideoShowAlertMsg.h"
#include "TransparentWidgets.h"
#include "UICameraShowWidgetDDraw.h"
#include "UICameraVideoShowCommonTip.h"
#include "UIVideoShowAlertMsgState.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

#include <algorithm>

namespace {

// Milliseconds a tip stays up. ShowTip passes the value through globalTimerInterval before the
// timer gets it.
const int kTipMs = 3000;
// Pixels of the band along the bottom edge of the video stack that the thumbnail strip covers. The
// strip lies over the picture and takes no space in the layout.
const int kStripHeight = 70;
const int kDefaultCoverKind = 6;  // the frame-image logic's default 16:9 picture
// IAlertClipPlayer::setMute takes a volume and not a flag: 0 silences the clip and this value
// turns the sound on.
const int kVolumeFull = 128;
// Stacked pages of the video stack.
const int kPageVideo = 0;
// The page numbers follow the order of the addWidget calls in SetupUi, so the two have to change
// together.
const int kPageState = 1;

// The global key codes (CCameraShowMgr::OnGlobalKeyEvent).
const int kKeyLeft = 2;
// The key codes come from outside through OnKeyPress and are not Qt::Key values.
const int kKeyRight = 3;
const int kKeySpace = 4;

// The selectors go by object name, so a name changed in SetupUi silently loses its style. The
// plain QWidget containers that get a background here also need Qt::WA_StyledBackground, without
// which Qt does not paint it.
const char* const kStyle =
    "QWidget#widget_videotop, QWidget#widget_videobottom{background-color: rgb(63, 55, 46);}"
    "QLabel#label_videocameraname{color: rgb(210, 210, 210); font-size:13px;}"
    "QWidget#widget_TopLine{background-color: rgb(197, 197, 197);}"
    "QLabel#label_alerttime, QLabel#label_alerttype{color: rgb(197, 197, 197); font-size:13px;}"
    "QLabel#label_camerastate{color: white; font-size:11px; border-radius:5px; padding-left:5px; padding-right:5px;}"
    "QWidget#page_2{background-color: rgb(32, 28, 23);}"
    "QWidget#widget_SDCardControlMain{background-color: rgb(82, 75, 67); border-radius:22px;}"
    "QLabel#label_duration{color: rgb(197, 197, 197); font-size:11px;}"
    "QSlider::groove:horizontal{height:4px; border:none;}"
    "QSlider::handle:horizontal{background: white; width:14px; border-radius:7px; margin:-5px 0;}"
    "QSlider::add-page:horizontal{background: rgb(133, 133, 133); border-radius:2px;}"
    "QSlider::sub-page:horizontal{background: rgb(29, 186, 172); border-radius:2px;}";

// A button drawn from a horizontal sprite of three frames (normal, hover and pressed, disabled), each
// iWidth x iHeight.
QPushButton* NewSpriteButton(QWidget* pParent, const char* szName, const QString& strImage, int iWidth, int iHeight) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setFixedSize(iWidth, iHeight);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::NoFocus);
    const QString strUrl = QStringLiteral("border-image: url(:/QZClient/Resources/%1)").arg(strImage);
    // The four numbers of a border-image are the cuts from the top, right, bottom and left. For a
    // button 26 wide the sprite is 78 wide: "0 52 0 0" leaves the first frame, "0 26 0 26" the
    // middle one and "0 0 0 52" the last. An image with another frame width would show parts of
    // two frames.
    pButton->setStyleSheet(
        QStringLiteral("QPushButton{%1 0 %2 0 0;} QPushButton:hover, QPushButton:pressed{%1 0 %3 0 %3;} "
                       "QPushButton:disabled{%1 0 0 0 %2;}")
            .arg(strUrl)
            .arg(2 * iWidth)
            .arg(iWidth));
    return pButton;
}

// A fixed square for a pair of buttons that replace each other, such as play and pause. One of the
// two is hidden, the layout gives the place to the other, and the bar around them does not shift
// when they swap.
QWidget* NewHolder(QWidget* pParent, const char* szName, int iSize) {
    auto* pHolder = new QWidget(pParent);
    pHolder->setObjectName(QLatin1String(szName));
    pHolder->setFixedSize(iSize, iSize);
    auto* pLayout = new QHBoxLayout(pHolder);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    return pHolder;
}

// Forwards the player interface to the real media player, one call to one call. OpenClip uses it
// when no factory is set, and thereby the viewer depends on IAlertClipPlayer alone.
class CPBMediaPlayerAdapter : public IAlertClipPlayer {
public:
    explicit CPBMediaPlayerAdapter(const std::string& strAddress) : m_player(strAddress.c_str()) {}
    void setHandler(pbase::QZPlayViewHandler* pHandler) override { m_player.setHandler(pHandler); }
    bool open(float fSpeed) override { return m_player.open(fSpeed); }
    void play() override { m_player.play(); }
    void togglePause() override { m_player.togglePause(); }
    void seekToFraction(double dFraction) override { m_player.seekToFraction(dFraction); }
    void seekToSeconds(int64_t i64Seconds) override { m_player.seekToSeconds(i64Seconds); }
    void setMute(int iVolume) override { m_player.setMute(iVolume); }
    void stop() override { m_player.stop(); }

private:
    pbase::PBMediaPlayer m_player;
};

// A function-local static is built on first use, so a factory can be set at any moment without
// depending on the order in which globals are initialised. It starts empty, which OpenClip reads
// as "use the media player".
typeAlertClipPlayerFactory& PlayerFactory() {
    static typeAlertClipPlayerFactory factory;
    return factory;
}

// The three lookups below are made anew at each use and no pointer is kept. Callers have to expect
// null and then leave the step out.
ILogicAlertMsg* AlertLogic() {
    return globalGetInterface<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG);
}
IUIAlertMsgList* AlertList() {
    return globalGetInterface<IUIAlertMsgList>(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST);
}
IUIQZVideoShowMain* VideoArea() {
    return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
}

// Pads to at least two digits and does not cut longer numbers: 5 gives "05" and 100 gives "100".
QString TwoDigits(int iValue) {
    return QStringLiteral("%1").arg(iValue, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The factory is shared by all viewers and is read in OpenClip, so a new one takes effect with the
// next clip and leaves a running player as it is. Passing an empty factory brings the media player
// back.
void CUIVideoShowAlertMsg::SetPlayerFactory(typeAlertClipPlayerFactory factory) {
    PlayerFactory() = std::move(factory);
}

// SetupUi has to come first, since the texts and connections use the widgets it creates. The
// download results are not connected here but in ConnectAlertLogic, because they depend on the
// alert logic being registered.
CUIVideoShowAlertMsg::CUIVideoShowAlertMsg(QWidget* pParent) : QWidget(pParent) {
    SetupUi();
    RetranslateUi();
    m_pBtnShowNormal->hide();
    m_pBtnShowFullScreen->show();

    connect(m_pBtnPre, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPre);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoNext);
    connect(m_pBtnPlay, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPlay);
    connect(m_pBtnPause, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPause);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoDelete);
    connect(m_pBtnSave, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoSaveAs);
    connect(m_pBtnMute, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoMute);
    connect(m_pBtnUnMute, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoUnMute);
    connect(m_pBtnShowFullScreen, &QPushButton::clicked, this,
            &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoShowFullScreen);
    connect(m_pBtnShowNormal, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoShowNormal);
    connect(m_pBtnBackOff, &QPushButton::clicked, this, &CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoGoBack);
    connect(m_pSlider, &QSlider::valueChanged, this, &CUIVideoShowAlertMsg::slot_sliderValueChanged);
    connect(m_pVideo, &CUICameraShowWidgetDDraw::signal_videoshowDoubleClick, this,
            &CUIVideoShowAlertMsg::slot_videoshowDoubleClick);
    connect(m_pState, &CUIVideoShowAlertMsgState::signal_videoshowStateDoubleClick, this,
            &CUIVideoShowAlertMsg::slot_videoshowDoubleClick);
    connect(m_pState, &CUIVideoShowAlertMsgState::signal_videoshowStateBtnClickRetry, this,
            &CUIVideoShowAlertMsg::slot_videoshowStateBtnClickRetry);
    // Emitted on the player's threads: the automatic connections queue them to this thread.
    connect(this, &CUIVideoShowAlertMsg::signal_onPlayPositionChanged, this,
            &CUIVideoShowAlertMsg::slot_onPlayPositionChanged);
    connect(this, &CUIVideoShowAlertMsg::signal_onVideoOpend, this, &CUIVideoShowAlertMsg::slot_OnVideoOpend);
    connect(this, &CUIVideoShowAlertMsg::signal_onVideoPlayEnd, this, &CUIVideoShowAlertMsg::slot_onVideoPlayEnd);
    connect(this, &CUIVideoShowAlertMsg::signal_onVideoPlayError, this, &CUIVideoShowAlertMsg::slot_onVideoPlayError);
}

CUIVideoShowAlertMsg::~CUIVideoShowAlertMsg() {
    // The player goes first, while the video widget it delivers frames to still exists: child
    // widgets are destroyed later, in the base class destructor.
    Reset();
    // Undoes ConnectAlertLogic. The slot signatures have to be spelled as they are there, because
    // string-based connections are matched by that text.
    if (ILogicAlertMsg* pLogic = AlertLogic()) {
        pLogic->ConnectDownloadAlertVideoResult(this, SLOT(slot_downloadAlertMsgVideoResult(QString, int, QString)),
                                                false);
        pLogic->ConnectLoadAlertVideoImgResult(this, SLOT(slot_loadAlertVideoImgResult(QString, int, QImage)), false);
    }
}

// Builds the header, the video stack and the bottom bar from top to bottom; the stack has the
// stretch and takes the height the two fixed bars leave. The texts come from RetranslateUi, and
// the controls start disabled because no alert is shown yet.
void CUIVideoShowAlertMsg::SetupUi() {
    setObjectName(QStringLiteral("CUIVideoShowAlertMsg"));
    resize(762, 543);
    setStyleSheet(QLatin1String(kStyle));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pTop = new QWidget(this);
    m_pTop->setObjectName(QStringLiteral("widget_videotop"));
    m_pTop->setAttribute(Qt::WA_StyledBackground);
    m_pTop->setFixedHeight(64);
    auto* pTopLayout = new QHBoxLayout(m_pTop);
    pTopLayout->setContentsMargins(10, 0, 20, 0);
    m_pLabelCameraName = new CLabelAutoClip(m_pTop);
    m_pLabelCameraName->setObjectName(QStringLiteral("label_videocameraname"));
    m_pLabelCameraName->setMinimumWidth(40);
    m_pLabelCameraName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pTopLayout->addWidget(m_pLabelCameraName);
    auto* pTopLine = new QWidget(m_pTop);
    pTopLine->setObjectName(QStringLiteral("widget_TopLine"));
    pTopLine->setAttribute(Qt::WA_StyledBackground);
    pTopLine->setFixedSize(1, 15);
    pTopLayout->addWidget(pTopLine);
    m_pLabelAlertTime = new QLabel(m_pTop);
    m_pLabelAlertTime->setObjectName(QStringLiteral("label_alerttime"));
    pTopLayout->addWidget(m_pLabelAlertTime);
    m_pLabelAlertType = new QLabel(m_pTop);
    m_pLabelAlertType->setObjectName(QStringLiteral("label_alerttype"));
    pTopLayout->addWidget(m_pLabelAlertType);
    m_pLabelCameraState = new QLabel(QStringLiteral("lang_keyword_Activities"), m_pTop);
    m_pLabelCameraState->setObjectName(QStringLiteral("label_camerastate"));
    m_pLabelCameraState->setFixedHeight(20);
    pTopLayout->addWidget(m_pLabelCameraState, 0, Qt::AlignVCenter);
    pTopLayout->addStretch(1);
    m_pBtnBackOff =
        NewSpriteButton(m_pTop, "pushButton_backoff", QStringLiteral("Camera_btn_SDCardBackOff.png"), 26, 26);
    pTopLayout->addWidget(m_pBtnBackOff);
    pLayout->addWidget(m_pTop);

    m_pStackedVideo = new QStackedWidget(this);
    m_pStackedVideo->setObjectName(QStringLiteral("stackedWidget_video"));
    auto* pPageVideo = new CWidgetBottomRightTransparent(m_pStackedVideo);
    pPageVideo->setObjectName(QStringLiteral("page"));
    auto* pVideoLayout = new QHBoxLayout(pPageVideo);
    pVideoLayout->setContentsMargins(0, 0, 0, 0);
    m_pVideo = new CUICameraShowWidgetDDraw(pPageVideo);
    m_pVideo->setObjectName(QStringLiteral("widget_video"));
    pVideoLayout->addWidget(m_pVideo);
    m_pStackedVideo->addWidget(pPageVideo);
    auto* pPageState = new QWidget(m_pStackedVideo);
    pPageState->setObjectName(QStringLiteral("page_2"));
    pPageState->setAttribute(Qt::WA_StyledBackground);
    auto* pStateLayout = new QHBoxLayout(pPageState);
    pStateLayout->setContentsMargins(0, 0, 0, 0);
    m_pState = new CUIVideoShowAlertMsgState(pPageState);
    m_pState->setObjectName(QStringLiteral("widget_alertMsgState"));
    pStateLayout->addWidget(m_pState);
    m_pStackedVideo->addWidget(pPageState);
    // Starts on the overlay page, as there is no picture for the video widget before a clip has
    // been opened.
    m_pStackedVideo->setCurrentIndex(kPageState);
    pLayout->addWidget(m_pStackedVideo, 1);

    auto* pBottom = new CWidgetBottomRightTransparent(this);
    pBottom->setObjectName(QStringLiteral("widget_videobottom"));
    pBottom->setAttribute(Qt::WA_StyledBackground);
    pBottom->setFixedHeight(64);
    auto* pBottomLayout = new QHBoxLayout(pBottom);
    pBottomLayout->setContentsMargins(10, 0, 10, 0);
    auto* pControl = new QWidget(pBottom);
    pControl->setObjectName(QStringLiteral("widget_SDCardControlMain"));
    pControl->setAttribute(Qt::WA_StyledBackground);
    pControl->setFixedHeight(46);
    auto* pControlLayout = new QHBoxLayout(pControl);
    pControlLayout->setContentsMargins(15, 0, 15, 0);
    m_pBtnPre = NewSpriteButton(pControl, "pushButton_alertMsgVideoPre",
                                QStringLiteral("AlertMsg/alertmsg_videoshow_pre.png"), 12, 18);
    pControlLayout->addWidget(m_pBtnPre);
    QWidget* pPlayPause = NewHolder(pControl, "widget_playpause", 26);
    m_pBtnPause = NewSpriteButton(pPlayPause, "pushButton_alertVideoPause", QStringLiteral("video_pause.png"), 26, 26);
    m_pBtnPlay = NewSpriteButton(pPlayPause, "pushButton_alertVideoPlay", QStringLiteral("video_play.png"), 26, 26);
    pPlayPause->layout()->addWidget(m_pBtnPause);
    pPlayPause->layout()->addWidget(m_pBtnPlay);
    pControlLayout->addWidget(pPlayPause);
    m_pBtnNext = NewSpriteButton(pControl, "pushButton_alertMsgVideoNext",
                                 QStringLiteral("AlertMsg/alertmsg_videoshow_next.png"), 12, 18);
    pControlLayout->addWidget(m_pBtnNext);
    m_pSlider = new CSliderVideoShowAlertMsg(pControl);
    m_pSlider->setObjectName(QStringLiteral("horizontalSlider"));
    m_pSlider->setPageStep(1);
    m_pSlider->setTracking(true);
    m_pSlider->setFocusPolicy(Qt::NoFocus);
    pControlLayout->addWidget(m_pSlider, 1);
    m_pLabelDuration = new QLabel(QStringLiteral("00:00/00:00"), pControl);
    m_pLabelDuration->setObjectName(QStringLiteral("label_duration"));
    m_pLabelDuration->setFixedWidth(80);
    m_pLabelDuration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pControlLayout->addWidget(m_pLabelDuration);
    pBottomLayout->addWidget(pControl, 1);
    pBottomLayout->addSpacing(20);
    m_pBtnDelete = NewSpriteButton(pBottom, "pushButton_removeAlertMsg",
                                   QStringLiteral("AlertMsg/alertmsg_videoshow_delete.png"), 20, 20);
    pBottomLayout->addWidget(m_pBtnDelete);
    pBottomLayout->addSpacing(20);
    m_pBtnSave = NewSpriteButton(pBottom, "pushButton_SaveAlertMsgVideo",
                                 QStringLiteral("AlertMsg/alertmsg_videoshow_save.png"), 20, 20);
    pBottomLayout->addWidget(m_pBtnSave);
    auto* pRight = new QWidget(pBottom);
    pRight->setObjectName(QStringLiteral("widget_videobottom_right"));
    pRight->setFixedWidth(150);
    auto* pRightLayout = new QHBoxLayout(pRight);
    pRightLayout->setContentsMargins(0, 0, 0, 0);
    pRightLayout->addStretch(1);
    QWidget* pScreen = NewHolder(pRight, "widget_2", 20);
    m_pBtnShowNormal = NewSpriteButton(pScreen, "pushButton_ShowNormal", QStringLiteral("video_restore.png"), 20, 20);
    m_pBtnShowFullScreen =
        NewSpriteButton(pScreen, "pushButton_ShowFullScreen", QStringLiteral("video_fullscree.png"), 20, 20);
    pScreen->layout()->addWidget(m_pBtnShowNormal);
    pScreen->layout()->addWidget(m_pBtnShowFullScreen);
    pRightLayout->addWidget(pScreen);
    pRightLayout->addSpacing(20);
    m_pListen = NewHolder(pRight, "widget_listen", 20);
    m_pBtnUnMute = NewSpriteButton(m_pListen, "pushButton_unMute", QStringLiteral("video_unmute.png"), 20, 20);
    m_pBtnMute = NewSpriteButton(m_pListen, "pushButton_mute", QStringLiteral("video_mute.png"), 20, 20);
    m_pListen->layout()->addWidget(m_pBtnUnMute);
    m_pListen->layout()->addWidget(m_pBtnMute);
    pRightLayout->addWidget(m_pListen);
    pBottomLayout->addWidget(pRight);
    pLayout->addWidget(pBottom);

    // Of each pair the button for a stopped, silent clip stays visible. ShowAlertMsg returns to
    // the same state for each new alert.
    m_pBtnPause->hide();
    m_pBtnUnMute->hide();
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pBtnPlay, m_pBtnPause, m_pSlider, m_pBtnSave, m_pBtnMute,
                                                            m_pBtnUnMute, m_pBtnDelete}) {
        pWidget->setEnabled(false);
    }
}

// Serves both a language change and a new alert: ShowAlertMsg calls it after storing m_alert to
// fill the header. Without an alert it ends after the fixed texts.
void CUIVideoShowAlertMsg::RetranslateUi() {
    globalSetControlWords(m_pBtnBackOff, tr("Close alarm video"));
    globalSetControlWords(m_pBtnPre, tr("Previous"));
    globalSetControlWords(m_pBtnPause, tr("Pause"));
    globalSetControlWords(m_pBtnPlay, tr("Play"));
    globalSetControlWords(m_pBtnNext, tr("Next"));
    globalSetControlWords(m_pBtnDelete, tr("Delete"));
    globalSetControlWords(m_pBtnSave, tr("Save"));
    globalSetControlWords(m_pBtnShowNormal, tr("Restore"));
    globalSetControlWords(m_pBtnShowFullScreen, tr("Full screen"));
    globalSetControlWords(m_pBtnUnMute, tr("Mute"));
    globalSetControlWords(m_pBtnMute, tr("Unmute"));
    m_pSlider->setAccessibleName(tr("Video progress"));
    if (m_alert.deviceId.isEmpty()) {
        return;
    }
    // The header's texts of the shown alert.
    const int iType = m_alert.type;
    // This type covers a span, so both times are shown with their dates. The other types show just
    // the time of day, such as "14:05:09". fromSecsSinceEpoch converts to local time.
    if (iType == enum_alertmsg_type_memomotion) {
        m_pLabelAlertTime->setText(QStringLiteral("%1 - %2").arg(
            QDateTime::fromSecsSinceEpoch(m_alert.time).toString(QStringLiteral("yyyy/MM/dd hh:mm")),
            QDateTime::fromSecsSinceEpoch(m_alert.timeOriginal).toString(QStringLiteral("yyyy/MM/dd hh:mm"))));
    } else {
        m_pLabelAlertTime->setText(QDateTime::fromSecsSinceEpoch(m_alert.time).toString(QStringLiteral("hh:mm:ss")));
    }
    // This sheet sets the background alone; the badge's font, radius and padding still come from
    // the page's style sheet. Being set on the label itself, it replaces the colour of the alert
    // shown before.
    const QString strStyle = QStringLiteral("QLabel#label_camerastate{background-color: %1;}");
    // For these three types the badge itself carries the type name on blue and the separate type
    // label is hidden. For the others the label names the type and the badge shows a general word
    // on red.
    if (iType == enum_alertmsg_type_qzphoto || iType == enum_alertmsg_type_pirqzrecord ||
        iType == enum_alertmsg_type_memomotion) {
        m_pLabelAlertType->hide();
        m_pLabelCameraState->setText(CLogicAlertMsgFun::GetAlertMsgTypeName(iType));
        m_pLabelCameraState->setStyleSheet(strStyle.arg(QStringLiteral("rgb(39, 149, 209)")));
    } else {
        m_pLabelAlertType->setText(CLogicAlertMsgFun::GetAlertMsgTypeName(iType));
        m_pLabelAlertType->show();
        m_pLabelCameraState->setText(tr("Activities"));
        m_pLabelCameraState->setStyleSheet(strStyle.arg(QStringLiteral("rgb(253, 62, 71)")));
    }
}

// ---------------------------------------------------------------------------------------------------------
// The registry interface.

void CUIVideoShowAlertMsg::ShowAlertMsg(STRU_DEVICE_INFO device, QPixmap picture,
                                        const STRU_QZLOGIC_ALERTMSG_INFO& alert) {
    // One alert is one (camera, second, type): two alerts of different types in one second are two.
    if (alert.deviceId == m_alert.deviceId && alert.time == m_alert.time && alert.type == m_alert.type) {
        return;
    }
    // HideVideoWindow hides the video window separately from this widget, so it has to be brought
    // back before a new alert is shown.
    if (!m_pVideo->IsVideoWindowShown()) {
        m_pVideo->ShowVideoWindow();
    }
    // Has to run before m_alert is assigned, because it empties m_alert. It also frees the player
    // of the previous clip before the download below starts, which is given the same ClipPath.
    Reset();
    m_pLabelCameraName->setText(device.name);
    m_bPlaying = false;
    m_bStarted = false;
    // Deletion is offered for devices of category 0 alone. The button is left out of the loop
    // below, which would otherwise switch it off again.
    m_pBtnDelete->setEnabled(device.category == 0);
    m_alert = alert;
    RetranslateUi();
    // The mute buttons are hidden as a pair through their holder, so the code that swaps the two
    // need not know about this type.
    m_pListen->setVisible(alert.type != enum_alertmsg_type_memomotion);
    m_pLabelDuration->setText(QStringLiteral("00:00/00:00"));
    m_pBtnPlay->show();
    m_pBtnPause->hide();
    m_pBtnMute->show();
    m_pBtnUnMute->hide();
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{m_pBtnPlay, m_pBtnPause, m_pSlider, m_pBtnSave, m_pBtnMute, m_pBtnUnMute}) {
        pWidget->setEnabled(false);
    }

    ILogicAlertMsg* pLogic = AlertLogic();
    if (!pLogic) {
        return;
    }
    // Without a clip address nothing is downloaded and the page is final at once: a photo is shown
    // as it is, and other types show their cover with a text. m_iState stays at loading from
    // Reset, so the space key does nothing here.
    if (alert.videoUrl.isEmpty()) {
        m_pStackedVideo->setCurrentIndex(kPageState);
        if (alert.type == enum_alertmsg_type_qzphoto) {
            m_pState->SetCover(picture, false);
            m_pState->SetMode(DEF_ALERTMSGSTATE_MODE_HIDDEN, QString());
            // The list's thumbnail usually arrived before the alert was opened: the photo can be saved now.
            m_pBtnSave->setEnabled(!picture.isNull());
        } else {
            m_pState->SetCover(picture, true);
            m_pState->SetMode(DEF_ALERTMSGSTATE_MODE_TEXT, tr("This activities has no video"));
        }
        return;
    }
    // The cover is set before the state is rendered, because without a thumbnail strip
    // OnDownloadAlertVideoResult passes no cover and the overlay keeps this one.
    m_pState->SetCover(picture, true);
    pLogic->DownloadAlertVideo(alert.videoUrl, alert.type, alert.video_pwd, alert.videoExpire, ClipPath());
    // The strip appears from two pictures on. With three addresses, item 0 stands for the clip and
    // uses the picture passed in, while items 1 and 2 start with the placeholder and are loaded
    // one by one. The address of item 0 is later the key under which the clip's state is set.
    if (alert.videoImageUrl.size() > 1) {
        QImage placeholder;
        if (auto* pImages = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG)) {
            placeholder = pImages->GetGroupBkImg(kDefaultCoverKind);
        }
        QList<STRU_ALERTMSG_IMGTUMB_ITEM> listItems;
        for (int i = 0; i < alert.videoImageUrl.size(); ++i) {
            STRU_ALERTMSG_IMGTUMB_ITEM item;
            item.url = alert.videoImageUrl.at(i);
            // value() gives an empty password when the list is shorter than the list of addresses,
            // where at() would be out of range.
            item.password = alert.pic_pwd.value(i);
            item.index = i;
            item.state = enum_alertvideo_state_loading;
            if (i == 0) {
                item.selected = true;
                item.isVideo = true;
                // The picture may still be missing when the alert is opened, and then the clip's
                // item falls back to the placeholder. That one is itself a null image if the
                // frame-image logic is not registered.
                item.image = picture.isNull() ? placeholder : picture.toImage();
            } else {
                item.image = placeholder;
                pLogic->LoadAlertVideoImg(item.url, item.password, alert.videoExpire, true);
            }
            listItems << item;
        }
        m_pImgTumb = new CUIVideoShowAlertMsgImgTumb(this);
        // The strip is placed by global coordinates and not by a layout, so it needs its geometry
        // before it is shown.
        PlaceThumbnailStrip();
        m_pImgTumb->SetItems(listItems);
        m_pImgTumb->show();
    }
    // Nothing has been received yet: this call just draws the loading state, on the strip's
    // current item or, without a strip, on the overlay.
    m_iState = enum_alertvideo_state_loading;
    OnDownloadAlertVideoResult();
}

// Takes a photo's picture that came after the alert was opened. The enabled save button doubles as
// the mark that a picture is already there, so a second one is ignored, as is a picture for an
// alert of another type.
void CUIVideoShowAlertMsg::SetThumbnail(QPixmap picture) {
    if (m_alert.type != enum_alertmsg_type_qzphoto || m_pBtnSave->isEnabled()) {
        return;
    }
    m_pBtnSave->setEnabled(true);
    m_pState->SetCover(picture, false);
}

// Returns to "no alert". The empty m_alert makes the result slots drop late answers and lets
// ShowAlertMsg open the same alert again, which it would otherwise take for the one on show. The
// player goes before ClearFrame, so that its frames do not fill the cleared picture again. The
// playing flags are left to ShowAlertMsg.
void CUIVideoShowAlertMsg::Reset() {
    m_alert = STRU_QZLOGIC_ALERTMSG_INFO();
    DeletePlayer();
    m_pVideo->ClearFrame();
    if (m_pCommonTip) {
        m_pCommonTip->CloseDialog();
        m_pCommonTip = nullptr;
    }
    if (m_pImgTumb) {
        m_pImgTumb->CloseDialog();
        m_pImgTumb = nullptr;
    }
    m_iState = enum_alertvideo_state_loading;
    // A plain setValue would emit valueChanged and look like a seek by the user. The silent
    // variant lets slot_sliderValueChanged tell the two apart through IsSettingValue.
    m_pSlider->SetValueSilently(0);
}

void CUIVideoShowAlertMsg::HideVideoWindow() {
    Reset();
    m_pVideo->HideVideoWindow();
}

// The answer belongs to the shown alert only if camera, time and type all match. The user may have
// moved on since the request, and then neither a message nor an update of the list follows.
void CUIVideoShowAlertMsg::OnDeleteAlertMsgResult(bool bSuccess, QString strDeviceId, uint uiTime, int iType) {
    if (strDeviceId != m_alert.deviceId || uiTime != m_alert.time || iType != m_alert.type) {
        return;
    }
    if (!bSuccess) {
        globalShowCommonDlg(QObject::tr("Delete Fail"), DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    if (IUIAlertMsgList* pList = AlertList()) {
        // The list takes the alert by reference, and m_alert changes as soon as a call ends in
        // Reset or ShowAlertMsg. The copy keeps the value steady for the whole call.
        const STRU_QZLOGIC_ALERTMSG_INFO deleted = m_alert;
        pList->UpdateAlertMsg(deleted);
    }
}

// Covers what needs a clip ready to play. Save and delete are left out because they follow other
// conditions: save needs a finished file or picture, delete the device's category.
void CUIVideoShowAlertMsg::SetPlaybackControlsEnabled(bool bEnabled) {
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{m_pBtnPlay, m_pBtnPause, m_pSlider, m_pBtnMute, m_pBtnUnMute}) {
        pWidget->setEnabled(bEnabled);
    }
}

// Redraws the page from the current state, not just after a download: it also follows a retry and
// a play error. Without a strip the state is m_iState; with one it is the state of the selected
// item, so the clip and each still keep their own.
void CUIVideoShowAlertMsg::OnDownloadAlertVideoResult() {
    if (!m_pImgTumb) {
        // The clip alone: the overlay keeps its cover.
        RenderItemState(m_iState, true, nullptr);
        return;
    }
    const STRU_ALERTMSG_IMGTUMB_ITEM item = m_pImgTumb->GetCurrentItem();
    // A still is selected: a running clip is paused, not closed, so it can go on later, and the
    // playback controls are locked because they would act on the hidden clip.
    if (!item.isVideo) {
        if (m_bPlaying) {
            slot_btnClickAlertMsgVideoPause();
        }
        SetPlaybackControlsEnabled(false);
    }
    const QPixmap cover = QPixmap::fromImage(item.image);
    RenderItemState(item.state, item.isVideo, &cover);
}

// Maps a state to a page and an overlay mode. A null pCover means "keep the cover the overlay
// has", which differs from an empty picture. A ready clip goes to the video page, and a ready
// still is shown on the overlay page without text.
void CUIVideoShowAlertMsg::RenderItemState(int iState, bool bClip, const QPixmap* pCover) {
    auto showOverlay = [this, pCover](int iMode, const QString& strText) {
        m_pStackedVideo->setCurrentIndex(kPageState);
        if (pCover) {
            m_pState->SetCover(*pCover, true);
        }
        m_pState->SetMode(iMode, strText);
    };
    switch (iState) {
    case enum_alertvideo_state_loading:
        showOverlay(DEF_ALERTMSGSTATE_MODE_LOADING, QString());
        break;
    case enum_alertvideo_state_downloadfail:
        // A failed download and a failed playback offer a retry button. An expired link gets text
        // alone, since asking for the same address again would not help.
        showOverlay(DEF_ALERTMSGSTATE_MODE_TEXTRETRY, tr("Unable to download"));
        break;
    case enum_alertvideo_state_playfail:
        showOverlay(DEF_ALERTMSGSTATE_MODE_TEXTRETRY, tr("Unable to play this video"));
        break;
    case enum_alertvideo_state_expired:
        showOverlay(DEF_ALERTMSGSTATE_MODE_TEXT, tr("The link has expired, please retry after refreshing"));
        break;
    case enum_alertvideo_state_ready:
        if (bClip) {
            m_pStackedVideo->setCurrentIndex(kPageVideo);
            SetPlaybackControlsEnabled(true);
            // A clip is opened here once. When the user returns from a still to the clip, its
            // player still exists in a paused state, and opening it again would lose the position.
            if (!m_bStarted) {
                OpenClip();
            }
        } else {
            m_pStackedVideo->setCurrentIndex(kPageState);
            m_pState->SetCover(pCover ? *pCover : QPixmap(), false);
            m_pState->SetMode(DEF_ALERTMSGSTATE_MODE_HIDDEN, QString());
        }
        break;
    default:
        break;
    }
}

// The key events are global, so a hidden viewer has to ignore them. Actions other than 1 are
// dropped too, which keeps one key press from switching the clip twice.
void CUIVideoShowAlertMsg::OnKeyPress(int iKey, int iAction) {
    if (!isVisible() || iAction != 1) {
        return;
    }
    if (iKey == kKeySpace) {
        bool bReady = false;
        // The space key does not pass through the buttons and their enabled state, so readiness is
        // checked here. With a strip the selected item has to be the clip and ready; without one,
        // m_iState decides.
        if (m_pImgTumb) {
            const STRU_ALERTMSG_IMGTUMB_ITEM item = m_pImgTumb->GetCurrentItem();
            bReady = item.isVideo && item.state == enum_alertvideo_state_ready;
        } else {
            bReady = !m_alert.deviceId.isEmpty() && m_iState == enum_alertvideo_state_ready;
        }
        if (bReady) {
            if (m_bPlaying) {
                slot_btnClickAlertMsgVideoPause();
            } else {
                slot_btnClickAlertMsgVideoPlay();
            }
        }
        return;
    }
    if (iKey == kKeyLeft || iKey == kKeyRight) {
        IUIAlertMsgList* pList = AlertList();
        // The arrow keys step through the list only if it has a current alert. The true argument
        // asks for a row, so an alert without one in the list does not count.
        if (pList && pList->HasCurrentAlertMsg(true)) {
            if (iKey == kKeyLeft) {
                slot_btnClickAlertMsgVideoPre();
            } else {
                slot_btnClickAlertMsgVideoNext();
            }
        }
    }
}

void CUIVideoShowAlertMsg::EnablePreviousNext(bool bEnable) {
    m_pBtnPre->setEnabled(bEnable);
    m_pBtnNext->setEnabled(bEnable);
}

// Sets the buttons at once and not just in showEvent, which covers the switches made without them.
void CUIVideoShowAlertMsg::SetFullScreen(bool bFullScreen) {
    if (IUIQZVideoShowMain* pArea = VideoArea()) {
        pArea->ToggleFullScreen(bFullScreen);
    }
    SetFullScreenButtons(bFullScreen);
}

void CUIVideoShowAlertMsg::SetFullScreenButtons(bool bFullScreen) {
    m_pBtnShowFullScreen->setVisible(!bFullScreen);
    m_pBtnShowNormal->setVisible(bFullScreen);
}

// ---------------------------------------------------------------------------------------------------------
// The clip player's handler: its threads.

void CUIVideoShowAlertMsg::onPlayProgress(double dPositionMs, int64_t i64DurationMs) {
    // Runs on a player thread and must not touch widgets. A negative position carries no time to
    // show and is dropped.
    if (dPositionMs < 0) {
        return;
    }
    // The clock runs on to the last frame's time, which may lie past the container's stated length: the
    // position shown stops at the length shown ("00:05/00:05", never "00:06/00:05").
    if (i64DurationMs > 0) {
        dPositionMs = std::min(dPositionMs, static_cast<double>(i64DurationMs));
    }
    // Cuts to whole seconds, so 5400 ms and 5990 ms both give 5 and the label changes once a
    // second, not with each report.
    const int iSeconds = static_cast<int>(dPositionMs / 1000.0);
    int iLast = m_iLastPos.load();
    while (iSeconds > iLast) {
        // The position is sent only if it moves m_iLastPos forward, so a second goes out once
        // however many reports fall into it. If another thread changed the value in between, the
        // exchange reloads iLast and the loop tests again. Going back takes an explicit write of
        // m_iLastPos, as a seek or a replay does.
        if (m_iLastPos.compare_exchange_weak(iLast, iSeconds)) {
            emit signal_onPlayPositionChanged(iSeconds);
            return;
        }
    }
}

void CUIVideoShowAlertMsg::onVideoFrame(const unsigned char* pI420, int iWidth, int iHeight) {
    // Called on a player thread and handed to the widget directly, without the event queue. The
    // size is that of the three I420 planes together: 640 x 480 gives 640 * 480 * 3 / 2 = 460800
    // bytes.
    m_pVideo->SetFrame(pI420, int(I420Picture::PackedSize(iWidth, iHeight)), iWidth, iHeight);
}

void CUIVideoShowAlertMsg::onDuration(int iSeconds) {
    // This and the two handlers below only emit; the widgets are changed in the slots on the GUI
    // thread. By the time a queued signal arrives the player may be gone, which is why those slots
    // test m_pPlayer first.
    emit signal_onVideoOpend(iSeconds);
}

void CUIVideoShowAlertMsg::onPlayEnd() {
    emit signal_onVideoPlayEnd();
}

void CUIVideoShowAlertMsg::onPlayError(int iCode) {
    emit signal_onVideoPlayError(iCode);
}

// ---------------------------------------------------------------------------------------------------------
// The clip.

QString CUIVideoShowAlertMsg::ClipPath() const {
    // The path is built from the user id and not from the alert, so the clips of one user share
    // it. A player must therefore have let go of the file before the next download is requested.
    return globalGetAlertVideoPath(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
}

// Besides stopping the playback, the null pointer left behind is what tells the queued slots that
// their player is gone.
void CUIVideoShowAlertMsg::DeletePlayer() {
    if (m_pPlayer) {
        m_pPlayer->stop();
        m_pPlayer.reset();
    }
}

void CUIVideoShowAlertMsg::OpenClip() {
    // Set before the outcome is known, so a clip that fails to open is not tried again each time
    // its state is drawn. The retry and the next alert clear the flag.
    m_bStarted = true;
    DeletePlayer();
    const std::string strPath = ClipPath().toUtf8().toStdString();
    if (PlayerFactory()) {
        m_pPlayer = PlayerFactory()(strPath);
    } else {
        m_pPlayer = std::make_unique<CPBMediaPlayerAdapter>(strPath);
    }
    // The handler has to be in place before open, or reports made while opening would be lost.
    m_pPlayer->setHandler(this);
    if (m_pPlayer->open(1.0f)) {
        // Each clip starts silent, matching the button shown below, which turns the sound on.
        m_pPlayer->setMute(0);
        m_pLabelDuration->setText(QStringLiteral("00:00/00:00"));
        m_bPlaying = true;
        m_bPlayEnd = false;
        m_iLastPos = 0;
        // A length reported by a player thread while opening is queued as a signal and is handled
        // after this method, so the reset does not wipe it out.
        m_iDuration = 0;
        m_pSlider->SetValueSilently(0);
        m_pStackedVideo->setCurrentIndex(kPageVideo);
        SetPlaybackControlsEnabled(true);
        // From here on the file at ClipPath is complete and can be opened, so it may be copied by
        // the save button.
        m_pBtnSave->setEnabled(true);
        m_pBtnPlay->hide();
        m_pBtnPause->show();
        m_pBtnMute->show();
        m_pBtnUnMute->hide();
        return;
    }
    m_bPlaying = false;
    m_pPlayer.reset();
    // The failure is recorded twice, on the clip's item for the strip and in m_iState for a page
    // without one, because OnDownloadAlertVideoResult reads just one of them.
    if (m_pImgTumb) {
        m_pImgTumb->SetItemState(m_alert.videoImageUrl.value(0), enum_alertvideo_state_playfail, true);
    }
    m_iState = enum_alertvideo_state_playfail;
    OnDownloadAlertVideoResult();
}

// Minutes are not split into hours: 75 of 130 seconds gives "01:15/02:10", and 3725 seconds are
// written as "62:05".
QString CUIVideoShowAlertMsg::DurationText(int iPosition, int iDuration) const {
    return QStringLiteral("%1:%2/%3:%4")
        .arg(TwoDigits(iPosition / 60), TwoDigits(iPosition % 60), TwoDigits(iDuration / 60),
             TwoDigits(iDuration % 60));
}

void CUIVideoShowAlertMsg::slot_onPlayPositionChanged(int aiPos) {
    // A position of a player that is already gone.
    if (!m_pPlayer) {
        return;
    }
    m_pLabelDuration->setText(DurationText(aiPos, m_iDuration));
    // While the mouse holds the slider the position must not move it out of the user's hand. The
    // length is 0 until the player reports it and cannot be divided by. With a maximum of 100,
    // second 3 of 12 sets the slider to 3 * 100 / 12 = 25.
    if (!m_pSlider->IsMousePressed() && m_iDuration > 0) {
        m_pSlider->SetValueSilently(aiPos * m_pSlider->maximum() / m_iDuration);
    }
}

void CUIVideoShowAlertMsg::slot_OnVideoOpend(int duration) {
    if (!m_pPlayer) {
        return;
    }
    m_iDuration = duration;
    m_pLabelDuration->setText(DurationText(0, duration));
}

void CUIVideoShowAlertMsg::slot_onVideoPlayEnd() {
    if (!m_pPlayer) {
        return;
    }
    // The pause button is shown while the clip runs, so a paused clip is not toggled back into
    // playing. isHidden asks for the button's own state; isVisible would also be false when the
    // whole page is hidden.
    if (!m_pBtnPause->isHidden()) {
        m_pPlayer->togglePause();
        m_pBtnPlay->show();
        m_pBtnPause->hide();
        m_bPlaying = false;
    }
    // The last reported second may lie below the length, so the label and slider are set to the
    // end by hand. m_bPlayEnd then makes the next press of play start from the beginning.
    m_pLabelDuration->setText(DurationText(m_iDuration, m_iDuration));
    m_pSlider->SetValueSilently(m_pSlider->maximum());
    m_bPlayEnd = true;
}

void CUIVideoShowAlertMsg::slot_onVideoPlayError(int /*code*/) {
    if (!m_pPlayer) {
        return;
    }
    // After an error the player is not used again. A retry downloads the file anew and OpenClip
    // builds a new player.
    DeletePlayer();
    m_bPlaying = false;
    if (m_pImgTumb) {
        m_pImgTumb->SetItemState(m_alert.videoImageUrl.value(0), enum_alertvideo_state_playfail, true);
    }
    m_iState = enum_alertvideo_state_playfail;
    OnDownloadAlertVideoResult();
}

void CUIVideoShowAlertMsg::slot_downloadAlertMsgVideoResult(QString astrVideoUrl, int aiResult,
                                                            QString /*astrLocalPath*/) {
    // A download cannot be called back when the user moves on, so its answer is recognised by the
    // address. The first test keeps an empty address from matching an alert without a clip.
    if (m_alert.videoUrl.isEmpty() || astrVideoUrl != m_alert.videoUrl) {
        return;
    }
    const QString strClipItem = m_alert.videoImageUrl.value(0);
    switch (aiResult) {
    case enum_alertmsg_media_ok:
        m_iState = enum_alertvideo_state_ready;
        if (m_pImgTumb) {
            m_pImgTumb->SetItemState(strClipItem, enum_alertvideo_state_ready, true);
            // The clip became ready while a still is on show. It is not opened behind the still;
            // its item is now marked ready, and RenderItemState opens it when the user selects it,
            // since m_bStarted is still false.
            if (!m_pImgTumb->GetCurrentItem().isVideo) {
                return;
            }
        }
        OpenClip();
        break;
    case enum_alertmsg_media_expired:
        if (m_pImgTumb) {
            m_pImgTumb->SetItemState(strClipItem, enum_alertvideo_state_expired, true);
        }
        m_iState = enum_alertvideo_state_expired;
        OnDownloadAlertVideoResult();
        break;
    case enum_alertmsg_media_failed:
    // Bad data is shown like a failed download and offers the same retry.
    case enum_alertmsg_media_baddata:
        if (m_pImgTumb) {
            m_pImgTumb->SetItemState(strClipItem, enum_alertvideo_state_downloadfail, true);
        }
        m_iState = enum_alertvideo_state_downloadfail;
        OnDownloadAlertVideoResult();
        break;
    default:
        break;
    }
}

void CUIVideoShowAlertMsg::slot_loadAlertVideoImgResult(QString astrImgUrl, int aiResult, QImage aoImg) {
    // A still has no place to go without an alert or a strip, as after Reset. An answer for the
    // previous alert that arrives later is matched by address inside the strip.
    if (m_alert.deviceId.isEmpty() || !m_pImgTumb) {
        return;
    }
    bool bSelected = false;
    switch (aiResult) {
    case enum_alertmsg_media_ok:
        bSelected = m_pImgTumb->SetItemImage(astrImgUrl, enum_alertvideo_state_ready, aoImg);
        break;
    case enum_alertmsg_media_expired:
        bSelected = m_pImgTumb->SetItemState(astrImgUrl, enum_alertvideo_state_expired, false);
        break;
    case enum_alertmsg_media_failed:
    case enum_alertmsg_media_baddata:
        bSelected = m_pImgTumb->SetItemState(astrImgUrl, enum_alertvideo_state_downloadfail, false);
        break;
    default:
        return;
    }
    // The overlay is redrawn only when the updated item is the selected one. Otherwise a still
    // loading in the background would disturb the picture or clip the user is looking at.
    if (bSelected) {
        OnDownloadAlertVideoResult();
    }
}

// ---------------------------------------------------------------------------------------------------------
// The bottom bar.

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPre() {
    // The list owns the order of the alerts, so the viewer asks it to move its selection, and the
    // newly selected row opens the alert here. A false result means there is no further row and
    // gives the tip.
    if (IUIAlertMsgList* pList = AlertList()) {
        if (!pList->SelectPrevious()) {
            ShowTip(tr("There's no more"));
        }
    }
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoNext() {
    if (IUIAlertMsgList* pList = AlertList()) {
        if (!pList->SelectNext()) {
            ShowTip(tr("There's no more"));
        }
    }
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPlay() {
    // Marks the clip as started by the user, so RenderItemState does not open it a second time.
    m_bStarted = true;
    if (m_pPlayer) {
        // Resumed before the seek: a seek of the paused player shows one picture and pauses again.
        m_pPlayer->play();
        // After the end, playing means playing again. m_iLastPos has to go back as well: after a
        // 12-second clip it stands at 12, and onPlayProgress would hold back the seconds 1 to 12
        // of the second run.
        if (m_bPlayEnd) {
            m_pPlayer->seekToSeconds(0);
            m_pSlider->SetValueSilently(0);
            m_iLastPos = 0;
            m_bPlayEnd = false;
        }
    }
    m_pBtnPlay->hide();
    m_pBtnPause->show();
    m_bPlaying = true;
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoPause() {
    if (m_pPlayer) {
        // The player offers a toggle, not a plain pause, so this slot is to be called for a
        // running clip only. Called on a paused one it would resume the playback while the buttons
        // show it as stopped.
        m_pPlayer->togglePause();
    }
    m_pBtnPlay->show();
    m_pBtnPause->hide();
    m_bPlaying = false;
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoDelete() {
    CQZCommonShowDlg dialog(
        tr("Once the alarming files are cancelled from the cloud\nyou will not be able to preview them anymore."),
        DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, this, tr("Yes"), tr("No"), QString(), true,
        DEF_COMMONDLG_CHECK_HIDDEN, QString());
    IUIQZVideoShowMain* pArea = VideoArea();
    // In full screen, or when there is no video area to ask, the dialog is placed relative to this
    // widget; otherwise no reference widget is passed.
    dialog.setGeometry(globalCalcPopupRect(&dialog, !pArea || pArea->IsFullScreen() ? this : nullptr));
    dialog.exec();
    if (dialog.GetResult() != DEF_COMMONDLG_RESULT_OK) {
        return;
    }
    STRU_DEVICE_INFO device;
    // The request needs the source of the device, so it is dropped if the camera is no longer
    // among the user's devices. Otherwise this only asks for the deletion; the answer arrives in
    // OnDeleteAlertMsgResult.
    if (!CQZUserInfoMgr::GetInstance()->GetDeviceInfoByDID(m_alert.deviceId, &device)) {
        return;
    }
    if (ILogicAlertMsg* pLogic = AlertLogic()) {
        pLogic->DeleteAlertMsg(device.source, m_alert);
    }
}

// A camera named Porch gives "Porch_" followed by fourteen digits for the local date and time. The
// name is chosen by the user and may hold characters a file name cannot, hence globalSafeFileName.
QString CUIVideoShowAlertMsg::GetDefaultBaseName() const {
    return QStringLiteral("%1_%2").arg(
        globalSafeFileName(m_pLabelCameraName->text()),
        QDateTime::fromSecsSinceEpoch(m_alert.time).toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString CUIVideoShowAlertMsg::GetDefaultClipFileName() const {
    return GetDefaultBaseName() + QStringLiteral(".mp4");
}

// Returns the full path, or an empty string if the name would lead out of the folder. For the
// folder /v, "../x.mp4" cleans to /x.mp4 and "a/b.mp4" has the parent /v/a; neither parent is /v,
// so both are refused. The second comparison does the same on the canonical paths, in which
// symbolic links are resolved.
QString CUIVideoShowAlertMsg::TargetInside(const QString& strFolder, const QString& strName) {
    const QDir folder(strFolder);
    const QString strTarget = QDir::cleanPath(folder.absoluteFilePath(strName));
    const QFileInfo target(strTarget);
    if (target.absolutePath() != QDir::cleanPath(folder.absolutePath()) ||
        QFileInfo(target.absolutePath()).canonicalFilePath() != QFileInfo(folder.absolutePath()).canonicalFilePath()) {
        return QString();
    }
    return strTarget;
}

QString CUIVideoShowAlertMsg::SaveFolder() {
    const QString strKey = QStringLiteral(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH);
    QString strFolder;
    // The remembered folder may have been deleted or its drive removed. The setting is then
    // cleared and the user is asked again, as on the first save.
    if (globalReadSetting(strKey, strFolder) && !strFolder.isEmpty() && !QFileInfo(strFolder).isDir()) {
        globalWriteSetting(strKey, QString());
        strFolder.clear();
    }
    if (strFolder.isEmpty()) {
        strFolder = globalFileChooser()->ChooseFolder(
            this, QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // A cancelled choice is stored as an empty string, which counts as "not set", so the next
        // save asks once more. The caller reads the empty result as a cancel.
        globalWriteSetting(strKey, strFolder);
    }
    return strFolder;
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoSaveAs() {
    if (m_alert.deviceId.isEmpty()) {
        return;
    }
    // This may open a dialog on the first save. Later saves go to the remembered folder without a
    // question unless the file already exists.
    const QString strFolder = SaveFolder();
    if (strFolder.isEmpty()) {
        return;
    }
    const QString strBase = GetDefaultBaseName();
    const bool bPhoto = m_alert.type == enum_alertmsg_type_qzphoto;
    QString strTarget = TargetInside(strFolder, bPhoto ? strBase + QStringLiteral(".jpg") : GetDefaultClipFileName());
    if (strTarget.isEmpty()) {
        ShowTip(tr("Failed"));
        return;
    }
    // The user is asked only when the default name is taken, and may choose another name or folder
    // there. TargetInside is not applied to that answer, because it is the user's own choice and
    // not built from a camera name.
    if (QFileInfo::exists(strTarget)) {
        strTarget = globalFileChooser()->ChooseSaveFile(
            this, QString(), strTarget, bPhoto ? QStringLiteral("*.jpg") : QStringLiteral("*.mp4"), true);
        if (strTarget.isEmpty()) {
            return;
        }
    }
    // The new file replaces an existing one only once it is complete.
    bool bSaved = false;
    if (bPhoto) {
        // A photo alert has no downloaded file: the picture held by the overlay is what gets
        // saved.
        bSaved = globalSaveImageReplacing(m_pState->GetCover().toImage(), strTarget);
    } else {
        bSaved = globalCopyFileReplacing(ClipPath(), strTarget);
        if (bSaved && m_pImgTumb) {
            // The pictures are named after the clip's file, also when the user chose another name.
            const QFileInfo clipFile(strTarget);
            // completeBaseName drops just the last suffix, so "a.b.mp4" gives the pictures the
            // base "a.b". If they cannot be saved the tip reports a failure, although the clip
            // itself has already been copied.
            bSaved = m_pImgTumb->SaveImages(clipFile.dir().filePath(clipFile.completeBaseName()));
        }
    }
    ShowTip(bSaved ? tr("Success") : tr("Failed"));
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoMute() {
    if (m_pPlayer) {
        // The button names tell the state and not the action: m_pBtnMute is shown while the clip
        // is silent, and pressing it turns the sound on. The slot of m_pBtnUnMute does the
        // reverse.
        m_pPlayer->setMute(kVolumeFull);
    }
    m_pBtnMute->hide();
    m_pBtnUnMute->show();
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoUnMute() {
    if (m_pPlayer) {
        m_pPlayer->setMute(0);
    }
    m_pBtnMute->show();
    m_pBtnUnMute->hide();
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoShowFullScreen() {
    SetFullScreen(true);
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoShowNormal() {
    SetFullScreen(false);
}

void CUIVideoShowAlertMsg::slot_btnClickAlertMsgVideoGoBack() {
    if (IUIAlertMsgList* pList = AlertList()) {
        // The viewer does not close itself. It clears the selection in the list, which decides
        // what happens to the page.
        pList->ClearSelection();
    }
}

void CUIVideoShowAlertMsg::slot_sliderValueChanged(int value) {
    // Skips changes made by SetValueSilently, which follow the playback. Without this test each
    // position update would cause a seek of its own.
    if (m_pSlider->IsSettingValue() || !m_pPlayer) {
        return;
    }
    m_pPlayer->seekToFraction(static_cast<double>(value) / m_pSlider->maximum());
    // After a jump, play has to go on from the chosen place and not from the start.
    m_bPlayEnd = false;
    // Sets the second from which onPlayProgress counts on. With a maximum of 100, a 12-second clip
    // and the value 50 this is 50 * 12 / 100 = 6. Without it the label and slider would stand
    // still after a jump back until the old position was passed.
    m_iLastPos = value * m_iDuration / m_pSlider->maximum();
}

void CUIVideoShowAlertMsg::slot_videoshowDoubleClick() {
    if (IUIQZVideoShowMain* pArea = VideoArea()) {
        pArea->ToggleFullScreen(!pArea->IsFullScreen());
    }
}

void CUIVideoShowAlertMsg::slot_videoshowStateBtnClickRetry() {
    ILogicAlertMsg* pLogic = AlertLogic();
    if (!pLogic) {
        return;
    }
    m_iState = enum_alertvideo_state_loading;
    if (m_pImgTumb) {
        const STRU_ALERTMSG_IMGTUMB_ITEM item = m_pImgTumb->GetCurrentItem();
        // With a strip the item's own state has to go back to loading, because the redraw at the
        // end reads the item and not m_iState.
        m_pImgTumb->SetItemState(item.url, enum_alertvideo_state_loading, true);
        if (item.isVideo) {
            // The user may select a still before the new download ends. The clip is then opened by
            // RenderItemState on the way back, which happens only with this flag cleared.
            m_bStarted = false;
            pLogic->DownloadAlertVideo(m_alert.videoUrl, m_alert.type, m_alert.video_pwd, m_alert.videoExpire,
                                       ClipPath());
        } else {
            // Only the selected still is requested again; the other items keep their state and
            // each can be retried on its own.
            pLogic->LoadAlertVideoImg(item.url, item.password, m_alert.videoExpire, true);
        }
    } else {
        pLogic->DownloadAlertVideo(m_alert.videoUrl, m_alert.type, m_alert.video_pwd, m_alert.videoExpire, ClipPath());
    }
    OnDownloadAlertVideoResult();
}

// ---------------------------------------------------------------------------------------------------------
// Tip and popups.

void CUIVideoShowAlertMsg::ShowTip(const QString& strText) {
    // One tip is reused while it lives: a second message replaces the text and starts the time
    // anew, instead of stacking a tip on the first. m_pCommonTip is emptied when the tip asks to
    // be closed, and the next message creates a new one.
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CUIVideoShowAlertMsg::slot_DestoryUICommonTip);
    }
    m_pCommonTip->SetTipText(strText);
    // Has to follow SetTipText, so that the geometry is taken from the size of the tip with the
    // new text.
    PlaceTip();
    m_pCommonTip->StartHideTimer(globalTimerInterval(kTipMs));
    m_pCommonTip->show();
}

CUICameraVideoShowCommonTip* CUIVideoShowAlertMsg::GetCommonTip() const {
    return m_pCommonTip.data();
}

void CUIVideoShowAlertMsg::slot_DestoryUICommonTip() {
    if (m_pCommonTip) {
        m_pCommonTip->CloseDialog();
        m_pCommonTip = nullptr;
    }
}

void CUIVideoShowAlertMsg::PlaceTip() {
    if (!m_pCommonTip) {
        return;
    }
    // The tip is placed in screen coordinates, centred at the top edge of the video stack. With
    // the stack at x = 100 and 700 wide, a tip 200 wide starts at 100 + (700 - 200) / 2 = 350.
    const QRect area(m_pStackedVideo->mapToGlobal(QPoint(0, 0)), m_pStackedVideo->size());
    const QSize size = m_pCommonTip->GetTipSize();
    m_pCommonTip->setGeometry(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
}

void CUIVideoShowAlertMsg::PlaceThumbnailStrip() {
    if (!m_pImgTumb) {
        return;
    }
    // Spans the full width at the stack's lower edge, also in screen coordinates. A stack that
    // starts at y = 50 and is 415 high puts the strip at 50 + 415 - 70 = 395.
    const QRect area(m_pStackedVideo->mapToGlobal(QPoint(0, 0)), m_pStackedVideo->size());
    m_pImgTumb->setGeometry(area.left(), area.top() + area.height() - kStripHeight, area.width(), kStripHeight);
}

// Neither popup is held by a layout, and both positions are in screen coordinates. They therefore
// have to be set anew when the window moves, not just when this widget is resized.
void CUIVideoShowAlertMsg::UpdatePopupGeometry() {
    PlaceTip();
    PlaceThumbnailStrip();
}

// Joins the results of the alert logic to the two slots. If the logic is not registered yet
// nothing is connected and no error is given, so the call belongs after its registration. The
// destructor makes the same calls with false.
void CUIVideoShowAlertMsg::ConnectAlertLogic() {
    if (ILogicAlertMsg* pLogic = AlertLogic()) {
        pLogic->ConnectDownloadAlertVideoResult(this, SLOT(slot_downloadAlertMsgVideoResult(QString, int, QString)),
                                                true);
        pLogic->ConnectLoadAlertVideoImgResult(this, SLOT(slot_loadAlertVideoImgResult(QString, int, QImage)), true);
    }
}

IQZInterface* CUIVideoShowAlertMsg::GetInterface(int iId) {
    // The cast moves the pointer to the interface part of the object, which has more than one base
    // class. Other ids give null.
    return iId == DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG ? static_cast<IUIQZVideoShowAlertMsg*>(this) : nullptr;
}

void CUIVideoShowAlertMsg::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    UpdatePopupGeometry();
}

void CUIVideoShowAlertMsg::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    // Full screen also begins and ends without these buttons (a double click, Esc, the sign-in's end), and
    // the area's switch shows its pages anew: the buttons show the state the area is in.
    IUIQZVideoShowMain* pArea = VideoArea();
    SetFullScreenButtons(pArea && pArea->IsFullScreen());
}

void CUIVideoShowAlertMsg::changeEvent(QEvent* pEvent) {
    // RetranslateUi also writes the header of the alert on show, whose type name depends on the
    // language.
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}
