#pragma once
// The alert controller (registry id 3). It owns the alert HTTP client (main thread) and the alert database
// object, which lives on the controller's worker thread together with every SQLite statement and the
// decryption of downloaded media. It runs the synchronisation of the alerts ("refresh") as a chain of
// stages and reports its end to the alert page, forwards the page's list and day queries to the worker and
// their answers back, and forwards pictures, clips, deletes and watched marks.
//
// The chain: stage 1 the total refresh of each server with a positive device count; with a valid date
// then stage 3, the one-day reconcile of the same servers; then one OnRefreshFinished(failed, date) to the
// alert page. Stages 2 and 4 (memomotion) run only while the memomotion switch is on, which the product
// never turns on. One state word per stage holds the pending, ok and failed bits of each server; a result
// for a server that is not pending is ignored, so a stray result never starts the next stage.
//
// Every synchronisation belongs to the user of the last SetUserId. A new user, and before that the end of
// the sign-in (CQZUserInfoMgr::signal_SignInEnded), abandons a running chain:
// the HTTP client's pending requests are withdrawn, and everything the worker sent for the previous user
// (stage results, requests of further pages, answers to the page's list and day queries) is dropped until the
// worker confirms the new user.

#include <QDate>
#include <QImage>
#include <QObject>
#include <QThread>

#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgHttp.h"
#include "LogicMemomotionDataBase.h"
#include "LogicMemomotionHttp.h"
#include "interface/AlertMsgDefine.h"
#include "interface/ILogicAlertMsg.h"

// State-word bits; the database objects report their results with the same values.
enum enum_alertmsg_update {
    enum_alertmsg_update_quzen_pending = 1,
    enum_alertmsg_update_morrow_pending = 2,
    enum_alertmsg_update_quzen_ok = 4,
    enum_alertmsg_update_morrow_ok = 8,
    enum_alertmsg_update_quzen_fail = 16,
    enum_alertmsg_update_morrow_fail = 32,
};

class CLogicAlertMsg : public QObject, public ILogicAlertMsg {
    Q_OBJECT

public:
    CLogicAlertMsg();
    ~CLogicAlertMsg() override;

    void SetUserId(qint64 i64UserId) override;
    void StartRefresh(int iOwnCount, int iPartnerCount, QDate date) override;
    bool IsBusy() override;
    void GetAllAlertMsgList(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes,
                            QDate date) override;
    void GetAllAlertMsgDate(QStringList listOwnIds, QStringList listPartnerIds, QList<int> listTypes) override;
    void DeleteAlertMsg(int iDeviceSource, const STRU_QZLOGIC_ALERTMSG_INFO& alert) override;
    void ConnectLoadAlertVideoImgResult(QObject* pReceiver, QString strSlot, bool bConnect) override;
    void ConnectDownloadAlertVideoResult(QObject* pReceiver, QString strSlot, bool bConnect) override;
    void LoadAlertVideoImg(QString strUrl, QString strPassword, uint uiExpire, bool bUseClipManager) override;
    void DownloadAlertVideo(QString strUrl, int iType, QString strPassword, uint uiExpire,
                            QString strLocalPath) override;
    void SetAlertMsgWatched(QString strDeviceId, uint uiTime, int iType) override;

    // Tests only: the memomotion client, and the switch of the memomotion stages (off in the product).
    CLogicMemomotionHttp* MemomotionHttpForTest() { return &m_memomotionHttp; }
    void SetMemomotionSyncForTest(bool bOn) { m_bMemomotionSync = bOn; }

signals:
    void signal_loadAlertVideoImgResult(QString astrImgUrl, int aiResult, QImage aoImg);
    void signal_downloadAlertVideoResult(QString astrVideoUrl, int aiResult, QString astrLocalPath);
    void signal_updatetotalGetNewDatabase(int aiUpdate);
    void signal_updateonedayDatabase(int aiUpdate, QDate aoDate);
    void signal_updatetotalMemonotionGetNewDatabase();
    void signal_updateonedayMemonotionDatabase(QDate aoDate);
    void signal_GetAllAlerMsgList(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType, QDate aoDate);
    void signal_GetAllAlertMsgDate(QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> aType);
    void signal_AlertMsgHasWatched(QString astrDID, uint auiTime, int aiType);

public slots:
    void slot_decodeAlertMsgImageResult(QString astrImgUrl, int aiResult, QImage aoImg);
    void slot_decodeAlertMsgVideoResult(QString astrUrl, int aiResult, QString astrLocalPath);
    void slot_updatetotalCompleteResult(int aiResult);
    void slot_updateonedayDatabaseResult(int aiResult, QDate aDate);
    void slot_updatetotalMemonotionCompleteResult(int aiResult);
    void slot_updateonedayMemonotionDatabaseResult(int aiResult, QDate aDate);
    void slot_OnGetAllAlertMsgListResult(typeAlertMsgInfo aAlertMsgList);
    void slot_OnGetAllAlertMsgDateResult(QList<QDate> alistDate);
    void slot_OnDeleteAlertMsgResult(bool abSuccess, QString astrDID, uint auiTime, int aiType);

private slots:
    // The worker's list requests, passed to the HTTP client unless they belong to a previous user.
    void slot_relayTotalRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit);
    void slot_relayOneDayRequest(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void slot_relayMemomotionTotalRequest(QString astrFrom, QString astrTo, QString astrLimit);
    void slot_relayMemomotionOneDayRequest(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    // The worker took the user of the given generation.
    void slot_workerUserSet(int iGeneration);
    // Ends a running chain without a report; its requests' replies will reach nobody.
    void AbandonChain();

private:
    void Connect(const QMetaObject::Connection& connection, const char* szWhat);
    void MakeConnections();
    // Records a stage result in the word; false when the result is not for a pending server.
    static bool RecordResult(int& iWord, int iResult, bool bMemomotion);
    static bool HasPending(int iWord) {
        return (iWord & (enum_alertmsg_update_quzen_pending | enum_alertmsg_update_morrow_pending)) != 0;
    }
    static bool HasFailed(int iWord) {
        return (iWord & (enum_alertmsg_update_quzen_fail | enum_alertmsg_update_morrow_fail)) != 0;
    }
    // Whatever the worker sends now belongs to the current user.
    bool WorkerIsCurrent() const { return m_iWorkerGeneration == m_iGeneration; }
    void StartOneDay();
    void Finish(bool bFailed);

    CLogicAlertMsgHttp m_alertMsgHttp;
    CLogicAlertMsgDatabase m_alertMsgDatabase;
    CLogicMemomotionHttp m_memomotionHttp;
    CLogicMemomotionDataBase m_memomotionDataBase{&m_alertMsgDatabase};
    QThread m_thread;
    int m_iTotalState = 0;
    int m_iOneDayState = 0;
    int m_iMemomotionTotalState = 0;
    int m_iMemomotionOneDayState = 0;
    QDate m_oRefreshDate;
    int m_iQuzenDeviceCount = 0;
    int m_iMorrowDeviceCount = 0;
    // The user generation of the last SetUserId, and the one the worker confirmed.
    int m_iGeneration = 0;
    int m_iWorkerGeneration = 0;
    bool m_bMemomotionSync = false;
};
