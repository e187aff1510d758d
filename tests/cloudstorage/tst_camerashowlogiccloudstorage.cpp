// The cloud playback logic with recording doubles of the watch page, its control bar, the cloud requests
// and the camera-state manager (no player is opened here): the state paths, the renew prompt, the
// play-at and position tables, the range tools, the delete clamp, the keys, and the play requests'
// numbering (a stale or failed older reply never spoils a newer request).

#include <QTest>

#include "CameraShowLogicCloudStorage.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "StartupGlobals.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "interface/ICameraShowMgr.h"

namespace {

// Nearly every test watches kCamera. kOther mostly stands for a reply that arrives for the wrong
// camera, which has to leave the page as it is.
const char* const kCamera = "RAZ-100001-DEMOA";
const char* const kOther = "RAZ-100003-DEMOC";

// The time the logic sees, in milliseconds. It stands still unless a test moves it, and a test
// that adds to it subtracts the same amount before its next check, so a failed check cannot leave
// a shifted clock to the tests after it.
qint64 g_i64NowMs = 0;
qint64 TestClock() {
    return g_i64NowMs;
}

// The requests as the logic makes them, with the play requests' arguments.
class CCloudHttpDouble : public ILogicCameraShowCloudStorageHttp, public CRecordingDouble {
public:
    // Both pointers are borrowed. The log belongs to the test object and is shared with the other
    // doubles, so calls to different doubles land in one list in the order they were made.
    CCloudHttpDouble(QStringList* pLog, ILogicCloudStorageImage* pImages)
        : CRecordingDouble(pLog), m_pImages(pImages) {}
    ILogicCloudStorageImage* GetCloudStorageImage() override { return m_pImages; }
    void SendHttpV5CloudStatsWithUID(QString strUid) override { Record(QString("Stats(%1)").arg(strUid)); }
    void SendHttpV5CloudVideosQuickviewWithUid(QString strUid, int iDays) override {
        Record(QString("Quickview(%1,%2)").arg(strUid).arg(iDays));
    }
    // The unnamed QString argument is accepted but not recorded, so no test here depends on it. In
    // the recorded text the fourth field tells the requests apart: 0 in the whole-day requests the
    // tests expect, 1 in the play requests.
    void SendHttpV5CloudVideosWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd, QString, int iKind,
                                      int iIndex, int iOffset, uint uiNumber) override {
        // The three strings go in with one arg call and the numbers follow one by one, each taking
        // the lowest place marker still free. The order of the arg calls is therefore the order of
        // the fields in the log.
        Record(QString("Videos(%1,%2,%3,%4,%5,%6,%7)")
                   .arg(strUid, globalTestTimeText(dtStart), globalTestTimeText(dtEnd))
                   .arg(iKind)
                   .arg(iIndex)
                   .arg(iOffset)
                   .arg(uiNumber));
        // Tests hand this number back in OnPlayUrlResult to pose as the reply to the latest
        // request. Day requests pass through here too: one made together with the quick view has a
        // number other than 0, while an ordinary one sets this to 0.
        m_uiLastNumber = uiNumber;
    }
    // Only the count of addresses is logged. That is enough to show that empty entries of the
    // address array are not passed on: dayWithoutSegments fills one of three and expects a count
    // of 1.
    void RequestPlaylists(QString strUid, std::vector<QString> vecUrls) override {
        Record(QString("RequestPlaylists(%1,%2)").arg(strUid).arg(int(vecUrls.size())));
    }
    void SendHttpV5CloudVideosDeleteWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd,
                                            uint uiSeconds) override {
        Record(QString("Delete(%1,%2,%3,%4)")
                   .arg(strUid, globalTestTimeText(dtStart), globalTestTimeText(dtEnd))
                   .arg(uiSeconds));
    }
    uint m_uiLastNumber = 0;

private:
    ILogicCloudStorageImage* m_pImages;
};

// The time must be written with two digits in each field, as in "08:00:05". A text that does not
// fit the pattern gives an invalid QTime, and QDateTime then takes midnight instead of failing.
QDateTime at(const QDate& day, const QString& strTime) {
    return QDateTime(day, QTime::fromString(strTime, "hh:mm:ss"));
}

// A part of 10-second segments from `start`, with playlist offsets from fOffset on.
typeCloudStoragePart makePart(const QDateTime& start, int iSegments, float fOffset, float fDuration = 10.0f,
                              int iStep = 10) {
    typeCloudStoragePart part;
    for (int i = 0; i < iSegments; ++i) {
        // The wall clock and the playlist advance separately: iStep moves the segment's start time
        // and fDuration moves its offset. With three segments from 08:00:00 and a duration of 2.5
        // the starts are 08:00:00, 08:00:10 and 08:00:20, and the offsets 0, 2.5 and 5. That is
        // how a fast clip covers the same recording.
        const QDateTime t = start.addSecs(qint64(i) * iStep);
        part[t] = STRU_CLOUDSTORAGE_SEGMENT{t, fOffset + float(i) * fDuration, fDuration};
    }
    return part;
}

STRU_DEVICE_INFO device(const QString& strUid, bool bPin = false) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.model = "2";  // a hardware class with a minimum firmware version
    info.hasPincode = bPin;
    return info;
}

// The start is put 60 days before the end. The defaults, order type 1 and cancelled, allow the
// renew prompt, so a test that wants none has to set an end ten days away or more; most use 100
// days.
STRU_CLOUDSTORAGE_STATS plan(int iState, qint64 endSecs, int iOrderType = 1, bool bCanceled = true) {
    STRU_CLOUDSTORAGE_STATS stats;
    stats.iServiceState = iState;
    stats.uiServiceStart = uint(endSecs - 86400 * 60);
    stats.uiServiceEnd = uint(endSecs);
    stats.iOrderType = iOrderType;
    stats.bCanceled = bCanceled;
    return stats;
}

}  // namespace

// One logic object and one set of doubles serve all the tests. Separation between tests comes from
// init, which puts the shared objects back to a known state, so anything a new test changes in
// them belongs in init as well.
class TestCameraShowLogicCloudStorage : public QObject {
    Q_OBJECT

