/*
 * Keeps the stored memomotion rows in line with the server's list in two flows, each alternating
 * between database work here and a list request that is sent by signal and answered through a
 * slot. The total refresh trims old rows, asks for what is newer than the latest stored row and
 * stores page after page, walking back in time from now towards a fixed "from". The one-day
 * reconcile collects a day's list in a side table the same way, then deletes the stored rows that
 * the list lacks. Each flow keeps its paging in a member between request and reply, so two runs of
 * the same flow must not overlap.
 */
#include "LogicMemomotionDataBase.h"

#include <QDateTime>
#include <QSqlQuery>

#include "AlertMsgDbConnection.h"
#include "GlobalClock.h"
#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgFun.h"

namespace {

const char* const kOwnTable = "alarm_orbo";
// The key of the memomotion refresh's recorded "from", and the rows it stored.
const char* const kRefreshKey = "memomotion";
const char* const kDeleteRefreshed = "delete from %1 where time >= ? and type = ?";
// Holds the list of the day being reconciled. It is emptied when a reconcile starts, so rows left
// by a failed one are not taken for part of the next list.
const char* const kOneDayTable = "alarm_orbo_one";
const char* const kMemomotionType = "10";
const char* const kLimit = "100";
const int kOk = 4;
const int kFailed = 16;
// Days that memomotion items stay, today included.
const int kKeepDays = 3;

// Serves both tables. time and videoExpire are text, so SQLite compares and sorts them as strings;
// this equals the numeric order only while the values have the same number of digits, as seconds
// since 1970 do (ten digits until 2286).
const char* const kCreateTable =
    "create table IF NOT EXISTS %1 (id integer primary key autoincrement, deviceId text, type text,isMessageType "
    "text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,video_pwd text,pic_pwd "
    "text,timeOriginal text)";

// Only the table name is filled in here, because SQL cannot bind a name; the ? marks stay for the
// bound values.
QString Sql(const char* szStatement, const char* szTable) {
    return QString::fromLatin1(szStatement).arg(QString::fromLatin1(szTable));
}

QString Text(qint64 i64Value) {
    return QString::number(i64Value);
}

qint64 NowSeconds() {
    return globalGetCurrentMSecsSinceEpoch() / 1000;
}

QDate Today() {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
}

// Both day bounds are in local time and belong to the day, so a period built from them is
// inclusive at each end.
qint64 StartOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

qint64 EndOfDay(const QDate& date) {
    return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch();
}

}  // namespace

CLogicMemomotionDataBase::CLogicMemomotionDataBase(CLogicAlertMsgDatabase* pAlertDatabase, QObject* pParent)
    : QObject(pParent), m_pAlertDatabase(pAlertDatabase) {}

// Only this entry resets the purge mark. The restart after a purge calls StartTotal directly and
// so keeps the mark set.
void CLogicMemomotionDataBase::slot_updatetotalMemomotionGetNew() {
    m_bPurged = false;
    StartTotal();
}

void CLogicMemomotionDataBase::StartTotal() {
    // With three days kept, a refresh on the 10th trims at the 8th, 00:00: today and the two days
    // before it stay.
    const qint64 i64Trim = StartOfDay(Today().addDays(-(kKeepDays - 1)));
    qint64 i64From = i64Trim;
    bool bOk = false;
    {
        CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(),
                                 "CLogicMemomotionDataBase::slot_updatetotalMemomotionGetNew");
        // The order matters: the rows of an interrupted refresh must be gone before the latest
        // time is read. Otherwise the new "from" would start after them, and the older pages that
        // were never fetched would stay missing.
        if (db.IsOpen() && db.Exec(Sql(kCreateTable, kOwnTable)) &&
            db.Exec(Sql("delete from  %1  where time <= ? and type = ?", kOwnTable),
                    {Text(i64Trim), QString::fromLatin1(kMemomotionType)}) &&
            CLogicAlertMsgDatabase::UndoUnfinishedRefresh(db, QLatin1String(kRefreshKey),
                                                          Sql(kDeleteRefreshed, kOwnTable))) {
            // Declared after db and therefore destroyed before it: Qt expects no query to be left
            // when its connection is removed.
            QSqlQuery query(db.Database());
            bOk = db.Exec(query, Sql("select time from  %1  where type = ? order by time desc limit 0,1", kOwnTable),
                          {QString::fromLatin1(kMemomotionType)});
            bool bNumber = false;
            // Without a stored row, or with a time that is not a number, bNumber stays false and
            // the refresh starts at the trim time. With a latest row at 1700000000 it starts at
            // 1700000001, so that row is not fetched twice.
            const qint64 i64Latest = bOk && query.next() ? query.value(0).toString().toLongLong(&bNumber) : 0;
            if (bNumber) {
                i64From = i64Latest + 1;
            }
            // Ends the select before the next statement writes through the same connection.
            query.finish();
            // Recorded before the first request, so that a refresh cut short at any later point
            // can be undone from this time.
            bOk = bOk && CLogicAlertMsgDatabase::RecordRefreshFrom(db, QLatin1String(kRefreshKey), i64From);
        }
    }
    if (!bOk) {
        emit signal_updatetotalMemomotionCompeleteResult(kFailed);
        return;
    }
    // A fresh paging, so nothing counted for an earlier refresh carries over; its upper end is the
    // time of this start.
    m_totalPaging = STRU_QZLOGIC_ALERTMSG_PAGING{NowSeconds()};
    emit signal_updatetotalMemomotionSendHttpGetNew(Text(i64From), Text(m_totalPaging.to),
                                                    QString::fromLatin1(kLimit));
}

