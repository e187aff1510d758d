#pragma once
// A text from outside (a camera's name, a title) made fit to be one file name inside a chosen folder: path
// separators, characters that the common desktop file systems refuse (: * ? " < > |) and control characters
// become "_", leading dots become "_" (no hidden file, no "." or ".."), and the name is cut to
// DEF_SAFEFILENAME_MAX_LENGTH characters, so the result never leaves the folder and leaves room for a suffix.

#include <QString>

#define DEF_SAFEFILENAME_MAX_LENGTH 120

QString globalSafeFileName(const QString& strName);
