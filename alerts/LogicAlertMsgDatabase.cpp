/*
 * Keeps a user's alerts in SQLite and turns downloaded encrypted media into pictures and clips.
 * The total refresh trims the table, asks by signal for everything after the newest stored alert
 * and stores page after page, newest first, until the range is covered. The one-day reconcile
 * collects a day's server list in a side table and then deletes stored alerts by comparing the
 * two. Between pages the state lives in one paging entry per server, so a start slot has to run
 * before its result slot. A total refresh also leaves its start in alarm_refresh until it
 * succeeds, which lets a later start undo what an interrupted one stored.
 */
#include "LogicAlertMsgDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <limits>

#include "AlertMsgDbConnection.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "LogicAlertMsgFun.h"
#include "NetworkPicture.h"
#include "SaveFile.h"
#include "SqliteStore.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";

// Result codes of the stages.
const int kOwnOk = 4;
const int kPartnerOk = 8;
const int kOwnFail = 16;
const int kPartnerFail = 32;
// Memomotion rows share the own table and are kept apart by this type.
const char* const kMemomotionType = "10";
// Panorama alerts are not counted for the calendar when every type is chosen.
const char* const kPanoramaType = "6";
const char* const kLimit = "100";

// Encrypted media: 4 leading bytes that are not part of the ciphertext.
const int kMediaHeaderBytes = 4;

// All columns but id are text, times included, so SQLite orders and compares them character by
// character. That agrees with the numeric order only between numbers of equal length: "999999999"
// sorts after "1000000000". The list query reads these columns by position, so their order here
// must not change on its own.
const char* const kCreateAlertTable =
    "create table IF NOT EXISTS %1 (id integer primary key autoincrement, deviceId text, type text,isMessageType "
    "text,time text,msg text, videoUrl text,videoExpire text, videoImageUrl text,video_pwd text,pic_pwd "
    "text,timeOriginal text)";
// Nothing here is unique: marking an alert twice stores two rows. The readers ask with "exists",
// so a second mark changes no answer.
const char* const kCreateWatchedTable =
    "create table IF NOT EXISTS alarm_list_read_new (id integer primary key autoincrement,deviceId text, type "
    "text,time text)";
// The list, the calendar's day statements, the trim and the newest stored alert all select by time: without
// this index each of them reads the whole table.
const char* const kCreateTimeIndex = "create index IF NOT EXISTS %1_time on %1(time)";
// The watched flag is looked up for every listed alert: without this index each lookup scans every mark.
const char* const kCreateWatchedIndex =
    "create index IF NOT EXISTS alarm_list_read_new_alert on alarm_list_read_new(deviceId, time, type)";
// The "from" of each total refresh under way, by table (or "memomotion"), from its start to its end.
const char* const kCreateRefreshTable =
    "create table IF NOT EXISTS alarm_refresh (kind text primary key, fromTime text)";
// The alerts a total refresh stored: from its "from" on, memomotion rows excepted.
const char* const kDeleteRefreshedAlerts = "delete from %1 where time >= ? and type != ?";
// The placeholders stand in the order in which InsertRows builds its values; a column added here
// needs its value at the same place there.
const char* const kInsertAlert =
    "insert into %1(id,deviceId,type,isMessageType,time,msg,videoUrl,videoExpire,videoImageUrl,video_pwd,pic_pwd,"
    "timeOriginal) values (null,:deviceId,:type,:isMessageType,:time,:msg,:videoUrl,:videoExpire,:videoImageUrl,"
    ":video_pwd,:pic_pwd,:timeOriginal)";
// The list's statement: the rows of the chosen servers (%1, their union), each with its watched flag,
// looked up within the statement rather than by a statement per row.
const char* const kListWithWatched =
    "select a.*, exists (select 1 from alarm_list_read_new w where w.deviceId = a.deviceId and w.time = a.time and "
    "w.type = a.type) from (%1) a order by a.time desc";

// Any device type other than Morrow falls to the own server's table. OneDayTable and TotalResult
// choose the same way, so the tables and the result code of one call belong together.
const char* AlertTable(int aiDeviceType) {
    return aiDeviceType == enum_device_type_Morrow ? "alarm_rw" : "alarm_orbo";
}
const char* OneDayTable(int aiDeviceType) {
    return aiDeviceType == enum_device_type_Morrow ? "alarm_rw_one" : "alarm_orbo_one";
}
// Gives the single bit that the controller records for this server; the one-day reconcile uses it
// as well when its start fails.
int TotalResult(int aiDeviceType, bool bOk) {
    if (aiDeviceType == enum_device_type_Morrow) {
        return bOk ? kPartnerOk : kPartnerFail;
    }
    return bOk ? kOwnOk : kOwnFail;
}

// Fills in the table name, which SQLite cannot take as a bound value. Every %1 is replaced at
// once: the index statement becomes "alarm_rw_time on alarm_rw(time)".
QString Sql(const char* szStatement, const char* szTable) {
    return QString::fromLatin1(szStatement).arg(QLatin1String(szTable));
}

QString Text(qint64 i64Value) {
    return QString::number(i64Value);
}

// Whole seconds, cut off and not rounded: 1999 ms gives 1. Ranges, expiry times and stored alert
// times are all compared in this unit.
qint64 NowSeconds() {
    return globalGetCurrentMSecsSinceEpoch() / 1000;
}

// The calendar day in the local time zone, as are StartOfDay and EndOfDay; the three have to
// agree, or alerts near midnight would land on the wrong day.
QDate Today() {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
}

qint64 StartOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

// The last second that still belongs to the day. The queries use "between", which includes both
// ends, so neighbouring days neither overlap nor leave a gap.
qint64 EndOfDay(const QDate& date) {
    return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch();
}

// Start of the oldest day that is kept: alerts and watched marks at or before it go.
qint64 TrimSecond() {
    // Today counts as one of the kept days, hence the minus 1. With 7 days to keep, for example,
    // and today the 10th, it goes back 6 days to 00:00 on the 4th.
    return StartOfDay(Today().addDays(-(DEF_ALERTMSG_KEEP_DAYS - 1)));
}

