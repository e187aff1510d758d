// The analytics manager against the simulated service's analytics sink, with a stepped clock: the
// entries of the one-off events, the one-minute batch, the timed sessions and the exit report.
#include <QApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

#include "AnalyticsSink.h"
#include "DARequest.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "ResidentMemory.h"
#include "session/QZUserInfoMgr.h"

namespace {
// Milliseconds since the epoch, shared by all tests in this file. Some tests move it backwards to
// imitate a clock that was set back, so nothing here may assume that it only grows.
qint64 s_i64Now = 0;
qint64 FakeClock() {
    return s_i64Now;
}

// One manager serves the whole process. Sessions, queued entries and once-only flags would carry
// over from test to test, which is why init() resets it.
CQZClientDAMgr* Mgr() {
    return CQZClientDAMgr::Instance();
}

// The raw "data" item of a record.
QString DataItem(const QJsonObject& record) {
    // The text as it was sent. It is needed wherever the order of members or the difference
    // between 3 and "3" matters, since a parsed QJsonObject does not keep the written order.
    return record.value("items").toObject().value("data").toString();
}

// The entries of a record's "data".
QJsonArray Entries(const QJsonObject& record) {
    // The outer "data" is the decoded item and the inner one the array inside it. For a missing or
    // malformed item the result is an empty array.
    return record.value("data").toObject().value("data").toArray();
}

// The member names of every entry of a raw "data" text, in the order they were written.
QList<QStringList> MemberOrder(const QString& strData) {
    QList<QStringList> list;
    // Matches only a brace directly followed by "t", so the outer object, which begins with
    // "data", is passed over and an empty batch gives an empty list. Entries hold no nested
    // braces, which lets the match stop at the first closing one.
    const QRegularExpression entry(QStringLiteral("\\{(\"t\"[^{}]*)\\}"));
    // A name is a quoted text at the start or after a comma, followed by a colon. From
    // "t":"n","c":"AppExit","ts":1 it takes t, c and ts; the quoted values are skipped because no
    // colon follows them.
    const QRegularExpression key(QStringLiteral("(?:^|,)\"([^\"]+)\":"));
    auto it = entry.globalMatch(strData);
    while (it.hasNext()) {
        // The capture leaves out the braces, so the first name stands at the very start of the
        // text, where the key pattern looks for it.
        const QString strBody = it.next().captured(1);
        QStringList listKeys;
        auto keys = key.globalMatch(strBody);
        while (keys.hasNext()) {
            listKeys << keys.next().captured(1);
        }
        list << listKeys;
    }
    return list;
}

QStringList Names(const QJsonArray& entries) {
    QStringList list;
    for (const QJsonValue& value : entries) {
        list << value.toObject().value("c").toString();
    }
    return list;
}

typedef std::function<void()> typeAction;
}  // namespace

