#pragma once
// One use of the alert database file: the connection "sqlite_alertmsg" is added, opened, used and removed
// on the calling thread (the alert database worker), because Qt refuses a connection used from a thread
// other than the one that made it. The file is created with mode 0600 (it holds the items' passwords and
// signed media addresses), and an existing one is set to it; a damaged file is set aside and an empty one
// takes its place (globalOpenSqliteStore).
//
// Every statement binds its values; the statements' texts hold only fixed table names and placeholders.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#define DEF_ALERTMSG_DB_CONNECTION_NAME "sqlite_alertmsg"

class CAlertMsgDbConnection {
public:
    // Opens the file; IsOpen() tells whether it worked (the failure is logged with szSource).
    CAlertMsgDbConnection(const QString& strPath, const char* szSource);
    ~CAlertMsgDbConnection();
    CAlertMsgDbConnection(const CAlertMsgDbConnection&) = delete;
    CAlertMsgDbConnection& operator=(const CAlertMsgDbConnection&) = delete;

    bool IsOpen() const { return m_bOpen; }
    QSqlDatabase& Database() { return m_db; }

    // Prepares the statement in query (made on this connection), binds the values in order and executes
    // it; false (logged) when a step fails.
    bool Exec(QSqlQuery& query, const QString& strSql, const QVariantList& listValues = QVariantList());
    // The same with a query of its own, for statements whose rows are not read.
    bool Exec(const QString& strSql, const QVariantList& listValues = QVariantList());
    // Binds the values to an already prepared statement and executes it.
    bool ExecPrepared(QSqlQuery& query, const QVariantList& listValues);

    bool Transaction();
    bool Commit();
    void Rollback();

private:
    void LogError(const QSqlError& error);

    const char* m_szSource;
    const QString m_strPath;
    QSqlDatabase m_db;
    bool m_bOpen = false;
};
