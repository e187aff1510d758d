/*
 * Sends the alert queries and deletes to two servers, downloads alert pictures and clips, and
 * reports the outcomes as signals. What was asked for travels in the request's context, whose
 * slots the reply handlers read back to fill the signal. JSON replies arrive at
 * DealHttpReplayJson, their failures at DealHttpReplayJsonError and media at DealHttpReplayRaw,
 * where the request key selects the handler. Lists, deletes and pictures are sent again after a
 * failure, with the attempt number in the first slot, until the limit is reached; clips are not.
 * List replies are passed on as text without a look at their code.
 */
#include "LogicAlertMsgHttp.h"

#include <memory>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "http/ApiUrl.h"
#include "http/SignedRequest.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";

// The lists and deletes, tried up to DEF_ALERTMSG_HTTP_MAX_SENDS times.
const char* const kListAndDeleteKeys[] = {
    DEF_QZHTTP_REQUEST_URL_qz_GetAlertList,    DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData,
    DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay,
    DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg,  DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg,
};

// Fixed terms of the partner cloud's alert requests.
const char* const kPartnerModel = "tallow.camera.v1";
// The list query and the delete both send this type and key, so a delete names the same kind of
// record that the query found.
const char* const kPartnerType = "event";
const char* const kPartnerKey = "motion";

// For the trees built here for requests. The reply trees that reach the handlers as pRoot are
// borrowed and not freed in these methods.
struct CJsonDeleter {
    void operator()(cJSON* pItem) const { cJSON_Delete(pItem); }
};
typedef std::unique_ptr<cJSON, CJsonDeleter> typeJsonTree;

// Unformatted JSON text of a tree, as UTF-8.
QByteArray PrintUnformatted(const cJSON* pItem) {
    char* szText = cJSON_PrintUnformatted(pItem);
    if (!szText) {
        // An empty text handed on as a list reply makes the reader return false, so a failed print
        // ends like a failed request.
        return QByteArray();
    }
    // Copies the text, which has to happen before the buffer is released. The buffer belongs to
    // cJSON's allocator and so goes back through cJSON_free.
    const QByteArray text(szText);
    cJSON_free(szText);
    return text;
}

// Puts the attempt number "0" in front, so the arguments land one place further on: slot1 is read
// back as var2, slot2 as var3 and slot3 as var4. Handlers must use these shifted numbers.
STRU_HTTP_REQUEST_CONTEXT MakeContext(const QVariant& slot1, const QVariant& slot2 = QVariant(),
                                      const QVariant& slot3 = QVariant()) {
    return STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("0"), slot1, slot2, slot3, QVariant(), QVariant(), QVariant());
}

// Valid for contexts made by MakeContext. A clip's context has the password in var1 and must not
// be passed here.
int AttemptOf(const STRU_HTTP_REQUEST_CONTEXT& context) {
    return context.var1.toString().toInt();
}

bool IsKey(const QString& strKey, const char* szKey) {
    return strKey == QLatin1String(szKey);
}

// An item has expired from its expiry second on.
bool IsExpired(uint uiExpire) {
    // An expiry of 1000 is still good at second 999 and expired at 1000. An expiry of 0 counts as
    // expired at any time.
    return uint(globalGetCurrentMSecsSinceEpoch() / 1000) >= uiExpire;
}

// A media address as the service sent it: already encoded, its bytes used as they stand.
QUrl MediaUrl(const QString& strUrl) {
    return QUrl::fromEncoded(strUrl.toUtf8());
}

// The media requests carry the address as it was asked for (slot 4 of the context): the reply's URL is
// Qt's re-encoded form of it ("%7e" becomes "~", lowercase escapes uppercase, the host lower case), which
// the receivers would not recognise.
QString RequestedUrlOf(const STRU_HTTP_REQUEST_CONTEXT& context) {
    return context.var4.toString();
}

}  // namespace

CLogicAlertMsgHttp::CLogicAlertMsgHttp(QObject* pParent) : QObject(pParent) {}

CLogicAlertMsgHttp::~CLogicAlertMsgHttp() = default;

