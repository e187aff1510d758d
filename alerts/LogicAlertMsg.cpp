/*
 * Directs the refresh of the stored alerts between two database workers on one thread, two HTTP
 * clients and the alert page. A refresh is a chain of up to four stages: the totals of both device
 * types, the memomotion total, one day of both types, and that day's memomotion. A state word per
 * stage holds pending bits that turn into results, and the next stage starts when none is pending
 * and none failed. A generation number, raised at each change of user and end of sign-in, tells
 * the worker's outdated messages from current ones. Queries, deletions and media loads run beside
 * the chain.
 */
#include "LogicAlertMsg.h"

#include "interface/IUIAlertMsgList.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";

// Looked up at each use instead of being kept, as the page may be absent when an answer arrives;
// callers test for null and then drop the answer.
IUIAlertMsgList* AlertPage() {
    return globalGetInterface<IUIAlertMsgList>(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST);
}

IUIQZVideoShowAlertMsg* AlertViewer() {
    return globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG);
}

}  // namespace

CLogicAlertMsg::CLogicAlertMsg() : QObject(nullptr) {
    // Both databases share one thread, so their slots run one after another, never at the same
    // time. Signals sent to them from here are queued.
    m_alertMsgDatabase.moveToThread(&m_thread);
    m_memomotionDataBase.moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    MakeConnections();
    // While this is false the chain skips both memomotion stages.
    m_bMemomotionSync = false;
    // The end of a sign-in stops a running chain at once, without waiting for SetUserId() to name
    // the next user.
    connect(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded, this, &CLogicAlertMsg::AbandonChain);
}

CLogicAlertMsg::~CLogicAlertMsg() {
    // The HTTP client's requests are withdrawn first, so no reply reaches the worker while it ends. The
    // worker's database connection exists only during one operation, so nothing is left open on it.
    CQZHttpManager::GetInstance()->RemoveHandler(&m_alertMsgHttp);
    CQZHttpManager::GetInstance()->RemoveHandler(&m_memomotionHttp);
    m_thread.quit();
    // The database objects are members and are destroyed after this body, so the thread that runs
    // their slots must have ended first.
    m_thread.wait();
}

// A failed connect is logged by name and otherwise ignored: the controller goes on, but the step
// that depends on the connection gets no message.
void CLogicAlertMsg::Connect(const QMetaObject::Connection& connection, const char* szWhat) {
    if (!connection) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAlertMsg::Connect", "connect failed: %s", szWhat);
    }
}

