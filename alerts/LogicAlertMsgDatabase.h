#pragma once
// The alerts of the last seven days of both servers in the signed-in user's SQLite file "alertmsg.db",
// on the alert database worker thread: the worker side of the total refresh and of the one-day
// reconcile, the watched marks, the list and day queries of the alert page, and the decryption of
// downloaded alert pictures and clips.
//
// Tables (every column text, numbers as decimal text, so comparisons are the text comparisons that
// existing files rely on): alarm_orbo (own-server alerts, and memomotion rows of type 10), alarm_rw
// (partner alerts), alarm_orbo_one and alarm_rw_one (one day's server lists during a reconcile),
// alarm_list_read_new (watched marks, indexed by deviceId, time and type), alarm_refresh (the "from" of
// each total refresh under way). alarm_orbo and alarm_rw are indexed by time.
//
// Every operation opens the file of the current user id (slot_SetUserId, a queued call from the main
// thread) and closes it before it answers. Every value is bound; each page of inserts is one
// transaction. A total refresh that fails removes what it stored (its rows from its "from" on, memomotion
// rows excepted), so the next refresh asks again from the same "from" and leaves no gap. Its "from" is
// kept in the file (alarm_refresh) until it ends, so that a refresh cut short between two pages (the
// process ended, the window closed, the user signed out) is undone the same way at the next start. Rows
// whose time lies outside the range they were asked for are not stored: the newest stored time decides
// where the next refresh starts, and times are compared as (ten-digit) text; nor do they move the paging,
// which goes on below the oldest time of the range. A page is full by the elements the server sent, those
// the readers do not keep included. Of a page no more rows are kept than were asked for, the newest: the
// next page ends below them, or at the second in which they were cut off when that second's rows did not all
// fit. A list's paging ends as a failure once its pages brought DEF_ALERTMSG_MAX_ALERTS elements or
// DEF_ALERTMSG_MAX_LIST_CHARS characters.
// The expiry purge restarts a refresh at most once. Stage results: 4 own succeeded, 8 partner succeeded,
// 16 own failed, 32 partner failed.

#include <QDate>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include "LogicAlertMsgFun.h"
#include "interface/AlertMsgDefine.h"

class CAlertMsgDbConnection;

// Rows that a page is asked for, and that a full page has: another, older page follows. A page keeps no
// more rows than this.
#define DEF_ALERTMSG_PAGE_ROWS 100
// Alerts that the pages of one list (a server's refresh, or its list of one day) may bring, counted as the
// server sent them: 100 000, ten times the week of ten cameras that each alert every ten minutes day and
// night, 1 000 pages of the size asked for. A service that went on answering full pages, each older than the
// last, would otherwise be asked for hours while the store grows with every page, however many alerts the
// pages hold; at the bound the list fails.
#define DEF_ALERTMSG_MAX_ALERTS 100000
// Characters of reply text that the pages of one list may bring: 128 Mi, 64 Ki alerts of 2 KiB each (an
// alert with its signed addresses takes a few hundred characters). Pages of a hundred alerts of the largest
// size a reply may have (4 MiB) would otherwise be stored for the alert bound's thousand pages; at the bound
// the list fails.
#define DEF_ALERTMSG_MAX_LIST_CHARS (128LL * 1024 * 1024)

// The paging of one list: the "to" asked last, and what the pages answered so far brought.
struct STRU_QZLOGIC_ALERTMSG_PAGING {
    qint64 to = 0;
    qint64 alerts = 0;  // elements of their lists
    qint64 chars = 0;   // characters of their reply text
};
// Days that the list keeps, today included, and days that the calendar looks back.
#define DEF_ALERTMSG_KEEP_DAYS 7
#define DEF_ALERTMSG_CALENDAR_DAYS 10

class CLogicAlertMsgDatabase : public QObject {
    Q_OBJECT

public:
    explicit CLogicAlertMsgDatabase(QObject* pParent = nullptr);
    ~CLogicAlertMsgDatabase() override;

    // The statement that finds one alert of the day for the filter, with its values in pValues; an empty
    // text when both id lists are empty.
    static QString GetAlertMsgDaySql(const QStringList& alistDIDQZ, const QStringList& alistDIDWQ,
                                     const QList<int>& aType, const QDate& date, QVariantList* pValues);

    // Also for the memomotion store, which works on the same file on the same thread.
    // The file of the current user.
    QString DbPath() const;
    // Inserts the rows (time >= minTime when minTime is not 0) into a table, in one transaction.
    bool InsertRows(const char* szTable, const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint minTime,
                    const char* szSource);

