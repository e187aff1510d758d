#pragma once
// The cloud-storage device page as the purchase logic and the purchase controller see it (registry id 21).

#include <QList>
#include <QString>

#include "ILogicCloudStorageBuyHttp.h"
#include "QZInterface.h"
#include "session/DeviceInfo.h"

class IUICloudStorageList : public IQZInterface {
public:
    // The account's cloud cameras, in the service's order.
    virtual void OnCloudDevicesResult(bool bOk, QList<STRU_DEVICE_INFO> listDevices) = 0;
    // The subscription periods of all cameras.
    virtual void OnCloudStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods) = 0;
    // Refreshes the page when it is shown (after a purchase of a plan for that camera).
    virtual void RefreshIfShown(QString strUid) = 0;
};
