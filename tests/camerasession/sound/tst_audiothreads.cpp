// The sound threads on SDL's "disk" audio driver, which reads captured sound from one file and writes
// played sound to another: capture blocks of 2048 or 320 bytes in file order, playback of fetched frames
// with silence when none come and a new device at a change of format, the microphone choice, and the
// paths without any sound system or without a sound output.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "AudioCaptureDSoundThread.h"
#include "AudioEngineRoad.h"
#include "AudioPlayDSoundThread.h"
#include "GlobalClock.h"
#include "audio/SdlAudio.h"
#include "log/QZLog.h"

#include <SDL.h>

namespace {

QByteArray tonePcm(int samples, double frequency, int sampleRate, int channels) {
    QByteArray pcm(samples * channels * 2, 0);
    auto* out = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            out[i * channels + c] =
                static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * frequency * i / sampleRate)));
        }
    }
    return pcm;
}

// Stands in for the camera-state manager: records talk blocks, serves prepared frames.
class RecordingRoad : public IAudioEngineRoad {
public:
    void SendTalkAudio(double timestamp, const char* data, int length) override {
        std::lock_guard<std::mutex> guard(mutex);
        timestamps.push_back(timestamp);
        blocks.emplace_back(data, length);
    }
    pbase::PBAudioFrame* GetAudioFrame(std::string engineId) override {
        std::lock_guard<std::mutex> guard(mutex);
        askedFor.push_back(engineId);
        if (frames.empty()) {
            return nullptr;
        }
        pbase::PBAudioFrame* frame = frames.front();
        frames.erase(frames.begin());
        return frame;
    }
    void addFrames(const std::string& id, const QByteArray& pcm, int frameBytes, int rate, int channels) {
        std::lock_guard<std::mutex> guard(mutex);
        for (int offset = 0; offset + frameBytes <= pcm.size(); offset += frameBytes) {
            auto* frame = new pbase::PBAudioFrame(id, pcm.constData() + offset, frameBytes);
            frame->sampleRate = rate;
            frame->channels = channels;
            frame->bitsPerSample = 16;
            frames.push_back(frame);
        }
    }
    size_t blockCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return blocks.size();
    }
    size_t framesLeft() {
        std::lock_guard<std::mutex> guard(mutex);
        return frames.size();
    }
    std::string lastAskedFor() {
        std::lock_guard<std::mutex> guard(mutex);
        return askedFor.empty() ? std::string() : askedFor.back();
    }
    void reset() {
        std::lock_guard<std::mutex> guard(mutex);
        for (pbase::PBAudioFrame* frame : frames) {
            delete frame;
        }
        frames.clear();
        blocks.clear();
        timestamps.clear();
        askedFor.clear();
    }

    std::mutex mutex;
    std::vector<QByteArray> blocks;
    std::vector<double> timestamps;
    std::vector<std::string> askedFor;
    std::vector<pbase::PBAudioFrame*> frames;
};

RecordingRoad g_road;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int firstNonZero(const QByteArray& bytes) {
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            return i;
        }
    }
    return -1;
}

// The played sound from where `expected` starts: SDL outputs silence while a device is open but not yet
// started, so a file may begin with any amount of it.
QByteArray fromStartOf(const QByteArray& played, const QByteArray& expected) {
    const int start = firstNonZero(played) - firstNonZero(expected);
    return start < 0 ? QByteArray() : played.mid(start);
}

}  // namespace