// Each call leads to a result signal or a request. The expired and refused cases emit before the
// method returns, so a directly connected receiver runs inside this call and must be ready for it.
void CLogicAlertMsgHttp::getAlertMsgImg(QString astrUrl, QString astrPassword, uint auiExpire, bool abUseClipManager) {
    if (IsExpired(auiExpire)) {
        emit signal_httpGetAlertImgResult(astrUrl, astrPassword, auiExpire, enum_alertmsg_media_expired, QByteArray());
        return;
    }
    const QUrl url = MediaUrl(astrUrl);
    // The address comes from a server's reply, so its scheme is checked before anything is sent.
    // The log gets the scheme alone, cut to 32 characters, which keeps a malformed text from
    // flooding it.
    if (!globalIsHttpsAddress(url)) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgHttp::getAlertMsgImg",
               "refused an address with scheme \"%s\"", qPrintable(url.scheme().left(32)));
        emit signal_httpGetAlertImgResult(astrUrl, astrPassword, auiExpire, enum_alertmsg_media_failed, QByteArray());
        return;
    }
    // The caller chooses which manager carries the first send. A repeat does not pass here again
    // but goes out through SendRequest.
    CQZHttpManager& manager = abUseClipManager ? m_httpMgrClip : m_httpMgrPicture;
    // Password, expiry and address become var2, var3 and var4, the places where DealGetAlertMsgImg
    // and RequestedUrlOf look for them.
    manager.Get(url, this, QStringLiteral(DEF_QZHTTP_REQUEST_URL_getAlertMsgImg), false,
                MakeContext(astrPassword, auiExpire, astrUrl));
}

void CLogicAlertMsgHttp::getAlertMsgVideo(QString astrUrl, QString astrPassword, uint auiExpire,
                                          QString astrLocalPath) {
    if (IsExpired(auiExpire)) {
        emit signal_httpGetAlertVideoResult(astrUrl, astrPassword, astrLocalPath, auiExpire,
                                            enum_alertmsg_media_expired, QByteArray());
        return;
    }
    // Set after the expiry test and before the scheme test: an expired request leaves an earlier
    // clip still awaited, while a refused address already takes its place, so the earlier reply
    // will be dropped.
    m_strLastClipUrl = astrUrl;
    const QUrl url = MediaUrl(astrUrl);
    if (!globalIsHttpsAddress(url)) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgHttp::getAlertMsgVideo",
               "refused an address with scheme \"%s\"", qPrintable(url.scheme().left(32)));
        emit signal_httpGetAlertVideoResult(astrUrl, astrPassword, astrLocalPath, auiExpire, enum_alertmsg_media_failed,
                                            QByteArray());
        return;
    }
    // Clips are not repeated, so this context has no attempt number and its slots start with the
    // password. The address still sits in the fourth slot, which lets RequestedUrlOf serve both
    // kinds of media.
    const STRU_HTTP_REQUEST_CONTEXT context(astrPassword, astrLocalPath, auiExpire, astrUrl, QVariant(), QVariant(),
                                            QVariant());
    m_httpMgrClip.Get(url, this, QStringLiteral(DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo), false, context);
}

// Tells the two media requests apart by key; a reply with another key is ignored.
void CLogicAlertMsgHttp::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                           const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_getAlertMsgImg)) {
        DealGetAlertMsgImg(pReply, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo)) {
        DealGetAlertMsgVideo(pReply, context);
    }
}

void CLogicAlertMsgHttp::DealGetAlertMsgImg(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strUrl = RequestedUrlOf(context);
    if (globalGetReplyError(pReply) != QNetworkReply::NoError) {
        const int iAttempt = AttemptOf(context);
        // Attempts count from 0, so with a limit of 3 the sends are 0, 1 and 2, and the failure of
        // number 2 is the one reported.
        if (iAttempt >= DEF_ALERTMSG_HTTP_MAX_SENDS - 1) {
            emit signal_httpGetAlertImgResult(strUrl, context.var2.toString(), context.var3.toUInt(),
                                              enum_alertmsg_media_failed, QByteArray());
            return;
        }
        // The copy keeps password, expiry and address, so the last attempt can still report what
        // was asked for.
        STRU_HTTP_REQUEST_CONTEXT next = context;
        next.var1 = QString::number(iAttempt + 1);
        // Built from the requested text, not from the reply's URL, so that the repeat asks for the
        // same bytes as the first send. The expiry is not tested again.
        SendRequest(MediaUrl(strUrl), QStringLiteral(DEF_QZHTTP_REQUEST_URL_getAlertMsgImg), false, next);
        return;
    }
    // A successful reply is a body, an empty one too: it fails to decrypt (bad data).
    emit signal_httpGetAlertImgResult(strUrl, context.var2.toString(), context.var3.toUInt(), enum_alertmsg_media_ok,
                                      pReply->readAll());
}

