#include "shell/QZInstallerLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>

namespace {

class CQZDesktopInstallerLauncher : public IQZInstallerLauncher {
public:
    void Launch(const QString& strPath, const QStringList&, QObject* pOwner,
                const std::function<void(bool)>& fnDone) override {
        const QString strOpener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (strOpener.isEmpty()) {
            QTimer::singleShot(0, pOwner, [fnDone] { fnDone(false); });
            return;
        }
        // The opener belongs to no one: a program it started may hold the file (the generic opener runs the
        // file's program in the foreground, as its child), so it is never ended, and goes once it has ended or
        // failed to start. Its answer reaches the owner while the owner lives: its end, or, after Launch, its
        // failure to start (the two never both come).
        auto* pProcess = new QProcess;
        QObject::connect(pProcess, &QProcess::finished, pProcess, &QObject::deleteLater);
        QObject::connect(pProcess, &QProcess::finished, pOwner, [fnDone](int iCode, QProcess::ExitStatus eStatus) {
            fnDone(eStatus == QProcess::NormalExit && iCode == 0);
        });
        QObject::connect(pProcess, &QProcess::errorOccurred, pProcess, [pProcess](QProcess::ProcessError eError) {
            if (eError == QProcess::FailedToStart) {
                pProcess->deleteLater();
            }
        });
        QObject::connect(
            pProcess, &QProcess::errorOccurred, pOwner,
            [fnDone](QProcess::ProcessError eError) {
                if (eError == QProcess::FailedToStart) {
                    fnDone(false);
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
