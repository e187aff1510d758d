#pragma once
// The single-camera live view's logic: asks the camera-state manager to start, pause, stop and resume the
// video (live or from the SD card), turns the engine's notifications into the tile state and the view's
// texts and controls, hands every decoded picture to the view and runs the view's timers (no-frame
// watchdog, stream rate, inactivity pause with its countdown, the pause of relay sessions while the main
// window is hidden, the SD-card list refresh).
//
// OnVideoFrame runs on the camera's decode thread under the show manager's lock; it touches only atomics
// and emits queued signals, handled here on the main thread. Everything else runs on the main thread.
// Timer periods go through globalTimerInterval.

#include <QDate>
#include <QObject>

#include <atomic>

#include "CameraShowItem.h"

class CCameraShowLogicOne : public QObject, public IPBaseAdpaterCameraCallBack, public ILogicCameraShowOne {
    Q_OBJECT

public:
    static constexpr int kHiddenPauseMs = 60000;
    static constexpr int kInactivityMs = 1800000;
    static constexpr int kCountdownMs = 1000;
    static constexpr int kCountdownTicks = 60;
    static constexpr int kWatchdogMs = 60000;
    static constexpr int kStreamRateMs = 3000;
    static constexpr int kDetailRestartMs = 1800000;
    static constexpr int kSDCardRefreshMs = 120000;

    CCameraShowLogicOne();
    ~CCameraShowLogicOne() override;

    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);

    // ILogicCameraShowOne
    void Release() override;
    void StartVideo(const STRU_DEVICE_INFO& device, bool bHideQuality) override;
    void StopVideo() override;
    void SetMainWindowHidden(bool bHidden) override;
    void OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) override;
    void ContinuePlay() override;
    void Pause() override;
    void StopVideoAndListening() override;
    void SetListening(bool bOn) override;
    void Reconnect() override;
    void OnInactivityChoice(bool bPause) override;
    void Disconnect() override;
    void OnKeyEvent(int iKey, bool bPressed) override;
    void OnUserActivity(bool bMouse) override;
    int GetVideoQuality() override { return m_iChosenQuality; }
    int GetEffectiveVideoQuality() override { return m_iEffectiveQuality; }
    void SetVideoQuality(int iQuality) override;
    void SetSDCardMode(bool bSDCard) override;
    int GetPlayMode() override { return m_iPlayMode; }
    void PlaySDCardAt(QDateTime time) override;
    void OnSDCardFail(int iReason) override;
    IPBaseAdpaterCameraCallBack* GetCameraCallBack() override { return this; }
    int GetState() override { return m_iTileState; }
    void PauseVideo() override;
    void SetSDCardPlaySpeed(int iSpeed) override;
    int GetSDCardPlaySpeed() override { return m_iSDCardPlaySpeed; }
    void StartLocalRecord(QString strPath) override;
    QString GetLocalRecordPath() override { return m_strLocalRecordPath; }
    bool StopLocalRecord() override;
    void CancelLocalRecord() override;
    // Where a recording to strPath is written until it stops well.
    static QString LocalRecordPartPath(const QString& strPath);
    // Removes the part files that recordings of an earlier run left (the client ended while recording):
    // only those the client itself listed when it started them, never another file. Done once, when the
    // first view logic is made.
    static void RemoveLeftoverLocalRecordParts();

    // IPBaseAdpaterCameraCallBack
    void OnVideoFrame(const pbase::PBMediaFrame* pFrame) override;
    void OnCameraState(QString strDeviceID, int iEngineState) override;
    void OnConnectFail(QString strDeviceID, bool bOffline, int iCode) override;
    void OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) override;
    void OnAuthorizationFail(bool bHadCachedInfo) override;
    void OnCameraOff(QString strDeviceID) override;
    void OnSetTFStat(int iState) override;
    void OnLocalRecordError() override;
    void OnLocalRecordDurationChanged(qint64 i64Duration) override;

    virtual void ShowSDCardFail(int iReason);

    // The user wants to hear the shown camera (process-wide).
    static bool IsListeningWished() { return s_bListeningWish; }

signals:
    void signal_NotifySuccess(unsigned int);
    void signal_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH);
    void signal_FrameRunModeChanged();
    void signal_VideoTimestampChanged(unsigned int);
    void signal_VideoSessionCountChange();
    void signal_VideoSDCardPlayToLive();

private slots:
    void slot_NotfiySuccess(unsigned int uiRunMode);
    void slot_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH);
    void slot_FrameRunModeChanged();
    void slot_VideoTimestampChanged(unsigned int aiTime);
    void slot_VideoSessionCountChange();
    void slot_VideoSDCardPlayToLive();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    // Tile state = s, then the view hears {s, not offline, code 0, no text, flag, reason}.
    void SetState(int iState, bool bFlag = true);
    void ApplyState(const STRU_CAMERASHOW_STATE_INFO& info);
    void RestartTimer(int& iTimerId, int iMilliseconds);
    void StopTimer(int& iTimerId);
    // Every timer but the stream rate.
    void StopAllTimers();
    // iReason for the usage report: 0 pause button, 1 inactivity, 2 window hidden, 3 disconnect, 4 space key.
    void PauseWithReason(int iReason);
    void ShowPlayingTip();
    void UpdateSDCardSummary(bool bHasCard, QDate day);
    QString CountdownText() const;
    IVideoShowFailWidgetOne* FailOverlay() const;
    bool IsRelay() const { return globalIsRelaySession(m_stItem.m_pPBaseCameraStateCur); }
    const QString& DeviceID() const { return m_stItem.m_stDeviceInfo.uid; }

    static bool s_bListeningWish;

    STRU_CAMERASHOW_ITEM m_stItem;
    IUIQZVideoShowOne* m_pView = nullptr;
    STRU_PBASE_CAMERA_STATE* m_pState = nullptr;

    std::atomic<int> m_iPlayMode{0};
    std::atomic<int> m_iTileState{enum_camerashow_state_connecting};
    // The failure page shown says that the media libraries are missing (main thread).
    bool m_bMediaUnavailableShown = false;
    bool m_bWindowHidden = false;
    int m_iHiddenTimer = 0;
    int m_iInactivityTimer = 0;
    int m_iCountdownTimer = 0;
    int m_iWatchdogTimer = 0;
    int m_iStreamRateTimer = 0;
    int m_iDetailTimer = 0;
    int m_iSDCardRefreshTimer = 0;
    std::atomic<int> m_iReceivedBytes{0};
    std::atomic<bool> m_bFrameSeen{false};
    int m_iCountdownTicks = 0;
    int m_iChosenQuality = 2;
    int m_iEffectiveQuality = 2;
    std::atomic<int> m_iRunMode{0};
    std::atomic<unsigned int> m_uiLastTimestamp{0};
    std::atomic<int> m_iSDCardState{-1};
    std::atomic<int> m_iSessionCount{0};
    std::atomic<bool> m_bWaitingSession{false};
    QDate m_dateSDDay;
    std::atomic<int> m_iPictureWidth{0};
    std::atomic<int> m_iPictureHeight{0};
    int m_iSDCardPlaySpeed = 1;
    QString m_strLocalRecordPath;
};
