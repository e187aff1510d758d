#pragma once
// Threads, thread message queues and sleeping, in the shape the camera engine expects of them:
// a thread is made with a reserved stack size and can be waited for with a time-out; a thread may own
// a message queue that other threads post small messages to (a post fails when the target thread has
// no queue); the owner takes the messages one by one, waiting, in posting order.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

using ThreadId = unsigned;

enum class WaitResult {
    Signalled,  // the object was signalled (the event was set, the thread ended)
    Timeout,    // the time ran out first
    Failed,     // anything else: an invalid argument or object
};

// A small number that identifies the calling thread for as long as the process runs; never 0.
ThreadId GetCurrentThreadId();

// Names the calling thread for debuggers and `top` (the system keeps the first 15 characters).
void SetCurrentThreadName(const char* name);

// Sleeps the calling thread for the given milliseconds (nothing for 0 or less).
void Sleep(int milliseconds);

// Gives the calling thread an alternate signal stack of its own for as long as the object lives, so that a
// crash handler (installed with SA_ONSTACK) still runs when this thread overflows its stack. Every thread
// the platform layers start holds one; a thread that already has an alternate stack keeps it.
class CThreadSignalStack {
public:
    CThreadSignalStack();
    ~CThreadSignalStack();
    CThreadSignalStack(const CThreadSignalStack&) = delete;
    CThreadSignalStack& operator=(const CThreadSignalStack&) = delete;

private:
    char* m_pStack = nullptr;
};

class CThreadState;

// A started thread. Closing the handle (destroying it) does not stop the thread: a thread that still runs
// then goes on detached, as a closed handle of a running thread does.
class CThreadHandle {
public:
    ~CThreadHandle();
    CThreadHandle(const CThreadHandle&) = delete;
    CThreadHandle& operator=(const CThreadHandle&) = delete;

    ThreadId GetThreadId() const;
    // Waits at most timeoutMs for the thread to end (-1: without limit). A thread that waits for itself
    // fails at once instead of waiting forever.
    WaitResult Wait(int timeoutMs);

private:
    friend std::unique_ptr<CThreadHandle> CreateThread(std::size_t, void (*)(void*), void*, bool);
    explicit CThreadHandle(std::shared_ptr<CThreadState> state);
    std::shared_ptr<CThreadState> m_state;
};

// Starts proc(arg) on a new thread with the given stack size (0: the system's default), with a message
// queue made before the thread runs when asked (so that posts made right after the start find it). Null
// when the thread cannot be created.
std::unique_ptr<CThreadHandle> CreateThread(std::size_t stackSize, void (*proc)(void*), void* arg,
                                            bool withMessageQueue = false);

// A message of a thread's queue.
struct ThreadMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// The first message number free for the program's own use, and the quit message, which a queue's owner
// takes like any other message (its loop drops it).
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_QUIT = 0x0012;

// Gives the thread a message queue (nothing when it has one).
void CreateThreadMessageQueue(ThreadId threadId);
// Removes the thread's queue with any messages still in it; later posts to the thread fail.
void DestroyThreadMessageQueue(ThreadId threadId);
// Appends a message to the thread's queue. False, with errno set to ESRCH, when the thread has no queue.
bool PostThreadMessage(ThreadId threadId, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// Takes the next message of the calling thread's queue, waiting for one. False when the calling thread has
// no queue.
bool GetMessage(ThreadMessage* message);

}  // namespace platform