void CLogicAlertMsgHttp::DealGetAlertMsgVideo(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strUrl = RequestedUrlOf(context);
    // Only the most recently requested clip is delivered.
    if (strUrl != m_strLastClipUrl) {
        // No signal is sent for a dropped reply, so a receiver must not wait for an answer to a
        // clip it has replaced by another. Two requests for the same address both match and are
        // both reported.
        QZ_LOG(kLogName, enum_log_level_info, "CLogicAlertMsgHttp::DealGetAlertMsgVideo", "%s",
               "the reply of an earlier clip request is dropped");
        return;
    }
    if (globalGetReplyError(pReply) != QNetworkReply::NoError) {
        // Reported at the first failure. The slots are one lower than in the picture handler
        // because the attempt number is absent: var1 is the password, var2 the local path and var3
        // the expiry.
        emit signal_httpGetAlertVideoResult(strUrl, context.var1.toString(), context.var2.toString(),
                                            context.var3.toUInt(), enum_alertmsg_media_failed, QByteArray());
        return;
    }
    emit signal_httpGetAlertVideoResult(strUrl, context.var1.toString(), context.var2.toString(), context.var3.toUInt(),
                                        enum_alertmsg_media_ok, pReply->readAll());
}

void CLogicAlertMsgHttp::slot_updatetotalSendHttpGetNewAlertMsg(int aiDeviceType, QString astrFrom, QString astrTo,
                                                                QString astrLimit) {
    // Here a type other than Quzen goes to the partner, whereas DeleteAlertMsg asks for Morrow by
    // name.
    if (aiDeviceType != enum_device_type_Quzen) {
        SendHttpGetUserDeviceDataWQ(astrFrom, astrTo, astrLimit);
    } else {
        SendHttpGetAlertListQZ(astrFrom, astrTo, astrLimit);
    }
}

// The two servers give different things for a day: the own server is asked for its list of deleted
// alerts, the partner for the alerts of that day. The date is not sent; it returns with the result
// so that the receiver knows which day the reply is for.
void CLogicAlertMsgHttp::slot_updateonedaySendHttpGetDelOrNewMsg(int aiDeviceType, QString astrFrom, QString astrTo,
                                                                 QString astrLimit, QDate aoDate) {
    if (aiDeviceType != enum_device_type_Quzen) {
        SendHttpGetUserDeviceDataOneDayWQ(astrFrom, astrTo, astrLimit, aoDate);
    } else {
        SendHttpGetAlertListDelQZ(astrFrom, astrTo, astrLimit, aoDate);
    }
}

// A device type that is neither of the two is ignored, with no request and no result signal.
void CLogicAlertMsgHttp::DeleteAlertMsg(int aiDeviceType, QString did, uint time, int type) {
    if (aiDeviceType == enum_device_type_Quzen) {
        SendHttpDeleteAlertMsgQZ(did, time, type);
    } else if (aiDeviceType == enum_device_type_Morrow) {
        SendHttpDeleteAlertMsgWQ(did, time, type);
    }
}

void CLogicAlertMsgHttp::SendHttpGetAlertListQZ(QString astrFrom, QString astrTo, QString astrLimit) {
    const QUrl url = globalMakeSignedRequestUrl(QStringLiteral("v2/alert/list"),
                                                {{QStringLiteral("type"), QString()},
                                                 {QStringLiteral("sub_type"), QString()},
                                                 {QStringLiteral("from"), astrFrom},
                                                 {QStringLiteral("to"), astrTo},
                                                 {QStringLiteral("limit"), astrLimit},
                                                 {QStringLiteral("fromDB"), QStringLiteral("true")},
                                                 {QStringLiteral("expires"), QStringLiteral("1440")}});
    // The start time travels along as var2 and comes back with the result, on success and on
    // failure.
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_GetAlertList), true, MakeContext(astrFrom));
}

void CLogicAlertMsgHttp::SendHttpGetAlertListDelQZ(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate) {
    const QUrl url =
        globalMakeSignedRequestUrl(QStringLiteral("v5/alert/del_list"), {{QStringLiteral("type"), QString()},
                                                                         {QStringLiteral("sub_type"), QString()},
                                                                         {QStringLiteral("from"), astrFrom},
                                                                         {QStringLiteral("to"), astrTo},
                                                                         {QStringLiteral("limit"), astrLimit}});
    // Here the date comes first and the start time second, so they are read back as var2 and var3,
    // unlike in the plain list request.
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel), true, MakeContext(aoDate, astrFrom));
}

