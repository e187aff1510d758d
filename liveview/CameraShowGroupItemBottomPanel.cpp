/*
 * Builds a cell's hover controls as a separate frameless tool window and turns clicks into calls:
 * sound and pause go to the cell logic, full screen and selection to the camera-show manager, pan
 * and tilt to the camera state manager. The target is looked up through the shared tile entry at
 * each call, so no device ID is cached here. Clicks do not swap the button pairs; those change
 * when the state setters are called. Pan and tilt hang on m_iDirection: a key press sets it, the
 * repeat timer resends it, and StopMove clears it.
 */
#include "CameraShowGroupItemBottomPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include "CameraShowMgr.h"
#include "GlobalWidgetHelper.h"
#include "PBaseCameraStateMgr.h"

namespace {

// A sprite button: normal, hover and pressed, disabled frames of iSize px side by side.
QPushButton* NewSpriteButton(QWidget* pParent, const char* szName, const QString& strImage, int iSize) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setFixedSize(iSize, iSize);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Each rule picks one frame by slicing the others off on the right and left. With iSize 26 and
    // a sheet 78 px wide, normal drops 52 px on the right, hover and pressed drop 26 px on both
    // sides, and disabled drops 52 px on the left.
    pButton->setStyleSheet(
        QStringLiteral("QPushButton\n{\n\tborder-image: url(%1) 0 %2 0 0;\n}\nQPushButton:hover\n{\n\t"
                       "border-image: url(%1) 0 %3 0 %3;\n}\n\nQPushButton:pressed\n{\n\t"
                       "border-image: url(%1) 0 %3 0 %3;\n}\n\nQPushButton:disabled\n{\n\t"
                       "border-image: url(%1) 0 0 0 %2;\n}")
            .arg(strImage)
            .arg(2 * iSize)
            .arg(iSize));
    return pButton;
}

// Two buttons on top of each other in a holder; only one of them shows.
QWidget* NewButtonPair(QWidget* pParent, const char* szName, QPushButton* pFirst, QPushButton* pSecond, int iSize) {
    // The fixed-size holder takes one place in the layout, so swapping the buttons does not shift
    // their neighbours. Nothing here keeps the two exclusive: the constructor hides one, and the
    // state setters flip both together.
    auto* pHolder = new QWidget(pParent);
    pHolder->setObjectName(QLatin1String(szName));
    pHolder->setFixedSize(iSize, iSize);
    for (QPushButton* pButton : {pFirst, pSecond}) {
        pButton->setParent(pHolder);
        pButton->move(0, 0);
    }
    return pHolder;
}

}  // namespace

