#pragma once
// The alert clip page as other components see it (registry id 16); the operations the frame uses.

#include "QZInterface.h"

class IUIQZVideoShowAlertMsg : public IQZInterface {
public:
    // Closes the viewer's popups, stops its clip player and clears the picture.
    virtual void Reset() = 0;
};
