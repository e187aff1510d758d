// The alert database on its worker thread: the total refresh and the one-day reconcile, first fed with
// JSON pages by the test, then wired to the HTTP client against the simulated service as the alert
// controller wires them; the watched marks; the list and day queries. The file is read back with a
// connection of the test's own.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <memory>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LogLines.h"
#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgHttp.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "TestFiles.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

// This one id is used for the signed-in user, for slot_SetUserId, for the database path and as the
// key of the "alerts" fixtures. If one of them differed, the refresh would ask for another user's
// alerts or the test would read another file.
const qint64 kUserId = 1000001;
// The same value goes to the user manager in initTestCase and into the service's "partner_tokens"
// section in init, so the two uses have to stay equal.
const QString kPartnerToken = "pt-demo-4f1b8c2e9a7d3065";

// Qt's complaints about SQL connections (a connection used from another thread, one removed while in use).
QStringList g_listSqlWarnings;
QtMessageHandler g_pPreviousHandler = nullptr;
// Every message is passed on to the previous handler, so the normal test output stays. The
// collected texts are judged once, in cleanupTestCase, after the worker thread has ended.
void CatchSqlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains("QSqlDatabase") || text.contains("QSqlQuery")) {
        g_listSqlWarnings << text;
    }
    g_pPreviousHandler(type, context, text);
}

// Atomic because SteppedClock is installed as a global clock function, which threads other than
// the test's may call while the test sets the value.
std::atomic<qint64> g_i64ClockMs{0};
qint64 SteppedClock() {
    return g_i64ClockMs.load();
}

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}
// Both day limits are built from local time, as QDateTime takes a date and time without a zone. A
// day on which the clocks change is therefore not 86400 seconds long, so derive the limits from
// the date and not by adding seconds.
qint64 StartOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}
// The last second of the day itself, so a range from StartOfDay to EndOfDay is inclusive at both
// ends and does not touch the next day's midnight.
qint64 EndOfDay(const QDate& date) {
    return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch();
}
// Six days back plus today makes seven calendar days: on the 10th this is 00:00 on the 4th. With
// an empty table the total refresh asks from this second, and rows at or before it are trimmed
// when a refresh starts.
qint64 TrimSecond() {
    return StartOfDay(QDate::currentDate().addDays(-6));
}

// The two servers' envelopes differ: here the code is the text "20000" and the rows are under
// "data", while the partner's pages built in the tests have the number 0 and the rows under
// "result".
QString OwnPage(const QJsonArray& items) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"code", "20000"}, {"data", items}}).toJson(QJsonDocument::Compact));
}
// The own server's page gives times in milliseconds, hence the factor 1000, and the stored rows
// are expected in seconds. A row with sub_type 1 is expected in the table with type "1". Category
// 1 is what the tests use for a shared camera's alert.
QJsonObject OwnItem(const QString& uid, qint64 second, int category = 0) {
    return QJsonObject{
        {"uid", uid}, {"type", 0}, {"sub_type", 1}, {"time", double(second) * 1000}, {"category", category}};
}
// The partner's page gives times in plain seconds. Its "value" is a text that itself holds a JSON
// array, and a text that does not parse makes the row unusable, which
// listBoundCountsWhatPagesBring relies on. The address expires a day from now, so the expiry check
// does not interfere with these tests.
QJsonObject PartnerItem(const QString& did, qint64 second) {
    const QString value = R"(["v","i","vp","pp"])";
    return QJsonObject{
        {"did", did},
        {"time", double(second)},
        {"value", value},
        {"urls", QJsonObject{{"i", QJsonObject{{"get_url", "https://h/p.jpg"}, {"out_time", double(Now() + 86400)}}}}}};
}

// The fixture form of an own alert at an absolute second.
QJsonObject SimAlert(qint64 second, int subType = 1, const QJsonObject& more = QJsonObject()) {
    QJsonObject item{{"type", 0}, {"sub_type", subType}, {"time", second}};
    for (auto it = more.begin(); it != more.end(); ++it) {
        // Inserting an existing key replaces its value, so an entry in "more" wins over the
        // defaults set above.
        item.insert(it.key(), it.value());
    }
    return item;
}

// The worker's results, relayed to the main thread where the spies read them.
class CRelay : public QObject {
    Q_OBJECT
signals:
    // The tests read the recorded arguments by position: 0 is the server kind, 1 is "from", 2 is
    // "to" and 3 is the limit. The times travel as decimal text, so a change of this order breaks
    // the indexes throughout the tests.
    void totalRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit);
    void totalResult(int aiResult);
    void onedayRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void onedayResult(int aiResult, QDate aDate);
    // The list crosses from the worker to the main thread by a queued signal and is then held in a
    // QVariant by the spy, so its type must be known to Qt's meta-type system.
    void listResult(typeAlertMsgInfo aList);
    void dateResult(QList<QDate> aDays);
};

// QSignalSpy::wait returns after a single emission, so the loop goes on until the count is reached
// or the common deadline has passed. Signals that came before the call count too, and then nothing
// is waited for. The lower bound of 1 ms covers a deadline that runs out between the check and the
// call.
bool WaitFor(QSignalSpy& spy, int iCount, int iTimeoutMs = 20000) {
    QDeadlineTimer deadline(iTimeoutMs);
    while (spy.size() < iCount && !deadline.hasExpired()) {
        spy.wait(qMax<qint64>(1, deadline.remainingTime()));
    }
    return spy.size() >= iCount;
}

}  // namespace

