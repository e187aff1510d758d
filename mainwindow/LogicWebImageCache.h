#pragma once
// Pictures from the web, downloaded once by their address and kept as files in the web-image folder with
// an index ("WebImageDownload.dat"). Pictures seven days old or older are forgotten at start. Its user is
// the purchase pages' banner, which asks for the file first and downloads when there is none.

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>

#include "http/LogicHttpBase.h"
#include "interface/ILogicWebImageCache.h"

// Index file and its version.
#define DEF_WEBIMAGE_INDEX_FILE "WebImageDownload.dat"
#define DEF_WEBIMAGE_INDEX_VERSION 1
// Attempts of one download in all before the failure is reported.
#define DEF_WEBIMAGE_MAX_ATTEMPTS 4
// Age in seconds from which a cached picture is forgotten at start.
#define DEF_WEBIMAGE_MAX_AGE_SECS 604800

struct STRU_WEBIMAGE_ENTRY {
    QString path;              // local file; empty while the first download of the address runs
    int time = 0;              // when the file was written, seconds since 1970-01-01 UTC
    bool downloading = false;  // not stored
};

class CLogicWebImageCache : public QObject, public ILogicWebImageCache, public CLogicHttpBase {
    Q_OBJECT
public:
    explicit CLogicWebImageCache(QObject* pParent = nullptr);
    ~CLogicWebImageCache() override;

    bool GetCachedFile(QString strUrl, QString* pPath) override;
    bool IsDownloading(QString strUrl) override;
    void ConnectResult(QObject* pReceiver, QString strSlot, bool bConnect) override;
    void Download(QString strUrl) override;

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The downloads: each attempt is sent once.
    bool RetriesItself(const QString& strKey) const override;

    // The file a picture of that address is stored in: the folder, a name made from the address, a
    // counter that makes it new, and an allowed picture suffix.
    static QString MakeFilePath(const QString& strUrl);
    QMap<QString, STRU_WEBIMAGE_ENTRY> GetIndex() const { return m_mapIndex; }

signals:
    void signal_WebImageDownloadResult(bool abSuccess, QString astrUrl, QImage aoImage);

private:
    void Load();
    bool Save();
    void SendDownload(const QString& strUrl, int iAttempt);
    void EndDownload(const QString& strUrl, bool bSuccess, const QImage& image);
    // Stores the decoded picture of a download (a null one: the reply was no picture) and ends it.
    void StorePicture(const QString& url, const QImage& image);

    QMap<QString, STRU_WEBIMAGE_ENTRY> m_mapIndex;
};
