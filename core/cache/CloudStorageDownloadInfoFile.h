#pragma once
// The signed-in user's list of cloud-clip downloads, kept between runs in the user's
// "CloudStorageDownloadInfo.dat" (texts enciphered, readable by the owner only). GUI thread only.

#include <QString>

#include <list>

enum enum_cloudstoragedownload_state {
    enum_cloudstoragedownload_state_waiting = 0,
    enum_cloudstoragedownload_state_downloading = 1,
    enum_cloudstoragedownload_state_complete = 2,
    enum_cloudstoragedownload_state_failed = 3,
};

// The identity of a download: one camera's recording between two times.
struct STRU_CLOUDSTORAGEDOWNLOAD_KEY {
    QString strDeviceID;
    uint uiStartTime = 0;  // seconds since 1970-01-01 UTC
    uint uiEndTime = 0;

    bool operator==(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& other) const;
    bool operator<(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& other) const;
};

struct STRU_CLOUDSTORAGEDOWNLOAD_CACHE {
    QString strDeviceId;
    uint uiStartTime = 0;  // seconds since 1970-01-01 UTC
    uint uiEndTime = 0;
    int iState = enum_cloudstoragedownload_state_waiting;
    QString strPinCode;   // sent again when the clip list of a failed item is asked for anew
    QString strSavePath;  // the video file being written
    int iVideoSeconds = 0;
};

// Writes the list in its order; an item that was downloading is stored as waiting, so that it is queued
// again at the next load.
bool globalSaveCloudStorageDownloadInfo(const std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& listItems);
// Appends the stored items to the list; on a damaged file the list is emptied and the file deleted.
bool globalLoadCloudStorageDownloadInfo(std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& listItems);
