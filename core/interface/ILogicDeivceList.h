#pragma once
// The device-list logic as other components see it (registry id 2); the operations the frame uses.

#include "QZInterface.h"

class ILogicDeivceList : public IQZInterface {
public:
    // Sends the device-list requests; the replies commit the session store's device map.
    virtual void Refresh() = 0;
};
