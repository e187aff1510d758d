#pragma once
// The cloud-storage device page (registry id 21) as the main frame, the purchase logic, the purchase
// controller, the live view and the cloud watch page see it.

#include <QList>
#include <QString>

#include "ILogicCloudStorageBuyHttp.h"
#include "QZInterface.h"
#include "session/DeviceInfo.h"

class IUICloudStorageList : public IQZInterface {
public:
    // Asks the purchase logic (id 23) for the account's cloud cameras and shows the loading page.
    virtual void RefreshList() = 0;
    // The account's cloud cameras, in the service's order.
    virtual void OnCloudDevicesResult(bool bOk, QList<STRU_DEVICE_INFO> listDevices) = 0;
    // The subscription periods of all cameras.
    virtual void OnCloudStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods) = 0;
    // The tile of that camera becomes the selected one; no tile of that uid: nothing.
    virtual void SelectDeviceTile(QString strUid) = 0;
    // Unselects the selected tile (the watch page went back to the live view).
    virtual void ClearSelectedTile() = 0;
    // Refreshes the page when it is shown (after a purchase of a plan for that camera).
    virtual void RefreshIfShown(QString strUid) = 0;
};
