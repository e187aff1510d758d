#pragma once
// The device-list page as other components see it (registry id 12).

#include <QString>

#include "QZInterface.h"

class IUIDeviceList : public IQZInterface {
public:
    // Forgets the current row and empties the list.
    virtual void ClearList() = 0;
    // Rebuilds the rows from the session store's current device map and the camera groups.
    virtual void BuildDeviceList() = 0;
    // Empties the list and asks the device-list logic for the account's cameras again; returns at once.
    virtual void StartRefresh() = 0;
    // 0 the list, 1 loading, 2 empty, 3 the list could not be fetched.
    virtual void SetLoadState(int iState) = 0;
    // Makes the row of the camera (uid) or group (id as text) current and highlighted without opening it.
    virtual void SelectItemAndOpen(bool bIsGroup, QString strKey) = 0;
    // The same, and opens it; true when the row was found or was already current.
    virtual bool SelectItemAndOpenWithMode(bool bIsGroup, QString strKey, bool bClearPinCode, bool bBackFromCloud) = 0;
    // Clears the highlight and leaves the current row.
    virtual void ClearSelection() = 0;
    // False when no row is current; else whether it is a group, and its key.
    virtual bool GetCurrentItem(bool* pIsGroup, QString* pKey) = 0;
    virtual void ReopenCurrentItem(bool bClearPinCode, bool bBackFromCloud) = 0;
    // Cancels the shown name filter unless the page's create-group dialog is open.
    virtual void CloseMenuOrFilter() = 0;
};
