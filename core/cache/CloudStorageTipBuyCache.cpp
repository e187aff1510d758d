/*
 * Keeps a map from camera to the day of its last tip and mirrors it in the signed-in user's file.
 * GetInstance loads nothing, so Load has to run after sign-in and again when the user changes: the
 * path follows the current user on each call, while the map stays until the next Load.
 * SetLastTipDate writes the whole map, so Load must come before it.
 */
#include "CloudStorageTipBuyCache.h"

#include <QDateTime>

#include "DatFile.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "MainThread.h"
#include "session/QZUserInfoMgr.h"

namespace {

QString TipBuyPath() {
    return globalGetCloudStorageLastTipBuyPath(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
}

}  // namespace

CCloudStorageTipBuyCache* CCloudStorageTipBuyCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    static CCloudStorageTipBuyCache* s_pInstance = new CCloudStorageTipBuyCache();
    return s_pInstance;
}

bool CCloudStorageTipBuyCache::Load() {
    m_mapLastTipDate.clear();
    const bool ok = globalLoadDatFile(TipBuyPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            QString uid;
            qint32 julianDay = 0;
            if (!globalReadDatString(device, uid) || !globalReadDatInt32(device, julianDay)) {
                return false;
            }
            // Day 0 is the null date of the file form; no tip was ever shown before day 1.
            const QDate date = julianDay > 0 ? QDate::fromJulianDay(julianDay) : QDate();
            if (!date.isValid()) {
                return false;
            }
            m_mapLastTipDate.insert({uid, date});
        }
        return true;
    });
    // Records read before the failing one are already in the map; clearing them makes a failed
    // load mean an empty cache.
    if (!ok) {
        m_mapLastTipDate.clear();
    }
    return ok;
}

bool CCloudStorageTipBuyCache::GetLastTipDate(const QString& strUid, QDate& date) const {
    const auto it = m_mapLastTipDate.find(strUid);
    if (it == m_mapLastTipDate.end()) {
        return false;
    }
    date = it->second;
    return true;
}

// The date must be valid: Load refuses the whole file when one stored day is 0 or less.
void CCloudStorageTipBuyCache::SetLastTipDate(const QString& strUid, const QDate& date) {
    m_mapLastTipDate[strUid] = date;
    Save();
}

bool CCloudStorageTipBuyCache::Save() {
    return globalSaveDatRecords(TipBuyPath(), 0, m_mapLastTipDate, [](QIODevice& device, const auto& entry) {
        return globalWriteDatString(device, entry.first) &&
               globalWriteDatInt32(device, qint32(entry.second.toJulianDay()));
    });
}

bool globalIsNeedShowCloudStorageTipBuy(const QString& strUid) {
    QDate date;
    const QDate today = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
    // With day 2460000 stored and day 2460001 today the tip is due; without an entry the dates are
    // not compared.
    return !CCloudStorageTipBuyCache::GetInstance()->GetLastTipDate(strUid, date) || date != today;
}
