// The cloud requests: the readers (plan state rule, days with recordings, view addresses) as tables,
// then against the simulated service: signatures and the PIN digest on every request, a wrong PIN, the
// range's end clamped to now, the playlist batch (complete, stale, redirected, refused address), delete,
// delivery only while the cloud watch page is shown, and the session end on "20202".

#include <QJsonArray>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTest>
#include <QUrlQuery>

#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "HttpIdle.h"
#include "LogicCameraShowCloudStorage.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "http/HttpRequestKeys.h"
#include "http/SignedRequest.h"
#include "session/QZUserInfoMgr.h"

namespace {

// initTestCase compares the signed-in account with this id, so both must change together.
const qint64 kUserId = 1000001;
const char* const kCamera = "RAZ-100001-DEMOA";
const char* const kPinCamera = "RAZ-100002-DEMOB";
const char* const kPin = "2468";
// The plan rows pass this fixed clock to ReadStats, which keeps their end times exact to the
// second whatever the day of the run.
const uint kNow = 1700000000;

// The digest is an HMAC-SHA1 with the camera's uid as key and the PIN as message, in base64. The
// same PIN therefore gives a different digest for each camera, and swapping the two arguments
// would give a value the service does not accept.
QString pinDigest(const QString& strUid, const QString& strPin) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(strPin.toUtf8(), strUid.toUtf8(), QCryptographicHash::Sha1).toBase64());
}

// Owns a parsed reply for the length of one test. cJSON_Parse gives null on malformed text and
// cJSON_Delete accepts null, so a failed parse needs no special case here. The tree has one owner:
// use it as a local and do not copy it.
struct JsonTree {
    explicit JsonTree(const QByteArray& text) : p(cJSON_Parse(text.constData())) {}
    ~JsonTree() { cJSON_Delete(p); }
    cJSON* p;
};

// Builds the context of requests that need only the camera. The uid goes in the first slot and the
// rest stay invalid; viewAddressReader shows a context with all slots filled.
STRU_HTTP_REQUEST_CONTEXT uidContext(const QString& strUid) {
    return STRU_HTTP_REQUEST_CONTEXT(strUid, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
}

}  // namespace

// Each test either hands a parsed reply straight to a Deal method or sends a request to the
// simulated service. The logic delivers its result to the registered doubles, which add a line of
// text to the shared log, and the tests compare that line and the data the playback double kept.
// The service is started once for all tests, and Qt Test runs the slots in the order they are
// declared, so a change to the recordings, as in deleteRange, is still there for the tests after
// it.
class TestLogicCameraShowCloudStorage : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // One line per call, such as "OnDeleteResult(uid,1,start,end,60)". The doubles hold a pointer
    // to this list, so tests clear it and never replace it.
    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMain* m_pMain = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    CRecordingCloudPlayback* m_pPlayback = nullptr;
    CLogicCameraShowCloudStorage* m_pLogic = nullptr;

    // Runs the event loop until a line with the prefix is in the log. A line already there ends
    // the wait at once, so a test that sends a second request must clear the log first. The
    // default limit has to stay above the client's transfer timeout, since batchAsksForAllAtOnce
    // waits for a failure that only this timeout brings.
    bool waitFor(const QString& strPrefix, int iTimeoutMs = 10000) {
        return QTest::qWaitFor([&] { return !lastCall(strPrefix).isEmpty(); }, iTimeoutMs);
    }
    // Searches from the newest line back, so earlier results of the same kind are hidden. An empty
    // string means that no line matched.
    QString lastCall(const QString& strPrefix) const {
        for (int i = m_log.size() - 1; i >= 0; --i) {
            if (m_log[i].startsWith(strPrefix)) {
                return m_log[i];
            }
        }
        return QString();
    }
    // Gives the query of the newest request the service recorded for the path. With no such
    // request the query is empty and pSignature is left untouched, so the caller's comparison with
    // "good" fails instead of passing by chance.
    QUrlQuery lastQuery(const QString& strPath, QString* pSignature = nullptr) {
        const QJsonArray requests = m_sim.Requests(strPath);
        if (requests.isEmpty()) {
            return QUrlQuery();
        }
        if (pSignature) {
            *pSignature = requests.last()["signature"].toString();
        }
        return QUrlQuery(requests.last()["query"].toString());
    }
    // The view addresses of yesterday for the camera, through the service.
    QStringList yesterdayUrls(const QString& strUid, const QString& strPin = QString()) {
        // Without this an older OnPlayUrlResult line would end the wait below before the new reply
        // is in.
        m_log.clear();
        const QDate day = QDate::currentDate().addDays(-1);
        // The last three numbers come back in the result line. They are 0 so that none of them can
        // form the ",1," that is searched for below as the success flag.
        m_pLogic->SendHttpV5CloudVideosWithUid(strUid, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)),
                                               strPin, enum_cloudvideos_request_day, 0, 0, 0);
        // The && binds before the ?:, so a timeout and a failed result both give an empty list.
        // Callers check for a size of 3 before they index it.
        return waitFor("OnPlayUrlResult") && lastCall("OnPlayUrlResult").contains(",1,") ? m_pPlayback->m_listLastUrls
                                                                                         : QStringList();
    }

