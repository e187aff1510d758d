#pragma once
// A text from outside (a camera's name, a title) made fit to be one file name inside a chosen folder: path
// separators, characters that the common desktop file systems refuse (: * ? " < > |) and control characters
// (NUL among them) become "_", leading dots are dropped (no hidden file, no "." or ".."), and a name that
// would be left empty becomes "_", so the result never leaves the folder. The result is cut to iMaxLength
// characters (never splitting a surrogate pair), which leaves room for what the caller adds to it.

#include <QString>

#define DEF_SAFEFILENAME_MAX_LENGTH 120

QString globalSafeFileName(const QString& strName, int iMaxLength = DEF_SAFEFILENAME_MAX_LENGTH);

// The suffix of a path or of an address's path: the text after the last "." of its last "/"-separated
// element, "" when that element has no ".". Folders with dots in their names do not count.
QString globalGetPathSuffix(const QString& strPath);
