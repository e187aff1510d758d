#pragma once
// What the camera-show manager and the camera-state manager share about a live-view tile: the tile entry,
// the per-tile camera state record and the callback interface through which a tile logic hears from the
// camera-state manager; and the operations of the live-view widgets that the camera sessions call.

#include <QDateTime>
#include <QMap>
#include <QString>

#include <atomic>
#include <string>

#include "I420Picture.h"
#include "PBaseDefine.h"
#include "interface/QZInterface.h"
#include "session/DeviceInfo.h"

namespace pbase {
class PBMediaFrame;
}

// Kinds of QueryChildInterface on the live-view widgets.
#define DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE 0
#define DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM 1
#define DEF_VIDEOSHOW_CHILD_PTZ 2

// Start results of a tile (m_ePBaseStartVideoResult).
enum enum_pbase_start_video_result {
    enum_pbase_start_video_none = 0,
    enum_pbase_start_video_refused = 1,  // the engine refused the start call
    enum_pbase_start_video_requested = 2,
    enum_pbase_start_video_started = 3,
    enum_pbase_start_video_failed = 4,
};

// Request kinds of IPBaseAdpaterCameraCallBack::OnResultCallAPI.
#define DEF_PBASE_API_START_VIDEO 0
#define DEF_PBASE_API_START_LISTEN 1
#define DEF_PBASE_API_PAUSE_VIDEO 2
#define DEF_PBASE_API_STOP_LISTEN 3

// One tile's camera state. Made and freed by the camera-show manager; the camera-state manager reads and
// writes it on the main thread. The fields the frame path writes on a decode thread (under the show
// manager's lock) are atomics, because the main thread writes them too without that lock.
struct STRU_PBASE_CAMERA_STATE {
    QString m_strDeviceID;
    std::string m_strPBaseCameraID;  // engine id while the tile's video runs; the frame path finds tiles by it
    int m_ePBaseStartVideoResult = enum_pbase_start_video_none;
    // What the start in flight asked for: 0 live, else the playback position.
    qint64 m_i64RequestedStart = 0;
    // Starts in flight that a later one replaced: their answers are passed over.
    int m_iSupersededStarts = 0;
    std::atomic<int> m_iStartRetries{0};  // 0 to 3
    bool m_bPaused = false;
    std::atomic<int> m_iPTZBorderX{1};  // end-stop values of the last frame
    std::atomic<int> m_iPTZBorderY{1};
    bool m_bListening = false;
    unsigned char m_cTFState = 255;
    std::atomic<qint64> m_i64FrameValue{0};  // last frame time, or the SD-card playback start (seconds)
    // An SD-card position asked for (seconds; -1 none): every start of that request (a retry, the start once
    // connected) goes there, whatever frames of the stream being left come, until a frame of the video
    // session its answered start began (m_iAskedSession; -1 until a start is answered) arrives. Written on
    // the main thread under the show manager's lock; the frame path clears the position under it.
    std::atomic<qint64> m_i64AskedPosition{-1};
    std::atomic<int> m_iAskedSession{-1};
    bool m_bSDCardPlayback = false;
    bool m_bVideoRequested = false;
    bool m_bCameraOff = false;
    std::atomic<bool> m_bPBErrorSeen{false};
    QString m_strConnectType;
    bool m_bRestored = false;
    std::atomic<bool> m_bFrameSeen{false};
    int m_iP2PType = -1;
};

// What a tile logic hears from the camera-state manager. OnVideoFrame runs on the camera's decode thread
// with the show manager's lock held; everything else on the main thread.
class IPBaseAdpaterCameraCallBack {
public:
    virtual ~IPBaseAdpaterCameraCallBack() = default;
    // The frame stays the engine's: used during the call only (globalFramePicture gives its picture).
    virtual void OnVideoFrame(const pbase::PBMediaFrame* pFrame) = 0;
    virtual void OnCameraState(QString strDeviceID, int iEngineState) = 0;
    virtual void OnConnectFail(QString strDeviceID, bool bOffline, int iCode) = 0;
    virtual void OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) = 0;
    virtual void OnAuthorizationFail(bool bHadCachedInfo) = 0;
    virtual void OnCameraOff(QString strDeviceID) = 0;
    // 0 the camera reported card state 5, 1 no recordings, 2 recordings listed.
    virtual void OnSetTFStat(int iState) = 0;
    virtual void OnLocalRecordError() = 0;
    virtual void OnLocalRecordDurationChanged(qint64 i64Duration) = 0;
};

