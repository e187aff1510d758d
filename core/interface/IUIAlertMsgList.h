#pragma once
// The alert-list page as other components see it (registry id 4): the alert controller's results, the
// clip viewer's previous/next/delete/back, the live view's questions, the frame's model clearing and the
// device list's filter question.

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

#include "AlertMsgDefine.h"
#include "QZInterface.h"

class IUIAlertMsgList : public IQZInterface {
public:
    // The controller's synchronisation of the day ended; bFailed when a server failed.
    virtual void OnRefreshFinished(bool bFailed, QDate date) = 0;
    virtual void OnGetAllAlertMsgResult(const typeAlertMsgInfo& list) = 0;
    // The days that have alerts; handed to the open filter popup.
    virtual void OnGetAllAlertMsgDateResult(QList<QDate> listDates) = 0;
    // Make the row above (below) current, which opens it; false when there is none.
    virtual bool SelectPrevious() = 0;
    virtual bool SelectNext() = 0;
    // The alert was deleted on its server: its row goes.
    virtual void UpdateAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert) = 0;
    // No current row; the video area goes back to what the device list shows.
    virtual void ClearSelection() = 0;
    // bRequireRow: the page is visible and has a current row; otherwise: the page is visible.
    virtual bool HasCurrentAlertMsg(bool bRequireRow) = 0;
    // (Re)opens the page: a fresh filter from the device list's current row, today, a new synchronisation.
    virtual void ShowAlertPage() = 0;
    virtual void ClearModel() = 0;
    // The page's device context: whether it names a camera group, and its key (a camera uid or a group
    // id as decimal text); an empty key when the device list had no current row.
    virtual std::pair<bool, QString> GetCurrentFilter() = 0;
};

// Closing the live view: the alert page, when it is visible, opens again with a fresh synchronisation.
inline void globalReloadVisibleAlertPage() {
    if (auto* pAlertList = globalGetInterface<IUIAlertMsgList>(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST)) {
        if (pAlertList->HasCurrentAlertMsg(false)) {
            pAlertList->ShowAlertPage();
        }
    }
}
