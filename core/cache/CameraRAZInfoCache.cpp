/*
 * Keeps one record per camera uid in memory and writes the whole map to its file after each
 * change. Load() has to come before the first change, because Save() writes only what the map
 * holds and would otherwise replace the stored records.
 */
#include "CameraRAZInfoCache.h"

#include "DatFile.h"
#include "GlobalSetting.h"

bool CCameraRAZInfoCache::Load() {
    const bool ok = globalLoadDatFile(globalGetCameraRazInfoPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            STRU_CAMERA_RAZ_INFO info;
            if (!globalReadDatString(device, info.strUid) || !globalReadDatString(device, info.strDID) ||
                !globalReadDatString(device, info.strLicense) || !globalReadDatString(device, info.strInitString)) {
                return false;
            }
            // If a uid occurs twice in the file, the first record is kept.
            m_mapRAZInfo.insert({info.strUid, info});
        }
        return true;
    });
    if (!ok) {
        // Drops the records read before the failure, so no partial set is used.
        m_mapRAZInfo.clear();
    }
    return ok;
}

bool CCameraRAZInfoCache::HasRAZInfo(const QString& strUid) const {
    return m_mapRAZInfo.count(strUid) != 0;
}

bool CCameraRAZInfoCache::GetRAZInfo(const QString& strUid, QString& strDID, QString& strLicense,
                                     QString& strInitString) const {
    const auto it = m_mapRAZInfo.find(strUid);
    if (it == m_mapRAZInfo.end()) {
        // The three output texts are left untouched for an unknown camera.
        return false;
    }
    strDID = it->second.strDID;
    strLicense = it->second.strLicense;
    strInitString = it->second.strInitString;
    return true;
}

void CCameraRAZInfoCache::SetRAZInfo(const STRU_CAMERA_RAZ_INFO& info) {
    m_mapRAZInfo[info.strUid] = info;
    Save();
}

void CCameraRAZInfoCache::UpdateRAZInfo(const STRU_CAMERA_RAZ_INFO& info) {
    const auto it = m_mapRAZInfo.find(info.strUid);
    if (it == m_mapRAZInfo.end()) {
        return;
    }
    it->second = info;
    Save();
}

bool CCameraRAZInfoCache::Save() {
    return globalSaveDatRecords(
        globalGetCameraRazInfoPath(), 0, m_mapRAZInfo,
        [](QIODevice& device, const auto& entry) {
            const STRU_CAMERA_RAZ_INFO& info = entry.second;
            // The chain stops at the first failed write. The order of the four texts must match
            // the reads in Load().
            return globalWriteDatString(device, info.strUid) && globalWriteDatString(device, info.strDID) &&
                   globalWriteDatString(device, info.strLicense) && globalWriteDatString(device, info.strInitString);
        },
        enum_dat_file_mode_secret);
}
