/*
 * Fetches memomotion lists, deletes single memomotions and downloads one clip at a time, answering
 * with signals. Lists and deletes carry their attempt count and the caller's values in the request
 * context, so replies and retries need no member state. A clip is written on the downloader's own
 * thread; its end state comes back through a queued signal, and a successful one triggers a short
 * list request before the result is reported. The download number and the reported mark tie late
 * states and replies to their download, so that a download gives at most one result and a replaced
 * one gives none.
 */
#include "LogicMemomotionHttp.h"

#include <QFile>
#include <QUrl>

#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "http/SignedRequest.h"
#include "interface/AlertMsgDefine.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";
// Counts the first send too: attempts run from 0 to 3, and a failure at attempt 3 is final because
// 3 + 1 reaches 4.
const int kMaxSends = 4;

int AttemptOf(const STRU_HTTP_REQUEST_CONTEXT& context) {
    return context.var1.toString().toInt();
}

// Copies the whole context and raises only the counter, so the caller's values reach the result
// signal unchanged however often the request is sent.
STRU_HTTP_REQUEST_CONTEXT NextAttempt(const STRU_HTTP_REQUEST_CONTEXT& context) {
    STRU_HTTP_REQUEST_CONTEXT next = context;
    next.var1 = QString::number(AttemptOf(context) + 1);
    return next;
}

// cJSON allocates the text, so it is freed here once QString has its copy. If printing fails the
// result is empty, the same text that a list request gives after its last failed send.
QString PrintUnformatted(const cJSON* pItem) {
    char* szText = cJSON_PrintUnformatted(pItem);
    if (!szText) {
        return QString();
    }
    const QString text = QString::fromUtf8(szText);
    cJSON_free(szText);
    return text;
}

}  // namespace

CLogicMemomotionHttp::CLogicMemomotionHttp(QObject* pParent) : QObject(pParent) {
    // The signal is emitted on the download thread while the slot belongs to this object's thread,
    // so Qt queues the call. The download members that the slot uses are therefore touched on the
    // object's thread only.
    connect(this, &CLogicMemomotionHttp::signal_ondownloadstate, this, &CLogicMemomotionHttp::slot_ondownloadstate);
}

CLogicMemomotionHttp::~CLogicMemomotionHttp() {
    // Waits for the download thread, which would otherwise call back into a destroyed object.
    StopDownload();
}

void CLogicMemomotionHttp::onDownloadProgress(const char*, int) {}

void CLogicMemomotionHttp::onDownLoadState(const char* url, int state) {
    // The current download is the one whose thread calls: a new one starts only after this thread ended.
    emit signal_ondownloadstate(QString::fromUtf8(url), state, m_iDownload.load());
}

void CLogicMemomotionHttp::slot_updatetotalMemonotionSendHttpGetNew(QString astrFrom, QString astrTo,
                                                                    QString astrLimit) {
    SendHttpGetMemomotions(astrFrom, astrTo, astrLimit, DEF_MEMOMOTION_LIST_TOTAL, QDate(), 0);
}

void CLogicMemomotionHttp::slot_updateonedayMemonotionSendHttpGetNew(QString astrFrom, QString astrTo,
                                                                     QString astrLimit, QDate aoDate) {
    SendHttpGetMemomotions(astrFrom, astrTo, astrLimit, DEF_MEMOMOTION_LIST_ONEDAY, aoDate, 0);
}

// The context holds the attempt in var1, "from" in var2, the mode in var3, the day in var4 and the
// download number in var5. The reply handlers read them by these positions, and the number is 0
// for the two plain lists.
void CLogicMemomotionHttp::SendHttpGetMemomotions(const QString& astrFrom, const QString& astrTo,
                                                  const QString& astrLimit, int iMode, const QDate& date,
                                                  int iDownload) {
    const QUrl url = globalMakeSignedRequestUrl(QStringLiteral("v5/cloud/memomotions"),
                                                {{QStringLiteral("uid"), QString()},
                                                 {QStringLiteral("start_time"), astrFrom},
                                                 {QStringLiteral("end_time"), astrTo},
                                                 {QStringLiteral("states"), QStringLiteral("4,5")},
                                                 {QStringLiteral("start"), QStringLiteral("0")},
                                                 {QStringLiteral("limit"), astrLimit}},
                                                {QStringLiteral("states")});
    SendRequest(
        url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions), true,
        STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("0"), astrFrom, iMode, date, iDownload, QVariant(), QVariant()));
}

