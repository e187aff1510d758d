// The alert controller on its real worker thread against the simulated service: the refresh chain for
// own and partner cameras, failures and a silent server, the busy gating, the forwarding of queries,
// media, deletes and watched marks to the page and viewer doubles, and a change of account while a
// refresh is under way.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <atomic>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LogicAlertMsg.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const int kTransferTimeoutMs = 2000;
const qint64 kUserId = 1000001;  // the default fixture's demo account
const qint64 kSecondUserId = 1000002;
const QString kSecondToken = "tk-second-5d2e8a41b7c9";
const QString kSecondSecret = "ts-second-91c3f0e6a2d4";
const QString kPartnerToken = "pt-demo-4f1b8c2e9a7d3065";
const QString kOwnCamera = "RAZ-100001-DEMOA";
const QString kSecondCamera = "RAZ-200002-OTHER";
const QString kPartnerCamera = "MW-DEMO-0001";

const QString kListPath = "/us/v2/alert/list";
const QString kDelListPath = "/us/v5/alert/del_list";
const QString kMemoPath = "/us/v5/cloud/memomotions";
QString PartnerListPath() {
    return QUrl(CClientConfig::GetInstance().GetValue("Hosts/PartnerOpenApi")).path() + "/user/get_user_device_data";
}

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

// The fixture's alert second: a little before now, and still today (the list query asks for today).
qint64 AlertSecond() {
    return qMax(Now() - 600, QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch());
}

void SignIn(qint64 userId, const QString& token, const QString& secret) {
    STRU_USER_INFO user;
    user.userid = userId;
    user.token = token.toStdWString();
    user.token_secret = secret.toStdWString();
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
}

// The test program started as the child of the "process kill" case (this variable holds the service's
// API base): the demo account's refresh of its own camera, until the test kills it.
const char* const kRefreshChildVariable = "LUMADESK_TEST_ALERT_REFRESH_CHILD";

int RunRefreshChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LogInit(globalGetLogsDir().toStdWString());
    g_strApiBaseUrl = qEnvironmentVariable(kRefreshChildVariable);
    SignIn(kUserId, "tk-demo-7f41c2d98e5a4b36", "ts-demo-0c9e2b7a51d84f63");
    CLogicAlertMsg alerts;
    alerts.SetUserId(kUserId);
    alerts.StartRefresh(1, 0, QDate());
    return app.exec();
}

std::atomic<qint64> g_i64ClockMs{0};
qint64 SteppedClock() {
    return g_i64ClockMs.load();
}

// Receives the picture and clip results through the text-form connections.
class CMediaReceiver : public QObject {
    Q_OBJECT
public:
    QStringList m_listResults;
public slots:
    void OnImage(QString strUrl, int iResult, QImage) {
        m_listResults << QString("image %1 %2").arg(strUrl).arg(iResult);
    }
    void OnVideo(QString strUrl, int iResult, QString) {
        m_listResults << QString("video %1 %2").arg(strUrl).arg(iResult);
    }
};

}  // namespace

