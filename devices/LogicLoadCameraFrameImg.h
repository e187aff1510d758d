#pragma once
// The last picture of every camera: a tile hands its current frame over, the worker thread writes it and a
// 174 x 98 thumbnail as PNG into the user's "lastframes/imgs/", and device rows and tile overlays ask for
// them back. Pictures shown are dimmed by a mask; the files hold the clean pictures. The last four masked
// full frames stay in memory for the overlays, until the account changes (sign-out, Reload). Built-in
// backgrounds come from the compiled-in images.
//
// The object lives on its own worker thread: requests from the main thread arrive as queued signals, the
// pictures go back as signals that the receivers get queued on their own thread.

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

#include "interface/ILogicLoadCameraFrameImg.h"

#define DEF_FRAMEIMG_THUMB_WIDTH 174
#define DEF_FRAMEIMG_THUMB_HEIGHT 98
#define DEF_FRAMEIMG_BKIMG_COUNT 8
#define DEF_FRAMEIMG_CACHE_MAX 4

class CLogicLoadCameraFrameImg : public QObject, public ILogicLoadCameraFrameImg {
    Q_OBJECT
public:
    CLogicLoadCameraFrameImg();
    ~CLogicLoadCameraFrameImg() override;

    void Reload(qint64 i64UserId) override;
    QImage GetGroupBkImg(int iKind) override;
    void ConnectResult(int iKind, QObject* pReceiver, QString strSlot) override;
    void DisconnectResult(int iKind, QObject* pReceiver, QString strSlot) override;
    void RequestBkImg(int iKind, QString strUid) override;
    void SaveCameraOneFrame(QString strUid, QByteArray data, int iWidth, int iHeight, bool bIsYuv) override;
    bool IsRequestPending(int iKind, QString strUid, QImage* pImage) override;
    void ClearPendingRequests() override;
    void UpdateLastFrames(QSet<QString> setUids) override;

    // Ends the worker's event loop and waits for it; called before the object is deleted.
    void StopThread();

signals:
    void signal_reload(qint64);
    void signal_GetDeviceListItemBkImg(QString);
    void signal_GetCameraShowFailBkImg(QString);
    void signal_SaveCameraOneFrame(QString, QByteArray, int, int, bool);
    void signal_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);
    void signal_updateCameraShowFailBkImg(QString astrDeviceID, QImage aoImg);
    void signal_updateLastFrameMgr(QSet<QString> aAllDeviceID);

private slots:
    void slot_reload(qint64 i64UserId);
    void slot_GetDeviceListItemBkImg(QString astrDeviceID);
    void slot_GetCameraShowFailBkImg(QString astrDeviceID);
    void slot_SaveCameraOneFrame(QString astrDeviceID, QByteArray abyteData, int aiW, int aiH, bool abIsYUV);
    void slot_updateLastFrameMgr(QSet<QString> aAllDeviceID);

private:
    struct STRU_MASKED_FRAME {
        QString strUid;
        QImage image;
    };
    static void DrawMask(QImage& image);
    void ClearMaskedFrames();
    void InsertMaskedFrame(const QString& strUid, const QImage& image);
    const char* ResultSignal(int iKind) const;

    QThread m_thread;
    QImage m_arrBkImg[DEF_FRAMEIMG_BKIMG_COUNT];
    QList<STRU_MASKED_FRAME> m_listMaskedFrames;
    QMutex m_mutexMaskedFrames;
};
