/*
 * Asks the cloud service for a camera's plan, its days with video, its play addresses and
 * deletions, and downloads and parses the playlists. Each request carries a context whose numbered
 * fields the reply handler reads back by position, so a sender and its handler must be changed
 * together. Replies are sorted by request key in the DealHttpReplay methods and end in a callback
 * on the object PlaybackReceiver finds, or in the download manager for download requests. Playlist
 * fetches also share batch state in members: a batch number, an open flag and one slot per
 * address, which together give a batch at most one answer.
 */
#include "LogicCameraShowCloudStorage.h"

#include "CloudStorageDownloadMgr.h"

#include <algorithm>

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "http/SignedRequest.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"logicVideoShowCloudStorage.log";
const char* const kPathStats = "v5/cloud/stats";
const char* const kPathQuickview = "v5/cloud/videos/quickview";
const char* const kPathVideos = "v5/cloud/videos";
const char* const kCodeOk = "20000";

uint NowSecs() {
    // Whole seconds, with the remainder cut off: 1999 ms gives 1. Taking the time from the global
    // clock keeps it in step with ClampedEnd and the quickview range.
    return uint(globalGetCurrentMSecsSinceEpoch() / 1000);
}

QString Secs(const QDateTime& dt) {
    return QString::number(dt.toSecsSinceEpoch());
}

// The range's end as sent: never in the future.
QString ClampedEnd(const QDateTime& dtEnd) {
    // For a range that ends at 23:59:59 today, a request made at noon sends noon; a range that
    // ended yesterday is sent unchanged.
    const qint64 now = globalGetCurrentMSecsSinceEpoch() / 1000;
    return QString::number(qMin(now, dtEnd.toSecsSinceEpoch()));
}

// Reads "code"; logs and answers false when it is missing or not "20000".
bool CheckCode(const cJSON* pRoot, const char* szReader) {
    const std::string strSource = std::string("CLogicCameraShowCloudStorage::") + szReader;
    QString strCode;
    if (!globalcJSON_GetString(pRoot, "code", strCode)) {
        QZ_LOG(kLogName, enum_log_level_error, strSource, "%s", "get code fail");
        return false;
    }
    // The code is compared as text, so nothing but exactly "20000" counts as success.
    if (strCode != QLatin1String(kCodeOk)) {
        QZ_LOG(kLogName, enum_log_level_error, strSource, "errorcode!=2000(%s)", qPrintable(strCode));
        return false;
    }
    return true;
}

}  // namespace

CLogicCameraShowCloudStorage::CLogicCameraShowCloudStorage() : m_pImages(std::make_unique<CLogicCloudStorageImage>()) {}

CLogicCameraShowCloudStorage::~CLogicCameraShowCloudStorage() {
    // Destroys the image logic first, while the other members of this object still exist.
    m_pImages.reset();
}

ILogicCloudStorageImage* CLogicCameraShowCloudStorage::GetCloudStorageImage() {
    // The object stays owned by this class; the pointer is valid until the destructor runs and
    // must not be deleted by the caller.
    return m_pImages.get();
}

// Finds who gets a result at the moment it arrives. If the video window is missing or shows
// another page by then, the answer is null and the callers drop the result silently, so a page
// that opens later has to send its own request.
ILogicCameraShowCloudStorage* CLogicCameraShowCloudStorage::PlaybackReceiver() {
    IUIQZVideoShowMain* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (!pVideo || pVideo->GetCurrentPage() != DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE) {
        return nullptr;
    }
    return globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
}

// ---- requests ----

void CLogicCameraShowCloudStorage::SendHttpV5CloudStatsWithUID(QString strUid) {
    // Only the uid travels in the context, in var1; both the reply and the error handler take it
    // from there.
    const typeQueryItemList items{{QStringLiteral("uid"), strUid}};
    SendRequest(
        globalMakeSignedRequestUrl(QLatin1String(kPathStats), items), DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats, true,
        STRU_HTTP_REQUEST_CONTEXT(strUid, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()));
}