private slots:
    void initTestCase() {
        // The service must run before the client configuration and the account are taken from it.
        // If a check fails here, Qt Test runs none of the test functions, so they never meet the
        // null pointers.
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pMain = new CRecordingUIMain(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pPlayback = new CRecordingCloudPlayback(&m_log);
        // The logic finds its receivers through these ids, so the doubles are registered before
        // the logic is created.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, m_pMain);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pPlayback);
        m_pLogic = new CLogicCameraShowCloudStorage;
    }
    void cleanupTestCase() {
        // The logic goes first because it delivers to the others. The registry does not own the
        // doubles, so they are deleted one by one. After a failed initTestCase the pointers may
        // still be null, which delete accepts.
        delete m_pLogic;
        delete m_pRegistry;
        delete m_pMain;
        delete m_pVideo;
        delete m_pPlayback;
    }
    void init() {
        // Runs before each test and each data row. An injected reply that was not used up, or a
        // request recorded earlier, would otherwise be taken for part of the next test.
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        // The account type and the pages are set anew because a test may have ended the session or
        // stopped at a failed check after changing the page.
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        m_pMain->m_iMainPage = 1;
        m_pVideo->m_iPage = DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
        m_log.clear();
    }

    // ---- readers ----

    void statsRule_data() {
        // The states, as the rows show them: 0 when the data is not enough to judge or there is no
        // plan, 1 renewing, 2 running, 3 ended but still within the rolling days, 4 rolling days
        // passed. Types 1 and 4 are judged by the end time, type 2 first by canceledornot.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("state");
        QTest::addColumn<uint>("nextBilling");
        // Writes an end time relative to kNow: end(-7 * 86400) is 1700000000 - 604800 =
        // 1699395200.
        const auto end = [](qint64 delta) { return QByteArray::number(qint64(kNow) + delta); };
        QTest::newRow("start 0") << "{\"start\":0,\"end\":" + end(100) + ",\"order_type\":1}" << 0 << 0u;
        // The explicit QByteArray is needed where nothing is concatenated: Qt Test stores a bare
        // literal as a QString, which does not fit the column.
        QTest::newRow("end missing") << QByteArray("{\"start\":5,\"order_type\":4}") << 0 << 0u;
        QTest::newRow("type 1 running") << "{\"start\":5,\"end\":" + end(100) + ",\"order_type\":1}" << 2 << 0u;
        QTest::newRow("type 4 ended lately") << "{\"start\":5,\"end\":" + end(-86400) + ",\"order_type\":4}" << 3 << 0u;
        // The end itself still counts as running; the plan is over one second later.
        QTest::newRow("end equals now") << "{\"start\":5,\"end\":" + end(0) + ",\"order_type\":1}" << 2 << 0u;
        // The end plus 7 days is exactly now, which is still inside the window. The next row ends
        // one second earlier and falls out of it, giving 4.
        QTest::newRow("rolling days reach now")
            << "{\"start\":5,\"end\":" + end(-7 * 86400) + ",\"order_type\":1,\"subType\":7}" << 3 << 0u;
        QTest::newRow("rolling days passed")
            << "{\"start\":5,\"end\":" + end(-7 * 86400 - 1) + ",\"order_type\":1,\"subType\":7}" << 4 << 0u;
        // Without subType the window is 30 days, so a plan that ended 29 days ago is still in
        // state 3.
        QTest::newRow("default 30 rolling days")
            << "{\"start\":5,\"end\":" + end(-29 * 86400) + ",\"order_type\":1}" << 3 << 0u;
        // canceledornot is text, not a JSON boolean. A cancelled plan follows the end time like
        // the other types: ended one second ago gives 3, not 1.
        QTest::newRow("cancelled") << "{\"start\":5,\"end\":" + end(-1) +
                                          ",\"order_type\":2,\"canceledornot\":\"true\"}"
                                   << 3 << 0u;
        // A renewing plan keeps state 1 although its end has passed, and the fraction of the
        // billing date is cut off: 1800000000.7 becomes 1800000000.
        QTest::newRow("renewing")
            << "{\"start\":5,\"end\":" + end(-1) +
                   ",\"order_type\":2,\"canceledornot\":\"false\",\"nextbillingdate\":1800000000.7}"
            << 1 << 1800000000u;
        // The end is still ahead, yet the state is 0: an uncancelled plan of type 2 cannot be
        // judged without its next billing date.
        QTest::newRow("no nextbillingdate")
            << "{\"start\":5,\"end\":" + end(100) + ",\"order_type\":2,\"canceledornot\":\"false\"}" << 0 << 0u;
        QTest::newRow("no canceledornot") << "{\"start\":5,\"end\":" + end(100) + ",\"order_type\":2}" << 0 << 0u;
    }
    void statsRule() {
        QFETCH(QByteArray, reply);
        QFETCH(int, state);
        QFETCH(uint, nextBilling);
        JsonTree tree(reply);
        QVERIFY(tree.p);
        const STRU_CLOUDSTORAGE_STATS stats = CLogicCameraShowCloudStorage::ReadStats(tree.p, kNow);
        QCOMPARE(stats.iServiceState, state);
        QCOMPARE(stats.uiNextBillingDate, nextBilling);
    }

    void quickviewReader() {
        // These are local times, because the reader sorts recordings into local days. The first
        // recording runs from 23:00 on May 1 to 01:00 on May 2 and so touches two days.
        const qint64 dayA = QDateTime(QDate(2024, 5, 1), QTime(23, 0)).toSecsSinceEpoch();
        const qint64 dayB = QDateTime(QDate(2024, 5, 2), QTime(1, 0)).toSecsSinceEpoch();
        const qint64 dayC = QDateTime(QDate(2024, 5, 3), QTime(8, 0)).toSecsSinceEpoch();
        // The entry of the other uid must be ignored, and so must the last entry, which has no
        // "ts". That leaves May 1 and May 2, hence the count of 2 below.
        const QByteArray reply =
            QString(
                "{\"code\":\"20000\",\"stats\":[{\"uid\":\"other\",\"days\":[{\"ts\":1,\"start\":%3,\"end\":%3,"
                "\"duration\":9}]},"
                "{\"uid\":\"%4\",\"days\":[{\"ts\":1,\"start\":%1,\"end\":%2,\"duration\":100.9},"
                "{\"ts\":1,\"start\":%2,\"end\":%2,\"duration\":5},{\"start\":%3,\"end\":%3,\"duration\":5}]}]}")
                .arg(dayA)
                .arg(dayB)
                .arg(dayC)
                .arg(kCamera)
                .toUtf8();
        JsonTree tree(reply);
        m_pLogic->DealV5CloudVideosQuickviewWithUid(tree.p, uidContext(kCamera));
        QCOMPARE(lastCall("OnQuickviewResult"), QString("OnQuickviewResult(%1,1,2)").arg(kCamera));
        // The duration 100.9 is cut to 100 and entered for both the start day and the end day. The
        // second entry, with duration 5 on May 2, neither replaces the 100 nor adds to it.
        QCOMPARE(m_pPlayback->m_lastDays.at(QDate(2024, 5, 1)), 100u);
        QCOMPARE(m_pPlayback->m_lastDays.at(QDate(2024, 5, 2)), 100u);
    }

    void viewAddressReader_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("both") << QByteArray(
                                     "{\"code\":\"20000\",\"view_url\":\"https://a\",\"view_url_X4\":\"https://b\"}")
                              << true;
        // The x4 address does not make up for an empty view_url: the whole result fails.
        QTest::newRow("empty view_url with x4")
            << QByteArray("{\"code\":\"20000\",\"view_url\":\"\",\"view_url_X4\":\"https://b\"}") << false;
        QTest::newRow("no code") << QByteArray("{\"view_url\":\"https://a\"}") << false;
        QTest::newRow("other code") << QByteArray("{\"code\":\"20231\",\"view_url\":\"https://a\"}") << false;
    }
    void viewAddressReader() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        JsonTree tree(reply);
        // The Deal method is called directly, so the result is in the log when it returns and no
        // wait is needed. The last four context values come back unchanged as 1,4,5,6.
        m_pLogic->DealV5CloudVideosWithUid(tree.p,
                                           STRU_HTTP_REQUEST_CONTEXT(kCamera, QDateTime(), QDateTime(), 1, 4, 5, 6u));
        QCOMPARE(lastCall("OnPlayUrlResult"), QString("OnPlayUrlResult(%1,%2,1,4,5,6)").arg(kCamera).arg(ok));
        // The list has three places even when the reply is refused. The third stays empty because
        // no reply in the table carries an address for it.
        QCOMPARE(m_pPlayback->m_listLastUrls[2], QString());
        if (ok) {
            QCOMPARE(m_pPlayback->m_listLastUrls[0], QString("https://a"));
            QCOMPARE(m_pPlayback->m_listLastUrls[1], QString("https://b"));
        }
    }

    // Results reach the playback logic only while the cloud watch page is shown.
    void deliveredOnlyOnCloudPage() {
        m_pVideo->m_iPage = DEF_VIDEOSHOW_PAGE_LIVEVIEW;
        JsonTree tree("{\"code\":\"20000\",\"start\":5,\"end\":6}");
        m_pLogic->DealV5CloudStatsWithUID(tree.p, uidContext(kCamera));
        // Delivery happens within the call, so an empty log right after it proves that the result
        // was dropped and is not merely late.
        QVERIFY(lastCall("OnCloudStatsResult").isEmpty());
        m_pVideo->m_iPage = DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
        m_pLogic->DealV5CloudStatsWithUID(tree.p, uidContext(kCamera));
        // The reply has no order_type, so the state is 0 while the flag before it is 1: the flag
        // tells whether the request succeeded, the state describes the plan.
        QCOMPARE(lastCall("OnCloudStatsResult"), QString("OnCloudStatsResult(%1,1,0)").arg(kCamera));
    }

    // ---- against the service ----

    void statsFromService_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("state");
        QTest::newRow("running") << kCamera << 2;
        QTest::newRow("cancelled, ended") << kPinCamera << 3;
        QTest::newRow("renewing") << "RAZ-100003-DEMOC" << 1;
        // A camera without a plan is a successful answer with state 0, not a failure.
        QTest::newRow("no plan") << "RAZ-100004-DEMOD" << 0;
    }
    void statsFromService() {
        QFETCH(QString, uid);
        QFETCH(int, state);
        m_pLogic->SendHttpV5CloudStatsWithUID(uid);
        QVERIFY(waitFor("OnCloudStatsResult"));
        QCOMPARE(lastCall("OnCloudStatsResult"), QString("OnCloudStatsResult(%1,1,%2)").arg(uid).arg(state));
        QString strSignature;
        const QUrlQuery query = lastQuery("/us/v5/cloud/stats", &strSignature);
        QCOMPARE(strSignature, QString("good"));
        QCOMPARE(query.queryItemValue("uid"), uid);
    }

    void quickviewFromService() {
        m_pLogic->SendHttpV5CloudVideosQuickviewWithUid(kCamera, 7);
        QVERIFY(waitFor("OnQuickviewResult"));
        QCOMPARE(lastCall("OnQuickviewResult"), QString("OnQuickviewResult(%1,1,3)").arg(kCamera));
        const QDate today = QDate::currentDate();
        // These are the lengths of yesterday's three recordings, which playlistBatch finds again
        // as spans.
        QCOMPARE(m_pPlayback->m_lastDays.at(today.addDays(-1)), 300u + 40u + 60u);
        QCOMPARE(m_pPlayback->m_lastDays.at(today.addDays(-2)), 119u);
        QString strSignature;
        const QUrlQuery query = lastQuery("/us/v5/cloud/videos/quickview", &strSignature);
        QCOMPARE(strSignature, QString("good"));
        // Seven days back means from local midnight of that day, not 7 * 24 hours before now.
        QCOMPARE(query.queryItemValue("start_time").toLongLong(),
                 QDateTime(today.addDays(-7), QTime(0, 0)).toSecsSinceEpoch());
    }

    // The PIN travels only as its digest; the service checks it; a wrong one fails the request.
    void viewAddressesAndPin_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no PIN") << kCamera << QString() << true;
        QTest::newRow("right PIN") << kPinCamera << QString(kPin) << true;
        QTest::newRow("wrong PIN") << kPinCamera << QString("111111") << false;
    }
    void viewAddressesAndPin() {
        QFETCH(QString, uid);
        QFETCH(QString, pin);
        QFETCH(bool, ok);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
        // One hour past now, so the end has to be cut before it is sent.
        const QDateTime end = start.addSecs(7200);  // reaches into the future
        m_pLogic->SendHttpV5CloudVideosWithUid(uid, start, end, pin, enum_cloudvideos_request_play, 2, 3, 4);
        QVERIFY(waitFor("OnPlayUrlResult"));
        QCOMPARE(lastCall("OnPlayUrlResult"), QString("OnPlayUrlResult(%1,%2,1,2,3,4)").arg(uid).arg(ok));
        QString strSignature;
        const QUrlQuery query = lastQuery("/us/v5/cloud/videos", &strSignature);
        QCOMPARE(strSignature, QString("good"));
        // Base64 can contain +, / and =, which travel percent-encoded. Only the full decoding
        // gives back the text that pinDigest returns.
        QCOMPARE(query.queryItemValue("pincode", QUrl::FullyDecoded), pinDigest(uid, pin));
        // Every string contains the empty one, so the check makes sense only with a PIN.
        if (!pin.isEmpty()) {
            QVERIFY(!query.query().contains(pin));
        }
        const qint64 sentEnd = query.queryItemValue("end_time").toLongLong();
        QVERIFY(sentEnd < end.toSecsSinceEpoch());
        // The end sent must be about the present moment; the 60 seconds allow for the time between
        // sending and this check.
        QVERIFY(qAbs(sentEnd - QDateTime::currentSecsSinceEpoch()) < 60);
    }

    // The service guards a PIN camera's recordings itself: view addresses asked without the token are refused.
    void viewAddressesWithoutTokenRefused() {
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
        const QDateTime end = start.addSecs(1800);
        const typeQueryItemList items{{"uid", kPinCamera},
                                      {"start_time", QString::number(start.toSecsSinceEpoch())},
                                      {"end_time", QString::number(end.toSecsSinceEpoch())}};
        // The request is built by hand to leave out pincode. It is still signed, so the refusal
        // comes from the missing PIN digest and not from the signature.
        m_pLogic->SendRequest(
            globalMakeSignedRequestUrl("v5/cloud/videos", items), DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosWithUid,
            true, STRU_HTTP_REQUEST_CONTEXT(kPinCamera, start, end, int(enum_cloudvideos_request_play), 2, 3, 4u));
        QVERIFY(waitFor("OnPlayUrlResult"));
        QCOMPARE(lastCall("OnPlayUrlResult"), QString("OnPlayUrlResult(%1,0,1,2,3,4)").arg(kPinCamera));
    }

    // A day's two playlists, read through the service: spans and parts of yesterday's recordings.
    void playlistBatch() {
        const QStringList urls = yesterdayUrls(kCamera);
        QCOMPARE(urls.size(), 3);
        m_log.clear();
        m_pLogic->RequestPlaylists(kCamera, {urls[0], urls[1]});
        QVERIFY(waitFor("OnPlaylistsResult"));
        QCOMPARE(lastCall("OnPlaylistsResult"), QString("OnPlaylistsResult(%1,1,2)").arg(kCamera));
        const auto& playlists = m_pPlayback->m_vecLastPlaylists;
        QCOMPARE(playlists[0].strUrl, urls[0]);
        const QDate day = QDate::currentDate().addDays(-1);
        // 08:05:20 follows 08:05:00 by more than a segment's length: a span of its own.
        QStringList spans;
        // The map is ordered by start time, so the spans come out in the order of the day, each as
        // start and length in seconds.
        for (const auto& item : playlists[0].mapSpans) {
            spans << QString("%1+%2").arg(item.first.time().toString("hh:mm:ss")).arg(item.second);
        }
        QCOMPARE(spans, QStringList({"08:00:00+300", "08:05:20+40", "12:00:00+60"}));
        QCOMPARE(playlists[0].mapSpans.begin()->first.date(), day);
        QCOMPARE(int(playlists[0].vecParts.size()), 3);
        // Offsets count playing time, not clock time. The second part begins at 300, right after
        // the first part's 300 seconds; the 20 seconds without a recording before 08:05:20 are not
        // counted.
        QCOMPARE(double(playlists[0].vecParts[1].begin()->second.fOffset), 300.0);
        // The x4 list: a quarter of the durations, the same spans.
        QCOMPARE(double(playlists[1].vecParts[1].begin()->second.fOffset), 75.0);
        QCOMPARE(playlists[1].mapSpans.size(), playlists[0].mapSpans.size());
    }

    // A newer batch makes the replies of the older one stale (the old reply arrives first here, while
    // the new batch's address is held back); the same address twice in a batch completes it.
    void staleBatchAndRepeatedAddress() {
        const QStringList urls = yesterdayUrls(kCamera);
        QCOMPARE(urls.size(), 3);
        // Injections go by path, so the host is stripped from the address. The delay lets the old
        // batch's reply arrive while the new batch is still open.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", QUrl(urls[1]).path()}, {"delay_ms", 500}, {"count", 1}}));
        m_log.clear();
        m_pLogic->RequestPlaylists("old", {urls[0]});
        m_pLogic->RequestPlaylists(kCamera, {urls[1], urls[1]});
        QVERIFY(waitFor("OnPlaylistsResult"));
        // The whole log is filtered, not just its last line, so a result for "old" would show up
        // here. The 2 counts the repeated address twice.
        QCOMPARE(m_log.filter("OnPlaylistsResult"), QStringList{QString("OnPlaylistsResult(%1,1,2)").arg(kCamera)});
        // The old playlist was really requested, so it was its reply that was dropped.
        QCOMPARE(m_sim.Requests(QUrl(urls[0]).path()).size(), 1);
    }

    // The batch asks for all its playlists at once: the second is fetched although the first never comes
    // (held back past the client's transfer timeout), and the batch answers once, failed.
    void batchAsksForAllAtOnce() {
        const QStringList urls = yesterdayUrls(kCamera);
        QCOMPARE(urls.size(), 3);
        const QString strFirst = QUrl(urls[0]).path();
        const QString strSecond = QUrl(urls[1]).path();
        // With equal paths the delay could hit either request, and the count below would mix the
        // two.
        QVERIFY(strFirst != strSecond);
        const int iSecondBefore = int(m_sim.Requests(strSecond).size());
        // The delay is far longer than waitFor's limit, so the result can only come from the
        // client giving up.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strFirst}, {"delay_ms", 60000}, {"count", 1}}));
        m_log.clear();
        m_pLogic->RequestPlaylists(kCamera, {urls[0], urls[1]});
        QVERIFY(waitFor("OnPlaylistsResult"));
        QCOMPARE(m_log.filter("OnPlaylistsResult"), QStringList{QString("OnPlaylistsResult(%1,0,0)").arg(kCamera)});
        // Compared with the count taken before, since the service may already have recorded
        // requests for this path.
        QCOMPARE(int(m_sim.Requests(strSecond).size()), iSecondBefore + 1);
    }

    // An address answered with a redirect fails its batch: the HTTP road follows no redirect, and the
    // redirect's body is not the playlist.
    void redirectedPlaylist() {
        const QStringList urls = yesterdayUrls(kCamera);
        QCOMPARE(urls.size(), 3);
        const QString strMoved = m_sim.Origin() + "/moved/list.m3u8";
        // The redirect leads to a valid playlist. If it were followed the batch would succeed, so
        // the failure expected below shows that it was not.
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/moved/list.m3u8"}, {"status", 302}, {"headers", QJsonObject{{"Location", urls[0]}}}}));
        m_log.clear();
        // The second address is good, which shows that one bad address fails the whole batch and
        // no partial list is delivered.
        m_pLogic->RequestPlaylists(kCamera, {strMoved, urls[1]});
        QVERIFY(waitFor("OnPlaylistsResult"));
        QCOMPARE(m_log.filter("OnPlaylistsResult"), QStringList{QString("OnPlaylistsResult(%1,0,0)").arg(kCamera)});
        QCOMPARE(m_sim.Requests("/moved/list.m3u8").size(), 1);
        // The other reply may still be on its way when the batch fails. Only after all requests
        // have ended does the count show that it brought no second result.
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log.filter("OnPlaylistsResult").size(), 1);
    }

    void playlistFailures_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file address refused") << "file:///etc/passwd";
        QTest::newRow("plain http refused") << "http://127.0.0.1:1/x.m3u8";
        // {origin} stands for the service's own address, which the test fills in before the
        // request.
        QTest::newRow("not found") << "{origin}/cloudhls/none";
    }
    void playlistFailures() {
        QFETCH(QString, address);
        address.replace("{origin}", m_sim.Origin());
        m_pLogic->RequestPlaylists(kCamera, {address});
        QVERIFY(waitFor("OnPlaylistsResult"));
        QCOMPARE(lastCall("OnPlaylistsResult"), QString("OnPlaylistsResult(%1,0,0)").arg(kCamera));
    }

    void deleteRange() {
        const QDate day = QDate::currentDate().addDays(-3);
        m_pLogic->SendHttpV5CloudVideosDeleteWithUid(kCamera, QDateTime(day, QTime(10, 0)),
                                                     QDateTime(day, QTime(10, 1)), 60);
        QVERIFY(waitFor("OnDeleteResult"));
        // The result names the range in seconds since the epoch and returns the last argument, 60,
        // so the receiver can tell which deletion it belongs to.
        QCOMPARE(lastCall("OnDeleteResult"), QString("OnDeleteResult(%1,1,%2,%3,60)")
                                                 .arg(kCamera)
                                                 .arg(QDateTime(day, QTime(10, 0)).toSecsSinceEpoch())
                                                 .arg(QDateTime(day, QTime(10, 1)).toSecsSinceEpoch()));
        const QJsonArray left = m_sim.Section("cloud")[kCamera]["recordings"].toArray();
        bool bFound = false;
        for (const QJsonValue& value : left) {
            if (value["day"].toInt() == -3) {
                // Deleting 10:00 to 10:01 cuts the beginning off the recording and keeps the rest,
                // which now starts at 10:01:00.
                QCOMPARE(value["start"].toString(), QString("10:01:00"));
                bFound = true;
            }
        }
        // Needed because the loop passes without comparing anything if the whole recording is
        // gone.
        QVERIFY(bFound);
    }

    // Only the owner deletes: a shared camera's range is refused and its recordings stay.
    void deleteRangeOfASharedCameraIsRefused() {
        const char* const szShared = "RAZ-100003-DEMOC";
        const QJsonArray before = m_sim.Section("cloud")[szShared]["recordings"].toArray();
        const QDate day = QDate::currentDate().addDays(-1);
        m_pLogic->SendHttpV5CloudVideosDeleteWithUid(szShared, QDateTime(day, QTime(0, 0)),
                                                     QDateTime(day, QTime(23, 59)), 60);
        QVERIFY(waitFor("OnDeleteResult"));
        QVERIFY(lastCall("OnDeleteResult").startsWith(QString("OnDeleteResult(%1,0,").arg(szShared)));
        // Read from the service's own data, so the test does not rely on the client's report
        // alone.
        QCOMPARE(m_sim.Section("cloud")[szShared]["recordings"].toArray(), before);
    }

    // "20202" ends the session once and still reaches the reader as a failure.
    void sessionExpiredOnStats() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/stats"}, {"json", QJsonObject{{"code", "20202"}}}}));
        m_pLogic->SendHttpV5CloudStatsWithUID(kCamera);
        QVERIFY(waitFor("OnCloudStatsResult"));
        QCOMPARE(lastCall("OnCloudStatsResult"), QString("OnCloudStatsResult(%1,0,0)").arg(kCamera));
        // Exactly one: the expired session must not be ended again while the same reply is handed
        // on as a failure.
        QCOMPARE(m_log.filter("Logout()").size(), 1);
    }

    void transportFailureReachesReceiver() {
        // The method limits the injection to the deletion, since the view addresses are asked for
        // on the same path.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"}, {"method", "DELETE"}, {"drop", true}}));
        m_pLogic->SendHttpV5CloudVideosDeleteWithUid(kCamera, QDateTime::currentDateTime().addSecs(-60),
                                                     QDateTime::currentDateTime(), 7);
        QVERIFY(waitFor("OnDeleteResult"));
        QVERIFY(lastCall("OnDeleteResult").startsWith(QString("OnDeleteResult(%1,0,").arg(kCamera)));
        // With no reply to read, the uid and the 7 can only come from the request's context, which
        // must survive the failure.
        QVERIFY(lastCall("OnDeleteResult").endsWith(",7)"));
    }
};

// Creates the application object whose event loop the network requests and waitFor depend on. The
// .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLogicCameraShowCloudStorage)
#include "tst_logiccamerashowcloudstorage.moc"
