#pragma once
// The logic of one grid cell: the single view's frame path, engine callbacks and signals without SD-card
// playback, quality choice, local recording or inactivity timers (for grids those live in the live area,
// which the show manager tells whether a relay cell plays). Every cell requests quality 2.
//
// OnVideoFrame runs on the camera's decode thread under the show manager's lock; everything else on the
// main thread. Timer periods go through globalTimerInterval.

#include <QObject>

#include <atomic>

#include "CameraShowItem.h"

class CCameraShowLogicGroupItem : public QObject, public IPBaseAdpaterCameraCallBack, public ILogicCameraShowGroupItem {
    Q_OBJECT

public:
    static constexpr int kWatchdogMs = 60000;
    static constexpr int kStreamRateMs = 3000;
    static constexpr int kDetailRestartMs = 1800000;
    static constexpr int kQuality = 2;

    CCameraShowLogicGroupItem();
    ~CCameraShowLogicGroupItem() override;

    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);

    // ILogicCameraShowGroupItem
    void Release() override;
    void StartVideo(const STRU_DEVICE_INFO& device) override;
    void StopVideo() override;
    void OnPinCodeCheckResult(QString strDeviceID, bool bRequestOk, bool bPinOk, int iCode) override;
    void ContinuePlay() override { ResumeVideo(); }
    // The pause button.
    void Pause() override;
    void SetListening(bool bOn) override;
    void Reconnect() override;
    void Disconnect() override;
    void OnKeyEvent(int iKey, bool bPressed) override;
    IPBaseAdpaterCameraCallBack* GetCameraCallBack() override { return this; }
    int GetState() override { return m_iTileState; }
    void SetTileState(int iState) override;
    void PauseVideo() override;
    void ResumeVideo() override;

    // IPBaseAdpaterCameraCallBack
    void OnVideoFrame(const pbase::PBMediaFrame* pFrame) override;
    void OnCameraState(QString strDeviceID, int iEngineState) override;
    void OnConnectFail(QString strDeviceID, bool bOffline, int iCode) override;
    void OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) override;
    void OnAuthorizationFail(bool bHadCachedInfo) override;
    void OnCameraOff(QString strDeviceID) override;
    void OnSetTFStat(int) override {}
    void OnLocalRecordError() override {}
    void OnLocalRecordDurationChanged(qint64) override {}

signals:
    void signal_NotifySuccess(unsigned int);
    void signal_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH);
    void signal_FrameRunModeChanged();
    void signal_VideoTimestampChanged(unsigned int);
    void signal_VideoSessionCountChange();

private slots:
    void slot_NotfiySuccess(unsigned int uiRunMode);
    void slot_NotifyVideoResulotionChanged(unsigned int auiW, unsigned int auiH);
    void slot_FrameRunModeChanged();
    void slot_VideoTimestampChanged(unsigned int aiTime);
    void slot_VideoSessionCountChange();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void ApplyState(const STRU_CAMERASHOW_STATE_INFO& info);
    void RestartTimer(int& iTimerId, int iMilliseconds);
    void StopTimer(int& iTimerId);
    void StopWatchTimers();
    void ShowPlayingTip();
    IVideoShowFailWidgetGroupItem* FailOverlay() const;
    const QString& DeviceID() const { return m_stItem.m_stDeviceInfo.uid; }

    STRU_CAMERASHOW_ITEM m_stItem;
    IUIQZVideoShowGroupItem* m_pView = nullptr;
    STRU_PBASE_CAMERA_STATE* m_pState = nullptr;

    std::atomic<int> m_iTileState{enum_camerashow_state_connecting};
    // The failure page shown says that the media libraries are missing (main thread).
    bool m_bMediaUnavailableShown = false;
    int m_iWatchdogTimer = 0;
    int m_iStreamRateTimer = 0;
    int m_iDetailTimer = 0;
    std::atomic<int> m_iReceivedBytes{0};
    std::atomic<bool> m_bFrameSeen{false};
    std::atomic<int> m_iRunMode{0};
    std::atomic<unsigned int> m_uiLastTimestamp{0};
    std::atomic<int> m_iSessionCount{0};
    std::atomic<bool> m_bWaitingSession{false};
    std::atomic<int> m_iPictureWidth{0};
    std::atomic<int> m_iPictureHeight{0};
};