void CLogicCameraShowCloudStorage::SendHttpV5CloudVideosQuickviewWithUid(QString strUid, int iDays) {
    // The range starts at local midnight iDays before today and ends now. With iDays 0 it covers
    // today so far; with 30 on 31 March it starts on 1 March at 00:00. Counting in Julian days
    // crosses month and year ends without special cases.
    const QDateTime dtStart(
        QDate::fromJulianDay(QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch()).date().toJulianDay() -
                             iDays),
        QTime(0, 0));
    const typeQueryItemList items{{QStringLiteral("uid"), strUid},
                                  {QStringLiteral("start_time"), Secs(dtStart)},
                                  {QStringLiteral("end_time"), QString::number(NowSecs())}};
    SendRequest(
        globalMakeSignedRequestUrl(QLatin1String(kPathQuickview), items),
        DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosQuickviewWithUid, true,
        STRU_HTTP_REQUEST_CONTEXT(strUid, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()));
}

void CLogicCameraShowCloudStorage::SendHttpV5CloudVideosWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd,
                                                                QString strPinCode, int iKind, int iIndex, int iOffset,
                                                                uint uiNumber) {
    // The PIN itself is not put in the address; the request carries a digest computed from the uid
    // and the PIN.
    const QString strDigest = globalHmacSign(strUid.toUtf8(), strPinCode.toUtf8(), true);
    const typeQueryItemList items{{QStringLiteral("uid"), strUid},
                                  {QStringLiteral("start_time"), Secs(dtStart)},
                                  {QStringLiteral("end_time"), ClampedEnd(dtEnd)},
                                  {QStringLiteral("pincode"), strDigest}};
    // The context keeps dtEnd as the caller gave it, not the clamped value, so the range handed
    // back with a result equals the one asked for. DeliverPlayUrls reads var4 as the kind and var5
    // to var7 as index, offset and number.
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathVideos), items),
                DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosWithUid, true,
                STRU_HTTP_REQUEST_CONTEXT(strUid, dtStart, dtEnd, iKind, iIndex, iOffset, uiNumber));
}

void CLogicCameraShowCloudStorage::SendHttpV5CloudVideosDeleteWithUid(QString strUid, QDateTime dtStart,
                                                                      QDateTime dtEnd, uint uiSeconds) {
    // Shares its path with the request for play addresses; the DELETE call and its own key set the
    // two apart. In this context var4 holds uiSeconds, not a kind.
    const typeQueryItemList items{{QStringLiteral("uid"), strUid},
                                  {QStringLiteral("start_time"), Secs(dtStart)},
                                  {QStringLiteral("end_time"), ClampedEnd(dtEnd)}};
    DeleteRequest(globalMakeSignedRequestUrl(QLatin1String(kPathVideos), items),
                  DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosDeleteWithUid, true,
                  STRU_HTTP_REQUEST_CONTEXT(strUid, dtStart, dtEnd, uiSeconds, QVariant(), QVariant(), QVariant()));
}

void CLogicCameraShowCloudStorage::RequestPlaylists(QString strUid, std::vector<QString> vecUrls) {
    m_vecPlaylists.clear();
    m_vecUrls = std::move(vecUrls);
    // An empty list sends nothing and opens no new batch, so the caller shouldn't wait for an
    // OnPlaylistsResult from it.
    if (m_vecUrls.empty()) {
        return;
    }
    // A new number makes the replies to earlier batches recognisable as stale in
    // DealHttpReplayRaw.
    ++m_iBatch;
    // All of the batch's playlists are asked for at once: the day waits for the slowest one only, not for
    // their sum. Each keeps its place in the list, so the result is in list order whatever the arrival.
    m_vecPlaylists.resize(m_vecUrls.size());
    // The slots and flags must be in place before the first request goes out, because replies are
    // stored by index. If three playlists arrive in the order 2, 0, 1, the result still lists them
    // as 0, 1, 2.
    m_vecArrived.assign(m_vecUrls.size(), false);
    m_bBatchOpen = true;
    for (size_t i = 0; i < m_vecUrls.size(); ++i) {
        SendHttpGetCloudVideosM3U8(strUid, m_vecUrls[i], m_iBatch, int(i));
    }
}

