/*
 * Runs the single view of a camera: live video, playback from its SD card, sound, quality choice,
 * local recording, and pauses after inactivity or with the window hidden. Frames arrive in
 * OnVideoFrame on the decode thread, which checks them against m_iPlayMode and m_bWaitingSession
 * and hands changes to the main thread by queued signals. State changes on the main thread reach
 * the view and the show manager through ApplyState. A recording goes into a part file that is
 * listed in the settings and renamed when complete. SetCameraShowItem must come before StartVideo.
 */
#include "CameraShowLogicOne.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimerEvent>

#include <cstdio>

#include "CameraShowAnalytics.h"
#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "PBFrame.h"
#include "PBaseCameraStateMgr.h"
#include "StartupGlobals.h"
#include "cache/VideoResolutionCache.h"
#include "interface/IUIMain.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"LogicCameraShow.log";
const char* const kPauseText = "The video has been suspended.  Press \"Play\" to resume";

// The part files of the recordings that run, kept in the settings until each is renamed or removed, so
// that the next run removes those that a killed or crashed client left beside the user's files.
const char* const kPartJournalKey = "LiveLocalRecordParts";
// LocalRecordPartPath appends this, and ReadPartJournal accepts only entries that end in it. With
// a changed value, leftovers written under the old one would be passed over and stay on the disk.
const char* const kPartSuffix = ".part.mp4";

// The settings file can be edited or damaged: an entry is taken only in the form the client writes (an
// absolute path of a part file), so that nothing else named there is ever removed.
QStringList ReadPartJournal() {
    // A missing or damaged setting parses to an empty array and so gives an empty list. An entry
    // that is not a string becomes an empty one and fails the suffix test.
    QString strJson;
    globalReadSetting(QString::fromLatin1(kPartJournalKey), strJson);
    QStringList listParts;
    for (const QJsonValue& value : QJsonDocument::fromJson(strJson.toUtf8()).array()) {
        const QString strPart = value.toString();
        if (QDir::isAbsolutePath(strPart) && strPart.endsWith(QLatin1String(kPartSuffix))) {
            listParts.append(strPart);
        }
    }
    return listParts;
}

void WritePartJournal(const QStringList& listParts) {
    // Replaces the whole list, so callers read it, change it and write it back.
    globalWriteSetting(
        QString::fromLatin1(kPartJournalKey),
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(listParts)).toJson(QJsonDocument::Compact)));
}

// The part files that this run records into (main thread only).
QSet<QString>& ActiveParts() {
    // The static makes the set common to the objects of the class, so one does not clean away a
    // part file another is recording into.
    static QSet<QString> s_setParts;
    return s_setParts;
}

// To be called after the file has been renamed or removed. A client killed between the two steps
// then leaves at most an entry without a file, which the next clean-up drops.
void ForgetPart(const QString& strPart) {
    ActiveParts().remove(strPart);
    QStringList listParts = ReadPartJournal();
    if (listParts.removeAll(strPart) > 0) {
        WritePartJournal(listParts);
    }
}

}  // namespace

// Shared by the objects of the class. SetListening writes the user's choice, starting or stopping
// a video clears it, and PauseVideo leaves it, which is how ContinuePlay, PlaySDCardAt and
// SetSDCardMode know whether to bring the sound back.
bool CCameraShowLogicOne::s_bListeningWish = false;

// /videos/a.mp4 becomes /videos/a.mp4.part.mp4. Staying in the same folder lets StopLocalRecord
// put the result in place with a rename, which does not work across file systems.
QString CCameraShowLogicOne::LocalRecordPartPath(const QString& strPath) {
    return strPath + QLatin1String(kPartSuffix);
}

// An entry is kept if this run records into it, or if its file exists and cannot be removed, so
// that a later run tries again. The others are dropped, whether the file was removed now or had
// already gone. With one entry running, one gone and one locked, the journal ends with the first
// and the third.
void CCameraShowLogicOne::RemoveLeftoverLocalRecordParts() {
    const QStringList listParts = ReadPartJournal();
    QStringList listKept;
    for (const QString& strPart : listParts) {
        if (ActiveParts().contains(strPart)) {
            listKept.append(strPart);
        } else if (QFile::exists(strPart) && !QFile::remove(strPart)) {
            QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicOne::RemoveLeftoverLocalRecordParts", "%s",
                   "a part file of an earlier recording could not be removed");
            listKept.append(strPart);
        }
    }
    if (listKept != listParts) {
        WritePartJournal(listKept);
    }
}

CCameraShowLogicOne::CCameraShowLogicOne() {
    // The clean-up happens once per run, with the first object built and so before that object can
    // start a recording.
    static bool s_bLeftoversRemoved = false;
    if (!s_bLeftoversRemoved) {
        s_bLeftoversRemoved = true;
        RemoveLeftoverLocalRecordParts();
    }
    connect(this, &CCameraShowLogicOne::signal_NotifySuccess, this, &CCameraShowLogicOne::slot_NotfiySuccess);
    connect(this, &CCameraShowLogicOne::signal_NotifyVideoResulotionChanged, this,
            &CCameraShowLogicOne::slot_NotifyVideoResulotionChanged);
    connect(this, &CCameraShowLogicOne::signal_FrameRunModeChanged, this,
            &CCameraShowLogicOne::slot_FrameRunModeChanged);
    connect(this, &CCameraShowLogicOne::signal_VideoTimestampChanged, this,
            &CCameraShowLogicOne::slot_VideoTimestampChanged);
    connect(this, &CCameraShowLogicOne::signal_VideoSessionCountChange, this,
            &CCameraShowLogicOne::slot_VideoSessionCountChange);
    connect(this, &CCameraShowLogicOne::signal_VideoSDCardPlayToLive, this,
            &CCameraShowLogicOne::slot_VideoSDCardPlayToLive);
}

CCameraShowLogicOne::~CCameraShowLogicOne() = default;

void CCameraShowLogicOne::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
    m_pView = item.m_pUIOne;
    m_pState = item.m_pPBaseCameraStateCur;
}

void CCameraShowLogicOne::Release() {
    delete this;
}

// ---- states and timers ----

void CCameraShowLogicOne::SetState(int iState, bool bFlag) {
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = iState;
    info.bFlag = bFlag;
    ApplyState(info);
}

