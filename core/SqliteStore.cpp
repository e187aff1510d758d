#include "SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "OwnFile.h"
#include "file/OwnEntry.h"
#include "log/QZLog.h"

namespace {
// SQLite's primary result codes for a damaged file and for a file that is no database.
const int kSqliteCorrupt = 11;
const int kSqliteNotADatabase = 26;

QMutex g_mutexChecked;
QSet<QString> g_setChecked;

// The files SQLite keeps beside a store.
const QStringList kCompanionSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// Creates or opens the store's file, which must be a file of the client's own, and makes it owner-only.
bool PrepareFile(const QString& strPath) {
    const int fd =
        platform::openOwnFile(QFile::encodeName(globalHeldPath(strPath)).toStdString(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
        return false;
    }
    const bool bOk = ::fchmod(fd, 0600) == 0;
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

// Anything in the place of the store or of one of its companions that is not a file of the client's own (a
// link, a folder, a FIFO, a second name of a file elsewhere) is moved aside untouched: SQLite would follow a
// link and write into a file elsewhere, and the store could never be made there. False when it stays.
bool KeepStoreFiles(const QString& strPath, const wchar_t* szLogName) {
    if (!globalKeepOwnFile(strPath, szLogName, kCompanionSuffixes)) {
        return false;
    }
    for (const QString& strSuffix : kCompanionSuffixes) {
        if (!globalKeepOwnFile(strPath + strSuffix, szLogName)) {
            return false;
        }
    }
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
    if (strPath.isEmpty() || !KeepStoreFiles(strPath, szLogName) || !PrepareFile(strPath)) {
        QZ_LOG(szLogName, enum_log_level_error, "globalOpenSqliteStore", "%s", "cannot create the database file");
        return false;
    }
    db.setDatabaseName(globalHeldPath(strPath));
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
        const QString strAside = globalSetAside(strPath, kCompanionSuffixes);
        if (strAside.isEmpty() || !PrepareFile(strPath)) {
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
