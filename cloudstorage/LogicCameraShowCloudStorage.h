#pragma once
// The cloud-recordings requests for one camera at a time (registry id 20): the plan state
// (v5/cloud/stats), the days with recordings (v5/cloud/videos/quickview), the signed view addresses of a
// range (GET v5/cloud/videos), deleting a range (DELETE v5/cloud/videos), and the playlists behind the
// view addresses, fetched all at once as a batch and read with ParsePlaylist. Replies are read
// into plain records: playback results go to the cloud playback logic (id 19) while the video area shows
// the cloud watch page; download results (kinds 2 and 3) go to the download manager. Main thread only.
//
// The camera's PIN never travels: requests carry "pincode", the Base64 HMAC-SHA1 of the PIN under the
// uid, and no log line carries it. View addresses are fetched only over https.

#include <QString>

#include <memory>
#include <vector>

#include "CloudPlaylist.h"
#include "LogicCloudStorageImage.h"
#include "http/LogicHttpBase.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"

class CLogicCameraShowCloudStorage : public CLogicHttpBase, public ILogicCameraShowCloudStorageHttp {
public:
    CLogicCameraShowCloudStorage();
    ~CLogicCameraShowCloudStorage() override;

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // Fetches one playlist of the batch; iIndex is its place in the batch's address list.
    virtual void SendHttpGetCloudVideosM3U8(QString strUid, QString strUrl, int iBatch, int iIndex);

    // ILogicCameraShowCloudStorageHttp
    void SendHttpV5CloudStatsWithUID(QString strUid) override;
    void SendHttpV5CloudVideosQuickviewWithUid(QString strUid, int iDays) override;
    void SendHttpV5CloudVideosWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd, QString strPinCode, int iKind,
                                      int iIndex, int iOffset, uint uiNumber) override;
    void RequestPlaylists(QString strUid, std::vector<QString> vecUrls) override;
    void SendHttpV5CloudVideosDeleteWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd,
                                            uint uiSeconds) override;
    ILogicCloudStorageImage* GetCloudStorageImage() override;

    // The readers, public for the reader tables of the tests. Each passes its result on.
    void DealV5CloudStatsWithUID(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealV5CloudVideosQuickviewWithUid(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealV5CloudVideosWithUid(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealV5CloudVideosDeleteWithUid(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);

    // The state rule of a stats reply at the time uiNow (Unix seconds).
    static STRU_CLOUDSTORAGE_STATS ReadStats(const cJSON* pRoot, uint uiNow);

protected:
    // An open batch ends with its sign-in, unanswered: its replies are dropped, and the cloud playback it was
    // for is cleared by the sign-out.
    void OnSignInEnded() override;

private:
    // The playback logic, when the video area shows the cloud watch page; else null.
    static ILogicCameraShowCloudStorage* PlaybackReceiver();
    void DeliverPlayUrls(const QString& strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls,
                         const STRU_HTTP_REQUEST_CONTEXT& context);
    void FailBatch(const QString& strUid);

    int m_iBatch = 0;
    std::vector<QString> m_vecUrls;
    // The batch's playlists in list order, which of them have arrived, and whether the batch still waits
    // for replies (it answers once: complete, or failed at its first failure).
    std::vector<STRU_CLOUDSTORAGE_PLAYLIST> m_vecPlaylists;
    std::vector<bool> m_vecArrived;
    bool m_bBatchOpen = false;
    std::unique_ptr<CLogicCloudStorageImage> m_pImages;  // the cloud thumbnails
    // Lets a deferred call notice that the object has gone.
    std::shared_ptr<char> m_pGuard = std::make_shared<char>(0);
};
