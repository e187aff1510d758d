#pragma once
// The cloud playback logic as other components see it (registry id 19): it drives the cloud watch page
// for one camera at a time. Main thread only.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

#include "CloudStorageTypes.h"
#include "QZInterface.h"
#include "session/DeviceInfo.h"

class ILogicCameraShowCloudStorage : public IQZInterface {
public:
    // Starts the page for a camera; bFromLive: the user came from the camera's live view.
    virtual void StartWatch(const STRU_DEVICE_INFO& device, bool bFromLive) = 0;
    // The page's PIN entry takes the focus.
    virtual void FocusPinCode() = 0;
    // Ends the playback of the current camera.
    virtual void ClearDevice() = 0;
    virtual STRU_DEVICE_INFO GetDeviceInfo() = 0;
    // Where playback of the next loaded day starts.
    virtual void SetCurrentTime(const STRU_CLOUDSTORAGE_PLAY_TARGET& target) = 0;
    // Stops playback and asks for the plan state again (the Retry of the failure pages).
    virtual void Reload() = 0;
    // Loads the selected day's view addresses and playlists.
    virtual void LoadDay() = 0;
    virtual void SetSelectedDate(QDate date) = 0;
    virtual QDate GetSelectedDate() = 0;
    // 1, 4, 8, 16 or 32.
    virtual void SetPlaySpeed(int iSpeed) = 0;
    virtual int GetPlaySpeed() = 0;
    // The plan, the days with recordings and the selected day.
    virtual const STRU_CLOUDSTORAGE_WATCH_DATA* GetCloudStats() = 0;
    // Deletes the recordings of a range (clamped to the day's recordings).
    virtual void DeleteRange(QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) = 0;
    // Whole seconds recorded within [from, to] on the selected day.
    virtual int GetRecordSecondsInRange(QDateTime dtFrom, QDateTime dtTo) = 0;
    // Plays from a wall-clock time (another day is loaded first).
    virtual void PlayFromTime(QDateTime dtTime) = 0;
    // Resumes (true) or pauses; bByUser: the user asked.
    virtual void SetPlay(bool bPlay, bool bByUser) = 0;
    // Sound on (true) or off.
    virtual void SetMute(bool bOn) = 0;

    // Results of the cloud requests (registry id 20), delivered while the cloud watch page is shown.
    virtual void OnCloudStatsResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_STATS& stats) = 0;
    virtual void OnQuickviewResult(QString strUid, bool bOk, const typeCloudStorageDays& mapDays) = 0;
    // pUrls: three entries, only their addresses filled (entry 2 always empty).
    virtual void OnPlayUrlResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iKind,
                                 int iIndex, int iOffset, uint uiNumber) = 0;
    virtual void OnPlaylistsResult(QString strUid, bool bOk,
                                   const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) = 0;
    virtual void OnDeleteResult(QString strUid, bool bOk, QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) = 0;

    virtual void SetState(int iState) = 0;
    virtual int GetState() = 0;
    // Pauses before a range selection.
    virtual void PauseForSelect() = 0;
    // The verdict of a PIN check; acted on only for the camera being played back.
    virtual void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) = 0;
    // Keyboard control of cloud playback: a global key code (DEF_GLOBAL_KEY_), pressed or released.
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    // The camera's firmware version (iResult >= 0), or why it could not be asked (a negative code); acted
    // on only for the camera being played back.
    virtual void OnCameraVersionResult(QString strUid, int iResult, QString strVersion) = 0;
    // The days the calendar offers.
    virtual void GetValidDateRange(QDate* pFrom, QDate* pTo) = 0;

    // The camera-state manager's name for OnCameraVersionResult.
    virtual void ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) = 0;
};
