// bench_alerts: the alert database's costs, each against a baseline measured in the same run.
//
// 1. One page of 100 alerts inserted in one transaction, against the same 100 rows with one autocommit
//    statement per row (the same statement and table).
// 2. The seed: 100 000 alerts over the last seven days (20 cameras, both servers) in pages of 100 through
//    the database object's page path, and 10 000 watched marks through its watched-mark slot.
// 3. The list query of one day (all types, all cameras) on the worker, with the watched flag of every row,
//    against a bare select of the same rows that only reads their columns; the target is at most 2 times
//    the bare select.
// 4. The calendar's ten-day query (the statements of the day query, one per day) against one bare indexed
//    lookup per day (the watched marks' index, over the same day); the target is at most 3 times. Then the
//    watched flags of step 3 without the index on the marks.
// 5. A first sync of the same 100 000 alerts from the simulated service in pages of 100: seconds, and the
//    share of the database object's page work (reading the pages and SQL) in it, taken from step 2.
//
// Figures come with the load average, since the machine is shared.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "GlobalSetting.h"
#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgFun.h"
#include "LogicAlertMsgHttp.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The user id picks the database file, as globalGetAlertMsgDbPath(kSeedUser) shows below, so the
// seed and the later sync each need an id of their own. With one id the sync would start on a file
// that already holds the seed.
const qint64 kSeedUser = 900001;     // a file of its own for the seeded alerts
const qint64 kDemoUser = 1000001;    // the simulated service's demo account, for the sync
// At 100 rows a page this gives 500 full pages per server. An empty page 501 then closes the
// paging.
const int kAlertsPerServer = 50000;  // two servers: 100 000 alerts
const int kCamerasPerServer = 10;
const int kWatchedMarks = 10000;
const int kPageRows = 100;
// The same text goes into the client's session and into the simulated service's list of partner
// tokens, so both uses have to stay equal.
const char* const kPartnerToken = "pt-bench-5e0c1d7a";

// A table name cannot be bound in SQL, so arg() fills in %1. The null id lets SQLite assign the
// key. InsertPage binds its values by position, so the order of the placeholders here must match
// the order of its value list.
const char* const kInsert =
    "insert into %1(id,deviceId,type,isMessageType,time,msg,videoUrl,videoExpire,videoImageUrl,video_pwd,pic_pwd,"
    "timeOriginal) values (null,:deviceId,:type,:isMessageType,:time,:msg,:videoUrl,:videoExpire,:videoImageUrl,"
    ":video_pwd,:pic_pwd,:timeOriginal)";
const char* const kCreate =
    "create table IF NOT EXISTS %1 (id integer primary key autoincrement, deviceId text, type text,isMessageType "
    "text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,video_pwd text,pic_pwd "
    "text,timeOriginal text)";

// Stands in for the worker's database object on the main thread. The signals forwarded to it cross
// threads as queued events, so a QSignalSpy on the relay records them on the main thread, while
// that thread runs its event loop, and not from the worker.
class CRelay : public QObject {
    Q_OBJECT
signals:
    // The seed loop reads astrFrom as argument 1 of the recorded signal and hands it back with the
    // page that answers the request.
    void totalRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit);
    void totalResult(int aiResult);
    void listResult(typeAlertMsgInfo aList);
    void dateResult(QList<QDate> aDays);
};

// QSignalSpy::wait runs the event loop and reports only signals that arrive during the call, so
// the count is checked before each wait; signals already recorded cost no waiting. Slices last
// from 1 to 1000 ms: with 400 ms left the wait is 400 ms. After the deadline, ten minutes by
// default, the result tells whether the count was reached.
bool WaitFor(QSignalSpy& spy, int iCount, int iTimeoutMs = 600000) {
    QDeadlineTimer deadline(iTimeoutMs);
    while (spy.size() < iCount && !deadline.hasExpired()) {
        spy.wait(int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 1000))));
    }
    return spy.size() >= iCount;
}

// Keeps the first three fields of the file, the averages over 1, 5 and 15 minutes, and gives "?"
// where the file cannot be opened.
QString LoadAverage() {
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString("?");
}

// Midnight in local time. Callers add 86399 to it to get the last second of a 24-hour day.
qint64 StartOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

