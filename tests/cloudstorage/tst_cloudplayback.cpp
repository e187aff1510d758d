// Cloud playback end to end: the playback logic with the real cloud requests and the real clip player
// against the simulated service's recordings (real MPEG-TS segments over https), with recording doubles
// of the watch page and its control bar. A day of three recordings plays part after part to its end at
// x8; x1 <-> x4 switches address and list; the spans at every speed are the recordings; Play at the day's
// end plays again; a seek shows its time at once; a late end of a replaced player skips no part; a segment cut
// halfway skips its part, or, in the last part, fails the day with state 9, and Retry resumes where
// playback got to; AES-128 playlists play; segments or the key from an untrusted server fail with 9, and so
// does a part whose playlist never lets the clip open; after a speed change inside a recording every picture
// shown lies within 2 s of the time shown beside it.

#include <atomic>
#include <limits>

#include <QEventLoop>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutex>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTimer>
#include <QUrlQuery>

#include "CameraShowLogicCloudStorage.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "HttpIdle.h"
#include "LogicCameraShowCloudStorage.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "interface/ICameraShowMgr.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kCamera = "RAZ-100001-DEMOA";
const char* const kAesCamera = "RAZ-100003-DEMOC";
// Three 20-second recordings of yesterday.
const char* const kParts[3][2] = {{"10:00:00", "10:00:20"}, {"10:01:00", "10:01:20"}, {"10:02:00", "10:02:20"}};

// The simulated recordings' pictures show their own time in the recording (sim/service/make-hls-media):
// fifths of a second in Gray code, bit i the 16x16 block at x = 16 i of the top row, white for 1.
const int kStampBits = 11;

// The time a picture shows, in milliseconds from its recording's start; -1 for a picture without it.
qint64 pictureTimeMs(const unsigned char* i420, int iWidth, int iHeight) {
    if (!i420 || iWidth < 16 * kStampBits || iHeight < 16) {
        return -1;
    }
    int iGray = 0;
    for (int i = 0; i < kStampBits; ++i) {
        int iSum = 0;  // the block's middle 4x4 luma samples
        for (int y = 6; y < 10; ++y) {
            for (int x = 6; x < 10; ++x) {
                iSum += i420[y * iWidth + 16 * i + x];
            }
        }
        if (iSum > 128 * 16) {
            iGray |= 1 << i;
        }
    }
    int iFifths = 0;
    for (; iGray != 0; iGray >>= 1) {
        iFifths ^= iGray;
    }
    return qint64(iFifths) * 200;
}

QString clockText(qint64 iMs, const char* pFormat) {
    return iMs < 0 ? QString("(none)") : QTime::fromMSecsSinceStartOfDay(int(iMs)).toString(pFormat);
}

// The watch page's double that compares each picture it is handed with the time its label shows then, as the
// user reads it ("hh:mm:ss": that whole second), and keeps the picture furthest from it.
class CTimedCloudWatch : public CRecordingCloudWatch {
public:
    using CRecordingCloudWatch::CRecordingCloudWatch;

    void SetTimeLabel(bool bVisible, QDateTime dtTime) override {
        CRecordingCloudWatch::SetTimeLabel(bVisible, dtTime);
        const QTime shown = QTime::fromString(dtTime.toString("hh:mm:ss"), "hh:mm:ss");
        m_iLabelMs = bVisible && shown.isValid() ? shown.msecsSinceStartOfDay() : -1;
    }
    void ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) override {
        CRecordingCloudWatch::ShowVideoFrame(pData, iLength, iWidth, iHeight);
        QMutexLocker locker(&m_mutex);
        if (!m_bComparing) {
            return;
        }
        const qint64 iPictureMs = pictureTimeMs(pData, iWidth, iHeight);
        const qint64 iPicture = iPictureMs < 0 ? -1 : m_iRecordingStartMs + iPictureMs;
        const qint64 iLabel = m_iLabelMs;
        // How far the picture lies outside the second the label names; a picture that shows no time, or one
        // without a label, is as far as it gets.
        qint64 iApart = std::numeric_limits<qint64>::max();
        if (iPicture >= 0 && iLabel >= 0) {
            iApart = iPicture < iLabel ? iLabel - iPicture : qMax<qint64>(0, iPicture - iLabel - 999);
        }
        ++m_iCompared;
        if (m_iCompared == 1 || iApart > m_iWorstApartMs) {
            m_iWorstApartMs = iApart;
            m_strWorst = QString("picture %1 shows %2 beside %3")
                             .arg(m_iCompared)
                             .arg(clockText(iPicture, "hh:mm:ss.zzz"), clockText(iLabel, "hh:mm:ss"));
        }
    }
    // From now on every picture is compared; the recording the pictures come from starts at `start`.
    void StartComparing(const QTime& start) {
        QMutexLocker locker(&m_mutex);
        m_iRecordingStartMs = start.msecsSinceStartOfDay();
        m_bComparing = true;
        m_iCompared = 0;
        m_iWorstApartMs = 0;
        m_strWorst.clear();
    }
    void StopComparing() {
        QMutexLocker locker(&m_mutex);
        m_bComparing = false;
    }
    int Compared() {
        QMutexLocker locker(&m_mutex);
        return m_iCompared;
    }
    qint64 WorstApartMs() {
        QMutexLocker locker(&m_mutex);
        return m_iWorstApartMs;
    }
    QString Worst() {
        QMutexLocker locker(&m_mutex);
        return m_strWorst;
    }

