#include "audio/SdlAudio.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "audio/SdlLibrary.h"

namespace platform {

namespace {

// SDL counts a subsystem's starts and stops without a lock of its own, and starting or stopping it runs
// its driver: references are taken and given back on several threads at once (a player, its reading
// thread, the closer below), so every start and stop of the subsystem holds this lock.
std::mutex& SubsystemMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

}  // namespace

SdlAudioRef::SdlAudioRef() {
    if (!loadSdlLibrary()) {
        m_error = sdlLibraryError();
        return;
    }
    const std::lock_guard<std::mutex> guard(SubsystemMutex());
    // Only the audio subsystem: no signal handlers, no video.
    sdlLibrary().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_ok = sdlLibrary().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_ok) {
        m_error = sdlLibrary().SDL_GetError();
    }
}

SdlAudioRef::~SdlAudioRef() {
    if (m_ok) {
        const std::lock_guard<std::mutex> guard(SubsystemMutex());
        sdlLibrary().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

namespace {

// Set once the closer below is gone (process exit): later closes run on the caller's thread.
std::atomic<bool> g_closerGone{false};

class CAudioDeviceCloser {
public:
    ~CAudioDeviceCloser() {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) {
            m_worker.join();
        }
        g_closerGone = true;
    }

    void Close(SDL_AudioDeviceID device) {
        // The subsystem stays up for the close even when the device's owner gives its reference back now.
        auto audio = std::make_unique<SdlAudioRef>();
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_jobs.emplace_back(device, std::move(audio));
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { Run(); });
        }
        m_wake.notify_all();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                return;
            }
            auto job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            sdlLibrary().SDL_CloseAudioDevice(job.first);
            job.second.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<SDL_AudioDeviceID, std::unique_ptr<SdlAudioRef>>> m_jobs;
    std::thread m_worker;
    bool m_stop = false;
};

}  // namespace

void SdlCloseAudioDeviceLater(std::uint32_t deviceId) {
    // The callback runs under the device's lock, which pausing takes: afterwards it is never called again.
    sdlLibrary().SDL_PauseAudioDevice(deviceId, 1);
    if (g_closerGone) {
        sdlLibrary().SDL_CloseAudioDevice(deviceId);
        return;
    }
    static CAudioDeviceCloser s_closer;
    s_closer.Close(deviceId);
}

}  // namespace platform