// Gives RAZ-200001-BENCH to RAZ-200010-BENCH for the prefix RAZ. The scratch rows of InsertPage
// use the first of these names.
QStringList Cameras(const char* szPrefix) {
    QStringList list;
    for (int i = 0; i < kCamerasPerServer; ++i) {
        list << QString("%1-%2-BENCH").arg(szPrefix).arg(200001 + i);
    }
    return list;
}

// The seconds of one server's alerts, newest first: spread over today - 6 (after its first second) to now.
QList<qint64> AlertSeconds(qint64 i64Now, int iOffset) {
    const qint64 first = StartOfDay(QDate::currentDate().addDays(-6)) + 60;
    // Integer division keeps the seconds whole. At noon the span is 6.5 days less two minutes, 561
    // 480 s, which gives a step of 11 s; over the day the step runs from 10 to 12. An offset of 3
    // is smaller than the step, so the two servers' alerts never share a second.
    const qint64 step = (i64Now - 60 - first) / kAlertsPerServer;
    QList<qint64> list;
    for (int i = 0; i < kAlertsPerServer; ++i) {
        list << i64Now - 60 - iOffset - step * i;
    }
    return list;
}

// Builds the page that starts at row iFirst. Row i belongs to camera i % 10, and the sync data
// further down repeats this rule. When iFirst reaches the end of the list the data array is empty,
// which is the page that ends the seed.
QString OwnPageJson(const QStringList& cameras, const QList<qint64>& seconds, int iFirst) {
    QJsonArray data;
    for (int i = iFirst; i < qMin(iFirst + kPageRows, int(seconds.size())); ++i) {
        data.append(QJsonObject{{"uid", cameras[i % cameras.size()]},
                                {"type", 0},
                                {"sub_type", 1 + i % 5},
                                {"time", double(seconds[i]) * 1000 + 250},
                                {"message", "Motion detected"},
                                {"video_urls", "https://h/media/alerts/alert_clip.mp4?Expires=2000000000&Signature=x"},
                                {"pic_urls", "https://h/media/alerts/alert_yard.jpg?Expires=2000000000&Signature=y"},
                                {"video_pwd", "Vk3p9QmZ2xR7tL4c"},
                                {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"code", "20000"}, {"data", data}}).toJson(QJsonDocument::Compact));
}

// The partner's form differs from the own server's: code is a number, time is in whole seconds,
// and the picture's address and expiry sit under urls.
QString PartnerPageJson(const QStringList& cameras, const QList<qint64>& seconds, int iFirst) {
    QJsonArray result;
    // This is a string that itself holds a JSON array, so a reader has to parse it a second time
    // to reach the picture password.
    const QString value = R"(["video","image","Vk3p9QmZ2xR7tL4c","Pq8w2Ey6Rt1Yu5Io"])";
    for (int i = iFirst; i < qMin(iFirst + kPageRows, int(seconds.size())); ++i) {
        result.append(QJsonObject{
            {"did", cameras[i % cameras.size()]},
            {"time", double(seconds[i])},
            {"value", value},
            {"urls",
             QJsonObject{{"image", QJsonObject{{"get_url", "https://h/media/alerts/alert_yard.jpg?Expires=2000000000"},
                                               {"out_time", 2000000000.0}}}}}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"code", 0}, {"result", result}}).toJson(QJsonDocument::Compact));
}

// Milliseconds for 100 rows inserted with the given statement, in one transaction or one by one.
double InsertPage(QSqlDatabase& db, bool bTransaction, int iRound) {
    // Starts before the transaction is opened and is read after the commit, so preparing the
    // statement and writing the page to the file both count.
    QElapsedTimer timer;
    timer.start();
    // Without an open transaction SQLite commits every insert by itself. That cost per row is what
    // the comparison shows.
    if (bTransaction) {
        db.transaction();
    }
    QSqlQuery query(db);
    query.prepare(QString::fromLatin1(kInsert).arg("alarm_orbo"));
    for (int i = 0; i < kPageRows; ++i) {
        const QVariantList values{"RAZ-200001-BENCH",
                                  "1",
                                  "0",
                                  QString::number(1700000000 + iRound * kPageRows + i),
                                  "m",
                                  "https://h/c.mp4",
                                  "2000000000",
                                  "https://h/p.jpg",
                                  "pwd",
                                  "pwd",
                                  "1700000000"};
        for (int v = 0; v < values.size(); ++v) {
            query.bindValue(v, values[v]);
        }
        query.exec();
    }
    if (bTransaction) {
        db.commit();
    }
    return timer.nsecsElapsed() / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. Five values give the third smallest,
// an even count gives the upper of the middle two, and an empty list gives 0.
double Median(QList<double> list) {
    std::sort(list.begin(), list.end());
    return list.isEmpty() ? 0 : list[list.size() / 2];
}

}  // namespace

