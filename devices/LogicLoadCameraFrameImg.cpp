/*
 * Keeps the last frame of each camera on disk and hands dimmed copies of it to the widgets that
 * ask. The calls for saving, reloading and asking only emit signals; the matching slots run one
 * after another on the object's own thread and answer with result signals. Built-in backgrounds
 * are loaded and returned directly on the calling thread instead. A short list of dimmed full
 * frames is shared between both sides under a mutex, while the user id and the picture paths come
 * from CLastFramesCache.
 */
#include "LogicLoadCameraFrameImg.h"

#include <QMutexLocker>
#include <QPainter>

#include <vector>

#include "GlobalSetting.h"
#include "I420ToRGB32.h"
#include "OwnFile.h"
#include "SaveFile.h"
#include "cache/LastFramesCache.h"

namespace {

const char* const kMaskImage = ":/QZClient/Resources/videodefault_mask.png";

struct STRU_BKIMG_SOURCE {
    const char* szImage;
    bool bMasked;
};

// Built-in backgrounds by kind.
const STRU_BKIMG_SOURCE kBkImages[DEF_FRAMEIMG_BKIMG_COUNT] = {
    {":/QZClient/Resources/MultiVideoShow/MultiVideoShow_DeviceList_GroupItemBk2x2.png", true},
    {":/QZClient/Resources/MultiVideoShow/MultiVideoShow_DeviceList_GroupItemBk3x3.png", true},
    {":/QZClient/Resources/devicelist_bk_default.png", true},
    {":/QZClient/Resources/devicelist_bk_default.png", false},
    {":/QZClient/Resources/mainvideo_pincode_devicelist_itembk.png", true},
    {":/QZClient/Resources/videodefault_16_9.png", true},
    {":/QZClient/Resources/videodefault_16_9.png", false},
    {":/QZClient/Resources/mainvideo_pincodebk.png", true},
};

}  // namespace

CLogicLoadCameraFrameImg::CLogicLoadCameraFrameImg() : QObject(nullptr) {
    // moveToThread refuses an object that has a parent, hence the null parent. From here on, a
    // signal emitted on another thread reaches the slots below through the worker's queue.
    moveToThread(&m_thread);
    connect(this, &CLogicLoadCameraFrameImg::signal_GetDeviceListItemBkImg, this,
            &CLogicLoadCameraFrameImg::slot_GetDeviceListItemBkImg);
    connect(this, &CLogicLoadCameraFrameImg::signal_GetCameraShowFailBkImg, this,
            &CLogicLoadCameraFrameImg::slot_GetCameraShowFailBkImg);
    connect(this, &CLogicLoadCameraFrameImg::signal_SaveCameraOneFrame, this,
            &CLogicLoadCameraFrameImg::slot_SaveCameraOneFrame);
    qRegisterMetaType<QSet<QString>>("QSet<QString>");
    connect(this, &CLogicLoadCameraFrameImg::signal_updateLastFrameMgr, this,
            &CLogicLoadCameraFrameImg::slot_updateLastFrameMgr);
    qRegisterMetaType<qint64>("__int64");
    connect(this, &CLogicLoadCameraFrameImg::signal_reload, this, &CLogicLoadCameraFrameImg::slot_reload);
    m_thread.start(QThread::InheritPriority);
}

// The worker must have ended before the members go: the list and the mutex are destroyed ahead of
// m_thread, and destroying a QThread that still runs aborts the program.
CLogicLoadCameraFrameImg::~CLogicLoadCameraFrameImg() {
    StopThread();
}

// A slot that is already running finishes first, since quit() only ends the event loop. A second
// call returns at once because wait() does not block on a finished thread. Call it from a thread
// other than the worker.
void CLogicLoadCameraFrameImg::StopThread() {
    m_thread.quit();
    m_thread.wait();
}

void CLogicLoadCameraFrameImg::Reload(qint64 i64UserId) {
    emit signal_reload(i64UserId);
}

