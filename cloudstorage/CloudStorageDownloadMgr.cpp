/*
 * Runs cloud clip downloads one at a time from m_listItems, the list that is saved, while
 * m_mapRunning holds the entry of the item now in work. StartItem makes that entry and asks for
 * the playlist address; the answer creates a downloader, whose end leads to a check request, and a
 * passed check renames the copy to its final path. Downloader callbacks reach this state through
 * signals handled by the slots here. An ending run drops its entry before StartNextWaiting is
 * called, because that method does nothing while an entry exists. After SaveAndStopAll, saving
 * stays off until LoadUserDownloads.
 */
#include "CloudStorageDownloadMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "GlobalSetting.h"
#include "QZClientDAMgr.h"
#include "SafeFileName.h"
#include "interface/CloudStorageTypes.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/IUIMainFrame.h"
#include "interface/QZInterface.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"
#include "shell/QZShell.h"

namespace {
const std::wstring kLogName = L"cloudStorageDownload.log";

// Called from FailItem alone, so neither a completed nor a cancelled download raises the badge.
// Without a main frame it does nothing.
void SetBadge() {
    if (IUIMainFrame* pFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pFrame->SetDownloadBadge(true);
    }
}
}  // namespace

// The pointer is tested without a lock, and the thread that creates the object is the one its
// queued slots run on, so the first call must come from the main thread.
CCloudStorageDownloadMgr* CCloudStorageDownloadMgr::Instance() {
    static CCloudStorageDownloadMgr* s_pMgr = nullptr;
    if (!s_pMgr) {
        s_pMgr = new CCloudStorageDownloadMgr;
        // Registered after s_pMgr is set: a call of Instance() from inside the registration would
        // get this object instead of building a second one.
        globalSetCloudStorageDownloadMgr(s_pMgr);
    }
    return s_pMgr;
}

CCloudStorageDownloadMgr::CCloudStorageDownloadMgr() {
    // Qt needs these types registered by name to copy them as arguments of queued connections.
    qRegisterMetaType<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>("STRU_CLOUDSTORAGEDOWNLOAD_CACHE");
    qRegisterMetaType<STRU_CLOUDSTORAGEDOWNLOAD_KEY>("STRU_CLOUDSTORAGEDOWNLOAD_KEY");
    qRegisterMetaType<STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO>("STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO");
    // The default connection type decides at each emit: from the downloader's thread the slot call
    // is queued to this object's thread, so the maps and lists need no lock.
    connect(this, &CCloudStorageDownloadMgr::signal_onDownloadProgress, this,
            &CCloudStorageDownloadMgr::slot_onDownloadProgress);
    connect(this, &CCloudStorageDownloadMgr::signal_onDownLoadState, this,
            &CCloudStorageDownloadMgr::slot_onDownLoadState);
}

CCloudStorageDownloadMgr::~CCloudStorageDownloadMgr() = default;

// Camera, start and end identify an item. State, PIN code and path are left out, so they can
// change without the item being lost.
STRU_CLOUDSTORAGEDOWNLOAD_KEY CCloudStorageDownloadMgr::KeyOf(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
    STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
    key.strDeviceID = item.strDeviceId;
    key.uiStartTime = item.uiStartTime;
    key.uiEndTime = item.uiEndTime;
    return key;
}

// The pointer leads into a std::list, so it stays valid while other items are added or removed,
// but not once its own item is removed.
STRU_CLOUDSTORAGEDOWNLOAD_CACHE* CCloudStorageDownloadMgr::FindItem(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    for (STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : m_listItems) {
        if (KeyOf(item) == key) {
            return &item;
        }
    }
    return nullptr;
}

