#pragma once
// The device-list logic as other components see it (registry id 2): the account's device list, the PIN
// check of a locked camera, the has-PIN query and the P2P id of a camera.

#include <QString>

#include "QZInterface.h"

class ILogicDeivceList : public IQZInterface {
public:
    // Sends the device-list request; the reply commits the session store's device map.
    virtual void Refresh() = 0;
    // Checks a typed PIN of a listed camera; the verdict reaches the tile or cloud playback that shows it.
    virtual void SendCheckPinCode(QString strUid, QString strPinCode) = 0;
    // Fetches the camera's P2P id into the session store and the device-information page.
    virtual void GetDeviceInfo(QString strUid) = 0;
    // Asks whether the camera has a PIN; the answer updates the session store's record.
    virtual void SendIsHavePinCode(QString strUid) = 0;
};
