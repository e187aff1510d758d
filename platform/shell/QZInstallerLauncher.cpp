#include "shell/QZInstallerLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>

namespace {

// How long an opener that is ended may take to go.
const int kOpenerEndMs = 5000;

// The desktop's opener on one file; ended when its owner goes, and its answer then reaches no one.
class CQZOpenerProcess : public QProcess {
public:
    using QProcess::QProcess;
    ~CQZOpenerProcess() override {
        disconnect(this, nullptr, nullptr, nullptr);
        if (state() != NotRunning) {
            kill();
            waitForFinished(kOpenerEndMs);
        }
    }
};

class CQZDesktopInstallerLauncher : public IQZInstallerLauncher {
public:
    void Launch(const QString& strPath, const QStringList&, QObject* pOwner,
                const std::function<void(bool)>& fnDone) override {
        const QString strOpener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (strOpener.isEmpty()) {
            QTimer::singleShot(0, pOwner, [fnDone] { fnDone(false); });
            return;
        }
        auto* pProcess = new CQZOpenerProcess(pOwner);
        // The first of the opener's end and its failure to start answers, once (the failure after Launch).
        const auto answer = [pProcess, fnDone](bool bTaken) {
            QObject::disconnect(pProcess, nullptr, nullptr, nullptr);
            fnDone(bTaken);
        };
        QObject::connect(pProcess, &QProcess::finished, pProcess, [answer](int iCode, QProcess::ExitStatus eStatus) {
            answer(eStatus == QProcess::NormalExit && iCode == 0);
        });
        QObject::connect(
            pProcess, &QProcess::errorOccurred, pProcess,
            [answer](QProcess::ProcessError eError) {
                if (eError == QProcess::FailedToStart) {
                    answer(false);
                }
            },
            Qt::QueuedConnection);
        pProcess->setStandardInputFile(QProcess::nullDevice());
        pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
        pProcess->start(strOpener, {strPath});
    }
};

std::atomic<IQZInstallerLauncher*> g_pLauncher{nullptr};

}  // namespace

IQZInstallerLauncher* QZGetInstallerLauncher() {
    static CQZDesktopInstallerLauncher s_desktop;
    IQZInstallerLauncher* pLauncher = g_pLauncher.load();
    return pLauncher ? pLauncher : &s_desktop;
}

void QZSetInstallerLauncher(IQZInstallerLauncher* pLauncher) {
    g_pLauncher.store(pLauncher);
}
