#pragma once
// Small file helpers shared by the test suites.

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Permission bits of a file or folder (rwx for owner, group, others), -1 when it does not exist.
inline int testFileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
