#pragma once
// The signed-in user's cloud clip downloads: a queue of (camera, start, end) ranges, each saved as one MP4
// file. One item runs at a time: its view address is asked for (kind 2), the engine's HLS downloader
// copies the playlist into the item's file, and the address is asked for once more (kind 3, up to three
// times) before the item is called complete. The list is kept across runs in the user's
// "CloudStorageDownloadInfo.dat". A process-wide singleton living on the main thread; the downloader's
// callbacks only emit internal signals, which Qt queues to the main thread.

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <list>
#include <map>

#include "cache/CloudStorageDownloadInfoFile.h"
#include "interface/ICloudStorageDownloadMgr.h"
#include "media/PBHLSDownloader.h"

// The state of the running item.
struct STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO {
    QString strUrlM3u8;                             // the playlist address; empty until it arrives
    pbase::PBHLSDownloader* pDownloader = nullptr;  // owned by the manager; null before the start and after the end
    uint uiProgress = 0;                            // the last percent reported (0 to 99)
    int iChecks = 0;                                // end checks sent so far; 0 until the copy has ended
};

Q_DECLARE_METATYPE(STRU_CLOUDSTORAGEDOWNLOAD_CACHE)
Q_DECLARE_METATYPE(STRU_CLOUDSTORAGEDOWNLOAD_KEY)
Q_DECLARE_METATYPE(STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO)

class CCloudStorageDownloadMgr : public QObject, public pbase::PBHLSDownloaderHandler, public ICloudStorageDownloadMgr {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCloudStorageDownloadMgr)
public:
    // How often a finished download's address is asked for before the item is called failed.
    static constexpr int kMaxEndChecks = 3;

    // Created on first use (main thread) and registered as the process's download manager; never destroyed.
    static CCloudStorageDownloadMgr* Instance();

    // Adds a range, or restarts it when it failed before; true only when a new item was appended.
    bool AddDownload(QString strDeviceId, uint uiStart, uint uiEnd, QString strPincode, int iVideoSeconds) override;
    void RetryDownload(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    // Stops the item and marks it failed (no badge).
    void CancelDownload(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    // Shows the item's file in the desktop's file manager.
    void OpenDownloadFolder(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    // Removes complete and failed items.
    void ClearFinishedDownloads();
    const std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& GetDownloadList() const { return m_listItems; }
    bool GetDownloadCache(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key, STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) const;
    uint GetDownloadProgress(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) const;
    // The bytes written by the running downloader of the key since the previous call; 0 when not running.
    int TakeDownloadedBytes(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    // (Dis)connects signal_downloadItemCacheChagne (bCacheSignal) or signal_downloadItemDownloadingChange to
    // the receiver's slot given by its SLOT() signature text.
    void ConnectItemSignal(bool bConnect, bool bCacheSignal, QObject* pReceiver, const QString& strSlotSignature);

    // ICloudStorageDownloadMgr
    void LoadUserDownloads(qint64 i64UserId) override;
    // Saves the list, stops every download and empties the list; then nothing more until the next
    // LoadUserDownloads.
    void SaveAndStopAll() override;

    // The cloud requests' answer to an address request of kind 2 or 3 (others are ignored).
    void OnCloudVideosResult(QString strUid, QDateTime dtStart, QDateTime dtEnd, bool bOk, QString strViewUrl,
                             int iKind);
    // The file path of a new item: inside the save folder, unique among existing files and the list's paths.
    QString MakeDownloadFilePath(QString strDeviceId, uint uiStart, uint uiEnd);
    // Where a clip is copied until its end check passed; only then is it renamed to strSavePath.
    static QString PartPath(const QString& strSavePath) { return strSavePath + QStringLiteral(".part.mp4"); }

    // pbase::PBHLSDownloaderHandler, on the downloader's thread.
    void onDownloadProgress(const char* url, int percent) override;
    void onDownLoadState(const char* url, int code) override;

signals:
    void signal_downloadItemCacheChagne(STRU_CLOUDSTORAGEDOWNLOAD_CACHE aoCacheInfoNew);
    void signal_downloadItemDownloadingChange(STRU_CLOUDSTORAGEDOWNLOAD_KEY aoKey,
                                              STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO aoDownloadingNew);
    void signal_onDownloadProgress(QString astrUrlM3u8, unsigned int progress);
    void signal_onDownLoadState(QString astrUrlM3u8, int auiError);

private slots:
    void slot_onDownloadProgress(QString strUrlM3u8, unsigned int uiProgress);
    void slot_onDownLoadState(QString strUrlM3u8, int iState);

private:
    CCloudStorageDownloadMgr();
    ~CCloudStorageDownloadMgr() override;

    static STRU_CLOUDSTORAGEDOWNLOAD_KEY KeyOf(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item);
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE* FindItem(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    std::map<STRU_CLOUDSTORAGEDOWNLOAD_KEY, STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO>::iterator FindRunningByUrl(
        const QString& strUrl);
    void StartNextWaiting();
    // Sends the kind-2 request, enters the running entry and sets the item to 1.
    void StartItem(STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item);
    void SendRequest(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item, int iKind);
    static void EndDownloader(STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO& info);
    // Sets the item to 3 with the badge, tells the rows and saves.
    void FailItem(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key);
    void OnDownloadUrlResult(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key, bool bOk, const QString& strUrl);
    void OnDownloadCheckResult(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key, bool bOk);
    void Save();
    QString SaveFolder();

    std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> m_listItems;
    std::map<STRU_CLOUDSTORAGEDOWNLOAD_KEY, STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO> m_mapRunning;
    // Set by SaveAndStopAll, cleared by LoadUserDownloads: the list was saved and emptied, and nothing is
    // saved over it until a user's list is loaded again.
    bool m_bEmptiedAtSignOut = false;
};
