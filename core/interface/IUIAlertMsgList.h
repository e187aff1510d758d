#pragma once
// The alert-list page as other components see it (registry id 4); the operations the frame and the alert
// controller use.

#include <QDate>
#include <QList>
#include <QString>

#include "AlertMsgDefine.h"
#include "QZInterface.h"

class IUIAlertMsgList : public IQZInterface {
public:
    // The controller's synchronisation ended; bFailed when a server failed.
    virtual void OnRefreshFinished(bool bFailed, QDate date) = 0;
    virtual void OnGetAllAlertMsgResult(const typeAlertMsgInfo& list) = 0;
    virtual void OnGetAllAlertMsgDateResult(QList<QDate> listDates) = 0;
    virtual void ClearModel() = 0;
    // The alert page's filter: whether it names a camera group, and its key (a camera uid or a group id as
    // decimal text); an empty key means no filter.
    virtual void GetCurrentFilter(bool* pIsGroup, QString* pKey) {
        *pIsGroup = false;
        pKey->clear();
    }
};
