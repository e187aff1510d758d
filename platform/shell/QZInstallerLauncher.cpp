#include "shell/QZInstallerLauncher.h"

#include <QDesktopServices>
#include <QUrl>

#include <atomic>

namespace {

class CQZDesktopInstallerLauncher : public IQZInstallerLauncher {
public:
    bool Launch(const QString& strPath, const QStringList&) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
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
