#pragma once
// Records of the cloud-recordings road, shared by the request logic, the playback logic and the download
// manager: one camera's plan state, one playlist segment, one view address with what was read from it.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <map>
#include <vector>

// Service states of a camera's cloud plan.
enum {
    enum_cloudstorage_service_none = 0,      // no subscription
    enum_cloudstorage_service_renewing = 1,  // automatic renewal on
    enum_cloudstorage_service_active = 2,    // running until its end
    enum_cloudstorage_service_ended = 3,     // ended, less than the rolling days ago
    enum_cloudstorage_service_gone = 4,      // ended more than the rolling days ago
};

// Why view addresses were asked for; carried back with the reply.
enum {
    enum_cloudvideos_request_day = 0,
    enum_cloudvideos_request_play = 1,
    enum_cloudvideos_request_download = 2,
    enum_cloudvideos_request_downloadcheck = 3,
};

// One camera's plan state.
struct STRU_CLOUDSTORAGE_STATS {
    int iServiceState = enum_cloudstorage_service_none;
    uint uiServiceStart = 0;     // Unix seconds
    uint uiServiceEnd = 0;       // Unix seconds
    int iRollingDays = 30;       // days of recordings the plan keeps
    uint uiNextBillingDate = 0;  // next automatic renewal, Unix seconds
    bool bCanceled = true;       // automatic renewal switched off
    int iOrderType = 0;          // as the server sends it
};

// One HLS segment of a playlist.
struct STRU_CLOUDSTORAGE_SEGMENT {
    QDateTime dtStart;     // wall-clock start, local time
    float fOffset = 0.0f;  // playlist seconds before this segment (across discontinuities)
    float fDuration = 0.0f;
};

// A stretch of a playlist between discontinuities, keyed by segment start.
typedef std::map<QDateTime, STRU_CLOUDSTORAGE_SEGMENT> typeCloudStoragePart;
// Recording spans: start (local time) -> length in whole seconds.
typedef std::map<QDateTime, uint> typeCloudStorageSpans;

// One view address with its merged recording spans and its parts.
struct STRU_CLOUDSTORAGE_PLAYLIST {
    QString strUrl;
    typeCloudStorageSpans mapSpans;
    std::vector<typeCloudStoragePart> vecParts;
};

// Days with recordings: local date -> recorded seconds of the first entry met for that day.
typedef std::map<QDate, uint> typeCloudStorageDays;

// One cloud thumbnail as the store keeps it.
struct STRU_CLOUDIMAGE_INFO {
    QString deviceId;      // camera uid
    int type = 0;          // event type as the service sends it
    uint time = 0;         // Unix seconds of the picture, from its address
    QString imageUrl;      // address of the encrypted picture
    QString image_pwd;     // its password (the first 16 bytes are the AES key)
    uint imageExpire = 0;  // Unix seconds after which the address is no longer valid
};

typedef QList<STRU_CLOUDIMAGE_INFO> typeCloudImageInfoDatabase;
Q_DECLARE_METATYPE(STRU_CLOUDIMAGE_INFO)
Q_DECLARE_METATYPE(typeCloudImageInfoDatabase)
