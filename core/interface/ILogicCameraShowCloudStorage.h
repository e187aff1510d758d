#pragma once
// The cloud playback logic as other components see it (registry id 19); the operations the frame uses.

#include "QZInterface.h"

class ILogicCameraShowCloudStorage : public IQZInterface {
public:
    // Ends the playback of the current camera.
    virtual void ClearDevice() = 0;
};