    QStringList m_log;
    // The fixture owns these objects: initTestCase creates them and cleanupTestCase deletes them.
    // The logic reaches the doubles through the registry and the global camera-state manager
    // rather than through its constructor.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingCloudWatch* m_pWatch = nullptr;
    CRecordingCloudImages* m_pImages = nullptr;
    CCloudHttpDouble* m_pHttp = nullptr;
    CRecordingCameraStateMgr* m_pStates = nullptr;
    CCameraShowLogicCloudStorage* m_pLogic = nullptr;
    // The same day as the fixed clock, 10 March 2026. Expected texts such as "3/10 No videos
    // uploaded" spell that day out, so clock, date and texts have to change together.
    QDate m_today;

    // Matches the whole recorded text, arguments included. Use callsOf when the arguments do not
    // matter or when the number of calls does.
    bool logged(const QString& strCall) const { return m_log.contains(strCall); }
    // Keeps the calls in the order they were made, so last() is the newest one. Prefixes include
    // the opening bracket so that a longer method name starting the same way is not counted.
    QStringList callsOf(const QString& strPrefix) const {
        QStringList list;
        for (const QString& strCall : m_log) {
            if (strCall.startsWith(strPrefix)) {
                list << strCall;
            }
        }
        return list;
    }
    // The states the page was given since init, as numbers. Comparing the whole list also catches
    // a state that was shown only briefly or set twice, which GetState alone would miss.
    QList<int> states() const { return m_pWatch->m_listStates; }

    // A day's playlists: slot 0 with the given parts, slot 1 the x4 list of the same recordings, whose
    // spans the reader gives in the fast clip's playback seconds (a quarter, whole seconds).
    std::vector<STRU_CLOUDSTORAGE_PLAYLIST> dayPlaylists(const std::vector<typeCloudStoragePart>& vecParts) {
        STRU_CLOUDSTORAGE_PLAYLIST normal{"https://sim/day.m3u8", {}, vecParts};
        STRU_CLOUDSTORAGE_PLAYLIST fast{"https://sim/day_x4.m3u8", {}, {}};
        for (const typeCloudStoragePart& part : vecParts) {
            typeCloudStoragePart quick;
            for (const auto& item : part) {
                // The key and the start time stay in wall-clock time and only the offset and
                // duration shrink. A 10-second segment at offset 10 becomes one of 2.5 seconds at
                // offset 2.5, still starting at the same moment of the day.
                quick[item.first] =
                    STRU_CLOUDSTORAGE_SEGMENT{item.first, item.second.fOffset / 4, item.second.fDuration / 4};
            }
            fast.vecParts.push_back(quick);
            // The span is counted as ten seconds a segment, so parts passed here need the default
            // step, and at least one segment because the first one gives the key.
            normal.mapSpans[part.begin()->first] = uint(part.size() * 10);
            // Integer division drops the fraction: three segments are 30 seconds, and 30 / 4 gives
            // 7. Turned back into wall-clock seconds that is 7 * 4 = 28, which is why tests expect
            // 28 for the fast list and 30 for the normal one.
            fast.mapSpans[part.begin()->first] = uint(part.size() * 10 / 4);
        }
        return {normal, fast};
    }
    // Runs a camera with a running plan to its day's playlists.
    void startWithDay(const std::vector<typeCloudStoragePart>& vecParts, const QDate& day) {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        // The day has to be in the quick view. Without a plan the logic would otherwise move to
        // another day, and the summary text for a day without segments depends on it too.
        m_pLogic->OnQuickviewResult(kCamera, true, typeCloudStorageDays{{day, 600}});
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = "https://sim/day.m3u8";
        urls[1].strUrl = "https://sim/day_x4.m3u8";
        // The address reply is numbered 0, as for an ordinary day request.
        // dayAskedWithTheQuickview covers replies that carry the early request's number. The third
        // array entry stays empty.
        m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, 0);
        // This reply already makes the logic ask to play the latest span. After the helper returns
        // the state is opening, and m_uiLastNumber holds the number of that play request.
        m_pLogic->OnPlaylistsResult(kCamera, true, dayPlaylists(vecParts));
    }

