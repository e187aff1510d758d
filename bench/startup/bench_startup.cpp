// Start-up time: from the start of a process to its first window mapped on the X display, for the client
// and, in the same run and alternating with it, for a minimal Qt Widgets window (startup_window). Prints
// each one's median and the median of the per-pair ratios client / minimal, and where each one's time
// goes: the medians of the moments its start-up steps ended (main() writes them to the file that
// LUMADESK_STARTUP_MARKS names) and of its first window's map, from the process's start, with the processor
// time its main thread spent in each step and the page faults it took there (which a busy machine changes
// far less than the moments).
//
//   bench_startup [--warm] [RUNS] [CLIENT] [BASELINE]
//
// Runs on the X display in DISPLAY (Xvfb is fine, with or without a window manager); nothing else should
// map windows there meanwhile. Every run gets a fresh home and runtime folder, so the client starts as on
// a first start, shows its sign-in window and is then ended; with --warm each program keeps one home for
// all its runs (a start after the first). The client reads LUMADESK_CONFIG (default: the
// client.conf beside it); no service has to answer for the window to appear.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <poll.h>
#include <xcb/xcb.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A start that shows nothing within this time counts as failed (a cold first start of the client with its
// fonts takes well under a second here).
const int kWindowTimeoutMs = 20000;
// The client's last start-up step, once its window has been painted.
const char* const kPaintStep = "first-paint";
// The minimal window's last step, written before its event loop runs.
const char* const kBaselineLastStep = "show";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return 0;
    }
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class CMapWatch {
public:
    bool Open() {
        m_pConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_pConnection)) {
            return false;
        }
        xcb_screen_t* pScreen = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_pConnection, pScreen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_pConnection);
        return true;
    }
    ~CMapWatch() {
        if (m_pConnection) {
            xcb_disconnect(m_pConnection);
        }
    }
    void Drain() {
        while (xcb_generic_event_t* pEvent = xcb_poll_for_event(m_pConnection)) {
            free(pEvent);
        }
    }
    // Waits for a managed top-level window (not a menu or tooltip) to be mapped under the root.
    bool WaitForMap(const QElapsedTimer& timer, int iTimeoutMs) {
        pollfd fd{xcb_get_file_descriptor(m_pConnection), POLLIN, 0};
        while (timer.elapsed() < iTimeoutMs) {
            while (xcb_generic_event_t* pEvent = xcb_poll_for_event(m_pConnection)) {
                const bool mapped = (pEvent->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(pEvent)->override_redirect;
                free(pEvent);
                if (mapped) {
                    return true;
                }
            }
            poll(&fd, 1, 5);
        }
        return false;
    }

private:
    xcb_connection_t* m_pConnection = nullptr;
};

qint64 MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start-up step of a program: its name, when it ended (milliseconds from the start), the main thread's
// processor time by then (milliseconds) and its minor page faults by then (negative when the program does
// not write them: a build from before they were written).
struct StepTime {
    std::string name;
    double msEnd = 0;
    double msCpu = 0;
    double faults = -1;
};
// A program's start-up steps of one run, in the order they ended.
using StepTimes = std::vector<StepTime>;

StepTimes ReadSteps(const QString& strPath, qint64 llStartNs) {
    StepTimes steps;
    QFile file(strPath);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
            if (fields.size() == 3 || fields.size() == 4) {
                steps.push_back({fields[0].toStdString(), (fields[1].toLongLong() - llStartNs) / 1e6,
                                 fields[2].toLongLong() / 1e6, fields.size() == 4 ? fields[3].toDouble() : -1});
            }
        }
    }
    return steps;
}

// The steps of all runs of one program: in the order they first came, the moments they ended, their
// lengths, the main thread's processor time and page faults in them.
class CStepStats {
public:
    void Add(const StepTimes& steps) {
        StepTime previous;
        previous.faults = 0;
        for (const StepTime& step : steps) {
            if (m_ends.find(step.name) == m_ends.end()) {
                m_order.push_back(step.name);
            }
            m_ends[step.name].push_back(step.msEnd);
            m_lengths[step.name].push_back(step.msEnd - previous.msEnd);
            m_cpu[step.name].push_back(step.msCpu - previous.msCpu);
            if (step.faults >= 0) {
                m_faults[step.name].push_back(step.faults - previous.faults);
            }
            previous = step;
        }
    }

    // One line a step, with the window's map where it came.
    void Print(double msMapped) {
        bool bMapShown = false;
        for (const std::string& name : m_order) {
            if (!bMapShown && Median(m_ends[name]) > msMapped) {
                std::printf("  %-22s %7.1f\n", "window mapped", msMapped);
                bMapShown = true;
            }
            std::printf("  %-22s %7.1f  %6.1f  cpu %6.1f", name.c_str(), Median(m_ends[name]), Median(m_lengths[name]),
                        Median(m_cpu[name]));
            if (!m_faults[name].empty()) {
                std::printf("  faults %5.0f", Median(m_faults[name]));
            }
            std::printf("  (%zu runs)\n", m_ends[name].size());
        }
        if (m_order.empty()) {
            std::printf("  none: the program wrote no start-up steps\n");
        } else if (!bMapShown) {
            std::printf("  %-22s %7.1f\n", "window mapped", msMapped);
        }
    }

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::vector<double>> m_ends;
    std::map<std::string, std::vector<double>> m_lengths;
    std::map<std::string, std::vector<double>> m_cpu;
    std::map<std::string, std::vector<double>> m_faults;
};

