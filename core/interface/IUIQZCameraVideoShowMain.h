#pragma once
// The live-view area as other components see it (registry id 15); the operations the core uses.

#include "QZInterface.h"

class IUIQZCameraVideoShowMain : public IQZInterface {
public:
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool bFullScreen) = 0;
};
