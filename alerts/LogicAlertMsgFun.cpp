/*
 * Turns the JSON reply texts of two servers into alert rows, and maps the own server's type pairs
 * to the client's type codes and display names. A reader parses the text into a tree that frees
 * itself, tests the reply's code, counts the list's elements and then appends a row for each
 * element it can use. An element it cannot use is skipped without failing the whole reply. On the
 * way it keeps the smallest acceptable time, which becomes the start of the next, older page. The
 * own server's lists share their success test and field helpers, while the partner's reply has its
 * own layout and code test.
 */
#include "LogicAlertMsgFun.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

#include <cJSON.h>

#include "GlobalClock.h"
#include "GlobalJson.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";
// Passed to the log as the source, so that a shared helper such as CheckQZReply logs under the
// reader that called it.
const char* const kSourceQZ = "CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ";
const char* const kSourceWQ = "CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ";
const char* const kSourceDelQZ = "CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ";
const char* const kSourceMemomotion = "CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ";

// Frees the tree on every return path of a reader. Pointers taken out of a tree, such as the data
// array or an element, are borrowed from it and must not be used once the tree's owner is gone.
struct CJsonDeleter {
    void operator()(cJSON* pRoot) const { cJSON_Delete(pRoot); }
};
typedef std::unique_ptr<cJSON, CJsonDeleter> typeJsonTree;

// The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
void LogError(const char* szSource, const char* szText) {
    QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", szText);
}

// The common start of every reader: null for an empty text or one that is not JSON.
typeJsonTree Parse(const QString& json) {
    if (json.isEmpty()) {
        return typeJsonTree();
    }
    // The length handed to cJSON is the number of UTF-8 bytes, which differs from the QString's
    // length as soon as the text holds a non-ASCII character.
    const QByteArray utf8 = json.toUtf8();
    return typeJsonTree(cJSON_ParseWithLength(utf8.constData(), size_t(utf8.size())));
}

// Reads through a double because cJSON's integer field stops at 2147483647, while a uint time may
// lie above that. When the member cannot be read, uiValue stays as the caller set it.
bool GetNumberAsUInt(const cJSON* pObject, const char* szName, uint& uiValue) {
    double dValue = 0;
    if (!globalcJSON_GetDouble(pObject, szName, dValue)) {
        return false;
    }
    uiValue = globalJsonCutToUInt(dValue);
    return true;
}

uint NowSeconds() {
    return uint(globalGetCurrentMSecsSinceEpoch() / 1000);
}

// The own server's success test: a "code" text of "20000". Then the "data" array, or null (logged) when
// it is missing or no array, which still counts as a success.
bool CheckQZReply(const cJSON* pRoot, const char* szSource, const cJSON** ppData) {
    *ppData = nullptr;
    // Preset to a text that is not the success code, so it cannot pass for a success.
    QString strCode = QStringLiteral("-1");
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        LogError(szSource, "globalcJSON_GetString get code fail");
        return false;
    }
    if (strCode != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "lstrVal != 20000", qPrintable(strCode));
        return false;
    }
    const cJSON* pData = globalcJSON_GetDataArray(pRoot);
    if (!pData) {
        // The text names the original check; the test is "missing or not an array".
        LogError(szSource, "lpItemData == NULL && lpItemData->type != cJSON_Array");
        // The reader goes on with a null list: cJSON_ArrayForEach makes no pass over it and
        // CountElements writes 0, so the caller gets a valid but empty page.
        return true;
    }
    *ppData = pData;
    return true;
}

// A running minimum in which 0 means that nothing has been seen yet; a time of 0 (absent or unreadable)
// is not seen, so it cannot reset the minimum, and neither is a time outside the asked range.
void KeepMinimum(uint& uiMinimum, uint uiTime, const STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    // With a page from 400 to 900 and the times 500, 0, 300, the minimum becomes 500 and stays
    // there, since 0 counts as unseen and 300 lies outside the page.
    if (uiTime != 0 && (!pPage || pPage->Contains(uiTime)) && (uiMinimum == 0 || uiTime < uiMinimum)) {
        uiMinimum = uiTime;
    }
}