// Wires each round trip: controller to worker, worker to HTTP client by way of a relay slot here,
// client straight back to the worker, and worker to controller with the outcome. The signals that
// cross threads are queued, so a slot runs in its object's own thread and takes copies of the
// arguments.
void CLogicAlertMsg::MakeConnections() {
    CLogicAlertMsgDatabase* pDb = &m_alertMsgDatabase;
    CLogicAlertMsgHttp* pHttp = &m_alertMsgHttp;
    Connect(connect(this, &CLogicAlertMsg::signal_updatetotalGetNewDatabase, pDb,
                    &CLogicAlertMsgDatabase::slot_updatetotalGetNew),
            "updatetotalGetNew");
    // The worker's requests pass through the controller, which drops those of a previous user.
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_updatetotalSendHttpGetNewAlertMsg, this,
                    &CLogicAlertMsg::slot_relayTotalRequest),
            "updatetotalSendHttpGetNewAlertMsg");
    // Replies need no relay: AbandonChain() withdraws the clients' requests, and the worker's
    // outcome is checked when it reaches the controller.
    Connect(connect(pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult, pDb,
                    &CLogicAlertMsgDatabase::slot_updatetotalSendHttpGetNewAlertMsgResult),
            "updatetotalSendHttpGetNewAlertMsgResult");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_updatetotalCompeleteResult, this,
                    &CLogicAlertMsg::slot_updatetotalCompleteResult),
            "updatetotalCompeleteResult");
    Connect(connect(this, &CLogicAlertMsg::signal_updateonedayDatabase, pDb,
                    &CLogicAlertMsgDatabase::slot_updateonedayDatabase),
            "updateonedayDatabase");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_updateonedaySendHttpGetDelOrNewMsg, this,
                    &CLogicAlertMsg::slot_relayOneDayRequest),
            "updateonedaySendHttpGetDelOrNewMsg");
    Connect(connect(pHttp, &CLogicAlertMsgHttp::signal_updateonedaySendHttpDelOrNewMsgResult, pDb,
                    &CLogicAlertMsgDatabase::slot_updateonedaySendHttpGetDelOrNewMsgResult),
            "updateonedaySendHttpDelOrNewMsgResult");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_updateonedayCompeleteResult, this,
                    &CLogicAlertMsg::slot_updateonedayDatabaseResult),
            "updateonedayCompeleteResult");
    qRegisterMetaType<QList<int>>("QList<int>");
    Connect(
        connect(this, &CLogicAlertMsg::signal_GetAllAlerMsgList, pDb, &CLogicAlertMsgDatabase::slot_GetAllAlertMsgList),
        "GetAllAlertMsgList");
    // Queued arguments are copied by their registered type. Without the registration Qt prints a
    // warning and drops the call, and the page would wait for a list that never comes.
    qRegisterMetaType<typeAlertMsgInfo>("typeAlertMsgInfo");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgListResult, this,
                    &CLogicAlertMsg::slot_OnGetAllAlertMsgListResult),
            "OnGetAllAlertMsgListResult");
    Connect(connect(this, &CLogicAlertMsg::signal_GetAllAlertMsgDate, pDb,
                    &CLogicAlertMsgDatabase::slot_GetAllAlertMsgDate),
            "GetAllAlertMsgDate");
    qRegisterMetaType<QList<QDate>>("QList<QDate>");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_OnGetAllAlertMsgDateResult, this,
                    &CLogicAlertMsg::slot_OnGetAllAlertMsgDateResult),
            "OnGetAllAlertMsgDateResult");
    // Downloaded pictures and videos are decoded on the worker thread, which keeps that work off
    // the controller's thread.
    Connect(connect(pHttp, &CLogicAlertMsgHttp::signal_httpGetAlertImgResult, pDb,
                    &CLogicAlertMsgDatabase::slot_decodeAlertImage),
            "httpGetAlertImgResult");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_decodeAlertImageResult, this,
                    &CLogicAlertMsg::slot_decodeAlertMsgImageResult),
            "decodeAlertImageResult");
    Connect(connect(pHttp, &CLogicAlertMsgHttp::signal_httpGetAlertVideoResult, pDb,
                    &CLogicAlertMsgDatabase::slot_decodeAlertVideo),
            "httpGetAlertVideoResult");
    Connect(connect(pDb, &CLogicAlertMsgDatabase::signal_decodeAlertVideoResult, this,
                    &CLogicAlertMsg::slot_decodeAlertMsgVideoResult),
            "decodeAlertVideoResult");
    Connect(connect(pHttp, &CLogicAlertMsgHttp::signal_DeleteAlertMsgResult, this,
                    &CLogicAlertMsg::slot_OnDeleteAlertMsgResult),
            "DeleteAlertMsgResult");
    Connect(connect(this, &CLogicAlertMsg::signal_AlertMsgHasWatched, pDb,
                    &CLogicAlertMsgDatabase::slot_SetAlertMsgWatched),
            "AlertMsgHasWatched");
    CLogicMemomotionDataBase* pMemoDb = &m_memomotionDataBase;
    CLogicMemomotionHttp* pMemoHttp = &m_memomotionHttp;
    Connect(connect(this, &CLogicAlertMsg::signal_updatetotalMemonotionGetNewDatabase, pMemoDb,
                    &CLogicMemomotionDataBase::slot_updatetotalMemomotionGetNew),
            "updatetotalMemomotionGetNew");
    Connect(connect(pMemoDb, &CLogicMemomotionDataBase::signal_updatetotalMemomotionSendHttpGetNew, this,
                    &CLogicAlertMsg::slot_relayMemomotionTotalRequest),
            "updatetotalMemomotionSendHttpGetNew");
    Connect(connect(pMemoHttp, &CLogicMemomotionHttp::signal_updatetotalMemonotionSendHttpGetNewResult, pMemoDb,
                    &CLogicMemomotionDataBase::slot_updatetotalMemomotionSendHttpGetNewResult),
            "updatetotalMemonotionSendHttpGetNewResult");
    Connect(connect(pMemoDb, &CLogicMemomotionDataBase::signal_updatetotalMemomotionCompeleteResult, this,
                    &CLogicAlertMsg::slot_updatetotalMemonotionCompleteResult),
            "updatetotalMemomotionCompeleteResult");
    Connect(connect(this, &CLogicAlertMsg::signal_updateonedayMemonotionDatabase, pMemoDb,
                    &CLogicMemomotionDataBase::slot_updateonedayMemomotionDatabase),
            "updateonedayMemomotionDatabase");
    Connect(connect(pMemoDb, &CLogicMemomotionDataBase::signal_updateonedayMemomotionSendHttpGetNew, this,
                    &CLogicAlertMsg::slot_relayMemomotionOneDayRequest),
            "updateonedayMemomotionSendHttpGetNew");
    Connect(connect(pMemoHttp, &CLogicMemomotionHttp::signal_updateonedayMemonotionSendHttpNewResult, pMemoDb,
                    &CLogicMemomotionDataBase::slot_updateonedayMemomotionSendHttpGetNewResult),
            "updateonedayMemonotionSendHttpNewResult");
    Connect(connect(pMemoDb, &CLogicMemomotionDataBase::signal_updateonedayMemomotionCompeleteResult, this,
                    &CLogicAlertMsg::slot_updateonedayMemonotionDatabaseResult),
            "updateonedayMemomotionCompeleteResult");
    // A memomotion clip skips the worker's decoding step; its result is forwarded signal to signal
    // and leaves by the same signal as a decoded video.
    Connect(connect(&m_memomotionHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult, this,
                    &CLogicAlertMsg::signal_downloadAlertVideoResult),
            "downloadMemomotionVideoResult");
    // Both clients' deletions end in the same slot, so the viewer sees no difference between the
    // two kinds.
    Connect(connect(&m_memomotionHttp, &CLogicMemomotionHttp::signal_DeleteMemomotionMsgResult, this,
                    &CLogicAlertMsg::slot_OnDeleteAlertMsgResult),
            "DeleteMemomotionMsgResult");
}