// Rows whose time lies outside the range they were asked for (a camera clock at 1970, a time far ahead, one
// that the reader could not read) are not stored: the newest stored time decides where the next refresh
// starts, and the stored times are compared as ten-digit text.
template <typename Row>
void KeepRowsInRange(QList<Row>& rows, const STRU_QZLOGIC_ALERTMSG_PAGE& page) {
    const qsizetype iDropped = rows.removeIf([&page](const Row& row) { return !page.Contains(row.time); });
    if (iDropped > 0) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::KeepInRange",
               "%lld rows outside the asked range %lld-%lld are dropped", static_cast<long long>(iDropped),
               static_cast<long long>(page.from), static_cast<long long>(page.to));
    }
}

// Creates the table without the time index. The one-day tables get along with this, as they are
// emptied at each start of a reconcile.
bool CreateAlertTable(CAlertMsgDbConnection& db, const char* szTable) {
    return db.Exec(Sql(kCreateAlertTable, szTable));
}

// An alert table of a server (alarm_orbo, alarm_rw) with its index on time.
bool CreateServerTable(CAlertMsgDbConnection& db, const char* szTable) {
    return CreateAlertTable(db, szTable) && db.Exec(Sql(kCreateTimeIndex, szTable));
}

bool CreateWatchedTable(CAlertMsgDbConnection& db) {
    return db.Exec(QString::fromLatin1(kCreateWatchedTable)) && db.Exec(QString::fromLatin1(kCreateWatchedIndex));
}

// "(?,?,...)" with one placeholder per value, the values appended to pValues.
QString Placeholders(const QStringList& listValues, QVariantList* pValues) {
    // An empty list would give "()", so callers check for that first. The values are appended in
    // the order of their question marks, and a caller that adds more conditions must append its
    // own values in the order of the text too.
    QString text = QStringLiteral("(");
    for (int i = 0; i < listValues.size(); ++i) {
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        pValues->append(listValues[i]);
    }
    return text + QLatin1Char(')');
}

// The type codes as text, or an empty list when a 0 in them stands for every type.
QStringList TypeList(const QList<int>& aType) {
    // {2, 5} gives "2", "5", while {2, 0} gives an empty list, meaning no condition on the type.
    // An empty input would give the same result, so the query slots answer a request without types
    // before they come here.
    QStringList list;
    for (int iType : aType) {
        if (iType == 0) {
            return QStringList();
        }
        list << QString::number(iType);
    }
    return list;
}

// "select * from <table> where deviceId in (...) and time between ? and ?<type clause>" with its values.
QString ServerStatement(const char* szTable, const QStringList& listIds, const QDate& date,
                        const QStringList& listTypes, bool bExcludePanorama, QVariantList* pValues) {
    // Two ids and one type give "select * from alarm_rw where deviceId in (?,?) and time between ?
    // and ? and type in (?)" with five values: the ids, the start and end of the day, the type.
    // Each piece of text and its values are added together, so several statements can be joined
    // while sharing one value list.
    QString sql = QStringLiteral("select * from %1 where deviceId in ").arg(QLatin1String(szTable));
    sql += Placeholders(listIds, pValues);
    sql += QStringLiteral(" and time between ? and ?");
    pValues->append(Text(StartOfDay(date)));
    pValues->append(Text(EndOfDay(date)));
    // Explicitly chosen types win: panorama alerts are left out only when no type condition
    // exists, so a user who picks that type still finds its days.
    if (!listTypes.isEmpty()) {
        sql += QStringLiteral(" and type in ") + Placeholders(listTypes, pValues);
    } else if (bExcludePanorama) {
        sql += QStringLiteral(" and type != ?");
        pValues->append(QString::fromLatin1(kPanoramaType));
    }
    return sql;
}

// A stored picture text: empty gives no entry; one with "," is split at every "," (empty parts kept).
QStringList SplitStored(const QString& strText) {
    if (strText.isEmpty()) {
        return QStringList();
    }
    // Keeping the empty parts leaves every later entry at its index: "a,,b" gives three entries,
    // with b still at index 2.
    return strText.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

// Both id lists and the types are needed: the tables every query reads exist from the first use on.
bool CreateQueryTables(CAlertMsgDbConnection& db) {
    // A select on a missing table fails as a whole. Creating both server tables and the marks
    // first lets a query run before any refresh has stored something.
    return CreateServerTable(db, "alarm_orbo") && CreateServerTable(db, "alarm_rw") && CreateWatchedTable(db);
}

}  // namespace

CLogicAlertMsgDatabase::CLogicAlertMsgDatabase(QObject* pParent) : QObject(pParent) {
    // These types travel as signal arguments between the worker and the main thread. A queued
    // connection can copy them only when they are registered under the names used in the signals.
    qRegisterMetaType<typeAlertMsgInfo>("typeAlertMsgInfo");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<QList<QDate>>("QList<QDate>");
}

CLogicAlertMsgDatabase::~CLogicAlertMsgDatabase() = default;

void CLogicAlertMsgDatabase::slot_SetUserId(qint64 ai64UserId) {
    // From here on DbPath names the new user's file. Paging entries are left alone, because the
    // start of a refresh or reconcile overwrites the entry of its server.
    m_i64UserId = ai64UserId;
    // Each sign-in checks the store once more (a file replaced while nobody was signed in).
    if (m_i64UserId != 0) {
        globalRecheckSqliteStore(DbPath());
    }
}

QString CLogicAlertMsgDatabase::DbPath() const {
    // Built anew for every connection and never kept, so the first connection opened after
    // slot_SetUserId already goes to the new user's file.
    return globalGetAlertMsgDbPath(m_i64UserId);
}

// ---- media ----------------------------------------------------------------------------------------------

