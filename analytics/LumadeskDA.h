#pragma once
// The tracker of timed usage events: run time, how long the sign-in and main pages stay shown, how long
// each camera takes to connect and is watched, and whether each connection succeeded. Open events are
// kept by name; each is sent as a GET of its own when it ends; at window close every open event leaves
// as cancelled, and the exit waits at most one 500 ms period for those last requests. Main thread only.

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslError>
#include <QUrl>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class CLumadeskDAEvent;

class CLumadeskDA : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLumadeskDA)
public:
    static CLumadeskDA* Instance();

    void StartStayOnTopTime();
    void StartLoginPageTime();
    void StartHomePageTime();
    void EndLoginPageTime();
    void EndHomePageTime();
    void StartCameraViewConnect(const QString& strDeviceId);
    // iResult: 0 first frame, 1 failure, 2 tile stopped.
    void EndCameraViewConnect(const QString& strDeviceId, int iResult);
    void StartCameraWatch(const QString& strDeviceId);
    void EndCameraWatch(const QString& strDeviceId);
    // "PageHome", once per process, only when the attempt ended signed in.
    void SendPageHomeOnce();
    // Sends every open event as cancelled and remembers those requests as pending.
    void FlushAllEvents();
    // Waits at most one exit-timer period for the pending requests; returns at once when none is pending.
    void WaitForPendingRequests();
    // At the program's end, before the application object goes: the access manager's HTTP thread, whose event
    // loop reads the application object, ends with it; the replies still in flight are dropped unheard. A report
    // sent after it is refused with a line in the log.
    void EndAccess();

    int PendingCount() const { return m_setPending.size(); }
    // Tests: the open event names.
    QStringList OpenEventNames() const { return m_mapEvents.keys(); }
    // Tests: forgets that "PageHome" went out.
    static void ResetPageHomeSentForTest();
    // The exit timer's period.
    static const int kExitWaitMs = 500;

private slots:
    void slot_HttpReqReplyFinished(QNetworkReply* pReply);
    void slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    CLumadeskDA();
    void OpenEvent(CLumadeskDAEvent* pEvent);
    void EndPageEvent(const QString& strName);
    void StartCameraMember(const QString& strGroupName, CLumadeskDAEvent* pMember, const QString& strDeviceId);
    // Takes the device's member out of the named group (the group goes when it is left empty).
    CLumadeskDAEvent* TakeCameraMember(const QString& strGroupName, const QString& strDeviceId);
    void Send(const QUrl& url);
    // The manager of the reports' requests, made with the first request that leaves (once the client's
    // trust is read, after the window is on screen), not while the window is built. Null, with a line in the
    // log, once the access has ended: the request is refused.
    QNetworkAccessManager* AccessManager();

    QNetworkAccessManager* m_pAccessManager = nullptr;
    bool m_bAccessEnded = false;  // EndAccess ran: no report leaves any more
    int m_iTransferTimeoutMs = 0;
    QMap<QString, CLumadeskDAEvent*> m_mapEvents;
    QSet<QUrl> m_setPending;
    int m_iExitTimerId = 0;
    bool m_bExiting = false;
    QEventLoop* m_pExitLoop = nullptr;
};
