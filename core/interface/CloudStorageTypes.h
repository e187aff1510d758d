#pragma once
// Records of the cloud-recordings road, shared by the request logic, the playback logic and the download
// manager: one camera's plan state, one playlist segment, one view address with what was read from it.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <algorithm>
#include <limits>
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

// Playback states of the cloud watch page.
enum {
    enum_cloudstoragewatch_state_none = 0,           // no camera
    enum_cloudstoragewatch_state_pincode = 1,        // the camera has a PIN and none is known
    enum_cloudstoragewatch_state_checkfirmware = 2,  // waiting for the camera's firmware version
    enum_cloudstoragewatch_state_firmwaretooold = 3,
    enum_cloudstoragewatch_state_loading = 4,  // the service state or a day is loading
    enum_cloudstoragewatch_state_opening = 5,  // a part is requested, opened or sought
    enum_cloudstoragewatch_state_notpurchased = 6,
    enum_cloudstoragewatch_state_expired = 7,
    enum_cloudstoragewatch_state_loadfailed = 8,
    enum_cloudstoragewatch_state_playfailed = 9,
    enum_cloudstoragewatch_state_novideos = 10,
    enum_cloudstoragewatch_state_playing = 11,  // a picture has been shown
    enum_cloudstoragewatch_state_userpaused = 12,
    enum_cloudstoragewatch_state_paused = 13,    // paused by the program for a range selection
    enum_cloudstoragewatch_state_finished = 14,  // no more recordings on the selected day
};

// Where playback of a loaded day starts: kind 1 the day's latest recording span, kind 2 dtTarget.
struct STRU_CLOUDSTORAGE_PLAY_TARGET {
    int iTargetKind = 1;
    QDateTime dtTarget;
};

// The selected day and what was loaded for it.
struct STRU_CLOUDSTORAGE_DAY_DATA {
    QDate dateSelected;
    uint uiDaySeconds = 0;  // #EXTINF seconds of the normal-speed playlist, truncated
    // Slot 0 the normal-speed address ("view_url"), slot 1 the fast one ("view_url_X4"), slot 2 never filled.
    STRU_CLOUDSTORAGE_PLAYLIST arrPlaylists[3];

    // Takes a playlist batch into the slots by address, each slot's parts ordered by their first start (a
    // list may name its recordings from the latest back; a part's offsets stay its own). The fast slot's
    // spans are read in the fast clip's playback seconds and become wall-clock seconds (x4).
    void MergePlaylists(const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) {
        for (int i = 0; i < 3; ++i) {
            STRU_CLOUDSTORAGE_PLAYLIST& slot = arrPlaylists[i];
            slot.mapSpans.clear();
            slot.vecParts.clear();
            for (const STRU_CLOUDSTORAGE_PLAYLIST& playlist : vecPlaylists) {
                if (!slot.strUrl.isEmpty() && playlist.strUrl == slot.strUrl) {
                    slot.mapSpans = playlist.mapSpans;
                    slot.vecParts = playlist.vecParts;
                    break;
                }
            }
            // (An empty part, which the reader never makes, goes last.)
            std::stable_sort(slot.vecParts.begin(), slot.vecParts.end(),
                             [](const typeCloudStoragePart& a, const typeCloudStoragePart& b) {
                                 return !a.empty() && (b.empty() || a.begin()->first < b.begin()->first);
                             });
        }
        for (auto& span : arrPlaylists[1].mapSpans) {
            span.second = span.second > std::numeric_limits<uint>::max() / 4 ? std::numeric_limits<uint>::max()
                                                                              : span.second * 4;
        }
    }
};

// What the cloud playback logic knows of the camera shown: its plan, its days with recordings, the day.
struct STRU_CLOUDSTORAGE_WATCH_DATA {
    STRU_CLOUDSTORAGE_STATS stStats;
    typeCloudStorageDays mapDays;
    STRU_CLOUDSTORAGE_DAY_DATA stDay;
};

// A playback state as the watch page shows it; bGrabFrame: keep the last picture as the background.
struct STRU_CLOUDSTORAGEWATCH_STATE {
    int iState = enum_cloudstoragewatch_state_none;
    bool bGrabFrame = true;
};
