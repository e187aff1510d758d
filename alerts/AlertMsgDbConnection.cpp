#include "AlertMsgDbConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSqlError>

#include "log/QZLog.h"

namespace {
const wchar_t* const kLogName = L"alertmsglogic.log";

// Creates the file owner-only before SQLite does (SQLite gives its journal the same mode).
bool PrepareFile(const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    const bool bOk = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return bOk;
}
}  // namespace

CAlertMsgDbConnection::CAlertMsgDbConnection(const QString& strPath, const char* szSource) : m_szSource(szSource) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral(DEF_ALERTMSG_DB_CONNECTION_NAME));
    if (strPath.isEmpty() || !PrepareFile(strPath)) {
        QZ_LOG(kLogName, enum_log_level_error, m_szSource, "%s", "cannot create the database file");
        return;
    }
    m_db.setDatabaseName(strPath);
    m_bOpen = m_db.open();
    if (!m_bOpen) {
        LogError(m_db.lastError().text());
    }
}

CAlertMsgDbConnection::~CAlertMsgDbConnection() {
    if (m_bOpen) {
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral(DEF_ALERTMSG_DB_CONNECTION_NAME));
}

bool CAlertMsgDbConnection::Exec(QSqlQuery& query, const QString& strSql, const QVariantList& listValues) {
    if (!query.prepare(strSql)) {
        LogError(query.lastError().text());
        return false;
    }
    return ExecPrepared(query, listValues);
}

bool CAlertMsgDbConnection::Exec(const QString& strSql, const QVariantList& listValues) {
    QSqlQuery query(m_db);
    return Exec(query, strSql, listValues);
}

bool CAlertMsgDbConnection::ExecPrepared(QSqlQuery& query, const QVariantList& listValues) {
    for (int i = 0; i < listValues.size(); ++i) {
        query.bindValue(i, listValues[i]);
    }
    if (!query.exec()) {
        LogError(query.lastError().text());
        return false;
    }
    return true;
}

bool CAlertMsgDbConnection::Transaction() {
    if (!m_db.transaction()) {
        LogError(m_db.lastError().text());
        return false;
    }
    return true;
}

bool CAlertMsgDbConnection::Commit() {
    if (!m_db.commit()) {
        LogError(m_db.lastError().text());
        m_db.rollback();
        return false;
    }
    return true;
}

void CAlertMsgDbConnection::Rollback() {
    m_db.rollback();
}

void CAlertMsgDbConnection::LogError(const QString& strText) {
    // SQLite's messages name tables and columns, never the bound values.
    QZ_LOG(kLogName, enum_log_level_error, m_szSource, "%s", qPrintable(strText));
}
