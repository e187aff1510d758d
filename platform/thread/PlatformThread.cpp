/*
 * Creates threads that can be waited for and gives them message queues, both keyed by numeric ids
 * from one counter. CreateThread allocates a state that the new thread and its handle share;
 * ThreadEntry runs the procedure and marks the state finished, and the handle joins the thread or,
 * if destroyed earlier, detaches it. Queues live in a process-wide registry: a post finds the
 * queue by id, and GetMessage blocks on the queue of the calling thread until a message comes or
 * the queue is destroyed.
 */
#include "thread/PlatformThread.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {

std::atomic<ThreadId> g_nextThreadId{1};
// Room for a crash handler that writes a report with a backtrace.
const std::size_t kSignalStackSize = 64 * 1024;
// 0 until the thread has an id: ThreadEntry sets the one reserved by CreateThread, other threads
// draw one from the same counter on their first GetCurrentThreadId.
thread_local ThreadId t_threadId = 0;

// One message queue; shared between the registry and a waiting owner so that removing a queue never
// frees what a waiter still uses.
struct MessageQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<ThreadMessage> messages;
    bool closed = false;
};

struct QueueRegistry {
    std::mutex mutex;
    std::map<ThreadId, std::shared_ptr<MessageQueue>> queues;
};

// Never destroyed: threads that are never stopped may still wait on their queue while the process exits.
QueueRegistry& Registry() {
    static QueueRegistry* registry = new QueueRegistry;
    return *registry;
}

std::shared_ptr<MessageQueue> FindQueue(ThreadId threadId) {
    QueueRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto it = registry.queues.find(threadId);
    return it == registry.queues.end() ? nullptr : it->second;
}

}  // namespace

// Shared by the handle and the running thread. The mutex guards finished and joined; joined is
// also set on detaching, so that a thread is joined or detached once, as pthreads require.
class CThreadState {
public:
    ThreadId id = 0;
    void (*proc)(void*) = nullptr;
    void* arg = nullptr;
    pthread_t thread{};
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    bool joined = false;
    std::shared_ptr<CThreadState> self;  // keeps the state alive until the thread has ended
};

namespace {

void* ThreadEntry(void* param) {
    auto* state = static_cast<CThreadState*>(param);
    t_threadId = state->id;
    {
        CThreadSignalStack signalStack;
        state->proc(state->arg);
    }
    // Holds the state until this function returns. Once finished is set the handle may drop its
    // own reference, and without this one the notify below could touch a freed state.
    std::shared_ptr<CThreadState> keep;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->finished = true;
        keep.swap(state->self);
    }
    state->cv.notify_all();
    return nullptr;
}

}  // namespace

CThreadSignalStack::CThreadSignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) {
        return;  // the thread has one already (or none can be asked for)
    }
    const long minimum = ::sysconf(_SC_SIGSTKSZ);
    stack_t stack{};
    // The larger of the two: a minimum of 2048 gives 65536, one of 100000 gives 100000, and an
    // unknown minimum (-1) gives 65536.
    stack.ss_size = std::max<std::size_t>(kSignalStackSize, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
    m_pStack = new char[stack.ss_size];
    stack.ss_sp = m_pStack;
    if (::sigaltstack(&stack, nullptr) != 0) {
        delete[] m_pStack;
        m_pStack = nullptr;
    }
}

CThreadSignalStack::~CThreadSignalStack() {
    if (!m_pStack) {
        return;
    }
    stack_t off{};
    // Switched off before the memory is freed, or a signal handler could run on a freed stack.
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    delete[] m_pStack;
}

ThreadId GetCurrentThreadId() {
    if (t_threadId == 0) {
        t_threadId = g_nextThreadId.fetch_add(1);
    }
    return t_threadId;
}

void SetCurrentThreadName(const char* name) {
    if (!name || !*name) {
        return;
    }
    // Linux takes at most 15 characters and a terminator and rejects longer names, so the name is
    // cut to fit.
    char shortName[16] = {};
    std::snprintf(shortName, sizeof shortName, "%s", name);
    pthread_setname_np(pthread_self(), shortName);
}