void CLogicAlertMsgHttp::SendHttpDeleteAlertMsgQZ(QString did, uint time, int type) {
    // [{"uid": <did>, "time": <milliseconds>}]
    typeJsonTree pEvents(cJSON_CreateArray());
    // A plain pointer until cJSON_AddItemToArray hands it to the array, which then frees it
    // together with itself.
    cJSON* pEvent = cJSON_CreateObject();
    cJSON_AddStringToObject(pEvent, "uid", did.toUtf8().constData());
    // The server wants milliseconds. The product is formed as a double because it does not fit a
    // uint: 1700000000 becomes 1700000000000, far above 4294967295, and a double holds it exactly.
    cJSON_AddNumberToObject(pEvent, "time", double(time) * 1000);
    cJSON_AddItemToArray(pEvents.get(), pEvent);
    const QString strEvents = QString::fromUtf8(PrintUnformatted(pEvents.get()));

    const QUrl url =
        globalMakeSignedRequestUrl(QStringLiteral("v4/alert/events"), {{QStringLiteral("events"), strEvents}});
    // The type is not part of the request. It is carried in the context so that the result signal
    // can name the alert by device, time and type.
    DeleteRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg), true, MakeContext(did, time, type));
}

// Builds the complete address of a partner request, with the JSON as one query value. Token and
// client id are read at each call, so a renewed token applies from the next new request on; a
// repeat by RetryOrFail uses the address built earlier.
QUrl CLogicAlertMsgHttp::MakePartnerUrl(const QString& strPath, const QByteArray& dataJson) {
    const QString strBase = CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/PartnerOpenApi"));
    const QString strToken = QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token);
    const QString strClientId = CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/PartnerClientId"));
    // Every value is percent-encoded completely: a "+" left as it is would reach some servers as a blank.
    const QByteArray query = "accessToken=" + QUrl::toPercentEncoding(strToken) +
                             "&clientId=" + QUrl::toPercentEncoding(strClientId) +
                             "&data=" + QUrl::toPercentEncoding(QString::fromUtf8(dataJson));
    // The query is already encoded and must be taken as it stands. A token "a+b" is in it as
    // "a%2Bb" and has to stay that way.
    return QUrl::fromEncoded(globalJoinApiAddress(strBase, strPath).toUtf8() + '?' + query, QUrl::StrictMode);
}

void CLogicAlertMsgHttp::SendHttpGetUserDeviceDataWQ(QString astrFrom, QString astrTo, QString astrLimit) {
    // The invalid date is the mark for "no particular day" and makes the shared method use the key
    // and context of the overall list.
    SendHttpGetUserDeviceDataOneDayWQ(astrFrom, astrTo, astrLimit, QDate());
}

void CLogicAlertMsgHttp::SendHttpGetUserDeviceDataOneDayWQ(QString astrFrom, QString astrTo, QString astrLimit,
                                                           QDate aoDate) {
    // The members in this order, the three numbers as numbers; a text that is no number gives 0.
    typeJsonTree pData(cJSON_CreateObject());
    // cJSON keeps numbers as doubles, which hold times in seconds exactly. An empty limit or time
    // is sent as 0.
    cJSON_AddNumberToObject(pData.get(), "limit", double(astrLimit.toLongLong()));
    cJSON_AddNumberToObject(pData.get(), "time_end", double(astrTo.toLongLong()));
    cJSON_AddNumberToObject(pData.get(), "time_start", double(astrFrom.toLongLong()));
    cJSON_AddStringToObject(pData.get(), "model", kPartnerModel);
    cJSON_AddStringToObject(pData.get(), "type", kPartnerType);
    cJSON_AddStringToObject(pData.get(), "key", kPartnerKey);
    const QUrl url = MakePartnerUrl(QStringLiteral("user/get_user_device_data"), PrintUnformatted(pData.get()));
    // The request is the same in both cases; the date decides key and context. The two must change
    // together, since the key selects the handler and the handler relies on the slots: date and
    // start time for one day, the start time alone otherwise.
    if (aoDate.isValid()) {
        SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay), true,
                    MakeContext(aoDate, astrFrom));
    } else {
        SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData), true, MakeContext(astrFrom));
    }
}

