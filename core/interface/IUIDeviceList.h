#pragma once
// The device-list page as other components see it (registry id 12); the operations the core and the frame
// use.

#include "QZInterface.h"

class IUIDeviceList : public IQZInterface {
public:
    // Forgets the current row and empties the list.
    virtual void ClearList() = 0;
    // Closes an open row menu, else cancels the shown name filter.
    virtual void CloseMenuOrFilter() = 0;
    // 1 loading, 2 loaded, 3 the list could not be fetched.
    virtual void SetLoadState(int iState) = 0;
    // Rebuilds the rows from the session store's current device map and the camera groups.
    // Removes the selection mark from every row.
    virtual void ClearSelection() = 0;
    virtual void BuildDeviceList() = 0;
};
