/*
 * Maps each camera to the image file of its last frame, for one user at a time, and keeps the map
 * in step with the index file and the images on disk. SetUser comes first, because the index path
 * is built from m_llUserId. Lookups check the disk and may drop an entry and save, so they are not
 * const.
 */
#include "LastFramesCache.h"

#include <QFile>
#include <QFileInfo>

#include "CachePaths.h"
#include "DatFile.h"
#include "GlobalSetting.h"

namespace {

// The image path without its extension, followed by "_tumb.png". Only the file name is searched for
// the extension: folders of the data path may contain dots.
QString ThumbnailPathOf(const QString& strImagePath) {
    const int nameStart = strImagePath.lastIndexOf(QLatin1Char('/')) + 1;
    // For "/a.b/cam" the last dot (2) lies before the name (5), so nothing is cut and the result
    // is "/a.b/cam_tumb.png"; "/d/x.jpg" gives "/d/x_tumb.png".
    const int dot = strImagePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? strImagePath.left(dot) : strImagePath;
    return stem + QStringLiteral("_tumb.png");
}

}  // namespace

CLastFramesCache* CLastFramesCache::GetInstance() {
    static CLastFramesCache* s_pInstance = new CLastFramesCache();
    return s_pInstance;
}

void CLastFramesCache::SetUser(qint64 llUserId) {
    // The id is set before Load, which builds the index path from it, as does the Save that Load
    // may call.
    m_llUserId = llUserId;
    Load();
}

qint64 CLastFramesCache::GetUserId() const {
    return m_llUserId;
}

bool CLastFramesCache::GetFrameImagePath(const QString& strUid, QString& strPath) {
    const auto it = m_mapFramePath.find(strUid);
    if (it == m_mapFramePath.end()) {
        return false;
    }
    if (!QFile::exists(it->second)) {
        m_mapFramePath.erase(it);
        Save();
        return false;
    }
    strPath = it->second;
    return true;
}

bool CLastFramesCache::GetThumbnailPath(const QString& strUid, QString& strPath) {
    QString imagePath;
    // An entry whose image is gone is dropped by this call too; a missing thumbnail alone leaves
    // the entry in place.
    if (!GetFrameImagePath(strUid, imagePath)) {
        return false;
    }
    const QString thumbnail = ThumbnailPathOf(imagePath);
    if (!QFile::exists(thumbnail)) {
        return false;
    }
    strPath = thumbnail;
    return true;
}

void CLastFramesCache::SetFrameImagePath(const QString& strUid, const QString& strPath) {
    const auto it = m_mapFramePath.find(strUid);
    if (it != m_mapFramePath.end() && it->second == strPath) {
        return;
    }
    m_mapFramePath[strUid] = strPath;
    Save();
}

// An empty set removes every camera of the user.
void CLastFramesCache::RemoveCamerasNotIn(const QSet<QString>& setUids) {
    // Files are deleted only inside this user's last-frames folder, whatever the index says.
    const QString framesDir = QFileInfo(globalGetLastFramesIndexPath(m_llUserId)).absolutePath();
    bool removed = false;
    for (auto it = m_mapFramePath.begin(); it != m_mapFramePath.end();) {
        if (setUids.contains(it->first)) {
            ++it;
            continue;
        }
        if (globalIsPathInsideDir(it->second, framesDir)) {
            QFile::remove(it->second);
        }
        QFile::remove(globalGetLastFrameThumbPath(m_llUserId, it->first));
        // erase returns the next entry, so the loop must not advance again here.
        it = m_mapFramePath.erase(it);
        removed = true;
    }
    if (removed) {
        Save();
    }
}

bool CLastFramesCache::Load() {
    m_mapFramePath.clear();
    bool dropped = false;
    const bool ok =
        globalLoadDatFile(globalGetLastFramesIndexPath(m_llUserId), 0, [&](QIODevice& device, qint32 iCount) {
            for (qint32 i = 0; i < iCount; ++i) {
                QString uid;
                QString path;
                if (!globalReadDatStringUnlimited(device, uid) || !globalReadDatStringUnlimited(device, path)) {
                    return false;
                }
                // Both strings are read before this check, so a skipped record leaves the device
                // at the start of the next one.
                if (!QFile::exists(path)) {
                    dropped = true;
                    continue;
                }
                m_mapFramePath.insert({uid, path});
            }
            return true;
        });
    // A failed read returns before the Save below, so a partly read map does not replace the
    // index.
    if (!ok) {
        m_mapFramePath.clear();
        return false;
    }
    // Keep the file to the images that exist.
    if (dropped) {
        Save();
    }
    return true;
}

bool CLastFramesCache::Save() {
    return globalSaveDatRecords(globalGetLastFramesIndexPath(m_llUserId), 0, m_mapFramePath,
                                [](QIODevice& device, const auto& entry) {
                                    return globalWriteDatStringUnlimited(device, entry.first) &&
                                           globalWriteDatStringUnlimited(device, entry.second);
                                });
}
