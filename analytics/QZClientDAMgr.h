#pragma once
// The analytics manager: the process-wide object through which the whole client reports what the user
// does and how the cameras behave. One-off events leave at once, one request each. Clicks, durations,
// counters, video-link and connection results and the live view's preferences are collected and leave
// together in one request every minute. Timed sessions (pages, cameras watched, cloud recordings watched)
// report their length when they end, and the window's close sends the last reports. Main thread only;
// every operation returns at once and never fails.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslError>
#include <QString>

#include "session/DeviceInfo.h"

class QNetworkAccessManager;
class QNetworkReply;

// Reply names of the requests sent at exit, and their pending bits.
#define DEF_QZDA_HTTP_TYPE_AppExit "DEF_QZDA_HTTP_TYPE_AppExit"
#define DEF_QZDA_HTTP_TYPE_HideLoginPage "DEF_QZDA_HTTP_TYPE_HideLoginPage"
#define DEF_QZDA_HTTP_TYPE_HideHomePage "DEF_QZDA_HTTP_TYPE_HideHomePage"
#define DEF_QZDA_HTTP_TYPE_OneMinuteRequest "DEF_QZDA_HTTP_TYPE_OneMinuteRequest"
#define DEF_QZDA_APPEVENT_CATEGORY_EVENT_WatchCameraCountDuration \
    "DEF_QZDA_APPEVENT_CATEGORY_EVENT_WatchCameraCountDuration"
#define DEF_QZDA_HTTP_TYPE_VideoShowDurationDetail "DEF_QZDA_HTTP_TYPE_VideoShowDurationDetail"

#define DEF_QZDA_PENDING_AppExit 0x1
#define DEF_QZDA_PENDING_HideLoginPage 0x2
#define DEF_QZDA_PENDING_HideHomePage 0x4
#define DEF_QZDA_PENDING_OneMinuteRequest 0x8
#define DEF_QZDA_PENDING_WatchCameraCountDuration 0x10
#define DEF_QZDA_PENDING_VideoShowDurationDetail 0x20

class CQZClientDAMgr : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQZClientDAMgr)
public:
    // Made on the first call; never destroyed. The batch timer runs from then on.
    static CQZClientDAMgr* Instance();
    // At the program's end, before the application object goes: the access manager's HTTP thread, whose event
    // loop reads the application object, ends with it; the replies still in flight are dropped unheard. A report
    // sent after it is refused with a line in the log.
    void EndAccess();
    // The batch period before the time scale (core/GlobalClock.h).
    static const int kBatchPeriodMs = 60000;

    // Start-up, pages and sign-in.
    void SendAppLaunch();
    void SendAppExit(bool bWaitReply);
    void SendShowLoginPage();
    void SendHideLoginPage(bool bWaitReply);
    void SendShowHomePage();
    void SendHideHomePage(bool bWaitReply);
    // iLoginType 1 own account, 2 partner brand, 3 Facebook (any other sends nothing); iResult 0 success,
    // 1 failure with the error text, anything else a cancelled attempt.
    void SendLoginResult(int iLoginType, int iResult, const QString& strError);
    void SendPCSystemInfo();

    // Device list, groups and the cloud device page.
    void SendGetDeviceListHttp(const QString& strDeviceType, bool bSuccess, const QString& strError);
    // Once per process: every device of the session's device map.
    void SendUserDeviceList();
    // Once per process: every device of the list with the state of its cloud plan.
    void SendCloudStorageDeviceList(const QList<STRU_DEVICE_INFO>& listDevices,
                                    const QMap<QString, QDateTime>& mapExpiry);
    void SendUserCameraGroupCount(int iCount);
    void StartDeviceListOnlineTime();
    void EndDeviceListOnlineTime();

    // Live view and tiles.
    void SendVideoPauseReason(int iReason);
    void StartWatchCameraCount(const QString& strWatchKey);
    void SendWatchCameraCountDuration(const QString& strWatchKey, int iCameraCount, bool bWaitReply);
    void StartVideoLink(const QString& strDeviceId);
    void EndVideoLink(const QString& strDeviceId, int iResult, const QString& strError);
    void AddVideoLinkResult(const QString& strCameraType, int iResult, qint64 i64Seconds, const QString& strError);
    void AddDeviceConnectResult(const QString& strDeviceId, bool bSuccess, const QString& strConnectType,
                                const QString& strError);
    void StartVideoShowOnlineTime(const QString& strDeviceId);
    void EndVideoShowOnlineTime(const QString& strDeviceId);
    void StartVideoShowSDCardOnlineTime(const QString& strDeviceId);
    void EndVideoShowSDCardOnlineTime(const QString& strDeviceId);
    void StartPTZDirectionTime();
    void EndPTZDirectionTime();
    void StartVideoShowDetail(const QString& strDeviceId, const QString& strResolution, const QString& strConnectType,
                              bool bAlone);
    void RestartVideoShowDetail(const QString& strDeviceId);
    void EndVideoShowDetail(const QString& strDeviceId);
    // The connect type of the device's open video-show record; nothing when it has none.
    void SetVideoShowConnectType(const QString& strDeviceId, const QString& strConnectType);
    void SendVideoShowDurationDetail(qint64 i64Seconds, const QString& strResolution, const QString& strCameraType,
                                     const QString& strConnectType, bool bAlone, bool bWaitReply);
    void AddEvent(const QString& strName, bool bResult);
    void AddCount(const QString& strName);
    // The count not yet sent under the name (0 when none).
    int GetCount(const QString& strName) const { return m_mapCounters.value(strName); }
    void AddDuration(const QString& strName, qint64 i64Seconds);

    // Cloud recordings, alerts and generic events.
    void StartCloudStorageWatch();
    void ResumeCloudStorageWatchTime();
    void PauseCloudStorageWatchTime();
    void SetCloudStorageWatchMinDate(const QDate& date);
    void SendCloudStorageWatchOnlineTime();
    void SendCloudStorageDownloadDuration(uint uiValue);
    void SendCloudStorageDeleteDuration(uint uiValue);
    void AddAlertMsgWatch(const QString& strAlertType, const QString& strMessageKey);
    void SendAlertMsgWatch();
    void SendEvent(const QString& strName, const QString& strResult);
    void SendEventWithParam(const QString& strName, const QString& strKey, const QString& strValue,
                            const QString& strResult);

    // The batch of everything collected, sent also when nothing was.
    void SendOneMinuteRequest(bool bWaitReply);
    // The last reports at window close, before the tracker's flush.
    void ReportAllOnExit();

    // The exit requests not yet answered (DEF_QZDA_PENDING_ bits).
    int GetPendingBits() const { return m_iPendingBits; }
    // Requests of any kind not yet answered.
    int GetUnansweredCount() const { return m_iUnanswered; }
    // Tests: the devices with an open video-show record, in device-id order.
    QStringList VideoShowDeviceIds() const { return m_mapVideoShow.keys(); }
    // Tests: whether the device list's time on screen runs.
    bool IsDeviceListOnlineTimeRunning() const { return m_i64DeviceListTime != 0; }
    // Tests: the connect results collected for the next batch.
    int ConnectResultCount() const { return m_listConnectResults.size(); }
    // Tests: the watch session's key.
    QString WatchSessionKey() const { return m_strWatchKey; }
    // Tests: forgets the collected state, the start times and the once-per-process flags.
    void ResetForTest();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private slots:
    void slot_HttpReqReplyFinished(QNetworkReply* pReply);
    void slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors);

