// The alert HTTP client against the simulated service: the request formats of both servers as the
// service logged them, the attempt counter over refusals, server errors, dropped connections and a
// silent server, the session end, the owner check of deletes, and logs free of tokens and passwords.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "LogSecrets.h"
#include "LogicAlertMsgFun.h"
#include "LogicAlertMsgHttp.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

// WriteClientConfig puts this into the client's configuration. dayListFailures delays its answers
// by 1500 ms more than this, so each of its tries runs into the timeout.
const int kTransferTimeoutMs = 3000;
const qint64 kUserId = 1000001;  // the default fixture's demo account
const wchar_t* const kToken = L"tk-demo-7f41c2d98e5a4b36";
const wchar_t* const kTokenSecret = L"ts-demo-0c9e2b7a51d84f63";
// A partner token with the characters that a half-encoded query would damage.
const QString kPartnerToken = "pt+demo/4f1b=8c2e==";
const QString kClientId = "lumadesk-desktop";  // Hosts/PartnerClientId of the build's client.conf
const QString kOwnCamera = "RAZ-100001-DEMOA";
const QString kSharedCamera = "RAZ-100009-SHARE";
const QString kPartnerCamera = "MW-DEMO-0001";

const QString kListPath = "/us/v2/alert/list";
const QString kDelListPath = "/us/v5/alert/del_list";
const QString kDeletePath = "/us/v4/alert/events";
// Under the partner's open API of the configuration (read once the test's configuration is written).
QString PartnerPath(const QString& strPath) {
    // A function and not a constant: globals are set up before initTestCase has written the
    // configuration, so a constant would be built from a value read too early.
    return QUrl(CClientConfig::GetInstance().GetValue("Hosts/PartnerOpenApi")).path() + '/' + strPath;
}

// The query items of a logged request, decoded once, in their order.
QList<QPair<QString, QString>> QueryItems(const QJsonValue& request) {
    QList<QPair<QString, QString>> items;
    // The text is split while still encoded. Decoding first would turn an encoded "&" or "="
    // inside a value, such as those at the end of the partner token, into separators.
    for (const QString& part : request["query"].toString().split('&', Qt::SkipEmptyParts)) {
        const int equal = part.indexOf('=');
        // fromPercentEncoding leaves a "+" as it is and does not make it a space, so a token
        // compared after decoding shows exactly which characters were sent.
        items.append({QUrl::fromPercentEncoding(part.left(equal).toUtf8()),
                      QUrl::fromPercentEncoding(part.mid(equal + 1).toUtf8())});
    }
    return items;
}

// Returns the first item of that name. A missing item and an empty value both give an empty text,
// so tests that care about presence compare QueryNames as well.
QString QueryValue(const QJsonValue& request, const QString& name) {
    for (const auto& item : QueryItems(request)) {
        if (item.first == name) {
            return item.second;
        }
    }
    return QString();
}

// The names keep the order of the request, so comparing the list also pins the order of the
// parameters.
QStringList QueryNames(const QJsonValue& request) {
    QStringList names;
    for (const auto& item : QueryItems(request)) {
        names << item.first;
    }
    return names;
}

// One comparison with QStringList(4, "DELETE") checks both the number of requests and that none of
// them changed its method on a retry.
QStringList Methods(const QJsonArray& requests) {
    QStringList methods;
    for (const QJsonValue& request : requests) {
        methods << request["method"].toString();
    }
    return methods;
}

// Real time in seconds: unlike the reader tests, this program does not install a fixed clock, and
// the times it puts into the service's data are relative to now.
qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

}  // namespace

