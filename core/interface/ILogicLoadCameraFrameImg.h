#pragma once
// The last-frame and thumbnail logic as other components see it (registry id 10). Every operation is
// called on the main thread; pictures come back as signals of the logic object, emitted on its worker.

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include "QZInterface.h"

class QObject;

// Kinds of result connections and requests.
#define DEF_FRAMEIMG_KIND_DEVICELISTITEM 2  // the thumbnail of a device row
#define DEF_FRAMEIMG_KIND_CAMERASHOWFAIL 5  // the masked full frame of a tile's failure overlay

class ILogicLoadCameraFrameImg : public IQZInterface {
public:
    // Hands the signed-in user to the worker, which reloads that user's last-frame index.
    virtual void Reload(qint64 i64UserId) = 0;
    // A copy of built-in background 0 to 7, composed on first use; a null image for any other kind.
    virtual QImage GetGroupBkImg(int iKind) = 0;
    // Connects (disconnects) the receiver's slot, given in Qt's method form ("1slot(QString,QImage)"), to
    // the result signal of the kind.
    virtual void ConnectResult(int iKind, QObject* pReceiver, QString strSlot) = 0;
    virtual void DisconnectResult(int iKind, QObject* pReceiver, QString strSlot) = 0;
    // Queues a picture request of the kind for the camera.
    virtual void RequestBkImg(int iKind, QString strUid) = 0;
    // Queues the store of a frame: I420 when bIsYuv, else 32-bit pixels, iWidth x iHeight.
    virtual void SaveCameraOneFrame(QString strUid, QByteArray data, int iWidth, int iHeight, bool bIsYuv) = 0;
    // Kind 5: the masked full frame of the camera when one is at hand.
    virtual bool IsRequestPending(int iKind, QString strUid, QImage* pImage) = 0;
    // Drops the masked full frames kept in memory, those of saves queued before the call as well.
    virtual void ClearPendingRequests() = 0;
    // The cameras of the account: the last-frame images of every other camera are deleted.
    virtual void UpdateLastFrames(QSet<QString> setUids) = 0;
};
