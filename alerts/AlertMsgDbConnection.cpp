/*
 * Ties one opening of the alert SQLite database to an object's lifetime: construction adds and
 * opens the named connection, destruction closes and unregisters it. Statements go through
 * prepare, positional bind and execute, and a step that fails is logged and turned into false.
 * Logging an error that signals damage also asks for a recheck of the file.
 */
#include "AlertMsgDbConnection.h"

#include <QSqlError>

#include "SqliteStore.h"
#include "log/QZLog.h"

namespace {
const wchar_t* const kLogName = L"alertmsglogic.log";
}  // namespace

CAlertMsgDbConnection::CAlertMsgDbConnection(const QString& strPath, const char* szSource)
    : m_szSource(szSource), m_strPath(strPath) {
    // The name is fixed, and Qt replaces a connection added again under the same name, so two of
    // these objects must not be alive at once.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral(DEF_ALERTMSG_DB_CONNECTION_NAME));
    m_bOpen = globalOpenSqliteStore(m_db, strPath, kLogName);
    if (!m_bOpen) {
        QZ_LOG(kLogName, enum_log_level_error, m_szSource, "%s", "cannot open the database file");
    }
}

CAlertMsgDbConnection::~CAlertMsgDbConnection() {
    if (m_bOpen) {
        m_db.close();
    }
    // Qt wants no QSqlDatabase copy left on a connection being removed, so the member lets go of
    // it first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral(DEF_ALERTMSG_DB_CONNECTION_NAME));
}

bool CAlertMsgDbConnection::Exec(QSqlQuery& query, const QString& strSql, const QVariantList& listValues) {
    if (!query.prepare(strSql)) {
        LogError(query.lastError());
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
        LogError(query.lastError());
        return false;
    }
    return true;
}

bool CAlertMsgDbConnection::Transaction() {
    if (!m_db.transaction()) {
        LogError(m_db.lastError());
        return false;
    }
    return true;
}

bool CAlertMsgDbConnection::Commit() {
    if (!m_db.commit()) {
        LogError(m_db.lastError());
        // A failed commit can leave the transaction open; rolling back ends it before the caller
        // sees false.
        m_db.rollback();
        return false;
    }
    return true;
}

void CAlertMsgDbConnection::Rollback() {
    m_db.rollback();
}

void CAlertMsgDbConnection::LogError(const QSqlError& error) {
    // SQLite's messages name tables and columns, never the bound values.
    QZ_LOG(kLogName, enum_log_level_error, m_szSource, "%s", qPrintable(error.text()));
    // A file damaged while the client runs is checked, and set aside, at its next opening.
    if (globalIsSqliteDamage(error)) {
        globalRecheckSqliteStore(m_strPath);
    }
}
