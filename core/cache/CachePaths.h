#pragma once
// Checks for file paths that the caches read from their own files before deleting or writing them.

#include <QString>

// True when strPath names an entry directly or indirectly below strDir, after resolving "." and ".."
// and, where they exist, symbolic links.
bool globalIsPathInsideDir(const QString& strPath, const QString& strDir);
