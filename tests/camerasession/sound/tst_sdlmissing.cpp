// SDL's module missing: every start of sound fails with the loader's error, which names the module, and
// one line on the standard error stream and in the client's log; the sound threads and the clip player fail
// cleanly without creating a device, mutex or thread; the module found later is used from then on.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "AudioCaptureDSoundThread.h"
#include "AudioEngineRoad.h"
#include "AudioPlayDSoundThread.h"
#include "DatBytes.h"
#include "LogLines.h"
#include "audio/SdlAudio.h"
#include "audio/SdlLibrary.h"
#include "log/QZLog.h"
#include "media/PBMediaPlayer.h"

namespace {

const char kMissingModule[] = "lumadesk_sdl_missing";

// Serves silent 16-bit mono frames of one camera and counts what is left.
class FrameRoad : public IAudioEngineRoad {
public:
    void SendTalkAudio(double, const char*, int) override {}
    pbase::PBAudioFrame* GetAudioFrame(std::string) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_frames.empty()) {
            return nullptr;
        }
        pbase::PBAudioFrame* frame = m_frames.back();
        m_frames.pop_back();
        return frame;
    }
    void addFrames(int count) {
        const QByteArray pcm(2048, 0);
        std::lock_guard<std::mutex> guard(m_mutex);
        for (int i = 0; i < count; ++i) {
            auto* frame = new pbase::PBAudioFrame("CAM-1", pcm.constData(), pcm.size());
            frame->sampleRate = 16000;
            frame->channels = 1;
            frame->bitsPerSample = 16;
            m_frames.push_back(frame);
        }
    }
    size_t framesLeft() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_frames.size();
    }

private:
    std::mutex m_mutex;
    std::vector<pbase::PBAudioFrame*> m_frames;
};

FrameRoad g_road;

}  // namespace

class TestSdlMissing : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_savedStderr = -1;

    QString path(const char* name) const { return m_dir.filePath(name); }
    QByteArray soundLog() const { return readWholeFile(path("logs/CameraSound.log")); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir("logs"));
        LogInit(path("logs").toStdWString());
        globalSetAudioEngineRoad(&g_road);
        qputenv("SDL_AUDIODRIVER", "dummy");
        platform::setSdlLibraryModule(kMissingModule);
        // The standard error stream into a file, to count the module's line.
        std::fflush(stderr);
        m_savedStderr = ::dup(STDERR_FILENO);
        QFile stderrFile(path("stderr.txt"));
        QVERIFY(stderrFile.open(QIODevice::WriteOnly));
        QVERIFY(::dup2(stderrFile.handle(), STDERR_FILENO) >= 0);
    }

    void cleanupTestCase() {
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        std::fflush(stderr);
        ::dup2(m_savedStderr, STDERR_FILENO);
        ::close(m_savedStderr);
        globalSetAudioEngineRoad(nullptr);
    }

    void startFailsNamingTheModule() {
        for (int i = 0; i < 3; ++i) {
            platform::SdlAudioRef audio;
            QVERIFY(!audio.ok());
            QVERIFY2(audio.error().find(std::string("lib") + kMissingModule + ".so") != std::string::npos,
                     audio.error().c_str());
        }
        QVERIFY(!platform::loadSdlLibrary());
        std::fflush(stderr);
        const QByteArray written = readWholeFile(path("stderr.txt"));
        QCOMPARE(written.count("SDL not loaded, sound is unavailable"), 1);
        QVERIFY(written.contains(kMissingModule));
        // The same line once in the client's log, which the user's feedback sends.
        const QString strLog = path("logs/") + qzlog::kClientLogName;
        QCOMPARE(globalCountLoggedLines(strLog, "SDL not loaded, sound is unavailable"), 1);
        QCOMPARE(globalCountLoggedLines(strLog, QStringLiteral("lib%1.so").arg(kMissingModule)), 1);
    }

    // The stand-ins create nothing and are safe to close, free and unlock.
    void standInsAreHarmless() {
        const platform::SdlLibrary& sdl = platform::sdlLibrary();
        QVERIFY(!sdl.SDL_CreateMutex());
        QVERIFY(!sdl.SDL_CreateCond());
        QVERIFY(!sdl.SDL_CreateThread([](void*) { return 0; }, "never", nullptr));
        SDL_AudioSpec wanted{};
        SDL_AudioSpec obtained{};
        QCOMPARE(sdl.SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0), SDL_AudioDeviceID(0));
        QCOMPARE(sdl.SDL_GetNumAudioDevices(0), 0);
        sdl.SDL_UnlockMutex(nullptr);
        sdl.SDL_DestroyMutex(nullptr);
        sdl.SDL_WaitThread(nullptr, nullptr);
        platform::SdlCloseAudioDeviceLater(1);
    }

    // The microphone does not start; the play thread fetches no frame and stops at once.
    void soundThreadsFailCleanly() {
        QVERIFY(!CAudioCaptureDSoundThread::GetInstance()->StartCapture(true));
        CAudioCaptureDSoundThread::GetInstance()->StopCapture();
        QTRY_VERIFY(soundLog().contains("StartCapture: no sound system: "));
        QVERIFY(soundLog().contains(kMissingModule));

        g_road.addFrames(4);
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_VERIFY(soundLog().contains("run: no sound system"));
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
        QVERIFY(!CAudioPlayDSoundThread::GetInstance()->isRunning());
        QCOMPARE(g_road.framesLeft(), size_t(4));
    }

    // The clip player cannot start its threads: the open fails and the player can be deleted.
    void playerDoesNotOpen() {
        pbase::PBMediaPlayer player("file:/nonexistent.mp4");
        QVERIFY(!player.open(1.0f));
        player.stop();
    }

    // The shipped module named again: the next start of sound loads it and the waiting frames play.
    void moduleFoundLaterIsUsed() {
        platform::setSdlLibraryModule(nullptr);
        {
            platform::SdlAudioRef audio;
            QVERIFY2(audio.ok(), audio.error().c_str());
        }
        QVERIFY(platform::loadSdlLibrary());
        QVERIFY(platform::sdlLibraryError().empty());
        CAudioPlayDSoundThread::GetInstance()->StartPlay("CAM-1");
        QTRY_COMPARE_WITH_TIMEOUT(g_road.framesLeft(), size_t(0), 10000);
        CAudioPlayDSoundThread::GetInstance()->StopPlay();
    }
};

QTEST_GUILESS_MAIN(TestSdlMissing)
#include "tst_sdlmissing.moc"