void CLogicAlertMsg::AbandonChain() {
    // A running chain ends here without a report: its requests are withdrawn and whatever the worker still
    // sends for it is dropped until the worker has taken the next user.
    CQZHttpManager::GetInstance()->RemoveHandler(&m_alertMsgHttp);
    // The memomotion client's lists and a clip download end too (no result).
    m_memomotionHttp.StopDownload();
    CQZHttpManager::GetInstance()->RemoveHandler(&m_memomotionHttp);
    // The worker's acknowledged number now lags behind, so what it still sends counts as outdated
    // until slot_workerUserSet() brings the new one.
    ++m_iGeneration;
    // With no pending bit left IsBusy() is false and a new refresh may start, while a late result
    // finds nothing to settle in RecordResult().
    m_iTotalState = 0;
    m_iOneDayState = 0;
    m_iMemomotionTotalState = 0;
    m_iMemomotionOneDayState = 0;
}

// Hands the worker its user and waits for the echo of the new generation. If the number goes from
// 4 to 5, the worker counts as current once 5 has come back. Should a further change raise it to 6
// before that, the returning 5 no longer matches and messages are dropped until 6 arrives.
void CLogicAlertMsg::SetUserId(qint64 i64UserId) {
    AbandonChain();
    QMetaObject::invokeMethod(&m_alertMsgDatabase, "slot_SetUserId", Qt::QueuedConnection, Q_ARG(qint64, i64UserId));
    const int iGeneration = m_iGeneration;
    // Posted after slot_SetUserId to the same object, so it runs after the user was set. It runs
    // on the worker thread and therefore touches no field here, but posts the number it captured.
    QMetaObject::invokeMethod(
        &m_alertMsgDatabase,
        [this, iGeneration] {
            // This message queues behind whatever the worker thread sent earlier. By the time the
            // number matches, the previous user's results have been delivered and dropped.
            QMetaObject::invokeMethod(this, "slot_workerUserSet", Qt::QueuedConnection, Q_ARG(int, iGeneration));
        },
        Qt::QueuedConnection);
}

void CLogicAlertMsg::slot_workerUserSet(int iGeneration) {
    m_iWorkerGeneration = iGeneration;
}

// Runs on the controller's thread and calls the HTTP client directly. A dropped request needs no
// failure report, because AbandonChain() has already cleared the chain that waited for it.
void CLogicAlertMsg::slot_relayTotalRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit) {
    if (WorkerIsCurrent()) {
        m_alertMsgHttp.slot_updatetotalSendHttpGetNewAlertMsg(aiDeviceType, astrFrom, astrTo, astrLimit);
    }
}

void CLogicAlertMsg::slot_relayOneDayRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit,
                                             QDate aoDate) {
    if (WorkerIsCurrent()) {
        m_alertMsgHttp.slot_updateonedaySendHttpGetDelOrNewMsg(aiDeviceType, astrFrom, astrTo, astrLimit, aoDate);
    }
}