// The callbacks know the address but not the key, hence the search by value. An empty address
// matches nothing; otherwise it would hit an entry that is still waiting for its address.
std::map<STRU_CLOUDSTORAGEDOWNLOAD_KEY, STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO>::iterator
CCloudStorageDownloadMgr::FindRunningByUrl(const QString& strUrl) {
    for (auto it = m_mapRunning.begin(); it != m_mapRunning.end(); ++it) {
        if (!strUrl.isEmpty() && it->second.strUrlM3u8 == strUrl) {
            return it;
        }
    }
    return m_mapRunning.end();
}

bool CCloudStorageDownloadMgr::AddDownload(QString strDeviceId, uint uiStart, uint uiEnd, QString strPincode,
                                           int iVideoSeconds) {
    STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
    key.strDeviceID = strDeviceId;
    key.uiStartTime = uiStart;
    key.uiEndTime = uiEnd;
    if (STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key)) {
        if (pItem->iState != enum_cloudstoragedownload_state_failed) {
            // A waiting, downloading or complete item is left as it is, so the same range is not
            // queued twice.
            return false;
        }
        // A failed item restarts with its first PIN code, path and seconds.
        if (!m_mapRunning.empty()) {
            pItem->iState = enum_cloudstoragedownload_state_waiting;
        } else {
            StartItem(*pItem);
        }
        Save();
        emit signal_downloadItemCacheChagne(*pItem);
        return false;
    }
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
    item.strDeviceId = strDeviceId;
    item.uiStartTime = uiStart;
    item.uiEndTime = uiEnd;
    item.iState = enum_cloudstoragedownload_state_waiting;
    item.strPinCode = strPincode;
    // The path is fixed when the item is queued, not when it starts, so later items can avoid it
    // before any file exists.
    item.strSavePath = MakeDownloadFilePath(strDeviceId, uiStart, uiEnd);
    item.iVideoSeconds = iVideoSeconds;
    m_listItems.push_back(item);
    // Starts the first waiting item of the list, which is the new one only if none waits before it
    // and nothing runs. Save comes after, so it records the changed state.
    StartNextWaiting();
    Save();
    return true;
}

// Also serves cancelled items, since CancelDownload leaves them in the failed state. The item
// keeps its place in the list and its save path.
void CCloudStorageDownloadMgr::RetryDownload(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key);
    if (!pItem || pItem->iState != enum_cloudstoragedownload_state_failed) {
        return;
    }
    if (!m_mapRunning.empty()) {
        pItem->iState = enum_cloudstoragedownload_state_waiting;
    } else {
        StartItem(*pItem);
    }
    emit signal_downloadItemCacheChagne(*pItem);
    Save();
}

void CCloudStorageDownloadMgr::CancelDownload(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    auto it = m_mapRunning.find(key);
    if (it != m_mapRunning.end()) {
        // The downloader must have ended before the part file is removed below, or it could still
        // be writing to it.
        EndDownloader(it->second);
        m_mapRunning.erase(it);
    }
    if (STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key)) {
        QFile::remove(PartPath(pItem->strSavePath));
        pItem->iState = enum_cloudstoragedownload_state_failed;
        emit signal_downloadItemCacheChagne(*pItem);
        StartNextWaiting();
        Save();
    }
}

void CCloudStorageDownloadMgr::OpenDownloadFolder(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    // The desktop shell shows the file in its folder; no command line is built from the path.
    if (STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key)) {
        if (IQZShell* pShell = QZGetShell()) {
            pShell->ShowFileInFolder(pItem->strSavePath);
        }
    }
}

// Waiting and downloading items stay, so the running entry keeps its list item. The clips on disk
// are not touched.
void CCloudStorageDownloadMgr::ClearFinishedDownloads() {
    m_listItems.remove_if([](const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
        return item.iState == enum_cloudstoragedownload_state_complete ||
               item.iState == enum_cloudstoragedownload_state_failed;
    });
    Save();
}

bool CCloudStorageDownloadMgr::GetDownloadCache(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key,
                                                STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) const {
    for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& each : m_listItems) {
        if (KeyOf(each) == key) {
            item = each;
            return true;
        }
    }
    return false;
}

