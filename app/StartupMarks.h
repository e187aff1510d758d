#pragma once

// Start-up steps for bench/startup. With LUMADESK_STARTUP_MARKS naming a file, each step appends
// "<name> <monotonic ns> <main thread's processor ns> <main thread's minor page faults>" to it when it has
// ended; without it nothing is written. The bench reads the processor time and the page faults, which a busy
// machine changes far less than the moments, apart from the time waited. Header only: the bench's minimal
// window writes the same steps without linking anything of the client.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline void globalStartupMark(const char* szStep) {
    static FILE* s_pFile = [] {
        const char* szPath = std::getenv("LUMADESK_STARTUP_MARKS");
        return szPath && *szPath ? std::fopen(szPath, "a") : nullptr;
    }();
    if (!s_pFile) {
        return;
    }
    auto ns = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    };
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    std::fprintf(s_pFile, "%s %lld %lld %ld\n", szStep, ns(CLOCK_MONOTONIC), ns(CLOCK_THREAD_CPUTIME_ID),
                 usage.ru_minflt);
    std::fflush(s_pFile);
}