// The number of elements of the reply's list, for the caller's page.
void CountElements(const cJSON* pList, STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    if (pPage) {
        pPage->elements = pList ? cJSON_GetArraySize(pList) : 0;
    }
}

// The own server pages by category: the next page starts below the larger of the category-0 minimum and
// the minimum of the other categories, or below whichever of them was seen.
uint OldestOfCategories(uint uiMinCategory0, uint uiMinOther) {
    // With minima of 800 and 500 the next page starts at 800. Starting at 500 could pass over
    // category-0 alerts between the two that this page did not reach; the price is that alerts of
    // the other categories in that span may arrive twice.
    if (uiMinCategory0 == 0) {
        return uiMinOther;
    }
    if (uiMinOther == 0) {
        return uiMinCategory0;
    }
    return qMax(uiMinCategory0, uiMinOther);
}

// The "Expires" item of an address's query as an unsigned decimal; a value beyond the current time in
// milliseconds is taken as milliseconds, any other as seconds.
uint ExpiryOfAddress(const QString& strAddress) {
    bool ok = false;
    const quint64 uiValue = QUrlQuery(QUrl(strAddress)).queryItemValue(QStringLiteral("Expires")).toULongLong(&ok, 10);
    // An address without the item yields an empty text, which does not convert, so the expiry is
    // 0.
    if (!ok) {
        return 0;
    }
    const quint64 uiNowMs = quint64(NowSeconds()) * 1000;
    // At a current time of 1700000000 seconds the limit is 1700000000000. A value of 1700003600
    // lies below it and is kept, while 1700003600000 lies above it and is divided down to
    // 1700003600.
    return uint(uiValue > uiNowMs ? uiValue / 1000 : uiValue);
}

// The type code of one own-server element, false when "uid", "type" or "sub_type" is missing.
bool ReadQZIdentity(const cJSON* pItem, QString& strDeviceId, int& iType) {
    int iServerType = 0;
    int iSubType = 0;
    if (!globalcJSON_GetString(pItem, "uid", strDeviceId) || !globalcJSON_GetInt(pItem, "type", iServerType) ||
        !globalcJSON_GetInt(pItem, "sub_type", iSubType)) {
        return false;
    }
    // An unlisted pair still counts as read and yields the unknown code. The callers decide what
    // to do with it: the alert list drops such an element, the deleted list keeps it.
    iType = CLogicAlertMsgFun::GetAlertMsgType(iServerType, iSubType);
    return true;
}

// A server time in milliseconds, as whole seconds; 0 when absent.
uint ReadMillisecondsTime(const cJSON* pItem) {
    double dMs = 0;
    // A time of 1700000000123 becomes 1700000000. The 0 for an absent time is the value that
    // KeepMinimum ignores.
    return globalcJSON_GetDouble(pItem, "time", dMs) ? globalJsonCutToUInt(dMs / 1000) : 0;
}

}  // namespace

// A sub type has a meaning only within its type: 3 is a crying baby under type 0 but a photo under
// type 2. Type 1 has no case and ends as unknown. The memomotion code does not come from here;
// GetMemonotionInfoByJsonQZ sets it directly.
int CLogicAlertMsgFun::GetAlertMsgType(int type, int subType) {
    switch (type) {
    case 0:
        switch (subType) {
        case 1:
        case 6:
            return enum_alertmsg_type_move;
        case 2:
            return enum_alertmsg_type_people;
        case 3:
            return enum_alertmsg_type_babycry;
        case 4:
            return enum_alertmsg_type_movetracking;
        case 5:
            return enum_alertmsg_type_soundabnormal;
        default:
            return enum_alertmsg_type_unknown;
        }
    case 2:
        switch (subType) {
        case 1:
            return enum_alertmsg_type_hand;
        case 3:
            return enum_alertmsg_type_qzphoto;
        case 4:
            return enum_alertmsg_type_pirqzrecord;
        default:
            return enum_alertmsg_type_unknown;
        }
    case 3:
        return subType == 1 ? enum_alertmsg_type_panorama : enum_alertmsg_type_unknown;
    default:
        return enum_alertmsg_type_unknown;
    }
}