// 0 stands for a run that has just begun as well as for no run, including a completed one; the
// item's state tells them apart.
uint CCloudStorageDownloadMgr::GetDownloadProgress(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) const {
    auto it = m_mapRunning.find(key);
    return it == m_mapRunning.end() ? 0 : it->second.uiProgress;
}

int CCloudStorageDownloadMgr::TakeDownloadedBytes(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    auto it = m_mapRunning.find(key);
    // A running entry has no downloader before its address arrives and during the end checks.
    if (it == m_mapRunning.end() || !it->second.pDownloader) {
        return 0;
    }
    return it->second.pDownloader->takeReceivedBytes();
}

void CCloudStorageDownloadMgr::ConnectItemSignal(bool bConnect, bool bCacheSignal, QObject* pReceiver,
                                                 const QString& strSlotSignature) {
    // The byte array is kept in a variable because the connect calls use a pointer into it. Names
    // are matched as text at run time, so a signature that doesn't fit gives a Qt warning and no
    // connection.
    const QByteArray slot = strSlotSignature.toLatin1();
    const char* signal = bCacheSignal ? SIGNAL(signal_downloadItemCacheChagne(STRU_CLOUDSTORAGEDOWNLOAD_CACHE))
                                      : SIGNAL(signal_downloadItemDownloadingChange(
                                            STRU_CLOUDSTORAGEDOWNLOAD_KEY, STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO));
    if (bConnect) {
        connect(this, signal, pReceiver, slot.constData());
    } else {
        disconnect(this, signal, pReceiver, slot.constData());
    }
}

void CCloudStorageDownloadMgr::LoadUserDownloads(qint64 /*i64UserId*/) {
    m_listItems.clear();
    globalLoadCloudStorageDownloadInfo(m_listItems);
    // Cleared once the user's list is in place; while it is set, Save returns without writing.
    m_bEmptiedAtSignOut = false;
    StartNextWaiting();
}

void CCloudStorageDownloadMgr::SaveAndStopAll() {
    // A second sign-out, or the window's close after a sign-out, finds the list saved already.
    if (m_bEmptiedAtSignOut) {
        return;
    }
    // Has to come first: the flag set below blocks Save, and the list is emptied. The running item
    // is therefore saved in its downloading state.
    Save();
    for (auto& entry : m_mapRunning) {
        // The entry holds the owning pointer, so the downloader must be ended before the map is
        // cleared.
        EndDownloader(entry.second);
    }
    m_mapRunning.clear();
    m_listItems.clear();
    m_bEmptiedAtSignOut = true;
}

void CCloudStorageDownloadMgr::OnCloudVideosResult(QString strUid, QDateTime dtStart, QDateTime dtEnd, bool bOk,
                                                   QString strViewUrl, int iKind) {
    // SendRequest made its dates from the key's seconds, so turning the returned dates back into
    // seconds finds the same item.
    STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
    key.strDeviceID = strUid;
    key.uiStartTime = uint(dtStart.toSecsSinceEpoch());
    key.uiEndTime = uint(dtEnd.toSecsSinceEpoch());
    if (iKind == enum_cloudvideos_request_download) {
        OnDownloadUrlResult(key, bOk, strViewUrl);
    } else if (iKind == enum_cloudvideos_request_downloadcheck) {
        // An answer without an address counts as a failed check, even when the request itself
        // succeeded.
        OnDownloadCheckResult(key, bOk && !strViewUrl.isEmpty());
    }
}

