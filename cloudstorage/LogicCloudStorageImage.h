#pragma once
// The cloud thumbnails' front (GUI thread): it owns the HTTP client, the store and the store's worker
// thread, joins the two synchronisation chains (the full one, then the refresh of the wanted day) and
// passes their results to the thumbnail browser of the cloud watch page (registry id 18), when open.
// A chain runs within one sign-in: its end (whose replies never come) ends the chain. Every request to the
// worker carries the sign-in generation it was made under, and so does everything the worker sends back: the
// worker's list requests and its results of an ended sign-in are dropped here, so that they neither reach the
// service nor end or feed the next sign-in's chain.
// Its destructor stops the worker and waits for it.

#include <QDate>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include "LogicCloudStorageImageDatabase.h"
#include "LogicCloudStorageImageHttp.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"

class CLogicCloudStorageImage : public QObject, public ILogicCloudStorageImage {
    Q_OBJECT

public:
    explicit CLogicCloudStorageImage(QObject* pParent = nullptr);
    ~CLogicCloudStorageImage() override;

    void SetUserId(qint64 i64UserId) override;
    void StartUpdate(QString strDeviceId, QString strPinCode, QDate firstDay, QDate day) override;
    bool IsBusy() override;
    void GetAllCloudImageList(QString strDeviceId, QDate day) override;
    void GetAllCloudImageDate(QString strDeviceId) override;
    void ConnectLoadCloudImgResult(QObject* pReceiver, QString strSlot, bool bConnect) override;
    void LoadCloudImg(QString strUrl, QString strPassword, uint uiExpire) override;

    // Tests only: the store, on its worker thread.
    QObject* WorkerForTest() { return m_pDatabase; }

signals:
    void signal_updatetotalGetNewDatabase(QString astrDeviceID, QString astrPinCode, QDate aoDateMin,
                                          quint64 auiSignIn);
    void signal_updateonedayDatabase(QString astrDeviceID, QString astrPinCode, QDate aoDate, quint64 auiSignIn);
    void signal_GetAllCloudImageList(QString astrDeviceID, QDate aoDate, quint64 auiSignIn);
    void signal_GetAllCloudImageDate(QString astrDeviceID, quint64 auiSignIn);
    void signal_loadCloudImgResult(QString astrImgUrl, int aiResult, QImage aoImg);

public slots:
    void slot_updatetotalCompleteResult(QString astrDeviceID, QString astrPinCode, int aiResult, quint64 auiSignIn);
    void slot_updateonedayDatabaseResult(QString astrDeviceID, QString astrPinCode, int aiResult, QDate aDate,
                                         quint64 auiSignIn);
    void slot_OnGetAllCloudImageListResult(QString astrDeviceID, QDate aoDate, typeCloudImageInfoDatabase alistInfo,
                                           quint64 auiSignIn);
    void slot_OnGetAllCloudImageDateResult(QString astrDeviceID, QList<QDate> alistDate, quint64 auiSignIn);
    void slot_decodeCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg);

private slots:
    // The worker's list requests, sent unless they belong to an ended sign-in.
    void slot_relayTotalRequest(QString astrDeviceID, QString astrPinCode, QDate aoDate, quint64 auiSignIn);
    void slot_relayOneDayRequest(QString astrDeviceID, QString astrPinCode, QDate aoDate, quint64 auiSignIn);

private:
    // State bits of a chain.
    enum { kBusy = 1, kSucceeded = 2, kFailed = 4 };
    static void ApplyResult(int& iState, int iResult);
    // The generation of the sign-in under way; what the worker sends under another one is dropped.
    static quint64 SignIn();
    void OnSignInEnded();

    CLogicCloudStorageImageHttp m_http;
    CLogicCloudStorageImageDatabase* m_pDatabase;  // lives on m_thread; deleted there as it ends
    QThread m_thread;
    int m_iUpdateTotalState = 0;
    int m_iUpdateOneDayState = 0;
    QDate m_dateWanted;
};