void CCameraShowLogicOne::ApplyState(const STRU_CAMERASHOW_STATE_INFO& info) {
    m_iTileState = info.iState;
    m_bMediaUnavailableShown = info.MediaUnavailable();
    if (!m_pView) {
        return;
    }
    const int iState = info.iState;
    if (iState == enum_camerashow_state_connecting) {
        globalDATileConnectStart(DeviceID());
    }
    if (iState == enum_camerashow_state_connecting || iState == enum_camerashow_state_reconnecting) {
        m_pView->EnableControlsByMask(
            enum_showone_control_sdcard | enum_showone_control_timeline | enum_showone_control_calendar, false);
        m_pView->EnableListenButtons(false);
    }
    // In playback these failure pages keep back-to-live usable, so the user has a way out of a
    // card or session that does not play.
    if (m_iPlayMode == 1 &&
        (iState == enum_camerashow_state_connectfail || iState == enum_camerashow_state_notsupport ||
         iState == enum_camerashow_state_cameraoff || iState == enum_camerashow_state_sdcardfail)) {
        m_pView->EnableControlsByMask(enum_showone_control_back_to_live, true);
    }
    // The inactivity countdown does not close the detail record, because the video goes on playing
    // beneath it. If the countdown runs out, the pause that follows closes it.
    if (iState != enum_camerashow_state_playing && iState != enum_camerashow_state_inactivitypause) {
        CQZClientDAMgr::Instance()->EndVideoShowDetail(DeviceID());
    }
    m_pView->SetState(info);
    CCameraShowMgr::GetInstance()->OnTileStateChanged(m_stItem, iState);
}

void CCameraShowLogicOne::RestartTimer(int& iTimerId, int iMilliseconds) {
    StopTimer(iTimerId);
    iTimerId = startTimer(globalTimerInterval(iMilliseconds));
}

void CCameraShowLogicOne::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

// Despite the name the stream-rate timer is not stopped: it runs on through pauses and failures,
// StartVideo restarts it and StopVideo stops it separately. The tick count is reset with its
// timer, so the next countdown starts from the full number.
void CCameraShowLogicOne::StopAllTimers() {
    StopTimer(m_iHiddenTimer);
    StopTimer(m_iInactivityTimer);
    StopTimer(m_iCountdownTimer);
    m_iCountdownTicks = 0;
    StopTimer(m_iWatchdogTimer);
    StopTimer(m_iSDCardRefreshTimer);
    StopTimer(m_iDetailTimer);
}

IVideoShowFailWidgetOne* CCameraShowLogicOne::FailOverlay() const {
    return m_pView ? dynamic_cast<IVideoShowFailWidgetOne*>(
                         m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE))
                   : nullptr;
}

// The ticks count up while the text counts down: it starts at kCountdownTicks and ends at 1,
// because the tick that would show 0 pauses the video instead.
QString CCameraShowLogicOne::CountdownText() const {
    return QString("%1%2").arg(kCountdownTicks - m_iCountdownTicks).arg(tr(" Seconds"));
}

// The overlay gets its text before the state changes. The callers give 0 for Pause, 1 for a
// countdown that ran out, 2 for a hidden window, 3 for Disconnect and 4 for the key.
void CCameraShowLogicOne::PauseWithReason(int iReason) {
    if (IVideoShowFailWidgetOne* pOverlay = FailOverlay()) {
        pOverlay->SetPauseText(kPauseText);
    }
    CQZClientDAMgr::Instance()->SendVideoPauseReason(iReason);
    PauseVideo();
}

void CCameraShowLogicOne::timerEvent(QTimerEvent* pEvent) {
    const int iId = pEvent->timerId();
    // Qt timers repeat, so this one and the inactivity timer, which are meant to fire once, are
    // stopped as they fire.
    if (iId == m_iHiddenTimer) {
        StopTimer(m_iHiddenTimer);
        if (m_bWindowHidden) {
            PauseWithReason(2);
        }
    } else if (iId == m_iInactivityTimer) {
        StopTimer(m_iInactivityTimer);
        IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
        // The countdown starts only over a playing tile on the main page. Otherwise the inactivity
        // timer stays stopped until the next first frame or another return to playing starts it.
        if (m_iTileState == enum_camerashow_state_playing && pMain && pMain->IsMainPage() == 1) {
            m_iCountdownTicks = 0;
            RestartTimer(m_iCountdownTimer, kCountdownMs);
            STRU_CAMERASHOW_STATE_INFO info;
            info.iState = enum_camerashow_state_inactivitypause;
            info.strText = CountdownText();
            ApplyState(info);
        }
    } else if (iId == m_iCountdownTimer) {
        // If the tile has left the countdown state by another path, the countdown ends without
        // pausing the video.
        if (m_iTileState != enum_camerashow_state_inactivitypause) {
            StopTimer(m_iCountdownTimer);
            m_iCountdownTicks = 0;
            return;
        }
        ++m_iCountdownTicks;
        if (m_iCountdownTicks >= kCountdownTicks) {
            StopTimer(m_iCountdownTimer);
            m_iCountdownTicks = 0;
            PauseWithReason(1);
        } else {
            STRU_CAMERASHOW_STATE_INFO info;
            info.iState = enum_camerashow_state_inactivitypause;
            info.strText = CountdownText();
            ApplyState(info);
        }
    } else if (iId == m_iWatchdogTimer) {
        if (!m_bFrameSeen.load()) {
            // A session that sends no picture for a whole period is connected again, without a message.
            QZ_LOG(kLogName, enum_log_level_info, "CCameraShowLogicOne::timerEvent", "no frame, reconnect(cameraid=%s)",
                   qPrintable(DeviceID()));
            // Stopped before the reconnect, so that no inactivity or hidden-window timer of the
            // lost session fires into the new one; slot_NotfiySuccess starts those it needs at the
            // next first frame.
            StopAllTimers();
            if (m_pView) {
                m_pView->EnableControls(false);
            }
            SetState(enum_camerashow_state_connecting);
            if (m_pState) {
                CPBaseCameraStateMgr::GetInstance()->ResetAndReconnectCamera(m_pState);
            }
        }
        m_bFrameSeen = false;
    } else if (iId == m_iStreamRateTimer) {
        if (m_pView) {
            m_pView->SetStreamRate(m_iReceivedBytes.exchange(0) / 3072);
        }
    } else if (iId == m_iSDCardRefreshTimer) {
        if (m_iSDCardState > 0 && m_pState) {
            CPBaseCameraStateMgr::GetInstance()->UpdateCurVideoRecordInfo(m_pState);
        }
    } else if (iId == m_iDetailTimer) {
        CQZClientDAMgr::Instance()->RestartVideoShowDetail(DeviceID());
    }
}