void CLogicAlertMsgDatabase::slot_decodeAlertImage(QString astrUrl, QString astrPassword, uint auiImageExpire,
                                                   int aiResult, QByteArray aobyteImge) {
    // A failed download passes its own code on unchanged. The checks run from cheap to costly: the
    // download result, then the expiry, and only then decryption and decoding.
    if (aiResult != enum_alertmsg_media_ok) {
        emit signal_decodeAlertImageResult(astrUrl, aiResult, QImage());
        return;
    }
    // The expiry second itself already counts as expired, and so does an expiry of 0, because any
    // current time is at least 0.
    if (uint(NowSeconds()) >= auiImageExpire) {
        emit signal_decodeAlertImageResult(astrUrl, enum_alertmsg_media_expired, QImage());
        return;
    }
    // A body of 4 bytes or fewer leaves an empty ciphertext here. It needs no check of its own:
    // data that gives no picture ends as a null image and is reported as bad data, and so is the
    // noise left by a wrong password.
    QByteArray cipherText = aobyteImge.mid(kMediaHeaderBytes);
    QByteArray plain;
    globalAesDecrypt(cipherText, plain, astrPassword);
    const QImage image = globalDecodeNetworkPicture(plain);
    emit signal_decodeAlertImageResult(astrUrl, image.isNull() ? enum_alertmsg_media_baddata : enum_alertmsg_media_ok,
                                       image);
}

void CLogicAlertMsgDatabase::slot_decodeAlertVideo(QString astrUrl, QString astrPassword, QString astrLocalPath,
                                                   uint auiVideoExpire, int aiResult, QByteArray aobyteVideo) {
    // The same order of checks as for pictures. A failed download or an expired address returns
    // before the local path is touched, so a file already there stays.
    if (aiResult != enum_alertmsg_media_ok) {
        emit signal_decodeAlertVideoResult(astrUrl, aiResult, astrLocalPath);
        return;
    }
    if (uint(NowSeconds()) >= auiVideoExpire) {
        emit signal_decodeAlertVideoResult(astrUrl, enum_alertmsg_media_expired, astrLocalPath);
        return;
    }
    QByteArray cipherText = aobyteVideo.mid(kMediaHeaderBytes);
    QByteArray plain;
    globalAesDecrypt(cipherText, plain, astrPassword);
    // A wrong password (or a body without content) decrypts to noise: an MP4 file starts with its "ftyp"
    // box, whose type stands at byte 4.
    if (plain.size() < 8 || plain.mid(4, 4) != "ftyp") {
        // Also removes a file left at this path earlier, so that after a bad-data result no older
        // clip can be taken for this one.
        QFile::remove(astrLocalPath);
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::slot_decodeAlertVideo", "%s",
               "the decrypted clip is no MP4 file");
        emit signal_decodeAlertVideoResult(astrUrl, enum_alertmsg_media_baddata, astrLocalPath);
        return;
    }
    // The whole decryption is written, the zero fill of the last block included.
    CSaveFile file(astrLocalPath);
    bool bOk = file.open(QIODevice::WriteOnly);
    if (bOk) {
        // Restricts the file to its owner before any decrypted byte is written to it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A short write counts as a failure and skips Commit, so success needs both the full
        // length and the commit.
        bOk = file.write(plain) == plain.size() && file.Commit();
    }
    if (!bOk) {
        QFile::remove(astrLocalPath);
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::slot_decodeAlertVideo", "%s",
               "the clip file cannot be written");
    }
    emit signal_decodeAlertVideoResult(astrUrl, bOk ? enum_alertmsg_media_ok : enum_alertmsg_media_baddata,
                                       astrLocalPath);
}

// ---- total refresh --------------------------------------------------------------------------------------

void CLogicAlertMsgDatabase::slot_updatetotalGetNew(int aiDeviceType) {
    // Gives this refresh its one chance to delete and fetch again on expired addresses. The mark
    // is cleared here and not in StartTotal, because the restart after such a delete calls
    // StartTotal directly and must find the mark still set.
    m_setPurged.remove(aiDeviceType);
    StartTotal(aiDeviceType);
}

// Prepares the table, works out the range to ask for and requests its newest page. The inner block
// closes the connection before a signal is emitted.
void CLogicAlertMsgDatabase::StartTotal(int aiDeviceType) {
    const char* szTable = AlertTable(aiDeviceType);
    const qint64 i64Trim = TrimSecond();
    qint64 i64From = i64Trim;
    bool bOk = false;
    {
        CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_updatetotalGetNew");
        // The order matters. An interrupted refresh from 1700000000 may have stored only its
        // newest page, 1700005000 to 1700009000. Were the newest time read before that page is
        // undone, the next request would start at 1700009001 and the alerts below 1700005000 would
        // never arrive.
        if (db.IsOpen() && CreateServerTable(db, szTable) &&
            db.Exec(Sql("delete from  %1  where time <= ?", szTable), {Text(i64Trim)}) &&
            UndoUnfinishedRefresh(db, QLatin1String(szTable), Sql(kDeleteRefreshedAlerts, szTable))) {
            QSqlQuery query(db.Database());
            // Memomotion rows are skipped because they sit in the same table but are fetched
            // separately; a newer one would move the start past alerts that are still to come.
            bOk = db.Exec(query, Sql("select time from  %1  where type != ? order by time desc limit 0,1", szTable),
                          {QString::fromLatin1(kMemomotionType)});
            bool bNumber = false;
            // With no row, or a time that is no number, bNumber stays false and the range starts
            // at the trim second. Otherwise it starts one second after the newest alert, which is
            // already stored and would be stored twice if asked for again.
            const qint64 i64Latest = bOk && query.next() ? query.value(0).toString().toLongLong(&bNumber) : 0;
            if (bNumber) {
                i64From = i64Latest + 1;
            }
            query.finish();
            // Written before the first request, so that there is no moment at which pages are
            // stored without a note of where their refresh began.
            bOk = bOk && RecordRefreshFrom(db, QLatin1String(szTable), i64From);
        }
    }
    if (!bOk) {
        emit signal_updatetotalCompeleteResult(TotalResult(aiDeviceType, false));
        return;
    }
    const qint64 i64To = NowSeconds();
    // Fixes the upper end to the present second and starts the counters afresh. The entry's "to"
    // follows the pages downwards, while "from" is not kept here: it travels with the request and
    // comes back with the answer.
    m_mapTotalPaging.insert(aiDeviceType, STRU_QZLOGIC_ALERTMSG_PAGING{i64To});
    emit signal_updatetotalSendHttpGetNewAlertMsg(aiDeviceType, Text(i64From), Text(i64To),
                                                  QString::fromLatin1(kLimit));
}