class TestAudioThreads : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char* name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir("logs"));
        LogInit(m_dir.filePath("logs").toStdWString());
        globalSetAudioEngineRoad(&g_road);
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", path("played.raw").toUtf8());
        qputenv("SDL_DISKAUDIOFILEIN", path("microphone.raw").toUtf8());
        // The disk device takes or gives one period every 150 ms, several times slower than a sound card: the
        // threads keep their rings filled or emptied in time on a busy machine too, so that the sound is
        // checked by its bytes and their order, not by how fast the machine is.
        qputenv("SDL_DISKAUDIODELAY", "150");
    }

    void cleanup() {
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", path("played.raw").toUtf8());
        globalSetTimerScale(1);
        LogInit(m_dir.filePath("logs").toStdWString());
        g_road.reset();
    }

    void cleanupTestCase() { globalSetAudioEngineRoad(nullptr); }

    void stopWithoutStart() {
        // Nothing to wait for: the stops return (they would wait for a thread without end).
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QVERIFY(!CAudioCaptureDSoundThread::GetInstance()->isRunning());
        QVERIFY(!CAudioPlayDSoundThread::GetInstance()->isRunning());
    }

    void chooseMicrophone_data() {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("chosen");
        const QStringList two{"Built-in Microphone", "USB Headset"};
        QTest::newRow("no device") << QStringList() << QString("USB Headset") << -1;
        QTest::newRow("no saved name") << two << QString() << 0;
        QTest::newRow("name of the second") << two << QString("USB Headset") << 1;
        QTest::newRow("unknown name") << two << QString("Webcam") << 0;
        QTest::newRow("case differs") << two << QString("usb headset") << 0;
    }
    void chooseMicrophone() {
        QFETCH(QStringList, devices);
        QFETCH(QString, saved);
        QFETCH(int, chosen);
        std::vector<STRU_AUDIO_CAPTURE_DEVICE> list;
        for (const QString& name : devices) {
            list.push_back({name, false});
        }
        QCOMPARE(globalChooseCaptureDevice(list, saved), chosen);
    }

    // Blocks reach the engine's talk path whole, in the order the microphone gave them, timestamp 0.
    void captureBlocks_data() {
        QTest::addColumn<bool>("wideBand");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("wide band") << true << 16000 << 2048;
        QTest::newRow("narrow band") << false << 8000 << 320;
    }
    void captureBlocks() {
        QFETCH(bool, wideBand);
        QFETCH(int, rate);
        QFETCH(int, blockSize);
        const QByteArray input = tonePcm(rate / 2, 1000, rate, 1);
        QFile microphone(path("microphone.raw"));
        QVERIFY(microphone.open(QIODevice::WriteOnly) && microphone.write(input) == input.size());
        microphone.close();
        QVERIFY(CAudioCaptureDSoundThread::GetInstance()->StartCapture(wideBand));
        const size_t wanted = static_cast<size_t>(input.size() / blockSize);
        QTRY_VERIFY_WITH_TIMEOUT(g_road.blockCount() >= wanted, 10000);
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        std::lock_guard<std::mutex> guard(g_road.mutex);
        for (size_t i = 0; i < wanted; ++i) {
            QCOMPARE(g_road.blocks[i].size(), blockSize);
            QCOMPARE(g_road.blocks[i], input.mid(int(i) * blockSize, blockSize));
            QCOMPARE(g_road.timestamps[i], 0.0);
        }
    }

    // No microphone (the disk driver has no input file): the start fails and StopCapture cleans up.
    void captureWithoutMicrophone() {
        QFile::remove(path("microphone.raw"));
        QVERIFY(!CAudioCaptureDSoundThread::GetInstance()->StartCapture(true));
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        QCOMPARE(g_road.blockCount(), size_t(0));
        QTRY_VERIFY(readFile(m_dir.filePath("logs/CameraSound.log")).contains("cannot open the microphone"));
    }

    // No sound system at all: the capture fails, the play thread fetches no sound, and both stop at once.
    void noSoundSystem() {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        QVERIFY(!CAudioCaptureDSoundThread::GetInstance()->StartCapture(true));
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        QTRY_VERIFY(readFile(m_dir.filePath("logs/CameraSound.log")).contains("no sound system"));
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QVERIFY(!CAudioPlayDSoundThread::GetInstance()->isRunning());
        QVERIFY(g_road.lastAskedFor().empty());
    }

    // No sound output (the disk driver's file cannot be made): the failure is logged once, and the output is
    // not opened again at every frame but after a wait, which the timer scale stretches here and then
    // shortens; once the output can be made, the camera's sound plays.
    void noSoundOutput() {
        QVERIFY(QDir().mkpath(m_dir.filePath("logs-nooutput")));
        LogInit(m_dir.filePath("logs-nooutput").toStdWString());
        const QString folder = m_dir.filePath("output");
        const QString played = folder + "/played.raw";
        qputenv("SDL_DISKAUDIOFILE", played.toUtf8());
        const QByteArray pcm = tonePcm(8 * 1024, 440, 16000, 1);  // eight frames of 2048 bytes
        const auto fnLog = [&] {
            qzlog::FlushRepeatedLines();
            return readFile(m_dir.filePath("logs-nooutput/CameraSound.log"));
        };
        // The first open fails; with the waits stretched the output is not tried again for the frames after.
        globalSetTimerScale(1000000);
        g_road.addFrames("CAM-1", pcm, 2048, 16000, 1);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        QVERIFY(fnLog().contains("cannot open the sound output"));
        QVERIFY(QDir().mkpath(folder));
        g_road.addFrames("CAM-1", pcm, 2048, 16000, 1);
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        QVERIFY(!QFile::exists(played));
        // Tried again at once, failing: nothing more is logged.
        QVERIFY(QDir(folder).removeRecursively());
        globalSetTimerScale(0.000001);
        g_road.addFrames("CAM-1", pcm, 2048, 16000, 1);
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        QCOMPARE(fnLog().count("CreatePlayBuffer"), qsizetype(1));
        // The output can be made: the next try opens it and the sound plays.
        QVERIFY(QDir().mkpath(folder));
        g_road.addFrames("CAM-1", pcm, 2048, 16000, 1);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(played).contains(pcm.mid(4 * 2048, 2048)), 10000);
        QVERIFY(fnLog().contains("the sound output opened after"));
    }

    // Frames reach the output in order; when none come, silence follows.
    void playbackAndSilence() {
        QFile::remove(path("played.raw"));
        const int rate = 16000;
        const int frameBytes = 2048;
        const QByteArray pcm = tonePcm(8 * frameBytes / 2, 440, rate, 1);  // eight whole frames
        g_road.addFrames("CAM-1", pcm, frameBytes, rate, 1);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(fromStartOf(readFile(path("played.raw")), pcm).size() >= pcm.size() + 4 * frameBytes,
                                 10000);
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QCOMPARE(g_road.lastAskedFor(), std::string("CAM-1"));
        const QByteArray played = fromStartOf(readFile(path("played.raw")), pcm);
        QCOMPARE(played.left(pcm.size()), pcm);
        QCOMPARE(played.mid(pcm.size(), 4 * frameBytes), QByteArray(4 * frameBytes, 0));
    }

    // Another user of SDL audio (the clip player) closing while live sound plays does not stop it, and
    // the subsystem ends only when the last user goes.
    void sharedAudioSubsystem() {
        QFile::remove(path("played.raw"));
        auto other = std::make_unique<platform::SdlAudioRef>();
        QVERIFY2(other->ok(), other->error().c_str());
        const QByteArray first = tonePcm(4096, 440, 16000, 1);
        g_road.addFrames("CAM-1", first, 2048, 16000, 1);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        other.reset();
        QVERIFY(SDL_WasInit(SDL_INIT_AUDIO) != 0);
        const QByteArray second = tonePcm(4096, 300, 16000, 1);
        g_road.addFrames("CAM-1", second, 2048, 16000, 1);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path("played.raw")).contains(second), 10000);
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), Uint32(0));
    }

    // A frame no output can take (24-bit samples) is dropped with a log line; the frames after it play.
    void unplayableFrameDropped() {
        QFile::remove(path("played.raw"));
        {
            std::lock_guard<std::mutex> guard(g_road.mutex);
            auto* frame = new pbase::PBAudioFrame("CAM-1", QByteArray(3072, 0x55).constData(), 3072);
            frame->sampleRate = 16000;
            frame->channels = 1;
            frame->bitsPerSample = 24;
            g_road.frames.push_back(frame);
        }
        const QByteArray pcm = tonePcm(4096, 440, 16000, 1);
        g_road.addFrames("CAM-1", pcm, 2048, 16000, 1);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY_WITH_TIMEOUT(fromStartOf(readFile(path("played.raw")), pcm).size() >= pcm.size(), 10000);
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QCOMPARE(fromStartOf(readFile(path("played.raw")), pcm).left(pcm.size()), pcm);
        QVERIFY(readFile(m_dir.filePath("logs/CameraSound.log")).contains("unplayable format"));
    }

    // A frame of another format opens the device anew in that format (the disk driver starts a new
    // file): what is played next is the new camera's sound, in its own format.
    void formatChangeReopens() {
        QFile::remove(path("played.raw"));
        const QByteArray first = tonePcm(4096, 440, 16000, 1);
        g_road.addFrames("CAM-1", first, 2048, 16000, 1);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        // While the thread runs, a new camera only changes what is fetched.
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-2");
        QTRY_COMPARE_WITH_TIMEOUT(g_road.lastAskedFor(), std::string("CAM-2"), 5000);
        const QByteArray second = tonePcm(8192, 300, 32000, 2);  // eight frames of 4096 bytes
        g_road.addFrames("CAM-2", second, 4096, 32000, 2);
        QTRY_VERIFY_WITH_TIMEOUT(g_road.framesLeft() == 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(fromStartOf(readFile(path("played.raw")), second).size() >= second.size(), 10000);
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QCOMPARE(fromStartOf(readFile(path("played.raw")), second).left(second.size()), second);
    }
};

QTEST_GUILESS_MAIN(TestAudioThreads)
#include "tst_audiothreads.moc"