private:
    std::atomic<qint64> m_iLabelMs{-1};
    QMutex m_mutex;
    bool m_bComparing = false;
    qint64 m_iRecordingStartMs = 0;
    int m_iCompared = 0;
    qint64 m_iWorstApartMs = 0;
    QString m_strWorst;
};

QDate yesterday() {
    return QDate::currentDate().addDays(-1);
}

QDateTime partStart(int i) {
    return QDateTime(yesterday(), QTime::fromString(kParts[i][0], "hh:mm:ss"));
}

QString utcStamp(const QDateTime& t) {
    return t.toTimeZone(QTimeZone::utc()).toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss");
}

QJsonObject cameraEntry(const QJsonObject& extra = QJsonObject()) {
    QJsonArray recordings;
    for (const auto& part : kParts) {
        recordings.append(QJsonObject{{"day", -1}, {"start", part[0]}, {"end", part[1]}});
    }
    QJsonObject entry{{"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"subType", 30}, {"order_type", 1}}},
                      {"recordings", recordings}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        entry.insert(it.key(), it.value());
    }
    return entry;
}

}  // namespace

class TestCloudPlayback : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMain* m_pMain = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    CTimedCloudWatch* m_pWatch = nullptr;
    CLogicCameraShowCloudStorage* m_pHttp = nullptr;
    CCameraShowLogicCloudStorage* m_pLogic = nullptr;

    int state() const { return m_pLogic->GetState(); }
    // The starts of the parts asked for with play requests (kind 1), in order.
    QStringList playRequests() {
        QStringList list;
        for (const QJsonValue& value : m_sim.Requests("/us/v5/cloud/videos")) {
            const QUrlQuery query(value["query"].toString());
            if (value["method"].toString() != "GET") {
                continue;
            }
            const QDateTime start = QDateTime::fromSecsSinceEpoch(query.queryItemValue("start_time").toLongLong());
            const QDateTime end = QDateTime::fromSecsSinceEpoch(query.queryItemValue("end_time").toLongLong());
            if (start.secsTo(end) < 3600) {  // a day's request spans the whole day
                list << start.time().toString("hh:mm:ss");
            }
        }
        return list;
    }
    // Starts the camera (today has no recordings) and seeks to yesterday's first recording.
    bool playYesterday(const QString& strUid, const QDateTime& t) {
        STRU_DEVICE_INFO device;
        device.uid = strUid;
        device.model = "12";
        m_pLogic->StartWatch(device, false);
        if (!QTest::qWaitFor([&] { return state() == enum_cloudstoragewatch_state_novideos; }, 15000)) {
            return false;
        }
        m_pLogic->PlayFromTime(t);
        return true;
    }
    bool waitForState(int iState, int iTimeoutMs = 30000) {
        return QTest::qWaitFor([&] { return state() == iState; }, iTimeoutMs);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pMain = new CRecordingUIMain(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pVideo->m_iPage = DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
        m_pWatch = new CTimedCloudWatch(&m_log);
        m_pHttp = new CLogicCameraShowCloudStorage;
        m_pLogic = new CCameraShowLogicCloudStorage;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, m_pMain);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, m_pWatch);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pHttp);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pLogic);
        m_pLogic->BindWatchPage();
    }
    void cleanupTestCase() {
        delete m_pLogic;
        delete m_pHttp;
        delete m_pRegistry;
        delete m_pWatch;
        delete m_pVideo;
        delete m_pMain;
    }
    void init() {
        QVERIFY(m_sim.SetSection(
            "cloud", QJsonObject{{kCamera, cameraEntry()}, {kAesCamera, cameraEntry(QJsonObject{{"hls_aes", true}})}}));
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        m_log.clear();
        m_pWatch->m_listStates.clear();
    }
    void cleanup() {
        m_pWatch->StopComparing();
        m_pLogic->ClearDevice();
        globalSetTimerScale(1);
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
    }

    // Yesterday plays from the sought time, part after part, to the day's end.
    void playsPartAfterPartToTheEnd() {
        QVERIFY(playYesterday(kCamera, partStart(0).addSecs(5)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        // The playing state may reach the page before the first picture does.
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->FrameCount() > 0, 10000);
        QCOMPARE(m_pWatch->LastFrameLength(), 320 * 180 * 3 / 2);
        QCOMPARE(m_pLogic->GetSelectedDate(), yesterday());
        // The time line follows the player inside the first part.
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_control.GetCurrentTime() > partStart(0).addSecs(6), 15000);
        QVERIFY(m_pWatch->m_control.GetCurrentTime() < partStart(0).addSecs(20));
        m_pLogic->SetPlaySpeed(8);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_finished, 60000));
        QCOMPARE(playRequests(), (QStringList{"10:00:00", "10:00:00", "10:01:00", "10:02:00"}));
        QVERIFY(m_pWatch->m_listStates.count(enum_cloudstoragewatch_state_playing) >= 3);
        // The day's end shown lies in the last segment (its whole x4 seconds, four wall-clock seconds each).
        QVERIFY(m_pWatch->m_control.GetCurrentTime() > partStart(2).addSecs(10));
        QVERIFY(m_pWatch->m_control.GetCurrentTime() <= partStart(2).addSecs(20));
    }

    // x1 -> x4 plays the fast address with the fast spans; back to x1 resumes at the same time.
    void speedSwitchesAddressAndSpans() {
        QVERIFY(playYesterday(kCamera, partStart(1).addSecs(2)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(m_sim.ClearRequests());
        m_pLogic->SetPlaySpeed(4);
        // The time line gets the fast list's spans, in wall-clock seconds.
        const typeCloudStorageSpans& fast = m_pLogic->GetCloudStats()->stDay.arrPlaylists[1].mapSpans;
        QVERIFY(!fast.empty());
        QVERIFY(*m_pWatch->m_control.FindDaySegments(yesterday()) == fast);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        bool bFast = false;
        for (const QJsonValue& value : m_sim.Requests()) {
            bFast |= value["path"].toString().endsWith("_x4.m3u8");
        }
        QVERIFY(bFast);
        const QDateTime before = m_pWatch->m_control.GetCurrentTime();
        m_pLogic->SetPlaySpeed(1);
        QVERIFY(qAbs(m_pWatch->m_control.GetCurrentTime().secsTo(before)) <= 2);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(m_pWatch->m_control.GetCurrentTime() >= partStart(1));
    }

    // The time line's spans at every speed are the recordings' wall-clock starts and lengths, read from the
    // service's own normal and x4 playlists (a last segment shorter than 10 s included). The fast list counts
    // playback seconds, four wall-clock seconds each, so its spans are the recordings rounded up to 4 s.
    void spansAreTheRecordingsAtEverySpeed_data() {
        QTest::addColumn<int>("speed");
        QTest::newRow("x1") << 1;
        QTest::newRow("x4") << 4;
        QTest::newRow("x16") << 16;
        QTest::newRow("x32") << 32;
    }
    void spansAreTheRecordingsAtEverySpeed() {
        QFETCH(int, speed);
        const QList<std::pair<QString, uint>> recordings{{"10:00:00", 60}, {"10:05:00", 360}, {"10:20:00", 7}};
        QJsonArray array;
        typeCloudStorageSpans expected;
        for (const auto& [strStart, uiLength] : recordings) {
            const QTime start = QTime::fromString(strStart, "hh:mm:ss");
            array.append(QJsonObject{
                {"day", -1}, {"start", strStart}, {"end", start.addSecs(int(uiLength)).toString("hh:mm:ss")}});
            expected[QDateTime(yesterday(), start)] = speed == 1 ? uiLength : (uiLength + 3) / 4 * 4;
        }
        QJsonObject entry = cameraEntry();
        entry.insert("recordings", array);
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kCamera, entry}}));
        QVERIFY(playYesterday(kCamera, QDateTime(yesterday(), QTime(10, 5, 30))));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->SetPlaySpeed(speed);
        const typeCloudStorageSpans* pShown = m_pWatch->m_control.FindDaySegments(yesterday());
        QVERIFY(pShown);
        QCOMPARE(*pShown, expected);
        // The time the recording plays at lies where it was asked for on those spans.
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_control.GetCurrentTime() > QDateTime(yesterday(), QTime(10, 5, 30)), 15000);
        QVERIFY(m_pWatch->m_control.GetCurrentTime() < QDateTime(yesterday(), QTime(10, 11, 0)));
    }

    // A service that lists a day's recordings from the latest back: the spans are the recordings, the day
    // plays part after part to its end, and the service is asked for each part once.
    void dayListedNewestFirstPlaysInOrder() {
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kCamera, cameraEntry(QJsonObject{{"newest_first", true}})}}));
        QVERIFY(playYesterday(kCamera, partStart(0).addSecs(5)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        typeCloudStorageSpans expected;
        for (int i = 0; i < 3; ++i) {
            expected[partStart(i)] = 20;
        }
        QCOMPARE(*m_pWatch->m_control.FindDaySegments(yesterday()), expected);
        m_pLogic->SetPlaySpeed(8);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_finished, 60000));
        QCOMPARE(playRequests(), (QStringList{"10:00:00", "10:00:00", "10:01:00", "10:02:00"}));
        // Every range asked for ends after it starts.
        for (const QJsonValue& value : m_sim.Requests("/us/v5/cloud/videos")) {
            const QUrlQuery query(value["query"].toString());
            QVERIFY2(query.queryItemValue("end_time").toLongLong() > query.queryItemValue("start_time").toLongLong(),
                     qPrintable(value["query"].toString()));
        }
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_playfailed));
    }

    // Play at the day's end plays the last recording again: a play request reaches the service.
    void playAtTheDayEndPlaysTheLastRecording() {
        QVERIFY(playYesterday(kCamera, partStart(2)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->PlayFromTime(partStart(2).addSecs(600));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_finished));
        QVERIFY(m_sim.ClearRequests());
        m_pLogic->SetPlay(true, true);
        QTRY_COMPARE_WITH_TIMEOUT(playRequests(), QStringList{"10:02:00"}, 15000);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
    }

    // A seek inside the open part and a click on another part show the new time at once.
    void seekShowsTheNewTimeAtOnce() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->PlayFromTime(partStart(0).addSecs(10));
        QCOMPARE(m_pWatch->m_dtTimeLabel, partStart(0).addSecs(10));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->PlayFromTime(partStart(1));
        QCOMPARE(m_pWatch->m_dtTimeLabel, partStart(1));
    }

    // After the last recording: its last 3 seconds, then the day's end. A seek too near a part's end is
    // moved back to 3 seconds before it.
    void afterTheLastRecordingAndClampedSeek() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_log.clear();
        m_pLogic->PlayFromTime(partStart(0).addSecs(19));
        QCOMPARE(m_log.first(), QString("SetPlayTime(%1,0)").arg(globalTestTimeText(partStart(0).addSecs(17))));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_log.clear();
        m_pLogic->PlayFromTime(partStart(2).addSecs(600));
        QVERIFY(m_log.contains(QString("SetPlayTime(%1,0)").arg(globalTestTimeText(partStart(2).addSecs(17)))));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_finished, 30000));
        QVERIFY(m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_playing));
    }

    // Space pauses and resumes on its press; a second pause does not resume the player.
    void pauseAndResume() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_SPACE, true);
        QCOMPARE(state(), int(enum_cloudstoragewatch_state_userpaused));
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_SPACE, false);
        QCOMPARE(state(), int(enum_cloudstoragewatch_state_userpaused));
        m_pLogic->SetPlay(false, true);
        QCOMPARE(state(), int(enum_cloudstoragewatch_state_userpaused));
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_SPACE, true);
        // The player runs again: its next picture makes the state "playing".
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing, 15000));
    }

    // An end queued by a player that a seek replaced moves on to no part.
    void lateEndOfAReplacedPlayer() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        const quint64 old = m_pLogic->Generation();
        m_pLogic->PlayFromTime(partStart(1).addSecs(5));
        emit m_pLogic->signal_onVideoPlayEnd(old, 0);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QCOMPARE(playRequests(), (QStringList{"10:00:00", "10:01:00"}));
    }

    // Two quick seeks play the second target.
    void quickSeeksPlayTheLatest() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        m_pLogic->PlayFromTime(partStart(1).addSecs(3));
        m_pLogic->PlayFromTime(partStart(2).addSecs(3));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_control.GetCurrentTime() >= partStart(2).addSecs(3), 15000);
        QVERIFY(m_pWatch->m_control.GetCurrentTime() < partStart(2).addSecs(20));
    }

    // A seek followed at once by a speed change plays the sought time at the new speed.
    void seekThenSpeedPlaysTheLatest() {
        QVERIFY(playYesterday(kCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(m_sim.ClearRequests());
        m_pLogic->PlayFromTime(partStart(1).addSecs(4));
        m_pLogic->SetPlaySpeed(4);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QCOMPARE(playRequests(), (QStringList{"10:01:00", "10:01:00"}));
        int iFast = 0;
        for (const QJsonValue& value : m_sim.Requests()) {
            iFast += value["path"].toString().endsWith("_x4.m3u8");
        }
        QCOMPARE(iFast, 1);
        QVERIFY(m_pWatch->m_control.GetCurrentTime() >= partStart(1).addSecs(4));
        QVERIFY(m_pWatch->m_control.GetCurrentTime() < partStart(1).addSecs(20));
    }

    // A segment cut halfway in a middle part skips that part.
    void brokenMiddlePartIsSkipped() {
        const QString strSegment =
            QString("/cloudhls/seg/%1/n/1/%2S00_10.ts").arg(kCamera, utcStamp(partStart(1).addSecs(10)));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strSegment}, {"drop_after", 20000}}));
        QVERIFY(playYesterday(kCamera, partStart(1).addSecs(5)));
        QTRY_VERIFY_WITH_TIMEOUT(playRequests().contains("10:02:00"), 40000);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_finished));
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_playfailed));
    }

    // A failure in the last part is no "end of the day": state 9, and Retry resumes where playback got to.
    void brokenLastPartFailsAndRetryResumes() {
        const QString strSegment =
            QString("/cloudhls/seg/%1/n/1/%2S00_10.ts").arg(kCamera, utcStamp(partStart(2).addSecs(10)));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strSegment}, {"drop_after", 20000}, {"count", 1}}));
        QVERIFY(playYesterday(kCamera, partStart(2).addSecs(5)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playfailed, 40000));
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_finished));
        const QDateTime reached = m_pWatch->m_control.GetCurrentTime();
        QVERIFY(reached >= partStart(2).addSecs(5));
        m_log.clear();
        m_pLogic->Reload();
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(m_log.contains(QString("SetPlayTime(%1,0)").arg(globalTestTimeText(reached))));
    }

    // A part that keeps failing before any picture (its segments on a server the client does not trust) is
    // asked for again only after a pause, three times, and then no more until the day is loaded again.
    void failingPartIsAskedForABoundedNumberOfTimes() {
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        QVERIFY(m_sim.SetSection("cloud",
                                 QJsonObject{{kCamera, cameraEntry(QJsonObject{{"media_base", untrusted.Origin()}})}}));
        globalSetTimerScale(0.05);
        QVERIFY(playYesterday(kCamera, partStart(1).addSecs(5)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playfailed, 40000));
        for (int i = 0; i < 5; ++i) {
            m_pLogic->PlayFromTime(partStart(1).addSecs(5));
            QVERIFY(waitForState(enum_cloudstoragewatch_state_playfailed, 40000));
        }
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(playRequests().count("10:01:00"), 4);
        // A new load of the day asks again.
        m_pLogic->Reload();
        QTRY_COMPARE_WITH_TIMEOUT(playRequests().count("10:01:00"), 5, 15000);
    }

    // A speed change inside a recording: every picture shown after it lies within 2 s of the time shown beside
    // it, from the first picture on, for as long as sound that could not follow a faster clock took to pull the
    // clock back at the slowest fast speed.
    void speedChangeInsideARecording_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const QList<int> speeds{1, 4, 8, 16, 32};
        for (int from : speeds) {
            for (int to : speeds) {
                if (from != to) {
                    QTest::addRow("x%d to x%d", from, to) << from << to;
                }
            }
        }
    }
    void speedChangeInsideARecording() {
        QFETCH(int, from);
        QFETCH(int, to);
        const QTime recordingStart(8, 0, 0);
        QJsonObject entry = cameraEntry();
        entry.insert("recordings", QJsonArray{QJsonObject{{"day", -1}, {"start", "08:00:00"}, {"end", "08:05:00"}}});
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kCamera, entry}}));
        const QDateTime start(yesterday(), recordingStart.addSecs(10));
        QVERIFY(playYesterday(kCamera, start));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        if (from != 1) {
            m_pLogic->SetPlaySpeed(from);
            QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_dtTimeLabel >= start.addSecs(from), 20000);
        m_pLogic->SetPlaySpeed(to);
        // The old player has stopped: every picture from now on is the new one's.
        m_pWatch->StartComparing(recordingStart);
        const QDateTime switched = m_pWatch->m_dtTimeLabel;
        QVERIFY(switched.isValid());
        // Seconds of the clip: at player speed 2 the sound fell 10 s behind after about 22 of them.
        const int iClipSeconds = to == 1 || to == 4 ? 4 : 24;
        const QDateTime until = switched.addSecs(iClipSeconds * (to == 1 ? 1 : 4));
        // Waited for in an event loop of its own, which takes each time as soon as it is queued.
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_pWatch->m_dtTimeLabel >= until) {
                loop.quit();
            }
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        poll.start(50);
        loop.exec();
        m_pWatch->StopComparing();
        QVERIFY(m_pWatch->m_dtTimeLabel >= until);
        QVERIFY(m_pWatch->Compared() > 0);
        QVERIFY2(m_pWatch->WorstApartMs() <= 2000,
                 qPrintable(QString("%1 ms apart: %2").arg(m_pWatch->WorstApartMs()).arg(m_pWatch->Worst())));
        QVERIFY(m_pWatch->m_dtTimeLabel < QDateTime(yesterday(), QTime(8, 5, 0)));
        QCOMPARE(m_pLogic->GetPlaySpeed(), to);
    }

    // A part's playlist that never lets the clip open (one naming itself as its variant, each read of it quick;
    // one answered later than the opening may take) fails the day with state 9, without a picture, and the
    // service is asked for it a bounded number of times.
    void partThatNeverOpensFails_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("limitMs");  // how long the opening may take
        QTest::newRow("itself as its variant")
            << QJsonObject{{"body", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000\nPLAYLIST\n"},
                           {"content_type", "application/vnd.apple.mpegurl"}}
            << pbase::kDefaultMediaOpenLimitMs;
        // Within the transfer time-out.
        QTest::newRow("answered after the opening's limit") << QJsonObject{{"delay_ms", 4000}} << 1500;
    }
    void partThatNeverOpensFails() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, limitMs);
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000, limitMs);
        const QString strName = QString("%1_%2.m3u8")
                                    .arg(partStart(2).toSecsSinceEpoch())
                                    .arg(partStart(2).addSecs(20).toSecsSinceEpoch());
        const QString strPath = QString("/cloudhls/%1/%2").arg(kCamera, strName);
        fault.insert("path", strPath);
        if (fault.contains("body")) {
            fault.insert("body", fault["body"].toString().replace("PLAYLIST", strName));
        }
        QVERIFY(m_sim.Inject(fault));
        const int iFrames = m_pWatch->FrameCount();
        QVERIFY(playYesterday(kCamera, partStart(2).addSecs(5)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playfailed, 40000));
        QCOMPARE(m_pWatch->FrameCount(), iFrames);
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_playing));
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_finished));
        // The player is gone: what reached the service is all there will be.
        const qsizetype iRequests = m_sim.Requests(strPath).size();
        QVERIFY2(iRequests >= 1 && iRequests <= pbase::kMaxHeaderInputs + 1, qPrintable(QString::number(iRequests)));
    }

    void aesPlaylistsPlay() {
        QVERIFY(playYesterday(kAesCamera, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QVERIFY(!m_sim.Requests(QString("/cloudhls/key/%1.key").arg(kAesCamera)).isEmpty());
    }

    void untrustedMediaServer_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("member");
        QTest::newRow("segments") << kCamera << "media_base";
        QTest::newRow("key") << kAesCamera << "key_base";
    }
    void untrustedMediaServer() {
        QFETCH(QString, uid);
        QFETCH(QString, member);
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        QJsonObject extra{{member, untrusted.Origin()}};
        if (uid == kAesCamera) {
            extra.insert("hls_aes", true);
        }
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{uid, cameraEntry(extra)}}));
        const int iFrames = m_pWatch->FrameCount();
        QVERIFY(playYesterday(uid, partStart(0)));
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playfailed, 40000));
        QCOMPARE(m_pWatch->FrameCount(), iFrames);
        QVERIFY(!m_pWatch->m_listStates.contains(enum_cloudstoragewatch_state_playing));
    }
};

QTEST_MAIN(TestCloudPlayback)
#include "tst_cloudplayback.moc"