// Only memoId goes into the request. did, time and type travel in var2 to var4 of the context and
// come back with the result, so the receiver can find its item.
void CLogicMemomotionHttp::SendHttpDeleteMemomotion(QString did, uint time, QString memoId, int type) {
    // The id is one path segment: "/" and dots are encoded, so it cannot change the path.
    const QString strSegment = QString::fromLatin1(QUrl::toPercentEncoding(memoId, QByteArray(), "."));
    const QUrl url = globalMakeSignedRequestUrl(QStringLiteral("v5/cloud/memomotion/") + strSegment,
                                                {{QStringLiteral("memoIds"), memoId}});
    DeleteRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion), true,
                  STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("0"), did, time, type, QVariant(), QVariant(), QVariant()));
}

void CLogicMemomotionHttp::DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                              const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions)) {
        DealGetMemomotions(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion)) {
        DealDeleteMemomotionMsg(strUrl, pRoot, context);
    }
}

void CLogicMemomotionHttp::DealGetMemomotions(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    switch (context.var3.toInt()) {
    case DEF_MEMOMOTION_LIST_TOTAL:
        // The reply is passed on without looking at its content, so a reply in which the service
        // reports an error goes to the receiver as well.
        emit signal_updatetotalMemonotionSendHttpGetNewResult(PrintUnformatted(pRoot), context.var2.toString());
        break;
    case DEF_MEMOMOTION_LIST_ONEDAY:
        emit signal_updateonedayMemonotionSendHttpNewResult(PrintUnformatted(pRoot), context.var4.toDate(),
                                                            context.var2.toString());
        break;
    default:
        // The mode after a download: the arrival of the reply completes the clip, whatever the
        // reply holds. m_strMemoUrl may already belong to a newer clip, but then the download
        // number no longer matches and nothing is reported.
        ReportDownload(context.var5.toInt(), enum_alertmsg_media_ok, m_strMemoUrl);
        break;
    }
}

void CLogicMemomotionHttp::DealDeleteMemomotionMsg(const QString& strUrl, cJSON* pRoot,
                                                   const STRU_HTTP_REQUEST_CONTEXT& context) {
    // Success needs the code "20000". A missing code and any other code are both logged and then
    // share the retry below.
    QString strCode = QStringLiteral("-1");
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgHttp::DealDeleteMemomotionMsg", "%s",
               "globalcJSON_GetString get code fail");
    } else if (strCode == QLatin1String("20000")) {
        emit signal_DeleteMemomotionMsgResult(true, context.var2.toString(), context.var3.toUInt(),
                                              context.var4.toInt());
        return;
    } else {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsgHttp::DealDeleteMemomotionMsg", "%s(%s)",
               "lstrVal != 20000", qPrintable(strCode));
    }
    if (AttemptOf(context) + 1 >= kMaxSends) {
        emit signal_DeleteMemomotionMsgResult(false, context.var2.toString(), context.var3.toUInt(),
                                              context.var4.toInt());
        return;
    }
    DeleteRequest(QUrl(strUrl), QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion), true,
                  NextAttempt(context));
}

// The error number is ignored, so each kind of failure is repeated alike. The key decides between
// the list and the delete method, and a retry goes to the address of the failed send.
void CLogicMemomotionHttp::DealHttpReplayJsonError(QString strUrl, QString strKey, int,
                                                   const STRU_HTTP_REQUEST_CONTEXT& context) {
    const bool bList = strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions);
    if (AttemptOf(context) + 1 < kMaxSends) {
        if (bList) {
            SendRequest(QUrl(strUrl), strKey, true, NextAttempt(context));
        } else {
            DeleteRequest(QUrl(strUrl), strKey, true, NextAttempt(context));
        }
        return;
    }
    if (!bList) {
        emit signal_DeleteMemomotionMsgResult(false, context.var2.toString(), context.var3.toUInt(),
                                              context.var4.toInt());
        return;
    }
    switch (context.var3.toInt()) {
    case DEF_MEMOMOTION_LIST_TOTAL:
        // The empty text tells the receiver that the list failed; without this signal the refresh
        // waiting for the page would never end.
        emit signal_updatetotalMemonotionSendHttpGetNewResult(QString(), context.var2.toString());
        break;
    case DEF_MEMOMOTION_LIST_ONEDAY:
        emit signal_updateonedayMemonotionSendHttpNewResult(QString(), context.var4.toDate(), context.var2.toString());
        break;
    default:
        // The clip itself was written completely: the follow-up request does not change that.
        ReportDownload(context.var5.toInt(), enum_alertmsg_media_ok, m_strMemoUrl);
        break;
    }
}

