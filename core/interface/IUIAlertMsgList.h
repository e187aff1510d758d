#pragma once
// The alert-list page as other components see it (registry id 4); the operations the frame uses.

#include <QString>

#include "QZInterface.h"

class IUIAlertMsgList : public IQZInterface {
public:
    virtual void ClearModel() = 0;
    // The alert page's filter: whether it names a camera group, and its key (a camera uid or a group id as
    // decimal text); an empty key means no filter.
    virtual void GetCurrentFilter(bool* pIsGroup, QString* pKey) {
        *pIsGroup = false;
        pKey->clear();
    }
};