// Tile states: what a tile logic shows on its UI, and what the show manager tests.
enum enum_camerashow_state {
    enum_camerashow_state_connecting = 0,    // video requested, no engine state seen yet
    enum_camerashow_state_disconnected = 1,  // waiting for the camera's PIN code; no video requested
    enum_camerashow_state_reconnecting = 2,  // the engine is connecting
    enum_camerashow_state_connectfail = 3,   // offline flag and error code
    enum_camerashow_state_notsupport = 4,    // authorization failed
    enum_camerashow_state_cameraoff = 5,
    enum_camerashow_state_playing = 6,  // frames arrive
    enum_camerashow_state_pause = 7,
    enum_camerashow_state_inactivitypause = 8,  // inactivity countdown running, video still playing
    enum_camerashow_state_sdcardfail = 9,       // SD-card playback not possible (single view only)
};

// What a tile logic hands its UI with every state change.
struct STRU_CAMERASHOW_STATE_INFO {
    int iState = enum_camerashow_state_connecting;
    bool bOffline = false;  // state 3: "Offline" instead of "Unable to connect"
    int iErrorCode = 0;     // state 3: the engine's failure code
    QString strText;        // state 8: the countdown text
    bool bFlag = true;
    int iSDCardReason = 0;  // state 9: 0 no card, 1 no recording, 2 none to start from today, 3 ran into live
    // State 3 for want of the media libraries: nothing to reconnect.
    bool MediaUnavailable() const {
        return iState == enum_camerashow_state_connectfail && iErrorCode == pbase::PB_ERROR_MEDIA_UNAVAILABLE;
    }
};

// Whether a tile in state iTileState takes a connection failure: not while it waits for a PIN, and not over
// the page saying that the media libraries are missing, which stays until the next start (a later failure of
// the same start, an error of the session that this failure closed, would hide what keeps video away).
inline bool globalTileTakesConnectFail(int iTileState, bool bMediaUnavailableShown) {
    return iTileState != enum_camerashow_state_disconnected &&
           !(iTileState == enum_camerashow_state_connectfail && bMediaUnavailableShown);
}

struct STRU_CAMERASHOW_ITEM;
class QWidget;

// The single view's controls, one bit each, that IUIQZVideoShowOne::EnableControlsByMask enables or
// disables; the time line's own EnableByMask takes its three bits.
enum enum_showone_control {
    enum_showone_control_sdcard = 0x1,            // the MicroSD Card button (where the device may be operated)
    enum_showone_control_play_pause = 0x2,        // the time line's Play and Pause
    enum_showone_control_timeline = 0x4,          // the whole time line
    enum_showone_control_calendar = 0x8,          // the SD-card date button
    enum_showone_control_quality = 0x10,          // the quality button (not while a local recording runs)
    enum_showone_control_media = 0x20,            // listening (at normal speed only), snapshot, local recording
    enum_showone_control_back_to_live = 0x40,     // back to live from SD-card playback
    enum_showone_control_cloud = 0x80,            // the cloud button
    enum_showone_control_timeline_strip = 0x100,  // the time line's strip of recordings
    enum_showone_control_speed = 0x200,           // the SD-card speed button
};

