/*
 * Sends the thumbnail list requests and the picture downloads, and answers with signals. What a
 * request needs later travels in its STRU_HTTP_REQUEST_CONTEXT: var1 holds the number of repeats
 * so far as text, and var2 onward hold the caller's arguments, so a reply needs no state kept in
 * the object. A failed reply copies the context, raises var1 and goes back through the same send
 * method until kRetries is reached. The last failure is then answered through the same signal as a
 * success, so the receiver's chain goes on.
 */
#include "LogicCloudStorageImageHttp.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QUrl>

#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalHelper.h"
#include "http/SignedRequest.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"logicVideoShowCloudStorage.log";
const char* const kPathImages = "v5/cloud/images";
// Repeats after a failed request.
const int kRetries = 3;

}  // namespace

CLogicCloudStorageImageHttp::CLogicCloudStorageImageHttp(QObject* pParent) : QObject(pParent) {}

CLogicCloudStorageImageHttp::~CLogicCloudStorageImageHttp() = default;

void CLogicCloudStorageImageHttp::RequestCloudImages(QString strDeviceId, QString strPinCode, QDate day, int iKind) {
    SendList(
        STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("0"), strDeviceId, strPinCode, day, iKind, QVariant(), QVariant()));
}

// Also runs for each repeat, so the expiry and the signed address are made anew on every try. The
// day runs from 00:00:00 to 23:59:59 local time, both as seconds since the epoch: on a day without
// a clock change, end is start + 86399.
void CLogicCloudStorageImageHttp::SendList(const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strDeviceId = context.var2.toString();
    const QDate day = context.var4.toDate();
    const qint64 start = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    const qint64 end = QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch();
    // One day from now, in seconds; the clock gives milliseconds, hence the division first.
    const qint64 expire = globalGetCurrentMSecsSinceEpoch() / 1000 + 86400;
    const QString strToken = globalHmacSign(strDeviceId.toUtf8(), context.var3.toString().toUtf8(), true);
    const typeQueryItemList items{{QStringLiteral("expire"), QString::number(expire)},
                                  {QStringLiteral("uid"), strDeviceId},
                                  {QStringLiteral("start_time"), QString::number(start)},
                                  {QStringLiteral("end_time"), QString::number(end)},
                                  {QStringLiteral("pincode"), strToken}};
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathImages), items),
                DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages, true, context);
}

void CLogicCloudStorageImageHttp::AnswerList(const STRU_HTTP_REQUEST_CONTEXT& context, const QString& strJson) {
    const QString strDeviceId = context.var2.toString();
    const QString strPinCode = context.var3.toString();
    const QDate day = context.var4.toDate();
    // Any kind other than the one-day refresh is answered to the full synchronisation, so a new
    // kind needs its own branch here.
    if (context.var5.toInt() == enum_cloudimages_request_oneday) {
        emit signal_updateonedaySendHttpGetNewResult(strDeviceId, strPinCode, strJson, day);
    } else {
        emit signal_updatetotalSendHttpGetNewResult(strDeviceId, strPinCode, strJson, day);
    }
}

void CLogicCloudStorageImageHttp::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot,
                                                     const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey != QLatin1String(DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages)) {
        return;
    }
    // cJSON allocates this text and the caller must free it, which is done once fromUtf8 has made
    // its copy. A null result becomes an empty text, the same answer as a request that failed for
    // good.
    char* szText = cJSON_PrintUnformatted(pRoot);
    const QString strJson = szText ? QString::fromUtf8(szText) : QString();
    cJSON_free(szText);
    AnswerList(context, strJson);
}

// Names the two keys whose repeats are counted in this class, by DealHttpReplayJsonError and
// DealHttpReplayRaw.
bool CLogicCloudStorageImageHttp::RetriesItself(const QString& strKey) const {
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages) ||
           strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_downloadCloudImage);
}

void CLogicCloudStorageImageHttp::DealHttpReplayJsonError(QString, QString strKey, int iError,
                                                          const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey != QLatin1String(DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages)) {
        return;
    }
    const int iRetry = context.var1.toString().toInt();
    QZ_LOG(kLogName, enum_log_level_error, "CLogicCloudStorageImageHttp::DealHttpReplayJsonError", "images fail(%d,%d)",
           iError, iRetry);
    // var1 starts at "0", so failures that read 0, 1 and 2 send again and the one that reads 3
    // falls through to the answer: four sends at most.
    if (iRetry < kRetries) {
        STRU_HTTP_REQUEST_CONTEXT next = context;
        next.var1 = QString::number(iRetry + 1);
        SendList(next);
        return;
    }
    AnswerList(context, QString());
}

void CLogicCloudStorageImageHttp::DownloadCloudImage(QString strUrl, QString strPassword, uint uiExpire) {
    SendPicture(STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("0"), strUrl, strPassword, uiExpire, QVariant(), QVariant(),
                                          QVariant()));
}

void CLogicCloudStorageImageHttp::SendPicture(const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QUrl url = QUrl::fromEncoded(context.var2.toString().toUtf8());
    if (!globalIsHttpsAddress(url)) {
        // Anything but https ("file:" would read a local file) is refused, as a failed download.
        QZ_LOG(kLogName, enum_log_level_error, "CLogicCloudStorageImageHttp::DownloadCloudImage", "refused address(%s)",
               qPrintable(url.scheme()));
        // No repeat here, since the same address would be refused again.
        emit signal_httpGetCloudImagegResult(context.var2.toString(), context.var3.toString(), context.var4.toUInt(),
                                             QByteArray());
        return;
    }
    SendRequest(url, DEF_QZHTTP_REQUEST_URL_downloadCloudImage, false, context);
}

void CLogicCloudStorageImageHttp::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                                    const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey != QLatin1String(DEF_QZHTTP_REQUEST_URL_downloadCloudImage)) {
        return;
    }
    QByteArray bytes;
    // A null reply counts as error -1, which differs from NoError (0), so the branch that reads
    // pReply runs only with a real reply.
    const int iError = pReply ? int(globalGetReplyError(pReply)) : -1;
    if (iError != QNetworkReply::NoError) {
        const int iRetry = context.var1.toString().toInt();
        QZ_LOG(kLogName, enum_log_level_error, "CLogicCloudStorageImageHttp::DealHttpReplayRaw", "picture fail(%d,%d)",
               iError, iRetry);
        if (iRetry < kRetries) {
            STRU_HTTP_REQUEST_CONTEXT next = context;
            next.var1 = QString::number(iRetry + 1);
            SendPicture(next);
            return;
        }
    } else {
        bytes = pReply->readAll();
        // Null bytes stand for a failed download in the signal, so a null result of readAll must
        // become empty but not null.
        if (bytes.isNull()) {
            bytes = QByteArray("");  // an empty body is still a body
        }
    }
    emit signal_httpGetCloudImagegResult(context.var2.toString(), context.var3.toString(), context.var4.toUInt(),
                                         bytes);
}