void CLogicAlertMsg::slot_relayMemomotionTotalRequest(QString astrFrom, QString astrTo, QString astrLimit) {
    if (WorkerIsCurrent()) {
        m_memomotionHttp.slot_updatetotalMemonotionSendHttpGetNew(astrFrom, astrTo, astrLimit);
    }
}

void CLogicAlertMsg::slot_relayMemomotionOneDayRequest(QString astrFrom, QString astrTo, QString astrLimit,
                                                       QDate aoDate) {
    if (WorkerIsCurrent()) {
        m_memomotionHttp.slot_updateonedayMemonotionSendHttpGetNew(astrFrom, astrTo, astrLimit, aoDate);
    }
}

// Starts a chain unless one is running; in that case the call is ignored, and the running chain
// keeps its own counts and date. A null date asks for the totals only, without the one-day stages.
void CLogicAlertMsg::StartRefresh(int iOwnCount, int iPartnerCount, QDate date) {
    if (IsBusy()) {
        return;
    }
    m_iQuzenDeviceCount = iOwnCount;
    m_iMorrowDeviceCount = iPartnerCount;
    m_oRefreshDate = date;
    m_iTotalState = 0;
    m_iOneDayState = 0;
    m_iMemomotionTotalState = 0;
    m_iMemomotionOneDayState = 0;
    if (iOwnCount > 0) {
        // The pending bit is set before the signal goes out, since a result that finds no such bit
        // is refused.
        m_iTotalState = enum_alertmsg_update_quzen_pending;
        emit signal_updatetotalGetNewDatabase(enum_device_type_Quzen);
    }
    if (iPartnerCount > 0) {
        // Added to the word, not assigned, so the first type stays pending; both types then run in
        // the same stage.
        m_iTotalState |= enum_alertmsg_update_morrow_pending;
        emit signal_updatetotalGetNewDatabase(enum_device_type_Morrow);
    }
    // With no cameras of either type nothing was started and no result will come, so success is
    // reported at once.
    if (!IsBusy()) {
        Finish(false);
    }
}

// The memomotion words are tested for the first type's bit alone, since their stages set no other.
// A stage that goes on to the next sets the new bit within the same slot call, so the chain does
// not look idle in between.
bool CLogicAlertMsg::IsBusy() {
    return HasPending(m_iTotalState) || HasPending(m_iOneDayState) ||
           (m_iMemomotionTotalState & enum_alertmsg_update_quzen_pending) != 0 ||
           (m_iMemomotionOneDayState & enum_alertmsg_update_quzen_pending) != 0;
}

// Turns a pending bit into its result and tells whether the result was expected. With both types
// pending, a quzen ok leaves the morrow bit pending beside quzen ok. The same result a second time
// returns false, because its bit is gone.
bool CLogicAlertMsg::RecordResult(int& iWord, int iResult, bool bMemomotion) {
    int iPending = 0;
    switch (iResult) {
    case enum_alertmsg_update_quzen_ok:
    case enum_alertmsg_update_quzen_fail:
        iPending = enum_alertmsg_update_quzen_pending;
        break;
    case enum_alertmsg_update_morrow_ok:
    case enum_alertmsg_update_morrow_fail:
        // Memomotion stages never wait for this type, so its results map to no bit and are
        // refused.
        iPending = bMemomotion ? 0 : enum_alertmsg_update_morrow_pending;
        break;
    default:
        break;
    }
    // Refuses unknown codes, duplicates and results that arrive after the chain was abandoned, so
    // none of them can move the chain forward.
    if (iPending == 0 || (iWord & iPending) == 0) {
        return false;
    }
    iWord = (iWord & ~iPending) | iResult;
    return true;
}

// Ends a chain that ran to its outcome; an abandoned one does not come here. The state words keep
// their results, but hold no pending bit, so the page may start the next refresh from within this
// call.
void CLogicAlertMsg::Finish(bool bFailed) {
    if (IUIAlertMsgList* pPage = AlertPage()) {
        pPage->OnRefreshFinished(bFailed, m_oRefreshDate);
    }
}

