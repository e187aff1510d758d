/*
 * Keeps the thumbnail rows in one SQLite file per user and turns downloaded pictures into images.
 * A full synchronisation walks day by day up to today: UpdateTotal asks for the first list, and
 * each reply replaces that day's rows and asks for the next day. The one-day refresh replaces a
 * single day, unless the walk has just covered it. Fields such as m_uiSignIn, m_dateFirstDay and
 * m_setSyncedDays carry the chain from slot to slot, so two chains must not overlap. Each database
 * step opens the file and closes it again when done.
 */
#include "LogicCloudStorageImageDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <atomic>

#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalJson.h"
#include "GlobalSetting.h"
#include "NetworkPicture.h"
#include "SqliteStore.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"logicVideoShowCloudStorage.log";
const char* const kConnection = "sqlite_cloudimage";
const char* const kCreate =
    "create table IF NOT EXISTS cloudstorageimages (id integer primary key autoincrement, deviceId text, type text,"
    "time text,imageUrl text,image_pwd text,imageExpire text)";

// The first second of the day in local time, as text like the time column. SQLite therefore
// compares characters, which matches the order of the numbers while both have ten digits, as they
// do from September 2001 on. With the local zone at UTC, 5 March 2024 gives 1709596800.
QString DayFrom(QDate day) {
    return QString::number(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
}

// The last second of the local day, meant for an inclusive "between": 5 March 2024 in UTC gives
// 1709683199, one less than the start of 6 March. Both ends come from the local clock, so days of
// 23 or 25 hours are covered as well.
QString DayTo(QDate day) {
    return QString::number(QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch());
}

uint NowSecs() {
    return uint(globalGetCurrentMSecsSinceEpoch() / 1000);
}

}  // namespace

CLogicCloudStorageImageDatabase::~CLogicCloudStorageImageDatabase() = default;

// The false keeps Qt from opening the connection by itself; opening is left to Open, which goes
// through globalOpenSqliteStore. The name must already be registered, so call this after Open has
// added it.
QSqlDatabase CLogicCloudStorageImageDatabase::Database() const {
    return QSqlDatabase::database(m_strConnection, false);
}

// An id of 0 means that nobody is signed in, and Open then refuses. The connection needs no change
// here, because Open passes the path of the current user each time.
void CLogicCloudStorageImageDatabase::SetUserId(qint64 i64UserId) {
    m_llUserId = i64UserId;
    // Each sign-in checks the store once more (a file replaced while nobody was signed in).
    if (m_llUserId != 0) {
        globalRecheckSqliteStore(globalGetCloudImagesDbPath(m_llUserId));
    }
}

// Has to run on the worker, as Qt allows a connection to be used only in the thread that created
// it. Without an earlier Open there is nothing to remove.
void CLogicCloudStorageImageDatabase::ReleaseConnection() {
    if (!m_bConnection) {
        return;
    }
    {
        // The handle lives in its own block: removeDatabase must not run while a QSqlDatabase for
        // that name still exists.
        QSqlDatabase db = Database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_strConnection);
    m_bConnection = false;
}

// Returns true with the file open and the table created if it was absent; the caller then has to
// call Close. The connection is added on the first call rather than in the constructor, so that it
// belongs to the worker thread.
bool CLogicCloudStorageImageDatabase::Open() {
    if (m_llUserId == 0) {
        return false;
    }
    if (!m_bConnection) {
        // The client has one store; a second one (tests) gets a name of its own rather than taking over
        // the first one's connection.
        static std::atomic<int> s_iInstances{0};
        m_strConnection = QLatin1String(kConnection);
        if (QSqlDatabase::contains(m_strConnection)) {
            // The first store is named sqlite_cloudimage, and one made while that name is taken
            // gets sqlite_cloudimage_1. The counter is atomic because each store may run on a
            // thread of its own.
            m_strConnection += QStringLiteral("_%1").arg(++s_iInstances);
        }
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnection);
        m_bConnection = true;
    }
    QSqlDatabase db = Database();
    const QString strPath = globalGetCloudImagesDbPath(m_llUserId);
    // Owner-only: the rows hold the pictures' passwords. A damaged file is set aside and an empty one
    // takes its place; one found damaged now (it was checked before) is checked again and reopened once.
    for (int iTry = 0; iTry < 2; ++iTry) {
        if (!globalOpenSqliteStore(db, strPath, kLogName)) {
            QZ_LOG(kLogName, enum_log_level_error, "CLogicCloudStorageImageDatabase::Open", "open fail");
            return false;
        }
        QSqlQuery query(db);
        // Only damage leads to the second round; any other error of the create statement still
        // counts as open. If the second round finds damage too, the loop ends and Open fails.
        if (query.exec(QLatin1String(kCreate)) || !globalIsSqliteDamage(query.lastError())) {
            return true;
        }
        query.finish();
        globalRecheckSqliteStore(strPath);
    }
    return false;
}

