/*
 * Times pages and camera views and reports each as one GET when it ends. A start call puts an
 * event into m_mapEvents under its name, and the matching end call takes it out, builds its
 * address and passes that to Send; camera events sit one level deeper, in a group keyed by device
 * id. Events are reference-counted, and whoever takes one out of the map releases it. At exit the
 * order matters: FlushAllEvents closes what is open and fills m_setPending, WaitForPendingRequests
 * waits for those replies, and EndAccess comes last because it refuses later reports.
 */
#include "LumadeskDA.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimerEvent>

#include "DARequest.h"
#include "LumadeskDAEvent.h"
#include "http/ClientTls.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
const wchar_t* const kLogName = L"Network.log";
const char* const kSource = "CLumadeskDA";
// Both names are keys in the same map as the single events' names, so they must differ from those.
const char* const kConnectGroup = "CameraViewConnectTime";
const char* const kWatchGroup = "CameraWatchDuration";
bool s_bPageHomeSent = false;
}  // namespace

// The object is created on first use and never deleted, so the network side is taken down through
// EndAccess.
CLumadeskDA* CLumadeskDA::Instance() {
    static CLumadeskDA* s_pInstance = new CLumadeskDA;
    return s_pInstance;
}

CLumadeskDA::CLumadeskDA() : m_iTransferTimeoutMs(globalGetConfiguredTransferTimeoutMs()) {}

void CLumadeskDA::EndAccess() {
    // Set first, so that AccessManager cannot create a new manager afterwards. The disconnect
    // keeps replies that end during the deletion from reaching the slots.
    m_bAccessEnded = true;
    if (m_pAccessManager) {
        disconnect(m_pAccessManager, nullptr, this, nullptr);
        delete m_pAccessManager;
        m_pAccessManager = nullptr;
    }
}

QNetworkAccessManager* CLumadeskDA::AccessManager() {
    if (m_bAccessEnded) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "%s", "report refused: the access has ended");
        return nullptr;
    }
    if (!m_pAccessManager) {
        m_pAccessManager = new QNetworkAccessManager;
        m_pAccessManager->setCache(nullptr);
        connect(m_pAccessManager, &QNetworkAccessManager::finished, this, &CLumadeskDA::slot_HttpReqReplyFinished);
        connect(m_pAccessManager, &QNetworkAccessManager::sslErrors, this, &CLumadeskDA::slot_sslErrors);
    }
    return m_pAccessManager;
}

void CLumadeskDA::ResetPageHomeSentForTest() {
    s_bPageHomeSent = false;
}

// Takes over the caller's reference. An event still open under the same name is released without a
// report, so starting a page twice measures from the second start.
void CLumadeskDA::OpenEvent(CLumadeskDAEvent* pEvent) {
    const QString strName = pEvent->GetName();
    if (CLumadeskDAEvent* pOld = m_mapEvents.take(strName)) {
        pOld->Release();
    }
    m_mapEvents.insert(strName, pEvent);
}

void CLumadeskDA::StartStayOnTopTime() {
    OpenEvent(new CLumadeskDAEventOnlineTime_StayOnTopTime);
}

void CLumadeskDA::StartLoginPageTime() {
    OpenEvent(new CLumadeskDAEventOnlineTime_PageOpen_HideLoginPage);
}

void CLumadeskDA::StartHomePageTime() {
    OpenEvent(new CLumadeskDAEventOnlineTime_PageOpen_HideHomePage);
}

void CLumadeskDA::EndPageEvent(const QString& strName) {
    CLumadeskDAEvent* pEvent = m_mapEvents.value(strName);
    if (!pEvent || pEvent->GetKind() != 0) {
        return;
    }
    QUrl url;
    pEvent->BuildUrl(&url);
    // The address is already built, so the event can leave the map and be released. A second end
    // call finds nothing and sends nothing.
    m_mapEvents.remove(strName);
    pEvent->Release();
    Send(url);
}

void CLumadeskDA::EndLoginPageTime() {
    EndPageEvent(QStringLiteral("PageOpen_HideLoginPage"));
}

