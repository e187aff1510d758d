#pragma once
// Reading the HLS playlists behind the cloud service's view addresses. A segment's URI ends in a file
// name carrying its start in UTC ("2024Y01M02D03H04M05S00_10.ts": the time, two digits, one character,
// a length of one or two digits, one character, "ts"); every other line is ignored. The result is the
// playlist's parts (stretches between "#EXT-X-DISCONTINUITY" markers) with each segment's wall-clock
// start, its offset on the playlist's own time axis and its duration, and the merged recording spans.
// The file name's start is wall-clock in either list; in the fast (x4) list the #EXTINF durations and the
// name's length are the fast clip's playback seconds, so its spans are too (the playback logic makes them
// wall-clock, four times as long).
// Segment starts are local wall-clock times that carry the local offset from UTC of their instant
// (Qt::OffsetFromUTC): they compare, convert and show like local times, and cost no time-zone lookup each.
// Pure functions: any thread, no state between calls.

#include <QString>

#include <vector>

#include "interface/CloudStorageTypes.h"

// The running state of one parse: the segments met, whose spans are merged at the end, and the local
// offset from UTC of the last quarter hour met.
struct STRU_CLOUDSTORAGE_SPAN_MERGER {
    struct Segment {
        qint64 llStartUtc = 0;  // Unix seconds
        QDateTime dtStart;
        uint uiLength = 0;  // seconds: the larger of the whole duration and the file name's length
    };
    std::vector<Segment> vecSegments;
    bool bOffsetKnown = false;
    qint64 llOffsetBucket = 0;
    int iOffsetSecs = 0;
};

// Parses a whole playlist text: appends its parts and inserts its spans (an existing start keeps its
// length).
void ParsePlaylist(const QString& strText, std::vector<typeCloudStoragePart>& vecParts,
                   typeCloudStorageSpans& mapSpans);

// Parses one stretch between discontinuities; fOffset runs on across stretches; its segments join the
// merger, whose spans ParsePlaylist merges once every stretch is read.
void ParseM3U8(const QString& strPart, float& fOffset, std::vector<typeCloudStoragePart>& vecParts,
               STRU_CLOUDSTORAGE_SPAN_MERGER& merger);