// Closes the file but keeps the connection registered, so the next Open reuses its name. Queries
// must be destroyed before this, which is why the callers hold them in inner blocks.
void CLogicCloudStorageImageDatabase::Close() {
    if (m_bConnection) {
        QSqlDatabase db = Database();
        db.close();
    }
}

// ---- full synchronisation ----

void CLogicCloudStorageImageDatabase::slot_updatetotalDatabase(QString astrDeviceID, QString astrPinCode,
                                                               QDate aoDateFrom, quint64 auiSignIn) {
    // Kept for the whole chain, because the HTTP replies come back without a generation and the
    // later signals take it from here.
    m_uiSignIn = auiSignIn;
    // Cleared here and not in UpdateTotal, since the restart itself calls UpdateTotal and would
    // otherwise be allowed again and again.
    m_bRestarted = false;
    UpdateTotal(astrDeviceID, astrPinCode, aoDateFrom);
}

void CLogicCloudStorageImageDatabase::UpdateTotal(const QString& strDeviceId, const QString& strPinCode,
                                                  QDate dateFrom) {
    m_setSyncedDays.clear();
    // Kept beyond this call: a restart begins from this day again, and slot_GetAllCloudImageDate
    // walks back as far as this day.
    m_dateFirstDay = dateFrom;
    if (!Open()) {
        emit signal_updatetotalCompeleteResult(strDeviceId, strPinCode, enum_cloudimages_result_fail, m_uiSignIn);
        return;
    }
    QDate start = dateFrom;
    {
        QSqlQuery query(Database());
        // Drops the rows that have fallen out of the kept range, for this camera only.
        query.prepare(QStringLiteral("delete from cloudstorageimages where time <= :time and deviceId = :deviceId"));
        query.bindValue(QStringLiteral(":time"), DayFrom(dateFrom));
        query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
        query.exec();
        query.prepare(QStringLiteral(
            "select time from cloudstorageimages where deviceId = :deviceId order by time desc limit 0,1"));
        query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
        // The walk resumes at the newest stored day, not the day after, because that day may have
        // gained pictures since it was fetched. With a first day of 1 March and a newest row from
        // 5 March, it starts on 5 March; without rows it starts on 1 March.
        if (query.exec() && query.next()) {
            bool bOk = false;
            const qint64 time = query.value(0).toString().toLongLong(&bOk);
            if (bOk) {
                start = QDateTime::fromSecsSinceEpoch(time).date();
            }
        }
    }
    Close();
    emit signal_updatetotalSendHttpGetNew(strDeviceId, strPinCode, start, m_uiSignIn);
}

// One step of the walk. If today is 7 March and the walk began on 5 March, the replies for the 5th
// and 6th each ask for the next day, and the reply for the 7th ends it. A failing day ends the
// chain at once, but the days replaced before it stay stored.
void CLogicCloudStorageImageDatabase::slot_updatetotalSendHttpGetNewResult(QString astrDeviceID, QString astrPinCode,
                                                                           QString astrJson, QDate adate) {
    QList<STRU_CLOUDIMAGE_INFO> listRows;
    if (!ParseCloudImagesReply(astrDeviceID, astrJson, listRows)) {
        emit signal_updatetotalCompeleteResult(astrDeviceID, astrPinCode, enum_cloudimages_result_fail, m_uiSignIn);
        return;
    }
    m_setSyncedDays.insert(adate);
    if (!ReplaceDayImages(astrDeviceID, listRows, adate)) {
        emit signal_updatetotalCompeleteResult(astrDeviceID, astrPinCode, enum_cloudimages_result_fail, m_uiSignIn);
        return;
    }
    // Today is read anew for each reply, so a walk that runs past midnight goes on to the new day.
    const QDate today = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
    if (adate < today) {
        emit signal_updatetotalSendHttpGetNew(astrDeviceID, astrPinCode, adate.addDays(1), m_uiSignIn);
        return;
    }
    // Stored addresses that have expired: the camera's rows are fetched again, once per synchronisation
    // (a service handing out addresses that are already expired would otherwise loop for ever).
    if (!m_bRestarted && IsImageExpired(astrDeviceID)) {
        m_bRestarted = true;
        DeleteDeviceImages(astrDeviceID);
        // With the camera's rows deleted, UpdateTotal finds no newest day and walks again from the
        // first day, which brings fresh addresses for the whole range.
        UpdateTotal(astrDeviceID, astrPinCode, m_dateFirstDay);
        return;
    }
    emit signal_updatetotalCompeleteResult(astrDeviceID, astrPinCode, enum_cloudimages_result_ok, m_uiSignIn);
}