private slots:
    // Qt Test runs the private slots in the order they are declared. initTestCase,
    // cleanupTestCase, init and the functions ending in _data have special roles and are not run
    // as tests. Helpers therefore stay above this section, outside the slots.
    void initTestCase() {
        g_i64NowMs = QDateTime(QDate(2026, 3, 10), QTime(15, 0)).toMSecsSinceEpoch();
        // The clock is in place before any double or the logic is built, so none of them can pick
        // up the real time. The renew prompt, the selected day and the age of early answers all
        // depend on it.
        globalSetClockFunc(&TestClock);
        m_today = QDate(2026, 3, 10);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pWatch = new CRecordingCloudWatch(&m_log);
        m_pImages = new CRecordingCloudImages(&m_log);
        m_pHttp = new CCloudHttpDouble(&m_log, m_pImages);
        m_pStates = new CRecordingCameraStateMgr(&m_log);
        globalSetCameraStateMgr(m_pStates);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, m_pWatch);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pHttp);
        m_pLogic = new CCameraShowLogicCloudStorage;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pLogic);
        // Binding comes after the doubles and the logic have been registered, so that whatever is
        // looked up through the registry by then is found.
        m_pLogic->BindWatchPage();
    }
    void cleanupTestCase() {
        // The logic goes first, while the doubles it works with still exist. The doubles follow,
        // and the registry that refers to them goes last.
        delete m_pLogic;
        // The global pointer is cleared before its object is deleted, so it never points to a
        // destroyed manager.
        globalSetCameraStateMgr(nullptr);
        delete m_pStates;
        delete m_pHttp;
        delete m_pImages;
        delete m_pWatch;
        delete m_pRegistry;
        globalSetClockFunc(nullptr);
    }
    // Runs before each test function and also before each row of a data table, so rows do not
    // depend on one another.
    void init() {
        // Clearing the device comes before the lists are emptied, because it makes the logic call
        // the page: ResetPage() would otherwise be the first entry of the next test's log.
        m_pLogic->ClearDevice();
        m_pStates->m_mapVersions.clear();
        globalSetLastAcceptedPinCode(QString(), QString());
        CCloudStorageTipBuyCache::GetInstance()->Load();
        // A last tip date long past lets the renew prompt appear again. Without it the once-a-day
        // rule would silence all rows of renewPrompt after the first one that shows a prompt.
        CCloudStorageTipBuyCache::GetInstance()->SetLastTipDate(kCamera, QDate(2000, 1, 1));
        m_pWatch->m_listStates.clear();
        m_pWatch->m_control.m_mapDays.clear();
        m_pWatch->m_bLogControls = false;
        m_log.clear();
    }

    // ---- state paths ----

    void pinCameraWaitsForThePin() {
        m_pWatch->m_strPinUid = kCamera;
        m_pWatch->m_strPinToAccept = "1234";
        m_pLogic->StartWatch(device(kCamera, true), true);
        // Only state 1, waiting for the pin, may have been shown, and the service data must not
        // have been asked for yet.
        QCOMPARE(states(), QList<int>{1});
        QVERIFY(callsOf("Stats(").isEmpty());
        // Another camera's verdict changes nothing.
        m_pLogic->OnPinCodeCheckResult(kOther, true, true, 0);
        QVERIFY(callsOf("Stats(").isEmpty());
        m_pLogic->OnPinCodeCheckResult(kCamera, true, true, 0);
        QVERIFY(logged("OnPinCodeCheckResult(1,1,0)"));
        // Once the pin is accepted the logic goes on as for a camera without one: it selects
        // today, shows state 4 (loading) and asks once for the service data.
        QCOMPARE(m_pLogic->GetSelectedDate(), m_today);
        QCOMPARE(states(), (QList<int>{1, 4}));
        QCOMPARE(callsOf("Stats("), QStringList{QString("Stats(%1)").arg(kCamera)});
    }

    // The failed reply carries default service data. The state must go from loading to load
    // failed, without passing through a state worked out from that data, such as not purchased.
    void statsFailureIsLoadFailed() {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, false, STRU_CLOUDSTORAGE_STATS());
        QCOMPARE(states(), (QList<int>{4, 8}));
        QVERIFY(logged("SetPlayState(0)"));
    }

    // Service state 4 ends the start here, with no quick view asked for. An end date in the past
    // does not do that by itself: the "ended" row of renewPrompt has service state 2 and an end an
    // hour ago, and there the quick view is still requested.
    void goneplanIsExpired() {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(4, QDateTime(m_today.addDays(-40), QTime(0, 0)).toSecsSinceEpoch()));
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_expired));
        QVERIFY(logged("SetStateBadge(3,Expired)"));
        QVERIFY(logged("SetDateText(3/10 No videos uploaded)"));
        QVERIFY(callsOf("Quickview(").isEmpty());
    }

    // A camera missing from the version map and one listed with an empty version are different
    // cases. The first skips the check and loads; the second waits in state 2 until the camera has
    // answered. The two real versions lie far below and far above any likely minimum, so the exact
    // limit does not matter here.
    void firmware_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("quickview");
        QTest::newRow("not registered: no check") << false << "" << 4 << true;
        QTest::newRow("too old") << true << "1.0.0.0_201001010000" << 3 << false;
        QTest::newRow("new enough") << true << "9.9.9.9_203001010000" << 4 << true;
        QTest::newRow("asked of the camera") << true << "" << 2 << false;
    }
    void firmware() {
        QFETCH(bool, registered);
        QFETCH(QString, version);
        QFETCH(int, state);
        QFETCH(bool, quickview);
        if (registered) {
            m_pStates->m_mapVersions.insert(kCamera, version);
        }
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        QCOMPARE(m_pLogic->GetState(), state);
        // The quick view goes out only once the firmware question is settled in the camera's
        // favour, so a camera in state 2 or 3 must not have asked for it.
        QCOMPARE(!callsOf("Quickview(").isEmpty(), quickview);
    }

    void firmwareAnswerLater() {
        m_pStates->m_mapVersions.insert(kCamera, QString());
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_checkfirmware));
        // ShowRenewTip is the call that brings the camera's version answer. It is tried first for
        // the other camera, which must leave this one waiting, and then for this one, where the
        // old version ends the check.
        m_pLogic->ShowRenewTip(kOther, 0, "1.0.0.0_201001010000");
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_checkfirmware));
        m_pLogic->ShowRenewTip(kCamera, 0, "1.0.0.0_201001010000");
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_firmwaretooold));
        QVERIFY(callsOf("Quickview(").isEmpty());
    }

    // Without a plan the logic still asks for the last 30 days, since recordings may remain from
    // an earlier one. Only when that list comes back empty is the camera shown as not purchased.
    void noPlanNoDaysIsNotPurchased() {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true, STRU_CLOUDSTORAGE_STATS());
        QCOMPARE(callsOf("Quickview("), QStringList{QString("Quickview(%1,30)").arg(kCamera)});
        m_pLogic->OnQuickviewResult(kCamera, true, typeCloudStorageDays());
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_notpurchased));
        QVERIFY(logged("SetDateText(3/10 No videos uploaded)"));
    }

    void noPlanMovesToTheLastDay() {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true, STRU_CLOUDSTORAGE_STATS());
        m_pLogic->OnQuickviewResult(kCamera, true,
                                    typeCloudStorageDays{{m_today.addDays(-5), 60}, {m_today.addDays(-3), 60}});
        // With recordings 5 and 3 days back the newer day is selected, while the earliest time is
        // midnight of the older one. The request then covers the whole selected day, 00:00:00 to
        // 23:59:59, and is numbered 0 because it follows the quick view.
        QCOMPARE(m_pLogic->GetSelectedDate(), m_today.addDays(-3));
        QVERIFY(logged(
            QString("SetEarliestTime(%1)").arg(globalTestTimeText(QDateTime(m_today.addDays(-5), QTime(0, 0))))));
        QVERIFY(logged(QString("Videos(%1,%2,%3,0,0,0,0)")
                           .arg(kCamera, globalTestTimeText(at(m_today.addDays(-3), "00:00:00")),
                                globalTestTimeText(at(m_today.addDays(-3), "23:59:59")))));
    }

    // A late quick view of the camera shown before is not this camera's.
    void quickviewOfAnotherCameraIgnored() {
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true, STRU_CLOUDSTORAGE_STATS());
        // Emptying the log here means that any call at all caused by the foreign reply fails the
        // test, not just a wrong state.
        m_log.clear();
        m_pLogic->OnQuickviewResult(kOther, true, typeCloudStorageDays{{m_today, 60}});
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_pLogic->GetCloudStats()->mapDays.empty());
    }

    // Both rows load a playlist without parts, so only the quick view's list of days differs. A
    // listed day reads "0 hrs 0 mins": the 60 held for it in the quick view does not reach the
    // text.
    void dayWithoutSegments_data() {
        QTest::addColumn<bool>("inQuickview");
        QTest::addColumn<QString>("summary");
        QTest::newRow("missing from the quick view") << false << "3/10 No videos uploaded";
        QTest::newRow("in the quick view") << true << "3/10 saved 0 hrs 0 mins of video";
    }
    void dayWithoutSegments() {
        QFETCH(bool, inQuickview);
        QFETCH(QString, summary);
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        m_pLogic->OnQuickviewResult(
            kCamera, true,
            inQuickview ? typeCloudStorageDays{{m_today, 60}} : typeCloudStorageDays{{m_today.addDays(-1), 60}});
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = "https://sim/day.m3u8";
        m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, 0);
        QVERIFY(logged(QString("RequestPlaylists(%1,1)").arg(kCamera)));
        m_pLogic->OnPlaylistsResult(kCamera, true, {STRU_CLOUDSTORAGE_PLAYLIST{"https://sim/day.m3u8", {}, {}}});
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_novideos));
        // Earlier steps may already have set a date text, so the newest one is compared. The play
        // time is put back to midnight because there is no span to start from.
        QCOMPARE(callsOf("SetDateText(").last(), QString("SetDateText(%1)").arg(summary));
        QVERIFY(logged(QString("SetPlayTime(%1,1)").arg(globalTestTimeText(at(m_today, "00:00:00")))));
    }

    // A loaded day starts at its latest span with a play request for that part.
    void loadedDayPlaysTheLatestSpan() {
        const std::vector<typeCloudStoragePart> parts{makePart(at(m_today, "08:00:00"), 3, 0),
                                                      makePart(at(m_today, "09:00:00"), 2, 30)};
        startWithDay(parts, m_today);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_opening));
        // The newest span is 09:00:00 plus two segments of ten seconds, so it ends at 09:00:20.
        // The fields after the times are kind 1, part 1 and offset 0, followed by the request's
        // own number.
        QCOMPARE(callsOf("Videos(").last(), QString("Videos(%1,%2,%3,1,1,0,%4)")
                                                .arg(kCamera, globalTestTimeText(at(m_today, "09:00:00")),
                                                     globalTestTimeText(at(m_today, "09:00:20")))
                                                .arg(m_pHttp->m_uiLastNumber));
        // The day's total is 30 seconds from the first part plus 20 from the second. The half hour
        // and more between them does not count.
        QCOMPARE(m_pLogic->GetCloudStats()->stDay.uiDaySeconds, 50u);
        // The fast list's spans are made wall-clock seconds.
        QCOMPARE(m_pLogic->GetCloudStats()->stDay.arrPlaylists[1].mapSpans.at(at(m_today, "08:00:00")), 28u);
    }

    // With a plan the selected day is asked for together with the quick view; loading the day takes the
    // answers held so far over (and the rest when they come) instead of asking again. A failed or old
    // early answer is not used: the day is then asked for in the ordinary way.
    void dayAskedWithTheQuickview_data() {
        QTest::addColumn<QString>("before");  // early answers before the quick view's: "", "addresses", "all", "failed"
        QTest::addColumn<int>("ageSecs");     // time from the early request to the quick view's answer
        QTest::addColumn<int>("dayRequests");
        // dayRequests counts the early request as well, so 1 means that its answer was used and 2
        // that the day was asked for again.
        QTest::newRow("nothing held yet") << "" << 0 << 1;
        QTest::newRow("addresses held") << "addresses" << 0 << 1;
        QTest::newRow("everything held") << "all" << 0 << 1;
        // Ten seconds is still fresh enough and the "held too long" row with eleven is not, so the
        // two rows fix the limit between them.
        QTest::newRow("everything held, 10 s old") << "all" << 10 << 1;
        QTest::newRow("early addresses failed") << "failed" << 0 << 2;
        QTest::newRow("held too long") << "all" << 11 << 2;
    }
    void dayAskedWithTheQuickview() {
        QFETCH(QString, before);
        QFETCH(int, ageSecs);
        QFETCH(int, dayRequests);
        const std::vector<typeCloudStoragePart> parts{makePart(at(m_today, "08:00:00"), 3, 0),
                                                      makePart(at(m_today, "09:00:00"), 2, 30)};
        // The text stops before the request's number, so the same prefix finds both the early
        // request and an ordinary one.
        const QString strDayRequest =
            QString("Videos(%1,%2,%3,0,0,0,")
                .arg(kCamera, globalTestTimeText(at(m_today, "00:00:00")), globalTestTimeText(at(m_today, "23:59:59")));
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        QCOMPARE(callsOf("Quickview(").size(), 1);
        QCOMPARE(callsOf(strDayRequest).size(), 1);
        const uint uiEarly = m_pHttp->m_uiLastNumber;
        // The early number must not be 0, because 0 marks an ordinary day request and the replies
        // to the two could not be told apart.
        QVERIFY(uiEarly != 0);
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = "https://sim/day.m3u8";
        urls[1].strUrl = "https://sim/day_x4.m3u8";
        if (!before.isEmpty()) {
            m_pLogic->OnPlayUrlResult(kCamera, before != "failed", urls, enum_cloudvideos_request_day, 0, 0, uiEarly);
            // Good addresses are followed up at once, before the quick view has answered. Failed
            // ones must not lead to a playlist request.
            QCOMPARE(callsOf("RequestPlaylists(").size(), before == "failed" ? 0 : 1);
        }
        if (before == "all") {
            m_pLogic->OnPlaylistsResult(kCamera, true, dayPlaylists(parts));
        }
        // Nothing of the day shows before the quick view has answered.
        QCOMPARE(states(), QList<int>{4});
        QVERIFY(callsOf("SetDaySegments(").isEmpty());
        // Only the quick view's answer sees the later time. The early request and its answers were
        // made at the earlier one, which gives them the age in the row.
        g_i64NowMs += qint64(ageSecs) * 1000;
        m_pLogic->OnQuickviewResult(kCamera, true, typeCloudStorageDays{{m_today, 600}});
        g_i64NowMs -= qint64(ageSecs) * 1000;
        QCOMPARE(callsOf(strDayRequest).size(), dayRequests);
        if (dayRequests == 2) {
            // Asked again in the ordinary way; an early answer arriving now is not the day's.
            QCOMPARE(callsOf(strDayRequest).last(), strDayRequest + "0)");
            // The day has been asked for again, so the early number is out of date. The reply must
            // leave the state at loading, and the reply numbered 0 then moves the load on.
            m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, uiEarly);
            QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_loading));
            m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, 0);
        } else if (before.isEmpty()) {
            m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, uiEarly);
        }
        // If everything was held and still fresh, the day has loaded by now and sending the
        // playlists again would be a second load. In the other rows they are still awaited.
        if (before != "all" || dayRequests == 2) {
            QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_loading));
            m_pLogic->OnPlaylistsResult(kCamera, true, dayPlaylists(parts));
        }
        // A failed early request never fetched playlists, so only the second attempt counts and
        // the total is 1. Otherwise there is one fetch for each day request.
        QCOMPARE(callsOf("RequestPlaylists(").size(), before == "failed" ? 1 : dayRequests);
        // The day plays from its latest span, as an ordinary load does.
        QCOMPARE(m_pLogic->GetCloudStats()->stDay.arrPlaylists[1].strUrl, urls[1].strUrl);
        QCOMPARE(callsOf("SetDaySegments("),
                 QStringList{QString("SetDaySegments(%1,2)").arg(m_today.toString(Qt::ISODate))});
        // However the answers arrived, the page sees loading once and then opening. A second day
        // request must not show loading again.
        QCOMPARE(states(), (QList<int>{4, 5}));
        QCOMPARE(callsOf("Videos(").last(), QString("Videos(%1,%2,%3,1,1,0,%4)")
                                                .arg(kCamera, globalTestTimeText(at(m_today, "09:00:00")),
                                                     globalTestTimeText(at(m_today, "09:00:20")))
                                                .arg(m_pHttp->m_uiLastNumber));
    }

    // A reload, or another camera, drops the day asked for early: its late addresses change nothing.
    void earlyDayDropped_data() {
        QTest::addColumn<bool>("otherCamera");
        QTest::newRow("reload") << false;
        QTest::newRow("another camera") << true;
    }
    void earlyDayDropped() {
        QFETCH(bool, otherCamera);
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch()));
        const uint uiEarly = m_pHttp->m_uiLastNumber;
        if (otherCamera) {
            m_pLogic->StartWatch(device(kOther), false);
        } else {
            m_pLogic->Reload();
        }
        m_log.clear();
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = "https://sim/late.m3u8";
        // The reply names the camera now being watched, also in the "another camera" row.
        // Comparing cameras therefore cannot reject it, and only the dropped number can.
        m_pLogic->OnPlayUrlResult(otherCamera ? kOther : kCamera, true, urls, enum_cloudvideos_request_day, 0, 0,
                                  uiEarly);
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_pLogic->GetCloudStats()->stDay.arrPlaylists[0].strUrl != urls[0].strUrl);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_loading));
    }

    // Playlists of a day load that another load replaced before they came are not the new day's: they
    // change nothing, and the new day's own answers load it.
    void replacedLoadsPlaylistsDropped_data() {
        QTest::addColumn<bool>("early");
        QTest::newRow("day asked with the quick view") << true;
        QTest::newRow("day asked after the quick view") << false;
    }
    void replacedLoadsPlaylistsDropped() {
        QFETCH(bool, early);
        const QDate yesterday = m_today.addDays(-1);
        m_pLogic->StartWatch(device(kCamera), false);
        // Without a plan the day is asked for only after the quick view.
        m_pLogic->OnCloudStatsResult(kCamera, true,
                                     early ? plan(2, QDateTime(m_today.addDays(100), QTime(0, 0)).toSecsSinceEpoch())
                                           : STRU_CLOUDSTORAGE_STATS());
        // Used only in the early row. Without a plan no day request has been made at this point,
        // so the number would be left over from an earlier test.
        const uint uiEarly = m_pHttp->m_uiLastNumber;
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = "https://sim/day.m3u8";
        urls[1].strUrl = "https://sim/day_x4.m3u8";
        if (early) {
            m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, uiEarly);
        }
        m_pLogic->OnQuickviewResult(kCamera, true, typeCloudStorageDays{{yesterday, 600}, {m_today, 600}});
        if (!early) {
            m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, 0);
        }
        QCOMPARE(callsOf("RequestPlaylists(").size(), 1);
        // Choosing another day and loading it replaces the load of today whose playlists are still
        // on the way. Both days belong to the same camera.
        m_pLogic->SetSelectedDate(yesterday);
        m_pLogic->LoadDay();
        m_log.clear();
        // A playlists reply carries no request number, only the camera, so the logic itself has to
        // know that no playlists are awaited until the new day's addresses have come.
        m_pLogic->OnPlaylistsResult(kCamera, true, dayPlaylists({makePart(at(m_today, "08:00:00"), 3, 0)}));
        QVERIFY(m_log.isEmpty());
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_loading));
        m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_day, 0, 0, 0);
        m_pLogic->OnPlaylistsResult(kCamera, true, dayPlaylists({makePart(at(yesterday, "08:00:00"), 3, 0)}));
        QCOMPARE(callsOf("SetDaySegments("),
                 QStringList{QString("SetDaySegments(%1,1)").arg(yesterday.toString(Qt::ISODate))});
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_opening));
    }

    // ---- renew prompt ----

    void renewPrompt_data() {
        QTest::addColumn<qint64>("endSecs");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<bool>("canceled");
        QTest::addColumn<QString>("prompt");
        // The table is built after initTestCase, so the clock is already fixed and the rows use
        // the same time as the test that reads them.
        const qint64 now = g_i64NowMs / 1000;
        QTest::newRow("ended") << now - 3600 << 1 << true
                               << "ShowRenewPrompt(Current service has expired.Renew immediately,0,1)";
        QTest::newRow("ends now") << now << 1 << true
                                  << "ShowRenewPrompt(Current service has expired.Renew immediately,0,1)";
        QTest::newRow("3 days left") << now + 3 * 86400 << 1 << true
                                     << "ShowRenewPrompt(3 days left on Nimbo Cloud,1,1)";
        // Days left are rounded up: 863999 seconds is just under ten days and reads 10, while
        // exactly three days reads 3. At 864000 seconds, the next row, no prompt is shown.
        QTest::newRow("10 days less a second")
            << now + 10 * 86400 - 1 << 1 << true << "ShowRenewPrompt(10 days left on Nimbo Cloud,1,1)";
        QTest::newRow("exactly 10 days") << now + 10 * 86400 << 1 << true << "";
        // For order type 2 the prompt depends on cancellation: while it still renews, three days
        // left shows nothing; once cancelled it is treated as the type 1 rows are.
        QTest::newRow("type 2 renewing") << now + 3 * 86400 << 2 << false << "";
        QTest::newRow("type 2 cancelled")
            << now + 3 * 86400 << 2 << true << "ShowRenewPrompt(3 days left on Nimbo Cloud,1,1)";
    }
    void renewPrompt() {
        QFETCH(qint64, endSecs);
        QFETCH(int, orderType);
        QFETCH(bool, canceled);
        QFETCH(QString, prompt);
        // The log is emptied in each round, so both openings are judged on their own calls. The
        // quick view must go out each time, showing that the prompt does not hold up loading.
        for (int i = 0; i < 2; ++i) {
            m_log.clear();
            m_pLogic->StartWatch(device(kCamera), false);
            m_pLogic->OnCloudStatsResult(kCamera, true, plan(2, endSecs, orderType, canceled));
            // At most once a day per camera: the second opening the same day shows nothing.
            QCOMPARE(callsOf("ShowRenewPrompt("), i == 0 && !prompt.isEmpty() ? QStringList{prompt} : QStringList());
            QCOMPARE(callsOf("Quickview(").size(), 1);
        }
    }

    void renewPromptAgainNextDay() {
        const qint64 now = g_i64NowMs / 1000;
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true, plan(2, now + 3 * 86400));
        QCOMPARE(callsOf("ShowRenewPrompt(").size(), 1);
        g_i64NowMs += 86400 * 1000;
        m_pLogic->StartWatch(device(kCamera), false);
        // The plan's end stays the same while the clock has moved a day, so the text goes from 3
        // days to 2. That shows the count is worked out anew for each prompt.
        m_pLogic->OnCloudStatsResult(kCamera, true, plan(2, now + 3 * 86400));
        g_i64NowMs -= 86400 * 1000;
        QCOMPARE(callsOf("ShowRenewPrompt("), (QStringList{"ShowRenewPrompt(3 days left on Nimbo Cloud,1,1)",
                                                           "ShowRenewPrompt(2 days left on Nimbo Cloud,1,1)"}));
    }

    // A list that names its recordings from the latest back: the parts are taken in time order, so each
    // range asked for is its own part's, ending after it starts and cut short only by a later part.
    void partsListedNewestFirst_data() {
        // The request column packs four fields separated by blanks, and the test splits them
        // again. For the cut part, 200 segments of ten seconds would run from 08:30:00 to
        // 09:03:20, but the part at 09:00:00 ends it one second earlier, at 08:59:59.
        QTest::addColumn<QString>("seek");     // empty: where the loaded day starts
        QTest::addColumn<QString>("request");  // start, end, part index (in time order), offset (ms)
        QTest::newRow("latest span") << QString() << "09:00:00 09:00:20 2 0";
        QTest::newRow("earlier part") << "08:00:05" << "08:00:00 08:00:30 0 5000";
        QTest::newRow("part cut by a later one") << "08:30:05" << "08:30:00 08:59:59 1 5000";
    }
    void partsListedNewestFirst() {
        QFETCH(QString, seek);
        QFETCH(QString, request);
        // 08:30 runs into 09:00; the list goes 09:00, 08:30, 08:00.
        startWithDay({makePart(at(m_today, "09:00:00"), 2, 0), makePart(at(m_today, "08:30:00"), 200, 20),
                      makePart(at(m_today, "08:00:00"), 3, 2020)},
                     m_today);
        // With an empty seek the request checked is the one the load made by itself. For the
        // others the offset counts from the start of the part, not of the playlist: 08:30:05 gives
        // 5000 although that part begins at playlist offset 20.
        if (!seek.isEmpty()) {
            m_pLogic->PlayFromTime(at(m_today, seek));
        }
        const QStringList fields = request.split(' ');
        QCOMPARE(callsOf("Videos(").last(), QString("Videos(%1,%2,%3,1,%4,%5,%6)")
                                                .arg(kCamera, globalTestTimeText(at(m_today, fields[0])),
                                                     globalTestTimeText(at(m_today, fields[1])))
                                                .arg(fields[2], fields[3])
                                                .arg(m_pHttp->m_uiLastNumber));
    }

    // ---- play-at and position tables ----

    void playPoint_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("offset");  // milliseconds of the playlist
        // Part 0: 08:00:00-08:00:30 (offsets 0..30), part 1: 08:00:40-08:01:00 (offsets 30..50), part 2 joins
        // part 1's end at 08:01:00.
        QTest::newRow("before the first segment") << "07:00:00" << 1 << 0 << "08:00:00" << 0;
        QTest::newRow("inside a segment") << "08:00:15" << 1 << 0 << "08:00:15" << 15000;
        // A time in a hole moves forward to the next recording. 08:00:35 lies between 08:00:30 and
        // 08:00:40, so play starts at the beginning of part 1.
        QTest::newRow("in the gap") << "08:00:35" << 1 << 1 << "08:00:40" << 0;
        // The offset is counted within the part: 08:00:52 is 12 seconds after 08:00:40, hence
        // 12000, although the part starts at 30 seconds in the playlist.
        QTest::newRow("inside the second part") << "08:00:52" << 1 << 1 << "08:00:52" << 12000;
        // A moment shared by one part's end and the next one's start belongs to the later part, so
        // play does not open at the very end of a clip.
        QTest::newRow("on the next part's start") << "08:01:00" << 1 << 2 << "08:01:00" << 0;
        // A time past all recordings starts three seconds before the end. The last segment runs
        // from 08:01:10 for ten seconds, and 10 - 3 = 7 seconds into it is 08:01:17, 17 seconds
        // after the part's start.
        QTest::newRow("after the last") << "12:00:00" << 1 << 2 << "08:01:17" << 17000;
        // 5 s of wall clock into the second segment (whole offset 2): 1.25 playlist seconds, the time asked.
        QTest::newRow("x4 inside a segment") << "08:00:15" << 4 << 0 << "08:00:15" << 3250;
        // At x4 the last segment is 2.5 playlist seconds: whole(2.5) - 3 steps back before it, 4 s a step.
        QTest::newRow("x4 after the last") << "12:00:00" << 4 << 2 << "08:01:06" << 2000;
    }
    void playPoint() {
        QFETCH(QString, time);
        QFETCH(int, divisor);
        QFETCH(int, part);
        QFETCH(QString, start);
        QFETCH(int, offset);
        const QDate day(2026, 3, 9);
        // The segment length in playlist seconds is 10 at normal speed and 2.5 at x4. The part
        // offsets below are multiples of it, 3 and 5 segments in, so both speeds describe the same
        // wall-clock recordings.
        const float d = 10.0f / float(divisor);
        const std::vector<typeCloudStoragePart> parts{makePart(at(day, "08:00:00"), 3, 0, d),
                                                      makePart(at(day, "08:00:40"), 2, 3 * d, d),
                                                      makePart(at(day, "08:01:00"), 2, 5 * d, d)};
        const auto point = CCameraShowLogicCloudStorage::FindPlayPoint(parts, at(day, time), divisor);
        QCOMPARE(point.iPart, part);
        QCOMPARE(globalTestTimeText(point.dtStart), globalTestTimeText(at(day, start)));
        QCOMPARE(point.iOffsetMs, offset);
    }

    // Positions count from the start of the part, whose own offsets begin at 100. Position 12.6 is
    // 2.6 seconds into the second segment, and the fraction is dropped: 08:00:12. Position 21 is
    // one second into the segment at 08:00:30. The three segments hold 30 seconds, so 40 gives an
    // invalid time.
    void positionToTime_data() {
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QString>("time");
        QTest::newRow("start") << 0.0f << 1 << "08:00:00";
        QTest::newRow("inside") << 12.6f << 1 << "08:00:12";
        QTest::newRow("second segment of a gap part") << 21.0f << 1 << "08:00:31";
        QTest::newRow("past the end") << 40.0f << 1 << "invalid";
        // 103.5 lies in the second segment's whole seconds [102, 104): 1.5 playlist seconds in, 6 s of wall clock.
        QTest::newRow("x4 inside") << 3.5f << 4 << "08:00:16";
    }
    void positionToTime() {
        QFETCH(float, position);
        QFETCH(int, divisor);
        QFETCH(QString, time);
        const QDate day(2026, 3, 9);
        const float d = 10.0f / float(divisor);
        // Segments at 08:00:00, 08:00:10 and (after a 10 s hole) 08:00:30, offsets running on.
        typeCloudStoragePart part = makePart(at(day, "08:00:00"), 2, 100.0f, d);
        // The offset goes on directly from the second segment while the clock jumps ten seconds. A
        // position must therefore be placed by its segment, as adding it to the part's start would
        // give 08:00:21 for position 21.
        part[at(day, "08:00:30")] = STRU_CLOUDSTORAGE_SEGMENT{at(day, "08:00:30"), 100.0f + 2 * d, d};
        const QDateTime t = CCameraShowLogicCloudStorage::PositionToTime(part, position, divisor);
        QCOMPARE(t.isValid() ? t.time().toString("hh:mm:ss") : QString("invalid"), time);
    }

    // ---- play requests ----

    // A reply to an older request, failed or not, never opens or fails the newer one.
    void onlyTheLatestPlayReplyCounts() {
        const std::vector<typeCloudStoragePart> parts{makePart(at(m_today, "08:00:00"), 3, 0)};
        startWithDay(parts, m_today);
        const uint uiFirst = m_pHttp->m_uiLastNumber;
        m_pLogic->PlayFromTime(at(m_today, "08:00:05"));
        const uint uiSecond = m_pHttp->m_uiLastNumber;
        QVERIFY(uiSecond != uiFirst);
        m_pLogic->PlayFromTime(at(m_today, "08:00:20"));
        const uint uiThird = m_pHttp->m_uiLastNumber;
        // All three numbers have to differ, otherwise the replies below would not show which
        // request they answer.
        QVERIFY(uiThird != uiSecond && uiThird != uiFirst);
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        // This failure belongs to a replaced request. If it were taken, the page would show a
        // failed play although the third request is still open.
        m_pLogic->OnPlayUrlResult(kCamera, false, urls, enum_cloudvideos_request_play, 0, 5, uiSecond);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_opening));
        m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_play, 0, 20, uiThird);
        // The awaited reply (with an address that is not https) is taken: it fails to play.
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_playfailed));
    }

    void viewAddressMustBeHttps_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain http") << "http://127.0.0.1/a.m3u8";
        QTest::newRow("local file") << "/etc/passwd";
        QTest::newRow("other protocol") << "rtmp://127.0.0.1/a";
    }
    // The reply succeeds and carries the awaited number, so it is accepted as such. The address
    // alone decides, and one that does not start with https leads to play failed without a player
    // being opened.
    void viewAddressMustBeHttps() {
        QFETCH(QString, url);
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0)}, m_today);
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        urls[0].strUrl = url;
        m_pLogic->OnPlayUrlResult(kCamera, true, urls, enum_cloudvideos_request_play, 0, 0, m_pHttp->m_uiLastNumber);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_playfailed));
    }

    void selectionPauseIgnoresPlayReplies() {
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0)}, m_today);
        const uint uiNumber = m_pHttp->m_uiLastNumber;
        m_pLogic->PauseForSelect();
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_paused));
        STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        // The number is still the latest one issued, so a check against older requests alone would
        // let this reply through. The pause itself has to stop it from changing the state.
        m_pLogic->OnPlayUrlResult(kCamera, false, urls, enum_cloudvideos_request_play, 0, 0, uiNumber);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_paused));
    }

    void speedChangeRequestsAgain() {
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0)}, m_today);
        // The new request starts from the time shown on the control bar, so the test sets it here,
        // before changing the speed.
        m_pWatch->m_control.SetPlayTime(at(m_today, "08:00:12"), false);
        m_log.clear();
        m_pLogic->SetPlaySpeed(4);
        QCOMPARE(callsOf("SetDaySegments("),
                 QStringList{QString("SetDaySegments(%1,1)").arg(m_today.toString(Qt::ISODate))});
        // The bar now holds the fast list's span: 30 / 4 = 7 whole playlist seconds, times 4, is
        // 28. The play request below ends at 08:00:28 for the same reason.
        QCOMPARE(m_pWatch->m_control.FindDaySegments(m_today)->at(at(m_today, "08:00:00")), 28u);
        // 08:00:12 lies 2 s into the fast list's second segment (whole offset 2): half a playlist second on.
        QCOMPARE(callsOf("Videos(").last(), QString("Videos(%1,%2,%3,1,0,2500,%4)")
                                                .arg(kCamera, globalTestTimeText(at(m_today, "08:00:00")),
                                                     globalTestTimeText(at(m_today, "08:00:28")))
                                                .arg(m_pHttp->m_uiLastNumber));
        m_log.clear();
        // Speeds 4 and 8 play from the same list, so the bar's segments stay as they are, but the
        // clip is still asked for again. Going back to 1 returns to the normal list and its 30
        // seconds.
        m_pLogic->SetPlaySpeed(8);
        QVERIFY(callsOf("SetDaySegments(").isEmpty());
        QCOMPARE(callsOf("Videos(").size(), 1);
        m_pLogic->SetPlaySpeed(1);
        QCOMPARE(m_pWatch->m_control.FindDaySegments(m_today)->at(at(m_today, "08:00:00")), 30u);
    }

    // ---- range tools ----

    void recordSecondsInRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("seconds");
        QTest::newRow("all") << "07:00:00"
                             << "09:00:00" << 50;
        QTest::newRow("inside one segment") << "08:00:02"
                                            << "08:00:07" << 5;
        // Five seconds remain of the first part, 08:00:25 to 08:00:30, and five are taken from the
        // second, 08:00:40 to 08:00:45. The ten seconds of hole between them are not counted.
        QTest::newRow("across the gap") << "08:00:25"
                                        << "08:00:45" << 10;
        QTest::newRow("in the gap") << "08:00:31"
                                    << "08:00:39" << 0;
        QTest::newRow("before") << "07:00:00"
                                << "07:30:00" << 0;
    }
    void recordSecondsInRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, seconds);
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0), makePart(at(m_today, "08:00:40"), 2, 30)}, m_today);
        // The two parts hold 30 and 20 seconds, so the widest range gives 50. A range may also
        // start or end inside a segment, and then only the overlap is counted.
        QCOMPARE(m_pLogic->GetRecordSecondsInRange(at(m_today, from), at(m_today, to)), seconds);
    }

    void validDateRange_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("endDay");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // With a running plan the range is the last 30 days up to today, although this plan began
        // 60 days ago and ends in 100. Without a plan its own dates are used if it has them, even
        // one after today, and otherwise the 30 days again.
        QTest::newRow("plan running") << 2 << -60 << 100 << -30 << 0;
        QTest::newRow("no plan with dates") << 0 << -5 << 3 << -5 << 3;
        QTest::newRow("no plan without dates") << 0 << 0 << 0 << -30 << 0;
    }
    void validDateRange() {
        QFETCH(int, state);
        QFETCH(int, startDay);
        QFETCH(int, endDay);
        QFETCH(int, from);
        QFETCH(int, to);
        STRU_CLOUDSTORAGE_STATS stats;
        stats.iServiceState = state;
        // In the table 0 means no date and becomes a zero time stamp, not today. Real dates use
        // noon, well away from the change of day, so the date read back is the one meant.
        stats.uiServiceStart =
            startDay ? uint(QDateTime(m_today.addDays(startDay), QTime(12, 0)).toSecsSinceEpoch()) : 0;
        stats.uiServiceEnd = endDay ? uint(QDateTime(m_today.addDays(endDay), QTime(12, 0)).toSecsSinceEpoch()) : 0;
        m_pLogic->StartWatch(device(kCamera), false);
        m_pLogic->OnCloudStatsResult(kCamera, true, stats);
        QDate first;
        QDate last;
        m_pLogic->GetValidDateRange(&first, &last);
        QCOMPARE(first, m_today.addDays(from));
        QCOMPARE(last, m_today.addDays(to));
    }

    // The range is clamped to the day's recordings, the last segment included; success reloads.
    void deleteRangeClampsAndReloads() {
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0), makePart(at(m_today, "08:00:40"), 2, 30)}, m_today);
        m_log.clear();
        // The range asked for is wider than the recordings on both sides. It shrinks to the first
        // segment's start and the last one's end, 08:00:50 + 10 = 08:01:00. The 600 seconds are
        // passed on unchanged, although the day holds only 50.
        m_pLogic->DeleteRange(at(m_today, "07:00:00"), at(m_today, "10:00:00"), 600);
        QCOMPARE(callsOf("Delete("), QStringList{QString("Delete(%1,%2,%3,600)")
                                                     .arg(kCamera, globalTestTimeText(at(m_today, "08:00:00")),
                                                          globalTestTimeText(at(m_today, "08:01:00")))});
        // A failed delete shows a tip and keeps the loaded day. Only success starts again from the
        // service data, because the recordings held so far are then out of date.
        m_pLogic->OnDeleteResult(kCamera, false, at(m_today, "08:00:00"), at(m_today, "08:01:00"), 600);
        QVERIFY(logged("ShowTip(Delete Fail)"));
        QVERIFY(callsOf("Stats(").isEmpty());
        m_pLogic->OnDeleteResult(kCamera, true, at(m_today, "08:00:00"), at(m_today, "08:01:00"), 600);
        QCOMPARE(callsOf("Stats(").size(), 1);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_loading));
    }

    // ---- keys ----

    void keys() {
        // The load leaves the logic in the opening state, since no play reply is sent. That is
        // what makes the space key below meaningless.
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0)}, m_today);
        m_log.clear();
        // Space outside playing and user pause does nothing; arrows go to the page.
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_SPACE, true);
        QCOMPARE(m_pLogic->GetState(), int(enum_cloudstoragewatch_state_opening));
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_LEFT, true);
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_LEFT, false);
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_UP, true);
        // The first value names the button, 2 for left and 0 for up, and the second is 1 for press
        // and 0 for release. Releases are passed on too, so that the page can tell when a held key
        // is let go.
        QCOMPARE(callsOf("OnHoldButton("),
                 (QStringList{"OnHoldButton(2,1)", "OnHoldButton(2,0)", "OnHoldButton(0,1)"}));
    }

    // ---- end ----

    void clearDeviceResetsThePage() {
        startWithDay({makePart(at(m_today, "08:00:00"), 3, 0)}, m_today);
        m_log.clear();
        m_pLogic->ClearDevice();
        // The whole log is compared, so clearing must make this one call and nothing more, such as
        // a last request or another state shown.
        QCOMPARE(m_log, QStringList{"ResetPage()"});
        QCOMPARE(m_pLogic->GetState(), 0);
        // Late replies for the camera are ignored now.
        m_pLogic->OnCloudStatsResult(kCamera, false, STRU_CLOUDSTORAGE_STATS());
        QCOMPARE(m_pLogic->GetState(), 0);
    }
};

// Supplies main, with the application object that Qt code needs, and runs the slots. The moc file
// is included below because the class with Q_OBJECT is defined in a source file, and its generated
// code has to be compiled after that definition.
QTEST_MAIN(TestCameraShowLogicCloudStorage)
#include "tst_camerashowlogiccloudstorage.moc"
