#pragma once
// The memomotion client on the main thread: the own server's memomotion lists (mode 0 the range of the
// memomotion refresh, 1 one day, 2 the request that follows a finished clip download), the delete of one
// clip by its id, and the download of a clip, offered as an HLS playlist, into a local MP4 file through
// the engine's HLS downloader (which copies on its own thread and reports its end here).
//
// Lists and deletes are sent at most four times (slot 0 of the context counts the sends), each send
// reaching the service at most once (RetriesItself); then a list ends with an empty text and a delete with
// a failure.
//
// A clip download reports exactly once: 3 when expired (no request), 1 when the address is not
// http/https, the downloader cannot be made or it ends with an error, 0 when the downloader ended with
// state 0; that success is reported when the follow-up list request (mode 2) has ended, whatever its
// outcome. The follow-up carries the number of its download: a reply for a stopped or newer download is
// dropped, and a stopped download reports nothing. A result known at once (expired, refused, no
// downloader) is delivered queued, after DownloadMemomotionVideo returned. Times come from GlobalClock.

#include <QDate>
#include <QObject>
#include <QString>

#include <atomic>

#include "http/LogicHttpBase.h"
#include "media/PBHLSDownloader.h"

// List modes.
#define DEF_MEMOMOTION_LIST_TOTAL 0
#define DEF_MEMOMOTION_LIST_ONEDAY 1
#define DEF_MEMOMOTION_LIST_AFTER_DOWNLOAD 2

class CLogicMemomotionHttp : public QObject, public CLogicHttpBase, public pbase::PBHLSDownloaderHandler {
    Q_OBJECT

public:
    explicit CLogicMemomotionHttp(QObject* pParent = nullptr);
    ~CLogicMemomotionHttp() override;

    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The lists and the deletes.
    bool RetriesItself(const QString& strKey) const override;

    // The downloader's callbacks, on its thread.
    void onDownloadProgress(const char* url, int percent) override;
    void onDownLoadState(const char* url, int state) override;

    // memoId: the memomotion id (the alert record's msg); did, time and type travel back with the result.
    void SendHttpDeleteMemomotion(QString did, uint time, QString memoId, int type);
    void DownloadMemomotionVideo(QString url, uint expire, QString localPath);
    // Ends a running download without a result; returns once its thread has ended (the downloader's
    // reads are interrupted and have time-outs).
    void StopDownload();

signals:
    void signal_updatetotalMemonotionSendHttpGetNewResult(QString astrJson, QString astrFrom);
    void signal_updateonedayMemonotionSendHttpNewResult(QString astrJson, QDate adate, QString astrFrom);
    void signal_downloadMemomotionVideoResult(QString astrUrl, int aiResult, QString astrLocalPath);
    void signal_DeleteMemomotionMsgResult(bool abSuccess, QString astrDID, uint auiTime, int aiType);
    // The downloader's end state, from its thread to the main thread, with the number of its download.
    void signal_ondownloadstate(QString astrFileName, int aiState, int aiDownload);

public slots:
    void slot_updatetotalMemonotionSendHttpGetNew(QString astrFrom, QString astrTo, QString astrLimit);
    void slot_updateonedayMemonotionSendHttpGetNew(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void slot_ondownloadstate(QString astrFileName, int aiState, int aiDownload);

private:
    void SendHttpGetMemomotions(const QString& astrFrom, const QString& astrTo, const QString& astrLimit, int iMode,
                                const QDate& date, int iDownload);
    void DealGetMemomotions(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealDeleteMemomotionMsg(const QString& strUrl, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    // The one result of the current download, when it is still due.
    void ReportDownload(int iDownload, int iResult, const QString& strUrl);
    // The same for a failure known before the download started, delivered queued.
    void ReportFailureQueued(const QString& strUrl);
    // The current second, from the application's clock.
    static qint64 NowSeconds();

    pbase::PBHLSDownloader* m_pDownloader = nullptr;
    QString m_strMemoUrl;
    QString m_strMemoLocalPath;
    // Number of the current download (0: none); the downloader's thread reads it in its end callback.
    std::atomic<int> m_iDownload{0};
    int m_iNextDownload = 0;
    bool m_bReported = true;
};
