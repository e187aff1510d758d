#pragma once
// The engine's small runtime: a recursive lock, an auto-reset event with an optional timer, a worker
// thread that may own a message queue, the filtered engine log, a millisecond sleep and the cameras'
// 8-byte date record. The other engine parts reach the operating system only through these.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "PBObject.h"
#include "thread/CriticalSection.h"

namespace platform {
class CEvent;
class CThreadHandle;
}  // namespace platform

namespace pbase {

// A critical section; the same thread may lock it again.
class PBLock : public PBObject {
public:
    void lock() { m_section.Enter(); }
    bool tryLock() { return m_section.TryEnter(); }
    void unlock() { m_section.Leave(); }

private:
    platform::CCriticalSection m_section;
};

// Holds a PBLock for a scope.
class PBLockGuard {
public:
    explicit PBLockGuard(PBLock& lock) : m_lock(lock) { m_lock.lock(); }
    ~PBLockGuard() { m_lock.unlock(); }
    PBLockGuard(const PBLockGuard&) = delete;
    PBLockGuard& operator=(const PBLockGuard&) = delete;

private:
    PBLock& m_lock;
};

// Results of PBEventWrapper::wait.
enum {
    PB_EVENT_SIGNALED = 1,
    PB_EVENT_ERROR = 2,
    PB_EVENT_TIMEOUT = 3,
};

class PBEventWrapper : public PBObject {
public:
    virtual bool set() = 0;
    // Waits at most `milliseconds` (-1: without limit): 1 signalled, 3 time-out, 2 anything else.
    virtual int wait(int milliseconds) = 0;
};

class PBEventTimerWrapper : public PBEventWrapper {
public:
    // Replaces a running timer: a periodic timer pulses the event every period, a one-shot sets it once.
    virtual bool startTimer(bool periodic, unsigned milliseconds) = 0;
    virtual bool stopTimer() = 0;
};

// An auto-reset event, not signalled when made, with a multimedia timer acting on it.
class PBEventTimerWindows : public PBEventTimerWrapper {
public:
    PBEventTimerWindows();
    ~PBEventTimerWindows() override;
    bool set() override;
    int wait(int milliseconds) override;
    bool startTimer(bool periodic, unsigned milliseconds) override;
    bool stopTimer() override;

private:
    std::unique_ptr<platform::CEvent> m_event;
    std::atomic<unsigned> m_timerId{0};
};

PBEventTimerWrapper* createEventTimer();

// Body of a worker thread: called with the user data and, for a message-queue thread, the parameter of
// each posted message (0 for a plain thread). Returning false ends the thread. The parameter is wide
// enough to carry a pointer.
using PBThreadBody = bool (*)(void* userData, intptr_t param);

class PBThreadWrapper : public PBObject {
public:
    virtual void setUserData(void* data) = 0;
    virtual unsigned getThreadId() = 0;
    virtual bool start(bool withMessageQueue) = 0;
    // Asks the thread to stop; waits at most timeoutMs for its end (0: not at all, negative: without limit).
    virtual bool stop(int timeoutMs) = 0;
    virtual bool isRunning() = 0;
    virtual bool isStopRequested() = 0;
    // Posts `param` to the thread's queue: 0, or -1 (PB_POST_FAILED) after three failed tries 10 ms apart.
    // Until the body has taken it, what `param` points to stays the caller's.
    virtual int postMessage(intptr_t param) = 0;
};

// A worker thread. Destroying the object stops the thread and waits for its end, so a body never runs on
// a freed object (a body must therefore never destroy its own thread object).
class PBThreadWindows : public PBThreadWrapper {
public:
    PBThreadWindows(PBThreadBody body, void* userData, const char* name);
    ~PBThreadWindows() override;
    void setUserData(void* data) override;
    unsigned getThreadId() override;
    bool start(bool withMessageQueue) override;
    bool stop(int timeoutMs) override;
    bool isRunning() override;
    bool isStopRequested() override;
    int postMessage(intptr_t param) override;

    // The thread message that carries a posted parameter.
    static constexpr unsigned PB_THREAD_MESSAGE = 0x0400 + 100;

private:
    static void threadProc(void* self);
    void messageLoop();
    void plainLoop();

    PBThreadBody m_body;
    std::atomic<void*> m_userData;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    bool m_withMessageQueue = false;
    std::unique_ptr<platform::CThreadHandle> m_thread;
    std::atomic<unsigned> m_threadId{0};
    std::string m_name;
};

// A new stopped thread; it runs after start().
PBThreadWrapper* createThread(PBThreadBody body, void* userData, const char* name);

// Engine log. A line is written (to the standard error stream, in place of a debugger's output) only when
// `level` is at least the threshold and `mask` shares a bit with the log mask; with the starting values
// (threshold 4, mask 8) and the levels 0 to 2 the engine uses, it writes nothing. Mask bits: 1 engine
// object, threads and timers; 2 RAZ; 4 TUTK; 8 sessions and commands; 16 video; 32 audio.
// Never pass a secret (password, key, nonce, digest) to it.
void writeLog(int level, int mask, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool logEnabled(int level, int mask);
void setLogThreshold(int level);
void setLogMaskBits(int mask);
// "pbase::PBaseImpl::connectCamera" from a compiler's function signature.
std::string qualifiedFunctionName(const char* prettyFunction);

// Every engine line starts with the qualified function name and the source line.
#define PB_LOG(level, mask, format, ...)                                                                             \
    do {                                                                                                             \
        if (::pbase::logEnabled(level, mask)) {                                                                      \
            ::pbase::writeLog(level, mask, "%s [Line %d] " format,                                                   \
                              ::pbase::qualifiedFunctionName(__PRETTY_FUNCTION__).c_str(), __LINE__, ##__VA_ARGS__); \
        }                                                                                                            \
    } while (0)

void sleepMs(int milliseconds);

// The system's millisecond tick: steady (never set back), 32 bits wide, so it wraps after about 49.7 days;
// differences of two ticks taken as unsigned 32-bit values stay right across the wrap.
uint32_t tickCountMs();

// The cameras' 8-byte date record, UTC, host byte order.
struct PBDeviceTime {
    uint16_t year = 0;
    uint8_t month = 0;  // 1-12
    uint8_t day = 0;
    uint8_t weekday = 0;  // always 0
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};
static_assert(sizeof(PBDeviceTime) == 8, "the date record is 8 bytes");

PBDeviceTime toDeviceTime(int64_t seconds);

}  // namespace pbase
