/*
 * Drives one camera tile: engine callbacks, timers and button presses become tile states, which
 * are passed to the view, the analytics and the show manager. Frames enter through OnVideoFrame,
 * which updates atomics and emits signals; the slots connected in the constructor then finish the
 * work on the main thread. State changes made there go through ApplyState, while the first frame
 * sets playing by itself and slot_NotfiySuccess completes that change. SetCameraShowItem has to
 * come before StartVideo, which returns at once without a view and a camera state.
 */
#include "CameraShowLogicGroupItem.h"

#include <QTimerEvent>

#include "CameraShowAnalytics.h"
#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "PBFrame.h"
#include "PBaseCameraStateMgr.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"

namespace {
const wchar_t* const kLogName = L"LogicCameraShow.log";
}

// The frame path emits these signals on the decode thread. With the default connection type Qt
// queues such a call, so the slot runs later in the object's own thread and has to expect that the
// tile has changed since the emit.
CCameraShowLogicGroupItem::CCameraShowLogicGroupItem() {
    connect(this, &CCameraShowLogicGroupItem::signal_NotifySuccess, this,
            &CCameraShowLogicGroupItem::slot_NotfiySuccess);
    connect(this, &CCameraShowLogicGroupItem::signal_NotifyVideoResulotionChanged, this,
            &CCameraShowLogicGroupItem::slot_NotifyVideoResulotionChanged);
    connect(this, &CCameraShowLogicGroupItem::signal_FrameRunModeChanged, this,
            &CCameraShowLogicGroupItem::slot_FrameRunModeChanged);
    connect(this, &CCameraShowLogicGroupItem::signal_VideoTimestampChanged, this,
            &CCameraShowLogicGroupItem::slot_VideoTimestampChanged);
    connect(this, &CCameraShowLogicGroupItem::signal_VideoSessionCountChange, this,
            &CCameraShowLogicGroupItem::slot_VideoSessionCountChange);
}

CCameraShowLogicGroupItem::~CCameraShowLogicGroupItem() = default;

// The two pointers are borrowed: nothing here deletes them, and either can be null, which the
// other methods check.
void CCameraShowLogicGroupItem::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
    m_pView = item.m_pUIGroupItem;
    m_pState = item.m_pPBaseCameraStateCur;
}

void CCameraShowLogicGroupItem::Release() {
    delete this;
}

// A running timer is stopped first; otherwise its id would be overwritten and it would go on
// firing with no way to stop it.
void CCameraShowLogicGroupItem::RestartTimer(int& iTimerId, int iMilliseconds) {
    StopTimer(iTimerId);
    iTimerId = startTimer(globalTimerInterval(iMilliseconds));
}

void CCameraShowLogicGroupItem::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

// Ends the timers that belong to an expected or running picture. The rate timer is left out, so
// the shown rate goes on being updated through a pause.
void CCameraShowLogicGroupItem::StopWatchTimers() {
    StopTimer(m_iWatchdogTimer);
    StopTimer(m_iDetailTimer);
}

IVideoShowFailWidgetGroupItem* CCameraShowLogicGroupItem::FailOverlay() const {
    return m_pView ? dynamic_cast<IVideoShowFailWidgetGroupItem*>(
                         m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM))
                   : nullptr;
}

void CCameraShowLogicGroupItem::SetTileState(int iState) {
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = iState;
    ApplyState(info);
}

// The state is stored before the view is tested, so the decode thread and the guards in the
// callbacks see it even on a tile without a view. For such a tile neither the analytics nor the
// show manager hear of the change.
void CCameraShowLogicGroupItem::ApplyState(const STRU_CAMERASHOW_STATE_INFO& info) {
    m_iTileState = info.iState;
    m_bMediaUnavailableShown = info.MediaUnavailable();
    if (!m_pView) {
        return;
    }
    m_pView->SetState(info);
    // The detail record covers playing time: slot_NotifyVideoResulotionChanged opens it, and a
    // change to another state closes it here.
    if (info.iState != enum_camerashow_state_playing) {
        CQZClientDAMgr::Instance()->EndVideoShowDetail(DeviceID());
    }
    if (info.iState == enum_camerashow_state_connecting) {
        globalDATileConnectStart(DeviceID());
    }
    switch (info.iState) {
    case enum_camerashow_state_playing:
        m_pView->EnableListenButtons(true);
        m_pView->EnableControls(true);
        break;
    case enum_camerashow_state_pause:
        m_pView->EnableListenButtons(true);
        m_pView->EnableControls(false);
        break;
    case enum_camerashow_state_inactivitypause:
        break;
    default:
        m_pView->EnableListenButtons(false);
        m_pView->EnableControls(false);
        break;
    }
    CCameraShowMgr::GetInstance()->OnTileStateChanged(m_stItem, info.iState);
}

