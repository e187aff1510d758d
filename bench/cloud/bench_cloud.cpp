// Cloud costs, each against a baseline measured in the same run:
// 1. A full thumbnail synchronisation of 30 days with 100 thumbnails a day against the simulated service
//    (wall seconds), and the share of that time the store spends parsing the replies and writing the
//    rows (the same replies stored again without the network); as a second baseline, the same rows
//    written one statement at a time without a transaction.
// 2. The playlist reader over one day of 8 640 ten-second segments against a bare scan that only runs the
//    same regular expression over the text.
//
//   bench_cloud

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdio>

#include "CloudPlaylist.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "LogicCloudStorageImage.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "interface/IUIQZCloudStorageWatch.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Times the playlist reader against its bare scan on text built in memory, then starts the
// simulated service for the thumbnail part. There SyncSeconds fetches 30 days over the network,
// while StoreSeconds and RowByRowSeconds take the same list of ready-made replies and differ in
// how they write the rows. Each of the three works under its own user id (kUserId, then plus 1 and
// plus 2), so none starts with the rows of another. The data folders must be redirected and the
// user set before any of this work begins.
const qint64 kUserId = 1000001;
const char* const kCamera = "RAZ-100001-DEMOA";
const int kDays = 30;
const int kPerDay = 100;

// Plays the watch window and its image browser in one object. The store's final answer sets
// m_bDone, which is what SyncSeconds waits for; the other two answers are ignored.
class CWatch : public CRecordingCloudWatch, public IUIQZCloudStorageImagesShow {
public:
    // The base gets the address of m_log before that member is constructed, so the base
    // constructor may keep the pointer but must not use the list yet.
    CWatch() : CRecordingCloudWatch(&m_log) {}
    IUIQZCloudStorageImagesShow* GetImageBrowser() override { return this; }
    void OnCloudImageUpdateResult(QString, QString, bool bFailed, QDate) override {
        m_bDone = true;
        m_bFailed = bFailed;
    }
    void OnCloudImageListResult(QString, QDate, typeCloudImageInfoDatabase) override {}
    void OnCloudImageDateResult(QString, QList<QDate>) override {}
    QStringList m_log;
    bool m_bDone = false;
    bool m_bFailed = false;
};

// Writes the time in UTC with the unit letters quoted, so that they are not read as format codes:
// 0 gives 1970Y01M01D00H00M00. The pattern in main relies on this layout.
QString Stamp(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()).toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss");
}

// The reply the service gives for one day, as text.
QString DayReply(QDate day) {
    QJsonArray images;
    // This is midnight in local time, while Stamp writes UTC, so the date in the picture name can
    // differ from day.
    const qint64 midnight = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    for (int i = 0; i < kPerDay; ++i) {
        // Times start at 00:10:00 and step by 800 s. The last one, i = 99, is 600 + 79200 = 79800
        // s or 22:10:00, so all stay within the day. SyncSeconds uses the same spacing.
        const qint64 time = midnight + 600 + i * 800;
        images.append(QJsonObject{{"type", 1},
                                  {"url", QString("https://127.0.0.1/cloudimg/%1/%2S00.jpg?Expires=%3&Signature=abc")
                                              .arg(kCamera, Stamp(time))
                                              .arg(QDateTime::currentSecsSinceEpoch() + 3600)},
                                  {"password", "0123456789abcdef"}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"code", "20000"}, {"images", images}}).toJson(QJsonDocument::Compact));
}