// Deletes the rows of a refresh that never reached its end and returns true when there is none.
// strDelete must take two values, the recorded start and the memomotion type, in that order.
bool CLogicAlertMsgDatabase::UndoUnfinishedRefresh(CAlertMsgDbConnection& db, const QString& strKey,
                                                   const QString& strDelete) {
    QSqlQuery query(db.Database());
    if (!db.Exec(QString::fromLatin1(kCreateRefreshTable)) ||
        !db.Exec(query, QStringLiteral("select fromTime from alarm_refresh where kind = ?"), {strKey})) {
        return false;
    }
    if (!query.next()) {
        return true;
    }
    const QString strFrom = query.value(0).toString();
    query.finish();
    QZ_LOG(kLogName, enum_log_level_info, "CLogicAlertMsgDatabase::UndoUnfinishedRefresh",
           "the refresh of %s from %s is undone", qPrintable(strKey), qPrintable(strFrom));
    // Rows first, record second. If the first delete fails, or the program ends between the two,
    // the record is still there and the next start repeats the undo, which does no harm on rows
    // already gone.
    return db.Exec(strDelete, {strFrom, QString::fromLatin1(kMemomotionType)}) &&
           db.Exec(QStringLiteral("delete from alarm_refresh where kind = ?"), {strKey});
}

// The kind is the primary key, so "insert or replace" keeps a single start per table, and the
// latest one counts.
bool CLogicAlertMsgDatabase::RecordRefreshFrom(CAlertMsgDbConnection& db, const QString& strKey, qint64 i64From) {
    return db.Exec(QString::fromLatin1(kCreateRefreshTable)) &&
           db.Exec(QStringLiteral("insert or replace into alarm_refresh(kind, fromTime) values (?, ?)"),
                   {strKey, Text(i64From)});
}

void CLogicAlertMsgDatabase::ClearRefreshFrom(const QString& strKey) {
    // Should this fail, the next start merely fetches the refresh's alerts once more.
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::ClearRefreshFrom");
    if (db.IsOpen()) {
        db.Exec(QStringLiteral("delete from alarm_refresh where kind = ?"), {strKey});
    }
}

// Lowers the upper end for the next page and returns false when paging has to stop. An oldest time
// of 1700005000 under an end of 1700009000 gives the new end 1700004999. Callers treat false as a
// failure of the whole stage, not as a short but valid list.
bool CLogicAlertMsgDatabase::AdvancePaging(STRU_QZLOGIC_ALERTMSG_PAGING& paging, const STRU_QZLOGIC_ALERTMSG_PAGE& page,
                                           qint64 i64Chars, uint uiOldest) {
    const qint64 i64NextTo = qint64(uiOldest) - 1;
    // Each page has to end lower than the one before, otherwise the same request could repeat
    // without end.
    if (i64NextTo >= paging.to) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::AdvancePaging", "%s",
               "a full page does not go back in time");
        return false;
    }
    // Counts the elements as received, before rows are dropped, so that a server sending mostly
    // unusable rows still runs into the limits.
    paging.alerts += page.elements;
    paging.chars += i64Chars;
    if (paging.alerts >= DEF_ALERTMSG_MAX_ALERTS || paging.chars >= DEF_ALERTMSG_MAX_LIST_CHARS) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::AdvancePaging",
               "the list goes on past %lld alerts in %lld characters, down to %lld: it is not asked further",
               static_cast<long long>(paging.alerts), static_cast<long long>(paging.chars),
               static_cast<long long>(paging.to));
        return false;
    }
    paging.to = i64NextTo;
    return true;
}

template <typename Row>
uint CLogicAlertMsgDatabase::KeepAskedRows(QList<Row>& rows, uint uiOldest) {
    // Cuts a page that holds more rows than asked for and returns the time the next page continues
    // below. A page within the limit stays as it is.
    if (rows.size() <= DEF_ALERTMSG_PAGE_ROWS) {
        return uiOldest;
    }
    QList<uint> listTimes;
    listTimes.reserve(rows.size());
    for (const Row& row : rows) {
        listTimes.append(row.time);
    }
    std::sort(listTimes.begin(), listTimes.end(), std::greater<uint>());
    // Say 3 rows are asked. Times 90, 80, 70, 60 cut at 70 and keep three. With 90, 80, 70, 70, 60
    // the second 70 goes on past the cut, so rows from 71 on are kept and the next page, ending at
    // 70, brings that second whole. With 70, 70, 70, 70, 60 all the rows at 70 stay, because
    // cutting at 71 would keep nothing and make no progress.
    const uint uiCut = listTimes[DEF_ALERTMSG_PAGE_ROWS - 1];
    const bool bSecondGoesOn = listTimes[DEF_ALERTMSG_PAGE_ROWS] == uiCut;
    const uint uiKeptFrom = bSecondGoesOn && listTimes.first() != uiCut ? uiCut + 1 : uiCut;
    const qsizetype iRows = rows.size();
    rows.removeIf([uiKeptFrom](const Row& row) { return row.time < uiKeptFrom; });
    // The service answers whole seconds: a page that goes on into its last second is an ordinary answer.
    QZ_LOG(kLogName, enum_log_level_info, "CLogicAlertMsgDatabase::KeepAskedRows",
           "a page of %lld rows where %d were asked: %lld kept, %lld below %u are not", static_cast<long long>(iRows),
           DEF_ALERTMSG_PAGE_ROWS, static_cast<long long>(rows.size()), static_cast<long long>(iRows - rows.size()),
           uiKeptFrom);
    // The higher of the two times, so that the next page begins right below the rows kept here and
    // fetches the ones just removed.
    return qMax(uiOldest, uiKeptFrom);
}
// The template's body stands in this source file, so callers elsewhere can link only the row types
// instantiated here.
template uint CLogicAlertMsgDatabase::KeepAskedRows(QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint uiOldest);
template uint CLogicAlertMsgDatabase::KeepAskedRows(QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& rows, uint uiOldest);