// ---- starting and stopping ----

void CCameraShowLogicOne::StartVideo(const STRU_DEVICE_INFO& device, bool bHideQuality) {
    if (!m_pView || !m_pState) {
        m_iSDCardPlaySpeed = 1;
        return;
    }
    m_stItem.m_stDeviceInfo = device;
    int iSaved = 0;
    // A choice saved for this camera wins, and 2 is taken when none is saved. The choice is kept
    // apart from the effective quality, which the show manager may change and which the engine is
    // given.
    m_iChosenQuality = CVideoResolutionCache::GetInstance()->GetVideoResolution(device.uid, iSaved) ? iSaved : 2;
    m_iEffectiveQuality = CCameraShowMgr::GetInstance()->AdjustVideoQuality(m_iChosenQuality);
    m_pView->SetVideoQuality(bHideQuality ? 4 : m_iEffectiveQuality);
    // A PIN accepted earlier for this camera lets the video start without asking. With none, the
    // tile waits in the disconnected state until OnPinCodeCheckResult starts it.
    if (device.hasPincode && globalGetLastAcceptedPinCode(device.uid).isEmpty()) {
        SetState(enum_camerashow_state_disconnected);
        m_pView->EnableControlsByMask(enum_showone_control_cloud, false);
    } else {
        SetState(enum_camerashow_state_connecting);
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(m_pState, m_iEffectiveQuality);
        m_pView->EnableControlsByMask(enum_showone_control_cloud, device.CanOperate());
    }
    StopAllTimers();
    m_pView->EnableControls(false);
    m_pView->EnableListenButtons(false);
    m_pView->SetDeviceInfo(device);
    m_pView->SetStreamRate(0);
    m_pView->EnableControlsByMask(enum_showone_control_sdcard, false);
    m_pView->ClearSDCardRecordInfo();
    m_iReceivedBytes = 0;
    RestartTimer(m_iStreamRateTimer, kStreamRateMs);
    m_uiLastTimestamp = 0;
    m_iPlayMode = 0;
    // -1 stands for a card state not reported yet: slot_NotfiySuccess keeps the card control
    // disabled until OnSetTFStat has brought a value.
    m_iSDCardState = -1;
    m_bWaitingSession = false;
    m_dateSDDay = QDate();
    s_bListeningWish = false;
    if (m_pState->m_bListening) {
        CPBaseCameraStateMgr::GetInstance()->StopListen(m_pState);
    }
}

void CCameraShowLogicOne::StopVideo() {
    if (!m_pState) {
        return;
    }
    // A running recording is completed first, while the engine still has the stream: once the video is
    // stopped the recorder is gone, and the part file would be dropped with everything recorded.
    if (!m_strLocalRecordPath.isEmpty()) {
        StopLocalRecord();
    }
    CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
    pMgr->StopVideo(m_pState);
    globalDATileStopped(DeviceID(), true);
    s_bListeningWish = false;
    if (m_pState->m_bListening) {
        pMgr->StopListen(m_pState);
    }
    StopAllTimers();
    if (m_pView) {
        m_pView->EnableControls(false);
    }
    // Set directly instead of through ApplyState, which would report a connect start to the
    // analytics and tell the view and the show manager of a connection that is not being made.
    m_iTileState = enum_camerashow_state_connecting;
    m_iReceivedBytes = 0;
    StopTimer(m_iStreamRateTimer);
}

void CCameraShowLogicOne::StopVideoAndListening() {
    if (m_pState && m_pState->m_bListening) {
        CPBaseCameraStateMgr::GetInstance()->StopListen(m_pState);
    }
    s_bListeningWish = false;
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->StopVideo(m_pState);
    }
    StopVideo();
}

// Sound stops, but s_bListeningWish stays, so ContinuePlay can take it up again. The timers have
// to stop as well: a watchdog left running would see no frames and reconnect the paused tile.
void CCameraShowLogicOne::PauseVideo() {
    if (!m_pState) {
        return;
    }
    CPBaseCameraStateMgr::GetInstance()->PauseVideo(m_pState);
    CPBaseCameraStateMgr::GetInstance()->StopListen(m_pState);
    SetState(enum_camerashow_state_pause);
    if (m_pView) {
        m_pView->EnableControls(false);
    }
    StopAllTimers();
}

void CCameraShowLogicOne::Pause() {
    PauseWithReason(0);
}

void CCameraShowLogicOne::ContinuePlay() {
    if (!m_pState) {
        return;
    }
    SetState(enum_camerashow_state_connecting);
    CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
    // In playback the last frame's timestamp is a time within the recording, so play resumes where
    // it was paused. Live video has no such place and simply starts again.
    if (m_iPlayMode == 0) {
        pMgr->StartCameraVideo(m_pState, m_iEffectiveQuality);
    } else {
        pMgr->showVideoRecord(m_pState, static_cast<int>(m_uiLastTimestamp.load()), m_iEffectiveQuality);
    }
    if (s_bListeningWish) {
        pMgr->StartListen(m_pState);
    }
}

void CCameraShowLogicOne::Disconnect() {
    const int iState = m_iTileState;
    if (iState != enum_camerashow_state_connecting && iState != enum_camerashow_state_reconnecting &&
        iState != enum_camerashow_state_playing && iState != enum_camerashow_state_inactivitypause) {
        return;
    }
    PauseWithReason(3);
    CPBaseCameraStateMgr::GetInstance()->DisConnectCurDevice(DeviceID());
}

void CCameraShowLogicOne::Reconnect() {
    if (!m_pState) {
        return;
    }
    SetState(enum_camerashow_state_connecting, false);
    CPBaseCameraStateMgr::GetInstance()->ReconnectCamera(m_pState);
}

// The wish is recorded before the engine answers. The media control is locked until
// OnResultCallAPI gets the answer to the listen call, whether it succeeded or failed.
void CCameraShowLogicOne::SetListening(bool bOn) {
    s_bListeningWish = bOn;
    if (bOn) {
        CCameraShowMgr::GetInstance()->StartListening(DeviceID(), false);
        if (m_pView) {
            m_pView->EnableControlsByMask(enum_showone_control_media, false);
        }
    } else {
        CCameraShowMgr::GetInstance()->StopListening(DeviceID(), false);
    }
}