// The text is looked up at each call, so a translator installed later takes effect at the next
// call. The unknown code has no case and gets the empty text.
QString CLogicAlertMsgFun::GetAlertMsgTypeName(int code) {
    switch (code) {
    case enum_alertmsg_type_move:
        return QObject::tr("Motion Detection");
    case enum_alertmsg_type_people:
        return QObject::tr("Human Figure Detection");
    case enum_alertmsg_type_hand:
        return QObject::tr("Gesture Recognition");
    case enum_alertmsg_type_babycry:
        return QObject::tr("Baby Crying");
    case enum_alertmsg_type_movetracking:
        return QObject::tr("Motion Tracking Alerts");
    case enum_alertmsg_type_panorama:
        return QObject::tr("Panorama");
    case enum_alertmsg_type_soundabnormal:
        return QObject::tr("Abnormal sound");
    case enum_alertmsg_type_qzphoto:
        return QObject::tr("Orbo Photo Notification");
    case enum_alertmsg_type_pirqzrecord:
        return QObject::tr("Orbo Video Notification");
    case enum_alertmsg_type_memomotion:
        return QObject::tr("Time Hourglass");
    default:
        return QString();
    }
}

bool CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                                uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    const typeJsonTree pRoot = Parse(json);
    if (!pRoot) {
        return false;
    }
    // Reset after the parse, so that an unreadable text leaves the caller's value alone, whereas a
    // reply refused for its code leaves 0.
    oldestTime = 0;
    const cJSON* pData = nullptr;
    if (!CheckQZReply(pRoot.get(), kSourceQZ, &pData)) {
        return false;
    }
    // Kept apart during the loop and joined by OldestOfCategories at the end, because a single
    // minimum would hide how far each group got.
    uint uiMinCategory0 = 0;
    uint uiMinOther = 0;
    const cJSON* pItem = nullptr;
    CountElements(pData, pPage);
    cJSON_ArrayForEach(pItem, pData) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        STRU_QZLOGIC_ALERTMSG_ROW row;
        if (!ReadQZIdentity(pItem, row.deviceId, row.type)) {
            continue;
        }
        row.time = ReadMillisecondsTime(pItem);
        // The results of these reads are ignored on purpose: an alert without a text, a clip or a
        // picture is still a row.
        globalcJSON_GetString(pItem, "message", row.msg);
        globalcJSON_GetString(pItem, "video_urls", row.videoUrl);
        globalcJSON_GetString(pItem, "pic_urls", row.videoImageUrl);
        // The row has one expiry for both media. The clip's address decides it, and the picture's
        // is used when there is no clip.
        row.videoExpire = ExpiryOfAddress(row.videoUrl.isEmpty() ? row.videoImageUrl : row.videoUrl);
        globalcJSON_GetString(pItem, "video_pwd", row.video_pwd);
        globalcJSON_GetString(pItem, "pic_pwd", row.pic_pwd);
        row.timeOriginal = row.time;
        row.isMessageType = row.videoUrl.isEmpty();
        // Dropped before the minimum is updated, so an alert of unknown type does not move the
        // next page, though CountElements has already counted it.
        if (row.type == enum_alertmsg_type_unknown) {
            continue;
        }
        // A panorama is not a plain message even when it has no clip address, so this overrides
        // the test above.
        if (row.type == enum_alertmsg_type_panorama) {
            row.isMessageType = false;
        }
        int iCategory = 0;
        globalcJSON_GetInt(pItem, "category", iCategory);
        // Both branches are variables of the same type, so the conditional yields a reference and
        // KeepMinimum updates the chosen one in place.
        KeepMinimum(iCategory == 0 ? uiMinCategory0 : uiMinOther, row.time, pPage);
        rows.append(row);
    }
    oldestTime = OldestOfCategories(uiMinCategory0, uiMinOther);
    return true;
}

