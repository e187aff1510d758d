#pragma once
// The cloud watch page (registry id 18), its time-line control bar and its thumbnail browser, as the
// cloud playback logic and the thumbnail store see them.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "CloudStorageTypes.h"
#include "QZInterface.h"
#include "session/DeviceInfo.h"

class IUIQZCloudStorageImagesShow : public IQZInterface {
public:
    // The end of a synchronisation the browser started (bFailed: it failed) for its wanted day.
    virtual void OnCloudImageUpdateResult(QString strDeviceId, QString strPinCode, bool bFailed, QDate day) = 0;
    // The thumbnails of a day, newest first.
    virtual void OnCloudImageListResult(QString strDeviceId, QDate day, typeCloudImageInfoDatabase listRows) = 0;
    // The days that have thumbnails, today first.
    virtual void OnCloudImageDateResult(QString strDeviceId, QList<QDate> listDays) = 0;
};

// The page's control bar with its time line. Main thread only.
class IUIQZVideoShowOneCloudStorageControl : public IQZInterface {
public:
    // true: the bar shows the pause button (playing), false: the play button.
    virtual void SetPlayState(bool bPlaying) = 0;
    // The recording spans of a day (start -> wall-clock seconds).
    virtual void SetDaySegments(QDate day, const typeCloudStorageSpans& mapSpans) = 0;
    // Empties the time line (every day's spans and the earliest time); an open range selection closes
    // without playing anything.
    virtual void Reset() = 0;
    // The spans given for a day, or null.
    virtual const typeCloudStorageSpans* FindDaySegments(QDate day) = 0;
    // The time at the time line's centre; bForce: also while the user drags it.
    virtual void SetPlayTime(QDateTime dtTime, bool bForce) = 0;
    virtual QDateTime GetCurrentTime() = 0;
    // The time line does not go before this time.
    virtual void SetEarliestTime(QDateTime dtTime) = 0;
};

class IUIQZCloudStorageWatch : public IQZInterface {
public:
    // The open thumbnail browser, or null.
    virtual IUIQZCloudStorageImagesShow* GetImageBrowser() = 0;

    virtual void SetDevice(const STRU_DEVICE_INFO& device) = 0;
    virtual void FocusPinCode() = 0;
    // Back to the empty page (no camera).
    virtual void ResetPage() = 0;
    virtual IUIQZVideoShowOneCloudStorageControl* GetCloudStorageControl() = 0;
    // Enables or disables the page's control groups named by the bits of iMask.
    virtual void EnableControls(int iMask, bool bEnabled) = 0;
    // The day summary under the calendar button.
    virtual void SetDateText(QString strText) = 0;
    virtual void ShowTip(QString strText) = 0;
    // The OK/Cancel tip of a range selection with its text; false closes it.
    virtual void ShowSelectTimeTip(bool bShow, QString strText) = 0;
    // Closes the range selection's tip and enables the download and delete buttons again.
    virtual void HideSelectTimeTip() = 0;
    // The seek tip: "Can't move any more" when bAtLimit, else the time with the arrow of the direction.
    virtual void ShowTimeTip(QDateTime dtTime, bool bToLeft, bool bAtLimit) = 0;
    virtual void SetWatchState(const STRU_CLOUDSTORAGEWATCH_STATE& state) = 0;
    // iKind: the badge's colours.
    virtual void SetStateBadge(int iKind, QString strText) = 0;
    virtual void SetTimeLabel(bool bVisible, QDateTime dtTime) = 0;
    // The PIN check's verdict for the PIN entry, which stores an accepted PIN.
    virtual void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) = 0;
    // An arrow key (DEF_GLOBAL_KEY_UP ... RIGHT), pressed or released.
    virtual void OnHoldButton(int iKey, bool bPressed) = 0;
    // The renew prompt: its text, its type (0 expired, 1 days left) and whether it may be shown.
    virtual void ShowRenewPrompt(QString strText, int iType, bool bShow) = 0;
    // A picture of the clip player (I420, iLength bytes), called on the player's video thread; the data is
    // valid only during the call.
    virtual void ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) = 0;
};
