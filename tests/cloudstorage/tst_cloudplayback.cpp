// Cloud playback end to end: the playback logic with the real cloud requests and the real clip player
// against the simulated service's recordings (real MPEG-TS segments over https), with recording doubles
// of the watch page and its control bar. A day of three recordings plays part after part to its end at
// x8; x1 <-> x4 switches address and list; the spans at every speed are the recordings; Play at the day's
// end plays again; a seek shows its time at once; a late end of a replaced player skips no part; a segment cut
// halfway skips its part, or, in the last part, fails the day with state 9, and Retry resumes where
// playback got to; AES-128 playlists play; segments or the key from an untrusted server fail with 9, and so
// does a part whose playlist never lets the clip open; after a speed change or a seek back inside a
// recording neither the time shown nor a picture lies before the time asked for, and no picture lies more
// than 2 s after the time shown beside it; a report of the old place that comes late after a seek back moves
// nothing, and a picture of it that comes late is not shown.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include "CameraShowLogicCloudStorage.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "HeldPlayerReport.h"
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
// Or one of five minutes.
const QTime kLongStart(8, 0, 0);
const QTime kLongEnd(8, 5, 0);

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

// How far before the time asked for (a seek's, or the time at a speed change) the time shown or a picture may
// lie: a picture shows its time to a fifth of a second, and the fast clip has a picture every 160 ms of the
// recording. A part opened at a whole second of the fast clip, four seconds of recording each, lies up to 3 s
// before it.
const qint64 kStepBackToleranceMs = 500;
// How far a picture may lie after the second shown for the position the player reported beside it.
const qint64 kAheadToleranceMs = 2000;

// The watch page's double that follows, while it watches, the time its label shows as the user reads it
// ("hh:mm:ss": that whole second) and the time each picture shows: the lowest of each, and how far pictures
// lie after the label. A picture and the position the player reports after it leave the player together;
// the position reaches the label later, on the main thread. So each label set for a position is compared
// with the newest picture at the moment the player reported that position: NotePosition runs where the
// position is handed on (the player's thread), ComparePosition once the logic has shown it (main thread).
class CTimedCloudWatch : public CRecordingCloudWatch {
public:
    using CRecordingCloudWatch::CRecordingCloudWatch;

    void SetTimeLabel(bool bVisible, QDateTime dtTime) override {
        CRecordingCloudWatch::SetTimeLabel(bVisible, dtTime);
        QMutexLocker locker(&m_mutex);
        m_iLabelMs = LabelMs(bVisible, dtTime);
        if (m_bWatching) {
            m_seen.iLowestLabelMs = qMin(m_seen.iLowestLabelMs, m_iLabelMs);
        }
    }
    void ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) override {
        CRecordingCloudWatch::ShowVideoFrame(pData, iLength, iWidth, iHeight);
        const qint64 iPictureMs = pictureTimeMs(pData, iWidth, iHeight);
        QMutexLocker locker(&m_mutex);
        if (!m_bWatching) {
            return;
        }
        // A picture that shows no time lies before every time.
        m_iNewestPictureMs = iPictureMs < 0 ? -1 : m_iRecordingStartMs + iPictureMs;
        ++m_seen.iPictures;
        const QString strPicture =
            QString("picture %1 shows %2").arg(m_seen.iPictures).arg(clockText(m_iNewestPictureMs, "hh:mm:ss.zzz"));
        if (m_seen.iPictures == 1 || m_iNewestPictureMs < m_seen.iLowestPictureMs) {
            m_seen.iLowestPictureMs = m_iNewestPictureMs;
            m_seen.strLowestPicture = strPicture;
        }
        if (m_seen.iPictures == 1 || m_iNewestPictureMs > m_seen.iHighestPictureMs) {
            m_seen.iHighestPictureMs = m_iNewestPictureMs;
            m_seen.strHighestPicture = strPicture;
        }
    }
    void NotePosition() {
        QMutexLocker locker(&m_mutex);
        m_listPictureAtPosition << (m_bWatching ? m_iNewestPictureMs : -1);
    }
    // bShown: the logic showed the position on the label (it was not of a replaced player, and a picture of
    // the player's place has been shown).
    void ComparePosition(bool bShown) {
        QMutexLocker locker(&m_mutex);
        const qint64 iPicture = m_listPictureAtPosition.isEmpty() ? -1 : m_listPictureAtPosition.takeFirst();
        if (!m_bWatching || !bShown || iPicture < 0 || m_iLabelMs < 0) {
            return;
        }
        ++m_seen.iCompared;
        const qint64 iAhead = qMax<qint64>(0, iPicture - m_iLabelMs - 999);
        if (m_seen.iCompared == 1 || iAhead > m_seen.iMostAheadMs) {
            m_seen.iMostAheadMs = iAhead;
            m_seen.strMostAhead = QString("a picture of %1 beside %2")
                                      .arg(clockText(iPicture, "hh:mm:ss.zzz"), clockText(m_iLabelMs, "hh:mm:ss"));
        }
    }
    // From now on (the label shown now included) until StopWatching; the recording the pictures come from
    // starts at `start`, and none of them may be from before now.
    void StartWatching(const QTime& start) {
        QMutexLocker locker(&m_mutex);
        m_iRecordingStartMs = start.msecsSinceStartOfDay();
        m_bWatching = true;
        m_iNewestPictureMs = -1;
        m_seen = STRU_SEEN();
        m_seen.iLowestLabelMs = m_iLabelMs;
    }
    void StopWatching() {
        QMutexLocker locker(&m_mutex);
        m_bWatching = false;
    }
    // What was seen while watching; times in milliseconds of the day, -1 for a hidden label or a picture
    // without a time.
    struct STRU_SEEN {
        qint64 iLowestLabelMs = -1;
        int iPictures = 0;
        qint64 iLowestPictureMs = -1;
        QString strLowestPicture;
        qint64 iHighestPictureMs = -1;
        QString strHighestPicture;
        int iCompared = 0;  // labels compared with the picture beside them
        qint64 iMostAheadMs = 0;
        QString strMostAhead;
    };
    STRU_SEEN Seen() {
        QMutexLocker locker(&m_mutex);
        return m_seen;
    }

