#pragma once
// The alert-message logic as other components see it (registry id 3); the operations the frame uses.

#include <QtGlobal>

#include "QZInterface.h"

class ILogicAlertMsg : public IQZInterface {
public:
    virtual void SetUserId(qint64 i64UserId) = 0;
};
