// Closing an SDL audio device without waiting: the callback stops at once, the device closes afterwards,
// and the subsystem stays up for the close even when the device's owner lets go of it first. References
// taken and given back on several threads at once (players, their reading threads, the closer) keep the
// subsystem up for whoever holds one.

#include <QTest>

#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "audio/SdlAudio.h"

namespace {

std::atomic<int> g_iCallbacks{0};

void CountingCallback(void*, Uint8* pStream, int iLength) {
    SDL_memset(pStream, 0, iLength);
    ++g_iCallbacks;
}

SDL_AudioDeviceID OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = 16000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 4096;
    wanted.callback = &CountingCallback;
    SDL_AudioSpec obtained{};
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

}  // namespace

class TestSdlAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("SDL_AUDIODRIVER", "dummy"); }

    void closeLaterStopsTheCallbackAtOnce() {
        platform::SdlAudioRef watcher;  // keeps the subsystem up so that the device's status can be read
        QVERIFY2(watcher.ok(), watcher.error().c_str());
        auto owner = std::make_unique<platform::SdlAudioRef>();
        const SDL_AudioDeviceID device = OpenDevice();
        QVERIFY2(device != 0, SDL_GetError());
        SDL_PauseAudioDevice(device, 0);
        QTRY_VERIFY(g_iCallbacks > 2);

        platform::SdlCloseAudioDeviceLater(device);
        const int iCalls = g_iCallbacks;
        owner.reset();  // the owner goes at once, as a stopping player does
        QTRY_COMPARE(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED);
        QCOMPARE(g_iCallbacks.load(), iCalls);
    }

    // References taken and given back on several threads at once, as a player, its reading thread and the
    // closer do: whoever holds one finds the subsystem up (many rounds, so that starts and stops meet).
    void referencesOnSeveralThreads() {
        constexpr int kThreads = 2;
        constexpr int kRounds = 20000;
        std::atomic<int> iDown{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&iDown] {
                for (int iRound = 0; iRound < kRounds; ++iRound) {
                    const platform::SdlAudioRef audio;
                    if (!audio.ok() || !SDL_GetCurrentAudioDriver()) {
                        ++iDown;
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        QCOMPARE(iDown.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSdlAudio)
#include "tst_sdlaudio.moc"
