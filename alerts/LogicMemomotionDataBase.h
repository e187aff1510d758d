#pragma once
// The memomotion items (type 10) of the last three days in the own-server table of the alert database
// file, on the alert database worker thread: the worker side of the controller's memomotion stages (the
// total refresh and the one-day reconcile). It works on the file of the alert database object, with the
// same kind of connection (added, used and removed on this thread for each operation), and it runs only
// while the controller's memomotion switch is on.
//
// The same rules as the alert database: every value bound, each page one transaction, a failed total
// refresh removes the memomotion rows it stored (from its "from" on) so the next refresh leaves no gap,
// and so does the next start for a refresh cut short between two pages (its "from" is kept in the file);
// rows outside the asked range are not stored, nor more rows of a page than were asked for (but a second that
// alone holds more, kept whole); a full page that does not go back in time ends the stage as failed, and so
// does a paging whose pages brought the alert database's bound of alerts or characters; the expiry purge
// restarts a refresh at most once. Times come from the application's clock (GlobalClock). Results: 4
// succeeded, 16 failed.

#include <QDate>
#include <QObject>
#include <QString>

#include "LogicAlertMsgDatabase.h"
#include "interface/AlertMsgDefine.h"

class CLogicMemomotionDataBase : public QObject {
    Q_OBJECT

public:
    // pAlertDatabase: the alert database object, on the same thread, whose file and inserts are used.
    explicit CLogicMemomotionDataBase(CLogicAlertMsgDatabase* pAlertDatabase, QObject* pParent = nullptr);

signals:
    void signal_updatetotalMemomotionSendHttpGetNew(QString astrFrom, QString astrTo, QString astrLimit);
    void signal_updatetotalMemomotionCompeleteResult(int aiResult);
    void signal_updateonedayMemomotionSendHttpGetNew(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void signal_updateonedayMemomotionCompeleteResult(int aiResult, QDate aDate);

public slots:
    void slot_updatetotalMemomotionGetNew();
    void slot_updatetotalMemomotionSendHttpGetNewResult(QString astrJson, QString astrFrom);
    void slot_updateonedayMemomotionDatabase(QDate aoDate);
    void slot_updateonedayMemomotionSendHttpGetNewResult(QString astrJson, QDate aDate, QString astrFrom);

private:
    void StartTotal();
    void FailTotal();
    // pbExpired: the earliest positive clip expiry of the memomotion rows is not after now.
    bool IsMemomotionVideoExpired(bool* pbExpired);
    bool DeleteAllMemomotion();
    bool DeleteOneDayMemomotion(const QDate& date);

    CLogicAlertMsgDatabase* m_pAlertDatabase;
    // Whether the running total refresh has purged expired items once.
    bool m_bPurged = false;
    // The paging of the running total refresh and reconcile.
    STRU_QZLOGIC_ALERTMSG_PAGING m_totalPaging;
    STRU_QZLOGIC_ALERTMSG_PAGING m_oneDayPaging;
};
