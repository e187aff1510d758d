#pragma once
// The binding logic as the add-camera wizard sees it (registry id 5): the bind key and its QR code, the
// check of the bind result, the rename of the new camera. Results come back through IUIBindDevice.

#include <QString>

#include "QZInterface.h"

class ILogicBindDevice : public IQZInterface {
public:
    // Stops every timer and forgets the bind key; replies of earlier requests are dropped.
    virtual void Cancel() = 0;
    // Asks for a bind key; the reply ends in IUIBindDevice::OnBindQRCodeResult.
    virtual void RequestBindKey(QString strSsid, QString strPassword) = 0;
    // Starts checking the bind result now, for at most 100 seconds.
    virtual void StartCheckBindResult() = 0;
    virtual void StopCheckBindResult() = 0;
    // The reply ends in IUIBindDevice::OnRenameDeviceResult.
    virtual void RenameDevice(QString strUid, QString strName) = 0;
};
