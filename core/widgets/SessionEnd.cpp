#include "SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "log/QZLog.h"

namespace {
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// How often, and how many times, the quit looks again for dialogs still open before it runs anyway.
const int kUnwindStepMs = 50;
const int kUnwindSteps = 200;

int g_aiPipe[2] = {-1, -1};
bool g_bEnding = false;
std::function<void()> g_quit;

// Async-signal-safe: the signal's number into the pipe as one byte, errno as it was.
void OnSignal(int iSignal) {
    const int iSavedErrno = errno;
    const char cByte = char(iSignal);
    [[maybe_unused]] const ssize_t iWritten = ::write(g_aiPipe[1], &cByte, 1);
    errno = iSavedErrno;
}

// Closes the dialog or menu that waits for an answer (its exec returns) until none is open and no nested
// event loop is left, then quits. The main loop is level 1 (none while a test drives the window).
void Unwind(int iStep) {
    const bool bWaiting = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                          QThread::currentThread()->loopLevel() > 1;
    if (bWaiting && iStep < kUnwindSteps) {
        if (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            pDialog->reject();
        } else if (QWidget* pModal = QApplication::activeModalWidget()) {
            pModal->close();
        } else if (QWidget* pPopup = QApplication::activePopupWidget()) {
            pPopup->close();
        }
        QTimer::singleShot(kUnwindStepMs, qApp, [iStep] { Unwind(iStep + 1); });
        return;
    }
    if (g_quit) {
        g_quit();
    }
}
}  // namespace

bool globalIsSessionEnding() {
    return g_bEnding;
}

void globalQuitOnTerminationSignals(const std::function<void()>& quit) {
    g_quit = quit;
    if (g_aiPipe[0] >= 0 || ::pipe2(g_aiPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* pNotifier = new QSocketNotifier(g_aiPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(pNotifier, &QSocketNotifier::activated, qApp, [] {
        char acBytes[64];
        int iSignal = 0;
        while (::read(g_aiPipe[0], acBytes, sizeof acBytes) > 0) {
            iSignal = iSignal ? iSignal : acBytes[0];
        }
        if (g_bEnding) {
            return;
        }
        g_bEnding = true;
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_info, "globalQuitOnTerminationSignals",
               "signal %d: the open dialogs close, then the window, and the client quits", iSignal);
        Unwind(0);
    });
    for (int iSignal : kSignals) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        // The user's second Ctrl-C takes the default action and ends the process at once, whatever holds its end
        // up. SIGTERM and SIGHUP come again by themselves while the end runs (a logout sends both, a closed
        // terminal SIGHUP from its shell and from the kernel), so they stay caught and change nothing then.
        action.sa_flags = SA_RESTART | (iSignal == SIGINT ? SA_RESETHAND : 0);
        ::sigemptyset(&action.sa_mask);
        // A signal the process was started to ignore (nohup) stays ignored.
        struct sigaction started {};
        if (::sigaction(iSignal, nullptr, &started) == 0 && started.sa_handler != SIG_IGN) {
            ::sigaction(iSignal, &action, nullptr);
        }
    }
}