void CCameraShowLogicGroupItem::timerEvent(QTimerEvent* pEvent) {
    const int iId = pEvent->timerId();
    // OnVideoFrame sets m_bFrameSeen and this branch clears it, so a tick asks whether a frame
    // came since the one before. With a 60 s period and the last frame 59 s into it, the first
    // tick passes and the next one reconnects, 61 s after that frame.
    if (iId == m_iWatchdogTimer) {
        if (!m_bFrameSeen.load()) {
            // A session that sends no picture for a whole period is connected again, without a message.
            QZ_LOG(kLogName, enum_log_level_info, "CCameraShowLogicGroupItem::timerEvent",
                   "no frame, reconnect(cameraid=%s)", qPrintable(DeviceID()));
            // The new session arms the watchdog again, in OnCameraState when the engine reports
            // the video started and in slot_NotfiySuccess at the first frame.
            StopWatchTimers();
            SetTileState(enum_camerashow_state_connecting);
            if (m_pState) {
                CPBaseCameraStateMgr::GetInstance()->ResetAndReconnectCamera(m_pState);
            }
        }
        m_bFrameSeen = false;
    } else if (iId == m_iStreamRateTimer) {
        if (m_pView) {
            // The exchange reads and clears in one step, so bytes added meanwhile by the decode
            // thread count for the next period. 3072 is 3 times 1024, to suit the 3000 ms period:
            // 307200 bytes give 100 KiB per second.
            m_pView->SetStreamRate(m_iReceivedBytes.exchange(0) / 3072);
        }
    } else if (iId == m_iDetailTimer) {
        CQZClientDAMgr::Instance()->RestartVideoShowDetail(DeviceID());
    }
}

void CCameraShowLogicGroupItem::StartVideo(const STRU_DEVICE_INFO& device) {
    if (!m_pView || !m_pState) {
        return;
    }
    // Stored before the state change, because ApplyState reports under DeviceID(), which reads
    // this field.
    m_stItem.m_stDeviceInfo = device;
    // With a PIN the engine is not started here; OnPinCodeCheckResult does that once the PIN is
    // accepted.
    if (device.hasPincode) {
        // A cell always asks for its own PIN.
        SetTileState(enum_camerashow_state_disconnected);
    } else {
        SetTileState(enum_camerashow_state_connecting);
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(m_pState, kQuality);
    }
    m_pView->SetDeviceInfo(device);
    m_iReceivedBytes = 0;
    if (m_iStreamRateTimer == 0) {
        RestartTimer(m_iStreamRateTimer, kStreamRateMs);
    }
    m_bWaitingSession = false;
    m_uiLastTimestamp = 0;
}

void CCameraShowLogicGroupItem::StopVideo() {
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->StopVideo(m_pState);
    }
    globalDATileStopped(DeviceID(), false);
    StopWatchTimers();
}

void CCameraShowLogicGroupItem::Pause() {
    CQZClientDAMgr::Instance()->SendVideoPauseReason(0);
    PauseVideo();
}

// The watchdog must stop with the picture, or a later tick would find no frame and reconnect a
// paused tile. Late frames do no harm, as OnVideoFrame drops them in the pause state.
void CCameraShowLogicGroupItem::PauseVideo() {
    if (!m_pState) {
        return;
    }
    CPBaseCameraStateMgr::GetInstance()->PauseVideo(m_pState);
    CCameraShowMgr::GetInstance()->StopListening(DeviceID(), false);
    SetTileState(enum_camerashow_state_pause);
    StopWatchTimers();
}