void Sleep(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

CThreadHandle::CThreadHandle(std::shared_ptr<CThreadState> state) : m_state(std::move(state)) {}

CThreadHandle::~CThreadHandle() {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->joined) {
        return;
    }
    m_state->joined = true;
    if (m_state->finished) {
        lock.unlock();
        pthread_join(m_state->thread, nullptr);
    } else {
        // Still running: it goes on detached and frees itself when it ends.
        pthread_detach(m_state->thread);
    }
}

ThreadId CThreadHandle::GetThreadId() const {
    return m_state->id;
}

WaitResult CThreadHandle::Wait(int timeoutMs) {
    if (timeoutMs < -1) {
        return WaitResult::Failed;
    }
    // A thread waiting for its own end would block for good.
    if (m_state->id == GetCurrentThreadId()) {
        return WaitResult::Failed;
    }
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (timeoutMs < 0) {
        m_state->cv.wait(lock, [this] { return m_state->finished; });
    } else if (!m_state->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [this] { return m_state->finished; })) {
        return WaitResult::Timeout;
    }
    // The first wait that succeeds joins the thread; later ones find finished still set and return
    // without joining again.
    if (!m_state->joined) {
        m_state->joined = true;
        lock.unlock();
        pthread_join(m_state->thread, nullptr);
    }
    return WaitResult::Signalled;
}

std::unique_ptr<CThreadHandle> CreateThread(std::size_t stackSize, void (*proc)(void*), void* arg,
                                            bool withMessageQueue) {
    auto state = std::make_shared<CThreadState>();
    state->id = g_nextThreadId.fetch_add(1);
    state->proc = proc;
    state->arg = arg;
    // Set before the thread starts, since it may end before pthread_create returns here. The state
    // refers to itself until ThreadEntry, or the failure path below, breaks the cycle.
    state->self = state;
    // Made before the thread runs, so a message posted as soon as the id is known is kept.
    if (withMessageQueue) {
        CreateThreadMessageQueue(state->id);
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (stackSize > 0) {
        pthread_attr_setstacksize(&attr, stackSize);
    }
    const int rc = pthread_create(&state->thread, &attr, &ThreadEntry, state.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        state->self.reset();
        if (withMessageQueue) {
            DestroyThreadMessageQueue(state->id);
        }
        return nullptr;
    }
    return std::unique_ptr<CThreadHandle>(new CThreadHandle(std::move(state)));
}

void CreateThreadMessageQueue(ThreadId threadId) {
    QueueRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // An existing queue stays as it is, with its messages.
    auto& queue = registry.queues[threadId];
    if (!queue) {
        queue = std::make_shared<MessageQueue>();
    }
}

void DestroyThreadMessageQueue(ThreadId threadId) {
    std::shared_ptr<MessageQueue> queue;
    {
        QueueRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        auto it = registry.queues.find(threadId);
        if (it == registry.queues.end()) {
            return;
        }
        queue = it->second;
        registry.queues.erase(it);
    }
    {
        // A poster or a waiter may still hold the queue after its removal from the registry. The
        // closed flag tells both, and clearing the messages makes GetMessage return false instead
        // of handing out what was left.
        std::lock_guard<std::mutex> guard(queue->mutex);
        queue->closed = true;
        queue->messages.clear();
    }
    queue->cv.notify_all();
}

bool PostThreadMessage(ThreadId threadId, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::shared_ptr<MessageQueue> queue = FindQueue(threadId);
    if (!queue) {
        errno = ESRCH;
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(queue->mutex);
        if (queue->closed) {
            errno = ESRCH;
            return false;
        }
        queue->messages.push_back(ThreadMessage{message, wParam, lParam});
    }
    queue->cv.notify_one();
    return true;
}

bool GetMessage(ThreadMessage* message) {
    std::shared_ptr<MessageQueue> queue = FindQueue(GetCurrentThreadId());
    if (!queue || !message) {
        return false;
    }
    std::unique_lock<std::mutex> lock(queue->mutex);
    queue->cv.wait(lock, [&] { return queue->closed || !queue->messages.empty(); });
    if (queue->messages.empty()) {
        return false;
    }
    *message = queue->messages.front();
    queue->messages.pop_front();
    return true;
}

}  // namespace platform