// Milliseconds from the start of the program to its first window, or a negative value; with pSteps, the
// program's start-up steps as well, up to szLastStep (written once its window is up).
double TimeOneStart(CMapWatch& watch, const QString& strProgram, const QString& strConfig,
                    QTemporaryDir* pWarmHome = nullptr, StepTimes* pSteps = nullptr,
                    const char* szLastStep = nullptr) {
    QTemporaryDir freshHome;
    QTemporaryDir& home = pWarmHome ? *pWarmHome : freshHome;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LUMADESK_CONFIG"), strConfig);
    const QString strMarks = home.filePath(QStringLiteral("startup-marks"));
    QFile::remove(strMarks);
    if (pSteps) {
        env.insert(QStringLiteral("LUMADESK_STARTUP_MARKS"), strMarks);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    watch.Drain();
    QElapsedTimer timer;
    timer.start();
    const qint64 llStartNs = MonotonicNs();
    process.start(strProgram, {});
    const bool shown = process.waitForStarted(kWindowTimeoutMs) && watch.WaitForMap(timer, kWindowTimeoutMs);
    const double ms = timer.nsecsElapsed() / 1e6;
    // The steps after the map (the client's work put off until the window was painted) are in the file by
    // the time the process has ended.
    if (pSteps && szLastStep && shown) {
        QElapsedTimer settle;
        settle.start();
        auto painted = [&] {
            const StepTimes steps = ReadSteps(strMarks, llStartNs);
            return std::any_of(steps.begin(), steps.end(),
                               [szLastStep](const StepTime& step) { return step.name == szLastStep; });
        };
        while (settle.elapsed() < 2000 && !painted()) {
            QThread::msleep(5);
        }
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (pSteps) {
        *pSteps = ReadSteps(strMarks, llStartNs);
    }
    return shown ? ms : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString strBin = QCoreApplication::applicationDirPath();
    QStringList listArgs = QCoreApplication::arguments().mid(1);
    const bool bWarm = listArgs.removeAll(QStringLiteral("--warm")) > 0;
    const int iRuns = listArgs.size() > 0 ? std::max(1, listArgs[0].toInt()) : 15;
    const QString strClient = listArgs.size() > 1 ? listArgs[1] : strBin + QStringLiteral("/NimboLumadeskIntl");
    const QString strBaseline = listArgs.size() > 2 ? listArgs[2] : strBin + QStringLiteral("/startup_window");
    QTemporaryDir clientHome;
    QTemporaryDir baselineHome;
    QString strConfig = QString::fromLocal8Bit(qgetenv("LUMADESK_CONFIG"));
    if (strConfig.isEmpty()) {
        strConfig = QFileInfo(strClient).absolutePath() + QStringLiteral("/client.conf");
    }
    CMapWatch watch;
    if (!watch.Open()) {
        std::fprintf(stderr, "bench_startup: no X display (set DISPLAY)\n");
        return 2;
    }
    // One start of each, not counted: the page cache holds both programs and their libraries afterwards.
    TimeOneStart(watch, strClient, strConfig, bWarm ? &clientHome : nullptr);
    TimeOneStart(watch, strBaseline, strConfig, bWarm ? &baselineHome : nullptr);
    std::vector<double> client;
    std::vector<double> baseline;
    std::vector<double> ratios;
    CStepStats clientSteps;
    CStepStats baselineSteps;
    for (int i = 0; i < iRuns; ++i) {
        StepTimes steps;
        const double msClient =
            TimeOneStart(watch, strClient, strConfig, bWarm ? &clientHome : nullptr, &steps, kPaintStep);
        clientSteps.Add(steps);
        const double msBaseline =
            TimeOneStart(watch, strBaseline, strConfig, bWarm ? &baselineHome : nullptr, &steps, kBaselineLastStep);
        baselineSteps.Add(steps);
        if (msClient < 0 || msBaseline < 0) {
            std::fprintf(stderr, "bench_startup: run %d showed no window within %d ms\n", i, kWindowTimeoutMs);
            return 1;
        }
        client.push_back(msClient);
        baseline.push_back(msBaseline);
        ratios.push_back(msClient / msBaseline);
    }
    std::printf("start to first window, %d runs each, alternating, %s (median, min..max ms):\n", iRuns,
                bWarm ? "home kept between runs" : "fresh home every run");
    std::printf("  minimal Qt Widgets window  %7.1f  (%.1f..%.1f)\n", Median(baseline),
                *std::min_element(baseline.begin(), baseline.end()),
                *std::max_element(baseline.begin(), baseline.end()));
    std::printf("  client sign-in window      %7.1f  (%.1f..%.1f)\n", Median(client),
                *std::min_element(client.begin(), client.end()), *std::max_element(client.begin(), client.end()));
    std::printf("  client / minimal           %7.2fx (median of the per-pair ratios)\n", Median(ratios));
    std::printf("start-up steps (median ms from the process start to the step's end, the step's own length,\n"
                "the main thread's processor time and its page faults in it; \"main\" is the dynamic loader and\n"
                "static initialisers):\n");
    std::printf(" client\n");
    clientSteps.Print(Median(client));
    std::printf(" minimal window\n");
    baselineSteps.Print(Median(baseline));
    return 0;
}
