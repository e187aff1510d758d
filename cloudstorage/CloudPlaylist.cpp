#include "CloudPlaylist.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

// "#EXTINF:<duration>," then a line feed (a carriage return before it is accepted), then the URI line,
// whose last UTC time stamp of the file-name form wins (the "[^\n]*" is greedy).
const QRegularExpression& SegmentPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "#EXTINF:([\\d\\.]*),\\r?\\n[^\\n]*(\\d{4}Y\\d{2}M\\d{2}D\\d{2}H\\d{2}M\\d{2})S\\d{2}.(\\d{1,2}).ts"));
    return pattern;
}

// The local clock's offset from UTC changes only on quarter hours: one conversion per quarter hour of
// segments, instead of one per segment (each asks the system's time-zone data again).
const qint64 kOffsetBucketSecs = 900;

// "yyyyYMMMddDhhHmmMss" (UTC) as the local wall-clock time with the local offset of that instant;
// invalid for an impossible date or time.
QDateTime LocalStartOf(QStringView stamp, qint64& llUtcSecs, STRU_CLOUDSTORAGE_SPAN_MERGER& merger) {
    const auto number = [stamp](int iFrom, int iCount) {
        int iValue = 0;
        for (int i = iFrom; i < iFrom + iCount; ++i) {
            const char16_t c = stamp[i].unicode();
            if (c < u'0' || c > u'9') {
                return -1;  // a digit of another script: no date
            }
            iValue = iValue * 10 + (c - u'0');
        }
        return iValue;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid()) {
        return QDateTime();
    }
    // 2440588: the Julian day of 1970-01-01.
    llUtcSecs = (date.toJulianDay() - 2440588) * 86400 + time.msecsSinceStartOfDay() / 1000;
    const qint64 llBucket = llUtcSecs - ((llUtcSecs % kOffsetBucketSecs) + kOffsetBucketSecs) % kOffsetBucketSecs;
    if (!merger.bOffsetKnown || merger.llOffsetBucket != llBucket) {
        merger.iOffsetSecs = QDateTime::fromSecsSinceEpoch(llBucket, Qt::LocalTime).offsetFromUtc();
        merger.llOffsetBucket = llBucket;
        merger.bOffsetKnown = true;
    }
    return QDateTime::fromSecsSinceEpoch(llUtcSecs, Qt::OffsetFromUTC, merger.iOffsetSecs);
}

// The "#EXTINF" duration (the pattern lets only ASCII digits and points through): at least one digit and at
// most one point, read as the locale-free number reader reads them, without its cost per call; false for
// anything it refuses.
bool ReadDuration(QStringView text, float& fDuration) {
    double dValue = 0.0;
    double dScale = 1.0;
    bool bPoint = false;
    bool bDigit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'.') {
            if (bPoint) {
                return false;
            }
            bPoint = true;
        } else if (u >= u'0' && u <= u'9') {
            bDigit = true;
            if (bPoint) {
                dScale /= 10.0;
                dValue += (u - u'0') * dScale;
            } else {
                dValue = dValue * 10.0 + (u - u'0');
            }
        } else {
            return false;
        }
    }
    // Beyond the largest float the number reader fails as well.
    if (!bDigit || dValue > double(std::numeric_limits<float>::max())) {
        return false;
    }
    fDuration = float(dValue);
    return true;
}

}  // namespace

