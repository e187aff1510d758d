/*
 * Fetches pictures by address and keeps them as files, with an index in memory from address to
 * file path, write time and a running-download flag. A caller asks for the file and, when there is
 * none, starts a download; the reply is decoded on a worker thread, stored, entered in the index
 * and announced by one signal. Failed requests are sent again from the reply handler until the
 * attempts are used up. The index is read and pruned at construction, written after each stored
 * picture and again at destruction. The caller's address text is the key throughout.
 */
#include "LogicWebImageCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "DatFile.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "NetworkPicture.h"
#include "SafeFileName.h"
#include "SaveFile.h"
#include "cache/CachePaths.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"NimboLumadeskIntl.log";
const char* const kSource = "CLogicWebImageCache";

// Suffixes a picture file may get; the address's own suffix is used only when it is one of them.
const char* const kAllowedSuffixes[] = {"png", "jpg", "jpeg", "bmp"};

qint64 NowSecs() {
    return globalGetCurrentMSecsSinceEpoch() / 1000;
}

// The folder and the name are joined without a separator, so the folder text has to end with one;
// MakeFilePath relies on the same.
QString IndexPath() {
    return globalGetWebImageDownloadDir() + QStringLiteral(DEF_WEBIMAGE_INDEX_FILE);
}

// Paths can come from the index file, so one that points outside the web-image folder is left on
// disk.
void RemoveCachedFile(const QString& strPath) {
    if (!strPath.isEmpty() && globalIsPathInsideDir(strPath, globalGetWebImageDownloadDir())) {
        QFile::remove(strPath);
    }
}

}  // namespace

// The pictures belong to no account: their downloads finish across sign-ins.
CLogicWebImageCache::CLogicWebImageCache(QObject* pParent) : QObject(pParent), CLogicHttpBase(false) {
    Load();
}

CLogicWebImageCache::~CLogicWebImageCache() {
    Save();
}

QString CLogicWebImageCache::MakeFilePath(const QString& strUrl) {
    // The suffix comes from the file name of the address's path only, so nothing after it (a query, a
    // "/../") reaches the file name.
    const QString candidate = globalGetPathSuffix(QUrl(strUrl).fileName()).toLower();
    // The fallback for any other suffix: "a.PNG" gives png after the lowering, "a.gif" gives jpg.
    // StorePicture passes the suffix on when it saves, so it decides more than the name.
    QString suffix = QStringLiteral("jpg");
    for (const char* szAllowed : kAllowedSuffixes) {
        if (candidate == QLatin1String(szAllowed)) {
            suffix = candidate;
        }
    }
    // Base64 leaves only letters, digits, "+", "/" and "=", so of the characters removed below
    // only "/" can really occur.
    QString base = QString::fromLatin1(strUrl.toUtf8().toBase64());
    for (const QChar c : QStringLiteral("\\/:\"?<>|")) {
        base.remove(c);
    }
    // 32 characters hold at most 24 bytes from the address's end. Addresses that end alike can
    // therefore share a base, and the counter keeps their files apart.
    if (base.size() > 32) {
        base = base.right(32);
    }
    const QString dir = globalGetWebImageDownloadDir();
    int counter = 0;
    QString path;
    for (;; ++counter) {
        // One call fills in all four parts, so a "%1" inside the folder path is not taken for a
        // placeholder.
        path = QStringLiteral("%1%2%3.%4").arg(dir, base, QString::number(counter), suffix);
        // With counters 0 and 1 taken on disk the result ends in 2. The upper bound ends the
        // search even if every name exists.
        if (counter >= 999999 || !QFile::exists(path)) {
            break;
        }
    }
    return path;
}

// Writes pPath only when it returns true; a null pPath just asks whether the file is there.
bool CLogicWebImageCache::GetCachedFile(QString strUrl, QString* pPath) {
    auto it = m_mapIndex.find(strUrl);
    if (it == m_mapIndex.end()) {
        return false;
    }
    if (!it->path.isEmpty() && QFile::exists(it->path)) {
        if (pPath) {
            *pPath = it->path;
        }
        return true;
    }
    // The file is gone, so the entry goes too, unless a download runs: its flag is still needed by
    // IsDownloading.
    if (!it->downloading) {
        m_mapIndex.erase(it);
    }
    return false;
}

