#include "LogicMemomotionDataBase.h"

#include <QDateTime>
#include <QSqlQuery>

#include "AlertMsgDbConnection.h"
#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgFun.h"

namespace {

const char* const kOwnTable = "alarm_orbo";
const char* const kOneDayTable = "alarm_orbo_one";
const char* const kMemomotionType = "10";
const char* const kLimit = "100";
const int kOk = 4;
const int kFailed = 16;
// Days that memomotion items stay, today included.
const int kKeepDays = 3;

const char* const kCreateTable =
    "create table IF NOT EXISTS %1 (id integer primary key autoincrement, deviceId text, type text,isMessageType "
    "text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,video_pwd text,pic_pwd "
    "text,timeOriginal text)";

QString Sql(const char* szStatement, const char* szTable) {
    return QString::fromLatin1(szStatement).arg(QString::fromLatin1(szTable));
}

QString Text(qint64 i64Value) {
    return QString::number(i64Value);
}

qint64 StartOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

qint64 EndOfDay(const QDate& date) {
    return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch();
}

}  // namespace

CLogicMemomotionDataBase::CLogicMemomotionDataBase(CLogicAlertMsgDatabase* pAlertDatabase, QObject* pParent)
    : QObject(pParent), m_pAlertDatabase(pAlertDatabase) {}

void CLogicMemomotionDataBase::slot_updatetotalMemomotionGetNew() {
    m_bPurged = false;
    StartTotal();
}

void CLogicMemomotionDataBase::StartTotal() {
    const qint64 i64Trim = StartOfDay(QDate::currentDate().addDays(-(kKeepDays - 1)));
    qint64 i64From = i64Trim;
    bool bOk = false;
    {
        CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(),
                                 "CLogicMemomotionDataBase::slot_updatetotalMemomotionGetNew");
        if (db.IsOpen() && db.Exec(Sql(kCreateTable, kOwnTable)) &&
            db.Exec(Sql("delete from  %1  where time <= ? and type = ?", kOwnTable),
                    {Text(i64Trim), QString::fromLatin1(kMemomotionType)})) {
            QSqlQuery query(db.Database());
            bOk = db.Exec(query, Sql("select time from  %1  where type = ? order by time desc limit 0,1", kOwnTable),
                          {QString::fromLatin1(kMemomotionType)});
            bool bNumber = false;
            const qint64 i64Latest = bOk && query.next() ? query.value(0).toString().toLongLong(&bNumber) : 0;
            if (bNumber) {
                i64From = i64Latest + 1;
            }
        }
    }
    if (!bOk) {
        emit signal_updatetotalMemomotionCompeleteResult(kFailed);
        return;
    }
    emit signal_updatetotalMemomotionSendHttpGetNew(Text(i64From), Text(QDateTime::currentSecsSinceEpoch()),
                                                    QString::fromLatin1(kLimit));
}

void CLogicMemomotionDataBase::FailTotal(const QString& astrFrom) {
    // The pages stored so far are newer than the failed one: they go, so the next refresh asks again
    // from the same time.
    {
        CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::FailTotal");
        if (db.IsOpen()) {
            db.Exec(Sql("delete from %1 where time >= ? and type = ?", kOwnTable),
                    {astrFrom, QString::fromLatin1(kMemomotionType)});
        }
    }
    emit signal_updatetotalMemomotionCompeleteResult(kFailed);
}

void CLogicMemomotionDataBase::slot_updatetotalMemomotionSendHttpGetNewResult(QString astrJson, QString astrFrom) {
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    if (!CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(astrJson, rows, uiOldest)) {
        FailTotal(astrFrom);
        return;
    }
    if (rows.size() >= DEF_ALERTMSG_PAGE_ROWS && uiOldest > 0) {
        if (!m_pAlertDatabase->InsertRows(kOwnTable, rows, uiOldest, "CLogicMemomotionDataBase::InsertMemomotion")) {
            FailTotal(astrFrom);
            return;
        }
        emit signal_updatetotalMemomotionSendHttpGetNew(astrFrom, Text(qint64(uiOldest) - 1),
                                                        QString::fromLatin1(kLimit));
        return;
    }
    bool bExpired = false;
    if (!m_pAlertDatabase->InsertRows(kOwnTable, rows, 0, "CLogicMemomotionDataBase::InsertMemomotion") ||
        !IsMemomotionVideoExpired(&bExpired)) {
        FailTotal(astrFrom);
        return;
    }
    // Expired addresses: fetched again once per refresh, so items already void on arrival cannot loop.
    if (bExpired && !m_bPurged) {
        m_bPurged = true;
        if (!DeleteAllMemomotion()) {
            emit signal_updatetotalMemomotionCompeleteResult(kFailed);
            return;
        }
        StartTotal();
        return;
    }
    emit signal_updatetotalMemomotionCompeleteResult(kOk);
}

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
        const qulonglong uiExpire = query.value(0).toString().toULongLong(&bNumber);
        *pbExpired = bNumber && uiExpire <= qulonglong(QDateTime::currentSecsSinceEpoch());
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
        bOk = db.IsOpen() && db.Exec(Sql(kCreateTable, kOneDayTable)) && db.Exec(Sql("delete from %1", kOneDayTable));
    }
    if (!bOk) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aoDate);
        return;
    }
    emit signal_updateonedayMemomotionSendHttpGetNew(Text(StartOfDay(aoDate)), Text(EndOfDay(aoDate)),
                                                     QString::fromLatin1(kLimit), aoDate);
}

void CLogicMemomotionDataBase::slot_updateonedayMemomotionSendHttpGetNewResult(QString astrJson, QDate aDate,
                                                                               QString astrFrom) {
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    if (!CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(astrJson, rows, uiOldest)) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aDate);
        return;
    }
    const bool bFull = rows.size() >= DEF_ALERTMSG_PAGE_ROWS && uiOldest > 0;
    if (!m_pAlertDatabase->InsertRows(kOneDayTable, rows, bFull ? uiOldest : 0,
                                      "CLogicMemomotionDataBase::InsertMemomotionOneDay")) {
        emit signal_updateonedayMemomotionCompeleteResult(kFailed, aDate);
        return;
    }
    if (bFull) {
        emit signal_updateonedayMemomotionSendHttpGetNew(astrFrom, Text(qint64(uiOldest) - 1),
                                                         QString::fromLatin1(kLimit), aDate);
        return;
    }
    emit signal_updateonedayMemomotionCompeleteResult(DeleteOneDayMemomotion(aDate) ? kOk : kFailed, aDate);
}

bool CLogicMemomotionDataBase::DeleteOneDayMemomotion(const QDate& date) {
    // A stored item of the day stays when the day's list has one of the same camera and time.
    CAlertMsgDbConnection db(m_pAlertDatabase->DbPath(), "CLogicMemomotionDataBase::DeleteOneDayMemomotion");
    return db.IsOpen() &&
           db.Exec(QStringLiteral("delete from alarm_orbo where not exists (select * from alarm_orbo_one b where "
                                  "alarm_orbo.deviceId = b.deviceId and b.time = alarm_orbo.time) and time between ? "
                                  "and ? and type=?"),
                   {Text(StartOfDay(date)), Text(EndOfDay(date)), QString::fromLatin1(kMemomotionType)});
}