// Covers both kinds of request this class sends. If the HTTP layer repeated them as well, the
// limit of four sends would no longer hold.
bool CLogicMemomotionHttp::RetriesItself(const QString& strKey) const {
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions) ||
           strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion);
}

qint64 CLogicMemomotionHttp::NowSeconds() {
    return globalGetCurrentMSecsSinceEpoch() / 1000;
}

// A result known at once is delivered after the caller returned: the viewer asks for the clip and then
// shows that it is loading, which would otherwise overwrite the result.
void CLogicMemomotionHttp::DownloadMemomotionVideo(QString url, uint expire, QString localPath) {
    // An expiry of 0 also counts as expired. This return comes before StopDownload, so an expired
    // request leaves a running download alone.
    if (uint(NowSeconds()) >= expire) {
        QMetaObject::invokeMethod(
            this,
            [this, url, localPath] {
                emit signal_downloadMemomotionVideoResult(url, enum_alertmsg_media_expired, localPath);
            },
            Qt::QueuedConnection);
        return;
    }
    // Blocks until the previous download thread has ended; that download gives no result any more.
    // It must come before the assignments below, because it clears the same members.
    StopDownload();
    m_strMemoUrl = url;
    m_strMemoLocalPath = localPath;
    // A new number for each download, set before the first possible failure so that a queued
    // failure finds its own download current.
    m_iDownload = ++m_iNextDownload;
    m_bReported = false;
    // Removed after the old download has ended, so no thread still writes to it, and before the
    // address check, so a refused address leaves no earlier clip at this path.
    QFile::remove(localPath);
    const QUrl address(url);
    if (!globalIsWebAddress(address)) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicMemomotionHttp::DownloadMemomotionVideo",
               "refused an address with scheme \"%s\"", qPrintable(address.scheme().toLower().left(32)));
        // Queued for the same reason as the expired result above.
        ReportFailureQueued(url);
        return;
    }
    m_pDownloader =
        pbase::PBHLSDownloader::createInstance(url.toUtf8().constData(), localPath.toUtf8().constData(), this);
    if (!m_pDownloader) {
        ReportFailureQueued(url);
        return;
    }
    m_pDownloader->start();
}

void CLogicMemomotionHttp::slot_ondownloadstate(QString astrFileName, int aiState, int aiDownload) {
    // Drops states that were still queued when their download was stopped or replaced, and states
    // that follow a reported result.
    if (aiDownload != m_iDownload || m_bReported) {
        return;
    }
    if (aiState != 0) {
        ReportDownload(aiDownload, enum_alertmsg_media_failed, astrFileName);
        return;
    }
    const qint64 now = NowSeconds();
    // Asks for one item of the last ten seconds, for example 1699999990 to 1700000000. The clip's
    // success is reported only when this request is answered or its last send has failed.
    SendHttpGetMemomotions(QString::number(now - 10), QString::number(now), QStringLiteral("1"),
                           DEF_MEMOMOTION_LIST_AFTER_DOWNLOAD, QDate(), aiDownload);
}

void CLogicMemomotionHttp::ReportFailureQueued(const QString& strUrl) {
    // The number is copied now: if another download starts before the queued call runs, the
    // failure is dropped instead of being charged to the new clip.
    const int iDownload = m_iDownload;
    QMetaObject::invokeMethod(
        this, [this, iDownload, strUrl] { ReportDownload(iDownload, enum_alertmsg_media_failed, strUrl); },
        Qt::QueuedConnection);
}

void CLogicMemomotionHttp::ReportDownload(int iDownload, int iResult, const QString& strUrl) {
    // 0 stands for no download. It needs its own test because m_iDownload is 0 after a stop, and
    // two zeros would otherwise match.
    if (iDownload == 0 || iDownload != m_iDownload || m_bReported) {
        return;
    }
    // Set before the signal: a receiver that starts the next clip from its slot resets the mark
    // for that clip, and setting it afterwards would suppress the new clip's result.
    m_bReported = true;
    emit signal_downloadMemomotionVideoResult(strUrl, iResult, m_strMemoLocalPath);
}

void CLogicMemomotionHttp::StopDownload() {
    m_strMemoUrl.clear();
    m_strMemoLocalPath.clear();
    if (m_pDownloader) {
        // Cancel, wait, delete, in this order: the object may go only when its thread no longer
        // uses it. The wait holds up the calling thread.
        m_pDownloader->cancel();
        m_pDownloader->waitForEnd();
        delete m_pDownloader;
        m_pDownloader = nullptr;
    }
    // Late end states and follow-up replies of the stopped download find no current download.
    m_iDownload = 0;
    m_bReported = true;
}
