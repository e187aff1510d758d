// Camera sound end to end, on SDL's disk audio driver: the simulated camera's AAC tone travels over RAZ
// into the voice engine, is decoded and played by the play thread into the output file at the decoder's
// format; and a tone read from the input file by the capture thread is encoded (AAC for a wide-band
// camera, G.726 for a narrow-band one), sent over RAZ and decoded by the simulated camera.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "AudioCaptureDSoundThread.h"
#include "AudioEngineRoad.h"
#include "AudioPlayDSoundThread.h"
#include "PBase.h"
#include "SimCameraProcess.h"
#include "ToneFrequency.h"

using namespace pbase;

namespace {

// The simulator's JSON and the engine calls both take the ids and the password from these
// constants, so the two sides stay in agreement; the id is also part of the name of the received
// talk file.
const char kAacCamera[] = "RAZ-000031-VOICE";
const char kG726Camera[] = "RAZ-000032-GTALK";
const char kPassword[] = "voice-path-7";

// Keeps the reported states as a growing history, so a state that comes and goes between two polls
// of reached() is still found. The callbacks append while the test polls, hence the lock on both
// sides.
class Handler : public PBaseHandler {
public:
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;

    void onCameraState(const std::string& cameraID, int state) override {
        std::lock_guard<std::mutex> guard(mutex);
        states.push_back({cameraID, state});
    }
    void onPBError(const std::string&, int) override {}
    void onConnectResult(const std::string&, int, bool) override {}
    void onVideoFrameReadyForRender(PBMediaFrame*) override {}
    void onVoiceEngineEvent(int) override {}
    void onResolutionLimited(const std::string&) override {}

