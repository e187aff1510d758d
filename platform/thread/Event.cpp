#include "thread/Event.h"

#include <chrono>

namespace platform {

// Both notify under the lock: a waiter may destroy the event as soon as it has been released.
bool CEvent::Set() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = true;
    m_cv.notify_one();
    return true;
}

bool CEvent::Pulse() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_waiters > 0) {
        m_signalled = true;
        m_cv.notify_one();
    }
    return true;
}

WaitResult CEvent::Wait(int timeoutMs) {
    if (timeoutMs < -1) {
        return WaitResult::Failed;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiters;
    bool signalled = true;
    if (timeoutMs < 0) {
        m_cv.wait(lock, [this] { return m_signalled; });
    } else {
        signalled = m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_signalled; });
    }
    --m_waiters;
    if (!signalled) {
        return WaitResult::Timeout;
    }
    m_signalled = false;
    return WaitResult::Signalled;
}

}  // namespace platform