// Deletes before it inserts, so a day fetched again does not double its rows, and pictures the
// service no longer lists disappear. An empty list simply clears the day.
bool CLogicCloudStorageImageDatabase::ReplaceDayImages(const QString& strDeviceId,
                                                       const QList<STRU_CLOUDIMAGE_INFO>& listRows, QDate day) {
    if (!Open()) {
        return false;
    }
    QSqlDatabase db = Database();
    // One transaction per day: the day is replaced whole, and quickly.
    db.transaction();
    {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("delete from cloudstorageimages where deviceId = :deviceId and time between :from and :to"));
        query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
        query.bindValue(QStringLiteral(":from"), DayFrom(day));
        query.bindValue(QStringLiteral(":to"), DayTo(day));
        query.exec();
        query.prepare(QStringLiteral(
            "insert into cloudstorageimages(id,deviceId,type,time,imageUrl,image_pwd,imageExpire) values "
            "(null,:deviceId,:type,:time,:imageUrl,:image_pwd,:imageExpire)"));
        // The insert is prepared once and only its values are bound anew for each row. The numbers
        // are stored as text, as the columns and the text comparisons expect.
        for (const STRU_CLOUDIMAGE_INFO& row : listRows) {
            query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
            query.bindValue(QStringLiteral(":type"), QString::number(row.type));
            query.bindValue(QStringLiteral(":time"), QString::number(row.time));
            query.bindValue(QStringLiteral(":imageUrl"), row.imageUrl);
            query.bindValue(QStringLiteral(":image_pwd"), row.image_pwd);
            query.bindValue(QStringLiteral(":imageExpire"), QString::number(row.imageExpire));
            query.exec();
        }
    }
    const bool bOk = db.commit();
    // A failed commit would leave the transaction open on the connection, so it is rolled back
    // before the file is closed.
    if (!bOk) {
        db.rollback();
    }
    Close();
    return bOk;
}

// Looks at the earliest expiry alone: if that one still holds, the later ones do too. With
// expiries 0, 1709600000 and 1709700000 at the time 1709650000, the query picks 1709600000 and the
// answer is true. Without a store or a dated row the answer is false.
bool CLogicCloudStorageImageDatabase::IsImageExpired(const QString& strDeviceId) {
    if (!Open()) {
        return false;
    }
    bool bExpired = false;
    {
        QSqlQuery query(Database());
        query.prepare(QStringLiteral(
            "select imageExpire from cloudstorageimages where imageExpire > :zero and deviceId = :deviceId "
            "order by imageExpire asc limit 0,1"));
        // Leaves out the rows whose address carried no readable expiry, which are stored as "0"
        // and would otherwise sort first.
        query.bindValue(QStringLiteral(":zero"), QStringLiteral("0"));
        query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
        if (query.exec() && query.next()) {
            bool bOk = false;
            const qulonglong expire = query.value(0).toString().toULongLong(&bOk);
            // A value of 2^32 or more does not fit the 32-bit seconds used here and is not taken
            // as expired. The second of expiry itself already counts as expired.
            bExpired = bOk && expire < (qulonglong(1) << 32) && NowSecs() >= expire;
        }
    }
    Close();
    return bExpired;
}

void CLogicCloudStorageImageDatabase::DeleteDeviceImages(const QString& strDeviceId) {
    if (!Open()) {
        return;
    }
    {
        QSqlQuery query(Database());
        query.prepare(QStringLiteral("delete from cloudstorageimages where deviceId = :deviceId"));
        query.bindValue(QStringLiteral(":deviceId"), strDeviceId);
        query.exec();
    }
    Close();
}

// ---- one-day refresh ----

