#include "CloudPlaylist.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// "#EXTINF:<duration>," then a line feed (a carriage return before it is accepted), then the URI line,
// whose last UTC time stamp of the file-name form wins (the "[^\n]*" is greedy).
const QRegularExpression& SegmentPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("#EXTINF:([\\d\\.]*),\\r?\\n[^\\n]*(\\d{4}Y\\d{2}M\\d{2}D\\d{2}H\\d{2}M\\d{2})S\\d{2}.(\\d{1,2}).ts"));
    return pattern;
}

QDateTime LocalStartOf(QString strStamp) {
    static const QRegularExpression letters(QStringLiteral("[YMDHMS]"));
    strStamp.replace(letters, QStringLiteral("-"));
    QDateTime dt = QDateTime::fromString(strStamp, QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    if (!dt.isValid()) {
        return QDateTime();
    }
    dt.setTimeZone(QTimeZone::utc());
    return dt.toLocalTime();
}

}  // namespace

void ParseM3U8(const QString& strPart, float& fOffset, std::vector<typeCloudStoragePart>& vecParts,
               typeCloudStorageSpans& mapSpans, STRU_CLOUDSTORAGE_SPAN_MERGER& merger) {
    typeCloudStoragePart part;
    QRegularExpressionMatchIterator it = SegmentPattern().globalMatch(strPart);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        bool bOk = false;
        float fDuration = match.captured(1).toFloat(&bOk);
        if (!bOk) {
            fDuration = 0.0f;
        }
        const uint uiNumber = match.captured(3).toUInt();
        const QDateTime dtStart = LocalStartOf(match.captured(2));
        if (!dtStart.isValid()) {
            // An impossible date in the name: the segment still takes its time on the playlist's axis.
            fOffset += fDuration;
            continue;
        }
        part.emplace(dtStart, STRU_CLOUDSTORAGE_SEGMENT{dtStart, fOffset, fDuration});

        const uint uiLength = qMax(uint(fDuration), uiNumber);
        if (!merger.bStarted) {
            merger.bStarted = true;
            merger.dtSpanStart = dtStart;
            merger.uiSpanLength = uiLength;
        } else {
            const qint64 iFromStart = merger.dtSpanStart.secsTo(dtStart);
            const qint64 iGap = iFromStart - qint64(merger.uiSpanLength);
            if (iGap > qint64(uiLength)) {
                mapSpans.emplace(merger.dtSpanStart, merger.uiSpanLength);
                merger.dtSpanStart = dtStart;
                merger.uiSpanLength = uiLength;
            } else {
                // A segment inside the span never shortens it: the span ends at the later end.
                const qint64 iEnd = iFromStart + qint64(uiLength);
                if (iEnd > qint64(merger.uiSpanLength)) {
                    merger.uiSpanLength = uint(iEnd);
                }
            }
        }
        fOffset += fDuration;
    }
    if (!part.empty()) {
        vecParts.push_back(std::move(part));
    }
}

void ParsePlaylist(const QString& strText, std::vector<typeCloudStoragePart>& vecParts, typeCloudStorageSpans& mapSpans) {
    const QStringList listPieces = strText.split(QStringLiteral("#EXT-X-DISCONTINUITY"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    float fOffset = 0.0f;
    STRU_CLOUDSTORAGE_SPAN_MERGER merger;
    for (const QString& strPiece : listPieces) {
        ParseM3U8(strPiece, fOffset, vecParts, mapSpans, merger);
    }
    if (merger.bStarted) {
        mapSpans.emplace(merger.dtSpanStart, merger.uiSpanLength);
    }
}