namespace {

// ParseM3U8 over a view into the whole text (the stretches are not copied).
void ParseStretch(QStringView partText, float& fOffset, std::vector<typeCloudStoragePart>& vecParts,
                  STRU_CLOUDSTORAGE_SPAN_MERGER& merger) {
    typeCloudStoragePart part;
    qint64 llLastStart = std::numeric_limits<qint64>::min();
    QRegularExpressionMatchIterator it = SegmentPattern().globalMatch(partText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        float fDuration = 0.0f;
        if (!ReadDuration(match.capturedView(1), fDuration)) {
            fDuration = 0.0f;
        }
        const uint uiNumber = match.capturedView(3).toUInt();
        qint64 llStart = 0;
        const QDateTime dtStart = LocalStartOf(match.capturedView(2), llStart, merger);
        if (!dtStart.isValid()) {
            // An impossible date in the name: the segment still takes its time on the playlist's axis.
            fOffset += fDuration;
            continue;
        }
        // Local date-times are costly to compare, so the order and the merger work on UTC seconds; the
        // segments normally come in ascending order and are appended at the end.
        const STRU_CLOUDSTORAGE_SEGMENT segment{dtStart, fOffset, fDuration};
        if (llStart > llLastStart) {
            part.emplace_hint(part.end(), dtStart, segment);  // later than every start so far: new
            llLastStart = llStart;
        } else {
            part.emplace(dtStart, segment);  // a start met before keeps its first segment
        }

        // Whole seconds of a duration too large for the counter saturate (a malformed list must not wrap).
        const uint uiWhole = fDuration < 4294967295.0f ? uint(fDuration) : std::numeric_limits<uint>::max();
        merger.vecSegments.push_back({llStart, dtStart, qMax(uiWhole, uiNumber)});
        fOffset += fDuration;
    }
    if (!part.empty()) {
        vecParts.push_back(std::move(part));
    }
}

// The spans of the segments met, merged in the order of their starts (a list may go backwards): a
// segment whose gap after the current span is at most its own length extends the span to its end (a
// segment inside the span never shortens it); a larger gap starts a new span.
void MergeSpans(STRU_CLOUDSTORAGE_SPAN_MERGER& merger, typeCloudStorageSpans& mapSpans) {
    std::vector<STRU_CLOUDSTORAGE_SPAN_MERGER::Segment>& vec = merger.vecSegments;
    const auto earlier = [](const auto& a, const auto& b) { return a.llStartUtc < b.llStartUtc; };
    if (!std::is_sorted(vec.begin(), vec.end(), earlier)) {
        std::stable_sort(vec.begin(), vec.end(), earlier);
    }
    bool bStarted = false;
    QDateTime dtSpanStart;
    qint64 llSpanStartUtc = 0;
    uint uiSpanLength = 0;
    for (const STRU_CLOUDSTORAGE_SPAN_MERGER::Segment& segment : vec) {
        const qint64 iFromStart = segment.llStartUtc - llSpanStartUtc;
        if (bStarted && iFromStart - qint64(uiSpanLength) <= qint64(segment.uiLength)) {
            const qint64 iEnd = iFromStart + qint64(segment.uiLength);
            if (iEnd > qint64(uiSpanLength)) {
                uiSpanLength = uint(qMin<qint64>(iEnd, std::numeric_limits<uint>::max()));
            }
            continue;
        }
        if (bStarted) {
            mapSpans.emplace(dtSpanStart, uiSpanLength);
        }
        bStarted = true;
        dtSpanStart = segment.dtStart;
        llSpanStartUtc = segment.llStartUtc;
        uiSpanLength = segment.uiLength;
    }
    if (bStarted) {
        mapSpans.emplace(dtSpanStart, uiSpanLength);
    }
    vec.clear();
}

}  // namespace

void ParseM3U8(const QString& strPart, float& fOffset, std::vector<typeCloudStoragePart>& vecParts,
               STRU_CLOUDSTORAGE_SPAN_MERGER& merger) {
    ParseStretch(strPart, fOffset, vecParts, merger);
}

void ParsePlaylist(const QString& strText, std::vector<typeCloudStoragePart>& vecParts,
                   typeCloudStorageSpans& mapSpans) {
    const QList<QStringView> listPieces =
        QStringView(strText).split(u"#EXT-X-DISCONTINUITY", Qt::KeepEmptyParts, Qt::CaseSensitive);
    float fOffset = 0.0f;
    STRU_CLOUDSTORAGE_SPAN_MERGER merger;
    for (QStringView piece : listPieces) {
        ParseStretch(piece, fOffset, vecParts, merger);
    }
    MergeSpans(merger, mapSpans);
}