// The single view's widget, as the camera sessions use it. Everything on the main thread except
// OnVideoFrame, which runs on a camera's decode thread under the show manager's lock.
class IUIQZVideoShowOne : public IQZInterface {
public:
    // Hides the view and deletes it.
    virtual void Release() = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) = 0;
    virtual void SetDeviceInfo(const STRU_DEVICE_INFO& device) = 0;
    virtual void RefreshControls() = 0;
    virtual void SetState(const STRU_CAMERASHOW_STATE_INFO& info) = 0;
    virtual void SaveLastFrame() = 0;
    virtual void SetPlayButtonState(bool bPlaying) = 0;
    virtual void SetListenButtonState(bool bListening) = 0;
    virtual void SetConnectProgress(QString strDeviceID, int iEngineState) = 0;
    virtual void ShowTip(int iKind, QString strText) = 0;
    virtual void EnableControls(bool bEnable) = 0;
    virtual void EnableListenButtons(bool bEnable) = 0;
    // 1 "Auto", 2 "SD", 3 "HD"; 4 hides the quality button.
    virtual void SetVideoQuality(int iQuality) = 0;
    virtual void ShowCommonTip(QString strText, int iMilliseconds) = 0;
    virtual void SetStreamRate(int iKBPerSecond) = 0;
    virtual void SetTimeLabel(int iKind, QDateTime time) = 0;
    virtual void SetSDCardCurrentTime(QDateTime time) = 0;
    virtual void SetSDCardSummaryText(QString strText) = 0;
    virtual void SetSDCardRecordInfo(QMap<QDateTime, uint> mapSpans, bool bEnd) = 0;
    virtual void ClearSDCardRecordInfo() = 0;
    // The seek tip of SD-card playback: the target time, the direction of the move, and whether the move
    // was refused or clamped at the end of the recordings.
    virtual void ShowSDCardSeekTip(QDateTime target, bool bForward, bool bAtLimit) = 0;
    // 0 live, 1 SD-card playback.
    virtual void SetPlayMode(int iMode) = 0;
    virtual void EnableControlsByMask(short sMask, bool bEnable) = 0;
    virtual bool IsSDCardRecordInfoEmpty() = 0;
    // Where playback of the day starts on the time line; invalid when the day has no recording.
    virtual QDateTime GetSDCardPlayStartTime(QDate day) = 0;
    virtual unsigned GetSDCardRecordedSeconds(QDate day) = 0;
    virtual void OnSDCardKey(int iKey, bool bPressed) = 0;
    // The current scale step of the SD-card time line.
    virtual int GetSDCardTimeLineScale() = 0;
    virtual bool IsCursorOverControls() = 0;
    virtual void OnLocalRecordTimeLimit(qint64 i64Seconds) = 0;
    virtual void OnLocalRecordFailed() = 0;
    // 1 when the view may be left; asks the user only while a recording runs.
    virtual int ConfirmLeaveWhileRecording() = 0;
    // Decode thread: hands the picture (valid for the call) to the view's video surface.
    virtual void OnVideoFrame(const I420Picture& picture) = 0;
    virtual void SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) = 0;
    virtual void ToggleCameraInfo() = 0;
};

// A grid cell's widget, as the camera sessions use it (threads as the single view's).
class IUIQZVideoShowGroupItem : public IQZInterface {
public:
    virtual void Release() = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) = 0;
    virtual void SetDeviceInfo(const STRU_DEVICE_INFO& device) = 0;
    virtual void RefreshControls() = 0;
    virtual void SetState(const STRU_CAMERASHOW_STATE_INFO& info) = 0;
    virtual void SaveLastFrame() = 0;
    virtual void SetPlayButtonState(bool bPlaying) = 0;
    virtual void SetListenButtonState(bool bListening) = 0;
    virtual void SetConnectProgress(QString strDeviceID, int iEngineState) = 0;
    virtual void ShowTip(int iKind, QString strText) = 0;
    virtual void EnableControls(bool bEnable) = 0;
    virtual void EnableListenButtons(bool bEnable) = 0;
    // The bottom panel's listen button.
    virtual void EnableListenButton(bool bEnable) = 0;
    virtual void SetStreamRate(int iKBPerSecond) = 0;
    virtual void SetTimeLabel(int iKind, QDateTime time) = 0;
    virtual void OnVideoFrame(const I420Picture& picture) = 0;
    virtual void SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) = 0;
    virtual void ToggleCameraInfo() = 0;
    virtual void ShowCommonTip(QString strText) = 0;
    // Keys 0 to 3: presses or releases the pan-tilt button of direction key + 1.
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    virtual void SetFullScreenMark(bool bFullScreen) = 0;
    virtual bool IsPTZMoving() = 0;
};

// The single view's pan-tilt pad (QueryChildInterface DEF_VIDEOSHOW_CHILD_PTZ of the single view).
class IUICameraPTZDirection : public IQZInterface {
public:
    virtual bool IsMoving() = 0;
    // Direction 1 up, 2 down, 3 left, 4 right.
    virtual void OnDirectionKey(bool bPressed, int iDirection) = 0;
};

// The single view's failure overlay (QueryChildInterface DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE).
class IVideoShowFailWidgetOne : public IQZInterface {
public:
    virtual void FocusPinCode() = 0;
    virtual void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) = 0;
    virtual void SetPauseText(QString strText) = 0;
    virtual void SetFailText(QString strText) = 0;
};

// A grid cell's failure overlay (QueryChildInterface DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM of a cell).
class IVideoShowFailWidgetGroupItem : public IQZInterface {
public:
    // The PIN typed into the cell's PIN entry.
    virtual QString GetPinCode() = 0;
    virtual void FocusPinCode() = 0;
    virtual void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) = 0;
    virtual void SetFailText(QString strText) = 0;
};

