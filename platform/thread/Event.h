#pragma once
// An auto-reset event, not signalled when made: Set signals it until one waiter takes the signal; Pulse
// releases one thread that waits at that moment and otherwise leaves the event unsignalled.

#include <condition_variable>
#include <mutex>

#include "thread/PlatformThread.h"

namespace platform {

class CEvent {
public:
    bool Set();
    bool Pulse();
    // Waits at most timeoutMs (-1: without limit; any other negative value is invalid and fails at once).
    WaitResult Wait(int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
    int m_waiters = 0;
};

}  // namespace platform
