// Closing an SDL audio device without waiting: the callback stops at once, the device closes afterwards,
// and the subsystem stays up for the close even when the device's owner lets go of it first.

#include <QTest>

#include <SDL.h>

#include <atomic>
#include <memory>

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
};

QTEST_GUILESS_MAIN(TestSdlAudio)
#include "tst_sdlaudio.moc"