// The tile goes back to connecting, from which a new frame can lift it to playing. Sound returns
// only if the show manager still has this camera as the user's listening choice.
void CCameraShowLogicGroupItem::ResumeVideo() {
    if (!m_pState) {
        return;
    }
    SetTileState(enum_camerashow_state_connecting);
    CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(m_pState, kQuality);
    CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
    if (pShows->GetUserListeningDeviceID() == DeviceID()) {
        pShows->StartListening(DeviceID(), false);
    }
}

void CCameraShowLogicGroupItem::Disconnect() {
    const int iState = m_iTileState;
    if (iState != enum_camerashow_state_connecting && iState != enum_camerashow_state_reconnecting &&
        iState != enum_camerashow_state_playing) {
        return;
    }
    CQZClientDAMgr::Instance()->SendVideoPauseReason(3);
    PauseVideo();
    CPBaseCameraStateMgr::GetInstance()->DisConnectCurDevice(DeviceID());
}

void CCameraShowLogicGroupItem::Reconnect() {
    if (!m_pState) {
        return;
    }
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = enum_camerashow_state_connecting;
    info.bFlag = false;
    ApplyState(info);
    CPBaseCameraStateMgr::GetInstance()->ReconnectCamera(m_pState);
}

// The button is locked while the request runs; OnResultCallAPI unlocks it after a successful and
// after a failed start.
void CCameraShowLogicGroupItem::SetListening(bool bOn) {
    if (bOn) {
        if (m_pView) {
            m_pView->EnableListenButton(false);
        }
        CCameraShowMgr::GetInstance()->StartListening(DeviceID(), true);
    } else {
        CCameraShowMgr::GetInstance()->StopListening(DeviceID(), true);
    }
}

// Key 4 toggles between pause and playing. Releases are ignored, or one stroke would switch twice.
void CCameraShowLogicGroupItem::OnKeyEvent(int iKey, bool bPressed) {
    if (iKey != 4 || !bPressed) {
        return;
    }
    if (m_iTileState == enum_camerashow_state_pause) {
        ResumeVideo();
    } else if (m_iTileState == enum_camerashow_state_playing) {
        PauseVideo();
    }
}

void CCameraShowLogicGroupItem::OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    if (bRequestOk && bPinOk && m_pState) {
        SetTileState(enum_camerashow_state_connecting);
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(m_pState, kQuality);
    }
    if (IVideoShowFailWidgetGroupItem* pOverlay = FailOverlay()) {
        pOverlay->OnPinCodeCheckResult(bRequestOk, bPinOk, iCode);
    }
}

void CCameraShowLogicGroupItem::OnVideoFrame(const pbase::PBMediaFrame* pFrame) {
    m_iReceivedBytes += pFrame->receivedSize;
    const int iState = m_iTileState;
    if (iState == enum_camerashow_state_pause || iState == enum_camerashow_state_sdcardfail) {
        return;
    }
    if (pFrame->sessionCount != m_iSessionCount.load()) {
        if (m_bWaitingSession) {
            emit signal_VideoSessionCountChange();
        }
        m_iSessionCount = pFrame->sessionCount;
    }
    if (m_bWaitingSession) {
        return;
    }
    m_bFrameSeen = true;
    // The size is stored before the success signal goes out, so slot_NotfiySuccess finds the first
    // frame's width and height.
    if (pFrame->width != m_iPictureWidth.load() || pFrame->height != m_iPictureHeight.load()) {
        m_iPictureWidth = pFrame->width;
        m_iPictureHeight = pFrame->height;
        emit signal_NotifyVideoResulotionChanged(pFrame->width, pFrame->height);
    }
    // Only over the state read above: a pause or stop the main thread made since then stays.
    int iExpected = iState;
    // If iState was connecting and the main thread has set pause meanwhile, the exchange compares
    // pause with connecting, fails and emits nothing. After a success the following frames read
    // playing, so the signal goes out once per change into playing.
    if ((iState != enum_camerashow_state_playing) &&
        m_iTileState.compare_exchange_strong(iExpected, enum_camerashow_state_playing)) {
        emit signal_NotifySuccess(pFrame->frameBits0to3);
    }
    // Stored before the emit because the signal carries no value: the tip reads m_iRunMode itself.
    if (pFrame->frameBits0to3 != m_iRunMode.load() && m_iTileState == enum_camerashow_state_playing) {
        m_iRunMode = pFrame->frameBits0to3;
        emit signal_FrameRunModeChanged();
    }
    // Timestamps are whole seconds, so 25 frames within one second send a single signal instead of
    // 25 label updates.
    if (m_uiLastTimestamp.exchange(pFrame->timestamp) != pFrame->timestamp) {
        emit signal_VideoTimestampChanged(pFrame->timestamp);
    }
    if (m_pView) {
        m_pView->OnVideoFrame(globalFramePicture(*pFrame));
    }
}