void CLogicCloudStorageImageDatabase::slot_updateonedayDatabase(QString astrDeviceID, QString astrPinCode, QDate aoDate,
                                                                quint64 auiSignIn) {
    m_uiSignIn = auiSignIn;
    // True when the full walk has just fetched this day, so success is reported without a second
    // request. The set is emptied either way, which sends a later refresh of the same day to the
    // service.
    const bool bSynced = m_setSyncedDays.count(aoDate) > 0;
    m_setSyncedDays.clear();
    if (bSynced) {
        emit signal_updateonedayCompeleteResult(astrDeviceID, astrPinCode, enum_cloudimages_result_ok, aoDate,
                                                m_uiSignIn);
        return;
    }
    emit signal_updateonedaySendHttpGetNew(astrDeviceID, astrPinCode, aoDate, m_uiSignIn);
}

void CLogicCloudStorageImageDatabase::slot_updateonedaySendHttpGetNewResult(QString astrDeviceID, QString astrPinCode,
                                                                            QString astrJson, QDate adate) {
    QList<STRU_CLOUDIMAGE_INFO> listRows;
    // The order matters: a reply that cannot be read stops before ReplaceDayImages, so the day's
    // stored rows survive the failure.
    const bool bOk =
        ParseCloudImagesReply(astrDeviceID, astrJson, listRows) && ReplaceDayImages(astrDeviceID, listRows, adate);
    emit signal_updateonedayCompeleteResult(
        astrDeviceID, astrPinCode, bOk ? enum_cloudimages_result_ok : enum_cloudimages_result_fail, adate, m_uiSignIn);
}

// ---- queries ----

void CLogicCloudStorageImageDatabase::slot_GetAllCloudImageList(QString astrDeviceID, QDate aoDate, quint64 auiSignIn) {
    // Stays empty if the store does not open or the query fails, and is sent all the same, so each
    // request gets an answer. The answer carries the generation of its own request, not the
    // chain's m_uiSignIn.
    typeCloudImageInfoDatabase listRows;
    if (Open()) {
        {
            QSqlQuery query(Database());
            query.prepare(
                QStringLiteral("select deviceId,type,time,imageUrl,image_pwd,imageExpire from cloudstorageimages "
                               "where deviceId = :deviceId and time between :from and :to order by time desc"));
            query.bindValue(QStringLiteral(":deviceId"), astrDeviceID);
            query.bindValue(QStringLiteral(":from"), DayFrom(aoDate));
            query.bindValue(QStringLiteral(":to"), DayTo(aoDate));
            if (query.exec()) {
                while (query.next()) {
                    STRU_CLOUDIMAGE_INFO row;
                    row.deviceId = query.value(0).toString();
                    row.type = query.value(1).toString().toInt();
                    row.time = query.value(2).toString().toUInt();
                    row.imageUrl = query.value(3).toString();
                    row.image_pwd = query.value(4).toString();
                    row.imageExpire = query.value(5).toString().toUInt();
                    listRows.append(row);
                }
            }
        }
        Close();
    }
    emit signal_OnGetAllCloudImageListResult(astrDeviceID, aoDate, listRows, auiSignIn);
}

void CLogicCloudStorageImageDatabase::slot_GetAllCloudImageDate(QString astrDeviceID, quint64 auiSignIn) {
    QList<QDate> listDays;
    // Without a first day (no synchronisation since start) there is nothing to walk back to.
    if (m_dateFirstDay.isValid() && Open()) {
        {
            QSqlQuery query(Database());
            query.prepare(
                QStringLiteral("select id from cloudstorageimages where deviceId = :deviceId and time between :from "
                               "and :to limit 0,1"));
            const QDate today = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
            // Asks once per day, newest first, and any one row is enough for a day to count. With
            // a first day of 1 March and today 7 March this makes seven lookups. If the first day
            // lies after today, the loop does not run.
            for (QDate day = today; day.toJulianDay() >= m_dateFirstDay.toJulianDay(); day = day.addDays(-1)) {
                query.bindValue(QStringLiteral(":deviceId"), astrDeviceID);
                query.bindValue(QStringLiteral(":from"), DayFrom(day));
                query.bindValue(QStringLiteral(":to"), DayTo(day));
                if (query.exec() && query.next()) {
                    listDays.append(day);
                }
                // Resets the statement, which may still stand on a row, before the next day's
                // values are bound.
                query.finish();
            }
        }
        Close();
    }
    emit signal_OnGetAllCloudImageDateResult(astrDeviceID, listDays, auiSignIn);
}

// ---- replies and pictures ----

