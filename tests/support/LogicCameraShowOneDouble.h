/*
 * Calls of interest are written to the log as text, while the rest do nothing or return a fixed
 * value. Only the playback speed is carried from a setter to its getter; other setters leave what
 * the getters return unchanged, so a test that needs another play mode assigns it itself.
 */
#pragma once
// A recording double of the single view's tile logic: the calls the view and its time line make, as
// "Operation(arguments)" in the log; play mode and SD-card speed as the test sets them.

#include <QDateTime>

#include "CameraShowItem.h"
#include "QZRecordingDoubles.h"

class CRecordingLogicOne : public ILogicCameraShowOne, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // SetSDCardMode only records its call and does not change this.
    int m_iPlayMode = 0;
    int m_iSpeed = 1;
    void Release() override {}
    void StartVideo(const STRU_DEVICE_INFO&, bool) override {}
    void StopVideo() override {}
    void SetMainWindowHidden(bool) override {}
    void OnPinCodeCheckResult(QString, bool, bool, int) override {}
    void ContinuePlay() override { Record("ContinuePlay()"); }
    void Pause() override { Record("Pause()"); }
    void StopVideoAndListening() override {}
    // A bool is logged as a number: SetListening(true) gives "SetListening(1)".
    void SetListening(bool bOn) override { Record(QString("SetListening(%1)").arg(bOn)); }
    void Reconnect() override { Record("Reconnect()"); }
    void OnInactivityChoice(bool bPause) override { Record(QString("OnInactivityChoice(%1)").arg(bPause)); }
    void Disconnect() override {}
    void OnKeyEvent(int, bool) override {}
    void OnUserActivity(bool) override {}
    // Stays 2 even after SetVideoQuality has recorded another value.
    int GetVideoQuality() override { return 2; }
    int GetEffectiveVideoQuality() override { return 2; }
    void SetVideoQuality(int iQuality) override { Record(QString("SetVideoQuality(%1)").arg(iQuality)); }
    void SetSDCardMode(bool bSDCard) override { Record(QString("SetSDCardMode(%1)").arg(bSDCard)); }
    int GetPlayMode() override { return m_iPlayMode; }
    // Logged to the whole second: 08:05:09.750 ends in "08:05:09)". An invalid time gives
    // "PlaySDCardAt()".
    void PlaySDCardAt(QDateTime time) override {
        Record(QString("PlaySDCardAt(%1)").arg(time.toString("yyyy-MM-dd hh:mm:ss")));
    }
    void OnSDCardFail(int iReason) override { Record(QString("OnSDCardFail(%1)").arg(iReason)); }
    IPBaseAdpaterCameraCallBack* GetCameraCallBack() override { return nullptr; }
    int GetState() override { return 0; }
    void PauseVideo() override {}
    void SetSDCardPlaySpeed(int iSpeed) override {
        Record(QString("SetSDCardPlaySpeed(%1)").arg(iSpeed));
        // Kept so that a view reading the speed back sees the one it set.
        m_iSpeed = iSpeed;
    }
    int GetSDCardPlaySpeed() override { return m_iSpeed; }
    void StartLocalRecord(QString) override {}
    QString GetLocalRecordPath() override { return QString(); }
    bool StopLocalRecord() override { return false; }
    void CancelLocalRecord() override {}
};