private:
    static qint64 LabelMs(bool bVisible, const QDateTime& dtTime) {
        const QTime shown = QTime::fromString(dtTime.toString("hh:mm:ss"), "hh:mm:ss");
        return bVisible && shown.isValid() ? shown.msecsSinceStartOfDay() : -1;
    }

    QMutex m_mutex;
    bool m_bWatching = false;
    qint64 m_iRecordingStartMs = 0;
    qint64 m_iLabelMs = -1;
    qint64 m_iNewestPictureMs = -1;
    // The newest picture when each position was handed on, oldest first.
    QList<qint64> m_listPictureAtPosition;
    STRU_SEEN m_seen;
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
    // Plays the one long recording from t at a speed.
    bool playLongRecording(const QDateTime& t, int iSpeed) {
        QJsonObject entry = cameraEntry();
        entry.insert("recordings", QJsonArray{QJsonObject{{"day", -1},
                                                          {"start", kLongStart.toString("hh:mm:ss")},
                                                          {"end", kLongEnd.toString("hh:mm:ss")}}});
        if (!m_sim.SetSection("cloud", QJsonObject{{kCamera, entry}}) || !playYesterday(kCamera, t) ||
            !waitForState(enum_cloudstoragewatch_state_playing)) {
            return false;
        }
        m_pLogic->SetPlaySpeed(iSpeed);
        return waitForState(enum_cloudstoragewatch_state_playing);
    }
    // Waits, watching, until the label shows `until` or later and a label was compared with the picture
    // beside it: on a busy machine the player's positions, and the label with them, can run seconds ahead of
    // the first picture it shows after a change. Empty, or what was seen when the wait ran out.
    QString watchUntil(const QDateTime& until, int iTimeoutMs) {
        if (QTest::qWaitFor([&] { return m_pWatch->m_dtTimeLabel >= until && m_pWatch->Seen().iCompared > 0; },
                            iTimeoutMs)) {
            return QString();
        }
        const CTimedCloudWatch::STRU_SEEN seen = m_pWatch->Seen();
        return QString("waiting for %1: label %2, %3 pictures, %4 compared")
            .arg(until.toString("hh:mm:ss"), m_pWatch->m_dtTimeLabel.toString("hh:mm:ss"))
            .arg(seen.iPictures)
            .arg(seen.iCompared);
    }
    // Seconds from the long recording's start to t.
    static qint64 intoLongRecording(const QDateTime& t) { return QDateTime(yesterday(), kLongStart).secsTo(t); }
    // The watch page's lowest label and picture since it started watching lie no more than the tolerance before
    // t, and no picture lay too far after the label beside it.
    void verifyNothingBefore(const QDateTime& t) {
        const qint64 iMs = t.time().msecsSinceStartOfDay();
        const CTimedCloudWatch::STRU_SEEN seen = m_pWatch->Seen();
        QVERIFY2(seen.iLowestLabelMs >= iMs - kStepBackToleranceMs,
                 qPrintable(QString("%1 shown after %2")
                                .arg(clockText(seen.iLowestLabelMs, "hh:mm:ss"), clockText(iMs, "hh:mm:ss"))));
        QVERIFY(seen.iPictures > 0);
        QVERIFY2(seen.iLowestPictureMs >= iMs - kStepBackToleranceMs,
                 qPrintable(QString("%1 after %2").arg(seen.strLowestPicture, clockText(iMs, "hh:mm:ss"))));
        QVERIFY(seen.iCompared > 0);
        QVERIFY2(seen.iMostAheadMs <= kAheadToleranceMs,
                 qPrintable(QString("%1 ms ahead: %2").arg(seen.iMostAheadMs).arg(seen.strMostAhead)));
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
        // Each position as the player hands it on, and again once the logic (connected first) has shown it.
        connect(
            m_pLogic, &CCameraShowLogicCloudStorage::signal_onPlayPositionChanged, this,
            [this] { m_pWatch->NotePosition(); }, Qt::DirectConnection);
        connect(
            m_pLogic, &CCameraShowLogicCloudStorage::signal_onPlayPositionChanged, this,
            [this](float, quint64 uiGeneration) {
                m_pWatch->ComparePosition(uiGeneration == m_pLogic->Generation() &&
                                          state() != enum_cloudstoragewatch_state_opening);
            },
            Qt::QueuedConnection);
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
        m_pWatch->StopWatching();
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
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_control.GetCurrentTime() > QDateTime(yesterday(), QTime(10, 5, 30)),
                                 15000);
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

    // A speed change inside a recording: from the change on, neither the time shown nor a picture lies before
    // the time at the change, and no picture lies more than 2 s after the time shown for the position the
    // player reported beside it, for as long as sound that could not follow a faster clock took to pull the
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
        const QDateTime start(yesterday(), kLongStart.addSecs(10));
        QVERIFY(playLongRecording(start, from));
        // The change comes 3 s after a whole second of the fast clip (four seconds of the recording each).
        QTRY_VERIFY_WITH_TIMEOUT(
            m_pWatch->m_dtTimeLabel >= start.addSecs(from) && intoLongRecording(m_pWatch->m_dtTimeLabel) % 4 == 3,
            20000);
        const QDateTime changed = m_pWatch->m_dtTimeLabel;
        m_pLogic->SetPlaySpeed(to);
        // The old player has stopped: every picture from now on is the new one's.
        m_pWatch->StartWatching(kLongStart);
        // Seconds of the clip: at player speed 2 the sound fell 10 s behind after about 22 of them.
        const int iClipSeconds = to == 1 || to == 4 ? 4 : 24;
        const QDateTime until = changed.addSecs(iClipSeconds * (to == 1 ? 1 : 4));
        const QString strWaited = watchUntil(until, 60000);
        QVERIFY2(strWaited.isEmpty(), qPrintable(strWaited));
        m_pWatch->StopWatching();
        verifyNothingBefore(changed);
        QVERIFY(m_pWatch->m_dtTimeLabel < QDateTime(yesterday(), kLongEnd));
        QCOMPARE(m_pLogic->GetPlaySpeed(), to);
    }

    // A seek back inside the open part, at every speed, shows the time asked for at once, and from then on
    // neither the time shown nor a picture of the new position lies before it (pictures of the old position,
    // still on their way, lie after it).
    void seekBackShowsNothingBeforeIt_data() {
        QTest::addColumn<int>("speed");
        for (int speed : {1, 4, 8, 16, 32}) {
            QTest::addRow("x%d", speed) << speed;
        }
    }
    void seekBackShowsNothingBeforeIt() {
        QFETCH(int, speed);
        QVERIFY(playLongRecording(QDateTime(yesterday(), kLongStart.addSecs(60)), speed));
        // 3 s after a whole second of the fast clip.
        const QDateTime sought(yesterday(), kLongStart.addSecs(23));
        m_pWatch->StartWatching(kLongStart);
        m_pLogic->PlayFromTime(sought);
        QCOMPARE(m_pWatch->m_dtTimeLabel, sought);
        const QString strWaited = watchUntil(sought.addSecs(2 * speed), 30000);
        QVERIFY2(strWaited.isEmpty(), qPrintable(strWaited));
        m_pWatch->StopWatching();
        verifyNothingBefore(sought);
    }

    // A seek back inside the open part while the player's report of the old place, or a picture of it, is still
    // on its way (held on the player's thread until the seek has been asked): that report moves nothing, that
    // picture is never shown, and the time shown follows the new place from the time asked for on.
    void seekBackWithTheOldPlaceLate_data() {
        QTest::addColumn<bool>("picture");  // what is held: a picture, or a position report
        QTest::newRow("position report") << false;
        QTest::newRow("picture") << true;
    }
    void seekBackWithTheOldPlaceLate() {
        QFETCH(bool, picture);
        const QDateTime from(yesterday(), kLongStart.addSecs(60));
        QVERIFY(playLongRecording(from, 1));
        CHeldPlayerReport held(picture ? CHeldPlayerReport::Kind::Picture : CHeldPlayerReport::Kind::Position);
        QTRY_VERIFY_WITH_TIMEOUT(held.IsHeld(), 20000);
        QVERIFY2(held.HeldSeconds() >= 55, qPrintable(QString::number(held.HeldSeconds())));
        const QDateTime sought(yesterday(), kLongStart.addSecs(23));
        m_pWatch->StartWatching(kLongStart);
        m_pLogic->PlayFromTime(sought);
        QCOMPARE(m_pWatch->m_dtTimeLabel, sought);
        held.LetGo();
        const QString strWaited = watchUntil(sought.addSecs(2), 30000);
        QVERIFY2(strWaited.isEmpty(), qPrintable(strWaited));
        m_pWatch->StopWatching();
        verifyNothingBefore(sought);
        QVERIFY(m_pWatch->m_dtTimeLabel < from);
        // Held on the thread that shows pictures, the old place's picture was the only one due until the seek
        // had been asked: every picture shown since lies at the new place.
        if (picture) {
            const CTimedCloudWatch::STRU_SEEN seen = m_pWatch->Seen();
            QVERIFY2(seen.iHighestPictureMs < from.addSecs(-10).time().msecsSinceStartOfDay(),
                     qPrintable(
                         QString("%1 after the seek to %2").arg(seen.strHighestPicture, sought.toString("hh:mm:ss"))));
        }
    }

    // After a seek the label keeps the time asked for until the first picture there has been shown: a
    // position the player reports before it (its sound runs ahead of a busy decoder) does not move the label
    // beside the last picture from before the seek. Positions move it again once that picture has shown.
    void labelWaitsForThePictureAfterASeek() {
        QVERIFY(playLongRecording(QDateTime(yesterday(), kLongStart.addSecs(60)), 1));
        const QDateTime sought(yesterday(), kLongStart.addSecs(23));
        m_pLogic->PlayFromTime(sought);
        QCOMPARE(state(), int(enum_cloudstoragewatch_state_opening));
        QCOMPARE(m_pWatch->m_dtTimeLabel, sought);
        // 5 s further into the recording (it starts at the playlist's start), before any picture can be taken.
        QVERIFY(QMetaObject::invokeMethod(m_pLogic, "slot_onPlayPositionChanged", Qt::DirectConnection,
                                          Q_ARG(float, 28.5f), Q_ARG(quint64, m_pLogic->Generation())));
        QCOMPARE(m_pWatch->m_dtTimeLabel, sought);
        QVERIFY(waitForState(enum_cloudstoragewatch_state_playing));
        QTRY_VERIFY_WITH_TIMEOUT(m_pWatch->m_dtTimeLabel > sought, 20000);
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
