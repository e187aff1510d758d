#pragma once
// Starts a downloaded and verified update installer. The desktop's launcher hands the file to the
// desktop's default handler for it (no command line is built, so the arguments cannot travel with it);
// tests replace the launcher with one that records what would be started.

#include <QString>
#include <QStringList>

class IQZInstallerLauncher {
public:
    virtual ~IQZInstallerLauncher() = default;
    // False when the file could not be handed over.
    virtual bool Launch(const QString& strPath, const QStringList& listArgs) = 0;
};

// The launcher in use: the desktop's by default.
IQZInstallerLauncher* QZGetInstallerLauncher();
// Replaces the launcher (tests); null restores the desktop's. The caller keeps ownership.
void QZSetInstallerLauncher(IQZInstallerLauncher* pLauncher);