// Loads a background on first use and keeps it, already dimmed where the table says so. An index
// out of range gives a null image, and a picture that failed to load is tried again on the next
// call. The array has no lock, so the calls belong on one thread.
QImage CLogicLoadCameraFrameImg::GetGroupBkImg(int iKind) {
    if (iKind < 0 || iKind >= DEF_FRAMEIMG_BKIMG_COUNT) {
        return QImage();
    }
    QImage& image = m_arrBkImg[iKind];
    if (image.isNull()) {
        image =
            QImage(QString::fromLatin1(kBkImages[iKind].szImage)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (kBkImages[iKind].bMasked && !image.isNull()) {
            DrawMask(image);
        }
    }
    // An implicitly shared copy: a caller that paints into it detaches its own pixels.
    return image;
}

const char* CLogicLoadCameraFrameImg::ResultSignal(int iKind) const {
    if (iKind == DEF_FRAMEIMG_KIND_DEVICELISTITEM) {
        return SIGNAL(signal_updateDeviceListItemBKImg(QString, QImage));
    }
    if (iKind == DEF_FRAMEIMG_KIND_CAMERASHOWFAIL) {
        return SIGNAL(signal_updateCameraShowFailBkImg(QString, QImage));
    }
    return nullptr;
}

// strSlot is the text form that SLOT() yields, matched against the receiver at run time.
// Connecting the same pair twice delivers each picture twice, so the caller has to remember that
// it is connected.
void CLogicLoadCameraFrameImg::ConnectResult(int iKind, QObject* pReceiver, QString strSlot) {
    const char* szSignal = ResultSignal(iKind);
    if (szSignal && pReceiver) {
        connect(this, szSignal, pReceiver, strSlot.toLatin1().constData(), Qt::AutoConnection);
    }
}

void CLogicLoadCameraFrameImg::DisconnectResult(int iKind, QObject* pReceiver, QString strSlot) {
    const char* szSignal = ResultSignal(iKind);
    if (szSignal && pReceiver) {
        disconnect(this, szSignal, pReceiver, strSlot.toLatin1().constData());
    }
}

// The answer comes later through the signal joined in ConnectResult, and not at all when no stored
// picture can be read.
void CLogicLoadCameraFrameImg::RequestBkImg(int iKind, QString strUid) {
    if (iKind == DEF_FRAMEIMG_KIND_DEVICELISTITEM) {
        emit signal_GetDeviceListItemBkImg(strUid);
    } else if (iKind == DEF_FRAMEIMG_KIND_CAMERASHOWFAIL) {
        emit signal_GetCameraShowFailBkImg(strUid);
    }
}

void CLogicLoadCameraFrameImg::SaveCameraOneFrame(QString strUid, QByteArray data, int iWidth, int iHeight,
                                                  bool bIsYuv) {
    emit signal_SaveCameraOneFrame(strUid, data, iWidth, iHeight, bIsYuv);
}

// Looks only at the dimmed full frames in memory and starts no loading. pImage may be null, and it
// is left untouched when the result is false.
bool CLogicLoadCameraFrameImg::IsRequestPending(int iKind, QString strUid, QImage* pImage) {
    if (iKind != DEF_FRAMEIMG_KIND_CAMERASHOWFAIL) {
        return false;
    }
    QMutexLocker locker(&m_mutexMaskedFrames);
    for (const STRU_MASKED_FRAME& entry : m_listMaskedFrames) {
        if (entry.strUid == strUid) {
            if (pImage) {
                *pImage = entry.image;
            }
            return true;
        }
    }
    return false;
}

void CLogicLoadCameraFrameImg::ClearPendingRequests() {
    ClearMaskedFrames();
    // Saves queued before the call (the last frames of tiles closed at a sign-out) are dropped too, once the
    // worker has stored them.
    if (QThread::currentThread() != &m_thread) {
        QMetaObject::invokeMethod(this, &CLogicLoadCameraFrameImg::ClearMaskedFrames, Qt::QueuedConnection);
    }
}

void CLogicLoadCameraFrameImg::ClearMaskedFrames() {
    QMutexLocker locker(&m_mutexMaskedFrames);
    m_listMaskedFrames.clear();
}

void CLogicLoadCameraFrameImg::UpdateLastFrames(QSet<QString> setUids) {
    emit signal_updateLastFrameMgr(setUids);
}

// The mask is loaded once, on whichever thread comes first, and only read afterwards. It is
// stretched over the whole image, which the callers have converted to a premultiplied format
// beforehand.
void CLogicLoadCameraFrameImg::DrawMask(QImage& image) {
    static const QImage mask(QString::fromLatin1(kMaskImage));
    if (mask.isNull() || image.isNull()) {
        return;
    }
    QPainter painter(&image);
    painter.drawImage(QRect(0, 0, image.width(), image.height()), mask);
}

// A known camera gets its picture replaced in place, so the list is ordered by first insertion,
// not by last use. With A, B, C and D stored, a new E drops A, even if A was refreshed a moment
// ago.
void CLogicLoadCameraFrameImg::InsertMaskedFrame(const QString& strUid, const QImage& image) {
    QMutexLocker locker(&m_mutexMaskedFrames);
    for (STRU_MASKED_FRAME& entry : m_listMaskedFrames) {
        if (entry.strUid == strUid) {
            entry.image = image;
            return;
        }
    }
    while (m_listMaskedFrames.size() >= DEF_FRAMEIMG_CACHE_MAX) {
        m_listMaskedFrames.removeFirst();
    }
    m_listMaskedFrames.append({strUid, image});
}

void CLogicLoadCameraFrameImg::slot_reload(qint64 i64UserId) {
    // Pictures read for the account before are dropped here too, after any of its reads still queued.
    ClearMaskedFrames();
    // Saves emitted before the reload have already run under the former user's id; those emitted
    // after it read the new one.
    CLastFramesCache::GetInstance()->SetUser(i64UserId);
}

void CLogicLoadCameraFrameImg::slot_GetDeviceListItemBkImg(QString astrDeviceID) {
    QString strPath;
    if (!CLastFramesCache::GetInstance()->GetThumbnailPath(astrDeviceID, strPath)) {
        return;
    }
    QImage image = globalReadOwnPicture(strPath);
    if (image.isNull()) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DrawMask(image);
    emit signal_updateDeviceListItemBKImg(astrDeviceID, image);
}

void CLogicLoadCameraFrameImg::slot_GetCameraShowFailBkImg(QString astrDeviceID) {
    QString strPath;
    if (!CLastFramesCache::GetInstance()->GetFrameImagePath(astrDeviceID, strPath)) {
        return;
    }
    QImage image = globalReadOwnPicture(strPath);
    if (image.isNull()) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DrawMask(image);
    InsertMaskedFrame(astrDeviceID, image);
    emit signal_updateCameraShowFailBkImg(astrDeviceID, image);
}

void CLogicLoadCameraFrameImg::slot_SaveCameraOneFrame(QString astrDeviceID, QByteArray abyteData, int aiW, int aiH,
                                                       bool abIsYUV) {
    // The upper bound keeps the sizes in range: 16384 x 16384 pixels of 4 bytes are 1073741824
    // bytes, which still fits a 32-bit int.
    if (aiW <= 0 || aiH <= 0 || aiW > 16384 || aiH > 16384) {
        return;
    }
    // A frame shorter than its size needs is dropped rather than read past its end.
    const qint64 llPixels = qint64(aiW) * aiH;
    const qint64 llNeeded = abIsYUV ? qint64(I420Picture::PackedSize(aiW, aiH)) : llPixels * 4;
    if (abyteData.size() < llNeeded) {
        return;
    }
    std::vector<unsigned char> pixels(size_t(llPixels) * 4, 0xFF);
    const auto* pData = reinterpret_cast<const unsigned char*>(abyteData.constData());
    if (abIsYUV) {
        globalInitI420ToRGBTables();
        globalI420ToRGB32(I420Picture::Packed(pData, aiW, aiH), pixels.data());
    } else {
        std::copy(pData, pData + llPixels * 4, pixels.begin());
    }
    // The copy owns its pixels, so nothing kept or emitted refers to the buffer.
    QImage image = QImage(pixels.data(), aiW, aiH, aiW * 4, QImage::Format_RGB32).copy();
    CLastFramesCache* pCache = CLastFramesCache::GetInstance();
    const QString strPath = globalGetLastFrameImagePath(pCache->GetUserId(), astrDeviceID);
    if (image.isNull()) {
        return;
    }
    // The path is registered only once the file is written; a failed save leaves the cache entry
    // as it was.
    if (globalSaveOwnPicture(image, strPath, "PNG")) {
        pCache->SetFrameImagePath(astrDeviceID, strPath);
    }
    QImage thumb = image.scaled(DEF_FRAMEIMG_THUMB_WIDTH, DEF_FRAMEIMG_THUMB_HEIGHT, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    QImage masked = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DrawMask(masked);
    InsertMaskedFrame(astrDeviceID, masked);
    // Saved before the mask is drawn, because slot_GetDeviceListItemBkImg dims what it reads; a
    // dimmed file would be dimmed twice.
    globalSaveOwnPicture(thumb, globalGetLastFrameThumbPath(pCache->GetUserId(), astrDeviceID), "PNG");
    thumb = thumb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DrawMask(thumb);
    // Sent even if a file could not be written, so connected rows still show the new frame.
    // Overlays get no signal here; they find the full frame through IsRequestPending.
    emit signal_updateDeviceListItemBKImg(astrDeviceID, thumb);
}

void CLogicLoadCameraFrameImg::slot_updateLastFrameMgr(QSet<QString> aAllDeviceID) {
    CLastFramesCache::GetInstance()->RemoveCamerasNotIn(aAllDeviceID);
}