void CLogicAlertMsgDatabase::KeepInRange(QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                         const STRU_QZLOGIC_ALERTMSG_PAGE& page) {
    KeepRowsInRange(rows, page);
}

void CLogicAlertMsgDatabase::KeepInRange(QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& entries,
                                         const STRU_QZLOGIC_ALERTMSG_PAGE& page) {
    KeepRowsInRange(entries, page);
}

// Without this check an oldest time of 0 would not lie above "from", and the full page would pass
// for the last one: the stage would report success while older alerts were still unfetched.
bool CLogicAlertMsgDatabase::FullPageHasOldest(bool bFull, uint uiOldest) {
    if (bFull && uiOldest == 0) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgDatabase::FullPageHasOldest", "%s",
               "a full page without a time to go on from");
        return false;
    }
    return true;
}

void CLogicAlertMsgDatabase::FailTotal(int aiDeviceType) {
    // The pages stored so far are newer than the failed one: keeping them would make the next refresh start
    // above the alerts that were never fetched.
    {
        CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_updatetotalSendHttpGetNewAlertMsgResult");
        const char* szTable = AlertTable(aiDeviceType);
        if (db.IsOpen()) {
            // The result is not checked. Should the undo fail, the record of the start remains and
            // the next StartTotal tries again before it reads the newest time.
            UndoUnfinishedRefresh(db, QLatin1String(szTable), Sql(kDeleteRefreshedAlerts, szTable));
        }
    }
    emit signal_updatetotalCompeleteResult(TotalResult(aiDeviceType, false));
}

// Stores one page and then either asks for the next or ends the refresh. The answer carries only
// its "from"; the upper end comes from the paging entry, which AdvancePaging changes in place
// through the reference.
void CLogicAlertMsgDatabase::slot_updatetotalSendHttpGetNewAlertMsgResult(int aiDeviceType, QString astrJson,
                                                                          QString astrFrom) {
    const qint64 i64From = astrFrom.toLongLong();
    STRU_QZLOGIC_ALERTMSG_PAGING& paging = m_mapTotalPaging[aiDeviceType];
    STRU_QZLOGIC_ALERTMSG_PAGE page{i64From, paging.to};
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    const bool bRead = aiDeviceType == enum_device_type_Morrow
                           ? CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(astrJson, rows, uiOldest, &page)
                           : CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(astrJson, rows, uiOldest, &page);
    // Judged by the elements the reader counted, not by the rows left after filtering: dropping a
    // single out-of-range row would otherwise make a full page look like the last.
    const bool bFull = page.elements >= DEF_ALERTMSG_PAGE_ROWS;
    if (!bRead || !FullPageHasOldest(bFull, uiOldest)) {
        FailTotal(aiDeviceType);
        return;
    }
    // The range check comes first, because a row dated far ahead would otherwise take one of the
    // places among the newest rows that KeepAskedRows counts.
    KeepInRange(rows, page);
    uiOldest = KeepAskedRows(rows, uiOldest);
    // A full page asks for the next, older one unless it already reached the start of the range.
    if (bFull && qint64(uiOldest) > i64From) {
        // The own server's rows older than the paging time come again with the next page.
        if (!AdvancePaging(paging, page, astrJson.size(), uiOldest) ||
            !InsertAlertMsg(aiDeviceType, rows, aiDeviceType == enum_device_type_Morrow ? 0 : uiOldest)) {
            FailTotal(aiDeviceType);
            return;
        }
        // Sent only after the page is stored. "from" stays the same and the new end lies one
        // second below the oldest kept time, so pages do not overlap and no alert is inserted
        // twice.
        emit signal_updatetotalSendHttpGetNewAlertMsg(aiDeviceType, astrFrom, Text(qint64(uiOldest) - 1),
                                                      QString::fromLatin1(kLimit));
        return;
    }
    // The last page, reached when it is not full or already goes down to "from". Only now is the
    // table complete enough to look for expired addresses.
    bool bExpired = false;
    if (!InsertAlertMsg(aiDeviceType, rows, 0) || !IsAlertMsgVideoExpired(aiDeviceType, &bExpired)) {
        FailTotal(aiDeviceType);
        return;
    }
    // Expired addresses: the alerts are fetched again with new ones, once per refresh, so an alert whose
    // addresses are already void when they arrive cannot restart it for ever.
    if (bExpired && !m_setPurged.contains(aiDeviceType)) {
        // Marked before the delete, so that the second round finds it and ends normally even if it
        // meets expired addresses again.
        m_setPurged.insert(aiDeviceType);
        if (!DeleteAllAlertMsg(aiDeviceType)) {
            emit signal_updatetotalCompeleteResult(TotalResult(aiDeviceType, false));
            return;
        }
        // The table now holds no alerts except memomotion rows, so this start finds no newest time
        // and asks for the whole kept period again.
        StartTotal(aiDeviceType);
        return;
    }
    // Has to come before success is reported and on no failing path: a record left behind makes
    // the next start delete this refresh's alerts.
    ClearRefreshFrom(QLatin1String(AlertTable(aiDeviceType)));
    emit signal_updatetotalCompeleteResult(TotalResult(aiDeviceType, true));
}