void CLogicCameraShowCloudStorage::SendHttpGetCloudVideosM3U8(QString strUid, QString strUrl, int iBatch, int iIndex) {
    // The address is read as already percent-encoded, so escapes in it are not encoded a second
    // time.
    const QUrl url = QUrl::fromEncoded(strUrl.toUtf8());
    if (!globalIsHttpsAddress(url)) {
        // Anything but https (a "file:" address would read a local file) is refused; the batch fails as
        // a failed fetch would, after the caller has returned.
        QZ_LOG(kLogName, enum_log_level_error, "CLogicCameraShowCloudStorage::SendHttpGetCloudVideosM3U8",
               "refused address(%s)", qPrintable(url.scheme()));
        // The timer call is not tied to this object's lifetime, so the weak pointer tells it
        // whether the object is still there. It has to be tested before any member is read.
        const std::weak_ptr<char> pAlive = m_pGuard;
        QTimer::singleShot(0, [this, pAlive, strUid, iBatch] {
            // With two refused addresses in one batch, the first call fails the batch and closes
            // it; the second finds it closed and does nothing. A batch started in the meantime has
            // another number and is left alone.
            if (!pAlive.expired() && iBatch == m_iBatch && m_bBatchOpen) {
                FailBatch(strUid);
            }
        });
        return;
    }
    // The batch number and the place in the list travel as var2 and var3; DealHttpReplayRaw needs
    // both to decide whether and where to store the playlist.
    SendRequest(url, DEF_QZHTTP_REQUEST_URL_QuzenCloudVideosM3U8, false,
                STRU_HTTP_REQUEST_CONTEXT(strUid, iBatch, iIndex, QVariant(), QVariant(), QVariant(), QVariant()));
}

// ---- replies ----

void CLogicCameraShowCloudStorage::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot,
                                                      const STRU_HTTP_REQUEST_CONTEXT& context) {
    // Replies are told apart by request key, not by address, since fetching and deleting videos
    // use the same path. A key that matches none of the four is ignored.
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats)) {
        DealV5CloudStatsWithUID(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosQuickviewWithUid)) {
        DealV5CloudVideosQuickviewWithUid(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosWithUid)) {
        DealV5CloudVideosWithUid(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosDeleteWithUid)) {
        DealV5CloudVideosDeleteWithUid(pRoot, context);
    }
}

// Gives a failed request the same callback as a reply with a bad code, with the ok flag false and
// empty data, so receivers handle both in one place and don't wait for an answer that won't come.
void CLogicCameraShowCloudStorage::DealHttpReplayJsonError(QString, QString strKey, int iError,
                                                           const STRU_HTTP_REQUEST_CONTEXT& context) {
    const QString strUid = context.var1.toString();
    QZ_LOG(kLogName, enum_log_level_error, "CLogicCameraShowCloudStorage::DealHttpReplayJsonError", "%s(%d)",
           qPrintable(strKey), iError);
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats)) {
        if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
            p->OnCloudStatsResult(strUid, false, STRU_CLOUDSTORAGE_STATS());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosQuickviewWithUid)) {
        if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
            p->OnQuickviewResult(strUid, false, typeCloudStorageDays());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosWithUid)) {
        // Default entries, because OnPlayUrlResult takes the array even on failure; the ok flag
        // tells the receiver not to use them.
        const STRU_CLOUDSTORAGE_PLAYLIST urls[3];
        DeliverPlayUrls(strUid, false, urls, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosDeleteWithUid)) {
        if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
            p->OnDeleteResult(strUid, false, context.var2.toDateTime(), context.var3.toDateTime(),
                              context.var4.toUInt());
        }
    }
}

