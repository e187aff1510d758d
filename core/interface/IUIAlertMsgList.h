#pragma once
// The alert-list page as other components see it (registry id 4); the operations the frame uses.

#include "QZInterface.h"

class IUIAlertMsgList : public IQZInterface {
public:
    virtual void ClearModel() = 0;
};