void CCameraShowLogicOne::OnInactivityChoice(bool bPause) {
    m_iCountdownTicks = 0;
    StopTimer(m_iCountdownTimer);
    if (bPause) {
        Pause();
        return;
    }
    // The video kept running under the countdown, so going on needs only the state and a fresh
    // inactivity period, not a new start.
    SetState(enum_camerashow_state_playing);
    if (IsRelay()) {
        RestartTimer(m_iInactivityTimer, kInactivityMs);
    }
}

void CCameraShowLogicOne::OnUserActivity(bool bMouse) {
    if (m_iTileState == enum_camerashow_state_playing) {
        // Activity renews an inactivity timer that is already running; it does not start one that
        // is stopped.
        if (m_iInactivityTimer != 0 && IsRelay()) {
            RestartTimer(m_iInactivityTimer, kInactivityMs);
        }
    } else if (m_iTileState == enum_camerashow_state_inactivitypause) {
        // Mouse movement over the controls leaves the countdown alone, so reaching for one of them
        // does not end it. Other activity goes back to playing.
        if (bMouse && m_pView && m_pView->IsCursorOverControls()) {
            return;
        }
        SetState(enum_camerashow_state_playing);
        StopTimer(m_iCountdownTimer);
        m_iCountdownTicks = 0;
        if (IsRelay()) {
            RestartTimer(m_iInactivityTimer, kInactivityMs);
        }
    }
}

void CCameraShowLogicOne::SetMainWindowHidden(bool bHidden) {
    // The flag is kept even when no timer starts here, for a window hidden before the first frame:
    // slot_NotfiySuccess then starts the timer. Showing the window again in time cancels the
    // pause.
    m_bWindowHidden = bHidden;
    if (!bHidden) {
        StopTimer(m_iHiddenTimer);
    } else if (m_iTileState == enum_camerashow_state_playing && IsRelay()) {
        RestartTimer(m_iHiddenTimer, kHiddenPauseMs);
    }
}

void CCameraShowLogicOne::OnKeyEvent(int iKey, bool bPressed) {
    // Keys 0 to 3 go to the direction pad as 1 to 4, and releases are passed on too, so the pad
    // learns when a key is let go. In card playback the view gets the same keys under their own
    // numbers.
    if (iKey >= 0 && iKey <= 3) {
        if (m_pView) {
            if (auto* pPad =
                    dynamic_cast<IUICameraPTZDirection*>(m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ))) {
                pPad->OnDirectionKey(bPressed, iKey + 1);
            }
            if (m_iPlayMode == 1 &&
                (m_iTileState == enum_camerashow_state_playing || m_iTileState == enum_camerashow_state_pause)) {
                m_pView->OnSDCardKey(iKey, bPressed);
            }
        }
        return;
    }
    if (iKey != 4 || !bPressed) {
        return;
    }
    if (m_iTileState == enum_camerashow_state_pause) {
        ContinuePlay();
    } else if (m_iTileState == enum_camerashow_state_playing || m_iTileState == enum_camerashow_state_inactivitypause) {
        PauseWithReason(4);
    }
}

void CCameraShowLogicOne::SetVideoQuality(int iQuality) {
    // The user's choice goes to the view and the cache, the adjusted value to the engine. Since
    // the choice itself is saved, a later StartVideo adjusts it anew instead of carrying on an
    // earlier limit.
    m_iChosenQuality = iQuality;
    m_iEffectiveQuality = CCameraShowMgr::GetInstance()->AdjustVideoQuality(iQuality);
    if (m_pView) {
        m_pView->SetVideoQuality(m_iChosenQuality);
    }
    CVideoResolutionCache::GetInstance()->SetVideoResolution(DeviceID(), m_iChosenQuality);
    CPBaseCameraStateMgr::GetInstance()->SetVideoResolution(DeviceID(), m_iEffectiveQuality);
}

void CCameraShowLogicOne::SetSDCardPlaySpeed(int iSpeed) {
    m_iSDCardPlaySpeed = iSpeed;
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->SetPlaybackSpeed(m_pState, iSpeed);
    }
}

void CCameraShowLogicOne::StartLocalRecord(QString strPath) {
    m_strLocalRecordPath = strPath;
    const QString strPart = LocalRecordPartPath(strPath);
    QFile::remove(strPart);  // left by an earlier run that ended without stopping
    // The part is entered in the set and the journal before the engine writes to it. If the client
    // is killed during the recording, the journal already names the file for the next run; until
    // then the set keeps RemoveLeftoverLocalRecordParts away from it.
    ActiveParts().insert(strPart);
    QStringList listParts = ReadPartJournal();
    if (!listParts.contains(strPart)) {
        listParts.append(strPart);
        WritePartJournal(listParts);
    }
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->StartLocalRecord(m_pState, strPart);
    }
}

bool CCameraShowLogicOne::StopLocalRecord() {
    const QString strPath = m_strLocalRecordPath;
    // Cleared before the engine is stopped, so OnLocalRecordError and OnLocalRecordDurationChanged
    // no longer reach the view and a second call returns false.
    m_strLocalRecordPath.clear();
    if (strPath.isEmpty()) {
        return false;
    }
    const QString strPart = LocalRecordPartPath(strPath);
    const bool bWritten = m_pState && CPBaseCameraStateMgr::GetInstance()->StopLocalRecord(m_pState);
    // rename(2) replaces the old file in one step: the path holds either the old file or the new one.
    if (bWritten && std::rename(QFile::encodeName(strPart).constData(), QFile::encodeName(strPath).constData()) == 0) {
        ForgetPart(strPart);
        return true;
    }
    QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicOne::StopLocalRecord", "%s(cameraid=%s)",
           bWritten ? "rename failed" : "nothing written", qPrintable(DeviceID()));
    // The user's path has not been touched on this branch, so an earlier file there stays as it
    // was; only the part file goes.
    QFile::remove(strPart);
    ForgetPart(strPart);
    return false;
}