// pItem is kept as a pointer and read again for each call, so it must stay valid as long as the
// bar does. As a Qt::Tool window the bar is neither clipped to pCell nor moved along with it, and
// its position is in screen coordinates; pCell still owns it.
CCameraShowGroupItemBottomPanel::CCameraShowGroupItemBottomPanel(const STRU_CAMERASHOW_ITEM* pItem, QWidget* pCell)
    : QDialog(pCell, Qt::Tool | Qt::FramelessWindowHint), m_pItem(pItem) {
    // Without this the half-transparent black of widget_main would lie on an opaque window
    // background.
    setAttribute(Qt::WA_TranslucentBackground);
    // Shown on hover: the main window keeps the activation (and a PIN entry its focus).
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* pOuter = new QHBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("widget_main"));
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setFixedHeight(40);
    m_pMain->setStyleSheet(QStringLiteral(
        "QWidget#widget_main\n{\n\tbackground-color: rgba(0, 0, 0,50%);\n\t/*background-color: rgb(63, 55, 46);*/\n}"));
    pOuter->addWidget(m_pMain);
    auto* pLayout = new QHBoxLayout(m_pMain);
    pLayout->setContentsMargins(10, 0, 10, 0);
    pLayout->setSpacing(12);

    const QString strBase(QStringLiteral(":/QZClient/Resources/"));
    m_pBtnVideoPause = NewSpriteButton(m_pMain, "pushButton_videoPause", strBase + "video_pause.png", 26);
    m_pBtnVideoPlay = NewSpriteButton(m_pMain, "pushButton_videoPlay", strBase + "video_play.png", 26);
    pLayout->addWidget(NewButtonPair(m_pMain, "widget_playpause", m_pBtnVideoPause, m_pBtnVideoPlay, 26));
    pLayout->addStretch(1);

    m_pBtnPTZDirection = new QPushButton(m_pMain);
    m_pBtnPTZDirection->setObjectName(QStringLiteral("pushButton_PTZDirection"));
    m_pBtnPTZDirection->setFixedSize(23, 23);
    m_pBtnPTZDirection->setCheckable(true);
    m_pBtnPTZDirection->setCursor(Qt::PointingHandCursor);
    m_pBtnPTZDirection->setFocusPolicy(Qt::NoFocus);
    const QString strPTZ(QStringLiteral(":/LocalRecord/Resources/LocalRecord/Camera_btn_PTZDirection.png"));
    // This sheet has its own frame order in steps of 28 px: checked, hover, normal, disabled from
    // the left, scaled down to 23 px. Checked stands after hover and pressed because the later of
    // equal rules wins, so a switched-on button keeps its look under the mouse.
    m_pBtnPTZDirection->setStyleSheet(QStringLiteral("QPushButton{border-image: url(%1) 0 28 0 56;}"
                                                     "QPushButton:hover{border-image: url(%1) 0 56 0 28;}"
                                                     "QPushButton:pressed{border-image: url(%1) 0 56 0 28;}"
                                                     "QPushButton:checked{border-image: url(%1) 0 84 0 0;}"
                                                     "QPushButton:disabled{border-image: url(%1) 0 0 0 84;}")
                                          .arg(strPTZ));
    pLayout->addWidget(m_pBtnPTZDirection);
    m_pLabelLine = new QLabel(m_pMain);
    m_pLabelLine->setObjectName(QStringLiteral("label_line"));
    m_pLabelLine->setFixedSize(1, 20);
    m_pLabelLine->setStyleSheet(QStringLiteral("QLabel#label_line\n{\n\tbackground-color: rgb(120, 115, 109);\n}"));
    pLayout->addWidget(m_pLabelLine);

    m_pBtnStopListen = NewSpriteButton(m_pMain, "pushButton_stopListen", strBase + "video_unmute.png", 20);
    m_pBtnMute = NewSpriteButton(m_pMain, "pushButton_mute", strBase + "video_mute.png", 20);
    pLayout->addWidget(NewButtonPair(m_pMain, "widget", m_pBtnStopListen, m_pBtnMute, 20));
    m_pBtnShowNormal = NewSpriteButton(m_pMain, "pushButton_ShowNormal", strBase + "video_restore.png", 20);
    m_pBtnShowFullScreen = NewSpriteButton(m_pMain, "pushButton_ShowFullScreen", strBase + "video_fullscree.png", 20);
    pLayout->addWidget(NewButtonPair(m_pMain, "widget_2", m_pBtnShowNormal, m_pBtnShowFullScreen, 20));
    RetranslateUi();

    connect(m_pBtnMute, &QPushButton::clicked, this, &CCameraShowGroupItemBottomPanel::slot_btnClickMute);
    connect(m_pBtnStopListen, &QPushButton::clicked, this, &CCameraShowGroupItemBottomPanel::slot_btnClickStopListen);
    connect(m_pBtnVideoPlay, &QPushButton::clicked, this, &CCameraShowGroupItemBottomPanel::slot_btnClickVideoPlay);
    connect(m_pBtnVideoPause, &QPushButton::clicked, this, &CCameraShowGroupItemBottomPanel::slot_btnClickVideoPause);
    connect(m_pBtnShowFullScreen, &QPushButton::clicked, this,
            &CCameraShowGroupItemBottomPanel::slot_btnClickShowFullScreen);
    connect(m_pBtnShowNormal, &QPushButton::clicked, this, &CCameraShowGroupItemBottomPanel::slot_btnClickShowNormal);
    // Bound to toggled, not clicked: LeavePTZMode unchecks the button from code, and that has to
    // run the slot too so that a running move is stopped.
    connect(m_pBtnPTZDirection, &QPushButton::toggled, this,
            &CCameraShowGroupItemBottomPanel::slot_btnTogglePTZDirection);
    m_pBtnVideoPlay->hide();
    m_pBtnStopListen->hide();
    m_pBtnShowNormal->hide();

    // A left press anywhere on the bar, its buttons included, selects the cell first; the press then
    // goes on to the button as usual.
    installEventFilter(this);
    // The search is recursive but runs once, so it must follow the creation of the last button; a
    // button added later would not select the cell.
    for (QWidget* pChild : findChildren<QWidget*>()) {
        pChild->installEventFilter(this);
    }
}

