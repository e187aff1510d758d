/*
 * Drives the synchronisation of one camera's thumbnails and answers the page's queries for them.
 * StartUpdate opens a chain: the store asks for a day's list, a relay slot hands that request to
 * m_http, and the reply goes straight from m_http to the store, until the store reports the end.
 * If a day is wanted, a one-day refresh follows before the browser hears of success. The chain
 * states change on the GUI thread alone, so they need no lock, while calls to the store are queued
 * to its worker in order. SetUserId has to come first, as the store does not open for user 0.
 */
#include "LogicCloudStorageImage.h"

#include "interface/IUIQZCloudStorageWatch.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Looked up again for each result, because the page can open or close while the worker is busy. On
// null the caller drops the result; the stored rows stay and can be queried later.
IUIQZCloudStorageImagesShow* Browser() {
    IUIQZCloudStorageWatch* pWatch =
        globalGetInterface<IUIQZCloudStorageWatch>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH);
    return pWatch ? pWatch->GetImageBrowser() : nullptr;
}

}  // namespace

CLogicCloudStorageImage::CLogicCloudStorageImage(QObject* pParent)
    : QObject(pParent), m_pDatabase(new CLogicCloudStorageImageDatabase) {
    // Queued calls between the threads carry copies of their arguments, so these types have to be
    // registered before the first such signal is emitted.
    qRegisterMetaType<typeCloudImageInfoDatabase>("typeCloudImageInfoDatabase");
    qRegisterMetaType<QList<QDate>>("QList<QDate>");
    // The store has no parent, which moveToThread requires. From here on the automatic connections
    // below queue their calls onto the worker instead of running them on the GUI thread.
    m_pDatabase->moveToThread(&m_thread);
    // The connection is removed and the store deleted on the worker, as it ends.
    connect(&m_thread, &QThread::finished, m_pDatabase, &CLogicCloudStorageImageDatabase::ReleaseConnection,
            Qt::DirectConnection);
    // Runs after ReleaseConnection, since slots are called in the order in which they were
    // connected.
    connect(&m_thread, &QThread::finished, m_pDatabase, &QObject::deleteLater);
    m_thread.start(QThread::InheritPriority);

    auto* pDb = m_pDatabase;
    connect(this, &CLogicCloudStorageImage::signal_updatetotalGetNewDatabase, pDb,
            &CLogicCloudStorageImageDatabase::slot_updatetotalDatabase);
    // The worker's requests pass through the front, which drops those of an ended sign-in.
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_updatetotalSendHttpGetNew, this,
            &CLogicCloudStorageImage::slot_relayTotalRequest);
    // Replies skip the front and go directly to the store, which parses and writes them on its own
    // thread.
    connect(&m_http, &CLogicCloudStorageImageHttp::signal_updatetotalSendHttpGetNewResult, pDb,
            &CLogicCloudStorageImageDatabase::slot_updatetotalSendHttpGetNewResult);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_updatetotalCompeleteResult, this,
            &CLogicCloudStorageImage::slot_updatetotalCompleteResult);
    connect(this, &CLogicCloudStorageImage::signal_updateonedayDatabase, pDb,
            &CLogicCloudStorageImageDatabase::slot_updateonedayDatabase);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_updateonedaySendHttpGetNew, this,
            &CLogicCloudStorageImage::slot_relayOneDayRequest);
    connect(&m_http, &CLogicCloudStorageImageHttp::signal_updateonedaySendHttpGetNewResult, pDb,
            &CLogicCloudStorageImageDatabase::slot_updateonedaySendHttpGetNewResult);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_updateonedayCompeleteResult, this,
            &CLogicCloudStorageImage::slot_updateonedayDatabaseResult);
    connect(this, &CLogicCloudStorageImage::signal_GetAllCloudImageList, pDb,
            &CLogicCloudStorageImageDatabase::slot_GetAllCloudImageList);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_OnGetAllCloudImageListResult, this,
            &CLogicCloudStorageImage::slot_OnGetAllCloudImageListResult);
    connect(this, &CLogicCloudStorageImage::signal_GetAllCloudImageDate, pDb,
            &CLogicCloudStorageImageDatabase::slot_GetAllCloudImageDate);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_OnGetAllCloudImageDateResult, this,
            &CLogicCloudStorageImage::slot_OnGetAllCloudImageDateResult);
    connect(&m_http, &CLogicCloudStorageImageHttp::signal_httpGetCloudImagegResult, pDb,
            &CLogicCloudStorageImageDatabase::slot_decodeCloudImage);
    connect(pDb, &CLogicCloudStorageImageDatabase::signal_decodeCloudImageResult, this,
            &CLogicCloudStorageImage::slot_decodeCloudImageResult);
    connect(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded, this,
            &CLogicCloudStorageImage::OnSignInEnded);
}

