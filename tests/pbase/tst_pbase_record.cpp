// Local recording through the whole engine: PBase::startLocalRecord on a live H.264 or HEVC camera of
// lumadesk-sim-camera, a change of the camera's picture size midway, and the MP4 the recording leaves,
// judged by ffprobe and ffmpeg.
#include <QtTest>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FFprobe.h"
#include "PBase.h"
#include "SimCameraProcess.h"

using namespace pbase;

namespace {

const char kH264[] = "RAZ-000031-RECRD";
const char kHevc[] = "RAZ-000032-RECRD";
// A bound on each step, not its usual time: on a busy machine the simulated camera encodes HEVC slower than
// the stream's own clock, so two recorded seconds can take far longer than two.
constexpr int kStepLimitMs = 60000;

class Handler : public PBaseHandler, public PBaseLocalRecodeHandler {
public:
    void onCameraState(const std::string& cameraID, int state) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_states.push_back({cameraID, state});
    }
    void onPBError(const std::string&, int) override {}
    void onConnectResult(const std::string&, int, bool) override {}
    void onVideoFrameReadyForRender(PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lastSize[frame->cameraID] = {frame->width, frame->height};
    }
    void onVoiceEngineEvent(int) override {}
    void onResolutionLimited(const std::string&) override {}
    void onLocalRecordError(const std::string&) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_recordErrors;
    }
    void onLocalRecordDuration(const std::string& cameraID, int64_t seconds) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_durations[cameraID] = seconds;
    }

    bool hasState(const std::string& id, int state) {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const auto& entry : m_states) {
            if (entry.first == id && entry.second == state) {
                return true;
            }
        }
        return false;
    }
    QSize lastSize(const std::string& id) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto found = m_lastSize.find(id);
        return found == m_lastSize.end() ? QSize() : QSize(found->second.first, found->second.second);
    }
    int64_t duration(const std::string& id) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto found = m_durations.find(id);
        return found == m_durations.end() ? -1 : found->second;
    }
    int recordErrors() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_recordErrors;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_states;
    std::map<std::string, std::pair<int, int>> m_lastSize;
    std::map<std::string, int64_t> m_durations;
    int m_recordErrors = 0;
};

Handler g_handler;

void onStart(const std::string&, int, const char*, int) {}

}  // namespace

class TestPBaseRecord : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    PBase* m_engine = nullptr;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString started = m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "codec": "h264", "width": 320, "height": 180, "fps": 25, "gop": 25},
            {"did": "%2", "codec": "hevc", "width": 320, "height": 180, "fps": 25, "gop": 25}
        ]})")
                                                                            .arg(kH264, kHevc)
                                                                            .toUtf8());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_engine = PBase::getInstance(&g_handler);
        QCOMPARE(m_engine->initialize(), 0);
    }

    void cleanup() {
        for (const char* did : {kH264, kHevc}) {
            m_engine->stopLocalRecord(did);
            m_engine->disconnectCamera(did);
        }
    }

    void cleanupTestCase() { QVERIFY(m_sim.stop()); }

    void recordsLiveCamera_data() {
        QTest::addColumn<QString>("did");
        QTest::addColumn<QString>("codecName");
        QTest::newRow("H.264") << QString(kH264) << "h264";
        QTest::newRow("HEVC") << QString(kHevc) << "hevc";
    }
    void recordsLiveCamera() {
        QFETCH(QString, did);
        QFETCH(QString, codecName);
        const std::string id = did.toStdString();
        m_engine->registerCamera(id, PB_P2P_TYPE_RAZ, "admin", "", false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.hasState(id, PB_CAMERA_STATE_READY), kStepLimitMs);
        QCOMPARE(m_engine->startLiveVideo(id, PB_VIDEO_QUALITY_HD, &onStart), 0);
        QTRY_COMPARE_WITH_TIMEOUT(g_handler.lastSize(id), QSize(320, 180), kStepLimitMs);

        const QString path = m_dir.filePath(codecName + QStringLiteral(".mp4"));
        QVERIFY(m_engine->startLocalRecord(id, path.toUtf8().constData(), &g_handler));
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.duration(id) >= 1, kStepLimitMs);
        QCOMPARE(m_sim.control(QStringLiteral("size %1 480 270").arg(did)), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(g_handler.lastSize(id), QSize(480, 270), kStepLimitMs);
        const int64_t atChange = g_handler.duration(id);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.duration(id) >= atChange + 2, kStepLimitMs);
        QVERIFY(m_engine->stopLocalRecord(id));
        QCOMPARE(m_sim.control(QStringLiteral("size %1 320 180").arg(did)), QStringLiteral("ok"));
        QCOMPARE(g_handler.recordErrors(), 0);

        const QJsonArray streams = ffprobe::streams(path);
        QVERIFY(!streams.isEmpty());
        const QJsonObject video = streams.at(0).toObject();
        QCOMPARE(video.value("codec_name").toString(), codecName);
        QCOMPARE(video.value("width").toInt(), 320);
        QCOMPARE(video.value("height").toInt(), 180);
        // The sound track holds what the voice engine handed over while the camera was listened to.
        for (int i = 1; i < streams.size(); ++i) {
            const QJsonObject audio = streams.at(i).toObject();
            QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("aac"));
            QCOMPARE(audio.value("sample_rate").toString(), QStringLiteral("16000"));
            QCOMPARE(audio.value("channels").toInt(), 1);
        }
        QCOMPARE(ffprobe::decodeErrors(path, true), QByteArray());
        // The recording reported three seconds or more, and its clock moves each picture on by at most 99 ms
        // (a longer gap in the camera's time counts as the mean picture interval): the file's pictures reach
        // three seconds (within the time base's rounding) with no longer step, so neither only the key frames
        // (one a second here) nor a part of them were written, and each packet decodes to its picture. The
        // camera's pace as the live view saw it is no measure of the file: on a busy machine its pictures come
        // in bursts, and the clock's steps stretch within that bound.
        constexpr qint64 kLongestStepMs = 99;
        const QList<qint64> listTimes = ffprobe::packetTimesMs(path, 0);
        QVERIFY(!listTimes.isEmpty());
        QVERIFY2(listTimes.last() >= 3000 - 1, qPrintable(QString::number(listTimes.last())));
        for (qsizetype i = 1; i < listTimes.size(); ++i) {
            QVERIFY2(listTimes.at(i) - listTimes.at(i - 1) <= kLongestStepMs + 1,
                     qPrintable(QStringLiteral("%1 ms after %2 ms").arg(listTimes.at(i)).arg(listTimes.at(i - 1))));
        }
        QCOMPARE(ffprobe::decodedPictures(path).size() / (320 * 180 * 3 / 2), listTimes.size());
    }
};

QTEST_GUILESS_MAIN(TestPBaseRecord)
#include "tst_pbase_record.moc"