void CLumadeskDA::EndHomePageTime() {
    EndPageEvent(QStringLiteral("PageOpen_HideHomePage"));
}

// The first camera creates the group, and later ones join it. An entry of another kind under that
// name is released first, since the cast below is valid only for kind 1.
void CLumadeskDA::StartCameraMember(const QString& strGroupName, CLumadeskDAEvent* pMember,
                                    const QString& strDeviceId) {
    CLumadeskDAEvent* pStored = m_mapEvents.value(strGroupName);
    if (pStored && pStored->GetKind() != 1) {
        m_mapEvents.remove(strGroupName);
        pStored->Release();
        pStored = nullptr;
    }
    if (!pStored) {
        pStored = new CLumadeskDAEvent_Group;
        m_mapEvents.insert(strGroupName, pStored);
    }
    static_cast<CLumadeskDAEvent_Group*>(pStored)->SetMember(strDeviceId, pMember);
}

// Hands the member's reference to the caller, who must release it. Returns null when the group or
// the device is not there. The group goes with its last member, so an empty one never stays in the
// map.
CLumadeskDAEvent* CLumadeskDA::TakeCameraMember(const QString& strGroupName, const QString& strDeviceId) {
    CLumadeskDAEvent* pStored = m_mapEvents.value(strGroupName);
    if (!pStored || pStored->GetKind() != 1) {
        return nullptr;
    }
    auto* pGroup = static_cast<CLumadeskDAEvent_Group*>(pStored);
    CLumadeskDAEvent* pMember = pGroup->TakeMember(strDeviceId);
    if (pGroup->IsEmpty()) {
        m_mapEvents.remove(strGroupName);
        pGroup->Release();
    }
    return pMember;
}

void CLumadeskDA::StartCameraViewConnect(const QString& strDeviceId) {
    StartCameraMember(QLatin1String(kConnectGroup), new CLumadeskDAEventOnlineTime_CameraViewConnectTime(strDeviceId),
                      strDeviceId);
}

void CLumadeskDA::EndCameraViewConnect(const QString& strDeviceId, int iResult) {
    CLumadeskDAEvent* pMember = TakeCameraMember(QLatin1String(kConnectGroup), strDeviceId);
    if (!pMember) {
        return;
    }
    QUrl url;
    pMember->BuildUrl(&url);
    pMember->Release();
    // The connect time is reported only for result 0, the status for every result: 0 sends two
    // requests, any other value one. Without a matching start neither is sent.
    if (iResult == 0) {
        Send(url);
    }
    // This event lives on the stack and is never in the map, so it gets no Release.
    CLumadeskDAEventOnce_CameraViewStatus status(strDeviceId);
    status.SetResult(iResult);
    QUrl statusUrl;
    status.BuildUrl(&statusUrl);
    Send(statusUrl);
}

void CLumadeskDA::StartCameraWatch(const QString& strDeviceId) {
    StartCameraMember(QLatin1String(kWatchGroup), new CLumadeskDAEventOnlineTime_CameraWatchDuration(strDeviceId),
                      strDeviceId);
}

void CLumadeskDA::EndCameraWatch(const QString& strDeviceId) {
    CLumadeskDAEvent* pMember = TakeCameraMember(QLatin1String(kWatchGroup), strDeviceId);
    if (!pMember) {
        return;
    }
    QUrl url;
    pMember->BuildUrl(&url);
    pMember->Release();
    Send(url);
}

void CLumadeskDA::SendPageHomeOnce() {
    // A call while signed out does not use up the single report; the first call after signing in
    // sends it. The flag is set on sending, not on an answer, so a lost report is not repeated.
    if (s_bPageHomeSent || CQZUserInfoMgr::GetInstance()->GetAccountType() == enum_account_type_none) {
        return;
    }
    CLumadeskDAEventOnce_PageHome event;
    QUrl url;
    event.BuildUrl(&url);
    Send(url);
    s_bPageHomeSent = true;
}