    // The range of a total refresh, on an open connection. UndoUnfinishedRefresh: when a refresh of
    // strKey is recorded (one that ended between two pages, or the one that just failed), strDelete runs
    // with its "from" and the memomotion type as values, removing the rows it stored, and the record goes.
    // RecordRefreshFrom: the "from" of the refresh that starts. ClearRefreshFrom ends a refresh that
    // succeeded.
    static bool UndoUnfinishedRefresh(CAlertMsgDbConnection& db, const QString& strKey, const QString& strDelete);
    static bool RecordRefreshFrom(CAlertMsgDbConnection& db, const QString& strKey, qint64 i64From);
    void ClearRefreshFrom(const QString& strKey);
    // Moves the paging on to the page after a full one, which brought i64Chars characters of reply text and
    // whose oldest kept time is uiOldest: the paging counts what the page brought and takes the next page's
    // "to". False (logged) when that "to" does not go back before the one asked last (a server that answers
    // outside the asked range would otherwise be asked for the same page for ever), or the pages so far
    // brought DEF_ALERTMSG_MAX_ALERTS alerts or DEF_ALERTMSG_MAX_LIST_CHARS characters.
    static bool AdvancePaging(STRU_QZLOGIC_ALERTMSG_PAGING& paging, const STRU_QZLOGIC_ALERTMSG_PAGE& page,
                              qint64 i64Chars, uint uiOldest);
    // A full page must tell where the next, older page starts (uiOldest not 0): ending at one that does
    // not would take the rest of the range as fetched. False (logged) for such a page.
    static bool FullPageHasOldest(bool bFull, uint uiOldest);
    // Drops the rows or deleted-list entries whose time lies outside the range of the page that brought
    // them (the range the readers took the page's oldest time from).
    static void KeepInRange(QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, const STRU_QZLOGIC_ALERTMSG_PAGE& page);
    static void KeepInRange(QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& entries, const STRU_QZLOGIC_ALERTMSG_PAGE& page);
    // Keeps of a page's rows (alerts or deleted-list entries) no more than DEF_ALERTMSG_PAGE_ROWS, the newest:
    // when there are more, those below the cut go (logged), and so do the rows of the second it falls in when
    // that second goes on past the cut, unless it is the page's newest: a second that alone holds more than a
    // page is kept whole, since time cannot split it. Returns the oldest time of the page for the paging (the
    // next page ends a second before it): the later of uiOldest and the oldest second kept, or of uiOldest and
    // the second after the cut when the cut's second went.
    template <typename Row>
    static uint KeepAskedRows(QList<Row>& rows, uint uiOldest);

signals:
    void signal_decodeAlertImageResult(QString astrImgUrl, int aiResult, QImage aoImg);
    void signal_decodeAlertVideoResult(QString astrImgUrl, int aiResult, QString astrLocalPath);
    void signal_updatetotalSendHttpGetNewAlertMsg(int aiDeviceType, QString astrFrom, QString astrTo,
                                                  QString astrLimit);
    void signal_updatetotalCompeleteResult(int aiResult);
    void signal_updateonedaySendHttpGetDelOrNewMsg(int aiDeviceType, QString astrFrom, QString astrTo,
                                                   QString astrLimit, QDate aoDate);
    void signal_updateonedayCompeleteResult(int aiResult, QDate aDate);
    void signal_OnGetAllAlertMsgListResult(typeAlertMsgInfo aAlertMsgList);
    void signal_OnGetAllAlertMsgDateResult(QList<QDate> alistDate);

public slots:
    // The user whose file every later operation opens.
    void slot_SetUserId(qint64 ai64UserId);
    void slot_decodeAlertImage(QString astrUrl, QString astrPassword, uint auiImageExpire, int aiResult,
                               QByteArray aobyteImge);
    void slot_decodeAlertVideo(QString astrUrl, QString astrPassword, QString astrLocalPath, uint auiVideoExpire,
                               int aiResult, QByteArray aobyteVideo);
    void slot_updatetotalGetNew(int aiDeviceType);
    void slot_updatetotalSendHttpGetNewAlertMsgResult(int aiDeviceType, QString astrJson, QString astrFrom);
    void slot_updateonedayDatabase(int aiDeviceType, QDate aoDate);
    void slot_updateonedaySendHttpGetDelOrNewMsgResult(int aiDeviceType, QString astrJson, QDate aDate,
                                                       QString astrFrom);
    void slot_GetAllAlertMsgList(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType, QDate aoDate);
    void slot_GetAllAlertMsgDate(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType);
    void slot_SetAlertMsgWatched(QString astrDID, uint auiTime, int aiType);

private:
    // The total start, also of a refresh restarted after the expiry purge (which keeps its purge guard).
    void StartTotal(int aiDeviceType);
    // Ends a failed total refresh: its stored rows go, the stage reports failure.
    void FailTotal(int aiDeviceType);

    bool InsertAlertMsg(int aiDeviceType, const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint minTime);
    // pbExpired: the earliest positive clip expiry of the table is not after now.
    bool IsAlertMsgVideoExpired(int aiDeviceType, bool* pbExpired);
    bool DeleteAllAlertMsg(int aiDeviceType);
    void DealOneDayResultQZ(const QString& astrJson, const QDate& date, const QString& astrFrom);
    void DealOneDayResultWQ(const QString& astrJson, const QDate& date, const QString& astrFrom);
    bool InsertAlertMsgOneDayQZ(const QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& entries, uint minTime);
    bool InsertAlertMsgOneDayWQ(const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows);
    bool DeleteOneDayQZ(const QDate& date);
    bool DeleteOneDayWQ(const QDate& date);
    qint64 m_i64UserId = 0;
    // Kinds whose running total refresh has already purged expired alerts once.
    QSet<int> m_setPurged;
    // The paging of each kind's running refresh and reconcile.
    QMap<int, STRU_QZLOGIC_ALERTMSG_PAGING> m_mapTotalPaging;
    QMap<int, STRU_QZLOGIC_ALERTMSG_PAGING> m_mapOneDayPaging;
};