bool CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                                uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    const typeJsonTree pRoot = Parse(json);
    if (!pRoot) {
        return false;
    }
    oldestTime = 0;
    int iCode = 0;
    // The partner sends its code as a number, with 0 for success, where the own server sends a
    // text.
    if (!globalcJSON_GetInt(pRoot.get(), "code", iCode)) {
        LogError(kSourceWQ, "globalcJSON_GetInt get code fail");
        return false;
    }
    if (iCode != 0) {
        QZ_LOG(kLogName, enum_log_level_error, kSourceWQ, "%s(%d)", "liErrorCode != 0", iCode);
        return false;
    }
    const cJSON* pResult = cJSON_GetObjectItem(pRoot.get(), "result");
    // Unlike a missing "data" array of the own server, a missing "result" array fails the reply.
    if (!cJSON_IsArray(pResult)) {
        LogError(kSourceWQ, "lpItemResult == NULL && lpItemResult->type != cJSON_Array");
        return false;
    }
    const cJSON* pItem = nullptr;
    CountElements(pResult, pPage);
    cJSON_ArrayForEach(pItem, pResult) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        STRU_QZLOGIC_ALERTMSG_ROW row;
        // An element without a device id is skipped before its time is read, so it has no say in
        // the next page.
        if (!globalcJSON_GetString(pItem, "did", row.deviceId)) {
            continue;
        }
        // The type is fixed because the partner queries in LogicAlertMsgHttp.cpp ask for the key
        // "motion".
        row.type = enum_alertmsg_type_move;
        // Every element with a time in the asked range moves the next page, also one that is dropped below.
        if (GetNumberAsUInt(pItem, "time", row.time)) {
            // The partner's list has no categories, so the running minimum is kept straight in
            // oldestTime.
            KeepMinimum(oldestTime, row.time, pPage);
        }

        // "value" is JSON text: [clip entry, picture entry, clip password, picture password, (original time)].
        QString strValue;
        if (!globalcJSON_GetString(pItem, "value", strValue)) {
            continue;
        }
        const typeJsonTree pValue = Parse(strValue);
        // The fifth entry is optional, so four are enough. A text that is not JSON gives a null
        // tree, which fails the array test as well.
        if (!cJSON_IsArray(pValue.get()) || cJSON_GetArraySize(pValue.get()) < 4) {
            continue;
        }
        QString listValues[4];
        // A break leaves just the inner loop, so the flag is needed to skip the element
        // afterwards.
        bool bAllText = true;
        for (int i = 0; i < 4; ++i) {
            const cJSON* pText = cJSON_GetArrayItem(pValue.get(), i);
            if (!cJSON_IsString(pText)) {
                bAllText = false;
                break;
            }
            listValues[i] = QString::fromUtf8(pText->valuestring);
        }
        if (!bAllText) {
            continue;
        }
        row.video_pwd = listValues[2];
        row.pic_pwd = listValues[3];
        // With four entries this is null, which is not a string, so the row takes its own time as
        // the original one.
        const cJSON* pOriginal = cJSON_GetArrayItem(pValue.get(), 4);
        if (cJSON_IsString(pOriginal)) {
            QString strOriginal = QString::fromUtf8(pOriginal->valuestring);
            // The last ten characters hold the seconds: "1234561700000000" gives 1700000000. A
            // text that is no number, or too large for a uint, gives 0.
            if (strOriginal.size() > 10) {
                strOriginal = strOriginal.right(10);
            }
            row.timeOriginal = strOriginal.toUInt(nullptr, 10);
        } else {
            row.timeOriginal = row.time;
        }

        const cJSON* pUrls = cJSON_GetObjectItem(pItem, "urls");
        if (!cJSON_IsObject(pUrls)) {
            continue;
        }
        // The first two entries of "value" are not addresses but member names within "urls", where
        // the address and its expiry are found.
        const QByteArray clipEntry = listValues[0].toUtf8();
        const cJSON* pClip = cJSON_GetObjectItem(pUrls, clipEntry.constData());
        if (cJSON_IsObject(pClip)) {
            globalcJSON_GetString(pClip, "get_url", row.videoUrl);
            GetNumberAsUInt(pClip, "out_time", row.videoExpire);
        }
        const QByteArray pictureEntry = listValues[1].toUtf8();
        const cJSON* pPicture = cJSON_GetObjectItem(pUrls, pictureEntry.constData());
        if (cJSON_IsObject(pPicture)) {
            globalcJSON_GetString(pPicture, "get_url", row.videoImageUrl);
            // The clip's expiry takes precedence; the picture's fills in when the clip gave none.
            if (row.videoExpire == 0) {
                GetNumberAsUInt(pPicture, "out_time", row.videoExpire);
            }
        }
        // A row with expiry 0 would be reported as expired as soon as its media were requested, so
        // an element without an expiry is left out.
        if (row.videoExpire == 0) {
            continue;
        }
        row.isMessageType = row.videoUrl.isEmpty();
        rows.append(row);
    }
    return true;
}