// One database object on one worker thread serves all tests, and init gives each test a fresh
// file. The helpers post slots to the worker with queued calls, which run in the order they were
// posted, and wait for the relayed results in the main thread's event loop. A test feeds the pages
// itself after WireToService(false), or leaves the HTTP client to answer from the simulated
// service.
class TestLogicAlertMsgDatabase : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Started at the end of initTestCase, when all connections exist, and joined in
    // cleanupTestCase before the database object is deleted.
    QThread m_worker;
    CLogicAlertMsgDatabase* m_pDb = nullptr;
    // Stays in the main thread, so its signals and the database object's cross threads as queued
    // events, and its slots run while a test waits in the event loop.
    CLogicAlertMsgHttp* m_pHttp = nullptr;
    CRelay m_relay;
    // Holds only the four connections to the HTTP client. Those to the relay are made once and
    // stay, so the spies see the worker's requests in both modes.
    QList<QMetaObject::Connection> m_listHttpWiring;

    // The path belongs to kUserId, whatever user SetUser has given the worker in the meantime.
    QString DbPath() const { return globalGetAlertMsgDbPath(kUserId); }

    // The database object's requests go to the HTTP client and its results back (bSim), or to the test.
    void WireToService(bool bSim) {
        // The old connections are cut before new ones are made, so calling this twice in the same
        // mode does not double them. With doubled connections each request would be sent twice and
        // each answer handled twice.
        for (const auto& connection : m_listHttpWiring) {
            disconnect(connection);
        }
        m_listHttpWiring.clear();
        if (!bSim) {
            return;
        }
        // Two pairs of connections, one for the total refresh and one for the one-day reconcile:
        // the request goes from the database object to the client and the result comes back. Only
        // this wiring is switched; the fed tests post the result slots themselves.
        m_listHttpWiring << connect(m_pDb, &CLogicAlertMsgDatabase::signal_updatetotalSendHttpGetNewAlertMsg, m_pHttp,
                                    &CLogicAlertMsgHttp::slot_updatetotalSendHttpGetNewAlertMsg)
                         << connect(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult, m_pDb,
                                    &CLogicAlertMsgDatabase::slot_updatetotalSendHttpGetNewAlertMsgResult)
                         << connect(m_pDb, &CLogicAlertMsgDatabase::signal_updateonedaySendHttpGetDelOrNewMsg, m_pHttp,
                                    &CLogicAlertMsgHttp::slot_updateonedaySendHttpGetDelOrNewMsg)
                         << connect(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult, m_pDb,
                                    &CLogicAlertMsgDatabase::slot_updateonedaySendHttpGetDelOrNewMsgResult);
    }

    // Rows of a table as "deviceId|type|time", ordered by time, newest first.
    QStringList Rows(const QString& table, const QString& where = QString()) {
        QStringList rows;
        {
            // The inner block makes the query and the connection go out of scope before
            // removeDatabase. Otherwise Qt would warn that the connection is still in use,
            // CatchSqlWarnings would collect the text and cleanupTestCase would fail.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
            db.setDatabaseName(DbPath());
            if (db.open()) {
                QSqlQuery query(db);
                // A table that does not exist makes exec fail and gives an empty list, the same as
                // a table without rows. Times are stored as text, so this order is the order of
                // time as long as they have the same number of digits, as present-day seconds with
                // ten digits do.
                if (query.exec(QString("select deviceId, type, time from %1 %2 order by time desc, type asc")
                                   .arg(table, where))) {
                    while (query.next()) {
                        rows << QString("%1|%2|%3")
                                    .arg(query.value(0).toString(), query.value(1).toString(),
                                         query.value(2).toString());
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase("test_reader");
        return rows;
    }

    // Executes statements on the file with the test's own connection.
    bool Write(const QStringList& statements) {
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_writer");
            db.setDatabaseName(DbPath());
            // SQLite creates a missing file on open, so after init has removed the file the test
            // can lay down tables and rows before the worker first uses it.
            ok = db.open();
            for (const QString& sql : statements) {
                QSqlQuery query(db);
                // After the first failure the remaining statements are skipped. There is no
                // transaction, so those that ran before it stay in the file.
                ok = ok && query.exec(sql);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("test_writer");
        return ok;
    }

    // Type and time are written as quoted text, like the text columns of the tables, and the time
    // is used twice, so timeOriginal equals time in every row made here. Pictures and passwords
    // are comma-separated texts of matching positions.
    static QString InsertSql(const QString& table, const QString& did, int type, qint64 time,
                             const QString& pictures = "", const QString& pwds = "") {
        QString escapedDid = did;
        // Doubling the quote keeps an id such as a'b inside its SQL literal: it is written as
        // 'a''b' and read back as a'b.
        escapedDid.replace("'", "''");
        return QString(
                   "insert into %1(id,deviceId,type,isMessageType,time,msg,videoUrl,videoExpire,videoImageUrl,"
                   "video_pwd,pic_pwd,timeOriginal) values (null,'%2','%3','0','%4','m','','0','%5','','%6','%4')")
            .arg(table, escapedDid)
            .arg(type)
            .arg(time)
            .arg(pictures, pwds);
    }

    // The spy exists before the slot is posted, so a quick result is not missed. The tests expect
    // 4 for the own server's success and 8 for the partner's, 16 and 32 for their failures. A
    // refresh that gives no result within 20 seconds returns -1, which matches none of these.
    int Total(int kind) {
        QSignalSpy spy(&m_relay, &CRelay::totalResult);
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, kind));
        return WaitFor(spy, 1) ? spy[0][0].toInt() : -1;
    }

    // Uses the same result codes as Total, and the worker's answer must also name the day that was
    // asked for.
    int OneDay(int kind, const QDate& date) {
        QSignalSpy spy(&m_relay, &CRelay::onedayResult);
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedayDatabase", Qt::QueuedConnection, Q_ARG(int, kind),
                                  Q_ARG(QDate, date));
        // The conjunction binds before the conditional, so a missing result and a result for
        // another date both give -1.
        return WaitFor(spy, 1) && spy[0][1].toDate() == date ? spy[0][0].toInt() : -1;
    }

    // Posts the mark and returns without waiting, as there is no result signal to wait for. A List
    // or OneDay posted afterwards runs later on the worker and sees the mark. A direct read with
    // Rows needs such a call in between, or it could come too early.
    void Watch(const QString& did, qint64 time, int type) {
        QMetaObject::invokeMethod(m_pDb, "slot_SetAlertMsgWatched", Qt::QueuedConnection, Q_ARG(QString, did),
                                  Q_ARG(uint, uint(time)), Q_ARG(int, type));
    }

    // An id list for each server is passed separately, so the same id may stand for a camera in
    // either table. A timeout gives an empty list, which looks like an empty answer.
    typeAlertMsgInfo List(const QStringList& own, const QStringList& partner, const QList<int>& types,
                          const QDate& date) {
        QSignalSpy spy(&m_relay, &CRelay::listResult);
        QMetaObject::invokeMethod(m_pDb, "slot_GetAllAlertMsgList", Qt::QueuedConnection, Q_ARG(QStringList, own),
                                  Q_ARG(QStringList, partner), Q_ARG(QList<int>, types), Q_ARG(QDate, date));
        return WaitFor(spy, 1) ? spy[0][0].value<typeAlertMsgInfo>() : typeAlertMsgInfo();
    }

    // A timeout returns one invalid date instead of an empty list, so tests that expect no days
    // cannot pass merely because the worker did not answer.
    QList<QDate> Days(const QStringList& own, const QStringList& partner, const QList<int>& types) {
        QSignalSpy spy(&m_relay, &CRelay::dateResult);
        QMetaObject::invokeMethod(m_pDb, "slot_GetAllAlertMsgDate", Qt::QueuedConnection, Q_ARG(QStringList, own),
                                  Q_ARG(QStringList, partner), Q_ARG(QList<int>, types));
        return WaitFor(spy, 1) ? spy[0][0].value<QList<QDate>>() : QList<QDate>{QDate()};
    }

    // Answers the worker's last total request with a page, as the HTTP client would (JSON mode).
    void AnswerTotal(QSignalSpy& requests, int kind, const QString& json) {
        // The third argument hands back the "from" of the latest request, as the result slot
        // expects it. At least one request must have been recorded, so each test waits for the
        // request before it answers.
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalSendHttpGetNewAlertMsgResult", Qt::QueuedConnection,
                                  Q_ARG(int, kind), Q_ARG(QString, json),
                                  Q_ARG(QString, requests.last()[1].toString()));
    }

    // Being queued, the change of user takes effect before any slot posted after it, so no wait is
    // needed.
    void SetUser(qint64 userId) {
        QMetaObject::invokeMethod(m_pDb, "slot_SetUserId", Qt::QueuedConnection, Q_ARG(qint64, userId));
    }

private slots:
    void initTestCase() {
        g_pPreviousHandler = qInstallMessageHandler(&CatchSqlWarnings);
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(10000).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        // The service address, the log folder, the user and both tokens are in place before the
        // worker is started further down, so no slot runs without them.
        g_strApiBaseUrl = m_sim.ApiBase();
        STRU_USER_INFO user;
        user.userid = kUserId;
        user.token = L"tk-demo-7f41c2d98e5a4b36";
        user.token_secret = L"ts-demo-0c9e2b7a51d84f63";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        STRU_WQ_OAUTH_TOKEN token;
        token.access_token = kPartnerToken.toStdWString();
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);

        m_pHttp = new CLogicAlertMsgHttp;
        m_pDb = new CLogicAlertMsgDatabase;
        // From here the object's slots run on the worker. Qt allows an SQL connection to be used
        // only from the thread that created it, so the tests reach the object through queued calls
        // and never by calling a slot directly.
        m_pDb->moveToThread(&m_worker);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_updatetotalSendHttpGetNewAlertMsg, &m_relay,
                &CRelay::totalRequest);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_updatetotalCompeleteResult, &m_relay, &CRelay::totalResult);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_updateonedaySendHttpGetDelOrNewMsg, &m_relay,
                &CRelay::onedayRequest);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_updateonedayCompeleteResult, &m_relay, &CRelay::onedayResult);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgListResult, &m_relay, &CRelay::listResult);
        connect(m_pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgDateResult, &m_relay, &CRelay::dateResult);
        m_worker.start();
        // The first event posted to the worker, ahead of any test's request, so the first refresh
        // already has its user.
        SetUser(kUserId);
    }

    void cleanupTestCase() {
        // The thread's event loop must have ended before the database object is deleted from the
        // main thread. Deleting it earlier could destroy it in the middle of a slot.
        m_worker.quit();
        m_worker.wait();
        delete m_pDb;
        delete m_pHttp;
        qInstallMessageHandler(g_pPreviousHandler);
        // Checked last, so that warnings raised while the database object is destroyed count as
        // well. One collected warning from any test fails here.
        QVERIFY2(g_listSqlWarnings.isEmpty(), qPrintable(g_listSqlWarnings.join('\n')));
    }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        // The sections are emptied one by one because the simulated service runs through all
        // tests, and fixtures or recorded requests of the previous test would change page counts
        // and rows.
        QVERIFY(m_sim.SetSection("alerts", QJsonObject()));
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject()));
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject()));
        QVERIFY(m_sim.SetSection("partner_tokens", QJsonArray{kPartnerToken}));
        // The service is the default wiring. A test that feeds pages itself switches it off as its
        // first step.
        WireToService(true);
        // Each test starts from a new file (the worker is idle between tests).
        QFile::remove(DbPath());
    }

    // ---- total refresh, fed by the test ----

    void fullOwnPageStoresFromItsOldestTime() {
        // This has to come before the refresh is posted. Otherwise the HTTP client would answer
        // the same request from the service and its page would mix with the test's.
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        QSignalSpy results(&m_relay, &CRelay::totalResult);
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
        QVERIFY(WaitFor(requests, 1));
        // An empty table: from the start of today - 6 to now.
        QCOMPARE(requests[0][1].toString(), QString::number(TrimSecond()));
        // The worker reads the time itself, a moment before or after this line, hence a tolerance
        // of two seconds.
        QVERIFY(qAbs(requests[0][2].toString().toLongLong() - Now()) <= 2);
        QCOMPARE(requests[0][3].toString(), QString("100"));

        // 60 own-camera alerts from base, 40 shared-camera alerts from base + 100: the next page starts below
        // base + 100, and the own alerts older than that come again with it.
        const qint64 base = Now() - 7200;
        QJsonArray page;
        for (int i = 0; i < 60; ++i) {
            page.append(OwnItem("own", base + i));
        }
        for (int i = 0; i < 40; ++i) {
            // Together with the 60 rows above this makes exactly 100, the limit that was asked
            // for, so the page counts as full and the refresh has to ask for another.
            page.append(OwnItem("shared", base + 100 + i, 1));
        }
        AnswerTotal(requests, 0, OwnPage(page));
        QVERIFY(WaitFor(requests, 2));
        // Paging goes backwards in time: "from" stays as it was and only "to" moves, here to one
        // second below the oldest shared alert, base + 100 - 1. Waiting for this request also
        // tells that the first page has been handled, so the table can be read.
        QCOMPARE(requests[1], (QList<QVariant>{0, requests[0][1], QString::number(base + 99), QString("100")}));
        QCOMPARE(Rows("alarm_orbo").size(), 40);
        QVERIFY(Rows("alarm_orbo").filter("own|").isEmpty());

        // Exactly 100 rows, then an empty page: the stage ends normally.
        AnswerTotal(requests, 0, OwnPage(QJsonArray()));
        QVERIFY(WaitFor(results, 1));
        QCOMPARE(results[0][0].toInt(), 4);
        QCOMPARE(requests.size(), 2);
    }

    // A failing page removes what the refresh stored, and the next refresh asks from the same time.
    void failedPageLeavesNoGap() {
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        QSignalSpy results(&m_relay, &CRelay::totalResult);
        const qint64 base = Now() - 7200;
        // The pages run from new to old: this one covers base + 100 to base + 199 and is full, so
        // a second request follows. The other covers base to base + 49 and is short, so it ends
        // the refresh.
        QJsonArray newer;
        for (int i = 0; i < 100; ++i) {
            newer.append(OwnItem("cam", base + 100 + i));
        }
        QJsonArray older;
        for (int i = 0; i < 50; ++i) {
            older.append(OwnItem("cam", base + i));
        }

        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
        QVERIFY(WaitFor(requests, 1));
        // Kept to compare with the request after the failure.
        const QString from = requests[0][1].toString();
        AnswerTotal(requests, 0, OwnPage(newer));
        QVERIFY(WaitFor(requests, 2));
        QCOMPARE(Rows("alarm_orbo").size(), 100);
        AnswerTotal(requests, 0, QString());  // page 2 failed after its retries
        QVERIFY(WaitFor(results, 1));
        // An empty text stands for a failed request and gives the failure code, whereas a valid
        // page without rows ends the stage normally.
        QCOMPARE(results[0][0].toInt(), 16);
        // The hundred rows of the first page must go too. If they stayed, the next refresh would
        // start after the newest of them, at base + 200, and the alerts below base + 100 would not
        // be asked for again.
        QCOMPARE(Rows("alarm_orbo").size(), 0);

        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
        QVERIFY(WaitFor(requests, 3));
        QCOMPARE(requests[2][1].toString(), from);
        AnswerTotal(requests, 0, OwnPage(newer));
        QVERIFY(WaitFor(requests, 4));
        AnswerTotal(requests, 0, OwnPage(older));
        QVERIFY(WaitFor(results, 2));
        QCOMPARE(results[1][0].toInt(), 4);
        QCOMPARE(Rows("alarm_orbo").size(), 150);
    }

    // A server that answers a full page outside the asked range is not asked for it again and again.
    void pageThatDoesNotGoBack() {
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        QSignalSpy results(&m_relay, &CRelay::totalResult);
        const qint64 base = Now() - 7200;
        QJsonArray page;
        for (int i = 0; i < 100; ++i) {
            page.append(OwnItem("cam", base + i));
        }
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
        QVERIFY(WaitFor(requests, 1));
        AnswerTotal(requests, 0, OwnPage(page));
        QVERIFY(WaitFor(requests, 2));
        QCOMPARE(requests[1][2].toString(), QString::number(base - 1));
        AnswerTotal(requests, 0, OwnPage(page));  // the same page again, newer than "to"
        QVERIFY(WaitFor(results, 1));
        // All rows of the repeated page are later than the new "to", base - 1, so the page brings
        // no progress. The refresh ends as failed after two requests, and the rows of the first
        // page are removed with it.
        QCOMPARE(results[0][0].toInt(), 16);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(Rows("alarm_orbo").size(), 0);
    }

    // A page of more rows than were asked for keeps the newest hundred, and the next page ends below them, or
    // at the second they were cut off in when that second's rows did not all fit (none of its rows is kept,
    // so none is kept twice and none is lost). A page that is its "to" second alone, with more rows than a
    // page, keeps that second whole, and the next page ends below it.
    void pageOfMoreThanAsked_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("seconds");  // of the page's rows, after a base second two hours before "to"
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("nextTo");  // after the base second
        QList<int> apart;
        for (int i = 0; i < 150; ++i) {
            // Newest first, from 149 down to 0. The newest hundred are 149 to 50, so the next page
            // has to end at 49.
            apart << 149 - i;
        }
        QList<int> cutSecond;
        for (int i = 0; i < 98; ++i) {
            // Seconds 107 down to 10, which makes 98 rows. The four rows of second 5 that follow
            // bring the page to 102, so a cut after a hundred would keep two of the four. All four
            // are left out, 98 are kept, and the next page ends at 5 to bring that second whole.
            cutSecond << 107 - i;
        }
        cutSecond << 5 << 5 << 5 << 5;
        // Offset 7200 is the request's "to" itself, as the base lies 7200 seconds before it. The
        // whole page is one second that no smaller range could divide, so all 150 are kept and the
        // next page ends at 7199.
        const QList<int> oneSecond(150, 7200);
        for (int kind : {0, 1}) {
            const char* szServer = kind == 0 ? "own" : "partner";
            QTest::addRow("%s, 150 a second apart", szServer) << kind << apart << 100 << 49;
            QTest::addRow("%s, cut inside a second", szServer) << kind << cutSecond << 98 << 5;
            QTest::addRow("%s, 150 in one second", szServer) << kind << oneSecond << 150 << 7199;
        }
    }
    void pageOfMoreThanAsked() {
        QFETCH(int, kind);
        QFETCH(QList<int>, seconds);
        QFETCH(int, kept);
        QFETCH(int, nextTo);
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        // A page that goes on into its last second is an ordinary answer: information in the log.
        const QString strLog = globalGetLogsDir() + "alertmsglogic.log";
        const QString strLine =
            QString("[INFO] alertmsglogic.log CLogicAlertMsgDatabase::KeepAskedRows: a page of %1 rows")
                .arg(seconds.size());
        // The log file is shared by all data rows, and two cases for each server log the same line
        // for 150 rows. The test therefore compares with the count from before and expects exactly
        // one more.
        const int iLogged = globalCountLoggedLines(strLog, strLine);
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, kind));
        QVERIFY(WaitFor(requests, 1));
        // Derived from the request's own "to", so the largest offset, 7200, falls exactly on it
        // and no row lies beyond the asked range.
        const qint64 base = requests[0][2].toLongLong() - 7200;
        QJsonArray items;
        for (int second : seconds) {
            items.append(kind == 0 ? OwnItem("cam", base + second) : PartnerItem("mw", base + second));
        }
        AnswerTotal(
            requests, kind,
            kind == 0 ? OwnPage(items)
                      : QString::fromUtf8(
                            QJsonDocument(QJsonObject{{"code", 0}, {"result", items}}).toJson(QJsonDocument::Compact)));
        const QString table = kind == 0 ? "alarm_orbo" : "alarm_rw";
        QVERIFY(WaitFor(requests, 2));
        QCOMPARE(requests[1][2].toString(), QString::number(base + nextTo));
        const QStringList rows = Rows(table);
        QCOMPARE(rows.size(), kept);
        // Rows come newest first, so the last one is the oldest that was kept. In the case cut
        // inside a second that is seconds[97], which is 107 - 97 = 10, and nothing of second 5 is
        // in the table.
        QCOMPARE(rows.last().section('|', 2).toLongLong(), base + seconds[kept - 1]);
        QCOMPARE(globalCountLoggedLines(strLog, strLine), iLogged + 1);
    }

    // The pages of one list bring at most the bound's alerts and characters, whatever they keep: at the
    // bound the refresh fails. Pages of 25 000 alerts a second apart, and pages of a hundred alerts of
    // 40 000 characters each (the partner's, which are not stored: their value is unreadable).
    void listBoundCountsWhatPagesBring_data() {
        QTest::addColumn<int>("alerts");  // of each page
        QTest::addColumn<int>("filler");  // characters of each alert's value
        QTest::newRow("25 000 alerts a page") << 25000 << 1;
        QTest::newRow("a hundred large alerts a page") << 100 << 40000;
    }
    void listBoundCountsWhatPagesBring() {
        QFETCH(int, alerts);
        QFETCH(int, filler);
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        QSignalSpy results(&m_relay, &CRelay::totalResult);
        // Builds a page that starts at "to" and goes back one second per alert, so each page makes
        // progress and only the bound can end the refresh. The filler is not JSON, which keeps the
        // rows out of the table while they still count.
        const auto page = [alerts, filler](qint64 to) {
            QJsonArray items;
            for (int i = 0; i < alerts; ++i) {
                items.append(QJsonObject{{"did", "mw"}, {"time", double(to - i)}, {"value", QString(filler, 'x')}});
            }
            return QString::fromUtf8(
                QJsonDocument(QJsonObject{{"code", 0}, {"result", items}}).toJson(QJsonDocument::Compact));
        };
        // Every page has the same length: its times have ten digits.
        const qint64 pageChars = page(Now()).size();
        // Both divisions round up, and the bound reached with fewer pages decides. With a bound of
        // 100 alerts and 30 in a page, (100 + 29) / 30 gives 4: three pages bring 90, and the
        // fourth reaches the bound.
        const qint64 expected = qMin((DEF_ALERTMSG_MAX_ALERTS + alerts - 1) / alerts,
                                     (DEF_ALERTMSG_MAX_LIST_CHARS + pageChars - 1) / pageChars);
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 1));
        QVERIFY(WaitFor(requests, 1));
        // The limit on the number of requests ends the loop if the refresh asks for more pages
        // than expected. The comparisons below then fail instead of the loop running on.
        while (results.isEmpty() && requests.size() <= expected) {
            const qsizetype asked = requests.size();
            AnswerTotal(requests, 1, page(requests.last()[2].toLongLong()));
            // An answer is followed either by the next request or by the final result, so the test
            // waits for whichever comes first.
            QVERIFY(QTest::qWaitFor([&] { return requests.size() > asked || !results.isEmpty(); }, 20000));
        }
        QCOMPARE(requests.size(), expected);
        QCOMPARE(results.size(), 1);
        // The failure code of the partner server, given in answer to the last expected page and
        // without a further request.
        QCOMPARE(results[0][0].toInt(), 32);
    }

    // A server time outside the asked range is not stored: the next refresh starts after the newest alert
    // in range, so it neither fetches the period again (rows twice) nor waits for a time far ahead.
    void serverTimesOutsideTheRange_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("odd");  // the odd time: a number of seconds, or "from" or "to" of the request
        QTest::addColumn<bool>("stored");
        QTest::newRow("own, 1970") << 0 << "5" << false;
        QTest::newRow("own, 30 days ahead") << 0 << "to+2592000" << false;
        QTest::newRow("own, negative") << 0 << "-5" << false;
        QTest::newRow("own, 4 digits") << 0 << "1234" << false;
        QTest::newRow("own, exactly from") << 0 << "from" << true;
        QTest::newRow("own, exactly to") << 0 << "to" << true;
        QTest::newRow("partner, 1970") << 1 << "5" << false;
        QTest::newRow("partner, negative") << 1 << "-5" << false;
        QTest::newRow("partner, 30 days ahead") << 1 << "to+2592000" << false;
        QTest::newRow("partner, exactly to") << 1 << "to" << true;
    }
    void serverTimesOutsideTheRange() {
        QFETCH(int, kind);
        QFETCH(QString, odd);
        QFETCH(bool, stored);
        WireToService(false);
        QSignalSpy requests(&m_relay, &CRelay::totalRequest);
        QSignalSpy results(&m_relay, &CRelay::totalResult);
        const char* table = kind == 0 ? "alarm_orbo" : "alarm_rw";
        // Makes the same list of seconds into either server's form. OwnItem turns them into
        // milliseconds and PartnerItem leaves them as they are, so one set of cases fits both.
        auto page = [kind](const QList<qint64>& seconds) {
            QJsonArray items;
            for (qint64 second : seconds) {
                items.append(kind == 0 ? OwnItem("cam", second) : PartnerItem("cam", second));
            }
            const QJsonObject reply = kind == 0 ? QJsonObject{{"code", "20000"}, {"data", items}}
                                                : QJsonObject{{"code", 0}, {"result", items}};
            return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        };

        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, kind));
        QVERIFY(WaitFor(requests, 1));
        const qint64 from = requests[0][1].toString().toLongLong();
        const qint64 to = requests[0][2].toString().toLongLong();
        // An ordinary alert goes with every odd one, so each case also shows that one bad time
        // does not spoil the rest of the page.
        const qint64 inRange = to - 100;
        qint64 oddTime = 0;
        if (odd == "from") {
            oddTime = from;
        } else if (odd.startsWith("to")) {
            // What follows "to" is added to it: "to+2592000" gives 30 days of 86400 seconds, and
            // plain "to" leaves nothing to convert, which counts as 0.
            oddTime = to + odd.mid(2).toLongLong();
        } else {
            oddTime = odd.toLongLong();
        }
        const QString json = page({inRange, oddTime});
        AnswerTotal(requests, kind, json);
        QVERIFY(WaitFor(results, 1));
        QCOMPARE(results[0][0].toInt(), kind == 0 ? 4 : 8);
        QStringList expected{QString("cam|1|%1").arg(inRange)};
        if (stored) {
            expected << QString("cam|1|%1").arg(oddTime);
            // Rows returns the newest first, so the expected rows are brought into the same order
            // by the number in their third field.
            std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
                return a.section('|', 2).toLongLong() > b.section('|', 2).toLongLong();
            });
        }
        QCOMPARE(Rows(table), expected);

        // The next refresh starts after the newest stored alert, and the same answer adds nothing.
        QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, kind));
        QVERIFY(WaitFor(requests, 2));
        // The start is one second after the newest stored alert. With an odd time that was dropped
        // it is to - 99, and with one exactly at "to" it is to + 1. A stored time 30 days ahead
        // would have moved it there.
        QCOMPARE(requests[1][1].toString().toLongLong(), qMax(inRange, stored ? oddTime : inRange) + 1);
        AnswerTotal(requests, kind, json);
        QVERIFY(WaitFor(results, 2));
        QCOMPARE(results[1][0].toInt(), kind == 0 ? 4 : 8);
        // The second start trimmed what lies at or before the start of today - 6, the first "from".
        expected.removeIf([from](const QString& row) { return row.section('|', 2).toLongLong() <= from; });
        QCOMPARE(Rows(table), expected);
    }

    // A full page that does not tell where the next page starts cannot be continued: the stage fails
    // instead of taking the rest of the range (or, for the partner's day list, the whole day) as fetched.
    void fullPageWithoutOldestTimeFails_data() {
        QTest::addColumn<bool>("oneDay");
        QTest::newRow("own total refresh") << false;
        QTest::newRow("partner's day list") << true;
    }
    void fullPageWithoutOldestTimeFails() {
        QFETCH(bool, oneDay);
        WireToService(false);
        const QDate today = QDate::currentDate();
        if (!oneDay) {
            QSignalSpy requests(&m_relay, &CRelay::totalRequest);
            QSignalSpy results(&m_relay, &CRelay::totalResult);
            QJsonArray items;
            for (int i = 0; i < 100; ++i) {
                // The rows have no "time" at all. As there are a hundred of them the page is full,
                // so the refresh would need an oldest time to go on and has none.
                items.append(QJsonObject{{"uid", "cam"}, {"type", 0}, {"sub_type", 1}});
            }
            QMetaObject::invokeMethod(m_pDb, "slot_updatetotalGetNew", Qt::QueuedConnection, Q_ARG(int, 0));
            QVERIFY(WaitFor(requests, 1));
            AnswerTotal(requests, 0, OwnPage(items));
            QVERIFY(WaitFor(results, 1));
            QCOMPARE(results[0][0].toInt(), 16);
            // No second request may follow, because there is no "to" it could carry.
            QCOMPARE(requests.size(), 1);
            return;
        }
        const qint64 start = StartOfDay(today);
        // The table is made before the worker has used the file, with a stored alert of today that
        // an incomplete day list could wrongly remove.
        QVERIFY(
            Write({QString("create table IF NOT EXISTS alarm_rw (id integer primary key autoincrement, deviceId text, "
                           "type text,isMessageType text,time text,msg text, videoUrl text,videoExpire text, "
                           "videoImageUrl text,video_pwd text,pic_pwd text,timeOriginal text)"),
                   InsertSql("alarm_rw", "mw-kept", 1, start + 60)}));
        QSignalSpy requests(&m_relay, &CRelay::onedayRequest);
        QSignalSpy results(&m_relay, &CRelay::onedayResult);
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedayDatabase", Qt::QueuedConnection, Q_ARG(int, 1),
                                  Q_ARG(QDate, today));
        QVERIFY(WaitFor(requests, 1));
        QJsonArray items;
        for (int i = 0; i < 100; ++i) {
            QJsonObject item = PartnerItem("mw-other", start);
            // The rest of the item is complete, so only the missing time can be the reason for the
            // failure.
            item.remove("time");
            items.append(item);
        }
        const QString json = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"code", 0}, {"result", items}}).toJson(QJsonDocument::Compact));
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedaySendHttpGetDelOrNewMsgResult", Qt::QueuedConnection,
                                  Q_ARG(int, 1), Q_ARG(QString, json), Q_ARG(QDate, today),
                                  Q_ARG(QString, QString::number(start)));
        QVERIFY(WaitFor(results, 1));
        QCOMPARE(results[0][0].toInt(), 32);
        // The day's stored alert stays: the list that would have removed it was not complete.
        QCOMPARE(Rows("alarm_rw"), QStringList{QString("mw-kept|1|%1").arg(start + 60)});
    }

    // The partner's full list of a day: every row of a full page is stored; the day's alerts that the
    // list no longer holds go.
    void partnerDayPages() {
        WireToService(false);
        const QDate today = QDate::currentDate();
        const qint64 start = StartOfDay(today);
        // Three stored rows cover the cases: one that the day list will hold, one of the same day
        // that it will not hold, and one five seconds before midnight that belongs to the previous
        // day.
        QVERIFY(
            Write({QString("create table IF NOT EXISTS alarm_rw (id integer primary key autoincrement, deviceId text, "
                           "type text,isMessageType text,time text,msg text, videoUrl text,videoExpire text, "
                           "videoImageUrl text,video_pwd text,pic_pwd text,timeOriginal text)"),
                   InsertSql("alarm_rw", "mw-kept", 1, start + 1050), InsertSql("alarm_rw", "mw-gone", 1, start + 5),
                   InsertSql("alarm_rw", "mw-gone", 1, start - 5)}));
        QSignalSpy requests(&m_relay, &CRelay::onedayRequest);
        QSignalSpy results(&m_relay, &CRelay::onedayResult);
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedayDatabase", Qt::QueuedConnection, Q_ARG(int, 1),
                                  Q_ARG(QDate, today));
        QVERIFY(WaitFor(requests, 1));
        // The request covers the whole local day, both ends included, and carries the date, which
        // comes back with the answer.
        QCOMPARE(requests[0],
                 (QList<QVariant>{1, QString::number(start), QString::number(EndOfDay(today)), QString("100"), today}));

        QJsonArray page;
        for (int i = 0; i < 100; ++i) {
            // At i = 50 the row has the id mw-kept and the time start + 1050, exactly the stored
            // alert. The other 99 have no counterpart in the table.
            page.append(PartnerItem(i == 50 ? "mw-kept" : "mw-other", start + 1000 + i));
        }
        const QString json =
            QString::fromUtf8(QJsonDocument(QJsonObject{{"code", 0}, {"result", page}}).toJson(QJsonDocument::Compact));
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedaySendHttpGetDelOrNewMsgResult", Qt::QueuedConnection,
                                  Q_ARG(int, 1), Q_ARG(QString, json), Q_ARG(QDate, today),
                                  Q_ARG(QString, QString::number(start)));
        QVERIFY(WaitFor(requests, 2));
        // The oldest row of the full page is at start + 1000, so the next page ends one second
        // below it.
        QCOMPARE(requests[1][2].toString(), QString::number(start + 999));
        // The list is gathered in a table of its own, since alerts may be judged as gone only once
        // all pages of the day have arrived.
        QCOMPARE(Rows("alarm_rw_one").size(), 100);
        QMetaObject::invokeMethod(m_pDb, "slot_updateonedaySendHttpGetDelOrNewMsgResult", Qt::QueuedConnection,
                                  Q_ARG(int, 1), Q_ARG(QString, QString(R"({"code":0,"result":[]})")),
                                  Q_ARG(QDate, today), Q_ARG(QString, QString::number(start)));
        QVERIFY(WaitFor(results, 1));
        // The empty second page completes the list, and only now is the day compared. The rows
        // named mw-other do not appear in alarm_rw below: the day list serves to remove alerts,
        // not to add them.
        QCOMPARE(results[0][0].toInt(), 8);
        // The alert of another day is not touched.
        QCOMPARE(Rows("alarm_rw"),
                 (QStringList{QString("mw-kept|1|%1").arg(start + 1050), QString("mw-gone|1|%1").arg(start - 5)}));
    }

    // ---- total refresh against the simulated service ----

    void latestStoredMovesFrom() {
        const qint64 now = Now();
        QVERIFY(m_sim.SetSection(
            "alerts",
            QJsonObject{{QString::number(kUserId),
                         QJsonObject{{"RAZ-100001-DEMOA", QJsonArray{SimAlert(now - 100), SimAlert(now - 300)}}}}}));
        QCOMPARE(Total(0), 4);
        QCOMPARE(Rows("alarm_orbo").size(), 2);
        // A memomotion row later than every alert does not move the next refresh's start.
        QVERIFY(Write({InsertSql("alarm_orbo", "RAZ-100001-DEMOA", 10, now - 10)}));
        // Forgets the first refresh's request, so the single one counted below belongs to the
        // second refresh.
        QVERIFY(m_sim.ClearRequests());
        QCOMPARE(Total(0), 4);
        const QJsonArray requests = m_sim.Requests("/us/v2/alert/list");
        QCOMPARE(requests.size(), 1);
        // The newest alert is at now - 100, so the refresh starts at now - 99. If the row of type
        // 10 at now - 10 counted, it would start at now - 9 and miss alerts in between.
        QVERIFY2(requests[0]["query"].toString().contains(QString("&from=%1&").arg(now - 99)),
                 qPrintable(requests[0]["query"].toString()));
        QCOMPARE(Rows("alarm_orbo").size(), 3);
    }

    void exactlyOneHundred() {
        const qint64 now = Now();
        QJsonArray alerts;
        for (int i = 0; i < 100; ++i) {
            alerts.append(SimAlert(now - 60 - 7 * i));
        }
        QVERIFY(m_sim.SetSection("alerts",
                                 QJsonObject{{QString::number(kUserId), QJsonObject{{"RAZ-100001-DEMOA", alerts}}}}));
        QCOMPARE(Total(0), 4);
        // A full page does not tell whether more alerts follow, so a second request is needed, and
        // its empty answer ends the refresh.
        QCOMPARE(m_sim.Requests("/us/v2/alert/list").size(), 2);
        QCOMPARE(Rows("alarm_orbo").size(), 100);
    }

    void trimAtStartOfDayMinusSix() {
        const qint64 now = Now();
        QVERIFY(m_sim.SetSection(
            "alerts",
            QJsonObject{{QString::number(kUserId),
                         QJsonObject{{"RAZ-100001-DEMOA", QJsonArray{SimAlert(now - 100), SimAlert(TrimSecond())}}}}}));
        QCOMPARE(Total(0), 4);
        // The first refresh asks from the start of today - 6 inclusive, so the alert exactly on
        // that second is stored. The second refresh trims it on its start, and as it then asks
        // only from now - 99, the alert does not come back.
        QCOMPARE(Rows("alarm_orbo").size(), 2);
        QCOMPARE(Total(0), 4);
        QCOMPARE(Rows("alarm_orbo"), QStringList{QString("RAZ-100001-DEMOA|1|%1").arg(now - 100)});
    }

    // 230 own alerts, three to a second, and 40 partner alerts: three pages and one.
    void pagesOfBothServers() {
        const qint64 now = Now();
        QJsonArray own;
        for (int i = 0; i < 230; ++i) {
            // The integer division gives three alerts the same second, and i % 3 gives them the
            // types 1, 2 and 3. A hundred is not a multiple of three, so a page's edge can fall
            // inside a second, and the count of 230 rows shows that none is lost or doubled there.
            own.append(SimAlert(now - 60 - 5 * (i / 3), 1 + i % 3));
        }
        QJsonArray partner;
        for (int i = 0; i < 40; ++i) {
            partner.append(QJsonObject{
                {"time", now - 60 - 11 * i}, {"picture", "alert_yard.jpg"}, {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
        }
        QVERIFY(m_sim.SetSection("alerts",
                                 QJsonObject{{QString::number(kUserId), QJsonObject{{"RAZ-100001-DEMOA", own}}}}));
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject{{"MW-DEMO-0001", partner}}));
        QCOMPARE(Total(0), 4);
        QCOMPARE(Total(1), 8);
        QCOMPARE(m_sim.Requests("/us/v2/alert/list").size(), 3);
        // The service records requests by path, so the partner's path is taken from the same
        // configuration entry that names its host, not written out here.
        const QString partnerBase = QUrl(CClientConfig::GetInstance().GetValue("Hosts/PartnerOpenApi")).path();
        QCOMPARE(m_sim.Requests(partnerBase + "/user/get_user_device_data").size(), 1);
        QCOMPARE(Rows("alarm_orbo").size(), 230);
        QCOMPARE(Rows("alarm_rw").size(), 40);
    }

    // A second that holds more alerts than a page (a burst of motion on many cameras, or a camera that sends
    // one alert again and again) cannot be split by time: it is kept whole wherever the pages meet it, the
    // paging goes on below it, and the refresh succeeds with every alert listed once.
    void secondOfMoreAlertsThanAPage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("burst");  // alerts of the one second
        QTest::addColumn<int>("newer");  // alerts seven seconds apart before it, newest first
        QTest::addColumn<int>("older");  // and after it
        for (int kind : {0, 1}) {
            const char* szServer = kind == 0 ? "own" : "partner";
            for (int burst : {150, 1000}) {
                QTest::addRow("%s, %d as the page's newest second", szServer, burst) << kind << burst << 0 << 120;
                // With 99 newer alerts the hundredth place of the page falls on the first alert of
                // the burst, so the edge lies inside the second that cannot be divided.
                QTest::addRow("%s, %d as the page's oldest second", szServer, burst) << kind << burst << 99 << 0;
                QTest::addRow("%s, %d inside a day of others", szServer, burst) << kind << burst << 50 << 250;
            }
        }
    }
    void secondOfMoreAlertsThanAPage() {
        QFETCH(int, kind);
        QFETCH(int, burst);
        QFETCH(int, newer);
        QFETCH(int, older);
        QStringList listTimes;  // newest first, as the list shows them
        qint64 second = Now() - 60;
        // The time is lowered after each entry, so the burst begins seven seconds below the last
        // newer alert. With 50 newer alerts the last is 343 seconds below the first and the burst
        // 350.
        for (int i = 0; i < newer; ++i, second -= 7) {
            listTimes << QString::number(second);
        }
        for (int i = 0; i < burst; ++i) {
            listTimes << QString::number(second);
        }
        for (int i = 0; i < older; ++i) {
            // Lowered before the entry is added here, so the first older alert does not share the
            // burst's second.
            second -= 7;
            listTimes << QString::number(second);
        }
        QJsonArray alerts;
        for (const QString& strTime : listTimes) {
            alerts.append(kind == 0 ? SimAlert(strTime.toLongLong())
                                    : QJsonObject{{"time", strTime.toLongLong()},
                                                  {"picture", "alert_yard.jpg"},
                                                  {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
        }
        QVERIFY(kind == 0 ? m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId),
                                                                    QJsonObject{{"RAZ-100001-DEMOA", alerts}}}})
                          : m_sim.SetSection("partner_alerts", QJsonObject{{"MW-DEMO-0001", alerts}}));
        QCOMPARE(Total(kind), kind == 0 ? 4 : 8);
        QStringList listStored;
        for (const QString& strRow : Rows(kind == 0 ? "alarm_orbo" : "alarm_rw")) {
            listStored << strRow.section('|', 2);
        }
        // Comparing the full lists, repeats included, shows both a lost and a doubled alert of the
        // burst, which comparing distinct times would not.
        QCOMPARE(listStored, listTimes);
    }

    // Addresses that expire now: one purge and one restart, then success.
    void expiryPurgeOnce() {
        const qint64 expiry = Now() + 120;
        QVERIFY(m_sim.SetSection(
            "alerts",
            QJsonObject{
                {QString::number(kUserId),
                 QJsonObject{
                     {"RAZ-100001-DEMOA",
                      QJsonArray{SimAlert(Now() - 100, 1, {{"clip", "alert_clip.mp4"}, {"expires_at", expiry}}),
                                 SimAlert(Now() - 200, 1, {{"clip", "alert_clip.mp4"}, {"expires_at", expiry}})}}}}}));
        // The clock is set to the very second at which the addresses expire, two minutes ahead,
        // before the function that reads it is installed.
        g_i64ClockMs = expiry * 1000;
        globalSetClockFunc(&SteppedClock);
        const int result = Total(0);
        // The normal clock is restored before the first comparison. A failing QCOMPARE leaves the
        // function at once, and the later tests would then run with the stopped clock.
        globalSetClockFunc(nullptr);
        QCOMPARE(result, 4);
        // One request for the first attempt and one for the restart. The second answer brings
        // addresses with the same expiry and is accepted, so the refresh does not restart without
        // end.
        QCOMPARE(m_sim.Requests("/us/v2/alert/list").size(), 2);
        QCOMPARE(Rows("alarm_orbo").size(), 2);
    }

    // ---- one-day reconcile against the simulated service ----

    void ownReconcile() {
        const qint64 t = Now() - 60;
        // Taken from the alert's time and not from today's date: in the first minute after
        // midnight an alert of 60 seconds ago belongs to the previous day.
        const QDate day = QDateTime::fromSecsSinceEpoch(t).date();
        // Three alerts share one second and differ only in device or type, so removing the right
        // one needs device, type and time together.
        QVERIFY(m_sim.SetSection(
            "alerts", QJsonObject{{QString::number(kUserId),
                                   QJsonObject{{"RAZ-100001-DEMOA", QJsonArray{SimAlert(t, 1), SimAlert(t, 2)}},
                                               {"RAZ-100002-DEMOB", QJsonArray{SimAlert(t, 1)}}}}}));
        QCOMPARE(Total(0), 4);
        QCOMPARE(Rows("alarm_orbo").size(), 3);
        Watch("RAZ-100001-DEMOA", t, 1);
        // The second, equal mark is deliberate: a mark is stored each time, and the reconcile has
        // to remove both along with the alert.
        Watch("RAZ-100001-DEMOA", t, 1);
        Watch("RAZ-100001-DEMOA", t, 2);
        Watch("RAZ-100002-DEMOB", t, 1);
        QVERIFY(m_sim.SetSection(
            "alerts_deleted",
            QJsonObject{{QString::number(kUserId),
                         QJsonArray{QJsonObject{
                             {"uid", "RAZ-100001-DEMOA"}, {"type", 0}, {"sub_type", 1}, {"time", t}, {"ms", 512}}}}}));
        QCOMPARE(OneDay(0, day), 4);
        QCOMPARE(Rows("alarm_orbo"),
                 (QStringList{QString("RAZ-100002-DEMOB|1|%1").arg(t), QString("RAZ-100001-DEMOA|2|%1").arg(t)}));
        // The marks of the deleted alert are gone and the other two stay. Both have the same time,
        // so type 1 comes before type 2.
        QCOMPARE(Rows("alarm_list_read_new"),
                 (QStringList{QString("RAZ-100002-DEMOB|1|%1").arg(t), QString("RAZ-100001-DEMOA|2|%1").arg(t)}));
        const QString query = m_sim.Requests("/us/v5/alert/del_list")[0].toObject()["query"].toString();
        QVERIFY(query.contains(QString("&from=%1&to=%2&limit=100&").arg(StartOfDay(day)).arg(EndOfDay(day))));
    }

    void partnerReconcile() {
        const qint64 t = Now() - 60;
        const QDate day = QDateTime::fromSecsSinceEpoch(t).date();
        const QJsonObject kept{{"time", t}, {"picture", "alert_yard.jpg"}, {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}};
        const QJsonObject gone{{"time", t - 1}, {"picture", "alert_yard.jpg"}, {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}};
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject{{"MW-DEMO-0001", QJsonArray{kept, gone}}}));
        QCOMPARE(Total(1), 8);
        QCOMPARE(Rows("alarm_rw").size(), 2);
        // The partner's side has no list of deleted alerts in these tests. An alert counts as
        // deleted when the day's full list no longer holds it, so the fixture is simply set again
        // without it.
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject{{"MW-DEMO-0001", QJsonArray{kept}}}));
        QCOMPARE(OneDay(1, day), 8);
        QCOMPARE(Rows("alarm_rw"), QStringList{QString("MW-DEMO-0001|1|%1").arg(t)});
    }

    void reconcileFailure() {
        // The request itself succeeds, but its code is not the "20000" of a good answer, which
        // must end the reconcile with the own server's failure code.
        QVERIFY(m_sim.Inject({{"path", "/us/v5/alert/del_list"}, {"json", QJsonObject{{"code", "50000"}}}}));
        QCOMPARE(OneDay(0, QDate::currentDate()), 16);
    }

    // ---- watched marks and the queries ----

    void listQuery_data() {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("partner");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("expected");  // "deviceId|type|hour|watched"
        const QStringList cam{"cam1"};
        // The letters name the rows by their time, as mapped in the test body. Hour 13 comes first
        // and hour 9 last, so the list also fixes the order from new to old.
        const QStringList all{"D|cam1|7|13|0", "C|cam1|10|12|0", "B|cam1|6|11|0", "A|cam1|1|10|1", "E|a'b|1|9|1"};
        // No types at all selects nothing, while a 0 anywhere in the list selects every type, as
        // the next two cases show.
        QTest::newRow("no types") << QStringList{"cam1", "a'b"} << QStringList() << QList<int>() << QStringList();
        QTest::newRow("all types") << QStringList{"cam1", "a'b"} << QStringList() << QList<int>{0} << all;
        QTest::newRow("1, 0, 7 is all types")
            << QStringList{"cam1", "a'b"} << QStringList() << QList<int>{1, 0, 7} << all;
        QTest::newRow("types 1 and 7") << QStringList{"cam1", "a'b"} << QStringList() << QList<int>{1, 7}
                                       << QStringList{"D|cam1|7|13|0", "A|cam1|1|10|1", "E|a'b|1|9|1"};
        // The id cam1 is in both tables. Passed as a partner id it must give only F, the row of
        // alarm_rw, so the table is chosen by the list the id came in.
        QTest::newRow("partner ids only") << QStringList() << cam << QList<int>{0} << QStringList{"F|cam1|1|14|0"};
        QTest::newRow("both servers") << cam << QStringList{"mw1"} << QList<int>{1}
                                      << QStringList{"G|mw1|1|15|0", "A|cam1|1|10|1"};
        QTest::newRow("quote in the id") << QStringList{"a'b"} << QStringList() << QList<int>{0}
                                         << QStringList{"E|a'b|1|9|1"};
        QTest::newRow("no ids") << QStringList() << QStringList() << QList<int>{0} << QStringList();
    }
    void listQuery() {
        QFETCH(QStringList, own);
        QFETCH(QStringList, partner);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, expected);
        const QDate today = QDate::currentDate();
        auto at = [&](int hour, int days = 0) {
            return QDateTime(today.addDays(-days), QTime(hour, 0)).toSecsSinceEpoch();
        };
        // The table alarm_rw is made by a select from the still empty alarm_orbo, which gives it
        // the same columns and no rows. The last row inserted is from yesterday at ten and must
        // not appear in today's list.
        QVERIFY(
            Write({QString("create table alarm_orbo (id integer primary key autoincrement, deviceId text, type text,"
                           "isMessageType text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,"
                           "video_pwd text,pic_pwd text,timeOriginal text)"),
                   QString("create table alarm_rw as select * from alarm_orbo"),
                   InsertSql("alarm_orbo", "cam1", 1, at(10), "a,b", "p1,p2"),
                   InsertSql("alarm_orbo", "cam1", 6, at(11), "a", "p1"), InsertSql("alarm_orbo", "cam1", 10, at(12)),
                   InsertSql("alarm_orbo", "cam1", 7, at(13), "a,", "p1,"), InsertSql("alarm_orbo", "a'b", 1, at(9)),
                   InsertSql("alarm_rw", "cam1", 1, at(14)), InsertSql("alarm_rw", "mw1", 1, at(15)),
                   InsertSql("alarm_orbo", "cam1", 1, at(10, 1))}));
        // Two marks of A and one of E; a mark of A's second with another type does not count.
        Watch("cam1", at(10), 1);
        Watch("cam1", at(10), 1);
        Watch("cam1", at(11), 1);
        Watch("a'b", at(9), 1);
        const QMap<qint64, QString> names{{at(10), "A"}, {at(11), "B"}, {at(12), "C"}, {at(13), "D"},
                                          {at(9), "E"},  {at(14), "F"}, {at(15), "G"}};
        QStringList actual;
        for (const STRU_QZLOGIC_ALERTMSG_INFO& info : List(own, partner, types, today)) {
            actual << QString("%1|%2|%3|%4|%5")
                          .arg(names.value(info.time), info.deviceId)
                          .arg(info.type)
                          .arg(QDateTime::fromSecsSinceEpoch(info.time).time().hour())
                          .arg(int(info.watched));
        }
        QCOMPARE(actual, expected);
        // Both marks of A are in the table, yet A is listed once: several marks must not multiply
        // an alert in the list.
        QCOMPARE(
            Rows("alarm_list_read_new", QString("where deviceId = 'cam1' and time = '%1' and type = '1'").arg(at(10)))
                .size(),
            2);
    }

    // Picture texts "a,b", "a", "" and "a," as lists.
    void pictureLists() {
        const QDate today = QDate::currentDate();
        auto at = [&](int hour) { return QDateTime(today, QTime(hour, 0)).toSecsSinceEpoch(); };
        QVERIFY(
            Write({QString("create table alarm_orbo (id integer primary key autoincrement, deviceId text, type text,"
                           "isMessageType text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,"
                           "video_pwd text,pic_pwd text,timeOriginal text)"),
                   InsertSql("alarm_orbo", "cam1", 1, at(10), "a,b", "p1,p2"),
                   InsertSql("alarm_orbo", "cam1", 1, at(11), "a", "p1"), InsertSql("alarm_orbo", "cam1", 1, at(12)),
                   InsertSql("alarm_orbo", "cam1", 1, at(13), "a,", "p1,")}));
        // The list is newest first, so index 3 is the row of ten o'clock and index 0 that of
        // thirteen o'clock.
        const typeAlertMsgInfo list = List({"cam1"}, {}, {0}, today);
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[3].videoImageUrl, (QStringList{"a", "b"}));
        QCOMPARE(list[3].pic_pwd, (QStringList{"p1", "p2"}));
        QCOMPARE(list[2].videoImageUrl, QStringList{"a"});
        // An empty text becomes an empty list, not a list with one empty entry.
        QCOMPARE(list[1].videoImageUrl, QStringList());
        // The empty part after the comma is kept. The picture and password lists then have the
        // same length, and an index means the same picture in both.
        QCOMPARE(list[0].videoImageUrl, (QStringList{"a", ""}));
        QCOMPARE(list[0].pic_pwd, (QStringList{"p1", ""}));
        QCOMPARE(list[0].timeOriginal, uint(at(13)));
        QCOMPARE(list[0].msg, QString("m"));
    }

    void dayQuery() {
        const QDate today = QDate::currentDate();
        auto at = [&](int days, int hour = 12) {
            return QDateTime(today.addDays(-days), QTime(hour, 0)).toSecsSinceEpoch();
        };
        QVERIFY(
            Write({QString("create table alarm_orbo (id integer primary key autoincrement, deviceId text, type text,"
                           "isMessageType text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,"
                           "video_pwd text,pic_pwd text,timeOriginal text)"),
                   QString("create table alarm_rw as select * from alarm_orbo"),
                   InsertSql("alarm_orbo", "cam1", 1, at(0)), InsertSql("alarm_orbo", "cam1", 1, at(2)),
                   InsertSql("alarm_orbo", "cam1", 6, at(3)), InsertSql("alarm_orbo", "cam1", 1, at(9)),
                   InsertSql("alarm_orbo", "cam1", 1, at(10)), InsertSql("alarm_rw", "mw1", 1, at(5))}));
        // The alert of nine days ago is included and the one of ten days ago is not. Type 0 does
        // not bring the day that has only an alert of type 6, unlike in the list query; that day
        // appears only when 6 is asked for.
        QCOMPARE(Days({"cam1"}, {}, {0}), (QList<QDate>{today, today.addDays(-2), today.addDays(-9)}));
        QCOMPARE(Days({"cam1"}, {}, {6}), (QList<QDate>{today.addDays(-3)}));
        // The days of both tables are merged into one list, newest first: day 5 comes from
        // alarm_rw and stands between days 2 and 9 of alarm_orbo.
        QCOMPARE(Days({"cam1"}, {"mw1"}, {1, 0}),
                 (QList<QDate>{today, today.addDays(-2), today.addDays(-5), today.addDays(-9)}));
        QCOMPARE(Days({"cam1"}, {}, {}), QList<QDate>());
        QCOMPARE(Days({}, {}, {0}), QList<QDate>());
    }

    // A file that cannot be opened answers empty, so the page leaves its loading state.
    void unopenableFile() {
        const qint64 otherUser = 4242;
        // A file where the data folder is: the store cannot be made, whoever runs the test.
        auto pBlocked = std::make_unique<CDataFolderBlocked>(globalGetAppDataDir());
        QVERIFY(pBlocked->IsBlocked());
        SetUser(otherUser);
        // The results are kept in variables and compared only after the folder and the user are
        // restored. A failing QCOMPARE returns at once and would leave the later tests with the
        // wrong user.
        const int iListed = List({"cam1"}, {}, {0}, QDate::currentDate()).size();
        const QList<QDate> listDays = Days({"cam1"}, {}, {0});
        const int iTotal = Total(0);
        const int iOneDay = OneDay(1, QDate::currentDate());
        // The folder must be usable again before the worker is given its usual user, whose file
        // the following tests need.
        pBlocked.reset();
        SetUser(kUserId);
        QCOMPARE(iListed, 0);
        QCOMPARE(listDays, QList<QDate>());
        // Without a file both refreshes still report an end, each with its own server's failure
        // code: 16 for kind 0 here and 32 for kind 1 below.
        QCOMPARE(iTotal, 16);
        QCOMPARE(iOneDay, 32);
    }

    void fileIsOwnerOnly() {
        // The file was removed in init, so this query is what makes the worker create it. Waiting
        // for the answer ensures that it exists before its mode is read.
        QCOMPARE(Days({"cam1"}, {}, {0}), QList<QDate>());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(DbPath()).constData(), &st), 0);
        // The mask leaves the nine permission bits and drops the file type, so 0600 means that
        // only the owner may read and write.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }
};

// The classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// at its end for their signals and slots to be linked.
QTEST_MAIN(TestLogicAlertMsgDatabase)
#include "tst_logicalertmsgdatabase.moc"