class TestLogicAlertMsg : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_log;
    CRecordingAlertList* m_pPage = nullptr;
    CRecordingAlertClip* m_pViewer = nullptr;
    CLogicAlertMsg* m_pAlerts = nullptr;

    QStringList Reports() const { return m_log.filter("OnRefreshFinished"); }
    bool WaitForReport(int iTimeoutMs = 30000) {
        QDeadlineTimer deadline(iTimeoutMs);
        while (Reports().isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return !Reports().isEmpty();
    }
    // Rows of the user's own-server table, as "deviceId|time".
    QStringList OwnRows(qint64 userId, const QString& table = "alarm_orbo") {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
            db.setDatabaseName(globalGetAlertMsgDbPath(userId));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QString("select deviceId, time from %1").arg(table))) {
                    while (query.next()) {
                        rows << query.value(0).toString() + '|' + query.value(1).toString();
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase("test_reader");
        return rows;
    }

    // One query through the worker and back: whatever the worker had queued before it has been handled.
    void RoundTrip() {
        const int before = m_log.filter("OnGetAllAlertMsgDateResult").size();
        m_pAlerts->GetAllAlertMsgDate({kOwnCamera}, {}, {1});
        QTRY_COMPARE(m_log.filter("OnGetAllAlertMsgDateResult").size(), before + 1);
    }

    bool Write(const QStringList& statements) {
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_writer");
            db.setDatabaseName(globalGetAlertMsgDbPath(kUserId));
            ok = db.open();
            for (const QString& sql : statements) {
                QSqlQuery query(db);
                ok = ok && query.exec(sql);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("test_writer");
        return ok;
    }
    static QString Insert(const QString& did, int type, qint64 time, const QString& table = "alarm_orbo") {
        return QString(
                   "insert into %4(id,deviceId,type,isMessageType,time,msg,videoUrl,videoExpire,videoImageUrl,"
                   "video_pwd,pic_pwd,timeOriginal) values (null,'%1','%2','0','%3','m','','0','','','','%3')")
            .arg(did)
            .arg(type)
            .arg(time)
            .arg(table);
    }
    static qint64 MemoKeepStart() {
        return QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)).toSecsSinceEpoch();
    }
    static QString CreateOwnTable(const QString& table = "alarm_orbo") {
        return "create table IF NOT EXISTS " + table +
               " (id integer primary key autoincrement, deviceId text, type text,"
               "isMessageType text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,video_pwd "
               "text,pic_pwd text,timeOriginal text)";
    }
    // Rows of alarm_orbo as "deviceId|type|time".
    QStringList TypedRows() {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
            db.setDatabaseName(globalGetAlertMsgDbPath(kUserId));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec("select deviceId, type, time from alarm_orbo order by time")) {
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

    static QString Day(const QDate& date) { return date.isNull() ? "null" : date.toString(Qt::ISODate); }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(kTransferTimeoutMs).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        g_strApiBaseUrl = m_sim.ApiBase();
        SignIn(kUserId, "tk-demo-7f41c2d98e5a4b36", "ts-demo-0c9e2b7a51d84f63");
        STRU_WQ_OAUTH_TOKEN token;
        token.access_token = kPartnerToken.toStdWString();
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pPage = new CRecordingAlertList(&m_log);
        m_pViewer = new CRecordingAlertClip(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, m_pPage);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, m_pViewer);
        m_pAlerts = new CLogicAlertMsg;
        m_pAlerts->SetUserId(kUserId);
    }

    void cleanupTestCase() {
        delete m_pAlerts;
        delete m_pViewer;
        delete m_pPage;
        delete m_pRegistry;
    }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        const qint64 second = AlertSecond();
        QVERIFY(m_sim.SetSection(
            "alerts",
            QJsonObject{
                {QString::number(kUserId),
                 QJsonObject{{kOwnCamera, QJsonArray{QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", second}}}}}}}));
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject()));
        QVERIFY(m_sim.SetSection("partner_tokens", QJsonArray{kPartnerToken}));
        QVERIFY(m_sim.SetSection("partner_alerts",
                                 QJsonObject{{kPartnerCamera, QJsonArray{QJsonObject{{"time", second}}}}}));
        // The worker is idle between tests: each starts from a new file.
        QTRY_VERIFY(!m_pAlerts->IsBusy());
        QFile::remove(globalGetAlertMsgDbPath(kUserId));
        m_log.clear();
    }

    void chain_data() {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("partner");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<bool>("ownFails");
        QTest::addColumn<bool>("failed");
        // Requests of the own list, the own deleted list and the partner list.
        QTest::addColumn<QList<int>>("requests");

        QTest::newRow("own cameras only") << 1 << 0 << true << false << false << QList<int>{1, 1, 0};
        QTest::newRow("partner cameras only") << 0 << 2 << true << false << false << QList<int>{0, 0, 2};
        QTest::newRow("own fails, partner succeeds") << 1 << 1 << true << true << true << QList<int>{4, 0, 1};
        QTest::newRow("null date: no reconcile") << 1 << 1 << false << false << false << QList<int>{1, 0, 1};
    }

    void chain() {
        QFETCH(int, own);
        QFETCH(int, partner);
        QFETCH(bool, withDate);
        QFETCH(bool, ownFails);
        QFETCH(bool, failed);
        QFETCH(QList<int>, requests);
        if (ownFails) {
            QVERIFY(m_sim.Inject({{"path", kListPath}, {"status", 500}, {"body", "busy"}}));
        }
        const QDate date = withDate ? QDate::currentDate() : QDate();
        m_pAlerts->StartRefresh(own, partner, date);
        QVERIFY(m_pAlerts->IsBusy());
        QVERIFY(WaitForReport());
        QVERIFY(!m_pAlerts->IsBusy());
        QCOMPARE(Reports(), QStringList{QString("OnRefreshFinished(%1,%2)").arg(failed).arg(Day(date))});
        const QList<int> sent{int(m_sim.Requests(kListPath).size()), int(m_sim.Requests(kDelListPath).size()),
                              int(m_sim.Requests(PartnerListPath()).size())};
        QCOMPARE(sent, requests);
        // The memomotion switch is off: no memomotion request.
        QCOMPARE(m_sim.Requests(kMemoPath).size(), 0);
        // Exactly one report: nothing follows.
        RoundTrip();
        QCOMPARE(Reports().size(), 1);
    }

    void noCamerasReportsAtOnce() {
        m_pAlerts->StartRefresh(0, 0, QDate::currentDate());
        QCOMPARE(m_log, QStringList{"OnRefreshFinished(0," + Day(QDate::currentDate()) + ")"});
        QVERIFY(!m_pAlerts->IsBusy());
        RoundTrip();
        QCOMPARE(m_sim.Requests().size(), 0);
    }

    void busyIgnoresRefreshAndListButAnswersDays() {
        QVERIFY(m_sim.Inject({{"path", kListPath}, {"delay_ms", 1200}}));
        const QDate date = QDate::currentDate();
        m_pAlerts->StartRefresh(1, 0, date);
        m_pAlerts->StartRefresh(0, 1, QDate());
        m_pAlerts->GetAllAlertMsgList({kOwnCamera}, {}, {1}, date);
        m_pAlerts->GetAllAlertMsgDate({kOwnCamera}, {}, {1});
        QTRY_VERIFY(!m_log.filter("OnGetAllAlertMsgDateResult(").isEmpty());
        QVERIFY(m_pAlerts->IsBusy());
        QVERIFY(WaitForReport());
        // The second start changed neither the counts nor the date.
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0," + Day(date) + ")"});
        QCOMPARE(m_sim.Requests(PartnerListPath()).size(), 0);
        QVERIFY(m_log.filter("OnGetAllAlertMsgResult").isEmpty());
        // Once idle, the list is answered, with the alert the refresh stored.
        m_pAlerts->GetAllAlertMsgList({kOwnCamera}, {}, {1}, date);
        QTRY_VERIFY(m_log.contains("OnGetAllAlertMsgResult(1)"));
    }

    void silentServerFailsTheChain() {
        QVERIFY(m_sim.Inject({{"path", PartnerListPath()}, {"delay_ms", kTransferTimeoutMs + 1500}}));
        m_pAlerts->StartRefresh(1, 1, QDate::currentDate());
        QVERIFY(WaitForReport(60000));
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(1," + Day(QDate::currentDate()) + ")"});
        QVERIFY(!m_pAlerts->IsBusy());
    }

    void mediaDeleteAndWatchedReachTheDoubles() {
        CMediaReceiver receiver;
        m_pAlerts->ConnectLoadAlertVideoImgResult(&receiver, SLOT(OnImage(QString, int, QImage)), true);
        m_pAlerts->ConnectDownloadAlertVideoResult(&receiver, SLOT(OnVideo(QString, int, QString)), true);
        const QString picture = m_sim.ApiBase() + "/media/none.jpg";
        // Expired items are answered with their code, unchanged through the worker and the controller.
        m_pAlerts->LoadAlertVideoImg(picture, "pw", uint(Now() - 10), true);
        m_pAlerts->DownloadAlertVideo(picture, 1, "pw", uint(Now() - 10), QDir::temp().filePath("clip.mp4"));
        QTRY_COMPARE(receiver.m_listResults.size(), 2);
        QCOMPARE(receiver.m_listResults, (QStringList{"image " + picture + " 3", "video " + picture + " 3"}));
        m_pAlerts->ConnectLoadAlertVideoImgResult(&receiver, SLOT(OnImage(QString, int, QImage)), false);
        m_pAlerts->LoadAlertVideoImg(picture, "pw", uint(Now() - 10), true);

        // A delete of an own alert reaches the viewer with its values.
        m_pAlerts->StartRefresh(1, 0, QDate());
        QVERIFY(WaitForReport());
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        alert.deviceId = kOwnCamera;
        alert.time = uint(AlertSecond());
        alert.type = 1;
        m_pAlerts->DeleteAlertMsg(0, alert);
        const QString expected = QString("OnDeleteAlertMsgResult(1,%1,%2,1)").arg(kOwnCamera).arg(alert.time);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.contains(expected), 20000);

        // A watched mark is stored by the worker.
        m_pAlerts->SetAlertMsgWatched(kOwnCamera, 12345, 2);
        QTRY_VERIFY(OwnRows(kUserId, "alarm_list_read_new").contains(kOwnCamera + "|12345"));
        QCOMPARE(receiver.m_listResults.size(), 2);
    }

    // A clip of another alert type stops a running memomotion download first. The memomotion's next
    // segment would be asked for well before the clip's delayed answer, so the clip's result finds it
    // never asked for when the download was stopped.
    void alertClipStopsTheMemomotionDownload() {
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs);
        CMediaReceiver receiver;
        m_pAlerts->ConnectDownloadAlertVideoResult(&receiver, SLOT(OnVideo(QString, int, QString)), true);
        const QString slowSegment = "/media/hls/clip60/seg1.ts";
        QVERIFY(m_sim.Inject({{"path", slowSegment}, {"delay_ms", 300}}));
        QVERIFY(m_sim.Inject({{"path", "/us/media/late.mp4"}, {"delay_ms", 1500}}));
        const QString memo = m_sim.Origin() + "/media/hls/clip60/index.m3u8";
        const QString memoPath = QDir::temp().filePath("memo-stopped.mp4");
        m_pAlerts->DownloadAlertVideo(memo, enum_alertmsg_type_memomotion, "", uint(Now() + 3600), memoPath);
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests(slowSegment).isEmpty(), 20000);

        const QString clip = m_sim.ApiBase() + "/media/late.mp4";
        m_pAlerts->DownloadAlertVideo(clip, 1, "pw", uint(Now() + 3600), QDir::temp().filePath("clip.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.m_listResults.size(), 1, 20000);
        QVERIFY2(receiver.m_listResults[0].startsWith("video " + clip + " "), qPrintable(receiver.m_listResults[0]));
        QVERIFY(m_sim.Requests("/media/hls/clip60/seg2.ts").isEmpty());
        RoundTrip();
        QCOMPARE(receiver.m_listResults.size(), 1);
        QFile::remove(memoPath);
    }

    // ---- memomotion store, with the switch on ----

    // No memomotion stored: from is the start of today - 2, whatever alerts of other types are stored; the
    // trim removes only memomotion rows at or before that second; then the latest memomotion moves from.
    void memomotionFromAndTrim() {
        const qint64 keep = MemoKeepStart();
        QVERIFY(m_sim.SetSection("memomotions", QJsonObject()));
        QVERIFY(Write({CreateOwnTable(), Insert("old-memo", 10, keep), Insert("old-alert", 1, keep - 100)}));
        m_pAlerts->SetMemomotionSyncForTest(true);
        m_pAlerts->StartRefresh(1, 0, QDate());
        QVERIFY(WaitForReport());
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0,null)"});
        QJsonArray requests = m_sim.Requests(kMemoPath);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.at(0)["query"].toString().contains(QString("&start_time=%1&").arg(keep)));
        const QStringList rows = TypedRows();
        QVERIFY(rows.filter("old-memo").isEmpty());
        QCOMPARE(rows.filter("old-alert").size(), 1);

        // A stored memomotion item moves from; a later alert of another type does not.
        const qint64 memo = Now() - 900;
        QVERIFY(Write({Insert("memo", 10, memo), Insert(kOwnCamera, 1, memo + 300)}));
        m_log.clear();
        QVERIFY(m_sim.ClearRequests());
        m_pAlerts->StartRefresh(1, 0, QDate());
        QVERIFY(WaitForReport());
        requests = m_sim.Requests(kMemoPath);
        m_pAlerts->SetMemomotionSyncForTest(false);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.at(0)["query"].toString().contains(QString("&start_time=%1&").arg(memo + 1)));
    }

    // The day's reconcile keeps a stored item that the day's list has (same camera and time) and removes the
    // others of that day.
    void memomotionDayMatch() {
        const QDate today = QDate::currentDate();
        const qint64 start = qMax(QDateTime(today, QTime(0, 0)).toSecsSinceEpoch() + 10, Now() - 3000);
        QVERIFY(m_sim.SetSection(
            "memomotions",
            QJsonObject{{QString::number(kUserId),
                         QJsonArray{QJsonObject{
                             {"devUid", kOwnCamera}, {"startTime", start}, {"endTime", start + 60}, {"id", 7}}}}}));
        QVERIFY(Write({CreateOwnTable(), Insert(kOwnCamera, 10, start), Insert(kOwnCamera, 10, start - 5)}));
        m_pAlerts->SetMemomotionSyncForTest(true);
        m_pAlerts->StartRefresh(1, 0, today);
        QVERIFY(WaitForReport());
        m_pAlerts->SetMemomotionSyncForTest(false);
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0," + Day(today) + ")"});
        QCOMPARE(m_sim.Requests(kMemoPath).size(), 2);
        const QStringList memos = TypedRows().filter("|10|");
        QCOMPARE(memos, QStringList{QString("%1|10|%2").arg(kOwnCamera).arg(start)});
    }

    // A full page that holds one odd element among alerts of the asked range: a row at 1970 (a camera whose
    // clock was reset), or an alert the client does not keep (a type without a code, a partner alert
    // without a valid address). The sync goes on below the oldest alert of the range. Every alert of the
    // service ends up stored once, the deleted list of a day is applied whole, and a day's list is never
    // taken as complete while older pages remain (which would remove stored alerts the service still has).
    void fullPageWithAnOddElement_data() {
        QTest::addColumn<QString>("list");  // "own", "partner" or "memo"
        QTest::addColumn<bool>("oneDay");
        QTest::addColumn<bool>("dropped");  // the odd element: an alert not kept, instead of a row at 1970
        QTest::newRow("own list, 1970") << "own" << false << false;
        QTest::newRow("partner list, 1970") << "partner" << false << false;
        QTest::newRow("memomotion list, 1970") << "memo" << false << false;
        QTest::newRow("own deleted list of a day, 1970") << "own" << true << false;
        QTest::newRow("partner list of a day, 1970") << "partner" << true << false;
        QTest::newRow("memomotion list of a day, 1970") << "memo" << true << false;
        QTest::newRow("own list, a type without a code") << "own" << false << true;
        QTest::newRow("partner list, no valid address") << "partner" << false << true;
        QTest::newRow("partner list of a day, no valid address") << "partner" << true << true;
    }
    void fullPageWithAnOddElement() {
        QFETCH(QString, list);
        QFETCH(bool, oneDay);
        QFETCH(bool, dropped);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        const bool memo = list == "memo";
        const QString camera = list == "partner" ? kPartnerCamera : kOwnCamera;
        const QString table = list == "partner" ? "alarm_rw" : "alarm_orbo";
        const int type = memo ? 10 : 1;
        qint64 first = QDateTime(QDate::currentDate().addDays(memo ? -2 : -6), QTime(0, 0)).toSecsSinceEpoch() + 60;
        qint64 last = Now() - 60;
        if (oneDay) {
            first = QDateTime(yesterday, QTime(0, 0)).toSecsSinceEpoch() + 60;
            last = QDateTime(yesterday, QTime(23, 0)).toSecsSinceEpoch();
        }
        // 150 alerts of the service, newest first, and the first page: the newest 99 and one at 1970.
        QList<qint64> seconds;
        for (int i = 0; i < 150; ++i) {
            seconds << last - (last - first) * i / 149;
        }
        auto item = [&](qint64 second, int id) -> QJsonObject {
            if (memo) {
                return {{"devUid", camera}, {"startTime", second}, {"endTime", second + 60}, {"id", id}};
            }
            if (list == "partner") {
                return {{"did", camera},
                        {"time", second},
                        {"value", R"(["v","i","vp","pp"])"},
                        {"urls", QJsonObject{{"i", QJsonObject{{"get_url", "https://h/p.jpg"},
                                                               {"out_time", double(Now() + 86400)}}}}}};
            }
            return {{"uid", camera}, {"type", 0}, {"sub_type", 1}, {"time", double(second) * 1000}, {"category", 0}};
        };
        QJsonArray service;
        QJsonArray page;
        QStringList stored;
        QStringList expected;
        for (int i = 0; i < seconds.size(); ++i) {
            QJsonObject fixture = memo ? item(seconds[i], i + 1)
                                       : QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", seconds[i]}};
            if (list == "partner") {
                fixture =
                    QJsonObject{{"time", seconds[i]}, {"picture", "alert_yard.jpg"}, {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}};
            }
            service.append(fixture);
            if (i < 99) {
                page.append(item(seconds[i], i + 1));
            }
            stored << Insert(camera, type, seconds[i], table);
            expected << QString("%1|%2").arg(camera).arg(seconds[i]);
        }
        page.append(item(5, 1000));
        if (dropped) {
            // Among the newest 100 of the service, where every page of the service holds it.
            const qint64 odd = seconds[49] - 1;
            service.append(list == "partner"
                               ? QJsonObject{{"time", odd}, {"picture", "alert_yard.jpg"}, {"out_time", 0}}
                               : QJsonObject{{"type", 1}, {"sub_type", 1}, {"time", odd}});
        }
        const QJsonObject reply = list == "partner" ? QJsonObject{{"code", 0}, {"result", page}}
                                                    : QJsonObject{{"code", "20000"}, {"data", page}};

        QVERIFY(m_sim.SetSection("alerts", QJsonObject()));
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject()));
        QVERIFY(m_sim.SetSection("memomotions", QJsonObject()));
        if (memo) {
            QVERIFY(m_sim.SetSection("memomotions", QJsonObject{{QString::number(kUserId), service}}));
        } else if (list == "partner") {
            QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject{{camera, service}}));
        } else if (oneDay) {
            QJsonArray deleted;
            for (const QJsonValue& alert : service) {
                QJsonObject entry = alert.toObject();
                entry.insert("uid", camera);
                deleted.append(entry);
            }
            QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject{{QString::number(kUserId), deleted}}));
        } else {
            QVERIFY(
                m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), QJsonObject{{camera, service}}}}));
        }
        if (oneDay) {
            // The day's alerts are stored already: the own ones were deleted on the service since, the others
            // are still there.
            QVERIFY(Write(QStringList{CreateOwnTable(table)} + stored));
        }
        const QString path = memo                ? kMemoPath
                             : list == "partner" ? PartnerListPath()
                             : oneDay            ? kDelListPath
                                                 : kListPath;
        if (!dropped) {
            QVERIFY(m_sim.Inject({{"path", path}, {"json", reply}, {"count", 1}}));
        }
        if (!dropped && oneDay && list != "own") {
            // The total refresh asks the same list first: it is answered as usual (the newest injection
            // applies first), the day's first page is the one above.
            QVERIFY(m_sim.Inject({{"path", path}, {"delay_ms", 1}, {"count", 1}}));
        }

        m_pAlerts->SetMemomotionSyncForTest(memo);
        m_pAlerts->StartRefresh(list == "partner" ? 0 : 1, list == "partner" ? 1 : 0, oneDay ? yesterday : QDate());
        const bool bReported = WaitForReport();
        m_pAlerts->SetMemomotionSyncForTest(false);
        QVERIFY(bReported);
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0," + Day(oneDay ? yesterday : QDate()) + ")"});
        QStringList rows = OwnRows(kUserId, QString("%1 where type = '%2'").arg(table).arg(type));
        rows.sort();
        expected.sort();
        if (oneDay && list == "own") {
            expected.clear();
        }
        QCOMPARE(rows, expected);
    }

    // A refresh cut short after its first page (two pages of 100 and 50, the second held back by the
    // service) by the end of the process, the window or the session: the next refresh still stores every
    // alert of the seven days, as the service lists them.
    void interruptedRefreshLeavesNoGap_data() {
        QTest::addColumn<QString>("cut");
        QTest::newRow("process killed") << "kill";
        QTest::newRow("window closed") << "close";
        QTest::newRow("signed out and in again") << "signout";
    }
    void interruptedRefreshLeavesNoGap() {
        QFETCH(QString, cut);
        const qint64 oldest = QDateTime(QDate::currentDate().addDays(-6), QTime(0, 0)).toSecsSinceEpoch() + 60;
        const qint64 newest = Now() - 60;
        QJsonArray alerts;
        QStringList expected;
        for (int i = 0; i < 150; ++i) {
            const qint64 second = newest - (newest - oldest) * i / 149;
            alerts.append(QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", second}});
            expected << QString("%1|%2").arg(kOwnCamera).arg(second);
        }
        QVERIFY(m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), QJsonObject{{kOwnCamera, alerts}}}}));
        // The newest injection applies first: the first page is answered, the second held back.
        QVERIFY(m_sim.Inject({{"path", kListPath}, {"delay_ms", 4 * kTransferTimeoutMs}}));
        QVERIFY(m_sim.Inject({{"path", kListPath}, {"delay_ms", 1}, {"count", 1}}));

        if (cut == "kill") {
            QProcess child;
            qputenv(kRefreshChildVariable, m_sim.ApiBase().toUtf8());
            child.start(QCoreApplication::applicationFilePath(), {});
            qunsetenv(kRefreshChildVariable);
            QVERIFY(child.waitForStarted());
            QTRY_COMPARE_WITH_TIMEOUT(OwnRows(kUserId).size(), 100, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(kListPath).size(), 2, 10000);
            child.kill();
            QVERIFY(child.waitForFinished());
        } else {
            m_pAlerts->StartRefresh(1, 0, QDate());
            QTRY_COMPARE_WITH_TIMEOUT(OwnRows(kUserId).size(), 100, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(kListPath).size(), 2, 10000);
            if (cut == "close") {
                // The main window owns the controller: closing it destroys the controller.
                delete m_pAlerts;
                m_pAlerts = new CLogicAlertMsg;
            }
            // Signing in again (the same account or another) hands the controller the user.
            m_pAlerts->SetUserId(kUserId);
        }
        QCOMPARE(OwnRows(kUserId).size(), 100);
        QVERIFY(m_sim.ClearInjections());
        m_pAlerts->StartRefresh(1, 0, QDate());
        QVERIFY(WaitForReport());
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0,null)"});
        QStringList rows = OwnRows(kUserId);
        rows.sort();
        expected.sort();
        QCOMPARE(rows, expected);
    }

    // A memomotion server that answers a full page outside the asked range is not asked again and again;
    // the times of the memomotion refresh come from the application's clock.
    void memomotionPageThatDoesNotGoBack() {
        QJsonArray items;
        for (int i = 0; i < 100; ++i) {
            items.append(QJsonObject{{"devUid", kOwnCamera}, {"startTime", Now() - 1000 - i}, {"id", i + 1}});
        }
        QVERIFY(m_sim.Inject({{"path", kMemoPath}, {"json", QJsonObject{{"code", "20000"}, {"data", items}}}}));
        m_pAlerts->SetMemomotionSyncForTest(true);
        m_pAlerts->StartRefresh(1, 0, QDate());
        const bool bReported = WaitForReport();
        m_pAlerts->SetMemomotionSyncForTest(false);
        QVERIFY(bReported);
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(1,null)"});
        QCOMPARE(m_sim.Requests(kMemoPath).size(), 2);
        QVERIFY(TypedRows().filter("|10|").isEmpty());
    }

    void memomotionTimesFromTheClock() {
        // A clock two days and an hour behind the machine's.
        const qint64 clockSecond = Now() - 2 * 86400 - 3600;
        g_i64ClockMs = clockSecond * 1000;
        globalSetClockFunc(&SteppedClock);
        QVERIFY(m_sim.SetSection("memomotions", QJsonObject()));
        m_pAlerts->SetMemomotionSyncForTest(true);
        m_pAlerts->StartRefresh(1, 0, QDate());
        const bool bReported = WaitForReport();
        m_pAlerts->SetMemomotionSyncForTest(false);
        globalSetClockFunc(nullptr);
        QVERIFY(bReported);
        const QJsonArray requests = m_sim.Requests(kMemoPath);
        QCOMPARE(requests.size(), 1);
        const QDate clockDay = QDateTime::fromSecsSinceEpoch(clockSecond).date();
        const QString query = requests.at(0)["query"].toString();
        QVERIFY2(query.contains(QString("&start_time=%1&end_time=%2&")
                                    .arg(QDateTime(clockDay.addDays(-2), QTime(0, 0)).toSecsSinceEpoch())
                                    .arg(clockSecond)),
                 qPrintable(query));
    }

    // The page's list and day queries of a sign-in that ends before the worker answered them: their answers
    // belong to nobody, and the page of the next sign-in (the same user's) hears only its own queries.
    void queriesOfAnEndedSignInReachNoPage() {
        const QDate date = QDate::currentDate();
        m_pAlerts->StartRefresh(1, 0, date);
        QVERIFY(WaitForReport());
        m_log.clear();
        m_pAlerts->GetAllAlertMsgList({kOwnCamera}, {}, {1}, date);
        m_pAlerts->GetAllAlertMsgDate({kOwnCamera}, {}, {1});
        emit CQZUserInfoMgr::GetInstance()->signal_SignInEnded();
        m_pAlerts->SetUserId(kUserId);
        m_pAlerts->GetAllAlertMsgList({}, {}, {1}, date);
        m_pAlerts->GetAllAlertMsgDate({}, {}, {1});
        QTRY_VERIFY(m_log.contains("OnGetAllAlertMsgDateResult(0)"));
        QCOMPARE(m_log, (QStringList{"OnGetAllAlertMsgResult(0)", "OnGetAllAlertMsgDateResult(0)"}));
        // The next sign-in's queries find the alert the refresh stored.
        m_pAlerts->GetAllAlertMsgList({kOwnCamera}, {}, {1}, date);
        QTRY_VERIFY(m_log.contains("OnGetAllAlertMsgResult(1)"));
    }

    // A new account while the previous one's page is delayed: the previous chain is abandoned, the new
    // account's refresh runs, and its file holds only its own alerts.
    void accountChangeAbandonsTheChain() {
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        QJsonObject second{{"userid", kSecondUserId},
                           {"email", "second@lumadesk.test"},
                           {"password", "Second-2026"},
                           {"name", "Second"},
                           {"mobile", ""},
                           {"img", ""},
                           {"token", kSecondToken},
                           {"token_secret", kSecondSecret}};
        accounts.append(second);
        QVERIFY(m_sim.SetSection("accounts", accounts));
        QJsonObject alerts = m_sim.Section("alerts").toObject();
        alerts.insert(
            QString::number(kSecondUserId),
            QJsonObject{{kSecondCamera, QJsonArray{QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", Now() - 300}}}}});
        QVERIFY(m_sim.SetSection("alerts", alerts));
        QFile::remove(globalGetAlertMsgDbPath(kSecondUserId));

        QVERIFY(m_sim.Inject({{"path", kListPath}, {"delay_ms", 1500}}));
        m_pAlerts->StartRefresh(1, 0, QDate());
        QTRY_COMPARE(m_sim.Requests(kListPath).size(), 1);
        // Sign-out and sign-in of the second account.
        SignIn(kSecondUserId, kSecondToken, kSecondSecret);
        m_pAlerts->SetUserId(kSecondUserId);
        QVERIFY(!m_pAlerts->IsBusy());
        QVERIFY(m_sim.ClearInjections());
        m_pAlerts->StartRefresh(1, 0, QDate());
        QVERIFY(WaitForReport());
        QCOMPARE(Reports(), QStringList{"OnRefreshFinished(0,null)"});
        // The first account's delayed request was withdrawn; its time has passed by now in any case.
        RoundTrip();
        QCOMPARE(Reports().size(), 1);
        const QStringList rows = OwnRows(kSecondUserId);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().startsWith(kSecondCamera + "|"));

        SignIn(kUserId, "tk-demo-7f41c2d98e5a4b36", "ts-demo-0c9e2b7a51d84f63");
        m_pAlerts->SetUserId(kUserId);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kRefreshChildVariable)) {
        return RunRefreshChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestLogicAlertMsg test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logicalertmsg.moc"
