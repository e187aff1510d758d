#pragma once
// A text from outside (a camera's name, a title) made fit to be one file name inside a chosen folder: path
// separators, characters that the common desktop file systems refuse (: * ? " < > |) and control characters
// (NUL among them) become "_", leading dots are dropped (no hidden file, no "." or ".."), and a name that
// would be left empty becomes "_", so the result never leaves the folder. A positive iMaxLength caps the
// result at that many characters (never splitting a surrogate pair), for names that are only part of a
// file name.

#include <QString>

QString globalSafeFileName(const QString& strName, int iMaxLength = 0);