void CLogicAlertMsgHttp::SendHttpDeleteAlertMsgWQ(QString did, uint time, int type) {
    // [{"did": <did>, "time": <seconds>, "type": "event", "key": "motion"}]
    typeJsonTree pData(cJSON_CreateArray());
    // Owned by the array once it is added below, as in the own server's delete.
    cJSON* pEntry = cJSON_CreateObject();
    cJSON_AddStringToObject(pEntry, "did", did.toUtf8().constData());
    // The partner takes seconds, so the time is not multiplied here as it is for the own server.
    cJSON_AddNumberToObject(pEntry, "time", double(time));
    cJSON_AddStringToObject(pEntry, "type", kPartnerType);
    cJSON_AddStringToObject(pEntry, "key", kPartnerKey);
    cJSON_AddItemToArray(pData.get(), pEntry);
    const QUrl url = MakePartnerUrl(QStringLiteral("user/del_user_device_data_batch"), PrintUnformatted(pData.get()));
    // The data is already in the address, so no body is passed. RetryOrFail has to repeat this key
    // as a POST too.
    PostRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg), true,
                MakeContext(did, time, type));
}

// Chooses the handler by key. The delete handlers also get the address, because a reply that reads
// well can still refuse the delete, which is then sent again. A list reply with an error code is
// not repeated: it goes on as text and the reader refuses it.
void CLogicAlertMsgHttp::DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                            const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_GetAlertList)) {
        DealGetAlertListQZ(pRoot, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData)) {
        DealGetUserDeviceDataWQ(pRoot, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel)) {
        DealGetAlertListDelQZ(pRoot, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay)) {
        DealGetUserDeviceDataOneDayWQ(pRoot, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg)) {
        DealDeleteAlertMsgQZ(strUrl, pRoot, context);
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg)) {
        DealDeleteAlertMsgWQ(strUrl, pRoot, context);
    }
}

// The tree is printed back to text so that the receiver gets a copy that does not depend on
// pRoot's lifetime. The second slot is the start time set by SendHttpGetAlertListQZ.
void CLogicAlertMsgHttp::DealGetAlertListQZ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    emit signal_updatetotalSendHttpGetNewAlertMsgResult(
        enum_device_type_Quzen, QString::fromUtf8(PrintUnformatted(pRoot)), context.var2.toString());
}

// Differs from the own server's handler by the device type in the signal, from which a receiver
// can tell which reader fits the text.
void CLogicAlertMsgHttp::DealGetUserDeviceDataWQ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    emit signal_updatetotalSendHttpGetNewAlertMsgResult(
        enum_device_type_Morrow, QString::fromUtf8(PrintUnformatted(pRoot)), context.var2.toString());
}

void CLogicAlertMsgHttp::DealGetAlertListDelQZ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    // The slots follow SendHttpGetAlertListDelQZ: var2 is the date and var3 the start time.
    emit signal_updateonedaySendHttpDelOrNewMsgResult(enum_device_type_Quzen,
                                                      QString::fromUtf8(PrintUnformatted(pRoot)), context.var2.toDate(),
                                                      context.var3.toString());
}

void CLogicAlertMsgHttp::DealGetUserDeviceDataOneDayWQ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    // The same signal as for the deleted list. With the Morrow type the text is a list of alerts
    // instead.
    emit signal_updateonedaySendHttpDelOrNewMsgResult(enum_device_type_Morrow,
                                                      QString::fromUtf8(PrintUnformatted(pRoot)), context.var2.toDate(),
                                                      context.var3.toString());
}

// The success branch is the one that returns. A missing code and a different code are both logged
// and then fall through to RetryOrFail, so a refused delete is treated like a failed one.
void CLogicAlertMsgHttp::DealDeleteAlertMsgQZ(const QString& strUrl, cJSON* pRoot,
                                              const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* const szSource = "CLogicAlertMsgHttp::DealDeleteAlertMsgQZ";
    QString strCode = QStringLiteral("-1");
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "globalcJSON_GetString get code fail");
    } else if (strCode == QLatin1String("20000")) {
        // Device, time and type, in the order in which SendHttpDeleteAlertMsgQZ stored them.
        emit signal_DeleteAlertMsgResult(true, context.var2.toString(), context.var3.toUInt(), context.var4.toInt());
        return;
    } else {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%s)", "lstrVal != 20000", qPrintable(strCode));
    }
    RetryOrFail(strUrl, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg), context);
}

