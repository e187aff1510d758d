#pragma once
// A program that a test starts ends with the test program, however that ends (a crash among the ways): the kernel
// kills it then, so that it never holds the test's output open, and ctest reports the test's end at once.

#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <functional>

// Sets the program's start so (the child process modifier of process); fnAlso, when given, is the rest of the
// modifier (such as the signals' dispositions the program starts with).
inline void globalEndWithTest(QProcess& process, const std::function<void()>& fnAlso = nullptr) {
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test, fnAlso] {
        if (fnAlso) {
            fnAlso();
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test ended before the line above: the kernel has nothing left to tell.
        if (::getppid() != test) {
            ::_exit(127);
        }
    });
}