void CCloudStorageDownloadMgr::OnDownloadUrlResult(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key, bool bOk,
                                                   const QString& strUrl) {
    auto it = m_mapRunning.find(key);
    if (it != m_mapRunning.end() && it->second.iChecks > 0) {
        return;  // a late answer of an earlier run: this run already waits for its end check
    }
    if (bOk && !strUrl.isEmpty()) {
        const STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key);
        if (it == m_mapRunning.end() || !pItem) {
            // The run was cancelled or stopped while the request was under way; its answer must
            // not start a copy.
            return;
        }
        // Progress and end reports are matched by this address, so it is stored before the
        // downloader starts.
        it->second.strUrlM3u8 = strUrl;
        // A second answer within the same run replaces the downloader; the old one must let go of
        // the part file before that is removed.
        EndDownloader(it->second);
        const QString strPart = PartPath(pItem->strSavePath);
        QFile::remove(strPart);  // left by an earlier run that ended while downloading
        it->second.pDownloader = pbase::PBHLSDownloader::createInstance(strUrl.toUtf8().constData(),
                                                                        strPart.toUtf8().constData(), this);
        if (it->second.pDownloader) {
            it->second.pDownloader->start();
            return;
        }
        QZ_LOG(kLogName, enum_log_level_error, "CCloudStorageDownloadMgr::OnDownloadUrlResult", "%s", "no downloader");
    }
    // Reached after a refused request, an empty address or a downloader that could not be created.
    // The entry goes first, so that StartNextWaiting finds the map empty.
    if (it != m_mapRunning.end()) {
        EndDownloader(it->second);
        m_mapRunning.erase(it);
        FailItem(key);
    }
    StartNextWaiting();
}

void CCloudStorageDownloadMgr::OnDownloadCheckResult(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key, bool bOk) {
    auto it = m_mapRunning.find(key);
    if (it == m_mapRunning.end() || it->second.pDownloader || it->second.iChecks == 0) {
        return;  // not waiting for a check (a late answer of a cancelled run finds a new run at its start)
    }
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key);
    // iChecks counts requests sent, starting at 1. A first failed answer raises it to 2 and a
    // second to 3, each with a new request; the third finds 3 < 3 false and the item fails.
    if (!bOk && pItem && it->second.iChecks < kMaxEndChecks) {
        // A finished file is called failed only when the check fails three times in a row.
        ++it->second.iChecks;
        SendRequest(*pItem, enum_cloudvideos_request_downloadcheck);
        return;
    }
    m_mapRunning.erase(it);
    if (pItem) {
        // The copy gets the clip's name only now: until then a cut-off file never looks finished.
        // rename(2) replaces in one step.
        if (bOk && std::rename(QFile::encodeName(PartPath(pItem->strSavePath)).constData(),
                               QFile::encodeName(pItem->strSavePath).constData()) != 0) {
            QZ_LOG(kLogName, enum_log_level_error, "CCloudStorageDownloadMgr::OnDownloadCheckResult", "%s",
                   "rename failed");
            // A failed rename is treated like a failed check: FailItem below removes the part file
            // and marks the item failed.
            bOk = false;
        }
        if (bOk) {
            pItem->iState = enum_cloudstoragedownload_state_complete;
            // Negative seconds are sent as 0; converted directly, -1 would become 4294967295.
            CQZClientDAMgr::Instance()->SendCloudStorageDownloadDuration(uint(qMax(0, pItem->iVideoSeconds)));
            Save();
            emit signal_downloadItemCacheChagne(*pItem);
        } else {
            FailItem(key);
        }
    }
    StartNextWaiting();
}

// Runs on the downloader's thread, so it touches no member and passes on its own copy of the text.
// The percent is held within 0 to 99: a report of 100 becomes 99, as the end check is still to
// come.
void CCloudStorageDownloadMgr::onDownloadProgress(const char* url, int percent) {
    emit signal_onDownloadProgress(QString::fromUtf8(url ? url : ""), uint(qBound(0, percent, 99)));
}

void CCloudStorageDownloadMgr::onDownLoadState(const char* url, int code) {
    emit signal_onDownLoadState(QString::fromUtf8(url ? url : ""), code);
}