// Each test drives the single manager, steps the clock by hand and reads the entries back from the
// simulated service. Two kinds of reports are told apart throughout: those sent at once, whose
// values are texts, and those collected for the one-minute batch, whose values are numbers.
class TestQZClientDAMgr : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;
    QStringList m_listCalls;
    CRecordingCameraStateMgr* m_pStates = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CRecordingLiveView* m_pLiveView = nullptr;
    // Through this registry the manager finds the live view. Registering nullptr under the live
    // view's id stands for a window without that area, and the batch then reports no preferences.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // The rows of oneOffEntries_data carry only a text key; this table turns the key into the
    // calls to make. The keys here and the "action" column there must stay in step.
    QMap<QString, typeAction> m_mapActions;

    // Returns as soon as iCount records are there, or with fewer after 10 seconds. It suits tests
    // that know how many to expect; to show that nothing was sent, or nothing more, use
    // SettledRecords.
    QJsonArray WaitRecords(int iCount) {
        QJsonArray records;
        QDeadlineTimer deadline(10000);
        while ((records = SinkRecords(m_sim)).size() < iCount && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return records;
    }

    // Every record once each request sent so far has been answered (the sink records before it answers).
    QJsonArray SettledRecords() {
        QDeadlineTimer deadline(10000);
        // Counting unanswered requests gives a definite end even when no record is expected. With
        // no request under way the loop is skipped and the sink is read straight away.
        while (Mgr()->GetUnansweredCount() > 0 && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return SinkRecords(m_sim);
    }

    // The batch sent now, as its record.
    QJsonObject Batch() {
        // Reads the first record in the sink, so the sink has to be empty beforehand: a test that
        // sends a second batch calls ClearSink in between. If nothing arrives the result is an
        // empty object, whose data text is empty and so differs from that of an empty batch.
        Mgr()->SendOneMinuteRequest(false);
        const QJsonArray records = WaitRecords(1);
        return records.isEmpty() ? QJsonObject() : records.at(0).toObject();
    }

    void SetDevices(const QList<STRU_DEVICE_INFO>& listDevices) {
        typeDeviceInfoMap map;
        for (const STRU_DEVICE_INFO& device : listDevices) {
            // Keyed by uid, so of two devices with the same uid the later one stays. The map is
            // then staged and committed as a whole, replacing what an earlier test had staged.
            map[device.uid] = device;
        }
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(map);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }

    static STRU_DEVICE_INFO Device(const QString& strUid, int iSource, int iCategory, const QString& strModel) {
        STRU_DEVICE_INFO device;
        device.uid = strUid;
        // Both ids are set to the same text, so a test need not care which of the two a lookup
        // uses.
        device.did = strUid;
        device.source = iSource;
        device.category = iCategory;
        device.model = strModel;
        return device;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        // Starts from the real time, but from the next line on the clock stands still until a test
        // moves it. This is why "ts" can be compared for equality.
        s_i64Now = QDateTime::currentMSecsSinceEpoch();
        globalSetClockFunc(&FakeClock);
        // The batch timer stays out of the way: every batch here is sent by the test.
        globalSetTimerScale(1000);
        // The doubles all write into m_listCalls, which therefore has to outlive them.
        m_pStates = new CRecordingCameraStateMgr(&m_listCalls);
        m_pStates->m_mapP2PTypeNames.insert(QStringLiteral("TUTK-1"), QStringLiteral("Tutk"));
        m_pStates->m_mapP2PTypeNames.insert(QStringLiteral("RAZ-1"), QStringLiteral("Raz"));
        globalSetCameraStateMgr(m_pStates);
        m_pShows = new CRecordingCameraShowMgr(&m_listCalls);
        globalSetCameraShowMgr(m_pShows);
        // Created but not registered yet: a test that wants preferences in its batch registers it
        // for itself, and init() takes it out again.
        m_pLiveView = new CRecordingLiveView(&m_listCalls);
        m_pRegistry = new CFakeInterfaceMgr;

        // The actions use only Mgr() and the file-level clock, so they capture nothing and can be
        // stored here and run later from a data row.
        m_mapActions = {
            {"AppLaunch", [] { Mgr()->SendAppLaunch(); }},
            {"AppExit",
             [] {
                 Mgr()->SendAppLaunch();
                 // Durations are reported in whole seconds with the rest cut off: 5400 ms gives
                 // "5".
                 s_i64Now += 5400;
                 Mgr()->SendAppExit(false);
             }},
            {"ShowLoginPage", [] { Mgr()->SendShowLoginPage(); }},
            {"HideLoginPage",
             [] {
                 Mgr()->SendShowLoginPage();
                 s_i64Now += 3000;
                 Mgr()->SendHideLoginPage(false);
             }},
            {"ShowHomePage", [] { Mgr()->SendShowHomePage(); }},
            {"HideHomePage",
             [] {
                 Mgr()->SendShowHomePage();
                 s_i64Now += 61000;
                 Mgr()->SendHideHomePage(false);
             }},
            {"PCSystemInfo", [] { Mgr()->SendPCSystemInfo(); }},
            {"UserCameraGroupCount", [] { Mgr()->SendUserCameraGroupCount(4); }},
            {"VideoPauseReason", [] { Mgr()->SendVideoPauseReason(3); }},
            {"WatchCameraCountDuration",
             [] {
                 Mgr()->StartWatchCameraCount(QStringLiteral("7"));
                 // One millisecond short of 8 seconds, to tell cutting from rounding: the expected
                 // value is "7".
                 s_i64Now += 7999;
                 Mgr()->SendWatchCameraCountDuration(QStringLiteral("7"), 4, false);
             }},
            {"VideoShowDurationDetail",
             [] {
                 Mgr()->StartVideoShowDetail(QStringLiteral("TUTK-1"), QStringLiteral("1920x1080"),
                                             QStringLiteral("P2P"), true);
                 s_i64Now += 9000;
                 Mgr()->EndVideoShowDetail(QStringLiteral("TUTK-1"));
             }},
            {"VideoShowDurationDetail connect type",
             [] {
                 // Started without a connect type, which is filled in while the record is open, so
                 // the report says RELAY. The call for NONE-1 finds no record and must not create
                 // one, and the second end must not send again: the test demands exactly one
                 // report.
                 Mgr()->StartVideoShowDetail(QStringLiteral("RAZ-1"), QStringLiteral("640x360"), QString(), false);
                 Mgr()->SetVideoShowConnectType(QStringLiteral("RAZ-1"), QStringLiteral("RELAY"));
                 Mgr()->SetVideoShowConnectType(QStringLiteral("NONE-1"), QStringLiteral("LAN"));
                 s_i64Now += 2000;
                 Mgr()->EndVideoShowDetail(QStringLiteral("RAZ-1"));
                 Mgr()->EndVideoShowDetail(QStringLiteral("RAZ-1"));
             }},
            {"VideoShowDurationDetail restart",
             [] {
                 Mgr()->StartVideoShowDetail(QStringLiteral("RAZ-1"), QStringLiteral("1280x720"), QStringLiteral("LAN"),
                                             false);
                 s_i64Now += 4000;
                 // Sends the 4 seconds so far and opens a new record for the same device at once,
                 // which is why RAZ-1 is still listed on the next line.
                 Mgr()->RestartVideoShowDetail(QStringLiteral("RAZ-1"));
                 QCOMPARE(Mgr()->VideoShowDeviceIds(), QStringList{"RAZ-1"});
             }},
            {"CloudStorageDownloadDuration", [] { Mgr()->SendCloudStorageDownloadDuration(3600); }},
            {"CloudStorageDeleteDuration", [] { Mgr()->SendCloudStorageDeleteDuration(120); }},
            {"SendEvent", [] { Mgr()->SendEvent(QStringLiteral("btnClickMainFrameCloudStorageList"), QString()); }},
            {"SendEvent result",
             [] { Mgr()->SendEvent(QStringLiteral("CloudStorageBuyPayResult"), QStringLiteral("true")); }},
            {"SendEvent other result",
             [] { Mgr()->SendEvent(QStringLiteral("CloudStorageBuyPayResult"), QStringLiteral("no")); }},
            {"SendEventWithParam",
             [] {
                 Mgr()->SendEventWithParam(QStringLiteral("ShowADUI"), QStringLiteral("position"),
                                           QStringLiteral("MainTitle"), QString());
             }},
            {"GetDeviceListHttp success", [] { Mgr()->SendGetDeviceListHttp(QStringLiteral("qz"), true, QString()); }},
            {"GetDeviceListHttp failure",
             [] { Mgr()->SendGetDeviceListHttp(QStringLiteral("wq"), false, QStringLiteral("-1")); }},
        };
    }

    void cleanupTestCase() {
        // The global pointers are taken back before the objects behind them are deleted, so
        // nothing can reach a deleted double. The registry is deleted before the live view it may
        // still refer to.
        globalSetCameraShowMgr(nullptr);
        globalSetCameraStateMgr(nullptr);
        delete m_pRegistry;
        delete m_pLiveView;
        delete m_pShows;
        delete m_pStates;
        // Takes the fake clock out, so that code running after the tests no longer depends on it.
        globalSetClockFunc(nullptr);
    }

    void init() {
        // Requests of the previous test must be answered before the reset and before the sink is
        // cleared; a late one would otherwise be recorded among the reports of the new test.
        QTRY_COMPARE_WITH_TIMEOUT(Mgr()->GetUnansweredCount(), 0, 10000);
        Mgr()->ResetForTest();
        // With no live view registered the batch contains no preferences, which emptyBatch and the
        // other batch tests take for granted. The account is not reset here, so a test that signs
        // in has to sign out itself.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, nullptr);
        m_pShows->m_iShowMode = 0;
        m_pShows->m_bHasSingleView = false;
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(ClearSink(m_sim));
    }

    // "name" joins the members "t" and "c" with a colon. "members" must be complete and in order,
    // since the test compares the whole list; "values" may leave out what is not predictable or
    // not of interest.
    void oneOffEntries_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("members");  // after "t", "c", "ts"
        QTest::addColumn<QStringList>("values");   // "member=value" pairs
        QTest::newRow("AppLaunch") << "AppLaunch"
                                   << "e:AppLaunch" << QStringList() << QStringList();
        QTest::newRow("AppExit") << "AppExit"
                                 << "n:AppExit" << QStringList{"v"} << QStringList{"v=5"};
        QTest::newRow("ShowLoginPage") << "ShowLoginPage"
                                       << "e:ShowLoginPage" << QStringList() << QStringList();
        QTest::newRow("HideLoginPage") << "HideLoginPage"
                                       << "n:HideLoginPage" << QStringList{"v"} << QStringList{"v=3"};
        QTest::newRow("ShowHomePage") << "ShowHomePage"
                                      << "e:ShowHomePage" << QStringList() << QStringList();
        QTest::newRow("HideHomePage") << "HideHomePage"
                                      << "n:HideHomePage" << QStringList{"v"} << QStringList{"v=61"};
        // The processor and memory texts differ from machine to machine, so only "result" has a
        // fixed value here. Their form is checked in pcSystemInfoTexts.
        QTest::newRow("PCSystemInfo") << "PCSystemInfo"
                                      << "e:PCSystemInfo" << QStringList{"CPU", "Mem", "result"}
                                      << QStringList{"result=true"};
        QTest::newRow("UserCameraGroupCount") << "UserCameraGroupCount"
                                              << "e:UserCameraGroupCount" << QStringList{"v"} << QStringList{"v=4"};
        QTest::newRow("VideoPauseReason") << "VideoPauseReason"
                                          << "e:VideoPauseReason" << QStringList{"Reason"} << QStringList{"Reason=3"};
        QTest::newRow("WatchCameraCountDuration")
            << "WatchCameraCountDuration"
            << "n:WatchCameraCountDuration" << QStringList{"CameraCount", "v"} << QStringList{"CameraCount=4", "v=7"};
        const QStringList listDetail{"v", "Resolution", "type", "ConnectType", "Alone"};
        QTest::newRow("VideoShowDurationDetail")
            << "VideoShowDurationDetail"
            << "n:VideoShowDurationDetail" << listDetail
            << QStringList{"v=9", "Resolution=1920x1080", "type=Tutk", "ConnectType=P2P", "Alone=1"};
        QTest::newRow("detail connect type")
            << "VideoShowDurationDetail connect type"
            << "n:VideoShowDurationDetail" << listDetail
            << QStringList{"v=2", "Resolution=640x360", "type=Raz", "ConnectType=RELAY", "Alone=0"};
        QTest::newRow("detail restart") << "VideoShowDurationDetail restart"
                                        << "n:VideoShowDurationDetail" << listDetail
                                        << QStringList{"v=4", "Resolution=1280x720", "ConnectType=LAN", "Alone=0"};
        QTest::newRow("CloudStorageDownloadDuration")
            << "CloudStorageDownloadDuration"
            << "n:CloudStorageDownloadDuration" << QStringList{"v"} << QStringList{"v=3600"};
        QTest::newRow("CloudStorageDeleteDuration")
            << "CloudStorageDeleteDuration"
            << "n:CloudStorageDeleteDuration" << QStringList{"v"} << QStringList{"v=120"};
        QTest::newRow("SendEvent") << "SendEvent"
                                   << "e:btnClickMainFrameCloudStorageList" << QStringList() << QStringList();
        QTest::newRow("SendEvent result")
            << "SendEvent result"
            << "e:CloudStorageBuyPayResult" << QStringList{"result"} << QStringList{"result=true"};
        // The action passes "no", and the entry must say "false": for this event the text given is
        // not forwarded as it is. An empty result, as in the row "SendEvent", leaves the member
        // out.
        QTest::newRow("SendEvent other result")
            << "SendEvent other result"
            << "e:CloudStorageBuyPayResult" << QStringList{"result"} << QStringList{"result=false"};
        QTest::newRow("SendEventWithParam")
            << "SendEventWithParam"
            << "e:ShowADUI" << QStringList{"position"} << QStringList{"position=MainTitle"};
        QTest::newRow("GetDeviceListHttp success") << "GetDeviceListHttp success"
                                                   << "e:GetDeviceListHttp" << QStringList{"devicetype", "result"}
                                                   << QStringList{"devicetype=qz", "result=true"};
        // A failure carries one more member than a success: "error", placed before "result". The
        // success row passes an empty error text and expects no such member.
        QTest::newRow("GetDeviceListHttp failure")
            << "GetDeviceListHttp failure"
            << "e:GetDeviceListHttp" << QStringList{"devicetype", "error", "result"}
            << QStringList{"devicetype=wq", "error=-1", "result=false"};
    }

    void oneOffEntries() {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QStringList, members);
        QFETCH(QStringList, values);
        // A key missing from the table gives an empty std::function, and calling that throws
        // std::bad_function_call; a misspelled action does not pass unnoticed.
        m_mapActions.value(action)();
        // The action's own event (a Hide... also sends its Show... first).
        QJsonArray records;
        for (const QJsonValue& value : SettledRecords()) {
            // section(':', 1) is the part after the first colon, so "n:AppExit" selects the
            // entries named AppExit and leaves out the launch report that the same action sent
            // first.
            if (SinkEntry(value.toObject()).value("c").toString() == name.section(':', 1)) {
                records.append(value);
            }
        }
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.at(0).toObject();
        const QJsonArray entries = Entries(record);
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = entries.at(0).toObject();
        QCOMPARE(entry.value("t").toString() + ':' + entry.value("c").toString(), name);
        // Compares the complete list of names, so an additional member fails as well as a missing
        // or misplaced one.
        QCOMPARE(MemberOrder(DataItem(record)), (QList<QStringList>{QStringList{"t", "c", "ts"} + members}));
        // The clock still stands where the action left it. For the timed events "ts" is therefore
        // the time of the end and not of the start.
        QCOMPARE(entry.value("ts").toInteger(), s_i64Now);
        for (const QString& strPair : values) {
            const QString strKey = strPair.section('=', 0, 0);
            // toString() gives an empty text for a JSON number, so this comparison also proves
            // that values such as "v" are sent as texts in one-off entries.
            QCOMPARE(entry.value(strKey).toString(), strPair.section('=', 1));
        }
    }

    void pcSystemInfoTexts() {
        Mgr()->SendPCSystemInfo();
        const QJsonObject entry = Entries(WaitRecords(1).at(0).toObject()).at(0).toObject();
        // Only the form can be fixed: a number, " * " and some text for the processor, and a whole
        // number followed by GB, such as 16GB, for the memory.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+ \\* .+")).match(entry.value("CPU").toString()).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+GB$")).match(entry.value("Mem").toString()).hasMatch());
    }

    // Four kinds times three results make 12 rows. Result 0 is reported as "true", 1 and 2 as
    // "false", and only result 1 brings an error text. Kind 4 has no type name, and its three rows
    // expect that nothing is sent at all.
    void loginResult_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("type");      // empty: nothing is sent
        QTest::addColumn<QString>("expected");  // "result" member
        QTest::addColumn<bool>("withError");
        const char* const kTypes[] = {"qz", "wq", "facebook", ""};
        for (int iKind = 1; iKind <= 4; ++iKind) {
            for (int iResult = 0; iResult <= 2; ++iResult) {
                QTest::addRow("kind %d result %d", iKind, iResult)
                    << iKind << iResult << QString(kTypes[iKind - 1]) << QString(iResult == 0 ? "true" : "false")
                    << (iResult == 1);
            }
        }
    }

    void loginResult() {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QFETCH(bool, withError);
        // Only result 1 is given an error text. For results 0 and 2 it is empty, and the member
        // list below expects no "error" member then.
        Mgr()->SendLoginResult(kind, result, result == 1 ? QStringLiteral("20253") : QString());
        // Waiting for all answers is needed for kind 4: an empty sink means something only once no
        // request is under way.
        const QJsonArray records = SettledRecords();
        if (type.isEmpty()) {
            QVERIFY(records.isEmpty());
            return;
        }
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.at(0).toObject();
        const QJsonObject entry = SinkEntry(record);
        QCOMPARE(entry.value("c").toString(), QStringLiteral("LoginResult"));
        QCOMPARE(entry.value("logintype").toString(), type);
        QCOMPARE(entry.value("result").toString(), expected);
        QStringList listMembers{"t", "c", "ts", "logintype"};
        if (withError) {
            listMembers << "error";
            QCOMPARE(entry.value("error").toString(), QStringLiteral("20253"));
        }
        listMembers << "result";
        QCOMPARE(MemberOrder(DataItem(record)), (QList<QStringList>{listMembers}));
        // Result 2 must arrive as a plain "false". In the batch the same number is reported as
        // "cancel" for a video link, so the two meanings must not be mixed.
        QVERIFY(!DataItem(record).contains(QStringLiteral("cancel")));
    }

    void emptyBatch() {
        const QJsonObject record = Batch();
        // A batch with nothing to report is still sent, with an empty array. Other tests use this
        // exact text to show that a queue is empty.
        QCOMPARE(DataItem(record), QStringLiteral("{\"data\":[]}"));
        QCOMPARE(SinkNames(record).last(), QStringLiteral("data"));
    }

    void clicksKeepTheirOwnTime() {
        // Clicks at T and T+1500 and a batch at T+21500: each entry must keep the time of its own
        // click and not take the time of the batch.
        const qint64 i64First = s_i64Now;
        Mgr()->AddEvent(QStringLiteral("btnClickADTitle"), true);
        s_i64Now += 1500;
        Mgr()->AddEvent(QStringLiteral("btnClickADTitle"), true);
        Mgr()->AddEvent(QStringLiteral("btnClickADCloseVideoPause"), false);
        s_i64Now += 20000;
        const QJsonObject record = Batch();
        const QJsonArray entries = Entries(record);
        // Entries are ordered by name and, for equal names, by time. "btnClickADCloseVideoPause"
        // was added last but comes first, because C sorts before T.
        QCOMPARE(Names(entries), (QStringList{"btnClickADCloseVideoPause", "btnClickADTitle", "btnClickADTitle"}));
        QCOMPARE(entries.at(0).toObject().value("result").toString(), QStringLiteral("false"));
        QCOMPARE(entries.at(1).toObject().value("ts").toInteger(), i64First);
        QCOMPARE(entries.at(2).toObject().value("ts").toInteger(), i64First + 1500);
        QCOMPARE(entries.at(2).toObject().value("result").toString(), QStringLiteral("true"));
        QCOMPARE(MemberOrder(DataItem(record)).at(1), (QStringList{"t", "c", "ts", "result"}));
        // The queue was emptied by the batch.
        QVERIFY(ClearSink(m_sim));
        QCOMPARE(DataItem(Batch()), QStringLiteral("{\"data\":[]}"));
    }

    void countersAndDurations() {
        for (int i = 0; i < 3; ++i) {
            Mgr()->AddCount(QStringLiteral("PTZDirectionMouse"));
        }
        // A duration of 0 still counts as something to report: the entry is expected with the
        // value 0, not left out.
        Mgr()->AddDuration(QStringLiteral("PTZDirectionDuration"), 0);
        Mgr()->StartVideoShowOnlineTime(QStringLiteral("RAZ-1"));
        Mgr()->StartDeviceListOnlineTime();
        // The video runs for 2999 ms and then for 4000 ms, which gives 2 + 4 = 6 seconds under one
        // name. The device list stays open across both stretches, 6999 ms in all, and gives 6 as
        // well.
        s_i64Now += 2999;
        Mgr()->EndVideoShowOnlineTime(QStringLiteral("RAZ-1"));
        Mgr()->EndVideoShowOnlineTime(QStringLiteral("RAZ-1"));  // ended already: adds nothing
        Mgr()->StartVideoShowOnlineTime(QStringLiteral("RAZ-1"));
        s_i64Now += 4000;
        Mgr()->EndVideoShowOnlineTime(QStringLiteral("RAZ-1"));
        Mgr()->EndDeviceListOnlineTime();
        const QJsonObject record = Batch();
        const QString strData = DataItem(record);
        // Numbers, not texts, in the batch.
        QVERIFY2(strData.contains(QStringLiteral("\"c\":\"PTZDirectionMouse\",\"v\":3,\"ts\":")), qPrintable(strData));
        QVERIFY2(strData.contains(QStringLiteral("\"c\":\"PTZDirectionDuration\",\"v\":0,\"ts\":")),
                 qPrintable(strData));
        const QJsonArray entries = Entries(record);
        // Durations come first, sorted by name, and counters follow. PTZDirectionMouse was the
        // first to be added and still stands last.
        QCOMPARE(Names(entries), (QStringList{"DeviceListOnlineTime", "PTZDirectionDuration", "VideoShowOnlineTime",
                                              "PTZDirectionMouse"}));
        QCOMPARE(entries.at(0).toObject().value("v").toInteger(), 6);
        QCOMPARE(entries.at(2).toObject().value("v").toInteger(), 2 + 4);
        for (const QJsonValue& value : entries) {
            QCOMPARE(value.toObject().value("t").toString(), QStringLiteral("n"));
            // Counters and durations take the time of the batch, unlike clicks, which keep their
            // own.
            QCOMPARE(value.toObject().value("ts").toInteger(), s_i64Now);
            QCOMPARE(value.toObject().value("result").toString(), QStringLiteral("true"));
        }
        // Here "v" stands before "ts", whereas one-off entries have it after "ts".
        QCOMPARE(MemberOrder(strData).at(0), (QStringList{"t", "c", "v", "ts", "result"}));
    }

    void videoLinkResults() {
        const QString strDevice = QStringLiteral("TUTK-1");
        // Three links on one device, lasting 1, 2 and 3 seconds, for the results 0, 1 and 2. The
        // length is the result plus one, so the value in each entry also shows which link it
        // belongs to.
        for (int iResult = 0; iResult <= 2; ++iResult) {
            Mgr()->StartVideoLink(strDevice);
            s_i64Now += 1000 * (iResult + 1);
            Mgr()->EndVideoLink(strDevice, iResult, iResult == 1 ? QStringLiteral("-200000") : QString());
        }
        Mgr()->EndVideoLink(strDevice, 0, QString());  // no start: nothing
        // A start in the future (the clock was set back) is dropped unreported.
        Mgr()->StartVideoLink(QStringLiteral("RAZ-1"));
        // Started at T and ended at T-5000: the negative length is not reported, and the start is
        // forgotten. The clock then goes on to T+5000, where a start that had been kept would
        // produce an entry of 5 seconds.
        s_i64Now -= 5000;
        Mgr()->EndVideoLink(QStringLiteral("RAZ-1"), 0, QString());
        s_i64Now += 10000;
        Mgr()->EndVideoLink(QStringLiteral("RAZ-1"), 0, QString());
        const QJsonObject record = Batch();
        const QJsonArray entries = Entries(record);
        // Only the three links of the loop may appear; neither the end without a start nor the two
        // ends after the clock change add anything.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(MemberOrder(DataItem(record)),
                 (QList<QStringList>{{"t", "c", "v", "ts", "result", "CameraType"},
                                     {"t", "c", "v", "ts", "error", "result", "CameraType"},
                                     {"t", "c", "v", "ts", "result", "CameraType"}}));
        // The result numbers 0, 1 and 2 become these texts. The error code appears only in the
        // failed entry, where it stands before "result".
        const QStringList listResults{"true", "false", "cancel"};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject entry = entries.at(i).toObject();
            QCOMPARE(entry.value("c").toString(), QStringLiteral("VideoLinkResult"));
            QCOMPARE(entry.value("v").toInteger(), i + 1);
            QCOMPARE(entry.value("result").toString(), listResults[i]);
            QCOMPARE(entry.value("CameraType").toString(), QStringLiteral("Tutk"));
        }
        QCOMPARE(entries.at(1).toObject().value("error").toString(), QStringLiteral("-200000"));
    }

    void connectResults() {
        // The first result is added at this time and the second 300 ms later; the entry must keep
        // the moment it was added although the batch goes out afterwards.
        const qint64 i64First = s_i64Now;
        Mgr()->AddDeviceConnectResult(QStringLiteral("TUTK-1"), true, QStringLiteral("P2P"), QString());
        s_i64Now += 300;
        // A device the camera-state manager does not know counts as "Raz"; the error text is not ASCII.
        const QString strError = QStringLiteral("连接失败 – Verbindung ünterbrochen");
        // "LAN" is passed in but must not appear: a failed connection reports its error and no
        // ConnectType, as the second member list below shows.
        Mgr()->AddDeviceConnectResult(QStringLiteral("NEW-1"), false, QStringLiteral("LAN"), strError);
        const QJsonObject record = Batch();
        QCOMPARE(MemberOrder(DataItem(record)),
                 (QList<QStringList>{{"t", "c", "ts", "result", "CameraType", "ConnectType"},
                                     {"t", "c", "ts", "error", "result", "CameraType"}}));
        const QJsonArray entries = Entries(record);
        QCOMPARE(entries.at(0).toObject().value("ts").toInteger(), i64First);
        QCOMPARE(entries.at(0).toObject().value("CameraType").toString(), QStringLiteral("Tutk"));
        QCOMPARE(entries.at(0).toObject().value("ConnectType").toString(), QStringLiteral("P2P"));
        // The text has to survive JSON, percent-encoding and decoding at the sink unchanged, which
        // needs UTF-8 all the way.
        QCOMPARE(entries.at(1).toObject().value("error").toString(), strError);
        QCOMPARE(entries.at(1).toObject().value("result").toString(), QStringLiteral("false"));
        QCOMPARE(entries.at(1).toObject().value("CameraType").toString(), QStringLiteral("Raz"));
    }

    // Every kind in one batch, in the batch's order of kinds.
    void batchOrder() {
        // The five entries are added in exactly the reverse of the expected order, so the order in
        // the batch can only come from the manager and not from the order of these calls.
        Mgr()->AddDeviceConnectResult(QStringLiteral("TUTK-1"), true, QStringLiteral("P2P"), QString());
        Mgr()->AddVideoLinkResult(QStringLiteral("Raz"), 0, 3, QString());
        Mgr()->AddCount(QStringLiteral("SDCardControlKeyboard"));
        Mgr()->AddDuration(QStringLiteral("VideoShowSDCardOnlineTime"), 12);
        Mgr()->AddEvent(QStringLiteral("btnClickVideoStop"), true);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveView);
        // Show mode 1 lets the preferences be read, but init() has left the double without a
        // single view. Only full screen and sound are therefore reported, not the three values
        // that belong to a single view.
        m_pShows->m_iShowMode = 1;
        QCOMPARE(
            Names(Entries(Batch())),
            (QStringList{"btnClickVideoStop", "VideoShowSDCardOnlineTime", "SDCardControlKeyboard", "VideoLinkResult",
                         "DeviceConnectResult", "PreferenceFullScreen", "PreferenceAudioMute"}));
    }

    void preferences() {
        // This setup makes all five preferences readable: a registered live view, a device being
        // listened to, and a single view that is not in live mode.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveView);
        m_pLiveView->m_bFullScreen = true;
        m_pShows->m_strListeningID = QStringLiteral("RAZ-1");
        m_pShows->m_bHasSingleView = true;
        m_pShows->m_stSingleView.iPlayMode = 1;
        m_pShows->m_stSingleView.iSDCardScale = 3;
        m_pShows->m_stSingleView.iVideoQuality = 1;
        m_pShows->m_stSingleView.iEffectiveVideoQuality = 3;

        // A group on screen: nothing is read.
        m_pShows->m_iShowMode = 2;
        // Show mode 2 suppresses the preferences even though the live view and the single view are
        // both present.
        QCOMPARE(DataItem(Batch()), QStringLiteral("{\"data\":[]}"));

        // The first batch with a single view reports all five.
        m_pShows->m_iShowMode = 1;
        QVERIFY(ClearSink(m_sim));
        QJsonObject record = Batch();
        QJsonArray entries = Entries(record);
        QCOMPARE(Names(entries), (QStringList{"PreferenceFullScreen", "PreferenceAudioMute", "PreferenceSDCardScale",
                                              "PreferenceVideoResulotion", "PreferenceVideoResulotionReal"}));
        // In the order of the names above: full screen on, sound on, scale 3, chosen quality 1,
        // effective quality 3. Despite its name, PreferenceAudioMute is 1 while a device is being
        // listened to and 0 when none is.
        const QList<qint64> listValues{1, 1, 3, 1, 3};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(entries.at(i).toObject().value("t").toString(), QStringLiteral("e"));
            QCOMPARE(entries.at(i).toObject().value("v").toInteger(), listValues[i]);
            QCOMPARE(entries.at(i).toObject().value("result").toString(), QStringLiteral("true"));
        }
        QCOMPARE(MemberOrder(DataItem(record)).at(0), (QStringList{"t", "c", "ts", "v", "result"}));

        // Nothing changed: nothing reported.
        QVERIFY(ClearSink(m_sim));
        // A preference is reported only when it differs from its last report. Here nothing was
        // touched between the two batches.
        QCOMPARE(DataItem(Batch()), QStringLiteral("{\"data\":[]}"));

        // Live again, sound off, another quality: the scale is not read in live view and keeps its report.
        m_pShows->m_stSingleView.iPlayMode = 0;
        // The scale changes from 3 to 0, but play mode 0 keeps it from being read, so no entry may
        // appear for it. Full screen and effective quality are unchanged and stay out as well.
        m_pShows->m_stSingleView.iSDCardScale = 0;
        m_pShows->m_stSingleView.iVideoQuality = 2;
        m_pShows->m_strListeningID.clear();
        QVERIFY(ClearSink(m_sim));
        entries = Entries(Batch());
        // Exactly the two changed values that are still read: sound went from 1 to 0 and the
        // chosen quality from 1 to 2.
        QCOMPARE(Names(entries), (QStringList{"PreferenceAudioMute", "PreferenceVideoResulotion"}));
        QCOMPARE(entries.at(0).toObject().value("v").toInteger(), 0);
        QCOMPARE(entries.at(1).toObject().value("v").toInteger(), 2);

        // Without the live-view area nothing is read.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, nullptr);
        // Full screen really changes here, so the empty batch below shows that the missing live
        // view is what stops the reading, not the lack of a change.
        m_pLiveView->m_bFullScreen = false;
        QVERIFY(ClearSink(m_sim));
        QCOMPARE(DataItem(Batch()), QStringLiteral("{\"data\":[]}"));
    }

    void watchSessionKeepsForOtherKey() {
        Mgr()->StartWatchCameraCount(QStringLiteral("TUTK-1"));
        s_i64Now += 4000;
        // The key differs from the one the session was started with. Nothing is sent and the
        // session runs on, so its start time remains valid for the right key.
        Mgr()->SendWatchCameraCountDuration(QStringLiteral("12"), 4, false);
        QVERIFY(SettledRecords().isEmpty());
        QCOMPARE(Mgr()->WatchSessionKey(), QStringLiteral("TUTK-1"));
        QVERIFY(ClearSink(m_sim));
        Mgr()->SendWatchCameraCountDuration(QStringLiteral("TUTK-1"), 1, true);
        // The bit is set because the last argument asks for the report to be waited for; the
        // earlier call with false set none. It is read before the event loop runs, so the reply
        // cannot have cleared it yet.
        QCOMPARE(Mgr()->GetPendingBits(), DEF_QZDA_PENDING_WatchCameraCountDuration);
        // The session ends when its report is sent, not when the answer arrives: the key is
        // already empty while the bit is still set.
        QCOMPARE(Mgr()->WatchSessionKey(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Mgr()->GetPendingBits(), 0, 10000);
        const QJsonObject entry = SinkEntry(WaitRecords(1).at(0).toObject());
        // The 4000 ms since the start, as whole seconds. The failed attempt with the other key has
        // neither restarted nor shortened the session.
        QCOMPARE(entry.value("v").toString(), QStringLiteral("4"));
        QCOMPARE(entry.value("CameraCount").toString(), QStringLiteral("1"));
        // Ended: a second report sends nothing.
        QVERIFY(ClearSink(m_sim));
        Mgr()->SendWatchCameraCountDuration(QStringLiteral("TUTK-1"), 1, false);
        QVERIFY(SettledRecords().isEmpty());
    }

    // An end without its start must leave no trace, neither as a report of its own nor as a
    // duration in the next batch. The two kinds need separate checks, since the batch shows its
    // contents only when it is sent.
    void appExitNeedsLaunch() {
        Mgr()->SendAppExit(false);
        Mgr()->SendHideLoginPage(false);
        Mgr()->SendHideHomePage(false);
        Mgr()->EndPTZDirectionTime();
        Mgr()->EndDeviceListOnlineTime();
        QVERIFY(SettledRecords().isEmpty());
        Mgr()->SendAppLaunch();
        s_i64Now += 2000;
        Mgr()->SendAppExit(false);
        // The first exit used up the launch time, so the second finds none and sends nothing.
        Mgr()->SendAppExit(false);
        QStringList listEvents = SinkEvents(SettledRecords());
        listEvents.sort();
        // Nothing follows the colon because these entries carry no "result" member.
        QCOMPARE(listEvents, (QStringList{"AppExit:", "AppLaunch:"}));
        // The ends without starts added no duration either.
        QVERIFY(ClearSink(m_sim));
        QCOMPARE(DataItem(Batch()), QStringLiteral("{\"data\":[]}"));
    }

    void cloudWatchSession() {
        // Noon, so that the minutes the session runs stay within the day its dates are counted from.
        s_i64Now = QDateTime(QDate::currentDate(), QTime(12, 0)).toMSecsSinceEpoch();
        const QDate today = QDateTime::fromMSecsSinceEpoch(s_i64Now).date();
        Mgr()->SendCloudStorageWatchOnlineTime();  // no session: nothing
        Mgr()->StartCloudStorageWatch();
        // Counted time runs only between a resume and a pause: 30 s in the first stretch and 20 s
        // in the last give "50".
        Mgr()->ResumeCloudStorageWatchTime();
        s_i64Now += 30000;
        Mgr()->PauseCloudStorageWatchTime();
        s_i64Now += 100000;  // paused: not counted
        // A second pause in a row must add nothing. If it counted from the last resume again, the
        // 100 s of pause would end up in the total.
        Mgr()->PauseCloudStorageWatchTime();
        Mgr()->ResumeCloudStorageWatchTime();
        // The earliest date wins. Three days back is set first and one day back cannot replace it,
        // so MinDate, the distance from today in days, is "3".
        Mgr()->SetCloudStorageWatchMinDate(today.addDays(-3));
        Mgr()->SetCloudStorageWatchMinDate(today.addDays(-1));  // later than the earliest: kept
        s_i64Now += 20000;
        Mgr()->SendCloudStorageWatchOnlineTime();  // still running: paused first
        Mgr()->SendCloudStorageWatchOnlineTime();  // ended: nothing
        const QJsonArray records = SettledRecords();
        // Three calls to send, one report: the call before the session and the one after it both
        // send nothing.
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.at(0).toObject();
        const QJsonObject entry = SinkEntry(record);
        QCOMPARE(entry.value("c").toString(), QStringLiteral("CloudStorageWatchOnlineTime"));
        QCOMPARE(entry.value("t").toString(), QStringLiteral("n"));
        QCOMPARE(entry.value("v").toString(), QStringLiteral("50"));
        QCOMPARE(entry.value("MinDate").toString(), QStringLiteral("3"));
        QCOMPARE(MemberOrder(DataItem(record)), (QList<QStringList>{QStringList{"t", "c", "ts", "v", "MinDate"}}));

        // A session that only watched today.
        QVERIFY(ClearSink(m_sim));
        Mgr()->StartCloudStorageWatch();
        // No resume and no date this time. The report is still sent, with 0 seconds and 0 days, so
        // the date of the first session has not carried over.
        Mgr()->SendCloudStorageWatchOnlineTime();
        const QJsonObject second = SinkEntry(WaitRecords(1).at(0).toObject());
        QCOMPARE(second.value("v").toString(), QStringLiteral("0"));
        QCOMPARE(second.value("MinDate").toString(), QStringLiteral("0"));
    }

    void alertWatchCountsDistinctAlerts() {
        // Alerts are counted per type, and the same alert counts once within a type. "move" gets
        // three calls but only two different ids and gives 2; "people" gives 1, although its alert
        // also appears under "move".
        Mgr()->AddAlertMsgWatch(QStringLiteral("people"), QStringLiteral("RAZ-11700000000"));
        Mgr()->AddAlertMsgWatch(QStringLiteral("move"), QStringLiteral("RAZ-11700000000"));
        Mgr()->AddAlertMsgWatch(QStringLiteral("move"), QStringLiteral("RAZ-11700000000"));
        Mgr()->AddAlertMsgWatch(QStringLiteral("move"), QStringLiteral("TUTK-11700000100"));
        Mgr()->SendAlertMsgWatch();
        // One record for the visit and one for each of the two types. They may arrive in any
        // order, so they are sorted out by name below.
        QJsonArray records = WaitRecords(3);
        QMap<QString, QString> mapCounts;
        int iOnce = 0;
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            const QJsonObject entry = SinkEntry(record);
            if (entry.value("c").toString() == QLatin1String("AlertMsgWatchOnce")) {
                ++iOnce;
                QCOMPARE(MemberOrder(DataItem(record)), (QList<QStringList>{QStringList{"t", "c", "ts"}}));
            } else {
                QCOMPARE(entry.value("c").toString(), QStringLiteral("AlertMsgWatchCount"));
                QCOMPARE(entry.value("t").toString(), QStringLiteral("n"));
                QCOMPARE(MemberOrder(DataItem(record)),
                         (QList<QStringList>{QStringList{"t", "c", "ts", "v", "AlertType"}}));
                mapCounts.insert(entry.value("AlertType").toString(), entry.value("v").toString());
            }
        }
        QCOMPARE(iOnce, 1);
        QCOMPARE(mapCounts, (QMap<QString, QString>{{"move", "2"}, {"people", "1"}}));

        // The table was emptied: only the visit itself.
        QVERIFY(ClearSink(m_sim));
        // The counts were used up by the first call, but a visit is reported even when no alert
        // was watched.
        Mgr()->SendAlertMsgWatch();
        QCOMPARE(SinkEvents(SettledRecords()), QStringList{"AlertMsgWatchOnce:"});
    }

    void userDeviceListOncePerProcess() {
        // The expected codes also depend on the source: "2" and "6" are translated by the table
        // for own devices, "tallow.camera.v1" by the partner one. Only TUTK-2 has category 1, and
        // only its entry says share "1".
        SetDevices({Device("TUTK-2", enum_device_type_Quzen, 1, "2"), Device("RAZ-9", enum_device_type_Quzen, 0, "6"),
                    Device("WQ-1", 1, 0, "tallow.camera.v1")});
        Mgr()->SendUserDeviceList();
        // The second call must send nothing; the check for a single record below covers this.
        Mgr()->SendUserDeviceList();
        const QJsonArray records = SettledRecords();
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.at(0).toObject();
        const QJsonArray entries = Entries(record);
        QCOMPARE(entries.size(), 3);
        const QStringList listShare{"0", "1", "0"};
        const QStringList listType{"U38", "J73", "K45"};  // device-id order: RAZ-9, TUTK-2, WQ-1
        // All devices travel in one record, one entry each, and share the time at which the list
        // was sent.
        for (int i = 0; i < 3; ++i) {
            const QJsonObject entry = entries.at(i).toObject();
            QCOMPARE(entry.value("c").toString(), QStringLiteral("UserDeviceList"));
            QCOMPARE(entry.value("ts").toInteger(), s_i64Now);
            QCOMPARE(entry.value("share").toString(), listShare[i]);
            QCOMPARE(entry.value("type").toString(), listType[i]);
        }
        QCOMPARE(MemberOrder(DataItem(record)).at(0), (QStringList{"t", "c", "ts", "result", "share", "type"}));
        // The device maps belong to the user info manager, which init() does not reset, so the
        // three devices have to be removed here.
        CQZUserInfoMgr::GetInstance()->ClearDeviceMaps();
    }

    void cloudDeviceListOncePerProcess() {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(s_i64Now);
        const QList<STRU_DEVICE_INFO> listDevices{
            Device("C-1", enum_device_type_Quzen, 0, "3"), Device("C-2", enum_device_type_Quzen, 0, "9"),
            Device("C-3", 1, 0, "tallow.camera.v1"), Device("C-4", enum_device_type_Quzen, 0, "1"),
            Device("C-5", enum_device_type_Quzen, 0, "2")};
        // C-1 has no expiry date and is "nocloud". C-2 expires exactly now and already counts as
        // "expire", like C-5, which ended a minute ago. C-3 has 5 days left and gives
        // "willexpire"; C-4 has 30 and is "normal".
        const QMap<QString, QDateTime> mapExpiry{
            {"C-2", now}, {"C-3", now.addDays(5)}, {"C-4", now.addDays(30)}, {"C-5", now.addSecs(-60)}};
        Mgr()->SendCloudStorageDeviceList(listDevices, mapExpiry);
        Mgr()->SendCloudStorageDeviceList(listDevices, mapExpiry);
        const QJsonArray records = SettledRecords();
        QCOMPARE(records.size(), 1);
        const QJsonArray entries = Entries(records.at(0).toObject());
        QStringList listTypes, listStates;
        for (const QJsonValue& value : entries) {
            QCOMPARE(value.toObject().value("c").toString(), QStringLiteral("CloudStorageDeviceList"));
            QCOMPARE(value.toObject().value("result").toString(), QStringLiteral("true"));
            listTypes << value.toObject().value("type").toString();
            listStates << value.toObject().value("state").toString();
        }
        // The entries follow the order of the list passed in. The model "9" has no code and is
        // sent unchanged.
        QCOMPARE(listTypes, (QStringList{"Q86", "9", "tallow.camera.v1", "K45", "J73"}));
        QCOMPARE(listStates, (QStringList{"nocloud", "expire", "willexpire", "normal", "expire"}));
    }

    // The exit report: the page and run times, the last batch with the open panel and PTZ durations, and
    // the video-show records one after another, each sent when the previous one was answered.
    void exitReport() {
        // Four timed events are open from here on. The run time and the page time get reports of
        // their own at exit, while the panel and PTZ times go into the last batch.
        Mgr()->SendAppLaunch();
        Mgr()->SendShowHomePage();
        Mgr()->StartDeviceListOnlineTime();
        Mgr()->StartPTZDirectionTime();
        // A record whose start lies ahead of the clock (set back) is dropped unsent.
        s_i64Now += 60000;
        Mgr()->StartVideoShowDetail(QStringLiteral("A-FUTURE"), QStringLiteral("1x1"), QStringLiteral("LAN"), false);
        // The start of A-FUTURE stays 60 s ahead. Even after the 8 s added below it is still 52 s
        // in the future, so the record has no valid length when the exit report is made.
        s_i64Now -= 60000;
        for (const char* szId : {"B-1", "C-2", "D-3"}) {
            // The id is also used as the resolution, because the report contains no device id:
            // "Resolution" is what shows which record arrived.
            Mgr()->StartVideoShowDetail(QLatin1String(szId), QLatin1String(szId), QStringLiteral("P2P"), true);
        }
        s_i64Now += 8000;
        // The launch and home-page reports are still on their way: clear the sink only once both are in.
        QCOMPARE(WaitRecords(2).size(), 2);
        QVERIFY(ClearSink(m_sim));
        Mgr()->ReportAllOnExit();
        // The first valid record has gone; the others wait for its reply.
        QCOMPARE(Mgr()->VideoShowDeviceIds(), (QStringList{"C-2", "D-3"}));
        // Four reports are waited for at once. The video-show bit stands for the whole chain and
        // clears only when its last record has been answered.
        QCOMPARE(Mgr()->GetPendingBits(), DEF_QZDA_PENDING_AppExit | DEF_QZDA_PENDING_HideHomePage |
                                              DEF_QZDA_PENDING_OneMinuteRequest |
                                              DEF_QZDA_PENDING_VideoShowDurationDetail);
        // C-2 is sent only once B-1 has been answered, so the sink holds B-1 by then.
        QTRY_VERIFY_WITH_TIMEOUT(Mgr()->VideoShowDeviceIds().size() <= 1, 10000);
        QStringList listResolutions;
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            const QJsonObject entry = SinkEntry(value.toObject());
            if (entry.value("c").toString() == QLatin1String("VideoShowDurationDetail")) {
                listResolutions << entry.value("Resolution").toString();
            }
        }
        QVERIFY(listResolutions.contains(QStringLiteral("B-1")));
        QTRY_COMPARE_WITH_TIMEOUT(Mgr()->GetPendingBits(), 0, 10000);
        QVERIFY(Mgr()->VideoShowDeviceIds().isEmpty());

        // Run time, home page, batch and three video-show records. A report for A-FUTURE would
        // make seven.
        const QJsonArray records = WaitRecords(6);
        QCOMPARE(records.size(), 6);
        QStringList listEvents;
        listResolutions.clear();
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            const QJsonArray entries = Entries(record);
            // Only the batch has more than one entry. Its values are numbers and are read with
            // toInteger(), while the single reports below carry "8" as a text.
            if (entries.size() > 1) {
                QCOMPARE(Names(entries), (QStringList{"DeviceListOnlineTime", "PTZDirectionDuration"}));
                QCOMPARE(entries.at(0).toObject().value("v").toInteger(), 8);
                listEvents << "batch";
                continue;
            }
            const QJsonObject entry = entries.at(0).toObject();
            listEvents << entry.value("c").toString();
            if (entry.value("c").toString() == QLatin1String("VideoShowDurationDetail")) {
                listResolutions << entry.value("Resolution").toString();
                QCOMPARE(entry.value("v").toString(), QStringLiteral("8"));
            } else {
                QCOMPARE(entry.value("v").toString(), QStringLiteral("8"));
            }
        }
        // This list is not sorted: each record is sent only after the answer to the one before, so
        // the order of arrival is certain. The other reports travel in parallel, which is why the
        // event names are sorted before they are compared.
        QCOMPARE(listResolutions, (QStringList{"B-1", "C-2", "D-3"}));
        listEvents.sort();
        // "batch" is the label given above, not an event name. It sorts last because lower-case
        // letters follow upper-case ones.
        QCOMPARE(listEvents, (QStringList{"AppExit", "HideHomePage", "VideoShowDurationDetail",
                                          "VideoShowDurationDetail", "VideoShowDurationDetail", "batch"}));
    }

    // The sink answers a report with a body far beyond a 1x1 picture, announced or chunked: the reply is cut
    // off as it arrives, so the client's memory grows by little more than what the kernel holds for the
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
        // Resetting the peak comes first and reading the current size second, so that memory used
        // by earlier tests does not count as growth.
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        Mgr()->SendAppLaunch();
        // Exactly one request is under way, so the count reaching 0 marks the end of this very
        // reply.
        QCOMPARE(Mgr()->GetUnansweredCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Mgr()->GetUnansweredCount(), 0, 60000);
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        // 8192 KiB plus the kernel's share for the socket, against a body of 262144 KiB: keeping
        // even a small part of the body would go over the limit.
        QVERIFY2(i64GrowthKiB < 8 * 1024 + globalSocketReadAheadKiB(),
                 qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
    }

    // A connection closed by the service as soon as a report has arrived ends that report, the exit report
    // waited for included: it is not sent again, so the service holds each report at most once.
    void resetConnectionSendsOnce() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"reset", true}}));
        QVERIFY(m_sim.ClearRequests());
        Mgr()->SendAppLaunch();
        Mgr()->SendShowLoginPage();
        s_i64Now += 2000;
        // Of the three reports only this one is waited for, so only its bit is set. The other two
        // show up in the count of unanswered requests alone.
        Mgr()->SendAppExit(true);
        QCOMPARE(Mgr()->GetPendingBits(), DEF_QZDA_PENDING_AppExit);
        QTRY_COMPARE_WITH_TIMEOUT(Mgr()->GetUnansweredCount(), 0, 30000);
        // A broken connection has to clear the bit just as an answer does; otherwise an exit that
        // waits for it would not learn that the request is over.
        QCOMPARE(Mgr()->GetPendingBits(), 0);
        // Three reports and three requests, so none was repeated. The service counts a request
        // before it resets the connection but does not record it as a report.
        QCOMPARE(m_sim.Requests("/analytics/us/info.gif").size(), 3);
        QCOMPARE(SinkRecords(m_sim).size(), 0);
    }

    void noSecretInAnyQuery() {
        STRU_USER_INFO user;
        user.flag = true;
        user.userid = 4711;
        user.token = L"tok-secret-value";
        user.token_secret = L"tok-second-secret";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        // One report sent at once and one batch, so that both ways of building a request are
        // checked.
        Mgr()->SendLoginResult(1, 0, QString());
        Mgr()->AddEvent(QStringLiteral("btnClickADTitle"), true);
        Mgr()->SendOneMinuteRequest(false);
        const QJsonArray records = WaitRecords(2);
        QCOMPARE(records.size(), 2);
        for (const QJsonValue& value : records) {
            // The whole decoded query is searched, so a secret would be found under any item name
            // and inside the "data" text too.
            const QString strQuery = QUrl::fromPercentEncoding(value.toObject().value("query").toString().toLatin1());
            QVERIFY(!strQuery.contains(QStringLiteral("tok-secret-value")));
            QVERIFY(!strQuery.contains(QStringLiteral("tok-second-secret")));
            QVERIFY(!strQuery.contains(QStringLiteral("hmac")));
            // Shows that the requests really were made for a signed-in user. Without an identity,
            // the absence of the secrets would prove little.
            QVERIFY(!value.toObject().value("items").toObject().value("uid").toString().isEmpty());
        }
        // init() in this class leaves the account alone, so the signed-out state has to be
        // restored here for whatever runs next.
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        CQZUserInfoMgr::GetInstance()->SetUserInfo(STRU_USER_INFO());
    }
};

QTEST_MAIN(TestQZClientDAMgr)
#include "tst_qzclientdamgr.moc"
