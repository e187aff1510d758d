#include "CachePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The canonical form when the entry exists, else the cleaned absolute form of its existing parent
// folder plus the name.
QString ResolvedPath(const QString& strPath) {
    const QFileInfo info(strPath);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : parent + QLatin1Char('/') + info.fileName();
}

}  // namespace

bool globalIsPathInsideDir(const QString& strPath, const QString& strDir) {
    if (strPath.isEmpty() || strDir.isEmpty()) {
        return false;
    }
    const QString dir = ResolvedPath(strDir);
    const QString path = ResolvedPath(strPath);
    return path.startsWith(dir + QLatin1Char('/')) && path.size() > dir.size() + 1;
}