// The wait is needed because m_thread is a member, and destroying a QThread that still runs ends
// the program. The slot under way finishes first, then the finished signal cleans up the store, so
// m_pDatabase is not deleted here.
CLogicCloudStorageImage::~CLogicCloudStorageImage() {
    m_thread.quit();
    m_thread.wait();
}

void CLogicCloudStorageImage::SetUserId(qint64 i64UserId) {
    // The store's field belongs to its worker: set there, in order with the store's other work.
    QMetaObject::invokeMethod(
        m_pDatabase, [pDb = m_pDatabase, i64UserId] { pDb->SetUserId(i64UserId); }, Qt::QueuedConnection);
}

// Treats both chains as one: the one-day state is set in the same slot that ends the full chain,
// so no other StartUpdate can slip in between.
bool CLogicCloudStorageImage::IsBusy() {
    return ((m_iUpdateTotalState | m_iUpdateOneDayState) & kBusy) != 0;
}

// A start during a running chain is dropped without an answer, since the store keeps the chain's
// progress in fields that a second chain would overwrite. A null day leaves out the one-day
// refresh.
void CLogicCloudStorageImage::StartUpdate(QString strDeviceId, QString strPinCode, QDate firstDay, QDate day) {
    if (IsBusy()) {
        return;
    }
    m_iUpdateTotalState = kBusy;
    m_iUpdateOneDayState = 0;
    m_dateWanted = day;
    emit signal_updatetotalGetNewDatabase(strDeviceId, strPinCode, firstDay, SignIn());
}

// Dropped without an answer during a chain, so a caller that needs the list has to ask again once
// the chain has reported.
void CLogicCloudStorageImage::GetAllCloudImageList(QString strDeviceId, QDate day) {
    if (IsBusy()) {
        return;
    }
    emit signal_GetAllCloudImageList(strDeviceId, day, SignIn());
}

// Allowed during a chain: the worker answers between two of its steps, so the days reflect what is
// stored at that moment.
void CLogicCloudStorageImage::GetAllCloudImageDate(QString strDeviceId) {
    emit signal_GetAllCloudImageDate(strDeviceId, SignIn());
}

void CLogicCloudStorageImage::ConnectLoadCloudImgResult(QObject* pReceiver, QString strSlot, bool bConnect) {
    if (!pReceiver) {
        return;
    }
    // strSlot must have the form that SLOT() yields, as it goes unchanged into the string-based
    // connect. Connecting the same slot twice delivers each picture twice.
    const QByteArray slot = strSlot.toLatin1();
    if (bConnect) {
        connect(this, SIGNAL(signal_loadCloudImgResult(QString, int, QImage)), pReceiver, slot.constData());
    } else {
        disconnect(this, SIGNAL(signal_loadCloudImgResult(QString, int, QImage)), pReceiver, slot.constData());
    }
}

void CLogicCloudStorageImage::LoadCloudImg(QString strUrl, QString strPassword, uint uiExpire) {
    m_http.DownloadCloudImage(strUrl, strPassword, uiExpire);
}

// Swaps the busy bit for the outcome: a state of 1 becomes 2 on success and 4 on failure. A result
// that is neither leaves the state busy, which the callers test for afterwards.
void CLogicCloudStorageImage::ApplyResult(int& iState, int iResult) {
    if (iResult == enum_cloudimages_result_ok) {
        iState = (iState & ~kBusy) | kSucceeded;
    } else if (iResult == enum_cloudimages_result_fail) {
        iState = (iState & ~kBusy) | kFailed;
    }
}

quint64 CLogicCloudStorageImage::SignIn() {
    return CQZUserInfoMgr::GetInstance()->GetSignInGeneration();
}

// With the states at zero the completion slots turn away what still arrives, and the next sign-in
// can call StartUpdate at once. The worker's current step is not interrupted.
void CLogicCloudStorageImage::OnSignInEnded() {
    m_iUpdateTotalState = 0;
    m_iUpdateOneDayState = 0;
    m_dateWanted = QDate();
}