void CCameraShowLogicGroupItem::OnCameraState(QString strDeviceID, int iEngineState) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    // The flag is cleared first, so that frames of an earlier session do not satisfy the new
    // watchdog period.
    if (iEngineState == pbase::PB_CAMERA_STATE_VIDEO_STARTED &&
        (m_iTileState == enum_camerashow_state_connecting || m_iTileState == enum_camerashow_state_reconnecting)) {
        m_bFrameSeen = false;
        RestartTimer(m_iWatchdogTimer, kWatchdogMs);
    }
    // The first engine report after a start moves the tile on to reconnecting and passes its
    // progress to the view; later reports find the state changed and skip this.
    if (m_iTileState == enum_camerashow_state_connecting) {
        SetTileState(enum_camerashow_state_reconnecting);
        if (m_pView) {
            m_pView->SetConnectProgress(strDeviceID, iEngineState);
        }
    }
}

void CCameraShowLogicGroupItem::OnConnectFail(QString strDeviceID, bool bOffline, int iCode) {
    if (strDeviceID != DeviceID() || !globalTileTakesConnectFail(m_iTileState, m_bMediaUnavailableShown)) {
        return;
    }
    StopWatchTimers();
    globalDATileFailed(DeviceID(), QString::number(iCode), false, true);
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = enum_camerashow_state_connectfail;
    info.bOffline = bOffline;
    info.iErrorCode = iCode;
    ApplyState(info);
}

// The play and listen buttons are switched by the engine's answer, not by the request, so a failed
// request leaves them as they were.
void CCameraShowLogicGroupItem::OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) {
    if (strDeviceID != DeviceID() || !m_pView) {
        return;
    }
    if (bSuccess) {
        switch (iType) {
        case DEF_PBASE_API_START_VIDEO:
            m_pView->SetPlayButtonState(true);
            break;
        case DEF_PBASE_API_START_LISTEN:
            m_pView->EnableListenButton(true);
            m_pView->SetListenButtonState(true);
            break;
        case DEF_PBASE_API_PAUSE_VIDEO:
            globalDATilePaused(DeviceID(), false);
            m_pView->SetPlayButtonState(false);
            m_pView->ShowTip(0, tr("Pause"));
            break;
        case DEF_PBASE_API_STOP_LISTEN:
            m_pView->EnableListenButton(true);
            m_pView->SetListenButtonState(false);
            break;
        default:
            break;
        }
        return;
    }
    if (iType == DEF_PBASE_API_START_LISTEN) {
        m_pView->EnableListenButton(true);
        // Listening is given up only while the show manager still has this camera for it, so
        // another camera's sound goes on.
        if (CCameraShowMgr::GetInstance()->GetListeningDeviceID() == DeviceID()) {
            CCameraShowMgr::GetInstance()->StopListening(DeviceID(), false);
        }
        globalShowCommonDlg(QString("%1(%2)").arg(tr("Fail to audio")).arg(iCode), DEF_COMMONDLG_BUTTON_OK);
    }
}

void CCameraShowLogicGroupItem::OnAuthorizationFail(bool bHadCachedInfo) {
    StopWatchTimers();
    globalDATileFailed(DeviceID(), QStringLiteral("-200000"), false, true);
    SetTileState(enum_camerashow_state_notsupport);
    if (IVideoShowFailWidgetGroupItem* pOverlay = FailOverlay()) {
        pOverlay->SetFailText(
            bHadCachedInfo ? tr("Authorization acquisition failed,\nIf you have been upgraded to the latest firmware "
                                "version,\nplease turn the camera off and restart.")
                           : tr("Not authorized, please upgrade to the latest firmware version,\nIf you have "
                                "installed the latest version,\nplease turn the camera off and restart."));
    }
}