bool CLogicCloudStorageImageDatabase::ParseCloudImagesReply(QString strDeviceId, QString strJson,
                                                            QList<STRU_CLOUDIMAGE_INFO>& listRows) {
    // The return value decides what happens to stored rows: false leaves them alone, while true
    // with an empty list clears the day. A reply with the right code but no images array therefore
    // counts as a day without pictures.
    if (strJson.isEmpty()) {
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(strJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue code = root.value(QStringLiteral("code"));
    // The code has to arrive as a string; the number 20000 is refused.
    if (!code.isString() || code.toString() != QLatin1String("20000")) {
        return false;
    }
    // Finds the time stamp inside the address. The leading .* is greedy, so the last stamp counts
    // if there are several. From 2024Y03M05D14H07M09S it captures all but the final S, and
    // replacing the letters gives 2024-03-05-14-07-09.
    static const QRegularExpression stamp(QStringLiteral(".*(\\d{4}Y\\d{2}M\\d{2}D\\d{2}H\\d{2}M\\d{2})S"));
    static const QRegularExpression letters(QStringLiteral("[YMDHMS]"));
    for (const QJsonValue& value : root.value(QStringLiteral("images")).toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonValue type = item.value(QStringLiteral("type"));
        const QJsonValue url = item.value(QStringLiteral("url"));
        const QJsonValue password = item.value(QStringLiteral("password"));
        // An entry without these three fields, or without a stamp in its address, is skipped on
        // its own; the rest of the day is still stored.
        if (!type.isDouble() || !url.isString() || !password.isString()) {
            continue;
        }
        const QRegularExpressionMatch match = stamp.match(url.toString());
        if (!match.hasMatch()) {
            continue;
        }
        QString strTime = match.captured(1);
        strTime.replace(letters, QStringLiteral("-"));
        QDateTime time = QDateTime::fromString(strTime, QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
        // The stamp is in UTC, but fromString reads it as local time. Setting the zone keeps the
        // clock reading and changes the moment it stands for, so it has to happen before
        // toSecsSinceEpoch.
        time.setTimeZone(QTimeZone::utc());
        STRU_CLOUDIMAGE_INFO row;
        row.deviceId = strDeviceId;
        row.type = globalJsonCutToInt(type.toDouble());
        row.imageUrl = url.toString();
        row.image_pwd = password.toString();
        row.time = uint(time.toSecsSinceEpoch());
        bool bOk = false;
        const uint expire = QUrlQuery(QUrl(row.imageUrl)).queryItemValue(QStringLiteral("Expires")).toUInt(&bOk);
        // A missing or unreadable Expires item becomes 0, which IsImageExpired leaves out.
        row.imageExpire = bOk ? expire : 0;
        listRows.append(row);
    }
    return true;
}

// Returns 0 with a picture, 1 when there are no bytes, 2 when decrypting or decoding fails, and 3
// when the address has expired. It uses neither the store nor the clock, so its result depends on
// the arguments alone.
int CLogicCloudStorageImageDatabase::DecodeCloudImage(const QByteArray& bytes, const QString& strPassword,
                                                      uint uiExpire, uint uiNow, QImage& image) {
    // Cleared first, so that the early returns hand back a null image instead of the caller's old
    // one.
    image = QImage();
    if (bytes.isNull()) {
        return 1;
    }
    if (uiNow >= uiExpire) {
        return 3;
    }
    if (strPassword.toUtf8().size() < 16) {
        QZ_LOG(kLogName, enum_log_level_warning, "CLogicCloudStorageImageDatabase::DecodeCloudImage", "short key");
    }
    // The first four bytes are not part of the cipher text; a shorter download leaves it empty.
    QByteArray cipher = bytes.mid(4);
    QByteArray plain;
    // The picture is decoded inside the condition, and only after decrypting has succeeded.
    if (!globalAesDecrypt(cipher, plain, strPassword) || (image = globalDecodeNetworkPicture(plain)).isNull()) {
        image = QImage();
        return 2;
    }
    // Makes each thumbnail exactly 92 by 52 pixels, stretching it if its proportions differ.
    image = image.scaled(92, 52, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return 0;
}

void CLogicCloudStorageImageDatabase::slot_decodeCloudImage(QString astrUrl, QString astrPassword, uint auiImageExpire,
                                                            QByteArray aobyteImge) {
    QImage image;
    // Decrypting and scaling run here on the worker, which keeps them off the GUI thread. The
    // result is emitted for failures too, so the receiver hears about each download that reaches
    // this slot.
    const int iResult = DecodeCloudImage(aobyteImge, astrPassword, auiImageExpire, NowSecs(), image);
    emit signal_decodeCloudImageResult(astrUrl, iResult, image);
}
