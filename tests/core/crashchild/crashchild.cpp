// A program that installs the crash handler and then dies the way its first argument says, for
// tst_crashreport. Its functions are exported so that the report's backtrace names them.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CrashReport.h"
#include "thread/PlatformThread.h"

#ifdef LUMADESK_SANITIZE_THREAD
// ThreadSanitizer's runtime leaves the crash signals to the crash handler, as ASAN_OPTIONS has
// AddressSanitizer's do (tests/core/CMakeLists.txt): the crashes are deliberate.
extern "C" const char* __tsan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
#endif

extern "C" {

__attribute__((noinline)) void CrashBySegv() {
    volatile int* p = nullptr;
    *p = 1;
}

// abort() is known not to return; called through a plain pointer, this function keeps its own frame.
__attribute__((noinline)) void CrashByAbort() {
    void (*volatile pAbort)() = std::abort;
    pAbort();
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) int CrashByFpe(int divisor) {
    volatile int value = 1;
    return value / divisor;
}

__attribute__((noinline)) void CrashByIll() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_trap();  // ud2
#else
    std::raise(SIGILL);
#endif
}

// Touches a mapped page beyond the end of an empty file.
__attribute__((noinline)) void CrashByBus(const char* szPath) {
    const int fd = ::open(szPath, O_RDWR | O_CREAT | O_TRUNC, 0600);
    void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
        static_cast<volatile char*>(p)[0] = 1;
    }
}

__attribute__((noinline)) long CrashByRecursion(long depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return depth > 0 ? CrashByRecursion(depth - 1) + frame[0] : frame[0];
}

// The body of a thread started by the platform's thread layer, as the engine's camera threads are.
void OverflowOnPlatformThread(void*) {
    CrashByRecursion(1L << 40);
}

__attribute__((noinline)) void CrashOnThread() {
    CrashBySegv();
    asm volatile("" ::: "memory");  // no tail call: this frame shows in the backtrace
}

}  // extern "C"

namespace {

// Runs the crash in a child traced by this process, as a debugger would: every signal stop is passed on.
int CrashUnderTracer() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        CCrashHandler::Install();
        CrashBySegv();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) == child) {
        if (WIFSTOPPED(status)) {
            ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
        } else {
            break;
        }
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV ? 0 : 1;
}

// Two threads fault at the same moment.
void CrashTwoThreads() {
    std::atomic<int> ready{0};
    auto crash = [&ready] {
        ++ready;
        while (ready.load() < 2) {
        }
        CrashOnThread();
    };
    std::thread a(crash), b(crash);
    a.join();
    b.join();
}

}  // namespace

int main(int argc, char** argv) {
    // No core files from these deliberate crashes.
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "traced") == 0) {
        return CrashUnderTracer();
    }
    CCrashHandler::Install();
    if (std::strcmp(mode, "segv") == 0)
        CrashBySegv();
    else if (std::strcmp(mode, "abort") == 0)
        CrashByAbort();
    else if (std::strcmp(mode, "fpe") == 0)
        CrashByFpe(argc > 2 ? std::atoi(argv[2]) : 0);
    else if (std::strcmp(mode, "ill") == 0)
        CrashByIll();
    else if (std::strcmp(mode, "bus") == 0)
        CrashByBus(argc > 2 ? argv[2] : "bus.tmp");
    else if (std::strcmp(mode, "overflow") == 0)
        CrashByRecursion(1L << 40);
    else if (std::strcmp(mode, "thread") == 0)
        std::thread(CrashOnThread).join();
    else if (std::strcmp(mode, "threadoverflow") == 0) {
        if (auto thread = platform::CreateThread(0, &OverflowOnPlatformThread, nullptr)) {
            thread->Wait(-1);
        }
    } else if (std::strcmp(mode, "twothreads") == 0)
        CrashTwoThreads();
    else if (std::strcmp(mode, "uninstalled") == 0) {
        CCrashHandler::Uninstall();
        CrashBySegv();
    }
    return 0;
}