    bool reached(const std::string& id, int state) {
        std::lock_guard<std::mutex> guard(mutex);
        for (const auto& entry : states) {
            if (entry.first == id && entry.second == state) {
                return true;
            }
        }
        return false;
    }
};

// Has static storage because the engine is given its address in initTestCase() and may call it
// until the program ends.
Handler g_handler;

// The engine's own road, noting the format of the frames it hands to the play thread.
class FormatTap : public IAudioEngineRoad {
public:
    void SendTalkAudio(double timestamp, const char* data, int length) override {
        PBase::getInstance(nullptr)->sendTalkAudio(timestamp, data, length);
    }
    // Copies the format under the lock and passes the frame on untouched. A null frame leaves the
    // last known format in place, so a pause in the sound does not reset it.
    PBAudioFrame* GetAudioFrame(std::string engineId) override {
        PBAudioFrame* frame = PBase::getInstance(nullptr)->getAudioFrame(engineId);
        if (frame) {
            std::lock_guard<std::mutex> guard(mutex);
            sampleRate = frame->sampleRate;
            channels = frame->channels;
            bitsPerSample = frame->bitsPerSample;
        }
        return frame;
    }
    std::mutex mutex;
    // Zero means that no frame has been handed over yet; listening() relies on this to tell when
    // the format is known.
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};

FormatTap g_tap;

// Makes 16-bit mono samples, two bytes each. The peak of 12000 stays well below 32767, so nothing
// clips. At 1000 Hz and 16000 samples a second one period is 16 samples, and sample 4 is the first
// peak, 12000.
QByteArray tonePcm(int samples, double frequency, int sampleRate) {
    QByteArray pcm(samples * 2, 0);
    auto* out = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        out[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * frequency * i / sampleRate)));
    }
    return pcm;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSoundSession : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    // Borrowed from PBase::getInstance() and not deleted here.
    PBase* m_engine = nullptr;
    QTemporaryDir m_dir;

    // Inside this class the name hides QObject::connect(). The wait polls the handler's history
    // while events keep being processed, for at most 10 seconds.
    void connect(const std::string& id) {
        m_engine->registerCamera(id, PB_P2P_TYPE_RAZ, "admin", kPassword, false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.reached(id, PB_CAMERA_STATE_READY), 10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // start() gives an error text, empty on success. The three-argument arg() replaces %1, %2
        // and both places of %3 in one pass.
        const QString started = m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "password": "%3", "audio": true, "talkCodec": "aac", "fps": 10},
            {"did": "%2", "password": "%3", "audio": false, "talkCodec": "g726", "fps": 10}
        ]})")
                                                                            .arg(kAacCamera, kG726Camera, kPassword)
                                                                            .toUtf8());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_engine = PBase::getInstance(&g_handler);
        QCOMPARE(m_engine->initialize(), 0);
        globalSetAudioEngineRoad(&g_tap);
        // SDL reads these variables when it opens the audio device, so they are set before a test
        // starts either sound thread. The microphone file need not exist yet: talking() writes it
        // before it starts the capture.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", m_dir.filePath("speaker.raw").toUtf8());
        qputenv("SDL_DISKAUDIOFILEIN", m_dir.filePath("microphone.raw").toUtf8());
    }

    // Runs after each test row, also after a failed one that left its threads running. After a
    // successful row it repeats stops already made, and it addresses both cameras though a row
    // connects one, so these calls have to tolerate a camera or thread that is idle. The sound
    // threads end before their sessions do.
    void cleanup() {
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        for (const char* did : {kAacCamera, kG726Camera}) {
            m_engine->stopTalk(did);
            m_engine->disconnectCamera(did);
        }
    }

    void cleanupTestCase() {
        // Takes the tap out of use while g_tap still exists.
        globalSetAudioEngineRoad(nullptr);
        QVERIFY(m_sim.stop());
    }

    // The camera's 440 Hz tone reaches the speaker file, at the format the decoder gave.
    void listening() {
        const std::string id = kAacCamera;
        connect(id);
        QCOMPARE(m_engine->startLiveVideo(id, PB_VIDEO_QUALITY_SD, nullptr), 0);
        QCOMPARE(m_engine->startAudio(id, nullptr), 0);
        CAudioPlayDSoundThread::GetInstance()->StartPlay(id);
        const QString speaker = m_dir.filePath("speaker.raw");
        // Two seconds of sound once the format is known.
        auto bytesOfTwoSeconds = [] {
            std::lock_guard<std::mutex> guard(g_tap.mutex);
            // Rate times channels times 2 bytes times 2 seconds: 16000 Hz mono gives 64000 bytes.
            // Until the format is known the answer is 2 to the power of 40, a size the file cannot
            // reach within the timeout, so the wait goes on.
            return g_tap.sampleRate > 0 ? qint64(g_tap.sampleRate) * g_tap.channels * 2 * 2 : qint64(1) << 40;
        };
        // A new QFileInfo for each poll reads the size afresh instead of a cached one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(speaker).size() >= bytesOfTwoSeconds(), 20000);
        // Playing ends before the file is read, so that it no longer grows underneath.
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        m_engine->stopAudio(id);
        const QByteArray played = readFile(speaker);
        std::lock_guard<std::mutex> guard(g_tap.mutex);
        // Has to hold before the bytes are read as int16_t below.
        QCOMPARE(g_tap.bitsPerSample, 16);
        const auto* samples = reinterpret_cast<const int16_t*>(played.constData());
        const double frequency =
            toneFrequency(samples, static_cast<size_t>(played.size() / 2), g_tap.sampleRate, g_tap.channels);
        // Two percent allows 431.2 to 448.8 Hz.
        QVERIFY2(std::fabs(frequency - 440) < 440 * 0.02,
                 qPrintable(
                     QString("%1 Hz at %2 Hz, %3 channels").arg(frequency).arg(g_tap.sampleRate).arg(g_tap.channels)));
    }

    // The microphone's tone arrives at the camera in the camera's codec and decodes to the same frequency.
    void talking_data() {
        QTest::addColumn<QString>("did");
        QTest::addColumn<bool>("wideBand");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frameBytes");
        // The rate applies to the microphone file and to the camera's decoded output alike. A
        // frameBytes of 0 skips the frame-size check; 40 demands frames of that average size.
        QTest::newRow("AAC, wide band") << QString(kAacCamera) << true << 16000 << 0;
        QTest::newRow("G.726, narrow band") << QString(kG726Camera) << false << 8000 << 40;
    }
    void talking() {
        QFETCH(QString, did);
        QFETCH(bool, wideBand);
        QFETCH(int, rate);
        QFETCH(int, frameBytes);
        const std::string id = did.toStdString();
        const QString received = QDir(m_sim.talkDir()).filePath(did + "-talk.pcm");
        // Removes what an earlier run left, so that old sound cannot pass the frequency check.
        QFile::remove(received);
        // Four seconds of tone, twice what the wait below asks for: at 16000 Hz 64000 samples are
        // offered and 32000 must arrive.
        const QByteArray microphone = tonePcm(rate * 4, 1000, rate);
        QFile input(m_dir.filePath("microphone.raw"));
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(microphone) == microphone.size());
        // Closing flushes the samples to disk before the capture thread opens the file.
        input.close();

        connect(id);
        // As the camera-show manager does: the talk codec follows the band.
        QCOMPARE(m_engine->startTalk(id, 2, wideBand ? 1 : 0, nullptr), 0);
        QVERIFY(CAudioCaptureDSoundThread::GetInstance()->StartCapture(wideBand));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.counter(did, "talkSamples") >= rate * 2, 20000);
        // Capture stops before the talk session, so no new sound is read for a session that is
        // being closed.
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        QCOMPARE(m_engine->stopTalk(id), 0);

        QCOMPARE(m_sim.counter(did, "talkRejected"), 0);
        if (frameBytes > 0) {
            // Compares totals: 100 frames must add up to 4000 bytes.
            QCOMPARE(m_sim.counter(did, "talkBytes"), m_sim.counter(did, "talkFrames") * frameBytes);
        }
        const QByteArray pcm = readFile(received);
        const double frequency =
            toneFrequency(reinterpret_cast<const int16_t*>(pcm.constData()), static_cast<size_t>(pcm.size() / 2), rate);
        QVERIFY2(std::fabs(frequency - 1000) < 1000 * 0.02, qPrintable(QString::number(frequency)));
    }
};

// Creates a QCoreApplication without a GUI, which is enough for the event processing in the QTRY
// waits.
QTEST_GUILESS_MAIN(TestSoundSession)
#include "tst_soundsession.moc"
