#include "SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "log/QZLog.h"

namespace {
// SQLite's primary result codes for a damaged file and for a file that is no database.
const int kSqliteCorrupt = 11;
const int kSqliteNotADatabase = 26;

QMutex g_mutexChecked;
QSet<QString> g_setChecked;

// Whether something of any kind (a dangling link too) has this name; pInfo receives what it is.
bool IsPresent(const QString& strPath, struct stat* pInfo = nullptr) {
    struct stat info {};
    const bool bPresent = ::lstat(QFile::encodeName(strPath).constData(), &info) == 0;
    if (pInfo) {
        *pInfo = info;
    }
    return bPresent;
}

// Creates or opens the store's file, which must be a regular file: a link is not followed, and a FIFO made
// in its place meanwhile neither blocks nor is taken.
bool PrepareFile(const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool bOk = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return bOk;
}

// True when the store answers its integrity check with "ok"; false only when SQLite says it is damaged (a
// busy or unreadable file is no reason to set it aside).
bool PassesCheck(QSqlDatabase& db, QString& strWhy) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        strWhy = query.lastError().text();
        return !globalIsSqliteDamage(query.lastError());
    }
    if (!query.next()) {
        strWhy = query.lastError().text();
        return !globalIsSqliteDamage(query.lastError());
    }
    strWhy = query.value(0).toString();
    return strWhy == QLatin1String("ok");
}

// Moves the store and its journal aside under a name no other file has.
bool SetAside(const QString& strPath, QString& strAside) {
    const QString strBase = strPath + QStringLiteral(".damaged-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    strAside = strBase;
    for (int i = 1; IsPresent(strAside) || IsPresent(strAside + QStringLiteral("-journal")); ++i) {
        strAside = strBase + QStringLiteral("-%1").arg(i);
    }
    // rename() moves a link itself, a folder whole, and leaves what a link points to alone.
    if (::rename(QFile::encodeName(strPath).constData(), QFile::encodeName(strAside).constData()) != 0) {
        return false;
    }
    for (const char* szSuffix : {"-journal", "-wal", "-shm"}) {
        const QString strCompanion = strPath + QLatin1String(szSuffix);
        if (IsPresent(strCompanion)) {
            ::rename(QFile::encodeName(strCompanion).constData(),
                     QFile::encodeName(strAside + QLatin1String(szSuffix)).constData());
        }
    }
    return true;
}

// Something in the store's place that is not a regular file (a link, a folder, a FIFO, ...) is moved aside
// as a damaged store is, untouched: SQLite would follow a link, and the store could never be made there.
// False when it stays.
bool SetAsideUnlessFile(const QString& strPath, const wchar_t* szLogName) {
    struct stat info {};
    if (!IsPresent(strPath, &info) || S_ISREG(info.st_mode)) {
        return true;
    }
    QString strAside;
    if (!SetAside(strPath, strAside)) {
        QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "%s",
               "the store is no file and cannot be set aside");
        return false;
    }
    QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "the store was no file (mode %o): set aside as %s",
           unsigned(info.st_mode & S_IFMT), qPrintable(strAside));
    return true;
}
}  // namespace

bool globalIsSqliteDamage(const QSqlError& error) {
    bool bNumber = false;
    const int iCode = error.nativeErrorCode().toInt(&bNumber) & 0xff;
    return bNumber && (iCode == kSqliteCorrupt || iCode == kSqliteNotADatabase);
}

void globalRecheckSqliteStore(const QString& strPath) {
    QMutexLocker locker(&g_mutexChecked);
    g_setChecked.remove(strPath);
}

bool globalOpenSqliteStore(QSqlDatabase& db, const QString& strPath, const wchar_t* szLogName) {
    if (strPath.isEmpty() || !SetAsideUnlessFile(strPath, szLogName) || !PrepareFile(strPath)) {
        QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "%s", "cannot create the database file");
        return false;
    }
    db.setDatabaseName(strPath);
    if (!db.open()) {
        QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "%s", qPrintable(db.lastError().text()));
        return false;
    }
    QMutexLocker locker(&g_mutexChecked);
    if (g_setChecked.contains(strPath)) {
        return true;
    }
    QString strWhy;
    if (!PassesCheck(db, strWhy)) {
        db.close();
        QString strAside;
        if (!SetAside(strPath, strAside) || !PrepareFile(strPath)) {
            QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "damaged store not set aside: %s",
                   qPrintable(strWhy));
            return false;
        }
        QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "damaged store (%s) set aside as %s",
               qPrintable(strWhy), qPrintable(strAside));
        if (!db.open()) {
            QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "%s", qPrintable(db.lastError().text()));
            return false;
        }
    }
    g_setChecked.insert(strPath);
    return true;
}
