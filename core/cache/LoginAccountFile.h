#pragma once
// "login/Login.dat" in the data folder: the account last used on the sign-in page, enciphered, readable
// by the owner only. GUI thread only.

#include <QString>

// Remembers the account (the empty text forgets it). A file that cannot be written stays as it was.
void globalSaveLastLoginAccount(const QString& strAccount);
// The remembered account; false when there is none. A file that cannot be read is deleted.
bool globalLoadLastLoginAccount(QString& strAccount);
