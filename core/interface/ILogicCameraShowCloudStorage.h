#pragma once
// The cloud playback logic as other components see it (registry id 19).

#include <QDateTime>
#include <QString>

#include <vector>

#include "CloudStorageTypes.h"
#include "QZInterface.h"

class ILogicCameraShowCloudStorage : public IQZInterface {
public:
    // Ends the playback of the current camera.
    // Keyboard control of cloud playback: a global key code, pressed or released.
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    virtual void ClearDevice() = 0;
    // The verdict of a PIN check; acted on only for the camera being played back.
    virtual void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) = 0;
    // The camera's firmware version (iCode >= 0), or why it could not be asked (a negative code); acted on
    // only for the camera being played back.
    virtual void ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) = 0;

    // Results of the cloud requests (registry id 20), delivered while the cloud watch page is shown.
    virtual void OnCloudStatsResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_STATS& stats) = 0;
    virtual void OnQuickviewResult(QString strUid, bool bOk, const typeCloudStorageDays& mapDays) = 0;
    // pUrls: three entries, only their addresses filled (entry 2 always empty).
    virtual void OnPlayUrlResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iKind,
                                 int iIndex, int iOffset, uint uiNumber) = 0;
    virtual void OnPlaylistsResult(QString strUid, bool bOk, const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) = 0;
    virtual void OnDeleteResult(QString strUid, bool bOk, QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) = 0;
};
