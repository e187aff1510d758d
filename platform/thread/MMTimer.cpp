/*
 * Fires timers from one detached thread that is started with the first timer. Start and Kill
 * change a map under a mutex; Run picks the entry due soonest, sleeps until then or until a new
 * timer wakes it, and calls the function or signals the event with the mutex released. m_running
 * holds the id of the timer being served, and Kill waits on it, so a caller on another thread gets
 * control back once that callback has ended.
 */
#include "thread/MMTimer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
    Clock::time_point due;
    Clock::duration period{};  // zero for a one-shot timer
    MMTimerProc proc = nullptr;
    void* user = nullptr;
    CEvent* event = nullptr;
};

class TimerService {
public:
    unsigned Start(unsigned delayMs, bool periodic, MMTimerProc proc, void* user, CEvent* event) {
        if (delayMs == 0) {
            return 0;
        }
        const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(delayMs));
        Timer timer;
        timer.due = Clock::now() + delay;
        timer.period = periodic ? std::max(delay, Clock::duration(std::chrono::microseconds(100))) : Clock::duration{};
        timer.proc = proc;
        timer.user = user;
        timer.event = event;
        unsigned id = 0;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            EnsureThread();
            // The counter can wrap: after 4294967295 it gives 0, which is skipped because it means
            // failure, and then 1, which is skipped too while that timer is still pending.
            do {
                id = m_nextId++;
            } while (id == 0 || m_timers.count(id));
            m_timers[id] = timer;
        }
        m_cv.notify_all();
        return id;
    }

    bool Kill(unsigned timerId) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool found = m_timers.erase(timerId) > 0;
        // On the timer thread a callback would wait for its own end, so only other threads wait.
        // They do so even when the timer was not found, since a one-shot leaves the map before its
        // callback runs.
        if (std::this_thread::get_id() != m_threadId) {
            m_doneCv.wait(lock, [&] { return m_running != timerId; });
        }
        return found;
    }

private:
    void EnsureThread() {
        if (m_started) {
            return;
        }
        m_started = true;
        std::thread thread([this] { Run(); });
        // Written while Start holds the mutex that Run takes first, so it is set before a callback
        // can call Kill.
        m_threadId = thread.get_id();
        thread.detach();
    }

    void Run() {
        SetCurrentThreadName("MMTIMER");
        CThreadSignalStack signalStack;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_timers.empty()) {
                m_cv.wait(lock);
                continue;
            }
            auto next = m_timers.begin();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->second.due < next->second.due) {
                    next = it;
                }
            }
            const Clock::time_point now = Clock::now();
            if (next->second.due > now) {
                // A copy: Kill may erase the timer while the wait has the lock released, and the wait reads
                // its deadline again when it wakes.
                const Clock::time_point due = next->second.due;
                m_cv.wait_until(lock, due);
                continue;
            }
            const unsigned id = next->first;
            const Timer timer = next->second;
            // With a 10 ms period due at 100, a run at 104 sets the next due time to 110; a run at
            // 135 sets it to 135, so one more run follows at once and sets 145.
            if (timer.period != Clock::duration{}) {
                // A periodic timer that fell behind fires once and keeps its period from now on.
                next->second.due = std::max(timer.due + timer.period, now);
            } else {
                m_timers.erase(next);
            }
            // Marked before the mutex is released: a Kill coming in between would otherwise return
            // while the callback is about to start.
            m_running = id;
            lock.unlock();
            if (timer.event) {
                if (timer.period != Clock::duration{}) {
                    timer.event->Pulse();
                } else {
                    timer.event->Set();
                }
            } else if (timer.proc) {
                timer.proc(id, timer.user);
            }
            lock.lock();
            m_running = 0;
            m_doneCv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_doneCv;
    std::map<unsigned, Timer> m_timers;
    unsigned m_nextId = 1;
    unsigned m_running = 0;
    bool m_started = false;
    std::thread::id m_threadId;
};

// Never destroyed: timers may be killed while the process exits.
TimerService& Service() {
    static TimerService* service = new TimerService;
    return *service;
}

}  // namespace

unsigned StartMMTimer(unsigned delayMs, bool periodic, MMTimerProc proc, void* user) {
    return proc ? Service().Start(delayMs, periodic, proc, user, nullptr) : 0;
}

unsigned StartMMEventTimer(unsigned delayMs, bool periodic, CEvent* event) {
    return event ? Service().Start(delayMs, periodic, nullptr, nullptr, event) : 0;
}

bool KillMMTimer(unsigned timerId) {
    return timerId != 0 && Service().Kill(timerId);
}

}  // namespace platform
