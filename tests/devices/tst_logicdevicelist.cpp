// The device-list logic against the simulated service: the list request and its parsing (edge cases of
// the list, enciphered passwords, PIN flags), the commit and its fan-out order, the failures, the
// session end; the PIN check (digest and address, the wrong-PIN counter, the service's lockout, where the
// verdict goes), the has-PIN query and the P2P id.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTest>
#include <QUrl>

#include "FakeInterfaceMgr.h"
#include "HttpIdle.h"
#include "LogicDeviceList.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "cache/PinCodeErrorCountCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The account that globalUseSimAccount signs in, checked in initTestCase. The expected queries
// further down spell the same number out as text, "userid=1000001", so both have to change
// together.
const qint64 kUserId = 1000001;
const char* const kListPath = "/us/v4/devices/list";
const char* const kPinPath = "/us/v4/devices/pincode";
const char* const kPinCamera = "RAZ-100002-DEMOB";
const char* const kPin = "2468";

// HMAC-SHA1 in base64. QMessageAuthenticationCode::hash takes the message first and the key
// second, so the PIN is the message and the uid the key: the same PIN gives a different digest for
// each camera.
QString pinDigest(const QString& strUid, const QString& strPin) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(strPin.toLatin1(), strUid.toLatin1(), QCryptographicHash::Sha1).toBase64());
}

// One record of the list reply. Passing QJsonValue::Undefined as the model leaves the key out
// altogether, which is how the rows build a record without a model; a value of another type, such
// as 7, is inserted as it is.
QJsonObject camera(const QString& strUid, const QString& strName, const QJsonValue& model = QString("2")) {
    QJsonObject item{{"uid", strUid}, {"name", strName}};
    if (!model.isUndefined()) {
        item.insert("model", model);
    }
    return item;
}

// "uid|name|category|accessRight|hasPincode|did" of every current device, in uid order.
QStringList currentDevices() {
    QStringList list;
    for (const auto& item : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
        const STRU_DEVICE_INFO& d = item.second;
        // A did equal to the uid is printed as the word "did". The expected strings stay short
        // that way, and a did taken from somewhere else would still show up as its own text.
        list << QString("%1|%2|%3|%4|%5|%6")
                    .arg(d.uid, d.name)
                    .arg(d.category)
                    .arg(d.accessRight)
                    .arg(d.hasPincode)
                    .arg(d.did == d.uid ? "did" : d.did);
    }
    return list;
}

}  // namespace