CCameraShowGroupItemBottomPanel::~CCameraShowGroupItemBottomPanel() {
    // Deleting the bar while an arrow key is held would otherwise leave the camera with a start
    // and no stop. The tile entry must still be alive here, as StopMove reads the device ID
    // through it.
    CancelPTZ();
}

void CCameraShowGroupItemBottomPanel::RetranslateUi() {
    globalSetControlWords(m_pBtnVideoPause, tr("Pause"));
    globalSetControlWords(m_pBtnVideoPlay, tr("Play"));
    globalSetControlWords(m_pBtnPTZDirection, tr("Navigation Control"));
    // The words name what a click does, not the current state: m_pBtnMute, shown while the sound
    // is off, reads "Unmute".
    globalSetControlWords(m_pBtnStopListen, tr("Mute"));
    globalSetControlWords(m_pBtnMute, tr("Unmute"));
    globalSetControlWords(m_pBtnShowNormal, tr("Restore"));
    globalSetControlWords(m_pBtnShowFullScreen, tr("Full screen"));
}

QString CCameraShowGroupItemBottomPanel::DeviceID() const {
    // The ID is empty while there is no entry or no camera state; the callers here pass it on as
    // it is.
    return m_pItem && m_pItem->m_pPBaseCameraStateCur ? m_pItem->m_pPBaseCameraStateCur->m_strDeviceID : QString();
}

void CCameraShowGroupItemBottomPanel::ShowPTZButton(bool bShow) {
    m_pBtnPTZDirection->setVisible(bShow);
    m_pLabelLine->setVisible(bShow);
}

void CCameraShowGroupItemBottomPanel::SetPlayState(bool bPlaying) {
    m_pBtnVideoPause->setVisible(bPlaying);
    m_pBtnVideoPlay->setVisible(!bPlaying);
}

void CCameraShowGroupItemBottomPanel::SetListenState(bool bListening) {
    m_pBtnStopListen->setVisible(bListening);
    m_pBtnMute->setVisible(!bListening);
}

void CCameraShowGroupItemBottomPanel::EnableControls(bool bEnabled) {
    m_pBtnMute->setEnabled(bEnabled);
    m_pBtnStopListen->setEnabled(bEnabled);
    // SetPTZSupported only stores the flag and does not touch the button, so it has to be called
    // before this for the button to follow.
    m_pBtnPTZDirection->setEnabled(bEnabled && m_bPTZSupported);
}

void CCameraShowGroupItemBottomPanel::EnablePlayPauseButtons(bool bEnabled) {
    m_pBtnVideoPause->setEnabled(bEnabled);
    m_pBtnVideoPlay->setEnabled(bEnabled);
}

void CCameraShowGroupItemBottomPanel::EnableListenButtons(bool bEnabled) {
    // These are the same two buttons that EnableControls writes, so the later of the two calls
    // wins.
    m_pBtnMute->setEnabled(bEnabled);
    m_pBtnStopListen->setEnabled(bEnabled);
}

void CCameraShowGroupItemBottomPanel::SetFullScreenState(bool bFullScreen) {
    m_pBtnShowNormal->setVisible(bFullScreen);
    m_pBtnShowFullScreen->setVisible(!bFullScreen);
}

// ---- Buttons ----

void CCameraShowGroupItemBottomPanel::slot_btnClickMute() {
    if (ILogicCameraShowGroupItem* pLogic = Logic()) {
        pLogic->SetListening(true);
    }
}

void CCameraShowGroupItemBottomPanel::slot_btnClickStopListen() {
    if (ILogicCameraShowGroupItem* pLogic = Logic()) {
        pLogic->SetListening(false);
    }
}

void CCameraShowGroupItemBottomPanel::slot_btnClickVideoPlay() {
    if (ILogicCameraShowGroupItem* pLogic = Logic()) {
        pLogic->ContinuePlay();
    }
}

void CCameraShowGroupItemBottomPanel::slot_btnClickVideoPause() {
    if (ILogicCameraShowGroupItem* pLogic = Logic()) {
        pLogic->Pause();
    }
}

void CCameraShowGroupItemBottomPanel::slot_btnClickShowFullScreen() {
    CCameraShowMgr::GetInstance()->SetGroupItemFullScreen(DeviceID(), true);
}

