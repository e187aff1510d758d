#pragma once
// The add-camera wizard as other components see it (registry id 6); the operations the device list uses.

#include "QZInterface.h"

class IUIBindDevice : public IQZInterface {
public:
    // After every device-list commit: a camera the wizard has just bound gets its name field filled.
    virtual void OnDeviceListRefreshed() = 0;
};