// Uses the counts saved by StartRefresh(). At least one is above zero here, as the totals stage
// would otherwise have had nothing to answer, so the chain cannot stall at this point.
void CLogicAlertMsg::StartOneDay() {
    if (m_iQuzenDeviceCount > 0) {
        m_iOneDayState |= enum_alertmsg_update_quzen_pending;
        emit signal_updateonedayDatabase(enum_device_type_Quzen, m_oRefreshDate);
    }
    if (m_iMorrowDeviceCount > 0) {
        m_iOneDayState |= enum_alertmsg_update_morrow_pending;
        emit signal_updateonedayDatabase(enum_device_type_Morrow, m_oRefreshDate);
    }
}

void CLogicAlertMsg::slot_updatetotalCompleteResult(int aiResult) {
    // The order of the tests matters: an outdated worker must not touch the word, and the result
    // has to be recorded before the word is asked whether anything is still pending.
    if (!WorkerIsCurrent() || !RecordResult(m_iTotalState, aiResult, false) || HasPending(m_iTotalState)) {
        return;
    }
    // Judged only after both types have answered. If quzen fails while morrow is pending, the
    // failure stays in the word and is reported when morrow's result arrives.
    if (HasFailed(m_iTotalState)) {
        Finish(true);
    } else if (m_iQuzenDeviceCount > 0 && m_bMemomotionSync) {
        // Memomotion follows only when there are cameras of the first type and the sync is
        // switched on; otherwise the chain goes straight to the day or ends.
        m_iMemomotionTotalState |= enum_alertmsg_update_quzen_pending;
        emit signal_updatetotalMemonotionGetNewDatabase();
    } else if (m_oRefreshDate.isNull()) {
        Finish(false);
    } else {
        StartOneDay();
    }
}

// The second stage has a single result to wait for, and then the choice is the same as after the
// totals: stop on failure, end without a date, or go on to the day.
void CLogicAlertMsg::slot_updatetotalMemonotionCompleteResult(int aiResult) {
    if (!WorkerIsCurrent() || !RecordResult(m_iMemomotionTotalState, aiResult, true) ||
        HasPending(m_iMemomotionTotalState)) {
        return;
    }
    if (m_iMemomotionTotalState & enum_alertmsg_update_quzen_fail) {
        Finish(true);
    } else if (m_oRefreshDate.isNull()) {
        Finish(false);
    } else {
        StartOneDay();
    }
}

// The date in the answer is not needed: one chain runs at a time, and its day is kept in
// m_oRefreshDate.
void CLogicAlertMsg::slot_updateonedayDatabaseResult(int aiResult, QDate) {
    if (!WorkerIsCurrent() || !RecordResult(m_iOneDayState, aiResult, false) || HasPending(m_iOneDayState)) {
        return;
    }
    if (HasFailed(m_iOneDayState)) {
        Finish(true);
    } else if (m_iQuzenDeviceCount > 0 && m_bMemomotionSync) {
        m_iMemomotionOneDayState |= enum_alertmsg_update_quzen_pending;
        emit signal_updateonedayMemonotionDatabase(m_oRefreshDate);
    } else {
        Finish(false);
    }
}

void CLogicAlertMsg::slot_updateonedayMemonotionDatabaseResult(int aiResult, QDate) {
    if (!WorkerIsCurrent() || !RecordResult(m_iMemomotionOneDayState, aiResult, true) ||
        HasPending(m_iMemomotionOneDayState)) {
        return;
    }
    // The last stage ends the chain either way; only the failure flag differs.
    Finish((m_iMemomotionOneDayState & enum_alertmsg_update_quzen_fail) != 0);
}

void CLogicAlertMsg::GetAllAlertMsgList(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes,
                                        QDate date) {
    // During a refresh the query is dropped without an answer, so a caller must ask again after
    // OnRefreshFinished().
    if (IsBusy()) {
        return;
    }
    emit signal_GetAllAlerMsgList(listOwnIds, listPartnerIds, listTypes, date);
}

// Unlike the list query, this one is also passed on while a refresh is running.
void CLogicAlertMsg::GetAllAlertMsgDate(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes) {
    emit signal_GetAllAlertMsgDate(listOwnIds, listPartnerIds, listTypes);
}

// The type chooses the client. Memomotion deletion also takes the message text and makes no use of
// iDeviceSource.
void CLogicAlertMsg::DeleteAlertMsg(int iDeviceSource, const STRU_QZLOGIC_ALERTMSG_INFO& alert) {
    if (alert.type == enum_alertmsg_type_memomotion) {
        m_memomotionHttp.SendHttpDeleteMemomotion(alert.deviceId, alert.time, alert.msg, alert.type);
    } else {
        m_alertMsgHttp.DeleteAlertMsg(iDeviceSource, alert.deviceId, alert.time, alert.type);
    }
}

