#pragma once
// What the main window asks of the cloud-clip download manager. The manager registers itself when it is
// created; until then the accessor answers null and callers skip the call.

#include <QString>
#include <QtGlobal>

class ICloudStorageDownloadMgr {
public:
    virtual ~ICloudStorageDownloadMgr() = default;
    // Loads the user's download list and resumes its pending downloads.
    virtual void LoadUserDownloads(qint64 i64UserId) = 0;
    // Saves the download list, stops every running download and empties the lists.
    virtual void SaveAndStopAll() = 0;
    // Adds a camera's range [uiStart, uiEnd] (Unix seconds) to the list; true only when a new item was
    // appended, false when the range is listed already.
    virtual bool AddDownload(QString strDeviceId, uint uiStart, uint uiEnd, QString strPincode, int iVideoSeconds) = 0;
};

ICloudStorageDownloadMgr* globalGetCloudStorageDownloadMgr();
void globalSetCloudStorageDownloadMgr(ICloudStorageDownloadMgr* pMgr);