void CCloudStorageDownloadMgr::slot_onDownloadProgress(QString strUrlM3u8, unsigned int uiProgress) {
    auto it = FindRunningByUrl(strUrlM3u8);
    // Repeated percents are dropped, so receivers hear of changes only. A report for an address
    // that no longer runs is dropped too.
    if (it == m_mapRunning.end() || it->second.uiProgress == uiProgress) {
        return;
    }
    it->second.uiProgress = uiProgress;
    emit signal_downloadItemDownloadingChange(it->first, it->second);
}

// 0 means the copy has ended and the end check begins; any other value fails the item. Ending the
// downloader belongs here and not in the callback, where its thread would wait for itself.
void CCloudStorageDownloadMgr::slot_onDownLoadState(QString strUrlM3u8, int iState) {
    auto it = FindRunningByUrl(strUrlM3u8);
    if (iState != 0) {
        // Also a read error in the middle of the playlist: the item fails and the queue goes on.
        QZ_LOG(kLogName, enum_log_level_warning, "CCloudStorageDownloadMgr::slot_onDownLoadState", "failed(%d)",
               iState);
        if (it != m_mapRunning.end()) {
            // Copied because erasing the entry destroys the key that it->first refers to.
            const STRU_CLOUDSTORAGEDOWNLOAD_KEY key = it->first;
            EndDownloader(it->second);
            m_mapRunning.erase(it);
            if (FindItem(key)) {
                FailItem(key);
            }
        }
        StartNextWaiting();
        return;
    }
    if (it == m_mapRunning.end()) {
        return;
    }
    // This also sets the pointer to null, which OnDownloadCheckResult requires before it accepts
    // an answer.
    EndDownloader(it->second);
    if (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(it->first)) {
        // Set before the request goes out: a check answer that finds 0 is ignored, and a value
        // above 0 turns away late answers to the address request.
        it->second.iChecks = 1;
        SendRequest(*pItem, enum_cloudvideos_request_downloadcheck);
    }
}

// Picks by list order, so a failed item set back to waiting goes ahead of items added after it.
void CCloudStorageDownloadMgr::StartNextWaiting() {
    if (!m_mapRunning.empty()) {
        return;
    }
    for (STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : m_listItems) {
        if (item.iState == enum_cloudstoragedownload_state_waiting) {
            StartItem(item);
            emit signal_downloadItemCacheChagne(item);
            return;
        }
    }
}

void CCloudStorageDownloadMgr::StartItem(STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
    // The fresh entry resets address, progress and check count. It is made before the request
    // because an answer without an entry is dropped. Callers make sure that the map is empty, and
    // they announce the new state.
    m_mapRunning[KeyOf(item)] = STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO();
    item.iState = enum_cloudstoragedownload_state_downloading;
    SendRequest(item, enum_cloudvideos_request_download);
}

void CCloudStorageDownloadMgr::SendRequest(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item, int iKind) {
    auto* pHttp =
        globalGetInterface<ILogicCameraShowCloudStorageHttp>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP);
    if (!pHttp) {
        QZ_LOG(kLogName, enum_log_level_error, "CCloudStorageDownloadMgr::SendRequest", "%s", "no cloud requests");
        return;
    }
    // The kind comes back with the answer and decides in OnCloudVideosResult which step handles
    // it.
    pHttp->SendHttpV5CloudVideosWithUid(item.strDeviceId, QDateTime::fromSecsSinceEpoch(item.uiStartTime),
                                        QDateTime::fromSecsSinceEpoch(item.uiEndTime), item.strPinCode, iKind, 0, 0, 0);
}

// The order matters: deleting before the wait is over would free an object its thread still uses.
// The null pointer makes a second call do nothing.
void CCloudStorageDownloadMgr::EndDownloader(STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO& info) {
    if (info.pDownloader) {
        info.pDownloader->cancel();
        info.pDownloader->waitForEnd();
        delete info.pDownloader;
        info.pDownloader = nullptr;
    }
}