bool CLogicAlertMsgDatabase::InsertAlertMsg(int aiDeviceType, const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                            uint minTime) {
    return InsertRows(AlertTable(aiDeviceType), rows, minTime, "CLogicAlertMsgDatabase::InsertAlertMsg");
}

// Stores a page as one transaction: every row that passes minTime, or none. A minTime of 0 means
// no lower bound, and an empty list still succeeds and leaves the table in place.
bool CLogicAlertMsgDatabase::InsertRows(const char* szTable, const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows, uint minTime,
                                        const char* szSource) {
    CAlertMsgDbConnection db(DbPath(), szSource);
    if (!db.IsOpen() || !CreateAlertTable(db, szTable) || !db.Transaction()) {
        return false;
    }
    QSqlQuery query(db.Database());
    if (!query.prepare(Sql(kInsertAlert, szTable))) {
        db.Rollback();
        return false;
    }
    for (const STRU_QZLOGIC_ALERTMSG_ROW& row : rows) {
        // With a minTime of 1700005000 a row at 1700004999 is skipped, as the next page ends at
        // exactly that second and brings it again.
        if (minTime != 0 && row.time < minTime) {
            continue;
        }
        // Follows the column order of kInsertAlert. Numbers become text and the flag "1" or "0",
        // the form that the list query reads back.
        const QVariantList values{row.deviceId,  Text(row.type), row.isMessageType ? "1" : "0", Text(row.time),
                                  row.msg,       row.videoUrl,   Text(row.videoExpire),         row.videoImageUrl,
                                  row.video_pwd, row.pic_pwd,    Text(row.timeOriginal)};
        if (!db.ExecPrepared(query, values)) {
            db.Rollback();
            return false;
        }
    }
    return db.Commit();
}

bool CLogicAlertMsgDatabase::IsAlertMsgVideoExpired(int aiDeviceType, bool* pbExpired) {
    *pbExpired = false;
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::IsAlertMsgVideoExpired");
    if (!db.IsOpen()) {
        return false;
    }
    // Looks only at the smallest expiry: if that one has not passed, no later one has. The
    // condition "> 0" leaves out rows with an empty or zero expiry, which would otherwise sort
    // first. An expiry equal to the present second counts as passed, as it does when media are
    // decoded.
    QSqlQuery query(db.Database());
    if (!db.Exec(query,
                 Sql("select videoExpire from %1 where videoExpire>? and type != ? order by videoExpire asc limit 0,1 ",
                     AlertTable(aiDeviceType)),
                 {QStringLiteral("0"), QString::fromLatin1(kMemomotionType)})) {
        return false;
    }
    if (query.next()) {
        bool bNumber = false;
        const qulonglong uiExpire = query.value(0).toString().toULongLong(&bNumber);
        *pbExpired = bNumber && uiExpire <= qulonglong(NowSeconds());
    }
    return true;
}

// Leaves the watched marks alone. They are matched by device, time and type, so an alert that is
// fetched again shows as watched as before.
bool CLogicAlertMsgDatabase::DeleteAllAlertMsg(int aiDeviceType) {
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::DeleteAllAlertMsg");
    return db.IsOpen() && db.Exec(Sql("delete from %1 where type != ?", AlertTable(aiDeviceType)),
                                  {QString::fromLatin1(kMemomotionType)});
}

// ---- one-day reconcile ----------------------------------------------------------------------------------

void CLogicAlertMsgDatabase::slot_updateonedayDatabase(int aiDeviceType, QDate aoDate) {
    // The side table must be empty at the start, since entries from an earlier reconcile would be
    // compared as if the server had just sent them.
    const char* szTable = OneDayTable(aiDeviceType);
    bool bOk = false;
    {
        CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_updateonedayDatabase");
        bOk = db.IsOpen() && CreateAlertTable(db, szTable) && db.Exec(Sql("delete from %1", szTable));
    }
    if (!bOk) {
        emit signal_updateonedayCompeleteResult(TotalResult(aiDeviceType, false), aoDate);
        return;
    }
    // Later pages lower this end within the day, while the date goes along with every request and
    // answer and finally with the result.
    m_mapOneDayPaging.insert(aiDeviceType, STRU_QZLOGIC_ALERTMSG_PAGING{EndOfDay(aoDate)});
    emit signal_updateonedaySendHttpGetDelOrNewMsg(aiDeviceType, Text(StartOfDay(aoDate)), Text(EndOfDay(aoDate)),
                                                   QString::fromLatin1(kLimit), aoDate);
}

// The two servers' lists are used in opposite ways: an entry in the own server's list removes the
// stored alert, whereas an alert absent from the partner's list is removed.
void CLogicAlertMsgDatabase::slot_updateonedaySendHttpGetDelOrNewMsgResult(int aiDeviceType, QString astrJson,
                                                                           QDate aDate, QString astrFrom) {
    if (aiDeviceType == enum_device_type_Quzen) {
        DealOneDayResultQZ(astrJson, aDate, astrFrom);
    } else if (aiDeviceType == enum_device_type_Morrow) {
        DealOneDayResultWQ(astrJson, aDate, astrFrom);
    }
}