void CCameraShowLogicGroupItem::OnCameraOff(QString strDeviceID) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    StopWatchTimers();
    globalDATileFailed(DeviceID(), QStringLiteral("-200001"), false, true);
    // Paused before the state is set: OnVideoFrame does not drop frames in the camera-off state,
    // and one that came later would put the tile back to playing.
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->PauseVideo(m_pState);
    }
    SetTileState(enum_camerashow_state_cameraoff);
}

void CCameraShowLogicGroupItem::ShowPlayingTip() {
    if (!m_pView) {
        return;
    }
    const bool bPTZ = m_stItem.m_stDeviceInfo.IsPTZModel();
    const int iRunMode = m_iRunMode;
    // Bit 2 is tested before bit 4, so a run mode of 6, with both set, shows motion tracking.
    if (bPTZ && (iRunMode & 2)) {
        m_pView->ShowTip(1, tr("Motion Tracking in progress"));
    } else if (bPTZ && (iRunMode & 4)) {
        m_pView->ShowTip(1, tr("Auto-Cruise in progress"));
    } else {
        m_pView->ShowTip(1, tr("Online"));
    }
}

void CCameraShowLogicGroupItem::slot_NotfiySuccess(unsigned int uiRunMode) {
    // The report was queued with the tile at 6; a state the main thread set since then (a pause, a full
    // screen, a suspend, a failure) overtook it.
    if (m_iTileState != enum_camerashow_state_playing) {
        return;
    }
    QZ_LOG(kLogName, enum_log_level_info, "CCameraShowLogicGroupItem::slot_NotfiySuccess", "%s(cameraid=%s)",
           "video frame callback", qPrintable(DeviceID()));
    m_iRunMode = static_cast<int>(uiRunMode);
    RestartTimer(m_iWatchdogTimer, kWatchdogMs);
    RestartTimer(m_iDetailTimer, kDetailRestartMs);
    // The decode thread has stored playing already; this call brings the view, its buttons and the
    // show manager along.
    SetTileState(enum_camerashow_state_playing);
    globalDATileFirstFrame(DeviceID(), false, m_iPictureWidth, m_iPictureHeight,
                           m_pState ? m_pState->m_strConnectType : QString(), false);
    ShowPlayingTip();
    if (m_pView) {
        const int iP2PType = m_pState ? m_pState->m_iP2PType : -1;
        const QString strEngine = iP2PType == 0 ? "RAZ" : (iP2PType == 1 ? "TUTK" : "unknown");
        m_pView->SetCameraInfoTexts(strEngine, m_pState ? m_pState->m_strConnectType : QString(),
                                    m_pState ? QString::fromStdString(m_pState->m_strPBaseCameraID) : QString());
    }
}

void CCameraShowLogicGroupItem::slot_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH) {
    m_iPictureWidth = static_cast<int>(auiW);
    m_iPictureHeight = static_cast<int>(auiH);
    if (m_iTileState == enum_camerashow_state_playing) {
        // The open detail record is closed before the next starts, so each covers one picture
        // size, written like 1920x1080.
        CQZClientDAMgr::Instance()->EndVideoShowDetail(DeviceID());
        CQZClientDAMgr::Instance()->StartVideoShowDetail(DeviceID(), QStringLiteral("%1x%2").arg(auiW).arg(auiH),
                                                         m_pState ? m_pState->m_strConnectType : QString(), false);
    }
}

void CCameraShowLogicGroupItem::slot_FrameRunModeChanged() {
    // A mode change queued before a pause or failure must not put a playing tip over it.
    if (m_iTileState == enum_camerashow_state_playing) {
        ShowPlayingTip();
    }
}

void CCameraShowLogicGroupItem::slot_VideoTimestampChanged(unsigned int aiTime) {
    m_uiLastTimestamp = aiTime;
    if (m_pView) {
        m_pView->SetTimeLabel(1, QDateTime::fromSecsSinceEpoch(aiTime));
    }
}

void CCameraShowLogicGroupItem::slot_VideoSessionCountChange() {
    m_bWaitingSession = false;
}
