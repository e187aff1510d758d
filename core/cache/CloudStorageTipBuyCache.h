#pragma once
// The day on which the cloud-storage purchase tip was last shown for each camera of the signed-in user,
// kept in the user's "CloudStorageLastTipBuy.dat". GUI thread only.

#include <QDate>
#include <QString>

#include <map>

class CCloudStorageTipBuyCache {
    Q_DISABLE_COPY_MOVE(CCloudStorageTipBuyCache)
public:
    static CCloudStorageTipBuyCache* GetInstance();

    CCloudStorageTipBuyCache() = default;

    // Empties the cache, then reads the signed-in user's file.
    bool Load();
    bool GetLastTipDate(const QString& strUid, QDate& date) const;
    void SetLastTipDate(const QString& strUid, const QDate& date);

private:
    bool Save();

    std::map<QString, QDate> m_mapLastTipDate;
};

// False only when the tip was already shown for the camera today (local date).
bool globalIsNeedShowCloudStorageTipBuy(const QString& strUid);
