#include "CrashReport.h"

#include "GlobalSetting.h"
#include "OwnFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int kSignalCount = sizeof kSignals / sizeof kSignals[0];
const int kMaxFrames = 128;
const size_t kAltStackSize = 64 * 1024;
// How long a second crashing thread waits for the first one to finish its report before dying itself.
const int kSecondCrashWaitMs = 10000;

// Prepared by Install, only read by the handler.
char g_szPrefix[4096];         // "<folder>/"
char g_szProgram[256];         // program file name
long g_lUtcOffsetSeconds = 0;  // local time = UTC + offset, as at installation
struct sigaction g_oldActions[kSignalCount];
bool g_bInstalled = false;
std::mutex g_installMutex;
std::atomic<int> g_iHandling{0};

// Async-signal-safe text output into a fixed buffer.
class CSafeText {
public:
    void Add(const char* sz) {
        while (*sz && m_iLen < sizeof m_szText - 1) {
            m_szText[m_iLen++] = *sz++;
        }
        m_szText[m_iLen] = '\0';
    }
    void AddNumber(unsigned long long value, int iMinDigits = 1, int iBase = 10) {
        char digits[32];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value % iBase];
            value /= iBase;
        } while (value && n < 32);
        while (n < iMinDigits && n < 32) {
            digits[n++] = '0';
        }
        char out[33];
        for (int i = 0; i < n; ++i) {
            out[i] = digits[n - 1 - i];
        }
        out[n] = '\0';
        Add(out);
    }
    void AddSigned(long long value) {
        if (value < 0) {
            Add("-");
            AddNumber(static_cast<unsigned long long>(-value));
        } else {
            AddNumber(static_cast<unsigned long long>(value));
        }
    }
    const char* Text() const { return m_szText; }
    size_t Length() const { return m_iLen; }

private:
    char m_szText[4096 + 512] = {};
    size_t m_iLen = 0;
};

void WriteAll(int fd, const char* pData, size_t iLen) {
    while (iLen > 0) {
        const ssize_t n = ::write(fd, pData, iLen);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        pData += n;
        iLen -= static_cast<size_t>(n);
    }
}

const char* SignalName(int iSignal) {
    switch (iSignal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// A debugger (any tracer) shows in /proc/self/status as a non-zero TracerPid.
bool IsDebuggerAttached() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    buffer[n] = '\0';
    const char* p = std::strstr(buffer, "TracerPid:");
    if (!p) {
        return false;
    }
    p += std::strlen("TracerPid:");
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    return *p >= '1' && *p <= '9';
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian), without the C library's time zone code.
void CivilFromDays(long long z, int& iYear, int& iMonth, int& iDay) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    iDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    iMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    iYear = static_cast<int>(yoe + era * 400 + (iMonth <= 2 ? 1 : 0));
}

// "YYYYMMDDhhmmssmmm" of the local time.
void AddTimestamp(CSafeText& text) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + g_lUtcOffsetSeconds;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    text.AddNumber(static_cast<unsigned long long>(year), 4);
    text.AddNumber(static_cast<unsigned long long>(month), 2);
    text.AddNumber(static_cast<unsigned long long>(day), 2);
    text.AddNumber(static_cast<unsigned long long>(secs / 3600), 2);
    text.AddNumber(static_cast<unsigned long long>(secs / 60 % 60), 2);
    text.AddNumber(static_cast<unsigned long long>(secs % 60), 2);
    text.AddNumber(static_cast<unsigned long long>(now.tv_nsec / 1000000), 3);
}

void WriteReport(int iSignal, const siginfo_t* pInfo) {
    CSafeText path;
    path.Add(g_szPrefix);
    AddTimestamp(path);
    path.Add("_");
    path.Add(g_szProgram);
    path.Add(".dmp");
    const int fd = ::open(path.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    CSafeText head;
    head.Add("Crash report of ");
    head.Add(g_szProgram);
    head.Add("\nprocess: ");
    head.AddNumber(static_cast<unsigned long long>(::getpid()));
    head.Add("\nthread: ");
    head.AddNumber(static_cast<unsigned long long>(::syscall(SYS_gettid)));
    head.Add("\nsignal: ");
    head.AddNumber(static_cast<unsigned long long>(iSignal));
    head.Add(" (");
    head.Add(SignalName(iSignal));
    head.Add(")");
    if (pInfo) {
        head.Add(", code ");
        head.AddSigned(pInfo->si_code);
        head.Add(", address 0x");
        head.AddNumber(reinterpret_cast<unsigned long long>(pInfo->si_addr), 16, 16);
    }
    head.Add("\nbacktrace:\n");
    WriteAll(fd, head.Text(), head.Length());

    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);

    // The memory map places the addresses above in their libraries.
    const char mapHead[] = "memory map:\n";
    WriteAll(fd, mapHead, sizeof mapHead - 1);
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(maps, buffer, sizeof buffer)) > 0) {
            WriteAll(fd, buffer, static_cast<size_t>(n));
        }
        ::close(maps);
    }
    ::fsync(fd);
    ::close(fd);
}

// Dies of the signal with its default action (core dump or termination, as the system is set up).
[[noreturn]] void DieOfSignal(int iSignal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(iSignal, &dfl, nullptr);
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, iSignal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(iSignal);
    ::_exit(128 + iSignal);  // only when the default action did not end the process
}

void CrashSignalHandler(int iSignal, siginfo_t* pInfo, void*) {
    if (g_iHandling.exchange(1) != 0) {
        // Another thread is writing its report: give it time, then die with this signal.
        const timespec step{0, 10 * 1000 * 1000};
        for (int waited = 0; waited < kSecondCrashWaitMs; waited += 10) {
            ::nanosleep(&step, nullptr);
        }
        DieOfSignal(iSignal);
    }
    if (!IsDebuggerAttached()) {
        WriteReport(iSignal, pInfo);
    }
    DieOfSignal(iSignal);
}

}  // namespace

void CCrashHandler::Install() {
    std::lock_guard<std::mutex> lock(g_installMutex);
    if (g_bInstalled) {
        return;
    }
    // The report is written through the run's hold on the cache folder (OwnFile.h).
    const QByteArray folder = QFile::encodeName(globalHeldPath(globalGetTempDir()));
    const QByteArray program =
        QFile::encodeName(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName());
    std::snprintf(g_szPrefix, sizeof g_szPrefix, "%s", folder.constData());
    std::snprintf(g_szProgram, sizeof g_szProgram, "%s", program.isEmpty() ? "program" : program.constData());

    const time_t now = ::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    g_lUtcOffsetSeconds = local.tm_gmtoff;

    // The first call loads the unwinder (and allocates); afterwards backtrace() is safe in the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    // Its own stack, so that a stack overflow can still be reported. Never freed: the handler may run at any time.
    static stack_t s_stack = [] {
        const long minimum = ::sysconf(_SC_SIGSTKSZ);
        stack_t stack{};
        stack.ss_size = kAltStackSize > static_cast<size_t>(minimum) ? kAltStackSize : static_cast<size_t>(minimum);
        stack.ss_sp = new char[stack.ss_size];
        return stack;
    }();
    ::sigaltstack(&s_stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fault while the report is written kills the process at once instead of re-entering.
    ::sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        ::sigaddset(&action.sa_mask, sig);
    }
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &action, &g_oldActions[i]);
    }
    g_bInstalled = true;
}

void CCrashHandler::Uninstall() {
    std::lock_guard<std::mutex> lock(g_installMutex);
    if (!g_bInstalled) {
        return;
    }
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &g_oldActions[i], nullptr);
    }
    g_bInstalled = false;
}
