// The analytics request form and the event tracker against the simulated service's analytics sink.
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "AnalyticsSink.h"
#include "DARequest.h"
#include "GlobalClock.h"
#include "LumadeskDA.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "ResidentMemory.h"
#include "http/ClientTls.h"
#include "session/QZUserInfoMgr.h"

namespace {
// Milliseconds since the epoch, as the code under test sees them once FakeClock is installed. No
// test puts the value back, so each test starts where the one before it stopped; expectations must
// therefore rest on differences such as 1200 or 3000, not on absolute times.
qint64 s_i64Now = 0;
qint64 FakeClock() {
    return s_i64Now;
}

// The item names in the order the sink must receive them. They are compared as lists, so a swapped
// pair fails just as a missing name does. A camera event has "csn" between the common names and
// "data"; "data" is last in both forms.
const QStringList kCommonNames{"cid", "p", "ov", "an", "ul", "av", "sr", "v", "uid", "uid2"};
const QStringList kPlainNames = kCommonNames + QStringList{"data"};
const QStringList kCameraNames = kCommonNames + QStringList{"csn", "data"};

// Lower-case hex digest, 32 characters, the form in which "uid" is expected for a signed-in user.
QString Md5Text(const QByteArray& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}
}  // namespace

// Some tests build a request address by hand and send it with SendRaw; the others drive the
// CLumadeskDA singleton. Both kinds then read back what the simulated service recorded. The
// singleton, the user info manager and the clock live as long as the process, so init() has to
// bring them to a known state before each data row.
class TestLumadeskDA : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;
    // Handed by address to the camera state double, so it has to live as long as that double is in
    // use.
    QStringList m_listCalls;
    CRecordingCameraStateMgr* m_pStates = nullptr;

    // Fills in all three identities whatever the kind is, and selects the account type last. A
    // wrong "uid2" therefore shows that the wrong identity was picked, not that one was missing.
    void SignIn(int iKind) {
        STRU_USER_INFO user;
        user.flag = true;
        user.userid = 4711;
        user.token = L"tok-secret-value";
        user.token_secret = L"tok-second-secret";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        STRU_QZLOGIC_WQ_USER_PROFILE partner;
        // Does not fit into 32 bits (the largest unsigned value is 4294967295), so an id narrowed
        // on its way into "uid2" would no longer match the expected text.
        partner.userId = 9000000001LL;
        CQZUserInfoMgr::GetInstance()->SetThirdPartyAuthInfo(partner);
        STRU_QZLOGIC_FACEBOOK_USER_PROFILE facebook;
        facebook.id = L"10203040";
        CQZUserInfoMgr::GetInstance()->SetFacebookUserInfo(facebook);
        CQZUserInfoMgr::GetInstance()->SetAccountType(iKind);
    }

    // Sends one address as the tracker does and waits for its reply.
    void SendRaw(const QUrl& url) {
        // The manager is local, so the reply must have finished before this method returns:
        // destroying the manager would end a request still under way. The reply is deleted first,
        // while its manager still exists.
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setSslConfiguration(globalMakeClientSslConfiguration());
        QNetworkReply* pReply = manager.get(request);
        QSignalSpy spy(pReply, &QNetworkReply::finished);
        // A failed check leaves only this helper, not the test that called it. The reply then goes
        // with the manager, which is its parent.
        QVERIFY(spy.wait(10000));
        QCOMPARE(pReply->error(), QNetworkReply::NoError);
        delete pReply;
    }

    // The sink's records once at least iCount have arrived (fewer after 10 s).
    QJsonArray WaitRecords(int iCount) {
        QJsonArray records;
        QDeadlineTimer deadline(10000);
        // The array that satisfied the condition is the one returned, so the sink is not read
        // again. The result can hold more than iCount records, which lets a caller's comparison
        // catch an extra one that has already arrived.
        while ((records = SinkRecords(m_sim)).size() < iCount && !deadline.hasExpired()) {
            // Runs the event loop while waiting; without it the client's own requests and replies
            // would make no progress.
            QTest::qWait(20);
        }
        return records;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        // The origin is known only after the service has started. The region directory must agree
        // with the path "/analytics/us/info.gif" that later tests use for injections and request
        // counts.
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        // Starting from the real time gives "ts" its 13 digits, which payloadResult checks for.
        // From the next line on, time moves only when a test adds to s_i64Now.
        s_i64Now = QDateTime::currentMSecsSinceEpoch();
        globalSetClockFunc(&FakeClock);
        m_pStates = new CRecordingCameraStateMgr(&m_listCalls);
        // TUTK-1 is the id whose engine differs from the "Raz" fallback, so it is the one that
        // proves the manager was really asked.
        m_pStates->m_mapP2PTypeNames.insert(QStringLiteral("TUTK-1"), QStringLiteral("Tutk"));
        m_pStates->m_mapP2PTypeNames.insert(QStringLiteral("RAZ-1"), QStringLiteral("Raz"));
        globalSetCameraStateMgr(m_pStates);
    }

    // The order matters. Events left open by the previous test are flushed and their requests
    // answered first; the sink is cleared last, so those cancelled reports cannot be counted in
    // the test about to run. The account is reset to signed out, which pageHomeOncePerProcess and
    // the first row of itemOrder rely on.
    void init() {
        CLumadeskDA::Instance()->FlushAllEvents();
        CLumadeskDA::Instance()->WaitForPendingRequests();
        QCOMPARE(CLumadeskDA::Instance()->PendingCount(), 0);
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        CQZUserInfoMgr::GetInstance()->SetUserInfo(STRU_USER_INFO());
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(ClearSink(m_sim));
    }

    // "uid" is the MD5 of the user id for each signed-in kind; "uid2" is a prefix chosen by the
    // account kind, followed by that kind's own id. For kind 2 that gives "morrow_" and
    // 9000000001, while "uid" still comes from 4711.
    void itemOrder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("uid2");
        const QString strMd5 = Md5Text("4711");
        // Both values are empty here, but the names must still be sent: itemOrder compares the
        // full name list for this row too.
        QTest::newRow("signed out") << 0 << QString() << QString();
        QTest::newRow("own") << 1 << strMd5 << QStringLiteral("quzen_4711");
        QTest::newRow("partner") << 2 << strMd5 << QStringLiteral("morrow_9000000001");
        QTest::newRow("facebook") << 3 << strMd5 << QStringLiteral("facebook_10203040");
    }

    void itemOrder() {
        QFETCH(int, kind);
        QFETCH(QString, uid);
        QFETCH(QString, uid2);
        // Kind 0 keeps the signed-out state that init() has set up.
        if (kind != 0) {
            SignIn(kind);
        }
        QUrl url;
        // The common items are put into the address here, and "data" is appended afterwards. This
        // order of calls is what puts "data" at the end of the recorded names.
        globalDABuildRequestUrl(&url);
        globalDAAddQueryItem(&url, QStringLiteral("data"),
                             globalDABuildEventJson(QStringLiteral("e"), QStringLiteral("Probe"), QString()));
        SendRaw(url);
        const QJsonObject record = WaitRecords(1).at(0).toObject();
        QCOMPARE(SinkNames(record), kPlainNames);
        const QJsonObject items = record.value(QStringLiteral("items")).toObject();
        QCOMPARE(items.value("uid").toString(), uid);
        // "uid2" travels as Base64, whose "+" and "/" must arrive as they were sent.
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(items.value("uid2").toString().toLatin1())), uid2);
        QCOMPARE(items.value("p").toString(), QStringLiteral("pc"));
        QCOMPARE(items.value("an").toString(), QStringLiteral("devedaririvaza"));
        QCOMPARE(items.value("v").toString(), QStringLiteral("1"));
        // The numbers depend on the machine running the test, so only the form is checked: two
        // whole numbers joined by a star, such as 1920*1080.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\*\\d+$")).match(items.value("sr").toString()).hasMatch());
        QCOMPARE(items.value("cid").toString(), globalDAGetClientId());
        QCOMPARE(SinkEntry(record).value("c").toString(), QStringLiteral("Probe"));
    }

    // A value with "+", "&", "=" and a blank arrives exactly as it was given.
    void valuesEncodedOnce() {
        // Each character used here breaks in its own way if the encoding is wrong. A bare "&"
        // would end the item early and a bare "+" could be read as a blank, while encoding twice
        // would turn "+" into "%252B", which arrives as the text "%2B".
        QUrl url;
        globalDABuildRequestUrl(&url);
        globalDAAddQueryItem(&url, QStringLiteral("csn"), QStringLiteral("a+b&c=d e/f"));
        globalDAAddQueryItem(&url, QStringLiteral("data"), QStringLiteral("{\"x\":\"1+1\"}"));
        SendRaw(url);
        const QJsonObject items = WaitRecords(1).at(0).toObject().value("items").toObject();
        QCOMPARE(items.value("csn").toString(), QStringLiteral("a+b&c=d e/f"));
        QCOMPARE(items.value("data").toString(), QStringLiteral("{\"x\":\"1+1\"}"));
    }

    // The rule behind the rows: with no pair or one pair, "cancel" is written as "false"; with two
    // or more it stays "cancel". "true" passes unchanged, and an empty result adds no member at
    // all, whatever the number of pairs.
    void payloadResult_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");  // "<none>" when "result" is absent
        QTest::newRow("0 pairs cancel") << 0 << "cancel"
                                        << "false";
        QTest::newRow("0 pairs true") << 0 << "true"
                                      << "true";
        QTest::newRow("1 pair cancel") << 1 << "cancel"
                                       << "false";
        QTest::newRow("2 pairs cancel") << 2 << "cancel"
                                        << "cancel";
        QTest::newRow("5 pairs cancel") << 5 << "cancel"
                                        << "cancel";
        QTest::newRow("0 pairs empty") << 0 << ""
                                       << "<none>";
        QTest::newRow("1 pair empty") << 1 << ""
                                      << "<none>";
        QTest::newRow("3 pairs empty") << 3 << ""
                                       << "<none>";
    }

    void payloadResult() {
        QFETCH(int, pairs);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        const QString t = QStringLiteral("n"), c = QStringLiteral("Ev");
        QString strText;
        // Picks the builder that takes this number of pairs. The default branch writes five pairs,
        // so a row with 4 would end there and fail, because the names expected below stop at k4.
        switch (pairs) {
        case 0:
            strText = globalDABuildEventJson(t, c, result);
            break;
        case 1:
            strText = globalDABuildEventJsonWithParam(t, c, "k1", "v1", result);
            break;
        case 2:
            strText = globalDABuildEventJsonWithParams(t, c, "k1", "v1", "k2", "v2", result);
            break;
        case 3:
            strText = globalDABuildEventJsonWithParams(t, c, "k1", "v1", "k2", "v2", "k3", "v3", result);
            break;
        default:
            strText = globalDABuildEventJsonWithParams(t, c, "k1", "v1", "k2", "v2", "k3", "v3", "k4", "v4", "k5", "v5",
                                                       result);
            break;
        }
        // The text must be compact JSON. None of the values passed in contains a blank, so one
        // found here would come from the formatting.
        QVERIFY(!strText.contains(' '));
        const QJsonObject entry =
            QJsonDocument::fromJson(strText.toUtf8()).object().value("data").toArray().at(0).toObject();
        // Collects the member names in the order they must be written; the pattern below is built
        // from this list, not from the parsed object, which does not keep the written order.
        QStringList listKeys{"t", "c", "ts"};
        for (int i = 1; i <= pairs; ++i) {
            listKeys << QStringLiteral("k%1").arg(i);
        }
        if (expected != QLatin1String("<none>")) {
            listKeys << QStringLiteral("result");
            QCOMPARE(entry.value("result").toString(), expected);
        }
        // Members in the order they were added.
        QString strPattern = QStringLiteral("^\\{\"data\":\\[\\{");
        QStringList listQuoted;
        for (const QString& strKey : listKeys) {
            // Takes a value up to the next comma or closing brace. This works because no value
            // used here contains either character.
            listQuoted << QStringLiteral("\"%1\":[^,}]+").arg(strKey);
        }
        strPattern += listQuoted.join(',') + QStringLiteral("\\}\\]\\}$");
        QVERIFY2(QRegularExpression(strPattern).match(strText).hasMatch(), qPrintable(strText));
        // "ts" is a plain 13-digit integer.
        QVERIFY2(QRegularExpression(QStringLiteral("\"ts\":\\d{13}[,}]")).match(strText).hasMatch(),
                 qPrintable(strText));
    }

    // The source decides which table applies. Source 1 translates full model names and source 0
    // translates the texts "1" to "6"; anything else comes back unchanged. The rows "partner 1
    // stays" and "own v1 text" give each source a model known to the other, to show that the
    // tables are not mixed.
    void modelCode_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("code");
        QTest::newRow("partner v1") << 1 << "tallow.camera.v1"
                                    << "K45";
        QTest::newRow("partner vz1") << 1 << "tallow.camera.vz1"
                                     << "Z57";
        QTest::newRow("partner other") << 1 << "tallow.camera.x9"
                                       << "tallow.camera.x9";
        QTest::newRow("partner 1 stays") << 1 << "1"
                                         << "1";
        QTest::newRow("own 1") << 0 << "1"
                               << "K45";
        QTest::newRow("own 2") << 0 << "2"
                               << "J73";
        QTest::newRow("own 3") << 0 << "3"
                               << "Q86";
        QTest::newRow("own 4") << 0 << "4"
                               << "Z57";
        QTest::newRow("own 5") << 0 << "5"
                               << "G94";
        QTest::newRow("own 6") << 0 << "6"
                               << "U38";
        QTest::newRow("own 7") << 0 << "7"
                               << "7";
        QTest::newRow("own empty") << 0 << ""
                                   << "";
        QTest::newRow("own v1 text") << 0 << "tallow.camera.v1"
                                     << "tallow.camera.v1";
    }

    void modelCode() {
        QFETCH(int, source);
        QFETCH(QString, model);
        QFETCH(QString, code);
        STRU_DEVICE_INFO device;
        device.uid = QStringLiteral("M-1");
        device.did = device.uid;
        device.source = source;
        device.model = model;
        // The lookup takes only a device id, so the device has to be staged and committed in the
        // user info manager before it. Clearing the pending map first keeps the commit to this
        // row's single device.
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{device.uid, device}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        QCOMPARE(globalDAGetModelCode(QStringLiteral("M-1")), code);
        // An unknown id gives an empty text. A known device with an empty model does too, as the
        // row "own empty" shows, so an empty code does not tell the two cases apart.
        QCOMPARE(globalDAGetModelCode(QStringLiteral("unknown")), QString());
        CQZUserInfoMgr::GetInstance()->ClearDeviceMaps();
    }

    void engineType() {
        globalSetCameraStateMgr(nullptr);
        // "Raz" is the answer when there is no manager as well as when the manager does not know
        // the id. TUTK-1 is used here because RAZ-1 would give the same text with and without a
        // manager.
        QCOMPARE(globalDAGetCameraEngineType(QStringLiteral("TUTK-1")), QStringLiteral("Raz"));
        // Put back before going on: connectSequence expects "Tutk" in "way", which comes from this
        // double.
        globalSetCameraStateMgr(m_pStates);
        QCOMPARE(globalDAGetCameraEngineType(QStringLiteral("unknown")), QStringLiteral("Raz"));
        QCOMPARE(globalDAGetCameraEngineType(QStringLiteral("TUTK-1")), QStringLiteral("Tutk"));
        QCOMPARE(globalDAGetCameraEngineType(QStringLiteral("RAZ-1")), QStringLiteral("Raz"));
    }

    // Only a connection that reached its first frame (result 0) reports a connect time; each of
    // the three results reports a status. The expected names are listed in sorted order because
    // the test sorts what arrived.
    void connectSequence_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("first frame") << 0 << QStringList{"CameraViewConnectTime:success", "CameraViewStatus:success"};
        QTest::newRow("failure") << 1 << QStringList{"CameraViewStatus:error_notconnect"};
        QTest::newRow("stopped") << 2 << QStringList{"CameraViewStatus:bad_closewindow"};
    }

    void connectSequence() {
        QFETCH(int, result);
        QFETCH(QStringList, events);
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartCameraViewConnect(QStringLiteral("TUTK-1"));
        // This step is the whole connect time. It is reported in milliseconds and as a text, hence
        // "1200" further down.
        s_i64Now += 1200;
        pDA->EndCameraViewConnect(QStringLiteral("TUTK-1"), result);
        const QJsonArray records = WaitRecords(events.size());
        // Requests travel on parallel connections: the sink sees them in any order.
        QStringList listArrived = SinkEvents(records);
        listArrived.sort();
        QCOMPARE(listArrived, events);
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            // "csn" sits between "uid2" and "data" on camera events.
            QCOMPARE(SinkNames(record), kCameraNames);
            QCOMPARE(record.value("items").toObject().value("csn").toString(), QStringLiteral("TUTK-1"));
            QCOMPARE(SinkEntry(record).value("way").toString(), QStringLiteral("Tutk"));
        }
        if (result == 0) {
            for (const QJsonValue& value : records) {
                const QJsonObject entry = SinkEntry(value.toObject());
                if (entry.value("c").toString() == QLatin1String("CameraViewConnectTime")) {
                    QCOMPARE(entry.value("v").toString(), QStringLiteral("1200"));
                    QCOMPARE(entry.keys().size(), 7);  // t c ts v way model result
                }
            }
        }
        // Ending the connection closes the timing event for all three results, including those
        // that send no connect time. Left open, it would show up in a later flush.
        QVERIFY(!pDA->OpenEventNames().contains(QStringLiteral("CameraViewConnectTime")));
    }

    void endWithoutStartSendsNothing() {
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        // Nothing has been started since init() flushed the tracker, so these four calls find no
        // open event. A report from one of them would join the marker's in the sink and break the
        // comparison with a list of exactly one event.
        pDA->EndCameraViewConnect(QStringLiteral("TUTK-1"), 0);
        pDA->EndCameraWatch(QStringLiteral("TUTK-1"));
        pDA->EndLoginPageTime();
        pDA->EndHomePageTime();
        // A marker request shows that everything before it has arrived.
        pDA->StartLoginPageTime();
        pDA->EndLoginPageTime();
        QCOMPARE(SinkEvents(WaitRecords(1)), QStringList{"PageOpen_HideLoginPage:success"});
    }

    // The second start replaces the first without reporting it. Started at T and again at T+5000,
    // ended at T+5700: the value is 700, not 5700, and there is a single record.
    void secondStartKeepsNewerTime() {
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartCameraWatch(QStringLiteral("RAZ-1"));
        s_i64Now += 5000;
        pDA->StartCameraWatch(QStringLiteral("RAZ-1"));
        s_i64Now += 700;
        pDA->EndCameraWatch(QStringLiteral("RAZ-1"));
        const QJsonArray records = WaitRecords(1);
        QCOMPARE(SinkEvents(records), QStringList{"CameraWatchDuration:success"});
        QCOMPARE(SinkEntry(records.at(0).toObject()).value("v").toString(), QStringLiteral("700"));
        QCOMPARE(SinkNames(records.at(0).toObject()), kCameraNames);
    }

    // Four events are open but only three are reported: the flush closes the connect timing of
    // TUTK-1 without sending anything. The other three share one start time, so each carries the
    // same 3000 ms.
    void flushSendsOpenEventsCancelled() {
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartStayOnTopTime();
        pDA->StartHomePageTime();
        pDA->StartCameraWatch(QStringLiteral("RAZ-1"));
        pDA->StartCameraViewConnect(QStringLiteral("TUTK-1"));
        s_i64Now += 3000;
        pDA->FlushAllEvents();
        QVERIFY(pDA->OpenEventNames().isEmpty());
        // Read before the event loop has run again, so no reply can have lowered the count yet.
        QCOMPARE(pDA->PendingCount(), 3);
        pDA->WaitForPendingRequests();
        QCOMPARE(pDA->PendingCount(), 0);  // ended by the last reply
        const QJsonArray records = WaitRecords(3);
        QStringList listEvents = SinkEvents(records);
        listEvents.sort();
        const QStringList listExpected{"CameraWatchDuration:cancel", "PageOpen_HideHomePage:cancel",
                                       "StayOnTopTime:cancel"};
        QCOMPARE(listEvents, listExpected);
        for (const QJsonValue& value : records) {
            QCOMPARE(SinkEntry(value.toObject()).value("v").toString(), QStringLiteral("3000"));
        }
        // Tiles that stop after the flush find nothing open.
        pDA->EndCameraViewConnect(QStringLiteral("TUTK-1"), 2);
        pDA->EndCameraWatch(QStringLiteral("RAZ-1"));
        pDA->StartLoginPageTime();
        pDA->EndLoginPageTime();
        // Three records from the flush and one from the login page marker. A report from either of
        // the two late ends would add to these four.
        QTRY_COMPARE_WITH_TIMEOUT(int(SinkRecords(m_sim).size()), 4, 10000);
    }

    void pageHomeOncePerProcess() {
        // The "already sent" flag belongs to the process, not to a test, so it has to be cleared
        // by hand to make this test independent of what ran before.
        CLumadeskDA::ResetPageHomeSentForTest();
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->SendPageHomeOnce();  // signed-out attempt: nothing, and the flag stays clear
        SignIn(enum_account_type_quzen);
        // The first call sends the report and sets the flag; the second must do nothing. With the
        // login page marker that makes two records.
        pDA->SendPageHomeOnce();
        pDA->SendPageHomeOnce();
        pDA->StartLoginPageTime();
        pDA->EndLoginPageTime();
        QTRY_COMPARE_WITH_TIMEOUT(int(SinkRecords(m_sim).size()), 2, 10000);
        const QStringList listExpected{"PageHome:success", "PageOpen_HideLoginPage:success"};
        QStringList listArrived = SinkEvents(SinkRecords(m_sim));
        listArrived.sort();
        QCOMPARE(listArrived, listExpected);
    }

    void noSecretInAnyQuery() {
        SignIn(enum_account_type_quzen);
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartHomePageTime();
        pDA->EndHomePageTime();
        const QJsonArray records = WaitRecords(1);
        // The raw query text is searched, not the parsed items, so an item under an unexpected
        // name is covered as well. The search strings consist of letters and hyphens, which
        // percent-encoding leaves as they are.
        const QString strQuery = records.at(0).toObject().value("query").toString();
        QVERIFY(!strQuery.contains(QStringLiteral("tok-secret-value")));
        QVERIFY(!strQuery.contains(QStringLiteral("tok-second-secret")));
        QVERIFY(!strQuery.contains(QStringLiteral("hmac")));
    }

    // The sink answers each report with a body far beyond a 1x1 picture, announced or chunked: the reply is
    // cut off as it arrives, so the client's memory grows by little more than what the kernel holds for the
    // connection.
    void oversizedReply_data() {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << false;
        QTest::newRow("chunked") << true;
    }
    void oversizedReply() {
        QFETCH(bool, chunked);
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/analytics/us/info.gif"}, {"fill_bytes", 256.0 * 1024 * 1024}, {"chunked", chunked}}));
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        // The peak is reset before the starting value is read, so the growth measured below
        // belongs to this reply and not to an earlier test.
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        // One event opened and then flushed gives exactly one request, without waiting for
        // anything else.
        pDA->StartStayOnTopTime();
        pDA->FlushAllEvents();
        QCOMPARE(pDA->PendingCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(pDA->PendingCount(), 0, 60000);
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        // The limit is 8 MiB plus what the kernel may hold for the socket, against a body of 256
        // MiB, or 262144 KiB. A client that kept the whole body would exceed it many times over.
        QVERIFY2(i64GrowthKiB < 8 * 1024 + globalSocketReadAheadKiB(),
                 qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
    }

    // A connection closed by the service as soon as a report has arrived ends that report: it is not sent
    // again, so the service holds each report at most once.
    void resetConnectionSendsOnce() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"reset", true}}));
        // Forgets earlier requests, so the count at the end covers only the two reports sent here.
        QVERIFY(m_sim.ClearRequests());
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartStayOnTopTime();
        pDA->StartHomePageTime();
        pDA->FlushAllEvents();
        QCOMPARE(pDA->PendingCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(pDA->PendingCount(), 0, 30000);
        // Two reports, two requests: a repeated one would raise this number. The sink stays empty
        // because a request that is reset is counted by the service but not recorded as a report.
        QCOMPARE(m_sim.Requests("/analytics/us/info.gif").size(), 2);
        QCOMPARE(SinkRecords(m_sim).size(), 0);
    }

    void exitWaitNothingPending() {
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        QCOMPARE(pDA->PendingCount(), 0);
        pDA->WaitForPendingRequests();  // returns without running a loop
        QCOMPARE(pDA->PendingCount(), 0);
    }

    void exitWaitEndsByTimer() {
        // The answer is held back for a minute, so the wait below has to end by its own time limit
        // and not by a reply.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"delay_ms", 60000}}));
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        // This request can outlive the test, and init() insists on a pending count of 0. A test
        // placed after this one would have to get rid of the request first.
        pDA->StartStayOnTopTime();
        pDA->FlushAllEvents();
        QCOMPARE(pDA->PendingCount(), 1);
        pDA->WaitForPendingRequests();
        // The timer ended the wait: the request is still unanswered.
        QCOMPARE(pDA->PendingCount(), 1);
        QVERIFY(m_sim.ClearInjections());
    }
};

QTEST_MAIN(TestLumadeskDA)
#include "tst_lumadeskda.moc"