void CLogicMemomotionDataBase::FailTotal() {
    // The pages stored so far are newer than the failed one: they go, so the next refresh asks again
    // from the same time.
    {
        CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::FailTotal");
        // If the file cannot be opened, the failure is still reported; the recorded "from" then
        // stays in the file and the next StartTotal undoes the rows.
        if (db.IsOpen()) {
            CLogicAlertMsgDatabase::UndoUnfinishedRefresh(db, QLatin1String(kRefreshKey),
                                                          Sql(kDeleteRefreshed, kOwnTable));
        }
    }
    emit signal_updatetotalMemomotionCompeleteResult(kFailed);
}

void CLogicMemomotionDataBase::slot_updatetotalMemomotionSendHttpGetNewResult(QString astrJson, QString astrFrom) {
    const qint64 i64From = astrFrom.toLongLong();
    STRU_QZLOGIC_ALERTMSG_PAGE page{i64From, m_totalPaging.to};
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    const bool bRead = CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(astrJson, rows, uiOldest, &page);
    // A page with fewer elements than this is taken as the last one; a full page may have older
    // items behind it.
    const bool bFull = page.elements >= DEF_ALERTMSG_PAGE_ROWS;
    if (!bRead || !CLogicAlertMsgDatabase::FullPageHasOldest(bFull, uiOldest)) {
        FailTotal();
        return;
    }
    CLogicAlertMsgDatabase::KeepInRange(rows, page);
    uiOldest = CLogicAlertMsgDatabase::KeepAskedRows(rows, uiOldest);
    // For example, with "from" 1000 and an oldest kept time of 1500, the next request asks for
    // 1000 to 1499. Once the oldest time reaches "from", nothing older is wanted and the page is
    // handled as the last.
    if (bFull && qint64(uiOldest) > i64From) {
        if (!CLogicAlertMsgDatabase::AdvancePaging(m_totalPaging, page, astrJson.size(), uiOldest) ||
            !m_pAlertDatabase->InsertRows(kOwnTable, rows, uiOldest, "CLogicMemomotionDataBase::InsertMemomotion")) {
            FailTotal();
            return;
        }
        emit signal_updatetotalMemomotionSendHttpGetNew(astrFrom, Text(qint64(uiOldest) - 1),
                                                        QString::fromLatin1(kLimit));
        return;
    }
    bool bExpired = false;
    // The last page is stored with 0 in place of an oldest time. Expiry is checked only now, over
    // the rows of all pages and those stored earlier.
    if (!m_pAlertDatabase->InsertRows(kOwnTable, rows, 0, "CLogicMemomotionDataBase::InsertMemomotion") ||
        !IsMemomotionVideoExpired(&bExpired)) {
        FailTotal();
        return;
    }
    // Expired addresses: fetched again once per refresh, so items already void on arrival cannot loop.
    if (bExpired && !m_bPurged) {
        m_bPurged = true;
        if (!DeleteAllMemomotion()) {
            emit signal_updatetotalMemomotionCompeleteResult(kFailed);
            return;
        }
        // With all memomotion rows deleted, StartTotal finds no latest time and fetches the whole
        // kept period again.
        StartTotal();
        return;
    }
    // Only a completed refresh drops its recorded "from"; if it stayed, the next start would
    // delete the rows just stored.
    m_pAlertDatabase->ClearRefreshFrom(QLatin1String(kRefreshKey));
    emit signal_updatetotalMemomotionCompeleteResult(kOk);
}