class ILogicCameraShowOne;
class ILogicCameraShowGroupItem;

// One tile, copied by value out of the show manager's map.
struct STRU_CAMERASHOW_ITEM {
    IUIQZVideoShowOne* m_pUIOne = nullptr;
    IUIQZVideoShowGroupItem* m_pUIGroupItem = nullptr;
    ILogicCameraShowOne* m_pLogicOne = nullptr;
    ILogicCameraShowGroupItem* m_pLogicGroupItem = nullptr;
    IPBaseAdpaterCameraCallBack* m_pCallBack = nullptr;
    STRU_PBASE_CAMERA_STATE* m_pPBaseCameraStateCur = nullptr;
    int m_iGridPosition = 0;
    bool m_bSingle = false;
    STRU_DEVICE_INFO m_stDeviceInfo;
};

// The single view's logic, as the show manager and the view use it (main thread).
class ILogicCameraShowOne : public IQZInterface {
public:
    virtual void Release() = 0;
    virtual void StartVideo(const STRU_DEVICE_INFO& device, bool bHideQuality) = 0;
    virtual void StopVideo() = 0;
    virtual void SetMainWindowHidden(bool bHidden) = 0;
    virtual void OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) = 0;
    virtual void ContinuePlay() = 0;
    virtual void Pause() = 0;
    virtual void StopVideoAndListening() = 0;
    virtual void SetListening(bool bOn) = 0;
    virtual void Reconnect() = 0;
    virtual void OnInactivityChoice(bool bPause) = 0;
    virtual void Disconnect() = 0;
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    virtual void OnUserActivity(bool bMouse) = 0;
    virtual int GetVideoQuality() = 0;
    virtual int GetEffectiveVideoQuality() = 0;
    virtual void SetVideoQuality(int iQuality) = 0;
    virtual void SetSDCardMode(bool bSDCard) = 0;
    virtual int GetPlayMode() = 0;
    virtual void PlaySDCardAt(QDateTime time) = 0;
    virtual void OnSDCardFail(int iReason) = 0;
    virtual IPBaseAdpaterCameraCallBack* GetCameraCallBack() = 0;
    virtual int GetState() = 0;
    virtual void PauseVideo() = 0;
    virtual void SetSDCardPlaySpeed(int iSpeed) = 0;
    virtual int GetSDCardPlaySpeed() = 0;
    // Records into "<path>.part.mp4"; a good stop renames it over the path, so a failure never costs the
    // file that was there before.
    virtual void StartLocalRecord(QString strPath) = 0;
    // The path given to StartLocalRecord while a recording runs, else empty.
    virtual QString GetLocalRecordPath() = 0;
    // True when a running recording was stopped and its file completed at the path.
    virtual bool StopLocalRecord() = 0;
    // Stops the recording and deletes what it wrote; the file at the path stays as it was.
    virtual void CancelLocalRecord() = 0;
};

// A grid cell's logic, as the show manager and the cell use it (main thread).
class ILogicCameraShowGroupItem : public IQZInterface {
public:
    virtual void Release() = 0;
    virtual void StartVideo(const STRU_DEVICE_INFO& device) = 0;
    virtual void StopVideo() = 0;
    virtual void OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) = 0;
    virtual void ContinuePlay() = 0;
    virtual void Pause() = 0;
    virtual void SetListening(bool bOn) = 0;
    virtual void Reconnect() = 0;
    virtual void Disconnect() = 0;
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    virtual IPBaseAdpaterCameraCallBack* GetCameraCallBack() = 0;
    virtual int GetState() = 0;
    virtual void SetTileState(int iState) = 0;
    virtual void PauseVideo() = 0;
    virtual void ResumeVideo() = 0;
};

// Makes the tile widgets of the live view; the live view installs it (CCameraShowMgr::SetTileFactory).
class ICameraShowTileFactory {
public:
    virtual ~ICameraShowTileFactory() = default;
    virtual IUIQZVideoShowOne* CreateSingleView(QWidget* pParent) = 0;
    virtual IUIQZVideoShowGroupItem* CreateGroupItem(QWidget* pParent) = 0;
};

// A relay session: the connect type is neither "P2P" nor "LAN" (also while it is still empty).
inline bool globalIsRelaySession(const STRU_PBASE_CAMERA_STATE* pState) {
    return pState && pState->m_strConnectType != QLatin1String("P2P") &&
           pState->m_strConnectType != QLatin1String("LAN");
}
