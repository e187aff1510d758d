#pragma once
// A text from outside (a camera's name, a title) made fit to be one file name inside a chosen folder: path
// separators, characters that the common desktop file systems refuse (: * ? " < > |) and control characters
// become "_", and a name of only dots (".", "..") becomes "_", so the result never leaves the folder.

#include <QString>

QString globalSafeFileName(const QString& strName);