// Dropping a request also stops the walk through the days, as the store takes its next step on a
// reply.
void CLogicCloudStorageImage::slot_relayTotalRequest(QString astrDeviceID, QString astrPinCode, QDate aoDate,
                                                     quint64 auiSignIn) {
    if (auiSignIn == SignIn()) {
        m_http.RequestCloudImages(astrDeviceID, astrPinCode, aoDate, enum_cloudimages_request_total);
    }
}

void CLogicCloudStorageImage::slot_relayOneDayRequest(QString astrDeviceID, QString astrPinCode, QDate aoDate,
                                                      quint64 auiSignIn) {
    if (auiSignIn == SignIn()) {
        m_http.RequestCloudImages(astrDeviceID, astrPinCode, aoDate, enum_cloudimages_request_oneday);
    }
}

// On success with a wanted day, the total state goes from 1 to 2, the one-day state becomes 1 and
// the browser hears nothing yet. On failure the total state goes from 1 to 4, and this is reported
// at once, without a refresh.
void CLogicCloudStorageImage::slot_updatetotalCompleteResult(QString astrDeviceID, QString astrPinCode, int aiResult,
                                                             quint64 auiSignIn) {
    if (auiSignIn != SignIn() || !(m_iUpdateTotalState & kBusy)) {
        return;
    }
    ApplyResult(m_iUpdateTotalState, aiResult);
    if (m_iUpdateTotalState & kBusy) {
        return;
    }
    if (m_iUpdateTotalState & kFailed) {
        if (IUIQZCloudStorageImagesShow* pBrowser = Browser()) {
            pBrowser->OnCloudImageUpdateResult(astrDeviceID, astrPinCode, true, m_dateWanted);
        }
    } else if (!m_dateWanted.isNull()) {
        m_iUpdateOneDayState = kBusy;
        emit signal_updateonedayDatabase(astrDeviceID, astrPinCode, m_dateWanted, auiSignIn);
    } else if (IUIQZCloudStorageImagesShow* pBrowser = Browser()) {
        pBrowser->OnCloudImageUpdateResult(astrDeviceID, astrPinCode, false, m_dateWanted);
    }
}

void CLogicCloudStorageImage::slot_updateonedayDatabaseResult(QString astrDeviceID, QString astrPinCode, int aiResult,
                                                              QDate, quint64 auiSignIn) {
    if (auiSignIn != SignIn() || !(m_iUpdateOneDayState & kBusy)) {
        return;
    }
    ApplyResult(m_iUpdateOneDayState, aiResult);
    if (m_iUpdateOneDayState & kBusy) {
        return;
    }
    // The third argument is true on failure. The day reported is m_dateWanted as StartUpdate
    // received it, not the date the worker sent along.
    if (IUIQZCloudStorageImagesShow* pBrowser = Browser()) {
        pBrowser->OnCloudImageUpdateResult(astrDeviceID, astrPinCode, (m_iUpdateOneDayState & kFailed) != 0,
                                           m_dateWanted);
    }
}

void CLogicCloudStorageImage::slot_OnGetAllCloudImageListResult(QString astrDeviceID, QDate aoDate,
                                                                typeCloudImageInfoDatabase alistInfo,
                                                                quint64 auiSignIn) {
    // The chain state is not tested: a list asked for just before StartUpdate may arrive while the
    // chain runs.
    if (auiSignIn != SignIn()) {
        return;
    }
    if (IUIQZCloudStorageImagesShow* pBrowser = Browser()) {
        pBrowser->OnCloudImageListResult(astrDeviceID, aoDate, alistInfo);
    }
}

void CLogicCloudStorageImage::slot_OnGetAllCloudImageDateResult(QString astrDeviceID, QList<QDate> alistDate,
                                                                quint64 auiSignIn) {
    if (auiSignIn != SignIn()) {
        return;
    }
    if (IUIQZCloudStorageImagesShow* pBrowser = Browser()) {
        pBrowser->OnCloudImageDateResult(astrDeviceID, alistDate);
    }
}

// The image is null unless aiResult is 0. The address lets a receiver match the picture to its
// LoadCloudImg call.
void CLogicCloudStorageImage::slot_decodeCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg) {
    emit signal_loadCloudImgResult(astrImgUrl, aiResult, aoImg);
}
