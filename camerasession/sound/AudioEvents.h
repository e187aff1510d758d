#pragma once
// Five auto-reset events that a sound thread waits on together: entries 0 to 3 tell that the device has
// reached one of the four blocks of its looping buffer, entry 4 asks the thread to stop.

#include <condition_variable>
#include <mutex>

class CAudioEvents {
public:
    static constexpr int kBlockEvents = 4;
    static constexpr int kStopEvent = 4;

    void Set(int iEvent) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_uSignalled |= 1u << iEvent;
        m_cv.notify_one();
    }
    // Waits without a time limit for any of the five and takes its signal: the lowest signalled entry.
    int WaitAny() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_uSignalled != 0; });
        for (int i = 0; i <= kStopEvent; ++i) {
            if (m_uSignalled & (1u << i)) {
                m_uSignalled &= ~(1u << i);
                return i;
            }
        }
        return -1;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned m_uSignalled = 0;
};