// Collects the pages in alarm_orbo_one and touches the stored alerts only after the last one. A
// failure on the way therefore deletes nothing, and what was collected is cleared by the next
// start.
void CLogicAlertMsgDatabase::DealOneDayResultQZ(const QString& astrJson, const QDate& date, const QString& astrFrom) {
    const qint64 i64From = astrFrom.toLongLong();
    STRU_QZLOGIC_ALERTMSG_PAGING& paging = m_mapOneDayPaging[enum_device_type_Quzen];
    STRU_QZLOGIC_ALERTMSG_PAGE page{i64From, paging.to};
    QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW> entries;
    uint uiOldest = 0;
    const bool bRead = CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ(astrJson, entries, uiOldest, &page);
    const bool bFull = page.elements >= DEF_ALERTMSG_PAGE_ROWS;
    if (!bRead || !FullPageHasOldest(bFull, uiOldest)) {
        emit signal_updateonedayCompeleteResult(kOwnFail, date);
        return;
    }
    KeepInRange(entries, page);
    uiOldest = KeepAskedRows(entries, uiOldest);
    if (bFull && qint64(uiOldest) > i64From) {
        if (!AdvancePaging(paging, page, astrJson.size(), uiOldest) || !InsertAlertMsgOneDayQZ(entries, uiOldest)) {
            emit signal_updateonedayCompeleteResult(kOwnFail, date);
            return;
        }
        emit signal_updateonedaySendHttpGetDelOrNewMsg(enum_device_type_Quzen, astrFrom, Text(qint64(uiOldest) - 1),
                                                       QString::fromLatin1(kLimit), date);
        return;
    }
    // The last page is stored without a lower bound, as no further page will bring its older rows.
    const bool bOk = InsertAlertMsgOneDayQZ(entries, 0) && DeleteOneDayQZ(date);
    emit signal_updateonedayCompeleteResult(bOk ? kOwnOk : kOwnFail, date);
}

void CLogicAlertMsgDatabase::DealOneDayResultWQ(const QString& astrJson, const QDate& date, const QString& astrFrom) {
    const qint64 i64From = astrFrom.toLongLong();
    STRU_QZLOGIC_ALERTMSG_PAGING& paging = m_mapOneDayPaging[enum_device_type_Morrow];
    STRU_QZLOGIC_ALERTMSG_PAGE page{i64From, paging.to};
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    uint uiOldest = 0;
    const bool bRead = CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(astrJson, rows, uiOldest, &page);
    // A partial list of the day would remove the alerts it does not hold: a full page that cannot be
    // continued fails the reconcile.
    const bool bFull = page.elements >= DEF_ALERTMSG_PAGE_ROWS;
    if (!bRead || !FullPageHasOldest(bFull, uiOldest)) {
        emit signal_updateonedayCompeleteResult(kPartnerFail, date);
        return;
    }
    KeepInRange(rows, page);
    uiOldest = KeepAskedRows(rows, uiOldest);
    const bool bNext = bFull && qint64(uiOldest) > i64From;
    // A page that is not continued skips AdvancePaging and is simply stored. When one is
    // continued, the limits are checked before the rows are written.
    if ((bNext && !AdvancePaging(paging, page, astrJson.size(), uiOldest)) || !InsertAlertMsgOneDayWQ(rows)) {
        emit signal_updateonedayCompeleteResult(kPartnerFail, date);
        return;
    }
    if (bNext) {
        emit signal_updateonedaySendHttpGetDelOrNewMsg(enum_device_type_Morrow, astrFrom, Text(qint64(uiOldest) - 1),
                                                       QString::fromLatin1(kLimit), date);
        return;
    }
    emit signal_updateonedayCompeleteResult(DeleteOneDayWQ(date) ? kPartnerOk : kPartnerFail, date);
}

// Gives each entry the shape of an alert row so that InsertRows can be shared. Only device, type
// and time carry values, which are the three that DeleteOneDayQZ compares.
bool CLogicAlertMsgDatabase::InsertAlertMsgOneDayQZ(const QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& entries, uint minTime) {
    QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
    for (const STRU_QZLOGIC_ALERTMSG_DEL_ROW& entry : entries) {
        STRU_QZLOGIC_ALERTMSG_ROW row;
        row.deviceId = entry.deviceId;
        row.type = entry.type;
        row.time = entry.time;
        rows.append(row);  // message, addresses and passwords empty, isMessageType "0", timeOriginal "0"
    }
    return InsertRows("alarm_orbo_one", rows, minTime, "CLogicAlertMsgDatabase::InsertAlertMsgOneDayQZ");
}

bool CLogicAlertMsgDatabase::InsertAlertMsgOneDayWQ(const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows) {
    return InsertRows("alarm_rw_one", rows, 0, "CLogicAlertMsgDatabase::InsertAlertMsgOneDayWQ");
}

// Removes a stored alert when an entry with the same device, time and type was collected, then
// removes its watched mark. The tables are created first because a delete on a missing table fails
// and would fail the reconcile. An empty list deletes nothing.
bool CLogicAlertMsgDatabase::DeleteOneDayQZ(const QDate& date) {
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::DeleteOneDayQZ");
    return db.IsOpen() && CreateServerTable(db, "alarm_orbo") && CreateWatchedTable(db) &&
           db.Exec(QStringLiteral("delete from alarm_orbo where exists (select * from alarm_orbo_one b where "
                                  "alarm_orbo.deviceId = b.deviceId and b.time = alarm_orbo.time and b.type = "
                                  "alarm_orbo.type) and time between ? and ?"),
                   {Text(StartOfDay(date)), Text(EndOfDay(date))}) &&
           db.Exec(QStringLiteral("delete from alarm_list_read_new where exists (select * from alarm_orbo_one b where "
                                  "alarm_list_read_new.deviceId = b.deviceId and b.time = alarm_list_read_new.time and "
                                  "b.type = alarm_list_read_new.type)"));
}

// Removes the day's alerts that have no match in the collected list. An empty list therefore
// clears the whole day, which is why this may run only once every page has arrived. The time range
// is essential: without it all alerts of other days would go as well, since the side table holds
// just one day.
bool CLogicAlertMsgDatabase::DeleteOneDayWQ(const QDate& date) {
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::DeleteOneDayWQ");
    return db.IsOpen() && CreateServerTable(db, "alarm_rw") &&
           db.Exec(
               QStringLiteral("delete from alarm_rw where not exists (select * from alarm_rw_one b where "
                              "alarm_rw.deviceId = b.deviceId and b.time = alarm_rw.time and b.type = alarm_rw.type) "
                              "and time between ? and ?"),
               {Text(StartOfDay(date)), Text(EndOfDay(date))});
}

// ---- watched marks --------------------------------------------------------------------------------------