// Works out the state of the plan from the reply and a time passed in, without touching members or
// the clock. On an early return the state keeps its initial value from STRU_CLOUDSTORAGE_STATS.
STRU_CLOUDSTORAGE_STATS CLogicCameraShowCloudStorage::ReadStats(const cJSON* pRoot, uint uiNow) {
    STRU_CLOUDSTORAGE_STATS stats;
    double dStart = 0;
    double dEnd = 0;
    if (globalcJSON_GetDouble(pRoot, "start", dStart)) {
        stats.uiServiceStart = globalJsonCutToUInt(dStart);
    }
    if (globalcJSON_GetDouble(pRoot, "end", dEnd)) {
        stats.uiServiceEnd = globalJsonCutToUInt(dEnd);
    }
    // Without both dates there is no plan to judge, so the remaining fields aren't read.
    if (stats.uiServiceStart == 0 || stats.uiServiceEnd == 0) {
        return stats;
    }
    int iValue = 0;
    // subType is used as the number of days recordings are kept, with 30 when the field is
    // missing.
    stats.iRollingDays = globalcJSON_GetInt(pRoot, "subType", iValue) ? iValue : 30;
    stats.iOrderType = globalcJSON_GetInt(pRoot, "order_type", iValue) ? iValue : 0;

    // Sorts a plan by its end date. With 7 rolling days it is active up to and including the end
    // second, ended for the next 604800 seconds, and gone after that. The sum is done in 64 bits
    // because an end date plus the rolling days could wrap around in 32.
    const auto endRule = [&stats, uiNow] {
        if (stats.uiServiceEnd >= uiNow) {
            stats.iServiceState = enum_cloudstorage_service_active;
        } else if (qint64(stats.uiServiceEnd) + qint64(stats.iRollingDays) * 86400 < qint64(uiNow)) {
            stats.iServiceState = enum_cloudstorage_service_gone;
        } else {
            stats.iServiceState = enum_cloudstorage_service_ended;
        }
    };
    // For these two order types the dates alone decide; canceledornot and nextbillingdate are not
    // looked at.
    if (stats.iOrderType == 1 || stats.iOrderType == 4) {
        endRule();
        return stats;
    }
    QString strCanceled;
    if (!globalcJSON_GetString(pRoot, "canceledornot", strCanceled)) {
        return stats;
    }
    // The field is a text, not a JSON boolean, and anything other than "true" counts as not
    // cancelled.
    stats.bCanceled = strCanceled == QLatin1String("true");
    if (stats.bCanceled) {
        endRule();
        return stats;
    }
    double dNext = 0;
    if (!globalcJSON_GetDouble(pRoot, "nextbillingdate", dNext)) {
        return stats;
    }
    // Reached only by a plan that is not cancelled and has a next billing date. It counts as
    // renewing whatever its end date says, since endRule isn't applied here.
    stats.iServiceState = enum_cloudstorage_service_renewing;
    stats.uiNextBillingDate = globalJsonCutToUInt(dNext);
    return stats;
}

void CLogicCameraShowCloudStorage::DealV5CloudStatsWithUID(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraShowCloudStorage::DealV5CloudStatsWithUID", "%s", "enter");
    const bool bOk = CheckCode(pRoot, "DealV5CloudStatsWithUID");
    const STRU_CLOUDSTORAGE_STATS stats = bOk ? ReadStats(pRoot, NowSecs()) : STRU_CLOUDSTORAGE_STATS();
    // The receiver is told about a bad code as well, with default stats and the ok flag false.
    if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
        p->OnCloudStatsResult(context.var1.toString(), bOk, stats);
    }
}

