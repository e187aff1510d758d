#pragma once
// The alert-message logic as other components see it (registry id 3): the synchronisation of the alerts
// into the local database, the page's list and day queries, pictures and clips, deletes and watched marks.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "AlertMsgDefine.h"
#include "QZInterface.h"

class QObject;

class ILogicAlertMsg : public IQZInterface {
public:
    // The signed-in user, whose file the database worker opens from now on. A synchronisation still running
    // for the previous user is abandoned.
    virtual void SetUserId(qint64 i64UserId) = 0;
    // Starts the alert synchronisation for the given device counts (own server, partner server) and, with a
    // valid date, the reconcile of that day; the end is reported to the alert page. Ignored while one runs.
    virtual void StartRefresh(int iOwnCount, int iPartnerCount, QDate date) = 0;
    virtual bool IsBusy() = 0;
    // Answered through the alert page; dropped without an answer while a synchronisation runs.
    virtual void GetAllAlertMsgList(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes,
                                    QDate date) = 0;
    // The days that have alerts, answered through the alert page at any time.
    virtual void GetAllAlertMsgDate(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes) = 0;
    // iDeviceSource: 0 the own server, 1 the partner server. The result reaches the clip viewer.
    virtual void DeleteAlertMsg(int iDeviceSource, const STRU_QZLOGIC_ALERTMSG_INFO& alert) = 0;
    // Connects (or disconnects) a receiver's slot, given in SLOT() text form, to the picture results
    // (QString url, int result, QImage image).
    virtual void ConnectLoadAlertVideoImgResult(QObject* pReceiver, QString strSlot, bool bConnect) = 0;
    // The same for the clip results (QString url, int result, QString localPath).
    virtual void ConnectDownloadAlertVideoResult(QObject* pReceiver, QString strSlot, bool bConnect) = 0;
    virtual void LoadAlertVideoImg(QString strUrl, QString strPassword, uint uiExpire, bool bUseClipManager) = 0;
    // Stops a running memomotion clip download first, then downloads the clip of the given type.
    virtual void DownloadAlertVideo(QString strUrl, int iType, QString strPassword, uint uiExpire,
                                    QString strLocalPath) = 0;
    virtual void SetAlertMsgWatched(QString strDeviceId, uint uiTime, int iType) = 0;
};