bool CLogicWebImageCache::IsDownloading(QString strUrl) {
    auto it = m_mapIndex.constFind(strUrl);
    return it != m_mapIndex.constEnd() && it->downloading;
}

// strSlot is the text made by the SLOT macro, with parameters that fit the signal. Connecting the
// same slot twice delivers each result twice.
void CLogicWebImageCache::ConnectResult(QObject* pReceiver, QString strSlot, bool bConnect) {
    const QByteArray slot = strSlot.toLatin1();
    if (bConnect) {
        connect(this, SIGNAL(signal_WebImageDownloadResult(bool, QString, QImage)), pReceiver, slot.constData());
    } else {
        disconnect(this, SIGNAL(signal_WebImageDownloadResult(bool, QString, QImage)), pReceiver, slot.constData());
    }
}

// A known address keeps its path, so its old file stays usable until the new picture is stored.
// Each call sends a request; IsDownloading tells beforehand whether one is running.
void CLogicWebImageCache::Download(QString strUrl) {
    m_mapIndex[strUrl].downloading = true;
    SendDownload(strUrl, 0);
}

void CLogicWebImageCache::SendDownload(const QString& strUrl, int iAttempt) {
    // The address travels as the caller gave it, so that the reply finds the entry under the same text.
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iAttempt;
    context.var2 = strUrl;
    SendRequest(QUrl(strUrl), QStringLiteral(DEF_QZHTTP_REQUEST_URL_WebImageLoad), false, context);
}

// The index is settled before the signal goes out, so a slot that asks IsDownloading or calls
// Download again sees the final state. A failed renewal keeps the entry and its earlier file.
void CLogicWebImageCache::EndDownload(const QString& strUrl, bool bSuccess, const QImage& image) {
    auto it = m_mapIndex.find(strUrl);
    if (it != m_mapIndex.end()) {
        it->downloading = false;
        // An address that never got a file leaves the index, so that it is downloaded again on demand.
        if (!bSuccess && it->path.isEmpty()) {
            m_mapIndex.erase(it);
        }
    }
    emit signal_WebImageDownloadResult(bSuccess, strUrl, image);
}

void CLogicWebImageCache::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                            const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey != QLatin1String(DEF_QZHTTP_REQUEST_URL_WebImageLoad)) {
        return;
    }
    const QString url = context.var2.isValid() ? context.var2.toString() : pReply->url().toString();
    const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
    if (eError != QNetworkReply::NoError) {
        const int iAttempt = context.var1.toInt();
        // Attempts count from 0: with a maximum of 4, failures of 0, 1 and 2 are sent again and
        // the failure of 3 is reported. The entry stays marked as downloading in between.
        if (iAttempt + 1 < DEF_WEBIMAGE_MAX_ATTEMPTS) {
            SendDownload(url, iAttempt + 1);
        } else {
            QZ_LOG(kLogName, enum_log_level_warning, kSource, "download failed after %d attempts (%d)",
                   DEF_WEBIMAGE_MAX_ATTEMPTS, int(eError));
            EndDownload(url, false, QImage());
        }
        return;
    }
    // Decoded on a worker thread; the file and the index are written here afterwards.
    globalDecodeNetworkPictureLater(this, pReply->readAll(),
                                    [this, url](const QImage& image) { StorePicture(url, image); });
}

