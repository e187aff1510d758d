#pragma once
// The cloud-recordings request logic as other components see it (registry id 20) and the cloud-image
// logic it contains.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "QZInterface.h"

class QObject;

// The cloud thumbnails: a per-user store kept in step with the service day by day, and single
// decrypted thumbnails.
class ILogicCloudStorageImage : public IQZInterface {
public:
    // The signed-in user, whose store the next synchronisation uses.
    virtual void SetUserId(qint64 i64UserId) = 0;
    // A full synchronisation from firstDay to today, then (when day is valid) a refresh of that day;
    // ignored while one runs.
    virtual void StartUpdate(QString strDeviceId, QString strPinCode, QDate firstDay, QDate day) = 0;
    virtual bool IsBusy() = 0;
    // The stored thumbnails of a day; ignored while a synchronisation runs.
    virtual void GetAllCloudImageList(QString strDeviceId, QDate day) = 0;
    // The days that have stored thumbnails.
    virtual void GetAllCloudImageDate(QString strDeviceId) = 0;
    // Connects (bConnect) or disconnects the thumbnail answers, signal_loadCloudImgResult(QString url,
    // int result, QImage image), to the receiver's slot given by its signature text (SLOT(...)).
    virtual void ConnectLoadCloudImgResult(QObject* pReceiver, QString strSlot, bool bConnect) = 0;
    // Downloads, decrypts and scales one thumbnail; answered through signal_loadCloudImgResult with result
    // 0 (picture), 1 (download failed), 2 (not a picture) or 3 (address expired).
    virtual void LoadCloudImg(QString strUrl, QString strPassword, uint uiExpire) = 0;
};

class ILogicCameraShowCloudStorageHttp : public IQZInterface {
public:
    // The camera's plan state (v5/cloud/stats).
    virtual void SendHttpV5CloudStatsWithUID(QString strUid) = 0;
    // The days with recordings from local midnight iDays days ago until now.
    virtual void SendHttpV5CloudVideosQuickviewWithUid(QString strUid, int iDays) = 0;
    // The view addresses of a range; strPinCode is the camera's PIN text (it never travels, only its
    // digest). iKind, iIndex, iOffset and uiNumber come back with the result unchanged.
    virtual void SendHttpV5CloudVideosWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd, QString strPinCode,
                                              int iKind, int iIndex, int iOffset, uint uiNumber) = 0;
    // Fetches and reads the playlists one after the other; a new batch makes older replies stale.
    virtual void RequestPlaylists(QString strUid, std::vector<QString> vecUrls) = 0;
    // Deletes the recordings of a range.
    virtual void SendHttpV5CloudVideosDeleteWithUid(QString strUid, QDateTime dtStart, QDateTime dtEnd,
                                                    uint uiSeconds) = 0;
    // The contained cloud-image logic; not owned by the caller.
    virtual ILogicCloudStorageImage* GetCloudStorageImage() = 0;
};