void CLogicAlertMsgDatabase::slot_SetAlertMsgWatched(QString astrDID, uint auiTime, int aiType) {
    CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_SetAlertMsgWatched");
    if (!db.IsOpen() || !CreateWatchedTable(db)) {
        return;
    }
    // Marks are trimmed here at the same limit as the alerts, so the table does not grow without
    // end. The new mark is inserted even if the trim fails.
    db.Exec(QStringLiteral("delete from  alarm_list_read_new  where time <= ?"), {Text(TrimSecond())});
    // Written as text with the same device, time and type as the alert, because the list query
    // compares all three for equality.
    db.Exec(
        QStringLiteral("insert into alarm_list_read_new(id,deviceId,type,time) values (null,:deviceId,:type,:time)"),
        {astrDID, Text(aiType), Text(auiTime)});
}

// ---- list and day queries -------------------------------------------------------------------------------

void CLogicAlertMsgDatabase::slot_GetAllAlertMsgList(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType,
                                                     QDate aoDate) {
    typeAlertMsgInfo listResult;
    // No types or no devices means nothing is chosen, and the page still gets an answer. "Every
    // type" has to be asked for with a 0 in the list.
    if (aType.isEmpty() || (alistDIDQZ.isEmpty() && alistDIDWQ.isEmpty())) {
        emit signal_OnGetAllAlertMsgListResult(listResult);
        return;
    }
    const QStringList listTypes = TypeList(aType);
    QVariantList values;
    QStringList statements;
    // Own server first, then partner, for both the statements and their values: the single value
    // list is bound across the joined text from left to right.
    if (!alistDIDQZ.isEmpty()) {
        statements << ServerStatement("alarm_orbo", alistDIDQZ, aoDate, listTypes, false, &values);
    }
    if (!alistDIDWQ.isEmpty()) {
        statements << ServerStatement("alarm_rw", alistDIDWQ, aoDate, listTypes, false, &values);
    }
    const QString sql = QString::fromLatin1(kListWithWatched).arg(statements.join(QStringLiteral(" union ")));

    {
        // A file that cannot be read answers an empty list, so that the page leaves its loading state.
        CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_GetAllAlertMsgList");
        QSqlQuery query(db.Database());
        // Rows are read once from first to last, so the query need not keep those already passed.
        query.setForwardOnly(true);
        if (db.IsOpen() && CreateQueryTables(db) && db.Exec(query, sql, values)) {
            while (query.next()) {
                STRU_QZLOGIC_ALERTMSG_INFO info;
                // The positions follow the columns of kCreateAlertTable, with the id at 0 skipped.
                // Position 12 is the watched flag that kListWithWatched adds behind the table's 12
                // columns.
                info.deviceId = query.value(1).toString();
                info.type = query.value(2).toString().toInt();
                info.isMessageType = query.value(3).toString() == QLatin1String("1");
                info.time = query.value(4).toString().toUInt();
                info.msg = query.value(5).toString();
                info.videoUrl = query.value(6).toString();
                info.videoExpire = query.value(7).toString().toUInt();
                info.videoImageUrl = SplitStored(query.value(8).toString());
                info.video_pwd = query.value(9).toString();
                info.pic_pwd = SplitStored(query.value(10).toString());
                info.timeOriginal = query.value(11).toString().toUInt();
                info.watched = query.value(12).toInt() == 1;
                listResult.append(info);
            }
        }
    }
    emit signal_OnGetAllAlertMsgListResult(listResult);
}

// Builds the question whether the day has at least one matching alert. Without any device id it
// returns an empty string, a case that slot_GetAllAlertMsgDate answers before calling.
QString CLogicAlertMsgDatabase::GetAlertMsgDaySql(const QStringList& alistDIDQZ, const QStringList& alistDIDWQ,
                                                  const QList<int>& aType, const QDate& date, QVariantList* pValues) {
    const QStringList listTypes = TypeList(aType);
    QStringList statements;
    if (!alistDIDQZ.isEmpty()) {
        statements << ServerStatement("alarm_orbo", alistDIDQZ, date, listTypes, true, pValues);
    }
    if (!alistDIDWQ.isEmpty()) {
        statements << ServerStatement("alarm_rw", alistDIDWQ, date, listTypes, true, pValues);
    }
    if (statements.isEmpty()) {
        return QString();
    }
    // "union all" streams: the statement stops at the first row instead of building and de-duplicating both
    // selects of the day first.
    return statements.join(QStringLiteral(" union all ")) + QStringLiteral(" limit 0,1");
}

void CLogicAlertMsgDatabase::slot_GetAllAlertMsgDate(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType) {
    QList<QDate> listDays;
    if ((alistDIDQZ.isEmpty() && alistDIDWQ.isEmpty()) || aType.isEmpty()) {
        emit signal_OnGetAllAlertMsgDateResult(listDays);
        return;
    }
    {
        CAlertMsgDbConnection db(DbPath(), "CLogicAlertMsgDatabase::slot_GetAllAlertMsgDate");
        // One connection serves all the days, and the tables are created once before the loop.
        if (db.IsOpen() && CreateQueryTables(db)) {
            const QDate today = Today();
            // Starts with today and goes back one day at a time, so the answer lists the newest
            // day first.
            for (int i = 0; i < DEF_ALERTMSG_CALENDAR_DAYS; ++i) {
                const QDate day = today.addDays(-i);
                // A fresh list for every day: the builder only appends, so reusing one would leave
                // the previous day's values in front.
                QVariantList values;
                const QString sql = GetAlertMsgDaySql(alistDIDQZ, alistDIDWQ, aType, day, &values);
                QSqlQuery query(db.Database());
                // One row is enough to mark the day. A day whose query fails is left out just like
                // a day without alerts, and the loop goes on.
                if (db.Exec(query, sql, values) && query.next()) {
                    listDays.append(day);
                }
            }
        }
    }
    emit signal_OnGetAllAlertMsgDateResult(listDays);
}
