#pragma once
// Opening one of the client's SQLite stores (the alerts, the cloud pictures). A store that SQLite does not
// take for a database, or that fails its integrity check (PRAGMA quick_check), is moved aside under a name
// of its own, "<file>.damaged-<yyyyMMdd-hhmmss>" (kept for the user, never removed by the client), with its
// journal, and an empty store takes its place: the next synchronisation fills it again. The check runs the
// first time a store is opened in the process, again after globalRecheckSqliteStore (a new sign-in, or an
// answer of SQLite that says the file is damaged). Anything in the place of the store or of its journal that
// is not a file of the client's own (a link, a folder, a FIFO, a second name of a file elsewhere) is moved
// aside the same way at every opening, as it is (core/OwnFile.h): what a link points to is neither read nor
// written.

#include <QString>

class QSqlDatabase;
class QSqlError;

// Creates the file owner-only when it is missing (the stores hold passwords), sets an existing one to that
// mode, and opens db on it; false when the file cannot be made or opened. db is a connection of the calling
// thread, not yet open.
bool globalOpenSqliteStore(QSqlDatabase& db, const QString& strPath, const wchar_t* szLogName);
// The store is checked again at its next opening.
void globalRecheckSqliteStore(const QString& strPath);
// Whether SQLite's error says that the file is not a database or is damaged.
bool globalIsSqliteDamage(const QSqlError& error);