void CLogicCameraShowCloudStorage::DealV5CloudVideosQuickviewWithUid(cJSON* pRoot,
                                                                     const STRU_HTTP_REQUEST_CONTEXT& context) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraShowCloudStorage::DealV5CloudVideosQuickviewWithUid", "%s",
           "enter");
    const QString strUid = context.var1.toString();
    const bool bOk = CheckCode(pRoot, "DealV5CloudVideosQuickviewWithUid");
    typeCloudStorageDays mapDays;
    // A bad code leaves this null, and cJSON_IsArray answers false for null, so the map stays
    // empty. A good reply without a "stats" array gives an empty map too, but with the ok flag
    // true.
    const cJSON* pStats = bOk ? cJSON_GetObjectItemCaseSensitive(pRoot, "stats") : nullptr;
    if (cJSON_IsArray(pStats)) {
        const cJSON* pEntry = nullptr;
        cJSON_ArrayForEach(pEntry, pStats) {
            QString strEntryUid;
            // The reply may list several cameras; entries for other uids, or without one, are
            // skipped.
            if (!globalcJSON_GetString(pEntry, "uid", strEntryUid) || strEntryUid != strUid) {
                continue;
            }
            const cJSON* pDays = cJSON_GetObjectItemCaseSensitive(pEntry, "days");
            if (!cJSON_IsArray(pDays)) {
                continue;
            }
            const cJSON* pDay = nullptr;
            cJSON_ArrayForEach(pDay, pDays) {
                double dTs = 0, dStart = 0, dEnd = 0, dDuration = 0;
                // An entry needs all four numbers to count. The value of ts is not used
                // afterwards, but an entry without it is still left out.
                if (!globalcJSON_GetDouble(pDay, "ts", dTs) || !globalcJSON_GetDouble(pDay, "start", dStart) ||
                    !globalcJSON_GetDouble(pDay, "end", dEnd) || !globalcJSON_GetDouble(pDay, "duration", dDuration)) {
                    continue;
                }
                const uint uiDuration = globalJsonCutToUInt(dDuration);
                // Both the start and the end date are entered, so a span from 23:50 to 00:10 marks
                // two days, each offered with the full duration instead of its share. Dates are in
                // local time, like the start of the quickview range.
                mapDays.emplace(QDateTime::fromSecsSinceEpoch(globalJsonCutToInt64(dStart)).date(), uiDuration);
                mapDays.emplace(QDateTime::fromSecsSinceEpoch(globalJsonCutToInt64(dEnd)).date(), uiDuration);
            }
        }
    }
    if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
        p->OnQuickviewResult(strUid, bOk, mapDays);
    }
}

void CLogicCameraShowCloudStorage::DealV5CloudVideosWithUid(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    QZ_LOG(kLogName, enum_log_level_info, "CLogicCameraShowCloudStorage::DealV5CloudVideosWithUid", "%s", "enter");
    STRU_CLOUDSTORAGE_PLAYLIST urls[3];
    bool bOk = false;
    if (CheckCode(pRoot, "DealV5CloudVideosWithUid")) {
        QString strUrl;
        // The normal address is required: an empty or missing view_url makes the whole result a
        // failure even though the code was good.
        if (globalcJSON_GetString(pRoot, "view_url", strUrl) && !strUrl.isEmpty()) {
            urls[0].strUrl = strUrl;
            QString strX4;
            // The X4 address is optional; without it the result is still good and urls[1] keeps
            // its default. The third entry is not filled here.
            if (globalcJSON_GetString(pRoot, "view_url_X4", strX4)) {
                urls[1].strUrl = strX4;
            }
            bOk = true;
        }
    }
    DeliverPlayUrls(context.var1.toString(), bOk, urls, context);
}

void CLogicCameraShowCloudStorage::DeliverPlayUrls(const QString& strUid, bool bOk,
                                                   const STRU_CLOUDSTORAGE_PLAYLIST* pUrls,
                                                   const STRU_HTTP_REQUEST_CONTEXT& context) {
    // The kind put into the context at sending time chooses the receiver. Day and play results
    // depend on the cloud page being shown, while download results go to the download manager
    // whatever page is open, so a download goes on after the user leaves the page.
    const int iKind = context.var4.toInt();
    if (iKind == enum_cloudvideos_request_day || iKind == enum_cloudvideos_request_play) {
        if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
            p->OnPlayUrlResult(strUid, bOk, pUrls, iKind, context.var5.toInt(), context.var6.toInt(),
                               context.var7.toUInt());
        }
    } else if (iKind == enum_cloudvideos_request_download || iKind == enum_cloudvideos_request_downloadcheck) {
        // Gets the original range back with the answer, and an empty address on failure. Only the
        // normal address is passed on, never the X4 one.
        CCloudStorageDownloadMgr::Instance()->OnCloudVideosResult(strUid, context.var2.toDateTime(),
                                                                  context.var3.toDateTime(), bOk,
                                                                  bOk ? pUrls[0].strUrl : QString(), iKind);
    }
}