// Receivers are known here only as objects, so the slot comes as text and must carry the leading
// code digit that SLOT() adds. Disconnecting needs the same receiver and text as connecting did.
void CLogicAlertMsg::ConnectLoadAlertVideoImgResult(QObject* pReceiver, QString strSlot, bool bConnect) {
    const QByteArray slot = strSlot.toLatin1();
    if (bConnect) {
        Connect(
            connect(this, SIGNAL(signal_loadAlertVideoImgResult(QString, int, QImage)), pReceiver, slot.constData()),
            slot.constData());
    } else {
        disconnect(this, SIGNAL(signal_loadAlertVideoImgResult(QString, int, QImage)), pReceiver, slot.constData());
    }
}

void CLogicAlertMsg::ConnectDownloadAlertVideoResult(QObject* pReceiver, QString strSlot, bool bConnect) {
    const QByteArray slot = strSlot.toLatin1();
    if (bConnect) {
        Connect(
            connect(this, SIGNAL(signal_downloadAlertVideoResult(QString, int, QString)), pReceiver, slot.constData()),
            slot.constData());
    } else {
        disconnect(this, SIGNAL(signal_downloadAlertVideoResult(QString, int, QString)), pReceiver, slot.constData());
    }
}

// The result is delivered through signal_loadAlertVideoImgResult after the worker has decoded it,
// and receivers recognise their picture by its address.
void CLogicAlertMsg::LoadAlertVideoImg(QString strUrl, QString strPassword, uint uiExpire, bool bUseClipManager) {
    m_alertMsgHttp.getAlertMsgImg(strUrl, strPassword, uiExpire, bUseClipManager);
}

void CLogicAlertMsg::DownloadAlertVideo(QString strUrl, int iType, QString strPassword, uint uiExpire,
                                        QString strLocalPath) {
    // Stops a running memomotion download whichever type comes next, so an earlier clip does not
    // go on loading beside the new one.
    m_memomotionHttp.StopDownload();
    if (iType == enum_alertmsg_type_memomotion) {
        m_memomotionHttp.DownloadMemomotionVideo(strUrl, uiExpire, strLocalPath);
    } else {
        m_alertMsgHttp.getAlertMsgVideo(strUrl, strPassword, uiExpire, strLocalPath);
    }
}

// Sent to the worker without any answer coming back; the list's own mark is set separately by the
// model.
void CLogicAlertMsg::SetAlertMsgWatched(QString strDeviceId, uint uiTime, int iType) {
    emit signal_AlertMsgHasWatched(strDeviceId, uiTime, iType);
}

// Passed on without a generation check, unlike the list and date answers; the address tells a
// receiver whether the picture is one of its own.
void CLogicAlertMsg::slot_decodeAlertMsgImageResult(QString astrImgUrl, int aiResult, QImage aoImg) {
    emit signal_loadAlertVideoImgResult(astrImgUrl, aiResult, aoImg);
}

void CLogicAlertMsg::slot_decodeAlertMsgVideoResult(QString astrUrl, int aiResult, QString astrLocalPath) {
    emit signal_downloadAlertVideoResult(astrUrl, aiResult, astrLocalPath);
}

// An answer to a query of a sign-in that has ended (or of a previous user) reaches no page: the page of the next
// sign-in would take it for the answer to its own query and show the ended sign-in's alerts or days.
void CLogicAlertMsg::slot_OnGetAllAlertMsgListResult(typeAlertMsgInfo aAlertMsgList) {
    if (!WorkerIsCurrent()) {
        return;
    }
    if (IUIAlertMsgList* pPage = AlertPage()) {
        pPage->OnGetAllAlertMsgResult(aAlertMsgList);
    }
}

void CLogicAlertMsg::slot_OnGetAllAlertMsgDateResult(QList<QDate> alistDate) {
    if (!WorkerIsCurrent()) {
        return;
    }
    if (IUIAlertMsgList* pPage = AlertPage()) {
        pPage->OnGetAllAlertMsgDateResult(alistDate);
    }
}

// Takes the results of both clients and informs the viewer alone; no list row is removed here, and
// without a viewer the result is dropped.
void CLogicAlertMsg::slot_OnDeleteAlertMsgResult(bool abSuccess, QString astrDID, uint auiTime, int aiType) {
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        pViewer->OnDeleteAlertMsgResult(abSuccess, astrDID, auiTime, aiType);
    }
}