// Drives one CLogicAlertMsgHttp against the simulated service. A test sets the service's data or
// injects a failure, attaches a spy, calls the client and waits for its signal; then it compares
// the signal's arguments with the requests the service logged and with the data it has left. The
// client, its connections and the service's data live through the whole run, so the order of the
// tests matters in places: ownRangeList needs the untouched fixture, and logsHoldNoSecret the logs
// of the others.
class TestLogicAlertMsgHttp : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // The registry and the client are created in initTestCase and not as plain members, because
    // the configuration, the service address and the user must be set first.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMain m_main;
    CLogicAlertMsgHttp* m_pHttp = nullptr;

    // Own alerts of the demo account at fixed seconds: two in second S (one of them shared by two types),
    // one a second later, and a shared camera's alert.
    qint64 m_iSecond = 0;

    void SetOwnAlerts() {
        // An hour back, so that the alerts, including the one a second later, lie in the past.
        // Tests use this second to name the alert they delete.
        m_iSecond = Now() - 3600;
        // Times are whole seconds, with the milliseconds in a field of their own: 640 and 10 put
        // two alerts into the same second. The section is replaced as a whole, so the fixture's
        // alerts of this account are gone afterwards.
        const QJsonObject cameras{
            {kOwnCamera, QJsonArray{QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", m_iSecond}, {"ms", 640}},
                                    QJsonObject{{"type", 0}, {"sub_type", 2}, {"time", m_iSecond}, {"ms", 10}},
                                    QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", m_iSecond + 1}}}},
            {kSharedCamera,
             QJsonArray{QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", m_iSecond}, {"category", 1}}}}};
        QVERIFY(m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), cameras}}));
        // Emptied so that ownDelete can count the entries its own deletion adds.
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject()));
    }

    int OwnAlertsLeft(const QString& strUid) {
        // Reads the service's data, not the client's view of it. A camera without an entry gives
        // an empty array and so 0.
        return m_sim.Section("alerts")[QString::number(kUserId)][strUid].toArray().size();
    }

    // Sets a fresh token struct with nothing but the access token filled in. sessionEnd uses it to
    // switch to a token the service does not know and back.
    void SetPartnerToken(const QString& strToken) {
        STRU_WQ_OAUTH_TOKEN token;
        token.access_token = strToken.toStdWString();
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);
    }

