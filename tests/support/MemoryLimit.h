#pragma once
// Runs a piece of code in a child process whose address space may grow by a bounded amount only (as
// `ulimit -v` does), so that code that allocates what a damaged input asks for fails there (std::bad_alloc,
// an abort) instead of passing on a machine with memory to spare.
//
//   const int status = runWithAddressSpaceLimit(512, [] { ...; return ok ? 0 : 1; });
//   QCOMPARE(status, 0);   // the child's exit code; -signal when it died
//
// The sanitizers reserve terabytes of address space at start, so under them no limit can be set:
// addressSpaceLimitAvailable() answers false and the callers skip.

#include <QtGlobal>

#include "ResidentMemory.h"

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMADESK_TEST_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMADESK_TEST_UNDER_SANITIZER 1
#endif
#endif

inline bool addressSpaceLimitAvailable() {
#ifdef LUMADESK_TEST_UNDER_SANITIZER
    return false;
#else
    return true;
#endif
}

// The calling process's mapped address space in bytes (VmSize), 0 when unknown.
inline qint64 currentAddressSpaceBytes() {
    return globalProcessStatusKiB("VmSize:") * 1024;
}

// Bounds the calling process's address space to what it maps now plus iHeadroomMiB (for code that cannot
// run in a forked child, such as Qt's networking, whose threads do not survive a fork: a program of its
// own, started for the purpose, bounds itself). False when the limit could not be set.
inline bool limitOwnAddressSpace(qint64 iHeadroomMiB) {
    const qint64 limit = currentAddressSpaceBytes() + iHeadroomMiB * 1024 * 1024;
    const rlimit bounded{rlim_t(limit), rlim_t(limit)};
    return ::setrlimit(RLIMIT_AS, &bounded) == 0;
}

// Bounds the calling process's address space (its soft limit) to what it maps now plus iHeadroomMiB while the
// object lives, and puts the limit back after: for code whose threads a fork would lose, in a test program
// that goes on after the step. IsSet() is false when the limit could not be set.
class CAddressSpaceLimit {
public:
    explicit CAddressSpaceLimit(qint64 iHeadroomMiB) {
        if (::getrlimit(RLIMIT_AS, &m_before) != 0) {
            return;
        }
        rlimit bounded = m_before;
        bounded.rlim_cur = rlim_t(currentAddressSpaceBytes() + iHeadroomMiB * 1024 * 1024);
        m_bSet = bounded.rlim_cur <= m_before.rlim_max && ::setrlimit(RLIMIT_AS, &bounded) == 0;
    }
    ~CAddressSpaceLimit() {
        if (m_bSet) {
            ::setrlimit(RLIMIT_AS, &m_before);
        }
    }
    CAddressSpaceLimit(const CAddressSpaceLimit&) = delete;
    CAddressSpaceLimit& operator=(const CAddressSpaceLimit&) = delete;
    bool IsSet() const { return m_bSet; }

private:
    rlimit m_before{};
    bool m_bSet = false;
};

// Forks; the child may map at most iHeadroomMiB more than the parent has mapped now, runs body and exits
// with its result (an exception ends it with 99). Returns the child's exit code, or minus the signal that
// ended it, or -1000 when no child could be made.
inline int runWithAddressSpaceLimit(qint64 iHeadroomMiB, const std::function<int()>& body) {
    const qint64 limit = currentAddressSpaceBytes() + iHeadroomMiB * 1024 * 1024;
    const pid_t child = ::fork();
    if (child < 0) {
        return -1000;
    }
    if (child == 0) {
        const rlimit bounded{rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(RLIMIT_AS, &bounded) != 0) {
            ::_exit(98);
        }
        int result = 99;
        try {
            result = body();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
