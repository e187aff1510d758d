/*
 * Keeps the wrong-entry count and last error time of each camera in memory and writes the whole
 * map to disk on each change. It only stores the numbers: counting up, comparing with
 * kPinCodeAttempts and timing the lock are left to the callers.
 */
#include "PinCodeErrorCountCache.h"

#include "DatFile.h"
#include "GlobalSetting.h"
#include "MainThread.h"

CPinCodeErrorCountCache* CPinCodeErrorCountCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    // The initializer runs once, so the file is read on the first call only; when it cannot be
    // read, the cache starts empty.
    static CPinCodeErrorCountCache* s_pInstance = [] {
        CPinCodeErrorCountCache* pCache = new CPinCodeErrorCountCache();
        pCache->Load();
        return pCache;
    }();
    return s_pInstance;
}

bool CPinCodeErrorCountCache::Load() {
    const bool ok = globalLoadDatFile(globalGetPinCodeErrorCountPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            QString uid;
            STRU_PINCODE_ERROR_COUNT value;
            // The fields are read in the order in which Save writes them: camera, count, time.
            // Change both together.
            if (!globalReadDatString(device, uid) || !globalReadDatInt32(device, value.iErrorCount) ||
                !globalReadDatInt64(device, value.llLastErrorTime)) {
                return false;
            }
            m_mapErrorCount.insert({uid, value});
        }
        return true;
    });
    if (!ok) {
        m_mapErrorCount.clear();
    }
    return ok;
}

bool CPinCodeErrorCountCache::GetErrorCount(const QString& strUid, int& iCount, qint64& llLastErrorTime) const {
    const auto it = m_mapErrorCount.find(strUid);
    if (it == m_mapErrorCount.end()) {
        return false;
    }
    iCount = it->second.iErrorCount;
    llLastErrorTime = it->second.llLastErrorTime;
    return true;
}

// Replaces the stored count instead of adding to it, so the caller passes the new total.
void CPinCodeErrorCountCache::SetErrorCount(const QString& strUid, int iCount, qint64 llLastErrorTime) {
    m_mapErrorCount[strUid] = STRU_PINCODE_ERROR_COUNT{iCount, llLastErrorTime};
    Save();
}

void CPinCodeErrorCountCache::RemoveErrorCount(const QString& strUid) {
    m_mapErrorCount.erase(strUid);
    Save();
}

bool CPinCodeErrorCountCache::Save() {
    return globalSaveDatRecords(
        globalGetPinCodeErrorCountPath(), 0, m_mapErrorCount, [](QIODevice& device, const auto& entry) {
            return globalWriteDatString(device, entry.first) && globalWriteDatInt32(device, entry.second.iErrorCount) &&
                   globalWriteDatInt64(device, entry.second.llLastErrorTime);
        });
}