void CLogicWebImageCache::StorePicture(const QString& url, const QImage& image) {
    if (image.isNull()) {
        QZ_LOG(kLogName, enum_log_level_warning, kSource, "reply is not a picture");
        EndDownload(url, false, QImage());
        return;
    }
    // The new file is written before the entry is touched, so a failed save leaves the earlier
    // path and file in place.
    const QString path = MakeFilePath(url);
    if (!globalSaveOwnPicture(image, path, QFileInfo(path).suffix().toLatin1().constData())) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "picture could not be stored");
        EndDownload(url, false, QImage());
        return;
    }
    STRU_WEBIMAGE_ENTRY& entry = m_mapIndex[url];
    // If the old file had vanished, MakeFilePath may hand out its name again; without this check
    // the picture just saved would be deleted.
    if (entry.path != path) {
        RemoveCachedFile(entry.path);
    }
    entry.path = path;
    entry.time = static_cast<int>(NowSecs());
    entry.downloading = false;
    // Saved now, so that a crash neither loses the picture nor leaves its file unknown to the expiry.
    Save();
    emit signal_WebImageDownloadResult(true, url, image);
}

void CLogicWebImageCache::DealHttpReplayJson(QString, QString, cJSON*, const STRU_HTTP_REQUEST_CONTEXT&) {
    // The cache sends no JSON request.
}

// DealHttpReplayRaw counts and resends failed downloads itself, under the one key this cache
// sends.
bool CLogicWebImageCache::RetriesItself(const QString& strKey) const {
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_WebImageLoad);
}

void CLogicWebImageCache::DealHttpReplayJsonError(QString, QString, int, const STRU_HTTP_REQUEST_CONTEXT&) {
    // The cache sends no JSON request.
}

void CLogicWebImageCache::Load() {
    m_mapIndex.clear();
    // Records are collected apart, so a read that breaks off halfway leaves the index empty, not
    // half filled.
    QMap<QString, STRU_WEBIMAGE_ENTRY> mapRead;
    const bool read =
        globalLoadDatFile(IndexPath(), DEF_WEBIMAGE_INDEX_VERSION, [&mapRead](QIODevice& device, qint32 iCount) {
            for (qint32 i = 0; i < iCount; ++i) {
                QString url;
                STRU_WEBIMAGE_ENTRY entry;
                qint32 time = 0;
                if (!globalReadDatString(device, url) || !globalReadDatStringUnlimited(device, entry.path) ||
                    !globalReadDatInt32(device, time)) {
                    return false;
                }
                entry.time = time;
                mapRead.insert(url, entry);
            }
            return true;
        });
    if (!read) {
        return;
    }
    const qint64 now = NowSecs();
    bool dropped = false;
    // Keeps only entries with an existing file and a valid age: 604799 seconds stays, 604800 goes.
    // A time not before now, as after the clock was set back, counts as expired too.
    for (auto it = mapRead.cbegin(); it != mapRead.cend(); ++it) {
        const STRU_WEBIMAGE_ENTRY& entry = it.value();
        if (entry.path.isEmpty() || !QFile::exists(entry.path)) {
            dropped = true;
        } else if (entry.time >= now || now - entry.time > DEF_WEBIMAGE_MAX_AGE_SECS - 1) {
            RemoveCachedFile(entry.path);
            dropped = true;
        } else {
            m_mapIndex.insert(it.key(), entry);
        }
    }
    // Written back at once, so the stored index no longer names files that are gone.
    if (dropped) {
        Save();
    }
}

bool CLogicWebImageCache::Save() {
    // Addresses still without a file are not stored.
    QList<QPair<QString, STRU_WEBIMAGE_ENTRY>> listEntries;
    for (auto it = m_mapIndex.cbegin(); it != m_mapIndex.cend(); ++it) {
        if (!it->path.isEmpty()) {
            listEntries.append({it.key(), it.value()});
        }
    }
    return globalSaveDatRecords(IndexPath(), DEF_WEBIMAGE_INDEX_VERSION, listEntries,
                                [](QIODevice& device, const auto& item) {
                                    // Load reads address, path and time in this order, so both
                                    // lambdas must change together. The first failed write stops
                                    // the record.
                                    return globalWriteDatString(device, item.first) &&
                                           globalWriteDatStringUnlimited(device, item.second.path) &&
                                           globalWriteDatInt32(device, item.second.time);
                                });
}
