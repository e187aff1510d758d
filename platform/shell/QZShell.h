#pragma once
// The desktop's own programs: the default browser for an address and the file manager for a saved file.
// Calls go through one replaceable object so that tests can record what would be opened instead of
// starting programs. No command line is ever built.

#include <QString>
#include <QUrl>

class IQZShell {
public:
    virtual ~IQZShell() = default;
    // Hands the address to the desktop's default program; false when the desktop refuses it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Shows the file selected in the desktop's file manager (its folder when the manager cannot select).
    virtual bool ShowFileInFolder(const QString& strPath) = 0;
};

// The shell in use: the desktop's by default.
IQZShell* QZGetShell();
// Replaces the shell (tests); null restores the desktop's. The caller keeps ownership.
void QZSetShell(IQZShell* pShell);
