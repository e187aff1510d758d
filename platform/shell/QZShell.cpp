/*
 * Passes addresses and saved files to the desktop through one process-wide object that can be
 * swapped. QZGetShell returns the object last given to QZSetShell, or a built-in one when that is
 * null. The built-in object opens addresses directly; to show a file it sends a request on the
 * session bus, and opens the file's folder itself when the bus is down or the answer is an error.
 */
#include "shell/QZShell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

#include <atomic>

namespace {

// Timeout of the file manager's answer; without one the fallback would never run on a hung bus.
const int kFileManagerTimeoutMs = 5000;

class CQZDesktopShell : public IQZShell {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool ShowFileInFolder(const QString& strPath) override {
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(strPath).absolutePath());
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return QDesktopServices::openUrl(folder);
        }
        // The freedesktop file-manager interface selects the item; any error falls back to the folder.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(QFileInfo(strPath).absoluteFilePath()).toString()} << QString();
        auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs));
        QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* pW) {
            if (pW->isError()) {
                QDesktopServices::openUrl(folder);
            }
            pW->deleteLater();
        });
        // True means that the request went out, not that the file is shown: a later failure ends
        // in the handler above.
        return true;
    }
};

std::atomic<IQZShell*> g_pShell{nullptr};

}  // namespace

IQZShell* QZGetShell() {
    static CQZDesktopShell s_desktop;
    IQZShell* pShell = g_pShell.load();
    return pShell ? pShell : &s_desktop;
}

void QZSetShell(IQZShell* pShell) {
    g_pShell.store(pShell);
}