private slots:
    // The order matters. The service must run before its address is known, the configuration must
    // exist before PartnerPath or the client reads it, and the user, the tokens and the registered
    // main window are in place before the client is created.
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(kTransferTimeoutMs).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        g_strApiBaseUrl = m_sim.ApiBase();
        STRU_USER_INFO user;
        user.userid = kUserId;
        user.token = kToken;
        user.token_secret = kTokenSecret;
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        SetPartnerToken(kPartnerToken);
        // The service accepts just the partner tokens in this list. That makes "pt-unknown" in
        // sessionEnd an expired one without any injection.
        QVERIFY(m_sim.SetSection("partner_tokens", QJsonArray{kPartnerToken}));
        m_pRegistry = new CFakeInterfaceMgr;
        // The main window double records the calls made to it; sessionEnd counts the "Logout()"
        // entries.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_pHttp = new CLogicAlertMsgHttp;
    }

    void cleanupTestCase() {
        // The client goes before the registry it was created under, the reverse of initTestCase.
        // The main window double is a member and outlives both.
        delete m_pHttp;
        delete m_pRegistry;
    }

    void init() {
        // An injection without a count stays active, so it would also hit the next row. The
        // request log is emptied too, because the tests compare exact numbers of requests.
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        m_main.m_iMainPage = 1;
        m_main.ClearCalls();
    }

    // The default fixture's alerts of the last seven days, as the database worker will read them.
    void ownRangeList() {
        // Seven days are 604800 seconds. The text is kept because the signal must bring back the
        // very same "from".
        const QString from = QString::number(Now() - 7 * 86400);
        const QString to = QString::number(Now());
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(0, from, to, "100");
        // wait() runs the event loop and sees only signals that arrive while it does. The spy is
        // attached before the call, and the client answers later from the event loop, not inside
        // the slot.
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), 0);
        QCOMPARE(spy[0][2].toString(), from);

        const QJsonArray requests = m_sim.Requests(kListPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["method"].toString(), QString("GET"));
        // The service checks the hmac itself and logs its verdict, so the test needs no signing
        // code of its own.
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));
        // Pins the order of the parameters, the empty type and sub_type, and the hmac as the last
        // item. The expires value is in minutes: 1440 * 60 = 86400 seconds, the lifetime checked
        // on each row below.
        const QRegularExpression format(
            QString(
                "^seq=1&userid=1000001&type=&sub_type=&from=%1&to=%2&limit=100&fromDB=true&expires=1440&hmac=[^&]+$")
                .arg(from, to));
        QVERIFY2(format.match(requests[0]["query"].toString()).hasMatch(), qPrintable(requests[0]["query"].toString()));

        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        uint oldest = 0;
        QVERIFY(CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(spy[0][1].toString(), rows, oldest));
        // Counts the alerts of the default fixture. This holds only while no earlier test has
        // replaced the "alerts" section, so this test has to stay ahead of those that call
        // SetOwnAlerts.
        QCOMPARE(rows.size(), 10);
        for (const auto& row : rows) {
            QVERIFY(row.deviceId.startsWith("RAZ-1000"));
            QVERIFY(row.time >= from.toUInt());
            // The addresses live as long as the request asked: 1440 minutes.
            QVERIFY2(qAbs(qint64(row.videoExpire) - (Now() + 86400)) < 120,
                     qPrintable(QString::number(row.videoExpire)));
        }
    }

    void ownDeletedList() {
        const QDate day = QDate::currentDate();
        // The day is bounded in local time, from 00:00:00 to 23:59:59, the way a calendar day is
        // chosen by the user's clock.
        const qint64 start = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 end = QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch();
        // The first two lie within the day. The second has the pair (1,1), which has no known
        // type, and the third is 30 seconds before midnight and must be left out by the range.
        const QJsonArray deleted{QJsonObject{{"uid", kOwnCamera}, {"type", 0}, {"sub_type", 1}, {"time", start + 60}},
                                 QJsonObject{{"uid", kOwnCamera}, {"type", 1}, {"sub_type", 1}, {"time", start + 30}},
                                 QJsonObject{{"uid", kOwnCamera}, {"type", 0}, {"sub_type", 1}, {"time", start - 30}}};
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject{{QString::number(kUserId), deleted}}));
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult);
        m_pHttp->slot_updateonedaySendHttpGetDelOrNewMsg(0, QString::number(start), QString::number(end), "100", day);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy[0][0].toInt(), 0);
        // The day and the "from" come back unchanged, so the receiver can tell which request an
        // answer belongs to.
        QCOMPARE(spy[0][2].toDate(), day);
        QCOMPARE(spy[0][3].toString(), QString::number(start));

        const QJsonArray requests = m_sim.Requests(kDelListPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));
        // Unlike the alert list, this request has neither fromDB nor expires.
        const QRegularExpression format(
            QString("^seq=1&userid=1000001&type=&sub_type=&from=%1&to=%2&limit=100&hmac=[^&]+$").arg(start).arg(end));
        QVERIFY2(format.match(requests[0]["query"].toString()).hasMatch(), qPrintable(requests[0]["query"].toString()));

        QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW> rows;
        uint oldest = 0;
        QVERIFY(CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ(spy[0][1].toString(), rows, oldest));
        QCOMPARE(rows.size(), 2);
        // The reply starts with the newest entry: 60 seconds after midnight comes before 30.
        QCOMPARE(rows[0].time, uint(start + 60));
        QCOMPARE(rows[1].type, int(enum_alertmsg_type_unknown));
    }

    void partnerLists_data() {
        QTest::addColumn<bool>("oneDay");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("expectedLimit");
        QTest::newRow("range list") << false << "100"
                                    << "100";
        QTest::newRow("list of a day") << true << "100"
                                       << "100";
        // The limit arrives as text but is sent as a JSON number, so "abc" goes out as 0, and the
        // service then returns no alerts.
        QTest::newRow("limit not a number") << false << "abc"
                                            << "0";
    }
    void partnerLists() {
        QFETCH(bool, oneDay);
        QFETCH(QString, limit);
        QFETCH(QString, expectedLimit);
        // A whole day in the past, so the range cannot end in the future.
        const QDate day = QDate::currentDate().addDays(-1);
        const QString from = QString::number(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
        const QString to = QString::number(QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch());
        QSignalSpy spyRange(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        QSignalSpy spyDay(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult);
        // For the partner, both slots send the same request. They differ in the signal that
        // answers and in the day it carries, which is why the checks on the request below are
        // shared.
        if (oneDay) {
            m_pHttp->slot_updateonedaySendHttpGetDelOrNewMsg(1, from, to, limit, day);
            QVERIFY(spyDay.wait(10000));
            QCOMPARE(spyDay[0][0].toInt(), 1);
            QCOMPARE(spyDay[0][2].toDate(), day);
            QCOMPARE(spyDay[0][3].toString(), from);
        } else {
            m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(1, from, to, limit);
            QVERIFY(spyRange.wait(10000));
            QCOMPARE(spyRange[0][0].toInt(), 1);
            QCOMPARE(spyRange[0][2].toString(), from);
        }
        const QString json = oneDay ? spyDay[0][1].toString() : spyRange[0][1].toString();

        const QJsonArray requests = m_sim.Requests(PartnerPath("user/get_user_device_data"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["method"].toString(), QString("GET"));
        // No seq, userid or hmac here: the partner request is identified by its token and client
        // id.
        QCOMPARE(QueryNames(requests[0]), (QStringList{"accessToken", "clientId", "data"}));
        // The token's "+", "/" and "=" are encoded and arrive as they were.
        QVERIFY(
            requests[0]["query"].toString().startsWith("accessToken=" + QUrl::toPercentEncoding(kPartnerToken) + "&"));
        QCOMPARE(QueryValue(requests[0], "accessToken"), kPartnerToken);
        QCOMPARE(QueryValue(requests[0], "clientId"), kClientId);
        // The whole JSON text is compared, so the order of its members is pinned too. The end
        // comes before the start in it, hence "to" ahead of "from" in the arguments.
        QCOMPARE(
            QueryValue(requests[0], "data"),
            QString(
                R"({"limit":%1,"time_end":%2,"time_start":%3,"model":"tallow.camera.v1","type":"event","key":"motion"})")
                .arg(expectedLimit, to, from));

        // The service accepted the token: a success reply of the partner cloud.
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        uint oldest = 0;
        QVERIFY2(CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(json, rows, oldest), qPrintable(json));
        // The fixture's alert of yesterday, and its alert of 20 minutes ago when that was yesterday too
        // (a run in the first minutes after midnight).
        const bool bRecentYesterday = QDateTime::currentDateTime().addSecs(-1200).date() == day;
        // With a limit of 0 the reply is still a success, just without rows.
        QCOMPARE(rows.size(), expectedLimit == "0" ? 0 : (bRecentYesterday ? 2 : 1));
    }

    void ownDelete() {
        SetOwnAlerts();
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        // The last argument is not part of the request; it only comes back in the signal, as the 2
        // below shows.
        m_pHttp->DeleteAlertMsg(0, kOwnCamera, uint(m_iSecond), 2);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0], (QList<QVariant>{true, kOwnCamera, uint(m_iSecond), 2}));

        const QJsonArray requests = m_sim.Requests(kDeletePath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["method"].toString(), QString("DELETE"));
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));
        QCOMPARE(QueryNames(requests[0]), (QStringList{"seq", "userid", "events", "hmac"}));
        // The client takes seconds but the own server wants milliseconds: 1700000000 would be sent
        // as 1700000000000.
        QCOMPARE(QueryValue(requests[0], "events"),
                 QString(R"([{"uid":"%1","time":%2}])").arg(kOwnCamera).arg(m_iSecond * 1000));
        // The service matches by the second: both alerts of that second went, the later one stays.
        QCOMPARE(OwnAlertsLeft(kOwnCamera), 1);
        // Both alerts of the second have moved to the deleted list, matching the single one that
        // is left.
        QCOMPARE(m_sim.Section("alerts_deleted")[QString::number(kUserId)].toArray().size(), 2);
    }

    void partnerDelete() {
        const qint64 second = Now() - 600;
        // Two alerts five seconds apart. One must survive, which shows that the deletion goes by
        // the time and not by the camera alone.
        QVERIFY(m_sim.SetSection("partner_alerts",
                                 QJsonObject{{kPartnerCamera, QJsonArray{QJsonObject{{"time", second}},
                                                                         QJsonObject{{"time", second + 5}}}}}));
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        m_pHttp->DeleteAlertMsg(1, kPartnerCamera, uint(second), 1);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy[0], (QList<QVariant>{true, kPartnerCamera, uint(second), 1}));

        const QJsonArray requests = m_sim.Requests(PartnerPath("user/del_user_device_data_batch"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["method"].toString(), QString("POST"));
        QCOMPARE(QueryNames(requests[0]), (QStringList{"accessToken", "clientId", "data"}));
        // The partner takes the time in seconds, without the factor of 1000 that the own server's
        // request has.
        QCOMPARE(QueryValue(requests[0], "data"),
                 QString(R"([{"did":"%1","time":%2,"type":"event","key":"motion"}])").arg(kPartnerCamera).arg(second));
        QCOMPARE(m_sim.Section("partner_alerts")[kPartnerCamera].toArray().size(), 1);
    }

    // Another source kind sends nothing and answers nothing: only the own delete after it is seen.
    void otherKindSendsNothing() {
        SetOwnAlerts();
        // The last check counts requests to every path, so it must start from an empty log after
        // the set-up above.
        QVERIFY(m_sim.ClearRequests());
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        m_pHttp->DeleteAlertMsg(5, kOwnCamera, uint(m_iSecond), 1);
        // That nothing was sent cannot be waited for. This second deletion marks the end: when its
        // answer is the only signal and its request the only one logged, the call with kind 5 had
        // no effect.
        m_pHttp->DeleteAlertMsg(0, kOwnCamera, uint(m_iSecond + 1), 1);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][2].toUInt(), uint(m_iSecond + 1));
        QCOMPARE(m_sim.Requests().size(), 1);
    }

    // The service enforces the owner's right, which the client only shows by disabling the button.
    void deleteRefusedForOthersCameras_data() {
        QTest::addColumn<QString>("uid");
        QTest::newRow("shared camera") << kSharedCamera;
        QTest::newRow("unknown camera") << "RAZ-999999-NOONE";
    }
    void deleteRefusedForOthersCameras() {
        QFETCH(QString, uid);
        SetOwnAlerts();
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        m_pHttp->DeleteAlertMsg(0, uid, uint(m_iSecond), 1);
        QVERIFY(spy.wait(15000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), false);
        // A refusal is tried again like any other failure, so the service sees four deletions and
        // the caller gets one negative answer.
        QCOMPARE(Methods(m_sim.Requests(kDeletePath)), QStringList(4, "DELETE"));
        // The shared camera's alert is still in the service's data after all four tries.
        QCOMPARE(OwnAlertsLeft(kSharedCamera), 1);
    }

    void rangeListServerErrors() {
        // Without a count the injection answers every try, so the client uses up its four sends.
        QVERIFY(m_sim.Inject({{"path", kListPath}, {"status", 500}, {"body", "busy"}}));
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(0, "1700000000", "1700086399", "100");
        QVERIFY(spy.wait(15000));
        QCOMPARE(spy.size(), 1);
        // A failed list is reported with an empty text, while the kind and the "from" still come
        // back.
        QCOMPARE(spy[0], (QList<QVariant>{0, QString(), QString("1700000000")}));
        const QJsonArray requests = m_sim.Requests(kListPath);
        QCOMPARE(requests.size(), 4);
        for (const QJsonValue& request : requests) {
            // A retry repeats the request unchanged, including seq and hmac, and the service still
            // accepts the signature.
            QCOMPARE(request["query"].toString(), requests[0]["query"].toString());
            QCOMPARE(request["signature"].toString(), QString("good"));
        }
    }

    void deleteRefusals_data() {
        QTest::addColumn<int>("refusals");  // -1: every send
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("sends");
        QTest::newRow("three refusals, then accepted") << 3 << true << 4;
        QTest::newRow("refused four times") << -1 << false << 4;
    }
    void deleteRefusals() {
        QFETCH(int, refusals);
        QFETCH(bool, success);
        QFETCH(int, sends);
        SetOwnAlerts();
        // The reply arrives as valid JSON with a code other than "20000", so this tests a refusal
        // by the service and not a broken transfer.
        QJsonObject injection{{"path", kDeletePath}, {"method", "DELETE"}, {"json", QJsonObject{{"code", "50000"}}}};
        // The count is left out for -1, which makes the injection apply to every send.
        if (refusals > 0) {
            injection.insert("count", refusals);
        }
        QVERIFY(m_sim.Inject(injection));
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        m_pHttp->DeleteAlertMsg(0, kOwnCamera, uint(m_iSecond), 1);
        QVERIFY(spy.wait(15000));
        // The three refusals before the accepted send must not be reported: the caller hears once,
        // with the final result.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0], (QList<QVariant>{success, kOwnCamera, uint(m_iSecond), 1}));
        QCOMPARE(Methods(m_sim.Requests(kDeletePath)), QStringList(sends, "DELETE"));
        QFile log(globalGetLogsDir() + "alertmsglogic.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The refused code stands in brackets at the end of the logged line.
        QVERIFY(log.readAll().contains("CLogicAlertMsgHttp::DealDeleteAlertMsgQZ: lstrVal != 20000(50000)"));
    }

    // A failed deletion is sent again by the logic, up to its four sends, and by nothing else: a connection
    // closed once the deletion arrived (over the connection kept alive from the list asked just before) is
    // one send.
    void partnerDeleteRetriedAsPost_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("sends");
        QTest::addColumn<bool>("success");
        // Two failures from the count, then a third send that the service carries out.
        QTest::newRow("server error") << QJsonObject{{"status", 500}, {"body", "busy"}, {"count", 2}} << 3 << true;
        QTest::newRow("refused") << QJsonObject{{"json", QJsonObject{{"code", 5}}}, {"count", 2}} << 3 << true;
        QTest::newRow("dropped connection") << QJsonObject{{"drop", true}, {"count", 2}} << 3 << true;
        // No count, so all four sends are cut off. The alert must still be there afterwards, which
        // the check of the service's data confirms.
        QTest::newRow("connection closed on arrival, every send") << QJsonObject{{"reset", true}} << 4 << false;
    }
    void partnerDeleteRetriedAsPost() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, sends);
        QFETCH(bool, success);
        const qint64 second = Now() - 600;
        QVERIFY(m_sim.SetSection("partner_alerts",
                                 QJsonObject{{kPartnerCamera, QJsonArray{QJsonObject{{"time", second}}}}}));
        QSignalSpy spyList(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        // This list opens the connection that the deletion is meant to reuse. It must have
        // finished before the deletion starts, or a second connection would be opened.
        m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(1, QString::number(second - 60), QString::number(second), "1");
        QVERIFY(spyList.wait(10000));
        fault.insert("path", PartnerPath("user/del_user_device_data_batch"));
        QVERIFY(m_sim.Inject(fault));
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        m_pHttp->DeleteAlertMsg(1, kPartnerCamera, uint(second), 1);
        QVERIFY(spy.wait(15000));
        QCOMPARE(spy[0][0].toBool(), success);
        const QJsonArray requests = m_sim.Requests(PartnerPath("user/del_user_device_data_batch"));
        QCOMPARE(Methods(requests), QStringList(sends, "POST"));
        // The last send carries the same query as the first, so the retries ask for the same
        // alert.
        QCOMPARE(requests[sends - 1]["query"].toString(), requests[0]["query"].toString());
        QCOMPARE(m_sim.Section("partner_alerts")[kPartnerCamera].toArray().size(), success ? 0 : 1);
        const QJsonArray lists = m_sim.Requests(PartnerPath("user/get_user_device_data"));
        QCOMPARE(lists.size(), 1);
        // Equal client ports show that the first deletion really went over the list's connection.
        // Without this the test could pass on a new connection and miss the case it is for.
        QCOMPARE(requests[0]["client_port"], lists[0]["client_port"]);
    }

    // The client tries a list or a deletion four times itself, and each try goes out once: a connection that
    // closes as soon as the request arrived, every time, is four requests and one failure.
    void everyTryCutGoesOutOnce_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::newRow("own range list") << "own range" << kListPath << "GET";
        QTest::newRow("partner range list") << "partner range" << PartnerPath("user/get_user_device_data") << "GET";
        QTest::newRow("own deleted list of a day") << "own day" << kDelListPath << "GET";
        QTest::newRow("partner list of a day") << "partner day" << PartnerPath("user/get_user_device_data") << "GET";
        QTest::newRow("own delete") << "own delete" << kDeletePath << "DELETE";
        QTest::newRow("partner delete") << "partner delete" << PartnerPath("user/del_user_device_data_batch") << "POST";
    }
    void everyTryCutGoesOutOnce() {
        QFETCH(QString, request);
        QFETCH(QString, path);
        QFETCH(QString, method);
        // No count: every connection for this path is closed as soon as its request has arrived.
        QVERIFY(m_sim.Inject({{"path", path}, {"reset", true}}));
        const QDate day = QDate::currentDate();
        QSignalSpy spyRange(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        QSignalSpy spyDay(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult);
        QSignalSpy spyDelete(m_pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult);
        // The start of the row's text gives the server, 0 for own and 1 for partner, and its end
        // gives the call: "partner day" is the day list with kind 1.
        const int kind = request.startsWith("own") ? 0 : 1;
        if (request.endsWith("range")) {
            m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(kind, "1700000000", "1700086399", "100");
        } else if (request.endsWith("day")) {
            m_pHttp->slot_updateonedaySendHttpGetDelOrNewMsg(kind, "1700000000", "1700086399", "100", day);
        } else {
            m_pHttp->DeleteAlertMsg(kind, kind == 0 ? kOwnCamera : kPartnerCamera, 1700000000, 1);
        }
        // Just one of the three spies gets a signal, so their sizes are added instead of choosing
        // the one to wait for.
        QTRY_COMPARE_WITH_TIMEOUT(spyRange.size() + spyDay.size() + spyDelete.size(), 1, 20000);
        if (!spyDelete.isEmpty()) {
            QCOMPARE(spyDelete[0][0].toBool(), false);
        } else {
            // Both list signals have the reply's text at position 1, so one check serves either
            // spy. Empty means failure.
            QCOMPARE((spyRange.isEmpty() ? spyDay : spyRange)[0][1].toString(), QString());
        }
        // If the network layer repeated a request by itself, the service would log more than
        // DEF_ALERTMSG_HTTP_MAX_SENDS entries here.
        QCOMPARE(Methods(m_sim.Requests(path)), QStringList(DEF_ALERTMSG_HTTP_MAX_SENDS, method));
    }

    // Transport failures of the lists of a day end with an empty text, the day and the from.
    void dayListFailures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("own, dropped connection") << 0 << kDelListPath << QJsonObject{{"drop", true}};
        // The answer comes after 3000 + 1500 = 4500 ms, later than the client's timeout of 3000
        // ms, so every try ends without a reply.
        QTest::newRow("partner, silent server")
            << 1 << PartnerPath("user/get_user_device_data") << QJsonObject{{"delay_ms", kTransferTimeoutMs + 1500}};
        // The transfer itself succeeds, but a body that is not JSON counts as a failed try. After
        // four of them the client reports an empty text and does not hand on the "<html>".
        QTest::newRow("own, not JSON") << 0 << kDelListPath
                                       << QJsonObject{{"body", "<html>"}, {"content_type", "text/html"}};
    }
    void dayListFailures() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QJsonObject, fault);
        fault.insert("path", path);
        QVERIFY(m_sim.Inject(fault));
        const QDate day = QDate::currentDate();
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult);
        m_pHttp->slot_updateonedaySendHttpGetDelOrNewMsg(kind, "1700000000", "1700086399", "100", day);
        // Room for four tries at the full delay, 4 * 4500 ms, plus 5000 ms: 23 seconds in all.
        QVERIFY(spy.wait(4 * (kTransferTimeoutMs + 1500) + 5000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0], (QList<QVariant>{kind, QString(), day, QString("1700000000")}));
        QCOMPARE(m_sim.Requests(path).size(), 4);
    }

    // An expired session signs out once, and the reply still reaches the database worker.
    void sessionEnd_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("oneDay");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("logouts");
        QTest::addColumn<QString>("code");
        // The first two rows end the session, each by the code of its own server. The list of
        // deleted alerts passes on the same "20202" without a logout.
        QTest::newRow("own range list") << 0 << false << kPartnerToken << 1 << R"("code":"20202")";
        QTest::newRow("partner range list") << 1 << false << "pt-unknown" << 1 << R"("code":-13)";
        QTest::newRow("own deleted list") << 0 << true << kPartnerToken << 0 << R"("code":"20202")";
    }
    void sessionEnd() {
        QFETCH(int, kind);
        QFETCH(bool, oneDay);
        QFETCH(QString, token);
        QFETCH(int, logouts);
        QFETCH(QString, code);
        SetPartnerToken(token);
        // The partner row also injects on the own list's path, which it does not ask for. Its -13
        // comes from the service itself, because the token is unknown there.
        const QString path = oneDay ? kDelListPath : kListPath;
        QVERIFY(m_sim.Inject({{"path", path}, {"json", QJsonObject{{"code", "20202"}, {"msg", "session expired"}}}}));
        QSignalSpy spyRange(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        QSignalSpy spyDay(m_pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult);
        if (oneDay) {
            m_pHttp->slot_updateonedaySendHttpGetDelOrNewMsg(kind, "1700000000", "1700086399", "100",
                                                             QDate(2023, 11, 15));
            QVERIFY(spyDay.wait(10000));
        } else {
            m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(kind, "1700000000", "1700086399", "100");
            QVERIFY(spyRange.wait(10000));
        }
        // Put back before the checks that follow, because a failed check leaves the function at
        // once and the later tests need the accepted token.
        SetPartnerToken(kPartnerToken);
        QCOMPARE(m_main.Calls().count("Logout()"), logouts);
        const QString json = oneDay ? spyDay[0][1].toString() : spyRange[0][1].toString();
        // The reply's text is passed on as received, code included, and not replaced by an empty
        // text as after a failed transfer.
        QVERIFY2(json.contains(code), qPrintable(json));
        QCOMPARE(spyRange.size() + spyDay.size(), 1);
    }

    // Last: nothing the tests above sent or received left a token, a password or a signature in a log.
    void logsHoldNoSecret() {
        // Proves that there are logs to search. Without it, an empty or wrong directory would pass
        // as holding no secret.
        QVERIFY(globalFilesText({QDir::homePath()}).contains("v2/alert/list"));  // the logs are there
        // The partner token is searched in both forms, since a logged address would contain the
        // percent-encoded one and not the plain text.
        const QStringList secrets{kPartnerToken,
                                  QString::fromLatin1(QUrl::toPercentEncoding(kPartnerToken)),
                                  QString("Vk3p9QmZ2xR7tL4c"),
                                  QString("Pq8w2Ey6Rt1Yu5Io"),
                                  QString("Zx7c4Vb1Nm8As5Df"),
                                  QString::fromWCharArray(kToken),
                                  QString::fromWCharArray(kTokenSecret)};
        // The pattern finds "Signature=" unless three asterisks follow: "Signature=***" passes,
        // "Signature=ab" is reported. An empty result means that neither a secret nor such a
        // signature was found.
        const QString error = globalFindSecretInFiles({QDir::homePath()}, secrets, {"*.log"},
                                                      QRegularExpression("Signature=(?!\\*\\*\\*)"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// Qt Test runs the private slots in the order of their declaration, which is what keeps
// logsHoldNoSecret last. New tests belong above it, so that their log lines are searched too.
QTEST_MAIN(TestLogicAlertMsgHttp)
#include "tst_logicalertmsghttp.moc"