// Stops the recorder as StopLocalRecord does, but ignores the result: the part file is removed and
// nothing is put at the user's path.
void CCameraShowLogicOne::CancelLocalRecord() {
    const QString strPath = m_strLocalRecordPath;
    m_strLocalRecordPath.clear();
    if (strPath.isEmpty()) {
        return;
    }
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->StopLocalRecord(m_pState);
    }
    QFile::remove(LocalRecordPartPath(strPath));
    ForgetPart(LocalRecordPartPath(strPath));
}

void CCameraShowLogicOne::OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    if (IVideoShowFailWidgetOne* pOverlay = FailOverlay()) {
        pOverlay->OnPinCodeCheckResult(bRequestOk, bPinOk, iCode);
    }
    if (bRequestOk && bPinOk && m_pState) {
        SetState(enum_camerashow_state_connecting);
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(m_pState, m_iEffectiveQuality);
        if (m_pView) {
            m_pView->EnableControlsByMask(enum_showone_control_cloud, m_stItem.m_stDeviceInfo.CanOperate());
        }
    }
}

// ---- the engine ----

void CCameraShowLogicOne::OnVideoFrame(const pbase::PBMediaFrame* pFrame) {
    m_iReceivedBytes += pFrame->receivedSize;
    const int iState = m_iTileState;
    if (iState == enum_camerashow_state_pause || iState == enum_camerashow_state_sdcardfail) {
        return;
    }
    // A switch between live and card sets m_bWaitingSession, and until a new session arrives the
    // frames belong to the stream being left. Say the count is 7: frames with 7 are dropped, the
    // first with 8 emits the signal, stores 8 and is dropped too, and frames pass once the slot on
    // the main thread has cleared the flag.
    if (pFrame->sessionCount != m_iSessionCount.load()) {
        if (m_bWaitingSession) {
            emit signal_VideoSessionCountChange();
        }
        m_iSessionCount = pFrame->sessionCount;
    }
    if (m_bWaitingSession) {
        return;
    }
    // Set after the waiting check, so frames of the stream being left do not keep the watchdog
    // quiet.
    m_bFrameSeen = true;
    if (pFrame->width != m_iPictureWidth.load() || pFrame->height != m_iPictureHeight.load()) {
        m_iPictureWidth = pFrame->width;
        m_iPictureHeight = pFrame->height;
        emit signal_NotifyVideoResulotionChanged(pFrame->width, pFrame->height);
    }
    // Only over the state read above: a pause or stop the main thread made since then stays.
    int iExpected = iState;
    // The countdown state is left out because video runs on beneath it: a frame that set playing
    // here would end the countdown at its next tick.
    if ((iState != enum_camerashow_state_playing && iState != enum_camerashow_state_inactivitypause) &&
        m_iTileState.compare_exchange_strong(iExpected, enum_camerashow_state_playing)) {
        emit signal_NotifySuccess(pFrame->frameBits0to3);
    }
    if (pFrame->frameBits0to3 != m_iRunMode.load() && m_iTileState == enum_camerashow_state_playing) {
        m_iRunMode = pFrame->frameBits0to3;
        emit signal_FrameRunModeChanged();
    }
    if (m_uiLastTimestamp.exchange(pFrame->timestamp) != pFrame->timestamp) {
        emit signal_VideoTimestampChanged(pFrame->timestamp);
    }
    const bool bSDCard = m_iPlayMode == 1;
    // A live frame during playback may mean that the camera has left the card. It is reported
    // instead of drawn, and the slot decides on the main thread.
    if (pFrame->isLive && bSDCard) {
        if (m_iTileState != enum_camerashow_state_sdcardfail) {
            emit signal_VideoSDCardPlayToLive();
        }
        return;
    }
    // After the return above, this draws live frames in live mode and recorded frames in playback.
    // A recorded frame in live mode makes both sides false and is not drawn.
    if (pFrame->isLive != bSDCard && m_pView) {
        m_pView->OnVideoFrame(globalFramePicture(*pFrame));
    }
}

void CCameraShowLogicOne::OnCameraState(QString strDeviceID, int iEngineState) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    if (m_pView) {
        m_pView->SetConnectProgress(strDeviceID, iEngineState);
    }
    if (iEngineState == pbase::PB_CAMERA_STATE_VIDEO_STARTED &&
        (m_iTileState == enum_camerashow_state_connecting || m_iTileState == enum_camerashow_state_reconnecting)) {
        m_bFrameSeen = false;
        RestartTimer(m_iWatchdogTimer, kWatchdogMs);
    }
    if (m_iTileState == enum_camerashow_state_connecting) {
        SetState(enum_camerashow_state_reconnecting);
    }
}

void CCameraShowLogicOne::OnConnectFail(QString strDeviceID, bool bOffline, int iCode) {
    if (strDeviceID != DeviceID() || !globalTileTakesConnectFail(m_iTileState, m_bMediaUnavailableShown)) {
        return;
    }
    if (m_iPlayMode == 1 && m_pView) {
        m_pView->EnableControlsByMask(enum_showone_control_timeline, false);
    }
    // Without this the watchdog or the countdown could still act on a tile that shows its failure
    // page.
    StopAllTimers();
    globalDATileFailed(DeviceID(), QString::number(iCode), m_iPlayMode == 1, false);
    if (m_pView) {
        m_pView->EnableControls(false);
        m_pView->EnableListenButtons(false);
    }
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = enum_camerashow_state_connectfail;
    info.bOffline = bOffline;
    info.iErrorCode = iCode;
    ApplyState(info);
    if (m_pView) {
        m_pView->EnableControlsByMask(enum_showone_control_sdcard, false);
    }
}

void CCameraShowLogicOne::OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) {
    if (strDeviceID != DeviceID() || !m_pView) {
        return;
    }
    if (bSuccess) {
        switch (iType) {
        case DEF_PBASE_API_START_VIDEO:
            globalDATileStarted(DeviceID(), m_iPlayMode == 1);
            m_pView->SetPlayButtonState(true);
            break;
        case DEF_PBASE_API_START_LISTEN:
            m_pView->EnableControlsByMask(enum_showone_control_media, true);
            m_pView->SetListenButtonState(true);
            break;
        case DEF_PBASE_API_PAUSE_VIDEO:
            globalDATilePaused(DeviceID(), m_iPlayMode == 1);
            m_pView->SetPlayButtonState(false);
            m_pView->ShowTip(0, tr("Pause"));
            break;
        case DEF_PBASE_API_STOP_LISTEN:
            m_pView->EnableControlsByMask(enum_showone_control_media, true);
            m_pView->SetListenButtonState(false);
            break;
        default:
            break;
        }
        return;
    }
    // A failed start has to unlock the control that SetListening locked, and to give up the
    // camera's listening if the show manager still has it.
    if (iType == DEF_PBASE_API_START_LISTEN) {
        m_pView->EnableControlsByMask(enum_showone_control_media, true);
        if (CCameraShowMgr::GetInstance()->GetListeningDeviceID() == DeviceID()) {
            CCameraShowMgr::GetInstance()->StopListening(DeviceID(), false);
        }
        globalShowCommonDlg(QString("%1(%2)").arg(tr("Fail to audio")).arg(iCode), DEF_COMMONDLG_BUTTON_OK);
    }
}

