#pragma once
// Hands a downloaded and verified update installer to the desktop. The desktop's launcher runs the desktop's
// opener ("xdg-open", found on the path) on the file and takes the opener's exit status as the answer: 0 when
// a program took the file. No command line is built, so the arguments cannot travel with the file. Tests
// replace the launcher with one that records what would be started.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

class IQZInstallerLauncher {
public:
    virtual ~IQZInstallerLauncher() = default;
    // Starts handing the file over. fnDone gets the answer once, later (never within Launch), on the main
    // thread: true when a program took the file, false when none did or there is nothing to hand it to.
    // Deleting pOwner abandons the hand-over: fnDone is not called. An opener still running is never ended, then
    // or later: a program it started may hold the file.
    virtual void Launch(const QString& strPath, const QStringList& listArgs, QObject* pOwner,
                        const std::function<void(bool)>& fnDone) = 0;
};

// The launcher in use: the desktop's by default.
IQZInstallerLauncher* QZGetInstallerLauncher();
// Replaces the launcher (tests); null restores the desktop's. The caller keeps ownership.
void QZSetInstallerLauncher(IQZInstallerLauncher* pLauncher);