// The return value tells whether the check could be made, and *pbExpired holds its answer. No row
// with a positive expiry counts as not expired.
bool CLogicMemomotionDataBase::IsMemomotionVideoExpired(bool* pbExpired) {
    *pbExpired = false;
    CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::IsMemomotionVideoExpired");
    if (!db.IsOpen()) {
        return false;
    }
    QSqlQuery query(db.Database());
    if (!db.Exec(query,
                 Sql("select videoExpire from %1 where videoExpire>0 and type = ? order by videoExpire asc limit 0,1 ",
                     kOwnTable),
                 {QString::fromLatin1(kMemomotionType)})) {
        return false;
    }
    if (query.next()) {
        bool bNumber = false;
        // An expiry equal to the current second already counts as expired; a text that is not a
        // number does not.
        const qulonglong uiExpire = query.value(0).toString().toULongLong(&bNumber);
        *pbExpired = bNumber && uiExpire <= qulonglong(NowSeconds());
    }
    return true;
}

bool CLogicMemomotionDataBase::DeleteAllMemomotion() {
    CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::DeleteAllMemomotion");
    return db.IsOpen() &&
           db.Exec(Sql("delete from %1 where type = ?", kOwnTable), {QString::fromLatin1(kMemomotionType)});
}

void CLogicMemomotionDataBase::slot_updateonedayMemomotionDatabase(QDate aoDate) {
    bool bOk = false;
    {
        CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(),
                                 "CLogicMemomotionDataBase::slot_updateonedayMemomotionDatabase");
        // The whole side table is emptied, without a filter by day, because it holds one day's
        // list at a time.
        bOk = db.IsOpen() && db.Exec(Sql(kCreateTable, kOneDayTable)) && db.Exec(Sql("delete from %1", kOneDayTable));
    }
    if (!bOk) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aoDate);
        return;
    }
    m_oneDayPaging = STRU_QZLOGIC_ALERTMSG_PAGING{EndOfDay(aoDate)};
    emit signal_updateonedayMemomotionSendHttpGetNew(Text(StartOfDay(aoDate)), Text(m_oneDayPaging.to),
                                                     QString::fromLatin1(kLimit), aoDate);
}

void CLogicMemomotionDataBase::slot_updateonedayMemomotionSendHttpGetNewResult(QString astrJson, QDate aDate,
                                                                               QString astrFrom) {
    const qint64 i64From = astrFrom.toLongLong();
    STRU_QZLOGIC_ALERTMSG_PAGE page{i64From, m_oneDayPaging.to};
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    const bool bRead = CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(astrJson, rows, uiOldest, &page);
    // A partial list of the day would remove the items it does not hold.
    const bool bFull = page.elements >= DEF_ALERTMSG_PAGE_ROWS;
    // A failure on any page ends the reconcile before DeleteOneDayMemomotion runs, so the stored
    // rows of the day stay untouched and nothing needs to be undone.
    if (!bRead || !CLogicAlertMsgDatabase::FullPageHasOldest(bFull, uiOldest)) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aDate);
        return;
    }
    CLogicAlertMsgDatabase::KeepInRange(rows, page);
    uiOldest = CLogicAlertMsgDatabase::KeepAskedRows(rows, uiOldest);
    const bool bNext = bFull && qint64(uiOldest) > i64From;
    // The paging advances only when another page follows; the last page skips that check and is
    // stored with 0 as its oldest time.
    if ((bNext && !CLogicAlertMsgDatabase::AdvancePaging(m_oneDayPaging, page, astrJson.size(), uiOldest)) ||
        !m_pAlertDatabase->InsertRows(kOneDayTable, rows, bNext ? uiOldest : 0,
                                      "CLogicMemomotionDataBase::InsertMemomotionOneDay")) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aDate);
        return;
    }
    if (bNext) {
        emit signal_updateonedayMemomotionSendHttpGetNew(astrFrom, Text(qint64(uiOldest) - 1),
                                                         QString::fromLatin1(kLimit), aDate);
        return;
    }
    // Reached only when the day's list is complete in the side table, which the deletion relies
    // on.
    emit signal_updateonedayMemomotionCompeleteResult(DeleteOneDayMemomotion(aDate) ? kOk : kFailed, aDate);
}

bool CLogicMemomotionDataBase::DeleteOneDayMemomotion(const QDate& date) {
    // A stored item of the day stays when the day's list has one of the same camera and time.
    CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::DeleteOneDayMemomotion");
    // This only removes: an item that is in the list but not in the stored table is not added. An
    // empty list removes all memomotion rows of the day, while the type condition spares the other
    // alerts in the table.
    return db.IsOpen() &&
           db.Exec(QStringLiteral("delete from alarm_orbo where not exists (select * from alarm_orbo_one b where "
                                  "alarm_orbo.deviceId = b.deviceId and b.time = alarm_orbo.time) and time between ? "
                                  "and ? and type=?"),
                   {Text(StartOfDay(date)), Text(EndOfDay(date)), QString::fromLatin1(kMemomotionType)});
}
