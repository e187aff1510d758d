#pragma once
// Small file helpers shared by the test suites.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

#include "file/RunPlaces.h"

// Permission bits of a file or folder (rwx for owner, group, others), -1 when it does not exist.
inline int testFileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// While it lives, a file stands where the run's data folder is: the client stores nothing there, whoever runs
// the test (the root of the client's folders is never set aside or made anew, and nothing is made elsewhere
// for it during the run). The folder is moved away meanwhile and put back at the end; a run that met the file
// holds its data folder lost for the rest of the run, so the places are decided anew once it is back.
class CDataFolderBlocked {
public:
    explicit CDataFolderBlocked(const QString& strDataFolder)
        : m_strFolder(QDir::cleanPath(strDataFolder)), m_strAway(m_strFolder + ".away") {
        QFile blocker(m_strFolder);
        m_bBlocked = QDir().rename(m_strFolder, m_strAway) && blocker.open(QIODevice::WriteOnly);
    }
    ~CDataFolderBlocked() {
        QFile::remove(m_strFolder);
        QDir().rename(m_strAway, m_strFolder);
        platform::decideRunPlaces();
    }
    bool IsBlocked() const { return m_bBlocked; }

private:
    QString m_strFolder;
    QString m_strAway;
    bool m_bBlocked = false;
};