void CCameraShowLogicOne::OnAuthorizationFail(bool bHadCachedInfo) {
    StopAllTimers();
    globalDATileFailed(DeviceID(), QStringLiteral("-200000"), m_iPlayMode == 1, true);
    if (m_pView) {
        m_pView->EnableControls(false);
        m_pView->EnableListenButtons(false);
    }
    SetState(enum_camerashow_state_notsupport);
    if (IVideoShowFailWidgetOne* pOverlay = FailOverlay()) {
        pOverlay->SetFailText(
            bHadCachedInfo ? tr("Authorization acquisition failed,\nIf you have been upgraded to the latest firmware "
                                "version,\nplease turn the camera off and restart.")
                           : tr("Not authorized, please upgrade to the latest firmware version,\nIf you have "
                                "installed the latest version,\nplease turn the camera off and restart."));
    }
    if (m_pView) {
        m_pView->EnableControlsByMask(enum_showone_control_sdcard, false);
    }
}

void CCameraShowLogicOne::OnCameraOff(QString strDeviceID) {
    if (strDeviceID != DeviceID()) {
        return;
    }
    StopAllTimers();
    globalDATileFailed(DeviceID(), QStringLiteral("-200001"), m_iPlayMode == 1, true);
    if (m_pView) {
        m_pView->EnableControls(false);
        m_pView->EnableListenButtons(false);
    }
    // The engine is paused before camera-off is set, because a frame arriving in that state would
    // put the tile back to playing.
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->PauseVideo(m_pState);
    }
    SetState(enum_camerashow_state_cameraoff);
    if (m_pView) {
        m_pView->EnableControlsByMask(enum_showone_control_sdcard, false);
    }
}

void CCameraShowLogicOne::OnLocalRecordError() {
    // Errors that come after a stop or cancel are ignored, as the path is empty by then. The path
    // is not cleared here, so StopLocalRecord or CancelLocalRecord still has to end the recording.
    if (!m_strLocalRecordPath.isEmpty() && m_pView) {
        m_pView->OnLocalRecordFailed();
    }
}

void CCameraShowLogicOne::OnLocalRecordDurationChanged(qint64 i64Duration) {
    if (!m_strLocalRecordPath.isEmpty() && m_pView) {
        m_pView->OnLocalRecordTimeLimit(i64Duration);
    }
}

// ---- queued slots (main thread) ----

void CCameraShowLogicOne::ShowPlayingTip() {
    if (!m_pView) {
        return;
    }
    if (m_iPlayMode == 1) {
        m_pView->ShowTip(2, tr("MicroSD Card"));
        return;
    }
    const bool bPTZ = m_stItem.m_stDeviceInfo.IsPTZModel();
    const int iRunMode = m_iRunMode;
    if (bPTZ && (iRunMode & 2)) {
        m_pView->ShowTip(1, tr("Motion Tracking in progress"));
    } else if (bPTZ && (iRunMode & 4)) {
        m_pView->ShowTip(1, tr("Auto-Cruise in progress"));
    } else {
        m_pView->ShowTip(1, tr("Online"));
    }
}

void CCameraShowLogicOne::slot_NotfiySuccess(unsigned int uiRunMode) {
    // The report was queued with the tile at 6; a state the main thread set since then (a pause, a full
    // screen, a suspend, a failure) overtook it.
    if (m_iTileState != enum_camerashow_state_playing) {
        return;
    }
    QZ_LOG(kLogName, enum_log_level_info, "CCameraShowLogicOne::slot_NotfiySuccess", "%s(cameraid=%s)",
           "video frame callback", qPrintable(DeviceID()));
    if (!m_pView) {
        return;
    }
    m_iRunMode = static_cast<int>(uiRunMode);
    // The broad calls come first and the masks after them, so the masks have the last word on
    // single controls, such as the card control while the card state is -1.
    m_pView->EnableControls(true);
    m_pView->EnableListenButtons(true);
    m_pView->EnableControlsByMask(enum_showone_control_sdcard, m_iSDCardState != -1);
    m_pView->EnableControlsByMask(enum_showone_control_back_to_live, true);
    m_pView->EnableControlsByMask(
        enum_showone_control_play_pause | enum_showone_control_timeline | enum_showone_control_calendar, true);
    // The card's failure page took the speed button away; playback running again gives it back.
    if (m_iPlayMode == 1) {
        m_pView->EnableControlsByMask(enum_showone_control_speed, m_stItem.m_stDeviceInfo.SupportSpeedControl());
    }
    // IsRelay gates both the inactivity and the hidden-window pause; where it is false, the video
    // plays on without either.
    if (IsRelay()) {
        RestartTimer(m_iInactivityTimer, kInactivityMs);
    }
    RestartTimer(m_iWatchdogTimer, kWatchdogMs);
    RestartTimer(m_iDetailTimer, kDetailRestartMs);
    // The window may have been hidden while the tile was still connecting, when
    // SetMainWindowHidden started no timer.
    if (m_bWindowHidden && IsRelay()) {
        RestartTimer(m_iHiddenTimer, kHiddenPauseMs);
    }
    // The atomic says playing already; ApplyState now brings the view and the show manager up to
    // it.
    SetState(enum_camerashow_state_playing);
    globalDATileFirstFrame(DeviceID(), m_iPlayMode == 1, m_iPictureWidth, m_iPictureHeight,
                           m_pState ? m_pState->m_strConnectType : QString(), true);
    ShowPlayingTip();
    // OnSetTFStat starts this timer too, but StopAllTimers ends it at a pause, so it has to be
    // started again with the picture.
    if (m_iSDCardState > 0) {
        RestartTimer(m_iSDCardRefreshTimer, kSDCardRefreshMs);
    }
    const int iP2PType = m_pState ? m_pState->m_iP2PType : -1;
    const QString strEngine = iP2PType == 0 ? "RAZ" : (iP2PType == 1 ? "TUTK" : "unknown");
    m_pView->SetCameraInfoTexts(strEngine, m_pState ? m_pState->m_strConnectType : QString(),
                                m_pState ? QString::fromStdString(m_pState->m_strPBaseCameraID) : QString());
}