void CLogicAlertMsgHttp::DealDeleteAlertMsgWQ(const QString& strUrl, cJSON* pRoot,
                                              const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* const szSource = "CLogicAlertMsgHttp::DealDeleteAlertMsgWQ";
    int iCode = 0;
    // The return value has to be tested first: iCode starts at 0, which is also the partner's
    // success code, so a reply without a code would otherwise pass as a success.
    if (!globalcJSON_GetInt(pRoot, "code", iCode)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "globalcJSON_GetInt get code fail");
    } else if (iCode == 0) {
        emit signal_DeleteAlertMsgResult(true, context.var2.toString(), context.var3.toUInt(), context.var4.toInt());
        return;
    } else {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s(%d)", "liErrorCode != 0", iCode);
    }
    RetryOrFail(strUrl, QStringLiteral(DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg), context);
}

// The error number is left unnamed because it plays no part: each failure of a list or delete is
// repeated alike. Other keys are ignored here; failed media requests are dealt with in the raw
// handlers.
void CLogicAlertMsgHttp::DealHttpReplayJsonError(QString strUrl, QString strKey, int,
                                                 const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (globalIsRequestKeyIn(kListAndDeleteKeys, strKey)) {
        RetryOrFail(strUrl, strKey, context);
    }
}

// Names the requests whose repeats are counted in this class: lists and deletes in RetryOrFail,
// pictures in DealGetAlertMsgImg. The clip is not among them, as it is reported at its first
// failure. This answer must stay in step with those methods.
bool CLogicAlertMsgHttp::RetriesItself(const QString& strKey) const {
    return globalIsRequestKeyIn(kListAndDeleteKeys, strKey) || IsKey(strKey, DEF_QZHTTP_REQUEST_URL_getAlertMsgImg);
}

// Ends in one of two ways, another send or a failure signal, so a request that keeps failing is
// reported once. A new key in kListAndDeleteKeys needs its branch here as well as in
// DealHttpReplayJson.
void CLogicAlertMsgHttp::RetryOrFail(const QString& strUrl, const QString& strKey,
                                     const STRU_HTTP_REQUEST_CONTEXT& context) {
    const int iAttempt = AttemptOf(context);
    // The attempt number starts at 0, so DEF_ALERTMSG_HTTP_MAX_SENDS counts the first send too:
    // with a limit of 3 there are two repeats.
    if (iAttempt < DEF_ALERTMSG_HTTP_MAX_SENDS - 1) {
        STRU_HTTP_REQUEST_CONTEXT next = context;
        // Only the attempt number changes. The other slots must survive, since the handlers and
        // the failure signals below read them.
        next.var1 = QString::number(iAttempt + 1);
        // The reply's address is the sent one (its text decodes and encodes back to the same bytes).
        const QUrl url(strUrl);
        // A repeat has to use the same kind of request as the first send: the own server's delete
        // goes through DeleteRequest, the partner's is a POST, and the lists use SendRequest.
        if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg)) {
            DeleteRequest(url, strKey, true, next);
        } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg)) {
            PostRequest(url, strKey, true, next);
        } else {
            SendRequest(url, strKey, true, next);
        }
        // A repeat is under way, so nothing is reported yet.
        return;
    }

    // The empty text marks the failure of a list. The readers return false for it and leave
    // oldestTime as it was, so the receiver needs no separate error flag. Start time and date are
    // still passed back.
    if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_GetAlertList)) {
        emit signal_updatetotalSendHttpGetNewAlertMsgResult(enum_device_type_Quzen, QString(), context.var2.toString());
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData)) {
        emit signal_updatetotalSendHttpGetNewAlertMsgResult(enum_device_type_Morrow, QString(),
                                                            context.var2.toString());
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel)) {
        emit signal_updateonedaySendHttpDelOrNewMsgResult(enum_device_type_Quzen, QString(), context.var2.toDate(),
                                                          context.var3.toString());
    } else if (IsKey(strKey, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay)) {
        emit signal_updateonedaySendHttpDelOrNewMsgResult(enum_device_type_Morrow, QString(), context.var2.toDate(),
                                                          context.var3.toString());
    } else {
        // Reached by the two delete keys. A list key without a branch above would end here too and
        // be reported as a failed delete.
        emit signal_DeleteAlertMsgResult(false, context.var2.toString(), context.var3.toUInt(), context.var4.toInt());
    }
}