// One logic object and one set of recording doubles serve the whole run. The device map and the
// wrong-PIN counters live in singletons that init() does not reset, so a test that needs the
// fixture's cameras refreshes first, and a test that counts wrong PINs removes the counter itself,
// before or after.
class TestLogicDeviceList : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Shared by the doubles, which each get its address. Calls to different interfaces therefore
    // land in one list, and comparing that list checks the order across interfaces as well as the
    // calls themselves.
    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMain* m_pMain = nullptr;
    CRecordingUIDeviceList* m_pPage = nullptr;
    CRecordingFrameImages* m_pFrames = nullptr;
    CRecordingLogicAlertMsg* m_pAlerts = nullptr;
    CRecordingBindDevice* m_pBind = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    CRecordingCloudPlayback* m_pCloud = nullptr;
    CRecordingUIMainFrame* m_pMainFrame = nullptr;
    CRecordingCameraStateMgr* m_pStates = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CLogicDeviceList* m_pLogic = nullptr;

    // Refreshes and waits until the list committed or failed.
    bool refreshAndWait() {
        // Cleared before the request goes out: a closing entry left from an earlier refresh would
        // otherwise end the wait at once.
        m_log.clear();
        m_pLogic->Refresh();
        // The two entries are the last calls of a commit and of a failure, so the log is complete
        // when either appears. True therefore means only that the refresh ended; the caller has to
        // look at the log or the devices to learn how. False means neither came within 10 seconds.
        return QTest::qWaitFor(
            [this] { return m_log.contains("OnDeviceListRefreshed()") || m_log.contains("CloseAll(0)"); }, 10000);
    }
    bool injectList(const QJsonObject& reply) {
        return m_sim.Inject(QJsonObject{{"path", kListPath}, {"json", reply}});
    }
    // The verdict the cloud playback or a tile heard, waited for.
    QString waitForVerdict() {
        (void)QTest::qWaitFor(
            [this] {
                for (const QString& call : m_log) {
                    // The cloud playback entry carries its interface name in front,
                    // "ILogicCameraShowCloudStorage::OnPinCodeCheckResult(", so it is searched for
                    // anywhere in the text, while the tile entry is matched from its start.
                    if (call.contains("OnPinCodeCheckResult") || call.startsWith("DispatchPinCodeCheckResult")) {
                        return true;
                    }
                }
                return false;
            },
            10000);
        // Returns the first verdict in the log, not the newest. A caller that checks several PINs
        // in a row must clear the log before each one, or it reads the previous answer again.
        for (const QString& call : m_log) {
            if (call.contains("OnPinCodeCheckResult") || call.startsWith("DispatchPinCodeCheckResult")) {
                return call;
            }
        }
        return QString();
    }
    bool errorCount(const QString& strUid, int* pCount, qint64* pTime) {
        // Both start at zero because pinVerdicts ignores the returned bool and compares the count
        // alone: a camera without an entry has to come out as 0 there.
        int iCount = 0;
        qint64 llTime = 0;
        const bool bFound = CPinCodeErrorCountCache::GetInstance()->GetErrorCount(strUid, iCount, llTime);
        *pCount = iCount;
        *pTime = llTime;
        return bFound;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);

        m_pRegistry = new CFakeInterfaceMgr;
        m_pMain = new CRecordingUIMain(&m_log);
        m_pPage = new CRecordingUIDeviceList(&m_log);
        m_pFrames = new CRecordingFrameImages(&m_log);
        m_pAlerts = new CRecordingLogicAlertMsg(&m_log);
        m_pBind = new CRecordingBindDevice(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pCloud = new CRecordingCloudPlayback(&m_log);
        m_pMainFrame = new CRecordingUIMainFrame(&m_log);
        m_pStates = new CRecordingCameraStateMgr(&m_log);
        m_pShows = new CRecordingCameraShowMgr(&m_log);
        // The doubles are registered under their interface ids before the logic object is created,
        // so it can find each of them from its first call on.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, m_pMain);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pPage);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pFrames);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, m_pAlerts);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIBINDDEVICE, m_pBind);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pCloud);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, m_pMainFrame);
        // The camera state and show managers are reached through global setters instead of the
        // registry, which is why cleanupTestCase has to reset them separately.
        globalSetCameraStateMgr(m_pStates);
        globalSetCameraShowMgr(m_pShows);
        m_pLogic = new CLogicDeviceList;
    }

    void cleanupTestCase() {
        // The logic object goes first, while the doubles it calls still exist. The two globals are
        // set to null before their managers are deleted, so they do not point at freed objects in
        // between.
        delete m_pLogic;
        globalSetCameraStateMgr(nullptr);
        globalSetCameraShowMgr(nullptr);
        delete m_pRegistry;
        delete m_pMain;
        delete m_pPage;
        delete m_pFrames;
        delete m_pAlerts;
        delete m_pBind;
        delete m_pVideo;
        delete m_pCloud;
        delete m_pMainFrame;
        delete m_pStates;
        delete m_pShows;
    }

    // Runs before each test and again before each data row, so a row cannot inherit injections,
    // recorded requests, the account kind or the page from the row before it.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        // Empties the service's own record of PIN attempts. Without this the wrong PINs of one
        // test would add up with those of the next and reach the lockout after five.
        QVERIFY(m_sim.SetSection("pincode_attempts", QJsonObject()));
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        m_pMain->m_iMainPage = 1;
        m_pVideo->m_iPage = DEF_VIDEOSHOW_PAGE_LIVEVIEW;
        // Comes last because SetAccountType can itself write to the log, as fixtureList notes for
        // the user photo.
        m_log.clear();
    }

    // The fixture's account: the signed request, the records and the commit's order, for every account
    // kind (a partner-brand account commits on the own list alone).
    void fixtureList_data() {
        QTest::addColumn<int>("accountType");
        QTest::newRow("own account") << int(enum_account_type_quzen);
        QTest::newRow("partner-brand account") << int(enum_account_type_morrow);
        QTest::newRow("facebook account") << int(enum_account_type_facebook);
    }
    void fixtureList() {
        QFETCH(int, accountType);
        CQZUserInfoMgr::GetInstance()->SetAccountType(accountType);
        m_log.clear();  // the new kind's user photo
        QVERIFY(refreshAndWait());

        // The whole log is compared, so an additional or repeated call fails the test just as a
        // missing one does. The first number of StartRefresh follows the number of cameras: 6
        // here, 0 in emptyAccount.
        const QStringList expectedCalls{"SetLoadState(1)",
                                        "UpdateDeviceList()",
                                        "BuildDeviceList()",
                                        "UpdateLastFrames(RAZ-100001-DEMOA,RAZ-100002-DEMOB,RAZ-100003-DEMOC,"
                                        "RAZ-100004-DEMOD,RAZ-100009-DEMOX,TKDM5A7Q3XWZ9C2B0005)",
                                        "StartRefresh(6,0,null)",
                                        "OnDeviceListRefreshed()"};
        QCOMPARE(m_log, expectedCalls);
        // A mask of bits: 3 is 1 plus 2, so the partner-brand account has a second bit set where
        // the other kinds have 1 alone. The calls compared above are the same for every kind.
        QCOMPARE(m_pLogic->GetRecvListMask(), accountType == enum_account_type_morrow ? 3 : 1);

        const QJsonArray requests = m_sim.Requests(kListPath);
        QCOMPARE(requests.size(), 1);
        // Only the start is compared because the hmac value follows; the service's own check of it
        // arrives as "signature". seq is no running number: a PIN check sent after a list request
        // carries seq=1 too.
        QVERIFY(requests[0]["query"].toString().startsWith("seq=1&userid=1000001&hmac="));
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));

        // Garage is the one shared camera here, with category 1 and access right 2, and Garden the
        // one with a PIN. The order is that of the map's keys, not of the reply.
        QCOMPARE(currentDevices(),
                 (QStringList{"RAZ-100001-DEMOA|Front door|0|0|0|did", "RAZ-100002-DEMOB|Garden|0|0|1|did",
                              "RAZ-100003-DEMOC|Garage|1|2|0|did", "RAZ-100004-DEMOD|Porch|0|0|0|did",
                              "RAZ-100009-DEMOX|Attic|0|0|0|did", "TKDM5A7Q3XWZ9C2B0005|Hallway|0|0|0|did"}));
        // The passwords arrive enciphered under the uid and are kept deciphered, cut to 15 characters.
        STRU_DEVICE_INFO info;
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID("RAZ-100001-DEMOA", &info));
        QCOMPARE(info.credential, QString("Cam-2026"));
        QCOMPARE(info.model, QString("12"));
        QCOMPARE(info.source, int(enum_device_type_Quzen));
        // The list reply brings no P2P id. It is filled in only after GetDeviceInfo, which
        // deviceInformation tests.
        QVERIFY(info.p2pId.isEmpty());
        // A uid of another form, 20 characters without dashes, so deciphering is checked with a
        // key that does not look like the others.
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID("TKDM5A7Q3XWZ9C2B0005", &info));
        QCOMPARE(info.credential, QString("Hall-5555"));
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID("RAZ-100004-DEMOD", &info));
        QCOMPARE(info.credential, QString("Porch-0000"));
    }

    void listEdgeCases_data() {
        QTest::addColumn<QJsonArray>("data");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("element without model dropped")
            << QJsonArray{camera("a1", "A"), camera("b2", "B", QJsonValue::Undefined), camera("c3", "C")}
            << QStringList{"a1|A|0|0|0|did", "c3|C|0|0|0|did"};
        QTest::newRow("model of another type dropped")
            << QJsonArray{camera("a1", "A", 7), camera("b2", "B")} << QStringList{"b2|B|0|0|0|did"};
        // The later record is dropped as a device, yet it can still count as a camera without a
        // PIN; the "list" row of parseReplies shows that side.
        QTest::newRow("duplicate uid: first wins")
            << QJsonArray{camera("a1", "First"), camera("a1", "Second"), camera("b2", "B")}
            << QStringList{"a1|First|0|0|0|did", "b2|B|0|0|0|did"};
        // U+2006 becomes a plain space and U+2026 becomes three dots. Nothing is trimmed or
        // merged: the leading blank and the two blanks after Porch stay, and two ellipses give six
        // dots.
        QTest::newRow("odd blanks in names")
            << QJsonArray{camera("a1", QString("x") + QChar(0x2006) + "y" + QChar(0x2026)),
                          camera("b2", QString(QChar(0x2006)) + "Porch  " + QChar(0x2026) + QChar(0x2026))}
            << QStringList{"a1|x y...|0|0|0|did", "b2| Porch  ......|0|0|0|did"};
        QJsonObject unknown = camera("a1", "A");
        unknown.insert("firmware", QJsonObject{{"v", 3}});
        unknown.insert("tags", QJsonArray{1, "x"});
        // A did in the list reply is ignored as well. The record keeps its uid as did, which
        // currentDevices prints as "did" and not as "other".
        unknown.insert("did", "other");
        QTest::newRow("unknown fields ignored") << QJsonArray{unknown} << QStringList{"a1|A|0|0|0|did"};
        // Both records ask for access right 2. The own camera, category 0, ends with 0 and the
        // shared one, category 1, keeps 2. For the PIN flag the JSON value true counts and the
        // text "yes" does not.
        QJsonObject shared = camera("a1", "Own");
        shared.insert("category", 0);
        shared.insert("accessRight", 2);
        shared.insert("hasPincode", true);
        QJsonObject shared2 = camera("b2", "Shared");
        shared2.insert("category", 1);
        shared2.insert("accessRight", 2);
        shared2.insert("hasPincode", "yes");
        QTest::newRow("access right only of shared cameras")
            << QJsonArray{shared, shared2} << QStringList{"a1|Own|0|0|1|did", "b2|Shared|1|2|0|did"};
        // Text, a number, null, a record without a uid and one with an empty uid are passed over
        // one by one; the good record behind them is still read.
        QTest::newRow("elements that are no camera skipped")
            << QJsonArray{"text",
                          5,
                          QJsonValue(),
                          QJsonObject{{"name", "no uid"}, {"model", "2"}},
                          camera("", "empty"),
                          camera("d4", "D")}
            << QStringList{"d4|D|0|0|0|did"};
        QJsonArray many;
        QStringList manyExpected;
        for (int i = 0; i < 500; ++i) {
            // Padded to four digits so that text order equals number order. Without the zeros
            // cam10 would sort before cam2, and the expected list, built by counting, would not
            // match the map.
            const QString uid = QString("cam%1").arg(i, 4, 10, QChar('0'));
            many.append(camera(uid, "Camera " + QString::number(i)));
            manyExpected << QString("%1|Camera %2|0|0|0|did").arg(uid).arg(i);
        }
        QTest::newRow("500 cameras") << many << manyExpected;
    }
    void listEdgeCases() {
        QFETCH(QJsonArray, data);
        QFETCH(QStringList, expected);
        QVERIFY(injectList(QJsonObject{{"code", "20000"}, {"data", data}}));
        QVERIFY(refreshAndWait());
        // refreshAndWait also returns true after a failure. This check makes sure the list was
        // committed, and prints the calls if it was not, before the devices are compared.
        QVERIFY2(m_log.contains("BuildDeviceList()"), qPrintable(m_log.join(' ')));
        QCOMPARE(currentDevices(), expected);
    }

    // The reply read alone: whether a list came, the code, the uids of the records kept and of those
    // without a PIN (whose wrong-PIN counters the list clears, duplicates included).
    void parseReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("uids");
        QTest::addColumn<QStringList>("withoutPin");

        // Traced: a1 is kept with a PIN, b2 is kept and has no hasPincode, which counts as no PIN,
        // the second a1 is a duplicate but also has none, and c3 lacks a model. The kept uids come
        // in map order, a1 and b2; those without a PIN come in reply order, b2 and a1.
        QTest::newRow("list") << QByteArray(R"({"code":"20000","data":[{"uid":"a1","model":"2","hasPincode":true},)"
                                            R"({"uid":"b2","model":"2"},{"uid":"a1","model":"2"},{"uid":"c3"}]})")
                              << true << "20000" << QStringList{"a1", "b2"} << QStringList{"b2", "a1"};
        // The record in this reply would be valid under "20000". With "20200" the result is a
        // success with no devices, so the code decides before the data is looked at.
        QTest::newRow("no cameras, data not read")
            << QByteArray(R"({"code":"20200","data":[{"uid":"a1","model":"2"}]})") << true << "20200" << QStringList()
            << QStringList();
        QTest::newRow("empty list") << QByteArray(R"({"code":"20000","data":[]})") << true << "20000" << QStringList()
                                    << QStringList();
        QTest::newRow("other code") << QByteArray(R"({"code":"20500","data":[{"uid":"a1","model":"2"}]})") << false
                                    << "20500" << QStringList() << QStringList();
        // "-1" stands in for a code that is missing or not a string. The number 20000 in the next
        // row is therefore not the same as the text "20000".
        QTest::newRow("code missing") << QByteArray(R"({"data":[]})") << false << "-1" << QStringList()
                                      << QStringList();
        QTest::newRow("code a number") << QByteArray(R"({"code":20000,"data":[]})") << false << "-1" << QStringList()
                                       << QStringList();
        QTest::newRow("data an object") << QByteArray(R"({"code":"20000","data":{"uid":"a1","model":"2"}})") << false
                                        << "20000" << QStringList() << QStringList();
        QTest::newRow("data missing") << QByteArray(R"({"code":"20000"})") << false << "20000" << QStringList()
                                      << QStringList();
        // An empty array is a valid empty list, but an array with entries of which none is a
        // camera is a failure. The difference matters to the user: a success would replace the
        // current list with nothing, while a failure keeps it.
        QTest::newRow("no record a camera")
            << QByteArray(R"({"code":"20000","data":[{"uid":"a1"},{"model":"2"},7,{"uid":"","model":"2"}]})") << false
            << "20000" << QStringList() << QStringList();
        QJsonArray broken;
        for (int i = 0; i < 20000; ++i) {
            broken.append(QJsonObject{{"uid", QString("cam%1").arg(i)}, {"name", "x"}});
        }
        QTest::newRow("20000 records without a model")
            << QJsonDocument(QJsonObject{{"code", "20000"}, {"data", broken}}).toJson(QJsonDocument::Compact) << false
            << "20000" << QStringList() << QStringList();
        QJsonArray flood;
        QStringList firstUids;
        for (int i = 0; i < 20000; ++i) {
            // Five digits keep map order equal to reply order, so the first kMaxDevices records of
            // the reply are also the first keys, and one list of uids can serve as both expected
            // results.
            const QString strUid = QString("cam%1").arg(i, 5, 10, QChar('0'));
            flood.append(QJsonObject{{"uid", strUid}, {"name", "x"}, {"model", "2"}});
            if (i < CLogicDeviceList::kMaxDevices) {
                firstUids << strUid;
            }
        }
        // The bound applies to the uids without a PIN as well as to the devices: no record here
        // has a PIN, so both lists stop at the same camera.
        QTest::newRow("20000 cameras: the first up to the bound")
            << QJsonDocument(QJsonObject{{"code", "20000"}, {"data", flood}}).toJson(QJsonDocument::Compact) << true
            << "20000" << firstUids << firstUids;
    }
    void parseReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(QString, code);
        QFETCH(QStringList, uids);
        QFETCH(QStringList, withoutPin);
        const QStringList devicesBefore = currentDevices();
        cJSON* pRoot = cJSON_Parse(reply.constData());
        QVERIFY(pRoot);
        const STRU_DEVICE_LIST_ANSWER answer = globalParseDeviceListReply(pRoot);
        // The tree is freed before the answer is examined, so the answer must hold its own copies
        // of the strings and not point into the JSON.
        cJSON_Delete(pRoot);
        QCOMPARE(answer.bSuccess, success);
        QCOMPARE(answer.strCode, code);
        QStringList kept;
        for (const auto& item : answer.mapDevices) {
            kept << item.first;
        }
        QCOMPARE(kept, uids);
        QCOMPARE(answer.listWithoutPin, withoutPin);
        // Reading changes nothing: the session store is untouched.
        QCOMPARE(currentDevices(), devicesBefore);
    }

    // "20200" is an account without cameras: an empty list commits, with no last frames and no alerts.
    void emptyAccount() {
        // The data is text, which under "20000" would make the reply a failure. That it commits
        // here shows that the data is not needed for an account without cameras.
        QVERIFY(injectList(QJsonObject{{"code", "20200"}, {"data", "not read"}}));
        QVERIFY(refreshAndWait());
        QCOMPARE(m_log, (QStringList{"SetLoadState(1)", "UpdateDeviceList()", "BuildDeviceList()", "UpdateLastFrames()",
                                     "StartRefresh(0,0,null)", "OnDeviceListRefreshed()"}));
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetDeviceMap().empty());
    }

    // Every failure ends in the failed page, with the cameras disconnected and the tiles closed; the
    // current list stays. "20202" also signs the user out, once.
    void failures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<int>("logouts");
        QTest::newRow("other code") << QJsonObject{{"json", QJsonObject{{"code", "40000"}, {"data", QJsonArray()}}}}
                                    << 0;
        QTest::newRow("data not an array")
            << QJsonObject{{"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"uid", "a1"}}}}}} << 0;
        QTest::newRow("no data") << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}} << 0;
        QTest::newRow("code not a string")
            << QJsonObject{{"json", QJsonObject{{"code", 20000}, {"data", QJsonArray()}}}} << 0;
        QTest::newRow("no code") << QJsonObject{{"json", QJsonObject{{"data", QJsonArray()}}}} << 0;
        QTest::newRow("not json") << QJsonObject{{"body", "<html/>"}, {"content_type", "text/html"}} << 0;
        QTest::newRow("connection dropped") << QJsonObject{{"drop", true}} << 0;
        QTest::newRow("http 500") << QJsonObject{{"status", 500}, {"body", "busy"}} << 0;
        // A redirect is not followed, and its body is not the list, however good it looks.
        QTest::newRow("redirect with a list")
            << QJsonObject{{"status", 302},
                           {"headers", QJsonObject{{"Location", "http://127.0.0.1:9/us/v4/devices/list"}}},
                           {"json", QJsonObject{{"code", "20000"},
                                                {"data", QJsonArray{camera("a1", "A", QJsonValue::Undefined)}}}}}
            << 0;
        // The sign-out is expected between the loading state and the failed state, and exactly
        // once, since the log is compared as a whole.
        QTest::newRow("session expired") << QJsonObject{{"json", QJsonObject{{"code", "20202"}}}} << 1;
        QTest::newRow("no record a camera")
            << QJsonObject{{"json", QJsonObject{{"code", "20000"},
                                                {"data", QJsonArray{camera("a1", "A", QJsonValue::Undefined),
                                                                    QJsonObject{{"model", "2"}}}}}}}
            << 0;
    }
    void failures() {
        QFETCH(QJsonObject, injection);
        QFETCH(int, logouts);
        QVERIFY(refreshAndWait());  // a current list that the failure must keep
        const QStringList before = currentDevices();
        // Six is the number of cameras in the fixture. It makes sure the comparison at the end is
        // made with a real list and not with one left empty by an earlier test.
        QCOMPARE(before.size(), 6);

        // The rows describe only the reply; the path is added here, after the first refresh, so
        // that refresh still gets the service's own list.
        injection.insert("path", kListPath);
        QVERIFY(m_sim.Inject(injection));
        QVERIFY(refreshAndWait());
        QStringList expected{"SetLoadState(1)"};
        if (logouts) {
            expected << "Logout()";
        }
        expected << "SetLoadState(3)"
                 << "UnInit()"
                 << "CloseAll(0)";
        QCOMPARE(m_log, expected);
        QCOMPARE(currentDevices(), before);
    }

    // "hasPincode" false removes the camera's wrong-PIN count; true leaves it.
    void listClearsErrorCountOfCamerasWithoutPin() {
        // The two counters differ only in what the list says about their camera: a1 comes without
        // hasPincode and loses its count, b2 comes with true and keeps its 3.
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount("a1", 2, 1000);
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount("b2", 3, 2000);
        QJsonObject locked = camera("b2", "B");
        locked.insert("hasPincode", true);
        QVERIFY(injectList(QJsonObject{{"code", "20000"}, {"data", QJsonArray{camera("a1", "A"), locked}}}));
        QVERIFY(refreshAndWait());
        int iCount = 0;
        qint64 llTime = 0;
        QVERIFY(!errorCount("a1", &iCount, &llTime));
        QVERIFY(errorCount("b2", &iCount, &llTime));
        QCOMPARE(iCount, 3);
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount("b2");
    }

    // The digest of the PIN under the uid, the signed address; wrong PINs count 1, 2, 3 with the time of
    // the last one, the right PIN removes the count.
    void pinCheck() {
        // The refresh is needed even though the PIN is the subject: a camera that is not in the
        // current list is answered without a request, as the last row of pinVerdicts shows.
        QVERIFY(refreshAndWait());
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kPinCamera);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            m_log.clear();
            const qint64 before = QDateTime::currentMSecsSinceEpoch();
            m_pLogic->SendCheckPinCode(kPinCamera, "1111");
            // After the uid come three numbers: whether the service gave a verdict, whether the
            // PIN was right, and an error code. 1,0,0 is a wrong PIN, 1,1,0 the right one, and 0,0
            // with a code means that no verdict was reached.
            QCOMPARE(waitForVerdict(), QString("DispatchPinCodeCheckResult(%1,1,0,0)").arg(kPinCamera));
            int iCount = 0;
            qint64 llTime = 0;
            QVERIFY(errorCount(kPinCamera, &iCount, &llTime));
            QCOMPARE(iCount, attempt);
            // The time must lie between the moment before sending and now, so it is taken from
            // this computer's clock in milliseconds for each attempt and not kept from the first
            // one.
            QVERIFY(llTime >= before && llTime <= QDateTime::currentMSecsSinceEpoch());
        }
        const QJsonArray requests = m_sim.Requests(kPinPath);
        QCOMPARE(requests.size(), 3);
        const QString digest = pinDigest(kPinCamera, "1111");
        // Base64 can contain "+", "/" and "=", so the digest has to be percent-encoded in the
        // address. The section call cuts the query before its hmac, whose value is checked through
        // "signature".
        QCOMPARE(requests[0]["query"].toString().section("&hmac=", 0, 0),
                 QString("seq=1&userid=1000001&uid=%1&pincode=%2")
                     .arg(kPinCamera, QString::fromLatin1(QUrl::toPercentEncoding(digest))));
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));

        m_log.clear();
        m_pLogic->SendCheckPinCode(kPinCamera, kPin);
        QCOMPARE(waitForVerdict(), QString("DispatchPinCodeCheckResult(%1,1,1,0)").arg(kPinCamera));
        int iCount = 0;
        qint64 llTime = 0;
        QVERIFY(!errorCount(kPinCamera, &iCount, &llTime));
    }

    // The service locks the PIN check after five wrong PINs ("20232"): even the right PIN is then refused,
    // and the client keeps the lockout of five wrong PINs from now, also when its own count was lost (a
    // second client, a removed store).
    void serviceLocksAfterFiveWrongPins() {
        QVERIFY(refreshAndWait());
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kPinCamera);
        for (int attempt = 1; attempt <= 5; ++attempt) {
            m_log.clear();
            m_pLogic->SendCheckPinCode(kPinCamera, "0000");
            QCOMPARE(waitForVerdict(), QString("DispatchPinCodeCheckResult(%1,1,0,0)").arg(kPinCamera));
        }
        // With the client's own count gone, the 5 expected below cannot be the result of counting
        // up; a plain increment would give 1. It can only come from the reply that reports the
        // lockout.
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kPinCamera);
        m_log.clear();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        m_pLogic->SendCheckPinCode(kPinCamera, kPin);
        // The verdict looks just like that of a wrong PIN, although the PIN sent is the right one.
        // The lockout is visible only in the stored count.
        QCOMPARE(waitForVerdict(), QString("DispatchPinCodeCheckResult(%1,1,0,0)").arg(kPinCamera));
        int iCount = 0;
        qint64 llTime = 0;
        QVERIFY(errorCount(kPinCamera, &iCount, &llTime));
        QCOMPARE(iCount, 5);
        QVERIFY(llTime >= before && llTime <= QDateTime::currentMSecsSinceEpoch());
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kPinCamera);
    }

    // Where a verdict goes, and the verdicts of replies without one.
    void pinVerdicts_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QJsonObject>("injection");  // empty: the service answers
        QTest::addColumn<QString>("verdict");        // empty: nobody hears one
        QTest::addColumn<int>("counted");            // wrong-PIN count afterwards
        const QString uid = kPinCamera;
        const QString invalid = QString::number(DEF_QZHTTP_ERROR_INVALID_REPLY);
        QTest::newRow("live view") << 1 << uid << QJsonObject() << "DispatchPinCodeCheckResult(" + uid + ",1,0,0)" << 1;
        QTest::newRow("cloud playback") << 3 << uid << QJsonObject()
                                        << "ILogicCameraShowCloudStorage::OnPinCodeCheckResult(" + uid + ",1,0,0)" << 1;
        // With neither the live view nor the cloud playback in front, nobody is told, but the
        // wrong PIN is still counted: the counter does not depend on who listens.
        QTest::newRow("other page: counter only") << 2 << uid << QJsonObject() << QString() << 1;
        // A reply that reaches no verdict must not cost the user an attempt, so the count stays 0.
        // Without "match" the error code is 0 too, while a reply without a code reports the
        // invalid-reply error.
        QTest::newRow("no match: no verdict") << 1 << uid << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}}
                                              << "DispatchPinCodeCheckResult(" + uid + ",0,0,0)" << 0;
        QTest::newRow("no code: no verdict") << 1 << uid << QJsonObject{{"json", QJsonObject{{"match", "true"}}}}
                                             << "DispatchPinCodeCheckResult(" + uid + ",0,0," + invalid + ")" << 0;
        QTest::newRow("connection dropped") << 1 << uid << QJsonObject{{"drop", true}}
                                            << "DispatchPinCodeCheckResult(" + uid + ",0,0," +
                                                   QString::number(QNetworkReply::RemoteHostClosedError) + ")"
                                            << 0;
        QTest::newRow("camera not listed: not sent") << 1 << "RAZ-999999-NONE" << QJsonObject()
                                                     << "DispatchPinCodeCheckResult(RAZ-999999-NONE,0,0," +
                                                            QString::number(DEF_DEVICELIST_ERROR_UNKNOWN_DEVICE) + ")"
                                                     << 0;
    }
    void pinVerdicts() {
        QFETCH(int, page);
        QFETCH(QString, uid);
        QFETCH(QJsonObject, injection);
        QFETCH(QString, verdict);
        QFETCH(int, counted);
        QVERIFY(refreshAndWait());
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(uid);
        if (!injection.isEmpty()) {
            injection.insert("path", kPinPath);
            QVERIFY(m_sim.Inject(injection));
        }
        m_pVideo->m_iPage = page;
        m_log.clear();
        m_pLogic->SendCheckPinCode(uid, "1111");
        if (verdict.isEmpty()) {
            // There is no verdict to wait for in this row. The request at the service and then the
            // stored count show that the reply was handled, and only after that does an empty log
            // mean something.
            QTRY_COMPARE(m_sim.Requests(kPinPath).size(), 1);
            int iCount = 0;
            qint64 llTime = 0;
            QTRY_VERIFY(errorCount(uid, &iCount, &llTime));
            QTest::qWait(100);  // any verdict would come with the same reply
            QCOMPARE(m_log, QStringList());
        } else {
            QCOMPARE(waitForVerdict(), verdict);
        }
        int iCount = 0;
        qint64 llTime = 0;
        errorCount(uid, &iCount, &llTime);
        QCOMPARE(iCount, counted);
        // The uid that is not kPinCamera is the unlisted one. Its error is produced locally, so
        // the service must not have seen a PIN request.
        if (uid != kPinCamera) {
            QCOMPARE(m_sim.Requests(kPinPath).size(), 0);
        }
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(uid);
    }

    // The empty PIN matches only a camera without a PIN; a failed query changes nothing.
    void hasPinQuery_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // "before" is chosen so that a mistake shows. The first three rows start with the opposite
        // of the result. In the last two a reply read by mistake would flip the flag: a missing
        // match taken as no match would give true, and a "true" accepted in spite of code 40000
        // would give false.
        QTest::newRow("camera with PIN") << QString(kPinCamera) << QJsonObject() << false << true;
        QTest::newRow("camera without PIN") << QString("RAZ-100001-DEMOA") << QJsonObject() << true << false;
        QTest::newRow("match other text")
            << QString("RAZ-100001-DEMOA") << QJsonObject{{"json", QJsonObject{{"code", "20000"}, {"match", "yes"}}}}
            << false << true;
        QTest::newRow("no match member") << QString("RAZ-100001-DEMOA")
                                         << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}} << false << false;
        QTest::newRow("other code") << QString(kPinCamera)
                                    << QJsonObject{{"json", QJsonObject{{"code", "40000"}, {"match", "true"}}}} << true
                                    << true;
    }
    void hasPinQuery() {
        QFETCH(QString, uid);
        QFETCH(QJsonObject, injection);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QVERIFY(refreshAndWait());
        if (!injection.isEmpty()) {
            injection.insert("path", kPinPath);
            QVERIFY(m_sim.Inject(injection));
        }
        // Set after the refresh, because the list writes the PIN flag of each camera itself and
        // would overwrite the value the row starts from.
        CQZUserInfoMgr::GetInstance()->SetDeviceHasPinCode(uid, before);
        m_pLogic->SendIsHavePinCode(uid);
        QTRY_COMPARE(m_sim.Requests(kPinPath).size(), 1);
        const QJsonObject request = m_sim.Requests(kPinPath)[0].toObject();
        // The PIN field is sent empty, not as the digest of an empty text, which would be a base64
        // string like any other.
        QCOMPARE(request["query"].toString().section("&hmac=", 0, 0),
                 QString("seq=1&userid=1000001&uid=%1&pincode=").arg(uid));
        QCOMPARE(request["signature"].toString(), QString("good"));
        QTRY_COMPARE(CQZUserInfoMgr::GetInstance()->GetDeviceHasPinCode(uid), after);
        // Where the flag is not meant to change, the check above passes at once, possibly before
        // the reply has arrived. The pause gives a wrong change time to happen before the flag is
        // read again.
        QTest::qWait(100);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetDeviceHasPinCode(uid), after);
    }

    void deviceInformation() {
        QVERIFY(refreshAndWait());
        m_log.clear();
        m_pLogic->GetDeviceInfo("RAZ-100003-DEMOC");
        QTRY_COMPARE(m_log, QStringList{"OnDeviceRenamed(RAZ-100003-DEMOC,RAZ-100003-DEMOC)"});
        QString p2pId;
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetDeviceP2PID("RAZ-100003-DEMOC", &p2pId));
        QCOMPARE(p2pId, QString("RAZ-100003-DEMOC"));
        const QJsonArray requests = m_sim.Requests("/us/v4/devices/get_deviceinfo");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["query"].toString().section("&hmac=", 0, 0),
                 QString("seq=1&userid=1000001&uids=RAZ-100003-DEMOC"));
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));

        // A reply that names other cameras only changes nothing.
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v4/devices/get_deviceinfo"},
            {"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"other", QJsonObject{{"did", "X"}}}}}}}}));
        m_log.clear();
        m_pLogic->GetDeviceInfo("RAZ-100001-DEMOA");
        // The count includes the request of the first half of this test, hence 2. It only proves
        // that the request reached the service, so the idle wait after it is needed before an
        // unchanged state can be checked.
        QTRY_COMPARE(m_sim.Requests("/us/v4/devices/get_deviceinfo").size(), 2);
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log, QStringList());
        // Cleared because the variable still holds the id of the first camera, which would fail
        // the check if the lookup left it untouched.
        p2pId.clear();
        CQZUserInfoMgr::GetInstance()->GetDeviceP2PID("RAZ-100001-DEMOA", &p2pId);
        QVERIFY(p2pId.isEmpty());
    }

    // A destroyed logic object withdraws its requests: a late list commits nothing.
    void lateReplyAfterDestruction() {
        // The delay keeps the reply on its way while the object is deleted. A second logic object
        // is used so that the one shared by the other tests survives.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kListPath}, {"delay_ms", 300}}));
        auto* pLogic = new CLogicDeviceList;
        pLogic->Refresh();
        delete pLogic;
        // Refresh has already logged its loading state. With that removed, any entry found at the
        // end would come from the late reply.
        m_log.clear();
        QVERIFY(globalWaitHttpIdle());  // a request not withdrawn would have answered by now
        QCOMPARE(m_log, QStringList());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output is
// included below, where the class is already complete.
QTEST_MAIN(TestLogicDeviceList)
#include "tst_logicdevicelist.moc"