// The main thread plays the client and, in step 2, the server, while the database object works on
// its own thread. The steps depend on their order: steps 3 and 4 read the file that step 2 fills,
// and step 5 compares its time with step 2's. A service that does not start, a stalled seed or
// refused alerts end the run with 1.
int main(int argc, char** argv) {
    // A home of its own: the database files, logs and settings of the run.
    QTemporaryDir home;
    // Set before the application object and before the first path lookup, so that paths derived
    // from these variables fall inside the temporary directory, which is removed at the end.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/.cache"));
    QCoreApplication app(argc, argv);
    // A value given by the caller wins. The default needs applicationDirPath(), which works only
    // once the application object exists.
    if (qgetenv("LUMADESK_CONFIG").isEmpty()) {
        qputenv("LUMADESK_CONFIG", QFile::encodeName(QCoreApplication::applicationDirPath() + "/client.conf"));
    }
    std::printf("bench_alerts  (load average %s)\n", qPrintable(LoadAverage()));

    CSimService sim;
    // The configuration is written only if the service has started, and an empty result counts as
    // a failure too.
    if (!sim.Start() || sim.WriteClientConfig(30000).isEmpty()) {
        std::fprintf(stderr, "the simulated service does not start\n");
        return 1;
    }
    g_strApiBaseUrl = sim.ApiBase();
    STRU_USER_INFO user;
    user.userid = kDemoUser;
    user.token = L"tk-demo-7f41c2d98e5a4b36";
    user.token_secret = L"ts-demo-0c9e2b7a51d84f63";
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
    STRU_WQ_OAUTH_TOKEN token;
    token.access_token = QString(kPartnerToken).toStdWString();
    CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);

    QThread worker;
    auto* pDb = new CLogicAlertMsgDatabase;
    auto* pHttp = new CLogicAlertMsgHttp;
    // From here on the object's slots are reached by queued calls, so its work runs on the worker.
    // pHttp stays on the main thread, and its slots run while WaitFor spins the event loop.
    pDb->moveToThread(&worker);
    CRelay relay;
    QObject::connect(pDb, &CLogicAlertMsgDatabase::signal_updatetotalSendHttpGetNewAlertMsg, &relay,
                     &CRelay::totalRequest);
    QObject::connect(pDb, &CLogicAlertMsgDatabase::signal_updatetotalCompeleteResult, &relay, &CRelay::totalResult);
    QObject::connect(pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgListResult, &relay, &CRelay::listResult);
    QObject::connect(pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgDateResult, &relay, &CRelay::dateResult);
    worker.start();
    // Queued calls to one object run in the order they were posted, so the user is set before the
    // first seed request although nothing waits for it here.
    QMetaObject::invokeMethod(pDb, "slot_SetUserId", Qt::QueuedConnection, Q_ARG(qint64, kSeedUser));

    // 1. A page in one transaction against autocommit rows, on a scratch file beside the seed's.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_scratch");
        db.setDatabaseName(home.path() + "/scratch.db");
        db.open();
        QSqlQuery(db).exec(QString::fromLatin1(kCreate).arg("alarm_orbo"));
        QList<double> transaction, autocommit;
        // The two ways alternate on one growing table, so neither gets the smaller table for all
        // its rounds. They take round numbers 0, 2, 4, 6, 8 and 1, 3, 5, 7, 9.
        for (int round = 0; round < 5; ++round) {
            transaction << InsertPage(db, true, 2 * round);
            autocommit << InsertPage(db, false, 2 * round + 1);
        }
        std::printf("insert 100 rows: one transaction %.2f ms, autocommit rows %.2f ms  (%.1fx)\n", Median(transaction),
                    Median(autocommit), Median(autocommit) / qMax(0.001, Median(transaction)));
        db.close();
    }
    // Runs after the block above has ended, because removeDatabase expects that no QSqlDatabase or
    // QSqlQuery still uses the connection.
    QSqlDatabase::removeDatabase("bench_scratch");

    // 2. The seed through the page path: the worker asks, the bench answers with the next page.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList ownCameras = Cameras("RAZ");
    const QStringList partnerCameras = Cameras("MW");
    const QList<qint64> ownSeconds = AlertSeconds(now, 0);
    const QList<qint64> partnerSeconds = AlertSeconds(now, 3);
    QElapsedTimer timer;
    double seedSeconds = 0;
    // Kind 0 is the own server and 1 the partner. The spies are new for each kind and exist before
    // the request is posted, so counts start at zero and no signal is missed.
    for (int kind = 0; kind < 2; ++kind) {
        QSignalSpy requests(&relay, &CRelay::totalRequest);
        QSignalSpy results(&relay, &CRelay::totalResult);
        timer.start();
        QMetaObject::invokeMethod(pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, kind));
        for (int first = 0;; first += kPageRows) {
            // Page n is sent only after request n has come: first = 0 waits for one request, first
            // = 200 for three.
            if (!WaitFor(requests, first / kPageRows + 1)) {
                std::fprintf(stderr, "the seed stopped\n");
                return 1;
            }
            // The page text is built while the timer runs, so seedSeconds includes it. The reader
            // loop below builds the same texts within its own time, so the difference of the two
            // leaves this out.
            const QString json = kind == 0 ? OwnPageJson(ownCameras, ownSeconds, first)
                                           : PartnerPageJson(partnerCameras, partnerSeconds, first);
            QMetaObject::invokeMethod(pDb, "slot_updatetotalSendHttpGetNewAlertMsgResult", Qt::QueuedConnection,
                                      Q_ARG(int, kind), Q_ARG(QString, json),
                                      Q_ARG(QString, requests.last()[1].toString()));
            // Checked after sending, so that the empty page at 50 000 still goes out; the total
            // result is awaited only then.
            if (first >= kAlertsPerServer) {
                break;
            }
        }
        WaitFor(results, 1);
        seedSeconds += timer.nsecsElapsed() / 1e9;
    }
    // The readers alone on the same pages, to tell them from SQL.
    timer.start();
    for (int first = 0; first < kAlertsPerServer; first += kPageRows) {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        uint oldest = 0;
        CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(OwnPageJson(ownCameras, ownSeconds, first), rows, oldest);
        CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(PartnerPageJson(partnerCameras, partnerSeconds, first), rows,
                                                   oldest);
    }
    const double readerSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("seed of %d alerts in pages of 100: %.1f s (readers %.1f s, SQL and the rest %.1f s)\n",
                2 * kAlertsPerServer, seedSeconds, readerSeconds, seedSeconds - readerSeconds);

    {
        QSignalSpy days(&relay, &CRelay::dateResult);
        timer.start();
        for (int i = 0; i < kWatchedMarks; ++i) {
            // 7 and 50 000 share no factor, so the 10 000 indexes all differ: i = 1 gives 7, and i
            // = 7143 gives 50 001 and wraps to 1. Because 50 000 is even, index and i are both odd
            // or both even, so the own server gets the even indexes and the partner the odd ones.
            const int index = (i * 7) % kAlertsPerServer;
            const bool partner = i % 2 == 1;
            QMetaObject::invokeMethod(pDb, "slot_SetAlertMsgWatched", Qt::QueuedConnection,
                                      Q_ARG(QString, partner ? partnerCameras[index % kCamerasPerServer]
                                                             : ownCameras[index % kCamerasPerServer]),
                                      Q_ARG(uint, uint(partner ? partnerSeconds[index] : ownSeconds[index])),
                                      Q_ARG(int, partner ? 1 : CLogicAlertMsgFun::GetAlertMsgType(0, 1 + index % 5)));
        }
        // Queued behind all the marks, so its answer shows that the worker has been through them.
        // The time printed includes this one query.
        QMetaObject::invokeMethod(pDb, "slot_GetAllAlertMsgDate", Qt::QueuedConnection,
                                  Q_ARG(QStringList, QStringList()), Q_ARG(QStringList, QStringList()),
                                  Q_ARG(QList<int>, QList<int>()));
        WaitFor(days, 1);
        std::printf("%d watched marks, one operation each: %.1f s\n", kWatchedMarks, timer.nsecsElapsed() / 1e9);
    }

    // 3. The list of yesterday, a whole day, against a bare select of the same rows.
    const QDate day = QDate::currentDate().addDays(-1);
    QList<double> listMs, bareMs, dayMs;
    int listRows = 0, bareRows = 0, watched = 0;
    for (int round = 0; round < 3; ++round) {
        QSignalSpy list(&relay, &CRelay::listResult);
        timer.start();
        QMetaObject::invokeMethod(pDb, "slot_GetAllAlertMsgList", Qt::QueuedConnection, Q_ARG(QStringList, ownCameras),
                                  Q_ARG(QStringList, partnerCameras), Q_ARG(QList<int>, QList<int>{0}),
                                  Q_ARG(QDate, day));
        WaitFor(list, 1);
        // Covers the way to the worker and back as well as the query. Unpacking the result from
        // its QVariant comes after the reading and is not counted.
        listMs << timer.nsecsElapsed() / 1e6;
        const typeAlertMsgInfo result = list[0][0].value<typeAlertMsgInfo>();
        listRows = int(result.size());
        watched = int(std::count_if(result.begin(), result.end(),
                                    [](const STRU_QZLOGIC_ALERTMSG_INFO& info) { return info.watched; }));

        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_bare");
            db.setDatabaseName(globalGetAlertMsgDbPath(kSeedUser));
            db.open();
            // Starts after the connection is open, so that the baseline holds only the building,
            // running and reading of the select.
            timer.start();
            // Gives ten question marks joined by commas. One arg() call fills both places of %1 in
            // the statement.
            QStringList marks;
            for (int i = 0; i < kCamerasPerServer; ++i) {
                marks << "?";
            }
            const QString sql =
                QString(
                    "select * from alarm_orbo where deviceId in (%1) and time between ? and ? union "
                    "select * from alarm_rw where deviceId in (%1) and time between ? and ? order by time desc")
                    .arg(marks.join(','));
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(sql);
            // One counter runs through both halves of the union: cameras at 0 to 9 and the day's
            // bounds at 10 and 11 for the first table, then 12 to 21, 22 and 23 for the second.
            int v = 0;
            for (const QStringList& cameras : {ownCameras, partnerCameras}) {
                for (const QString& camera : cameras) {
                    query.bindValue(v++, camera);
                }
                // Bound as strings. Seconds of ten digits sort the same as text and as numbers, so
                // between selects the right rows.
                query.bindValue(v++, QString::number(StartOfDay(day)));
                query.bindValue(v++, QString::number(StartOfDay(day) + 86399));
            }
            query.exec();
            // Only the columns are read: no record is built.
            int rows = 0;
            qsizetype chars = 0;
            while (query.next()) {
                // Column 0 is the id and is left out; the eleven others are read as text.
                for (int column = 1; column < 12; ++column) {
                    chars += query.value(column).toString().size();
                }
                ++rows;
            }
            bareMs << timer.nsecsElapsed() / 1e6;
            // Using the character sum here gives the column reads a purpose; with no characters
            // read, the row count is reported as 0.
            bareRows = chars > 0 ? rows : 0;
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_bare");

        QSignalSpy days(&relay, &CRelay::dateResult);
        timer.start();
        QMetaObject::invokeMethod(pDb, "slot_GetAllAlertMsgDate", Qt::QueuedConnection, Q_ARG(QStringList, ownCameras),
                                  Q_ARG(QStringList, partnerCameras), Q_ARG(QList<int>, QList<int>{0}));
        WaitFor(days, 1);
        dayMs << timer.nsecsElapsed() / 1e6;
    }
    std::printf(
        "list of one day, %d rows (%d watched), with watched flags on the worker: %.0f ms; bare select reading the "
        "columns of %d rows: %.0f ms  (%.2fx, target at most 2x)\n",
        listRows, watched, Median(listMs), bareRows, Median(bareMs), Median(listMs) / qMax(0.001, Median(bareMs)));
    std::printf("days with alerts, ten days, on the worker: %.1f ms\n", Median(dayMs));

    // 4. The ten day statements against one bare indexed lookup per day, on a connection of the bench.
    {
        // A connection may be used only on the thread that created it, so the bench opens its own.
        // Both figures of this step are therefore free of the thread change that dayMs includes.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_days");
        db.setDatabaseName(globalGetAlertMsgDbPath(kSeedUser));
        db.open();
        QList<double> calendarMs, lookupMs;
        int calendarDays = 0, lookupDays = 0;
        for (int round = 0; round < 5; ++round) {
            calendarDays = lookupDays = 0;
            timer.start();
            for (int i = 0; i < 10; ++i) {
                QVariantList values;
                QSqlQuery query(db);
                // The function returns the statement and fills values with its parameters in
                // binding order. The list is declared inside the loop, so each day starts with an
                // empty one.
                query.prepare(CLogicAlertMsgDatabase::GetAlertMsgDaySql(ownCameras, partnerCameras, {0},
                                                                        QDate::currentDate().addDays(-i), &values));
                for (int v = 0; v < values.size(); ++v) {
                    query.bindValue(v, values[v]);
                }
                // A day counts once, however many alerts it has. The seed covers seven of these
                // ten days.
                calendarDays += query.exec() && query.next() ? 1 : 0;
            }
            calendarMs << timer.nsecsElapsed() / 1e6;
            timer.start();
            for (int i = 0; i < 10; ++i) {
                const qint64 start = StartOfDay(QDate::currentDate().addDays(-i));
                QSqlQuery query(db);
                query.prepare(
                    "select 1 from alarm_list_read_new where deviceId = ? and time between ? and ? limit 0,1");
                // Day i looks up own camera i. The own server's marks lie on even indexes, hence
                // on cameras 0, 2, 4, 6 and 8, and day 8 is older than the seed, so at most four
                // of the ten lookups find a mark. A miss still measures the index search.
                query.bindValue(0, ownCameras[i % kCamerasPerServer]);
                query.bindValue(1, QString::number(start));
                query.bindValue(2, QString::number(start + 86399));
                lookupDays += query.exec() && query.next() ? 1 : 0;
            }
            lookupMs << timer.nsecsElapsed() / 1e6;
        }
        std::printf(
            "calendar, ten day statements: %.2f ms (%d days with alerts); one bare indexed lookup per day: %.3f ms "
            "(%d found)  (%.1fx, target at most 3x)\n",
            Median(calendarMs), calendarDays, Median(lookupMs), lookupDays,
            Median(calendarMs) / qMax(0.001, Median(lookupMs)));
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_days");

    // The same watched flags without the index on the marks, on a copy of the file: why the index is there.
    {
        const QString copy = home.path() + "/noindex.db";
        // The worker has answered its last request and is idle here. Working on a copy leaves the
        // seed's file with its index.
        QFile::copy(globalGetAlertMsgDbPath(kSeedUser), copy);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_noindex");
        db.setDatabaseName(copy);
        db.open();
        QSqlQuery(db).exec("drop index alarm_list_read_new_alert");
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        rows.exec(
            QString(
                "select deviceId, time, type from alarm_orbo where time between '%1' and '%2' union select deviceId, "
                "time, type from alarm_rw where time between '%1' and '%2'")
                .arg(StartOfDay(day))
                .arg(StartOfDay(day) + 86399));
        QSqlQuery flag(db);
        // The ifnull around the inner select makes the statement return exactly one row, 1 or 0,
        // whether or not a mark exists. It is prepared once and bound anew for each alert.
        flag.prepare(
            "select ifnull((select 1 from alarm_list_read_new where deviceId=? and time=? and type=? limit 0,1), 0)");
        timer.start();
        int count = 0;
        // Each statement may have to scan the marks, so the loop stops after 60 s. The count
        // printed is the number of statements really run.
        while (rows.next() && timer.elapsed() < 60000) {
            flag.bindValue(0, rows.value(0));
            flag.bindValue(1, rows.value(1));
            flag.bindValue(2, rows.value(2));
            flag.exec();
            flag.next();
            flag.finish();
            ++count;
        }
        std::printf("the %d watched-flag statements without the index: %.0f ms (%.1fx the bare select)\n", count,
                    timer.nsecsElapsed() / 1e6, timer.nsecsElapsed() / 1e6 / qMax(0.001, Median(bareMs)));
        // If the time limit ended the loop, this select still has rows pending; finishing it
        // releases the statement before the connection closes.
        rows.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_noindex");

    // 5. A first sync of the same alerts from the simulated service.
    {
        QJsonObject own;
        for (int c = 0; c < kCamerasPerServer; ++c) {
            QJsonArray items;
            // Steps by ten to give each camera the rows it had in the seed: camera 3 gets rows 3,
            // 13, 23 and so on, 5 000 in all, still newest first.
            for (int i = c; i < kAlertsPerServer; i += kCamerasPerServer) {
                items.append(QJsonObject{{"type", 0},
                                         {"sub_type", 1 + i % 5},
                                         {"time", ownSeconds[i]},
                                         {"ms", 250},
                                         {"clip", "alert_clip.mp4"},
                                         {"pictures", QJsonArray{"alert_yard.jpg"}},
                                         {"video_pwd", "Vk3p9QmZ2xR7tL4c"},
                                         {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
            }
            own.insert(ownCameras[c], items);
        }
        QJsonObject partner;
        for (int c = 0; c < kCamerasPerServer; ++c) {
            QJsonArray items;
            for (int i = c; i < kAlertsPerServer; i += kCamerasPerServer) {
                items.append(QJsonObject{
                    {"time", partnerSeconds[i]}, {"picture", "alert_yard.jpg"}, {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
            }
            partner.insert(partnerCameras[c], items);
        }
        // The sections are sent in turn, and the first refusal skips the rest and ends the run.
        if (!sim.SetSection("alerts", QJsonObject{{QString::number(kDemoUser), own}}) ||
            !sim.SetSection("partner_alerts", partner) ||
            !sim.SetSection("partner_tokens", QJsonArray{kPartnerToken})) {
            std::fprintf(stderr, "the alerts do not reach the simulated service\n");
            return 1;
        }
        // Connected only now. Earlier, the seed's requests would also have gone out over HTTP, and
        // each would have had two answers.
        QObject::connect(pDb, &CLogicAlertMsgDatabase::signal_updatetotalSendHttpGetNewAlertMsg, pHttp,
                         &CLogicAlertMsgHttp::slot_updatetotalSendHttpGetNewAlertMsg);
        QObject::connect(pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult, pDb,
                         &CLogicAlertMsgDatabase::slot_updatetotalSendHttpGetNewAlertMsgResult);
        QMetaObject::invokeMethod(pDb, "slot_SetUserId", Qt::QueuedConnection, Q_ARG(qint64, kDemoUser));
        // Empties the service's record, so that the request count printed below covers this sync
        // alone.
        sim.ClearRequests();
        QSignalSpy results(&relay, &CRelay::totalResult);
        timer.start();
        // Both servers are asked at once here, whereas the seed handled them one after the other.
        QMetaObject::invokeMethod(pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
        QMetaObject::invokeMethod(pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 1));
        // The event loop run by this wait also carries the HTTP object's work, so the main thread
        // must not block in any other way until both results are in.
        WaitFor(results, 2);
        const double syncSeconds = timer.nsecsElapsed() / 1e9;
        const int pages = int(sim.Requests().size());
        // The two results are printed in order of arrival, which need not be the order of the
        // requests.
        std::printf(
            "first sync of %d alerts from the simulated service, %d requests: %.1f s, results %d and %d; "
            "the page work (reading and SQL) of the seed was %.0f%% of it\n",
            2 * kAlertsPerServer, pages, syncSeconds, results[0][0].toInt(), results[1][0].toInt(),
            100.0 * seedSeconds / qMax(0.001, syncSeconds));
    }
    std::printf("load average at the end %s\n", qPrintable(LoadAverage()));

    // The worker's event loop has to end before the delete below, since an object may be deleted
    // from another thread only when its own no longer runs.
    worker.quit();
    worker.wait();
    delete pDb;
    delete pHttp;
    return 0;
}

#include "bench_alerts.moc"