// Callers have erased the running entry by now, so no downloader holds the part file, and they
// call StartNextWaiting themselves afterwards.
void CCloudStorageDownloadMgr::FailItem(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& key) {
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE* pItem = FindItem(key);
    if (!pItem) {
        return;
    }
    QFile::remove(PartPath(pItem->strSavePath));
    pItem->iState = enum_cloudstoragedownload_state_failed;
    SetBadge();
    emit signal_downloadItemCacheChagne(*pItem);
    Save();
}

void CCloudStorageDownloadMgr::Save() {
    // The empty list of a signed-out client is no user's list: the one saved at the sign-out stays.
    if (m_bEmptiedAtSignOut) {
        QZ_LOG(kLogName, enum_log_level_warning, "CCloudStorageDownloadMgr::Save", "%s", "signed out: not saved");
        return;
    }
    if (!globalSaveCloudStorageDownloadInfo(m_listItems)) {
        QZ_LOG(kLogName, enum_log_level_warning, "CCloudStorageDownloadMgr::Save", "%s", "list not saved");
    }
}

QString CCloudStorageDownloadMgr::SaveFolder() {
    QString strFolder;
    if (globalReadSetting(QStringLiteral("CloudStorageVideoSavePath"), strFolder) && !strFolder.isEmpty() &&
        !QFileInfo(strFolder).isDir()) {
        // A stored folder that is no longer a directory is forgotten for good, so the default also
        // applies to later downloads.
        globalWriteSetting(QStringLiteral("CloudStorageVideoSavePath"), QString());
        strFolder.clear();
    }
    if (strFolder.isEmpty()) {
        strFolder = globalGetDefaultSaveFolder(ESaveFolder::CloudStorageVideo, true);
    }
    // The absolute, cleaned form gives one folder one spelling, which the text comparison with the
    // list's paths relies on. Cleaning drops a trailing slash except for the root, hence the test
    // before one is added.
    strFolder = QDir::cleanPath(QFileInfo(strFolder).absoluteFilePath());
    if (!strFolder.endsWith('/')) {
        strFolder += '/';
    }
    return strFolder;
}

QString CCloudStorageDownloadMgr::MakeDownloadFilePath(QString strDeviceId, uint uiStart, uint uiEnd) {
    const QString strFolder = SaveFolder();
    STRU_DEVICE_INFO device;
    QString strName;
    if (CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strDeviceId, &device)) {
        strName = device.name;
    }
    if (strName.isEmpty()) {
        strName = tr("lang_keyword_defaultcameraname");
    }
    // The camera's name comes from the account; it must name one file inside the folder.
    strName = globalSafeFileName(strName);
    // Local time without the year: 5 March, 14:07:09 gives "0305_140709". Equal names from
    // different years are told apart by the number added below.
    const QString strStart = QDateTime::fromSecsSinceEpoch(uiStart).toString(QStringLiteral("MMdd_hhmmss"));
    const QString strEnd = QDateTime::fromSecsSinceEpoch(uiEnd).toString(QStringLiteral("MMdd_hhmmss"));
    auto taken = [this](const QString& strPath) {
        if (QFileInfo::exists(strPath)) {
            return true;
        }
        // Queued items may have no file yet, so their paths count as taken too.
        for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : m_listItems) {
            if (item.strSavePath == strPath) {
                return true;
            }
        }
        return false;
    };
    // One arg() call with all values replaces the markers in a single pass, so a "%2" inside a
    // camera name stays as text. If "Door(0305_140709-0305_140809).mp4" is taken, the loop tries
    // the same name with ")1.mp4", then ")2.mp4", until one is free.
    QString strPath = strFolder + QStringLiteral("%1(%2-%3).mp4").arg(strName, strStart, strEnd);
    for (int i = 1; taken(strPath); ++i) {
        strPath = strFolder + QStringLiteral("%1(%2-%3)%4.mp4").arg(strName, strStart, strEnd, QString::number(i));
    }
    return strPath;
}