void CCameraShowLogicOne::slot_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH) {
    m_iPictureWidth = static_cast<int>(auiW);
    m_iPictureHeight = static_cast<int>(auiH);
    if (m_iTileState == enum_camerashow_state_playing) {
        CQZClientDAMgr::Instance()->EndVideoShowDetail(DeviceID());
        CQZClientDAMgr::Instance()->StartVideoShowDetail(DeviceID(), QStringLiteral("%1x%2").arg(auiW).arg(auiH),
                                                         m_pState ? m_pState->m_strConnectType : QString(), true);
    }
}

void CCameraShowLogicOne::slot_FrameRunModeChanged() {
    // The playback tip does not depend on the run mode, so in mode 1 there is nothing to show
    // anew.
    if (m_iTileState == enum_camerashow_state_playing && m_iPlayMode == 0) {
        ShowPlayingTip();
    }
}

void CCameraShowLogicOne::slot_VideoTimestampChanged(unsigned int aiTime) {
    // As with the report of a live frame below: while a new stream is awaited, a time reported is the
    // stream's being left (live time of now after a switch to playback, which would read as past the last
    // recording), and neither the label nor the time line takes it.
    if (!m_pView || m_bWaitingSession) {
        return;
    }
    const QDateTime time = QDateTime::fromSecsSinceEpoch(aiTime);
    m_pView->SetTimeLabel(1, time);
    if (m_iPlayMode == 1) {
        m_pView->SetSDCardCurrentTime(time);
        // Playback that runs past midnight moves to another day, and the summary follows. Within a
        // day m_dateSDDay keeps it from being worked out again at each new second.
        if (time.date() != m_dateSDDay) {
            UpdateSDCardSummary(true, time.date());
        }
    }
}

void CCameraShowLogicOne::slot_VideoSessionCountChange() {
    m_bWaitingSession = false;
    if (m_pView) {
        // SetSDCardMode disabled back-to-live while the switch to playback was under way; with the
        // new session here the user may leave it again.
        m_pView->EnableControlsByMask(enum_showone_control_back_to_live, true);
        if (m_iPlayMode == 1) {
            m_pView->EnableControlsByMask(enum_showone_control_timeline, true);
        }
    }
}

void CCameraShowLogicOne::slot_VideoSDCardPlayToLive() {
    // The decode thread reads the waiting flag and the mode one after the other, so a live frame of the
    // stream being left can be reported just after the switch to playback. Only the main thread changes the
    // waiting flag, and it is cleared by the playback's first frame, whose report comes after this one:
    // while it is still set, the live frame was the old stream's, not the camera going back to live.
    if (m_iPlayMode == 1 && !m_bWaitingSession && m_iTileState != enum_camerashow_state_sdcardfail) {
        ShowSDCardFail(3);
    }
}

// ---- SD-card playback ----

void CCameraShowLogicOne::SetSDCardMode(bool bSDCard) {
    if (!m_pView || !m_pState) {
        return;
    }
    CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
    // The time of the mode left ends; the first picture of the new one starts its own.
    if (bSDCard) {
        CQZClientDAMgr::Instance()->EndVideoShowOnlineTime(DeviceID());
    } else {
        CQZClientDAMgr::Instance()->EndVideoShowSDCardOnlineTime(DeviceID());
    }
    m_pView->SetPlayMode(bSDCard ? 1 : 0);
    m_iCountdownTicks = 0;
    StopTimer(m_iCountdownTimer);
    if (!bSDCard) {
        RestartTimer(m_iStreamRateTimer, kStreamRateMs);
        m_iSDCardState = -1;
        m_iPlayMode = 0;
        // A playing tile keeps its state while the new stream is awaited, and the countdown page
        // goes back to playing. The others, such as a paused tile or a card failure, go to
        // connecting, because OnVideoFrame drops frames in those two states.
        if (m_iTileState == enum_camerashow_state_playing) {
            ShowPlayingTip();
        } else if (m_iTileState == enum_camerashow_state_inactivitypause) {
            SetState(enum_camerashow_state_playing);
            if (IsRelay()) {
                RestartTimer(m_iInactivityTimer, kInactivityMs);
            }
        } else {
            SetState(enum_camerashow_state_connecting);
        }
        // The flag has to be up before the engine is called. If a frame of the new session came
        // first, OnVideoFrame would store its count without a signal, and with the flag set
        // afterwards no further change of count would come to clear it. The same holds for the
        // calls of showVideoRecord below.
        m_bWaitingSession = true;
        pMgr->StartCameraVideo(m_pState, m_iEffectiveQuality);
        if (s_bListeningWish && !m_pState->m_bListening) {
            CCameraShowMgr::GetInstance()->StartListening(DeviceID(), false);
        }
        if (!s_bListeningWish) {
            m_pView->SetListenButtonState(false);
        }
        m_pView->EnableControlsByMask(enum_showone_control_sdcard, false);
    } else {
        if (m_stItem.m_stDeviceInfo.SupportSpeedControl()) {
            SetSDCardPlaySpeed(1);
        }
        m_iPlayMode = 1;
        const QDate today = QDate::currentDate();
        // The checks go from the card to the day: no usable card gives reason 0, a card without
        // recordings 1, and recordings but no valid start for today 2. The engine is asked to play
        // only past all three.
        if (m_iSDCardState < 1) {
            ShowSDCardFail(0);
        } else if (m_pView->IsSDCardRecordInfoEmpty()) {
            ShowSDCardFail(1);
        } else {
            m_pView->EnableControlsByMask(enum_showone_control_timeline | enum_showone_control_calendar, true);
            const QDateTime start = m_pView->GetSDCardPlayStartTime(today);
            if (!start.isValid()) {
                ShowSDCardFail(2);
            } else {
                // OnVideoFrame drops frames while paused, so the tile must leave that state or the
                // playback would not be shown.
                if (m_iTileState == enum_camerashow_state_pause) {
                    SetState(enum_camerashow_state_connecting);
                } else if (m_iTileState == enum_camerashow_state_inactivitypause) {
                    SetState(enum_camerashow_state_playing);
                    if (IsRelay()) {
                        RestartTimer(m_iInactivityTimer, kInactivityMs);
                    }
                }
                m_bWaitingSession = true;
                pMgr->showVideoRecord(m_pState, static_cast<int>(start.toSecsSinceEpoch()), m_iEffectiveQuality);
                UpdateSDCardSummary(true, today);
                m_pView->SetSDCardCurrentTime(start);
                m_pView->ShowTip(2, tr("MicroSD Card"));
                m_pView->EnableControlsByMask(enum_showone_control_back_to_live, false);
            }
        }
        // A card failure set above ends the sound too, but the wish stays, so a return to live or
        // the choice of another time takes the sound up again.
        if (m_iTileState == enum_camerashow_state_sdcardfail && m_pState->m_bListening) {
            pMgr->StopListen(m_pState);
        }
    }
    m_pView->SetTimeLabel(0, QDateTime());
}

