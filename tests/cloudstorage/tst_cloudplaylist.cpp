// The playlist reader: parts, offsets and merged spans of the service's playlists, with the edge cases
// that matter (duplicate starts, a lengthening file-name number, joins and gaps, a segment inside the
// span, starts that go backwards, CR LF line ends, UTC names on the next local day, a daylight-saving day).

#include <QTest>

#include "CloudPlaylist.h"

namespace {

// "#EXTINF" entry of a segment starting at the UTC time "yyyy-MM-dd hh:mm:ss" with that number.
QString entry(const QString& strDuration, const QString& strUtc, int iNumber = 10, const QString& strEol = "\n") {
    // The text is read as local time and written back from the same fields, so no zone conversion
    // happens and the digits reach the file name as given.
    const QDateTime dt = QDateTime::fromString(strUtc, "yyyy-MM-dd hh:mm:ss");
    // The first arg() call fills %1 and %2 in one pass, and the later calls fill %3 and %4. strEol
    // ends just the #EXTINF line; the address line keeps a plain "\n". The defaults with "10" and
    // "2024-01-02 03:04:00" give "2024Y01M02D03H04M00S00_10.ts" as the name.
    return QString("#EXTINF:%1,%4https://h/x/%2S00_%3.ts\n")
        .arg(strDuration, dt.toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss"))
        .arg(iNumber)
        .arg(strEol);
}

// "hh:mm:ss(UTC)+length" of every span.
QStringList spans(const typeCloudStorageSpans& map) {
    QStringList list;
    for (const auto& item : map) {
        // Converted to UTC so that the expected texts hold in whatever zone the test runs. The
        // date is dropped.
        list << QString("%1+%2").arg(item.first.toUTC().toString("hh:mm:ss")).arg(item.second);
    }
    return list;
}

// Per part: "start(UTC)@offset/duration" of each segment.
QStringList parts(const std::vector<typeCloudStoragePart>& vec) {
    QStringList list;
    for (const auto& part : vec) {
        QStringList segs;
        for (const auto& item : part) {
            // Segments come out in the order of the part's map, by start, so an offset may be
            // smaller than the one before it. At arg()'s default precision the float nearest 9.8
            // prints as "9.8".
            segs << QString("%1@%2/%3")
                        .arg(item.second.dtStart.toUTC().toString("hh:mm:ss"))
                        .arg(double(item.second.fOffset))
                        .arg(double(item.second.fDuration));
        }
        list << segs.join(' ');
    }
    return list;
}

}  // namespace

// Qt Test runs each "_data" slot first, then its test once per row. No state is kept in members:
// each run parses into fresh containers.
class TestCloudPlaylist : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedParts");
        QTest::addColumn<QStringList>("expectedSpans");
        const QString head = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n";
        // "plain.ts" carries no time stamp, so its entry yields neither a part nor a span.
        QTest::newRow("nothing matches") << head + "#EXTINF:10,\nplain.ts\n#EXT-X-ENDLIST\n"
                                         << QStringList() << QStringList();
        QTest::newRow("one stretch joins")
            << head + entry("10.000", "2024-01-02 03:04:00") + entry("10.000", "2024-01-02 03:04:10")
            << QStringList{"03:04:00@0/10 03:04:10@10/10"} << QStringList{"03:04:00+20"};
        // The second segment starts at offset 10, the playlist time already used, not at its clock
        // distance. Its part keeps the 5 s duration, while the span takes the 10 from the file
        // name.
        QTest::newRow("discontinuity: offsets run on, empty stretch adds no part")
            << head + entry("10", "2024-01-02 03:04:00") + "#EXT-X-DISCONTINUITY\n" +
                   entry("5", "2024-01-02 05:00:00") + "#EXT-X-DISCONTINUITY\n#EXT-X-ENDLIST\n"
            << QStringList{"03:04:00@0/10", "05:00:00@10/5"} << QStringList{"03:04:00+10", "05:00:00+10"};
        // The next offset is 4 + 6 = 10 although the part keeps just the 4 s entry.
        QTest::newRow("duplicate start: first stays, both durations count")
            << head + entry("4", "2024-01-02 03:04:00") + entry("6", "2024-01-02 03:04:00") +
                   entry("10", "2024-01-02 03:04:10")
            << QStringList{"03:04:00@0/4 03:04:10@10/10"} << QStringList{"03:04:00+20"};
        QTest::newRow("9.8 s with number 10 gives 10 s") << head + entry("9.8", "2024-01-02 03:04:00", 10)
                                                         << QStringList{"03:04:00@0/9.8"} << QStringList{"03:04:00+10"};
        // The span's length is the larger of duration and number: here 10 against 3.
        QTest::newRow("smaller number has no effect") << head + entry("10", "2024-01-02 03:04:00", 3)
                                                      << QStringList{"03:04:00@0/10"} << QStringList{"03:04:00+10"};
        // The first segment ends at 03:04:10, so the gap is 10 s. The joined span covers it: 30 s
        // from 20 s of video.
        QTest::newRow("gap equal to the segment joins")
            << head + entry("10", "2024-01-02 03:04:00") + entry("10", "2024-01-02 03:04:20")
            << QStringList{"03:04:00@0/10 03:04:20@10/10"} << QStringList{"03:04:00+30"};
        QTest::newRow("gap one second longer starts a span")
            << head + entry("10", "2024-01-02 03:04:00") + entry("10", "2024-01-02 03:04:21")
            << QStringList{"03:04:00@0/10 03:04:21@10/10"} << QStringList{"03:04:00+10", "03:04:21+10"};
        // The second segment would end at 03:04:10, before the span's end at 03:04:30, so the
        // length stays 30. Its offset is still 30, the sum of the durations before it.
        QTest::newRow("segment inside the span keeps the later end")
            << head + entry("30", "2024-01-02 03:04:00", 30) + entry("5", "2024-01-02 03:04:05", 5)
            << QStringList{"03:04:00@0/30 03:04:05@30/5"} << QStringList{"03:04:00+30"};
        // entry() puts CR LF after the #EXTINF lines, and replace() adds it before each following
        // "#" line. The last address still ends in a plain "\n", so both endings occur in one
        // text.
        QTest::newRow("CR LF line ends") << QString(head + entry("10", "2024-01-02 03:04:00", 10, "\r\n") +
                                                    entry("10", "2024-01-02 03:04:10", 10, "\r\n"))
                                                .replace("\n#", "\r\n#")
                                         << QStringList{"03:04:00@0/10 03:04:10@10/10"} << QStringList{"03:04:00+20"};
        // Starts that go backwards give the spans of the same segments in order.
        QTest::newRow("descending starts join")
            << head + entry("10", "2024-01-02 03:04:10") + entry("10", "2024-01-02 03:04:00")
            << QStringList{"03:04:00@10/10 03:04:10@0/10"} << QStringList{"03:04:00+20"};
        // Offsets follow playlist order: 03:04:10 gets 10 and 03:04:00 gets 20, though the part
        // lists them by start.
        QTest::newRow("descending starts across a discontinuity")
            << head + entry("10", "2024-01-02 05:00:00") + "#EXT-X-DISCONTINUITY\n" +
                   entry("10", "2024-01-02 03:04:10") + entry("10", "2024-01-02 03:04:00")
            << QStringList{"05:00:00@0/10", "03:04:00@20/10 03:04:10@10/10"}
            << QStringList{"03:04:00+20", "05:00:00+10"};
        // Taking the folder's stamp instead would give 01:01:01.
        QTest::newRow("last stamp of the line wins")
            << head + "#EXTINF:10,\nhttps://h/2020Y01M01D01H01M01S00_10.ts/2024Y01M02D03H04M00S00_10.ts\n"
            << QStringList{"03:04:00@0/10"} << QStringList{"03:04:00+10"};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QStringList, expectedParts);
        QFETCH(QStringList, expectedSpans);
        std::vector<typeCloudStoragePart> vecParts;
        typeCloudStorageSpans mapSpans;
        ParsePlaylist(text, vecParts, mapSpans);
        QCOMPARE(parts(vecParts), expectedParts);
        QCOMPARE(spans(mapSpans), expectedSpans);
    }

    // Durations read as the locale-free number reader reads them; what it refuses counts as 0.
    void durations_data() {
        QTest::addColumn<QString>("duration");
        // The long runs of nines exceed the largest float, about 3.4e38, so they test overflow as
        // well as malformed text.
        for (const char* szText :
             {"10.000", "9.96", "6.006", ".5", "5.", "0", "", ".", "1.2.3", "0003.25",
              "99999999999999999999999999999999999999999", "9999999999999999999999999999999999999999.5"}) {
            QTest::newRow(szText) << QString::fromLatin1(szText);
        }
    }
    void durations() {
        QFETCH(QString, duration);
        bool bOk = false;
        float fExpected = duration.toFloat(&bOk);
        if (!bOk) {
            // Set explicitly because toFloat() can return infinity on overflow while it reports
            // failure.
            fExpected = 0.0f;
        }
        std::vector<typeCloudStoragePart> vecParts;
        typeCloudStorageSpans mapSpans;
        ParsePlaylist(entry(duration, "2024-01-02 03:04:00"), vecParts, mapSpans);
        // QCOMPARE leaves the function on a mismatch, so the next line never indexes an empty
        // vector. It also shows that a refused duration still produces a segment.
        QCOMPARE(int(vecParts.size()), 1);
        QCOMPARE(vecParts[0].begin()->second.fDuration, fExpected);
    }

    // Names are UTC: 23:30 UTC on the eve is on the next local day east of Greenwich.
    void utcOnNextLocalDay() {
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        // Makes the C library reread TZ, so the change must come before the parse that converts to
        // local time.
        tzset();
        std::vector<typeCloudStoragePart> vecParts;
        typeCloudStorageSpans mapSpans;
        ParsePlaylist(entry("10", "2024-01-01 23:30:00"), vecParts, mapSpans);
        QCOMPARE(int(mapSpans.size()), 1);
        // Shanghai is 8 hours ahead: 23:30 UTC on 1 January becomes 07:30 on the 2nd. Span keys
        // are therefore local times.
        QCOMPARE(mapSpans.begin()->first.date(), QDate(2024, 1, 2));
        QCOMPARE(mapSpans.begin()->first.time(), QTime(7, 30));
        qputenv("TZ", old);
        tzset();
    }

    // A spring-forward day: the span across 01:00 UTC keeps its true length (the local clock skips an hour).
    void daylightSavingDay() {
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        std::vector<typeCloudStoragePart> vecParts;
        typeCloudStorageSpans mapSpans;
        // In Berlin these starts read 01:59:50 and 03:00:00. Subtracting clock readings would give
        // 3610 s between them instead of 10 s, and the segments would not join.
        ParsePlaylist(entry("10", "2024-03-31 00:59:50") + entry("10", "2024-03-31 01:00:00"), vecParts, mapSpans);
        QCOMPARE(int(mapSpans.size()), 1);
        QCOMPARE(mapSpans.begin()->second, 20u);
        QCOMPARE(mapSpans.begin()->first.time(), QTime(1, 59, 50));
        QCOMPARE(int(vecParts.size()), 1);
        // The part's second key shows the clock after the jump, at UTC+2.
        QCOMPARE(std::next(vecParts[0].begin())->first.time(), QTime(3, 0, 0));
        qputenv("TZ", old);
        tzset();
    }
};

// No application object is created; these tests run without an event loop.
QTEST_APPLESS_MAIN(TestCloudPlaylist)
#include "tst_cloudplaylist.moc"