// Returns the wall time from the request to the final answer, or -1 when the update fails or takes
// longer than five minutes.
double SyncSeconds(CSimService& sim) {
    QJsonArray thumbnails;
    // Day offsets run from -29 to 0, which makes 30 days ending today and matches the start date
    // given to StartUpdate.
    for (int d = -kDays + 1; d <= 0; ++d) {
        for (int i = 0; i < kPerDay; ++i) {
            thumbnails.append(
                QJsonObject{{"day", d}, {"time", QTime(0, 10).addSecs(i * 800).toString("hh:mm:ss")}, {"type", 1}});
        }
    }
    // The section is read, changed and written back whole, so other cameras and the other fields
    // of this camera are kept.
    QJsonObject cloud = sim.Section("cloud").toObject();
    QJsonObject camera = cloud[kCamera].toObject();
    camera["thumbnails"] = thumbnails;
    cloud[kCamera] = camera;
    sim.SetSection("cloud", cloud);

    CWatch watch;
    CFakeInterfaceMgr registry;
    // CWatch has more than one base class, so the cast picks the address of the interface that is
    // meant.
    registry.Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, static_cast<IUIQZCloudStorageWatch*>(&watch));
    // Declared after watch and registry, and so destroyed before them.
    CLogicCloudStorageImage images;
    images.SetUserId(kUserId);
    QElapsedTimer timer;
    timer.start();
    images.StartUpdate(kCamera, QString(), QDate::currentDate().addDays(-kDays + 1), QDate());
    // qWaitFor keeps the event loop of this thread running, which queued signals and network
    // replies need. A failed update also sets m_bDone and ends the wait at once.
    if (!QTest::qWaitFor([&] { return watch.m_bDone; }, 300000) || watch.m_bFailed) {
        std::fprintf(stderr, "synchronisation failed\n");
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Parsing and storing the same 30 replies on this thread, without the network.
double StoreSeconds(const QStringList& replies) {
    CLogicCloudStorageImageDatabase store;
    store.SetUserId(kUserId + 1);
    QElapsedTimer timer;
    timer.start();
    // The position in the list decides the day: reply 0 belongs to 29 days ago and reply 29 to
    // today. The list in main must be built in that order.
    for (int i = 0; i < replies.size(); ++i) {
        store.slot_updatetotalSendHttpGetNewResult(kCamera, QString(), replies[i],
                                                   QDate::currentDate().addDays(-kDays + 1 + i));
    }
    // Read before the connection is released, so closing is not part of the figure.
    const double seconds = timer.nsecsElapsed() / 1e9;
    store.ReleaseConnection();
    return seconds;
}

// The same rows, one statement each without a transaction.
double RowByRowSeconds(const QStringList& replies) {
    double seconds = 0;
    {
        // The inner block makes db and query go out of scope before removeDatabase, which would
        // otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_rows");
        db.setDatabaseName(globalGetCloudImagesDbPath(kUserId + 2));
        db.open();
        QSqlQuery query(db);
        // Opening the file and creating the table happen before the timer starts, so only parsing
        // and inserting are timed.
        query.exec(
            "create table IF NOT EXISTS cloudstorageimages (id integer primary key autoincrement, deviceId text, "
            "type text,time text,imageUrl text,image_pwd text,imageExpire text)");
        QElapsedTimer timer;
        timer.start();
        for (const QString& reply : replies) {
            QList<STRU_CLOUDIMAGE_INFO> rows;
            CLogicCloudStorageImageDatabase::ParseCloudImagesReply(kCamera, reply, rows);
            query.prepare(
                "insert into cloudstorageimages(id,deviceId,type,time,imageUrl,image_pwd,imageExpire) values "
                "(null,:deviceId,:type,:time,:imageUrl,:image_pwd,:imageExpire)");
            // Outside a transaction SQLite commits each insert on its own, and those commits are
            // the cost being compared. Parsing stays inside the timing because StoreSeconds
            // includes it too.
            for (const STRU_CLOUDIMAGE_INFO& row : rows) {
                query.bindValue(":deviceId", row.deviceId);
                query.bindValue(":type", QString::number(row.type));
                query.bindValue(":time", QString::number(row.time));
                query.bindValue(":imageUrl", row.imageUrl);
                query.bindValue(":image_pwd", row.image_pwd);
                query.bindValue(":imageExpire", QString::number(row.imageExpire));
                query.exec();
            }
        }
        seconds = timer.nsecsElapsed() / 1e9;
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_rows");
    return seconds;
}

QString DayPlaylist() {
    QString text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n";
    // A fixed date in UTC makes the text the same on each run, whatever the day or the time zone.
    const qint64 midnight = QDateTime(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    for (int i = 0; i < 8640; ++i) {
        // A break every 360 segments, which is one hour of 10 s each. Skipping i = 0 leaves 23
        // breaks in the 8640 segments.
        if (i > 0 && i % 360 == 0) {
            text += "#EXT-X-DISCONTINUITY\n";
        }
        text += QString("#EXTINF:10.000,\nhttps://127.0.0.1/cloudhls/seg/%1/%2S00_10.ts\n")
                    .arg(kCamera, Stamp(midnight + i * 10));
    }
    return text + "#EXT-X-ENDLIST\n";
}

template <typename F>
double BestMs(F f) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object and before anything opens a database, so that files under
    // the XDG folders land in a temporary folder that is removed at the end.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("share").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QCoreApplication app(argc, argv);

    // 2. The playlist reader.
    const QString playlist = DayPlaylist();
    int iSegments = 0;
    // The containers are created inside the timed call, so allocating and freeing them is part of
    // the reader's cost. Summing over the parts gives the segment total however the reader splits
    // the day.
    const double parseMs = BestMs([&] {
        std::vector<typeCloudStoragePart> parts;
        typeCloudStorageSpans spans;
        ParsePlaylist(playlist, parts, spans);
        iSegments = 0;
        for (const auto& part : parts) {
            iSegments += int(part.size());
        }
    });
    // Built once outside the timing. For a name with 2024Y05M01D00H00M10S00_10.ts the groups are
    // the duration 10.000, the stamp up to 2024Y05M01D00H00M10, and the length 10.
    const QRegularExpression pattern(
        "#EXTINF:([\\d\\.]*),\\r?\\n[^\\n]*(\\d{4}Y\\d{2}M\\d{2}D\\d{2}H\\d{2}M\\d{2})S\\d{2}.(\\d{1,2}).ts");
    int iMatches = 0;
    const double scanMs = BestMs([&] {
        iMatches = 0;
        QRegularExpressionMatchIterator it = pattern.globalMatch(playlist);
        while (it.hasNext()) {
            // Advances the iterator; without this call the loop would not end.
            it.next();
            ++iMatches;
        }
    });
    // Both counts are printed so that it can be seen whether the two sides handled the same number
    // of segments.
    std::printf("playlist of a day: %d segments (%d matches)\n", iSegments, iMatches);
    std::printf("  ParsePlaylist %.1f ms, bare scan %.1f ms, ratio %.2f\n", parseMs, scanMs, parseMs / scanMs);

    // 1. The thumbnail synchronisation.
    CSimService sim;
    if (!sim.Start()) {
        std::fprintf(stderr, "simulated service did not start\n");
        return 1;
    }
    sim.WriteClientConfig(10000);
    g_strApiBaseUrl = sim.ApiBase();
    const QJsonObject account = sim.Section("accounts").toArray().first().toObject();
    // The session takes the token pair of the service's first account and must be set before
    // SyncSeconds sends its first request.
    STRU_USER_INFO user;
    user.userid = kUserId;
    user.token = account["token"].toString().toStdWString();
    user.token_secret = account["token_secret"].toString().toStdWString();
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);

    const double syncSeconds = SyncSeconds(sim);
    QStringList replies;
    for (int i = 0; i < kDays; ++i) {
        // Built before either store timing starts, so creating the JSON text is not charged to
        // them.
        replies << DayReply(QDate::currentDate().addDays(-kDays + 1 + i));
    }
    const double storeSeconds = StoreSeconds(replies);
    const double rowSeconds = RowByRowSeconds(replies);
    std::printf("thumbnail synchronisation, %d days x %d thumbnails:\n", kDays, kPerDay);
    // Example: 0.3 s of storing against a synchronisation of 6 s prints a share of 5.0 %.
    std::printf("  full synchronisation %.2f s; parsing and storing %.3f s, share %.1f %%\n", syncSeconds, storeSeconds,
                100.0 * storeSeconds / syncSeconds);
    // Above 1 means that one transaction a day is faster: 0.2 s against 3 s row by row prints
    // 15.0.
    std::printf("  storing with one transaction a day %.3f s, row by row %.3f s, ratio %.1f\n", storeSeconds,
                rowSeconds, rowSeconds / storeSeconds);
    return 0;
}