private:
    struct STRU_CLICK {
        qint64 i64Time = 0;
        bool bResult = false;
    };
    struct STRU_LINK_RESULT {
        int iResult = 0;
        qint64 i64Seconds = 0;
        QString strError;
        qint64 i64Time = 0;
        QString strCameraType;
    };
    struct STRU_CONNECT_RESULT {
        QString strCameraType;
        QString strConnectType;
        bool bSuccess = false;
        QString strError;
        qint64 i64Time = 0;
    };
    struct STRU_VIDEO_SHOW {
        qint64 i64Start = 0;
        QString strResolution;
        QString strCameraType;
        QString strConnectType;
        bool bAlone = false;
    };

    CQZClientDAMgr();
    // One GET of the analytics address with the given "data"; a named request sets its pending bit.
    void Send(const QString& strData, const char* szReplyName = nullptr, int iPendingBit = 0);
    // The manager of the reports' requests, made with the first request that leaves (once the client's
    // trust is read, after the window is on screen), not while the window is built. Null, with a line in the
    // log, once the access has ended: the request is refused.
    QNetworkAccessManager* AccessManager();
    // Whole seconds from a start in ms to now, and whether the start is set and lies in the past.
    static bool IsValidStart(qint64 i64Start, qint64 i64Now) { return i64Start > 0 && i64Start < i64Now; }
    static qint64 SecondsSince(qint64 i64Start, qint64 i64Now) { return (i64Now - i64Start) / 1000; }
    void SendPageTime(qint64* pStart, const char* szName, bool bWaitReply, const char* szReplyName, int iBit);
    void EndStartDuration(QMap<QString, qint64>* pStarts, const QString& strDeviceId, const QString& strName);
    // Sends the first video-show record with a valid start (those without one are dropped) as an exit
    // report; false when none is left.
    bool SendNextVideoShowOnExit();
    void AppendPreferences(QList<QByteArray>* pEntries, qint64 i64Now);

    QNetworkAccessManager* m_pAccessManager = nullptr;
    bool m_bAccessEnded = false;  // EndAccess ran: no report leaves any more
    int m_iTransferTimeoutMs = 0;
    int m_iBatchTimerId = 0;
    int m_iPendingBits = 0;
    int m_iUnanswered = 0;

    QMap<QString, QList<STRU_CLICK>> m_mapClicks;
    QMap<QString, qint64> m_mapDurations;
    QList<STRU_LINK_RESULT> m_listLinkResults;
    QList<STRU_CONNECT_RESULT> m_listConnectResults;
    QMap<QString, int> m_mapCounters;
    QMap<QString, STRU_VIDEO_SHOW> m_mapVideoShow;

    qint64 m_i64LaunchTime = 0;
    qint64 m_i64LoginPageTime = 0;
    qint64 m_i64HomePageTime = 0;
    qint64 m_i64DeviceListTime = 0;
    qint64 m_i64PTZTime = 0;
    QMap<QString, qint64> m_mapLinkStarts;
    QMap<QString, qint64> m_mapLiveStarts;
    QMap<QString, qint64> m_mapSDCardStarts;
    QString m_strWatchKey;
    qint64 m_i64WatchStart = 0;

    // Full screen, sound, SD-card scale, chosen and effective quality as last reported.
    int m_aiLastPreferences[5] = {-1, -1, -1, -1, -1};
    QMap<QString, QSet<QString>> m_mapAlertWatch;

    bool m_bCloudWatchActive = false;
    QDate m_cloudWatchMinDate;
    uint m_uiCloudWatchRunningStart = 0;
    uint m_uiCloudWatchAccumulated = 0;

    bool m_bUserDeviceListSent = false;
    bool m_bCloudStorageDeviceListSent = false;
};
