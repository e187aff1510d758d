/*
 * Builds the engine's events, worker threads, log and time helpers on the platform layer. A thread
 * object starts out stopped; start launches threadProc, which runs a message loop or a plain loop
 * until the body returns false or a stop is requested. Owner and worker share atomic flags, while
 * the thread handle is handled without a lock, so start, stop and destruction must not overlap. An
 * event timer lends its event to a platform timer, which therefore has to end before the event
 * does. The log filter is one pair of values for the whole process.
 */
#include "PBRuntime.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <new>

#include "PBaseDefine.h"
#include "thread/Event.h"
#include "thread/MMTimer.h"
#include "thread/PlatformThread.h"

namespace pbase {

namespace {

std::atomic<int> g_logThreshold{4};
std::atomic<int> g_logMask{8};

// Stack reserved for every engine thread.
constexpr std::size_t kThreadStackSize = 0x100000;

}  // namespace

PBEventTimerWindows::PBEventTimerWindows() : m_event(new (std::nothrow) platform::CEvent) {}

// The platform timer holds a plain pointer to the event, so it is killed here, before the member
// m_event is freed.
PBEventTimerWindows::~PBEventTimerWindows() {
    stopTimer();
}

bool PBEventTimerWindows::set() {
    return m_event && m_event->Set();
}

int PBEventTimerWindows::wait(int milliseconds) {
    // Without an event this returns at once instead of waiting, so a loop around wait gets no
    // pause from it.
    if (!m_event) {
        return PB_EVENT_ERROR;
    }
    switch (m_event->Wait(milliseconds)) {
    case platform::WaitResult::Signalled:
        return PB_EVENT_SIGNALED;
    case platform::WaitResult::Timeout:
        return PB_EVENT_TIMEOUT;
    default:
        return PB_EVENT_ERROR;
    }
}

bool PBEventTimerWindows::startTimer(bool periodic, unsigned milliseconds) {
    // Only one timer id is remembered; starting a second timer without ending the first would
    // leave one that can no longer be killed.
    stopTimer();
    if (!m_event) {
        return false;
    }
    const unsigned id = platform::StartMMEventTimer(milliseconds, periodic, m_event.get());
    m_timerId = id;
    return id != 0;
}

bool PBEventTimerWindows::stopTimer() {
    // The exchange hands the id to a single caller, so two overlapping stops cannot kill the same
    // timer twice. An id of 0 means that no timer runs.
    const unsigned id = m_timerId.exchange(0);
    if (id != 0) {
        platform::KillMMTimer(id);
    }
    return true;
}

PBEventTimerWrapper* createEventTimer() {
    return new (std::nothrow) PBEventTimerWindows;
}

PBThreadWindows::PBThreadWindows(PBThreadBody body, void* userData, const char* name)
    : m_body(body), m_userData(userData), m_name(name && *name ? name : "pbase") {}

PBThreadWindows::~PBThreadWindows() {
    // A thread cannot wait for its own end, so the wait is left out when the destructor runs on
    // the worker itself.
    if (m_thread && m_threadId != platform::GetCurrentThreadId()) {
        stop(-1);
    }
    m_stopRequested = true;
    m_thread.reset();
}

void PBThreadWindows::setUserData(void* data) {
    m_userData = data;
}

unsigned PBThreadWindows::getThreadId() {
    return m_threadId;
}

bool PBThreadWindows::start(bool withMessageQueue) {
    if (m_thread) {
        if (m_running) {
            return false;
        }
        // The previous run has cleared m_running but may still be leaving threadProc; its end is
        // awaited before the handle is replaced.
        m_thread->Wait(-1);
        m_thread.reset();
    }
    m_stopRequested = false;
    m_withMessageQueue = withMessageQueue;
    // Set before the thread exists: a body that ends at once clears the flag, and setting it
    // afterwards would mark a finished thread as running.
    m_running = true;
    m_thread = platform::CreateThread(kThreadStackSize, &PBThreadWindows::threadProc, this, withMessageQueue);
    if (!m_thread) {
        m_running = false;
        return false;
    }
    m_threadId = m_thread->GetThreadId();
    return true;
}

bool PBThreadWindows::stop(int timeoutMs) {
    if (!m_thread) {
        return false;
    }
    // The flag has to be up before the wake-up message is posted, or the woken loop could find it
    // clear and go back to waiting.
    m_stopRequested = true;
    if (m_withMessageQueue) {
        // The loop sees the flag after its next message: wake it.
        platform::PostThreadMessage(m_threadId, platform::WM_QUIT, 0, 0);
    }
    // With 0 the handle is kept, so a later stop or the destructor can still wait for the end. The
    // same holds after a time-out below.
    if (timeoutMs == 0) {
        return true;
    }
    if (m_thread->Wait(timeoutMs < 0 ? -1 : timeoutMs) != platform::WaitResult::Signalled) {
        return false;
    }
    m_thread.reset();
    return true;
}

bool PBThreadWindows::isRunning() {
    return m_running;
}

bool PBThreadWindows::isStopRequested() {
    return m_stopRequested;
}

// Blocks the caller while it retries: each failure, the third included, is followed by a 10 ms
// sleep, so giving up takes about 30 ms.
int PBThreadWindows::postMessage(intptr_t param) {
    const unsigned threadId = m_threadId;
    int failures = 0;
    while (failures < 3) {
        if (platform::PostThreadMessage(threadId, PB_THREAD_MESSAGE, static_cast<uintptr_t>(param), 0)) {
            PB_LOG(1, 1, "PostThreadMessage(threadID:%u) OK,Count:%d", threadId, failures);
            return 0;
        }
        ++failures;
        std::fprintf(stderr, "post message failed,errno:%d\n", errno);
        sleepMs(10);
        PB_LOG(1, 1, "PostThreadMessage(threadID:%u) Error,Count:%d", threadId, failures);
    }
    return PB_POST_FAILED;
}

void PBThreadWindows::threadProc(void* self) {
    auto* thread = static_cast<PBThreadWindows*>(self);
    platform::SetCurrentThreadName(thread->m_name.c_str());
    if (thread->m_withMessageQueue) {
        thread->messageLoop();
    } else {
        thread->plainLoop();
    }
    // Also set when the body ended the loop itself, so isStopRequested is true after either kind
    // of end. m_running is cleared last because start takes it as leave to join this thread and
    // begin anew.
    thread->m_stopRequested = true;
    thread->m_running = false;
}

void PBThreadWindows::messageLoop() {
    platform::ThreadMessage message;
    while (platform::GetMessage(&message)) {
        // The body runs before the stop flag is tested, so a message fetched after a stop request
        // is still delivered once. Messages with other numbers only wake the loop.
        if (message.message == PB_THREAD_MESSAGE && m_body &&
            !m_body(m_userData.load(), static_cast<intptr_t>(message.wParam))) {
            break;
        }
        if (m_stopRequested) {
            break;
        }
    }
    // Messages still queued here never reach the body; what their parameters point to remains the
    // poster's.
    platform::DestroyThreadMessageQueue(platform::GetCurrentThreadId());
}

void PBThreadWindows::plainLoop() {
    while (!m_stopRequested) {
        // There is no pause between calls, so a body without work must wait by itself. The stop
        // flag is seen only between calls, and stop lasts as long as the current one. User data is
        // loaded anew for each call, so setUserData takes effect from the next.
        if (m_body && !m_body(m_userData.load(), 0)) {
            break;
        }
    }
}

PBThreadWrapper* createThread(PBThreadBody body, void* userData, const char* name) {
    return new (std::nothrow) PBThreadWindows(body, userData, name);
}

bool logEnabled(int level, int mask) {
    // Both tests must pass: with threshold 4 and mask 8, a line of level 4 and mask 8 is written,
    // but one of level 4 and mask 16 is not, as 16 & 8 is 0.
    return level >= g_logThreshold && (mask & g_logMask) != 0;
}

void setLogThreshold(int level) {
    g_logThreshold = level;
}

void setLogMaskBits(int mask) {
    g_logMask = mask;
}

void writeLog(int level, int mask, const char* format, ...) {
    if (!logEnabled(level, mask)) {
        return;
    }
    // Longer text is cut: a message keeps 511 characters, a line 1023.
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    // The reentrant form fills a local record, since several threads may log at once.
    localtime_r(&seconds, &local);
    char timeText[80];
    std::snprintf(timeText, sizeof timeText, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    char line[1024];
    const int length = std::snprintf(line, sizeof line, "%s %s\n", timeText, message);
    if (length >= static_cast<int>(sizeof line)) {
        line[sizeof line - 2] = '\n';
    }
    std::fputs(line, stderr);
}

std::string qualifiedFunctionName(const char* prettyFunction) {
    std::string text(prettyFunction ? prettyFunction : "");
    // The argument list goes first because it may contain spaces itself. "bool pbase::A::f(int,
    // char)" becomes "bool pbase::A::f", and cutting through the last space then leaves
    // "pbase::A::f".
    const std::size_t paren = text.find('(');
    if (paren != std::string::npos) {
        text.erase(paren);
    }
    const std::size_t space = text.rfind(' ');
    if (space != std::string::npos) {
        text.erase(0, space + 1);
    }
    return text;
}

void sleepMs(int milliseconds) {
    platform::Sleep(milliseconds);
}

uint32_t tickCountMs() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits. From 0xFFFFFFF0 to 0x00000010 the unsigned difference is
    // 0x20, the true 32 ms.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

PBDeviceTime toDeviceTime(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    PBDeviceTime record;
    // The C library counts years from 1900 and months from 0: 86400 seconds give year 70 and month
    // 0, stored as 1970 and 1, with day 2.
    record.year = static_cast<uint16_t>(utc.tm_year + 1900);
    record.month = static_cast<uint8_t>(utc.tm_mon + 1);
    record.day = static_cast<uint8_t>(utc.tm_mday);
    record.weekday = 0;
    record.hour = static_cast<uint8_t>(utc.tm_hour);
    record.minute = static_cast<uint8_t>(utc.tm_min);
    record.second = static_cast<uint8_t>(utc.tm_sec);
    return record;
}

}  // namespace pbase
