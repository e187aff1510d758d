/*
 * Keeps the chosen quality of each camera in a map that is read from disk once, on the first
 * GetInstance call, and written back whole by each SetVideoResolution. Lookups use the map alone.
 */
#include "VideoResolutionCache.h"

#include "DatFile.h"
#include "GlobalSetting.h"
#include "MainThread.h"

CVideoResolutionCache* CVideoResolutionCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    static CVideoResolutionCache* s_pInstance = [] {
        CVideoResolutionCache* pCache = new CVideoResolutionCache();
        pCache->Load();
        return pCache;
    }();
    return s_pInstance;
}

bool CVideoResolutionCache::Load() {
    const bool ok = globalLoadDatFile(globalGetVideoResolutionPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            QString uid;
            qint32 quality = 0;
            // Save writes the camera with the matching unlimited string function, then the
            // quality; the two sides must stay alike or the records no longer line up.
            if (!globalReadDatStringUnlimited(device, uid) || !globalReadDatInt32(device, quality)) {
                return false;
            }
            m_mapResolution.insert({uid, quality});
        }
        return true;
    });
    if (!ok) {
        m_mapResolution.clear();
    }
    return ok;
}

// iQuality is left untouched when there is no entry, so a caller can preset its default.
bool CVideoResolutionCache::GetVideoResolution(const QString& strUid, int& iQuality) const {
    const auto it = m_mapResolution.find(strUid);
    if (it == m_mapResolution.end()) {
        return false;
    }
    iQuality = it->second;
    return true;
}

// The quality is stored as given, without a range check.
void CVideoResolutionCache::SetVideoResolution(const QString& strUid, int iQuality) {
    m_mapResolution[strUid] = iQuality;
    Save();
}

bool CVideoResolutionCache::Save() {
    return globalSaveDatRecords(
        globalGetVideoResolutionPath(), 0, m_mapResolution, [](QIODevice& device, const auto& entry) {
            return globalWriteDatStringUnlimited(device, entry.first) && globalWriteDatInt32(device, entry.second);
        });
}