void CCameraShowGroupItemBottomPanel::slot_btnClickShowNormal() {
    CCameraShowMgr::GetInstance()->SetGroupItemFullScreen(DeviceID(), false);
}

void CCameraShowGroupItemBottomPanel::slot_btnTogglePTZDirection(bool abChecked) {
    if (abChecked) {
        if (m_pItem && m_pItem->m_pUIGroupItem) {
            m_pItem->m_pUIGroupItem->ShowCommonTip(tr("Please use the keyboard to control"));
        }
    } else {
        StopMove();
    }
}

// ---- Keyboard pan and tilt ----

void CCameraShowGroupItemBottomPanel::OnPTZKey(bool bPressed, int iDirection) {
    // Direction 0 stands for "no move", hence the range starts at 1. A release that arrives after
    // the switch went off is dropped here, which does no harm because switching off has already
    // run StopMove.
    if (!m_bPTZSupported || !m_pBtnPTZDirection->isChecked() || iDirection < 1 || iDirection > 4) {
        return;
    }
    // The first key held owns the move: with left (3) held, pressing or releasing up (1) is
    // ignored, while the release of left gets through to StopMove.
    if (m_iDirection != 0 && m_iDirection != iDirection) {
        return;
    }
    if (bPressed) {
        if (m_iDirection != 0) {
            return;  // the held key repeats; the timer already does
        }
        // The first command goes out at once and the timer adds the repeats, so a tap shorter than
        // one interval still moves the camera.
        m_iDirection = iDirection;
        CPBaseCameraStateMgr::GetInstance()->ctrlPTZDirection(DeviceID(), iDirection);
        if (m_iRepeatTimerId == 0) {
            m_iRepeatTimerId = startTimer(kRepeatMs);
        }
    } else if (m_iDirection == iDirection) {
        StopMove();
    }
}

bool CCameraShowGroupItemBottomPanel::IsPTZMoving() const {
    return m_bPTZSupported && m_pBtnPTZDirection->isChecked() && m_iDirection != 0;
}

void CCameraShowGroupItemBottomPanel::StopMove() {
    if (m_iDirection == 0) {
        return;
    }
    // The stop goes to the camera the entry names now, so end a move before the entry switches to
    // another camera. The check above limits this to one stop per move, however many callers ask.
    CPBaseCameraStateMgr::GetInstance()->stopCtrlPTZDirection(DeviceID());
    if (m_iRepeatTimerId != 0) {
        killTimer(m_iRepeatTimerId);
        m_iRepeatTimerId = 0;
    }
    m_iDirection = 0;
}

void CCameraShowGroupItemBottomPanel::LeavePTZMode(bool bSelected) {
    // Selecting the cell (true) changes nothing. Unchecking emits toggled, and
    // slot_btnTogglePTZDirection then stops the move.
    if (!bSelected && m_bPTZSupported && m_pBtnPTZDirection->isChecked()) {
        m_pBtnPTZDirection->setChecked(false);
    }
}

void CCameraShowGroupItemBottomPanel::CancelPTZ() {
    StopMove();
}

void CCameraShowGroupItemBottomPanel::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iRepeatTimerId && m_iDirection != 0) {
        CPBaseCameraStateMgr::GetInstance()->ctrlPTZDirection(DeviceID(), m_iDirection);
        return;
    }
    QDialog::timerEvent(pEvent);
}

// ---- Showing ----

void CCameraShowGroupItemBottomPanel::ShowBar() {
    setWindowOpacity(0);
    show();
    // Opacity goes from 0 to 1 in one step. With this as the context object, the call is dropped
    // if the bar is deleted first.
    QTimer::singleShot(0, this, [this] { setWindowOpacity(1); });
}

bool CCameraShowGroupItemBottomPanel::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // A press that a label or holder does not accept travels on to its parent, so one press can
    // select the same cell more than once.
    if (pEvent->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        CCameraShowMgr::GetInstance()->SetSelectedGroupItem(DeviceID(), 1);
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CCameraShowGroupItemBottomPanel::leaveEvent(QEvent* pEvent) {
    // The bar does not hide itself here; it only reports the leave, which as a separate window it
    // gets independently of the cell.
    emit signal_mouseLeaveMe();
    QDialog::leaveEvent(pEvent);
}

void CCameraShowGroupItemBottomPanel::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(pEvent);
}