void CLumadeskDA::FlushAllEvents() {
    // Only requests of this flush are waited for; addresses left from an earlier one would hold up
    // the exit.
    m_setPending.clear();
    // Works on a copy, with the member map emptied first, so no released event can be found
    // through it.
    const QMap<QString, CLumadeskDAEvent*> mapEvents = m_mapEvents;
    m_mapEvents.clear();
    for (CLumadeskDAEvent* pEvent : mapEvents) {
        if (pEvent->GetKind() == 1) {
            auto* pGroup = static_cast<CLumadeskDAEvent_Group*>(pEvent);
            for (const QString& strDeviceId : pGroup->MemberIds()) {
                CLumadeskDAEvent* pMember = pGroup->TakeMember(strDeviceId);
                pMember->SetResult(2);
                if (pMember->IsReady()) {
                    QUrl url;
                    pMember->BuildUrl(&url);
                    // The address is entered before Send, because a refused report is removed
                    // again there; entered afterwards, it would stay in the set with no reply to
                    // clear it.
                    m_setPending.insert(url);
                    Send(url);
                }
                pMember->Release();
            }
        } else {
            pEvent->SetResult(2);
            QUrl url;
            pEvent->BuildUrl(&url);
            m_setPending.insert(url);
            Send(url);
        }
        pEvent->Release();
    }
}

// Runs a nested event loop so that replies can still arrive, until the last one or the timer ends
// it. Returns at once when nothing is pending or when a wait is already running.
void CLumadeskDA::WaitForPendingRequests() {
    if (m_setPending.isEmpty() || m_pExitLoop) {
        return;
    }
    m_bExiting = true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    m_pExitLoop = &loop;
    m_iExitTimerId = startTimer(kExitWaitMs);
    loop.exec();
    // timerEvent sets the id to 0 when it fires, so a remaining id means that the loop ended
    // another way and the timer still has to be killed.
    const bool bByTimer = m_iExitTimerId == 0;
    if (!bByTimer) {
        killTimer(m_iExitTimerId);
        m_iExitTimerId = 0;
    }
    // The loop is a local object, so the pointer is cleared before a late reply could use it.
    m_pExitLoop = nullptr;
    m_bExiting = false;
    QZ_LOG(kLogName, enum_log_level_info, kSource, "exit wait ended %s after %lld ms, %d request(s) unanswered",
           bByTimer ? "by its timer" : "by the last reply", static_cast<long long>(elapsed.elapsed()),
           int(m_setPending.size()));
}

void CLumadeskDA::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iExitTimerId) {
        QObject::timerEvent(pEvent);
        return;
    }
    // Qt timers repeat, so this one is killed at its first tick.
    killTimer(m_iExitTimerId);
    m_iExitTimerId = 0;
    if (m_pExitLoop) {
        m_pExitLoop->quit();
    }
}

// The address is captured by value because the callback can run after this call has returned.
void CLumadeskDA::Send(const QUrl& url) {
    // The reports of the start-up leave once the client's trust is read, without the GUI thread waiting.
    globalWhenClientTlsReady(this, [this, url] {
        if (QNetworkAccessManager* pManager = AccessManager()) {
            globalDASendRequest(pManager, url, globalMakeClientSslConfiguration(), m_iTransferTimeoutMs);
        } else {
            // Refused: no reply will come for it.
            m_setPending.remove(url);
        }
    });
}

void CLumadeskDA::slot_HttpReqReplyFinished(QNetworkReply* pReply) {
    // Finished also comes for failed and timed-out requests, so those count as answered too. The
    // key is the address of the request as it was sent, the same one that FlushAllEvents entered.
    m_setPending.remove(pReply->request().url());
    if (m_bExiting && m_setPending.isEmpty() && m_pExitLoop) {
        m_pExitLoop->quit();
    }
    // The reply is still emitting its signal here, so its deletion is left to the event loop.
    pReply->deleteLater();
}

void CLumadeskDA::slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors) {
    // The request fails: analytics is never sent over a connection whose peer could not be verified.
    globalDALogTlsErrors(kSource, pReply, listErrors);
}