void CCameraShowLogicOne::PlaySDCardAt(QDateTime time) {
    if (!m_pState) {
        return;
    }
    const int iState = m_iTileState;
    // In the pause and card-failure states frames would be dropped, so choosing a time puts the
    // tile back to connecting first. This is how another day can be played after the page for
    // nothing today.
    if (iState == enum_camerashow_state_connectfail || iState == enum_camerashow_state_pause ||
        iState == enum_camerashow_state_sdcardfail) {
        SetState(enum_camerashow_state_connecting);
    }
    m_bWaitingSession = true;
    CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
    pMgr->showVideoRecord(m_pState, static_cast<int>(time.toSecsSinceEpoch()), m_iEffectiveQuality);
    if (s_bListeningWish && !m_pState->m_bListening) {
        pMgr->StartListen(m_pState);
    }
}

void CCameraShowLogicOne::OnSDCardFail(int iReason) {
    if (m_iPlayMode == 1) {
        ShowSDCardFail(iReason);
    }
}

void CCameraShowLogicOne::ShowSDCardFail(int iReason) {
    if (m_pState) {
        CPBaseCameraStateMgr::GetInstance()->PauseVideo(m_pState);
    }
    STRU_CAMERASHOW_STATE_INFO info;
    info.iState = enum_camerashow_state_sdcardfail;
    info.iSDCardReason = iReason;
    ApplyState(info);
    if (m_pView) {
        // Without a card or a recording the time line and the date go too; with recordings on other days
        // (nothing today, everything played) they stay, to choose another spot, and Play and Pause go.
        const int iControls = enum_showone_control_speed | enum_showone_control_media | enum_showone_control_quality |
                              (iReason <= 1 ? enum_showone_control_timeline | enum_showone_control_calendar
                                            : enum_showone_control_play_pause);
        m_pView->EnableControlsByMask(static_cast<short>(iControls), false);
        m_pView->SetTimeLabel(0, QDateTime());
        // Reasons 1 and 2 pass an invalid date, which gives the no-video text for today. Reason 3
        // leaves the summary of the day that was being played.
        if (iReason == 0) {
            UpdateSDCardSummary(false, QDate());
        } else if (iReason == 1 || iReason == 2) {
            UpdateSDCardSummary(true, QDate());
        }
        m_pView->ShowTip(0, iReason == 0 ? tr("No MicroSD Card") : tr("MicroSD Card"));
    }
    // These are the timers of StopAllTimers except the card refresh, which runs on so that the
    // recording information is still asked for while the failure page is shown.
    StopTimer(m_iHiddenTimer);
    StopTimer(m_iInactivityTimer);
    StopTimer(m_iCountdownTimer);
    m_iCountdownTicks = 0;
    StopTimer(m_iWatchdogTimer);
    StopTimer(m_iDetailTimer);
}

void CCameraShowLogicOne::UpdateSDCardSummary(bool bHasCard, QDate day) {
    if (!m_pView) {
        return;
    }
    if (!bHasCard) {
        m_pView->SetSDCardSummaryText(tr("No card detected"));
        return;
    }
    QString strText;
    if (day.isValid()) {
        // 5400 seconds give 90 minutes, shown as 1 hrs 30 mins. The cap keeps a day at 24 hrs 0
        // mins when the recorded seconds add up to more: 90000 would be 1500 minutes.
        const unsigned uiMinutes = qMin(m_pView->GetSDCardRecordedSeconds(day) / 60, 1440u);
        strText = tr("%1/%2 saved %3 hrs %4 mins of video")
                      .arg(day.month())
                      .arg(day.day())
                      .arg(uiMinutes / 60)
                      .arg(uiMinutes % 60);
    } else {
        // An invalid date asks for the no-video text, which is dated today.
        day = QDate::currentDate();
        strText = tr("%1/%2 No video in the MicroSD card").arg(day.month()).arg(day.day());
    }
    m_pView->SetSDCardSummaryText(strText);
    // Remembered so that slot_VideoTimestampChanged can tell when a new day begins and OnSetTFStat
    // can refresh the same one.
    m_dateSDDay = day;
}

void CCameraShowLogicOne::OnSetTFStat(int iState) {
    m_iSDCardState = iState;
    if (iState < 1) {
        StopTimer(m_iSDCardRefreshTimer);
        if (m_pView) {
            m_pView->ClearSDCardRecordInfo();
        }
    } else {
        RestartTimer(m_iSDCardRefreshTimer, kSDCardRefreshMs);
    }
    const int iTile = m_iTileState;
    // The card control is opened even for a state without a card, since SetSDCardMode then shows
    // the matching failure page.
    if (m_pView && (iTile == enum_camerashow_state_playing || iTile == enum_camerashow_state_pause ||
                    iTile == enum_camerashow_state_inactivitypause)) {
        m_pView->EnableControlsByMask(enum_showone_control_sdcard, true);
    }
    if (m_iPlayMode == 1) {
        // In playback the card states 0 and 1 serve directly as the failure reasons of the same
        // number. State 2 only renews the summary for the remembered day and leaves the picture
        // alone.
        if (iState == 0 || iState == 1) {
            ShowSDCardFail(iState);
        } else if (iState == 2 && m_dateSDDay.isValid()) {
            UpdateSDCardSummary(true, m_dateSDDay);
        }
    }
}