// Works like the alert list reader but stores the category in the row and keeps elements of
// unknown type, whose times therefore count towards the next page.
bool CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW>& rows,
                                                   uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    const typeJsonTree pRoot = Parse(json);
    if (!pRoot) {
        return false;
    }
    oldestTime = 0;
    const cJSON* pData = nullptr;
    if (!CheckQZReply(pRoot.get(), kSourceDelQZ, &pData)) {
        return false;
    }
    uint uiMinCategory0 = 0;
    uint uiMinOther = 0;
    const cJSON* pItem = nullptr;
    CountElements(pData, pPage);
    cJSON_ArrayForEach(pItem, pData) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        STRU_QZLOGIC_ALERTMSG_DEL_ROW row;
        if (!ReadQZIdentity(pItem, row.deviceId, row.type)) {
            continue;
        }
        row.time = ReadMillisecondsTime(pItem);
        globalcJSON_GetInt(pItem, "category", row.category);
        KeepMinimum(row.category == 0 ? uiMinCategory0 : uiMinOther, row.time, pPage);
        rows.append(row);
    }
    oldestTime = OldestOfCategories(uiMinCategory0, uiMinOther);
    return true;
}

bool CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(const QString& json, QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows,
                                                  uint& oldestTime, STRU_QZLOGIC_ALERTMSG_PAGE* pPage) {
    const typeJsonTree pRoot = Parse(json);
    if (!pRoot) {
        return false;
    }
    oldestTime = 0;
    const cJSON* pData = nullptr;
    if (!CheckQZReply(pRoot.get(), kSourceMemomotion, &pData)) {
        return false;
    }
    const cJSON* pItem = nullptr;
    CountElements(pData, pPage);
    cJSON_ArrayForEach(pItem, pData) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        STRU_QZLOGIC_ALERTMSG_ROW row;
        if (!globalcJSON_GetString(pItem, "devUid", row.deviceId)) {
            continue;
        }
        row.type = enum_alertmsg_type_memomotion;
        // These times are taken as they come, without the division by 1000 that the alert lists
        // need. The row's time is the start of the span and timeOriginal its end.
        GetNumberAsUInt(pItem, "startTime", row.time);
        GetNumberAsUInt(pItem, "endTime", row.timeOriginal);
        int iId = 0;
        globalcJSON_GetInt(pItem, "id", iId);
        // The id travels in the message field as decimal text.
        row.msg = QString::number(iId);
        globalcJSON_GetString(pItem, "videoPlayUrl", row.videoUrl);
        if (!row.videoUrl.isEmpty()) {
            // This item is named "expire", not "Expires" as in ExpiryOfAddress, and item names are
            // case-sensitive. Its value is read as seconds, and a text that is no number gives 0
            // and so gets the default below.
            const QString strExpire = QUrlQuery(QUrl(row.videoUrl)).queryItemValue(QStringLiteral("expire"));
            if (!strExpire.isEmpty()) {
                row.videoExpire = strExpire.toUInt(nullptr, 10);
            }
        }
        if (row.videoExpire == 0) {
            // A clip without an expiry stays valid: ten years ahead, at local midnight.
            const QDate today = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date();
            row.videoExpire = uint(QDateTime(today.addYears(10), QTime(0, 0)).toSecsSinceEpoch());
        }
        row.isMessageType = row.videoUrl.isEmpty();
        rows.append(row);
        // Uses the start time, so the next page begins below the earliest start within the asked
        // range.
        KeepMinimum(oldestTime, row.time, pPage);
    }
    return true;
}
