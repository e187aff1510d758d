#pragma once
// The cloud-recordings request logic as other components see it (registry id 20) and the cloud-image
// logic it contains; the operations the frame uses.

#include <QtGlobal>

#include "QZInterface.h"

class ILogicCloudStorageImage : public IQZInterface {
public:
    virtual void SetUserId(qint64 i64UserId) = 0;
};

class ILogicCameraShowCloudStorageHttp : public IQZInterface {
public:
    // The contained cloud-image logic; not owned by the caller.
    virtual ILogicCloudStorageImage* GetCloudStorageImage() = 0;
};