void CLogicCameraShowCloudStorage::DealV5CloudVideosDeleteWithUid(cJSON* pRoot,
                                                                  const STRU_HTTP_REQUEST_CONTEXT& context) {
    const bool bOk = CheckCode(pRoot, "DealV5CloudVideosDeleteWithUid");
    if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
        // Returns the range and the seconds from the request, so the receiver knows which deletion
        // was answered without keeping its own list.
        p->OnDeleteResult(context.var1.toString(), bOk, context.var2.toDateTime(), context.var3.toDateTime(),
                          context.var4.toUInt());
    }
}

// Abandons the open batch without calling the receiver. The batch number stays as it is; the
// closed flag is what makes DealHttpReplayRaw drop replies that still arrive.
void CLogicCameraShowCloudStorage::OnSignInEnded() {
    m_bBatchOpen = false;
    m_vecPlaylists.clear();
    m_vecArrived.clear();
    m_vecUrls.clear();
}

void CLogicCameraShowCloudStorage::FailBatch(const QString& strUid) {
    // One answer per batch: the replies still on their way are dropped.
    m_bBatchOpen = false;
    m_vecPlaylists.clear();
    // The batch is closed before this call, so a receiver that starts a new batch from its
    // callback doesn't have it closed or cleared again on return.
    if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
        p->OnPlaylistsResult(strUid, false, std::vector<STRU_CLOUDSTORAGE_PLAYLIST>());
    }
}

// Collects the playlists of the current batch. A reply is first checked for being stale or
// repeated, then for errors, and only then parsed into its slot; the last one to arrive delivers
// the batch.
void CLogicCameraShowCloudStorage::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                                     const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey != QLatin1String(DEF_QZHTTP_REQUEST_URL_QuzenCloudVideosM3U8)) {
        return;
    }
    if (context.var2.toInt() != m_iBatch || !m_bBatchOpen) {
        return;  // a reply of an older batch, or of one already answered
    }
    const QString strUid = context.var1.toString();
    // The reply is matched by its place in the address list, so an address met twice in the list completes
    // the batch like any other.
    const int iIndex = context.var3.toInt();
    // Tested before the error check, so a second reply for a place already filled can't fail the
    // batch, even if that reply is an error.
    if (iIndex >= 0 && size_t(iIndex) < m_vecArrived.size() && m_vecArrived[size_t(iIndex)]) {
        return;  // that place is answered already
    }
    // A missing reply becomes -1, which differs from NoError, so the branch below returns before
    // pReply is dereferenced.
    const int iError = pReply ? int(globalGetReplyError(pReply)) : -1;
    if (iError != QNetworkReply::NoError || iIndex < 0 || size_t(iIndex) >= m_vecUrls.size()) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicCameraShowCloudStorage::DealHttpReplayRaw", "playlist fail(%d)",
               iError);
        // One failed playlist fails the whole batch at once, without waiting for the others; no
        // partial list is delivered.
        FailBatch(strUid);
        return;
    }
    const QByteArray body = pReply->readAll();
    STRU_CLOUDSTORAGE_PLAYLIST& playlist = m_vecPlaylists[size_t(iIndex)];
    // The address is stored next to the parsed parts, so the receiver can tell the playlists apart
    // without the request list.
    playlist.strUrl = m_vecUrls[size_t(iIndex)];
    ParsePlaylist(QString::fromUtf8(body), playlist.vecParts, playlist.mapSpans);
    // Set only after the slot is filled, so a full set of flags means that every slot holds its
    // parsed playlist.
    m_vecArrived[size_t(iIndex)] = true;
    if (std::find(m_vecArrived.begin(), m_vecArrived.end(), false) != m_vecArrived.end()) {
        return;  // the batch waits for its other playlists
    }
    // Closed before the callback: if the receiver asks for new playlists from inside it, the flag
    // that RequestPlaylists sets must not be cleared afterwards.
    m_bBatchOpen = false;
    // A copy, because a RequestPlaylists call made from inside the callback would clear
    // m_vecPlaylists while the receiver is still reading it.
    const std::vector<STRU_CLOUDSTORAGE_PLAYLIST> vecResult = m_vecPlaylists;
    if (ILogicCameraShowCloudStorage* p = PlaybackReceiver()) {
        p->OnPlaylistsResult(strUid, true, vecResult);
    }
}
