/*
 * Keeps the live view's tiles in m_mapItems, keyed by device ID, where an entry ties together a UI
 * object, a logic object and a camera state. ShowOneCamera and ShowCameraGroup first close what is
 * shown, then build tiles, register them, start video and record the show mode. That mode decides
 * whether later key, mouse, pause and PIN events go to the single tile, the selected group tile or
 * the live area. CloseTiles undoes this in order: watch session, audio, video, objects, page.
 * Changes to the map are made under m_lock, which is recursive because some of these methods nest.
 */
#include "CameraShowMgr.h"

#include <QApplication>
#include <QWidget>

#include <vector>

#include "AudioCaptureDSoundThread.h"
#include "AudioPlayDSoundThread.h"
#include "CameraShowLogicGroupItem.h"
#include "CameraShowLogicOne.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMainFrame.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "interface/IUIQZVideoShowMain.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

// When this is true and ShowOneCamera is called with bBackFromCloud, the new tile takes
// g_bSavedFrameSeen as its m_bFrameSeen. ShowOneCamera resets it once a tile is built, so one
// handover serves one view at most.
bool g_bCloudWatchHandOver = false;
bool g_bSavedFrameSeen = false;

namespace {

const wchar_t* const kLogName = L"LogicCameraShow.log";

// Connecting, reconnecting and playing count; a tile in the pause state gives false. Callers rely
// on this to pick the tiles that still need a PauseVideo call.
bool IsLiveOrPaused(int iState) {
    return iState == enum_camerashow_state_connecting || iState == enum_camerashow_state_reconnecting ||
           iState == enum_camerashow_state_playing;
}

// The result can be null, so callers test it before use.
IUIQZCameraVideoShowMain* LiveArea() {
    return globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
}

IUIQZVideoShowMain* VideoArea() {
    return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
}

// Returns false when the device ID is not known to the user info, which callers take to mean that
// the camera is no longer available.
bool FindDevice(const QString& strDeviceID, STRU_DEVICE_INFO& device) {
    return CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strDeviceID, &device);
}

}  // namespace

CCameraShowMgr* CCameraShowMgr::GetInstance() {
    // The lambda runs once, on the first call, so the manager is created and registered globally a
    // single time. It is not deleted here and lives until the process ends.
    static CCameraShowMgr* s_pInstance = [] {
        auto* pMgr = new CCameraShowMgr;
        globalSetCameraShowMgr(pMgr);
        return pMgr;
    }();
    return s_pInstance;
}

// The mutex is recursive: a thread holding it may still call the lookup, insert and remove
// methods. Each Lock needs its own Unlock on the same thread.
void CCameraShowMgr::Lock() {
    m_lock.lock();
}

void CCameraShowMgr::Unlock() {
    m_lock.unlock();
}

bool CCameraShowMgr::GetCameraShowItem(const QString& strDeviceID, STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_mapItems.find(strDeviceID.toStdString());
    if (it == m_mapItems.end()) {
        return false;
    }
    // The caller gets a copy of the entry, but the pointers in it still belong to the tile. They
    // are good only until ReleaseTile runs for that device, so a copy should not be kept across a
    // close.
    item = it->second;
    return true;
}

bool CCameraShowMgr::GetShownSingleViewInfo(STRU_CAMERASHOW_SINGLE_VIEW_INFO* pInfo) {
    STRU_CAMERASHOW_ITEM item;
    // The checks run left to right, so the item is looked up only in single mode. On false, pInfo
    // is left untouched.
    if (m_iShowMode != DEF_CAMERASHOW_MODE_ONE || !GetCameraShowItem(m_strShownID, item) || !item.m_pUIOne ||
        !item.m_pLogicOne) {
        return false;
    }
    pInfo->iPlayMode = item.m_pLogicOne->GetPlayMode();
    // The SD card scale is read only in play mode 1; in other modes it is reported as 0.
    pInfo->iSDCardScale = pInfo->iPlayMode == 1 ? item.m_pUIOne->GetSDCardTimeLineScale() : 0;
    pInfo->iVideoQuality = item.m_pLogicOne->GetVideoQuality();
    pInfo->iEffectiveVideoQuality = item.m_pLogicOne->GetEffectiveVideoQuality();
    return true;
}

// Walks the whole map, because the key is the device ID and not this ID. The first match wins, and
// entries without a camera state are skipped.
bool CCameraShowMgr::GetCameraShowItemByPBaseID(const std::string& strPBaseID, STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& entry : m_mapItems) {
        const STRU_PBASE_CAMERA_STATE* pState = entry.second.m_pPBaseCameraStateCur;
        if (pState && pState->m_strPBaseCameraID == strPBaseID) {
            item = entry.second;
            return true;
        }
    }
    return false;
}

// Written under the same lock that GetCameraShowItemByPBaseID holds while comparing, so the search
// can't read the string while it is being replaced.
void CCameraShowMgr::SetPBaseCameraID(STRU_PBASE_CAMERA_STATE* pState, const std::string& strPBaseID) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    pState->m_strPBaseCameraID = strPBaseID;
}

void CCameraShowMgr::InsertCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The key comes from the camera state when there is one and from the device info otherwise.
    // Later lookups must use that same ID.
    const QString strDeviceID =
        item.m_pPBaseCameraStateCur ? item.m_pPBaseCameraStateCur->m_strDeviceID : item.m_stDeviceInfo.uid;
    // An existing entry with this key is overwritten without its objects being released, so a
    // caller that may replace a tile has to release the old one first, as ShowCameraGroup does.
    m_mapItems[strDeviceID.toStdString()] = item;
}

// Drops the map entry only; the objects it pointed to are not released. An unknown ID does
// nothing.
void CCameraShowMgr::RemoveCameraShowItem(const QString& strDeviceID) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_mapItems.erase(strDeviceID.toStdString());
}

// The factory is borrowed and not deleted here. Without one, both Show methods close the current
// view and then give up.
void CCameraShowMgr::SetTileFactory(ICameraShowTileFactory* pFactory) {
    m_pTileFactory = pFactory;
}

void CCameraShowMgr::GetCurGroupInfo(QString& strID, STRU_CAMERA_GROUP_INFO& group) const {
    // This is a device ID in single mode and the group key in group mode. It is empty after a
    // close, while m_stShownGroup keeps the last group shown, so the ID tells whether something is
    // on screen.
    strID = m_strShownID;
    group = m_stShownGroup;
}

int CCameraShowMgr::TileState(const STRU_CAMERASHOW_ITEM& item) {
    if (item.m_pLogicOne) {
        return item.m_pLogicOne->GetState();
    }
    if (item.m_pLogicGroupItem) {
        return item.m_pLogicGroupItem->GetState();
    }
    // A tile without a logic object counts as connecting, so it is not taken for a playing one.
    return enum_camerashow_state_connecting;
}

// The caller owns the new state until it is stored in an item; ReleaseTile deletes it with the
// tile. The connection type and P2P type are copied over only if the state manager already knows
// the device.
STRU_PBASE_CAMERA_STATE* CCameraShowMgr::NewCameraState(const QString& strDeviceID) {
    auto* pState = new STRU_PBASE_CAMERA_STATE;
    pState->m_strDeviceID = strDeviceID;
    if (STRU_PBASE_CAMERA_INFO* pInfo = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(strDeviceID)) {
        pState->m_strConnectType = pInfo->m_strConnectType;
        pState->m_iP2PType = pInfo->m_iP2PType;
    }
    return pState;
}

// Frees the objects but leaves the map entry, so callers must also erase it under the same lock.
// The camera state goes last because the UI and logic objects were both handed its pointer through
// SetCameraShowItem.
void CCameraShowMgr::ReleaseTile(const STRU_CAMERASHOW_ITEM& item) {
    if (item.m_pUIOne) {
        item.m_pUIOne->Release();
    }
    if (item.m_pUIGroupItem) {
        item.m_pUIGroupItem->Release();
    }
    if (item.m_pLogicOne) {
        item.m_pLogicOne->Release();
    }
    if (item.m_pLogicGroupItem) {
        item.m_pLogicGroupItem->Release();
    }
    delete item.m_pPBaseCameraStateCur;
}

void CCameraShowMgr::ShowOneCamera(QString strDeviceID, bool bBackFromCloud) {
    STRU_DEVICE_INFO device;
    // Checked before CloseAll, so asking for an unknown device leaves the current view as it is.
    if (!FindDevice(strDeviceID, device)) {
        return;
    }
    // The ID parameter is a copy, so it survives CloseAll clearing m_strShownID. The page is kept
    // because a new live view follows at once.
    CloseAll(true);
    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    if (!m_pTileFactory || !pLiveArea) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowMgr::ShowOneCamera", "no live view for %s",
               qPrintable(strDeviceID));
        return;
    }
    IUIQZVideoShowOne* pUI = m_pTileFactory->CreateSingleView(pLiveArea->GetPageWidget(1));
    if (!pUI) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowMgr::ShowOneCamera", "no single view for %s",
               qPrintable(strDeviceID));
        return;
    }
    auto* pLogic = new CCameraShowLogicOne;
    STRU_PBASE_CAMERA_STATE* pState = NewCameraState(strDeviceID);
    bool bHideQuality = true;
    // Both conditions are needed: the caller must be coming back from the cloud page and a
    // handover must be pending. Only then is the earlier frame state restored and the quality not
    // hidden at start.
    if (bBackFromCloud && g_bCloudWatchHandOver) {
        pState->m_bFrameSeen = g_bSavedFrameSeen;
        pState->m_bRestored = true;
        bHideQuality = false;
    }
    // Cleared even if the handover was not used, so that a later, unrelated view can't pick up the
    // old frame state.
    g_bCloudWatchHandOver = false;

    STRU_CAMERASHOW_ITEM item;
    item.m_pUIOne = pUI;
    item.m_pLogicOne = pLogic;
    item.m_pCallBack = pLogic->GetCameraCallBack();
    item.m_pPBaseCameraStateCur = pState;
    item.m_iGridPosition = 0;
    item.m_bSingle = true;
    item.m_stDeviceInfo = device;
    // Both objects get the complete item, and the map gets its entry, before StartVideo. Callbacks
    // during the start can then already find the tile by its device ID.
    pLogic->SetCameraShowItem(item);
    pUI->SetCameraShowItem(item);
    InsertCameraShowItem(item);

    pLiveArea->ShowSingleView(pUI->GetWidget());
    pLogic->StartVideo(device, bHideQuality);
    m_strShownID = strDeviceID;
    m_iShowMode = DEF_CAMERASHOW_MODE_ONE;
    if (IUIQZVideoShowMain* pVideoArea = VideoArea()) {
        pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_LIVEVIEW);
    }
}

void CCameraShowMgr::ShowCameraGroup(QString strGroupKey, const STRU_CAMERA_GROUP_INFO& group) {
    CloseAll(true);
    // SetSelectedGroupItem ignores an ID that is already selected. Without this reset, reopening a
    // group with the same first camera would leave its new cell unmarked.
    m_strSelectedID.clear();
    m_strUserListeningID.clear();
    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    if (!m_pTileFactory || !pLiveArea) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowMgr::ShowCameraGroup", "no live view for group %s",
               qPrintable(strGroupKey));
        return;
    }
    QString strFirstID;
    QWidget* pParent = pLiveArea->GetPageWidget(1);
    QMap<int, QWidget*> mapCells;
    // A group of four has the positions 0 to 3, a group of nine 0 to 8; a member elsewhere gets no tile.
    const int iPositions = group.iType == 0 ? 4 : (group.iType == 1 ? 9 : 0);
    for (const auto& member : group.mapMembers) {
        if (member.first < 0 || member.first >= iPositions) {
            QZ_LOG(kLogName, enum_log_level_error, "CCameraShowMgr::ShowCameraGroup",
                   "group %s: %s at no grid position (%d)", qPrintable(strGroupKey), qPrintable(member.second),
                   member.first);
            continue;
        }
        STRU_DEVICE_INFO device;
        // A member whose device is unknown is skipped and its position stays empty; the rest of
        // the group is still shown.
        if (!FindDevice(member.second, device)) {
            continue;
        }
        IUIQZVideoShowGroupItem* pUI = m_pTileFactory->CreateGroupItem(pParent);
        if (!pUI) {
            QZ_LOG(kLogName, enum_log_level_error, "CCameraShowMgr::ShowCameraGroup", "no grid cell for %s",
                   qPrintable(member.second));
            continue;
        }
        auto* pLogic = new CCameraShowLogicGroupItem;
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIGroupItem = pUI;
        item.m_pLogicGroupItem = pLogic;
        item.m_pCallBack = pLogic->GetCameraCallBack();
        item.m_pPBaseCameraStateCur = NewCameraState(member.second);
        item.m_iGridPosition = member.first;
        item.m_bSingle = false;
        item.m_stDeviceInfo = device;
        pLogic->SetCameraShowItem(item);
        pUI->SetCameraShowItem(item);
        {
            // A group listing a device twice keeps the last cell; the earlier one goes with its objects.
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            const auto it = m_mapItems.find(member.second.toStdString());
            if (it != m_mapItems.end()) {
                // If one device is listed at positions 0 and 2, the tile at 0 is taken out of the
                // grid and released when 2 is reached. Only cell 2 remains, since the map can hold
                // one tile per device.
                mapCells.remove(it->second.m_iGridPosition);
                ReleaseTile(it->second);
                m_mapItems.erase(it);
            }
            // Takes m_lock a second time on this thread, which works because the mutex is
            // recursive. Replacing the old tile is thus one step for other threads.
            InsertCameraShowItem(item);
        }
        mapCells.insert(member.first, pUI->GetWidget());
        // The first member that really got a tile is remembered, not simply the first one listed,
        // so the selection below always has a tile behind it.
        if (strFirstID.isEmpty()) {
            strFirstID = member.second;
        }
    }
    // The cells are placed in the grid before video starts in them.
    pLiveArea->BuildGroupGrid(group, mapCells);
    // StartVideo runs on a copy of the entries. A call that changed m_mapItems during a direct
    // walk could invalidate the iterator.
    std::vector<STRU_CAMERASHOW_ITEM> vecItems;
    for (const auto& entry : m_mapItems) {
        vecItems.push_back(entry.second);
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecItems) {
        item.m_pLogicGroupItem->StartVideo(item.m_stDeviceInfo);
    }
    m_strShownID = strGroupKey;
    m_stShownGroup = group;
    m_iShowMode = group.iType != 0 ? DEF_CAMERASHOW_MODE_GROUP9 : DEF_CAMERASHOW_MODE_GROUP4;
    if (!strFirstID.isEmpty()) {
        SetSelectedGroupItem(strFirstID, 1);
    }
    if (IUIQZVideoShowMain* pVideoArea = VideoArea()) {
        pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_LIVEVIEW);
    }
}

// bKeepPage is true when another live view follows; false goes back to the welcome page and leaves
// full screen.
void CCameraShowMgr::CloseAll(bool bKeepPage) {
    CloseTiles(bKeepPage, true);
}

void CCameraShowMgr::CloseAllAtSignInEnd() {
    // The page would ask the service for the shown camera's P2P id, under the sign-in that is ending.
    CloseTiles(false, false);
}

void CCameraShowMgr::CloseTiles(bool bKeepPage, bool bRefreshDeviceInfo) {
    // With nothing shown the method does nothing at all, not even a page change, so a repeated
    // close is harmless.
    if (m_iShowMode == DEF_CAMERASHOW_MODE_NONE) {
        return;
    }
    if (m_iWatchState == enum_camerashow_state_playing) {
        // The watch session of the usage analytics ends with the live view.
        m_iWatchState = 0;
        // The report uses the shown ID and the number of tiles, so it must be sent before both are
        // cleared further down.
        CQZClientDAMgr::Instance()->SendWatchCameraCountDuration(m_strShownID, int(m_mapItems.size()), false);
    }
    StopTalk(m_strSelectedID);
    // StopTalk may already have emptied m_strListeningID. The call still matters then: an empty ID
    // matches the empty field, and passing true clears m_strUserListeningID, which StopTalk leaves
    // alone.
    StopListening(m_strListeningID, true);
    CAudioPlayDSoundThread::GetInstance()->StopPlay();

    std::vector<STRU_CAMERASHOW_ITEM> vecItems;
    for (const auto& entry : m_mapItems) {
        vecItems.push_back(entry.second);
    }
    // Video is stopped and the last frame saved for the whole set before the first object is
    // released, as both steps need the logic and UI objects alive.
    for (const STRU_CAMERASHOW_ITEM& item : vecItems) {
        if (item.m_pLogicOne) {
            item.m_pLogicOne->StopVideo();
            item.m_pUIOne->SaveLastFrame();
        } else if (item.m_pLogicGroupItem) {
            item.m_pLogicGroupItem->StopVideo();
            item.m_pUIGroupItem->SaveLastFrame();
        }
    }
    {
        // Releasing and clearing share one lock, so a lookup that takes it can't find an entry
        // whose objects are already gone.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& entry : m_mapItems) {
            ReleaseTile(entry.second);
        }
        m_mapItems.clear();
    }
    m_strShownID.clear();
    m_iShowMode = DEF_CAMERASHOW_MODE_NONE;
    // The recorded states belong to the tiles just released and must not steer a resume in the
    // next group.
    m_mapFullScreenPaused.clear();

    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    if (!bKeepPage) {
        if (IUIQZVideoShowMain* pVideoArea = VideoArea()) {
            pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        }
        if (pLiveArea && pLiveArea->IsFullScreen()) {
            pLiveArea->SetFullScreen(false);
        }
    }
    if (pLiveArea) {
        pLiveArea->CloseAutoPauseNotice();
        pLiveArea->ClearCells();
    }
    if (!bRefreshDeviceInfo) {
        return;
    }
    if (auto* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->RefreshDeviceInfo();
    }
}

void CCameraShowMgr::CloseAllOnExit() {
    // The session is reported here with true as the last argument. Resetting the state first keeps
    // CloseTiles from reporting it again with false.
    if (m_iWatchState == enum_camerashow_state_playing) {
        m_iWatchState = 0;
        CQZClientDAMgr::Instance()->SendWatchCameraCountDuration(m_strShownID, int(m_mapItems.size()), true);
    }
    // The client ends with its sign-in: no page to rebuild, nothing to ask the service.
    CloseTiles(false, false);
}

// In single mode a vanished device closes the whole view. In group mode only the tiles of vanished
// devices go, and the others keep running.
void CCameraShowMgr::RefreshAfterDeviceListChanged() {
    if (m_iShowMode == DEF_CAMERASHOW_MODE_ONE) {
        STRU_DEVICE_INFO device;
        if (!FindDevice(m_strShownID, device)) {
            CloseAll(false);
            if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
                pDeviceList->ClearSelection();
            }
        }
        return;
    }
    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    if (m_iShowMode == DEF_CAMERASHOW_MODE_NONE || !pLiveArea) {
        return;
    }
    // The tiles to remove are collected first, because erasing from the map while walking it would
    // break the loop.
    std::vector<STRU_CAMERASHOW_ITEM> vecGone;
    for (const auto& entry : m_mapItems) {
        STRU_DEVICE_INFO device;
        if (!FindDevice(QString::fromStdString(entry.first), device)) {
            vecGone.push_back(entry.second);
        }
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecGone) {
        item.m_pLogicGroupItem->StopVideo();
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecGone) {
        // Copied out of the camera state, which ReleaseTile deletes at the end of this pass.
        const QString strDeviceID = item.m_pPBaseCameraStateCur->m_strDeviceID;
        if (m_strListeningID == strDeviceID) {
            // Must come before the erase, since StopListening looks the tile up in the map to
            // reach its camera state.
            StopListening(strDeviceID, true);
        }
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // The cell is taken out of the grid while its widget still exists; ReleaseTile gives up
        // the UI object afterwards.
        pLiveArea->RemoveGroupCell(m_iShowMode, item.m_iGridPosition, item.m_pUIGroupItem->GetWidget());
        m_mapItems.erase(strDeviceID.toStdString());
        ReleaseTile(item);
    }
}

// Only a single view can object, through its recording check. In the other modes, or when no tile
// is found, the answer is 1.
int CCameraShowMgr::ConfirmLeaveLiveView() {
    if (m_iShowMode != DEF_CAMERASHOW_MODE_ONE) {
        return 1;
    }
    STRU_CAMERASHOW_ITEM item;
    if (GetCameraShowItem(m_strShownID, item) && item.m_pUIOne) {
        return item.m_pUIOne->ConfirmLeaveWhileRecording();
    }
    return 1;
}

void CCameraShowMgr::SetSelectedGroupItem(QString strDeviceID, int iMode) {
    if (strDeviceID == m_strSelectedID) {
        return;
    }
    // The ID is stored even if no tile matches, and the key and PIN handlers later look the tile
    // up by it. A missing tile just means that no cell is marked.
    m_strSelectedID = strDeviceID;
    STRU_CAMERASHOW_ITEM item;
    if (GetCameraShowItem(strDeviceID, item) && item.m_pUIGroupItem) {
        if (IUIQZCameraVideoShowMain* pLiveArea = LiveArea()) {
            pLiveArea->SetSelectedCell(item.m_pUIGroupItem->GetWidget(), iMode != 0);
        }
    }
}

// Entering pauses the other tiles and records their earlier states; leaving resumes only those it
// had to pause. With A playing and B already paused, entering records both and pauses A. On
// leaving, A is resumed, while B stays paused because its record says pause.
void CCameraShowMgr::SetGroupItemFullScreen(QString strDeviceID, bool bEnter) {
    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    if ((m_iShowMode != DEF_CAMERASHOW_MODE_GROUP4 && m_iShowMode != DEF_CAMERASHOW_MODE_GROUP9) || !pLiveArea) {
        return;
    }
    std::vector<STRU_CAMERASHOW_ITEM> vecItems;
    for (const auto& entry : m_mapItems) {
        vecItems.push_back(entry.second);
    }
    QWidget* pWidget = nullptr;
    if (bEnter) {
        m_mapFullScreenPaused.clear();
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecItems) {
        if (!item.m_pLogicGroupItem) {
            continue;
        }
        const QString strID = item.m_pPBaseCameraStateCur->m_strDeviceID;
        if (strID == strDeviceID) {
            item.m_pUIGroupItem->SetFullScreenMark(bEnter);
            pWidget = item.m_pUIGroupItem->GetWidget();
            continue;
        }
        const int iState = item.m_pLogicGroupItem->GetState();
        if (bEnter) {
            // Recorded from the state read before PauseVideo; reading it afterwards would lose the
            // fact that the tile was live.
            m_mapFullScreenPaused[strID.toStdString()] = iState;
            if (IsLiveOrPaused(iState)) {
                item.m_pLogicGroupItem->PauseVideo();
            }
        } else {
            const auto it = m_mapFullScreenPaused.find(strID.toStdString());
            // The tile must still be paused now and have been live before. One that was
            // disconnected in the meantime is left alone.
            if (iState == enum_camerashow_state_pause && it != m_mapFullScreenPaused.end() &&
                IsLiveOrPaused(it->second)) {
                item.m_pLogicGroupItem->ResumeVideo();
            }
        }
    }
    if (!bEnter) {
        m_mapFullScreenPaused.clear();
    }
    // pWidget is null if no tile has the given ID.
    pLiveArea->SetCellHighlighted(pWidget, bEnter);
}

// Only a tile in the disconnected state is considered: the shown camera in single mode, the
// selected one in a group. The casts give null when the child is absent or of another type, and
// then nothing is focused.
void CCameraShowMgr::FocusPinCodeIfWaiting() {
    STRU_CAMERASHOW_ITEM item;
    if (m_iShowMode == DEF_CAMERASHOW_MODE_ONE) {
        if (GetCameraShowItem(m_strShownID, item) && item.m_pLogicOne &&
            item.m_pLogicOne->GetState() == enum_camerashow_state_disconnected) {
            if (auto* pOverlay = dynamic_cast<IVideoShowFailWidgetOne*>(
                    item.m_pUIOne->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE))) {
                pOverlay->FocusPinCode();
            }
        }
    } else if (m_iShowMode != DEF_CAMERASHOW_MODE_NONE) {
        if (GetCameraShowItem(m_strSelectedID, item) && item.m_pLogicGroupItem &&
            item.m_pLogicGroupItem->GetState() == enum_camerashow_state_disconnected) {
            if (auto* pOverlay = dynamic_cast<IVideoShowFailWidgetGroupItem*>(
                    item.m_pUIGroupItem->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM))) {
                pOverlay->FocusPinCode();
            }
        }
    }
}

void CCameraShowMgr::PauseAllTiles() {
    std::vector<STRU_CAMERASHOW_ITEM> vecItems;
    for (const auto& entry : m_mapItems) {
        vecItems.push_back(entry.second);
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecItems) {
        if (item.m_pLogicOne) {
            const int iState = item.m_pLogicOne->GetState();
            // A single view in inactivity pause is also moved to the ordinary pause, unlike a
            // group tile.
            if (IsLiveOrPaused(iState) || iState == enum_camerashow_state_inactivitypause) {
                item.m_pLogicOne->PauseVideo();
            }
        } else if (item.m_pLogicGroupItem && IsLiveOrPaused(item.m_pLogicGroupItem->GetState())) {
            item.m_pLogicGroupItem->PauseVideo();
        }
    }
    // Tiles paused by full screen are recorded as live and would resume on leaving it. Rewriting
    // the records, for example from playing to pause, makes them stay paused after this call.
    for (auto& entry : m_mapFullScreenPaused) {
        if (IsLiveOrPaused(entry.second)) {
            entry.second = enum_camerashow_state_pause;
        }
    }
}

void CCameraShowMgr::SaveLastFramesOfAllTiles() {
    for (const auto& entry : m_mapItems) {
        if (entry.second.m_pUIOne) {
            entry.second.m_pUIOne->SaveLastFrame();
        } else if (entry.second.m_pUIGroupItem) {
            entry.second.m_pUIGroupItem->SaveLastFrame();
        }
    }
}

// Tiles are disconnected but not released, so the show mode, the map and the page stay as they
// were.
void CCameraShowMgr::OnSystemSuspend() {
    std::vector<STRU_CAMERASHOW_ITEM> vecItems;
    for (const auto& entry : m_mapItems) {
        vecItems.push_back(entry.second);
    }
    for (const STRU_CAMERASHOW_ITEM& item : vecItems) {
        if (item.m_pLogicOne) {
            item.m_pLogicOne->Disconnect();
        } else if (item.m_pLogicGroupItem) {
            item.m_pLogicGroupItem->Disconnect();
        }
    }
}

// The single view's logic object is told directly, whereas for a group the live area is told once
// for the whole grid.
void CCameraShowMgr::SetMainWindowHidden(bool bHidden) {
    if (m_iShowMode == DEF_CAMERASHOW_MODE_ONE) {
        for (const auto& entry : m_mapItems) {
            if (entry.second.m_pLogicOne) {
                entry.second.m_pLogicOne->SetMainWindowHidden(bHidden);
            }
        }
    } else if (m_iShowMode != DEF_CAMERASHOW_MODE_NONE) {
        if (IUIQZCameraVideoShowMain* pLiveArea = LiveArea()) {
            pLiveArea->SetMainWindowHidden(bHidden);
        }
    }
}

void CCameraShowMgr::UpdateTipPositions() {
    for (const auto& entry : m_mapItems) {
        if (entry.second.m_pUIOne) {
            entry.second.m_pUIOne->RefreshControls();
        } else if (entry.second.m_pUIGroupItem) {
            entry.second.m_pUIGroupItem->RefreshControls();
        }
    }
}

void CCameraShowMgr::ToggleCameraInfoOnAllTiles() {
    for (const auto& entry : m_mapItems) {
        if (entry.second.m_pUIOne) {
            entry.second.m_pUIOne->ToggleCameraInfo();
        } else if (entry.second.m_pUIGroupItem) {
            entry.second.m_pUIGroupItem->ToggleCameraInfo();
        }
    }
}

void CCameraShowMgr::OnGlobalKeyEvent(int iKey, int iPressed) {
    IUIQZVideoShowMain* pVideoArea = VideoArea();
    if (!pVideoArea) {
        return;
    }
    const bool bPressed = iPressed != 0;
    // Keys follow the page on screen, so a live view behind another page does not react to them.
    switch (pVideoArea->GetCurrentPage()) {
    case DEF_VIDEOSHOW_PAGE_LIVEVIEW: {
        STRU_CAMERASHOW_ITEM item;
        if (m_iShowMode == DEF_CAMERASHOW_MODE_ONE) {
            if (GetCameraShowItem(m_strShownID, item) && item.m_pLogicOne) {
                item.m_pLogicOne->OnKeyEvent(iKey, bPressed);
            }
        } else if (m_iShowMode != DEF_CAMERASHOW_MODE_NONE) {
            if (GetCameraShowItem(m_strSelectedID, item) && item.m_pLogicGroupItem) {
                // In a group only the selected tile receives keys, its UI object before its logic
                // object.
                item.m_pUIGroupItem->OnKeyEvent(iKey, bPressed);
                item.m_pLogicGroupItem->OnKeyEvent(iKey, bPressed);
            }
        }
        break;
    }
    case DEF_VIDEOSHOW_PAGE_ALERTMSG:
        if (auto* pClip = globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG)) {
            pClip->OnKeyPress(iKey, iPressed);
        }
        break;
    case DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE:
        if (auto* pCloud =
                globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
            pCloud->OnKeyEvent(iKey, bPressed);
        }
        break;
    default:
        break;
    }
}

void CCameraShowMgr::OnGlobalMouseMove(int iX, int iY) {
    if (m_iShowMode != DEF_CAMERASHOW_MODE_GROUP4 && m_iShowMode != DEF_CAMERASHOW_MODE_GROUP9) {
        return;
    }
    IUIQZCameraVideoShowMain* pLiveArea = LiveArea();
    QWidget* pActive = QApplication::activeWindow();
    if (!pLiveArea || !pActive) {
        return;
    }
    const QString strName = pActive->objectName();
    // Mouse moves count only while one of these windows is active; with a dialog in front they are
    // ignored.
    if (strName == "QZClientClass" || strName == "widget_videobk" || strName == "widget_videoshowmain") {
        pLiveArea->OnGlobalMouseMove(QPoint(iX, iY));
    }
}

void CCameraShowMgr::OnGlobalMousePress(int iMouse) {
    if (m_iShowMode == DEF_CAMERASHOW_MODE_ONE) {
        // The logic pointers are collected first, so that OnUserActivity does not run during a
        // walk over the map.
        std::vector<ILogicCameraShowOne*> vecLogics;
        for (const auto& entry : m_mapItems) {
            if (entry.second.m_pLogicOne) {
                vecLogics.push_back(entry.second.m_pLogicOne);
            }
        }
        for (ILogicCameraShowOne* pLogic : vecLogics) {
            pLogic->OnUserActivity(iMouse != 0);
        }
    } else if (m_iShowMode != DEF_CAMERASHOW_MODE_NONE) {
        if (IUIQZCameraVideoShowMain* pLiveArea = LiveArea()) {
            pLiveArea->OnUserActivity(iMouse != 0);
        }
    }
}

void CCameraShowMgr::DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) {
    STRU_CAMERASHOW_ITEM item;
    // A result that arrives after its camera's tile was closed is dropped.
    if (!GetCameraShowItem(strUid, item)) {
        return;
    }
    if (item.m_pLogicOne) {
        item.m_pLogicOne->OnPinCodeCheckResult(strUid, bRequestOk, bPinOk, iCode);
    } else if (item.m_pLogicGroupItem) {
        item.m_pLogicGroupItem->OnPinCodeCheckResult(strUid, bRequestOk, bPinOk, iCode);
    }
}

// Runs the watch session: it opens with the first tile that plays. On other state changes it
// closes, unless some relay tile is still playing or in inactivity pause. With two relay tiles
// playing, one stopping leaves it open; once neither is active it is reported and closed.
void CCameraShowMgr::OnTileStateChanged(const STRU_CAMERASHOW_ITEM& tile, int iState) {
    const bool bGroup = m_iShowMode == DEF_CAMERASHOW_MODE_GROUP4 || m_iShowMode == DEF_CAMERASHOW_MODE_GROUP9;
    if (iState == enum_camerashow_state_playing) {
        // Done before the session check, so a relay tile that starts playing while a session is
        // already open still sets the relay mark.
        if (bGroup && globalIsRelaySession(tile.m_pPBaseCameraStateCur)) {
            if (IUIQZCameraVideoShowMain* pLiveArea = LiveArea()) {
                pLiveArea->SetRelayWatching(true);
            }
        }
        if (m_iWatchState != enum_camerashow_state_playing) {
            m_iWatchState = enum_camerashow_state_playing;
            CQZClientDAMgr::Instance()->StartWatchCameraCount(m_strShownID);
        }
        return;
    }
    if (m_iWatchState != enum_camerashow_state_playing) {
        return;
    }
    for (const auto& entry : m_mapItems) {
        const int iTileState = TileState(entry.second);
        if ((iTileState == enum_camerashow_state_playing || iTileState == enum_camerashow_state_inactivitypause) &&
            globalIsRelaySession(entry.second.m_pPBaseCameraStateCur)) {
            return;
        }
    }
    // Reset before sending, so the next tile that plays opens a new session.
    m_iWatchState = 0;
    CQZClientDAMgr::Instance()->SendWatchCameraCountDuration(m_strShownID, int(m_mapItems.size()), false);
    if (bGroup) {
        if (IUIQZCameraVideoShowMain* pLiveArea = LiveArea()) {
            pLiveArea->SetRelayWatching(false);
        }
    }
}

// One camera is heard at a time, so a different one is stopped first, even if the new ID turns out
// to have no tile. m_strUserListeningID changes only for bByUser, which keeps the user's own
// choice apart from listening that StartTalk turns on.
void CCameraShowMgr::StartListening(QString strDeviceID, bool bByUser) {
    if (m_strListeningID != strDeviceID) {
        StopListening(m_strListeningID, bByUser);
    }
    STRU_CAMERASHOW_ITEM item;
    if (GetCameraShowItem(strDeviceID, item) && item.m_pPBaseCameraStateCur) {
        CPBaseCameraStateMgr::GetInstance()->StartListen(item.m_pPBaseCameraStateCur);
        m_strListeningID = strDeviceID;
        CAudioPlayDSoundThread::GetInstance()->StartPlay(item.m_pPBaseCameraStateCur->m_strPBaseCameraID);
    }
    if (bByUser) {
        m_strUserListeningID = strDeviceID;
    }
}

void CCameraShowMgr::StopListening(QString strDeviceID, bool bByUser) {
    // Stopping a camera that is not the one being heard must not silence the one that is. Two
    // empty IDs do match, so a call with nothing playing still reaches the clearing of the user's
    // choice and StopPlay.
    if (strDeviceID != m_strListeningID) {
        return;
    }
    if (bByUser) {
        m_strUserListeningID.clear();
    }
    if (!m_strListeningID.isEmpty()) {
        STRU_CAMERASHOW_ITEM item;
        if (GetCameraShowItem(strDeviceID, item) && item.m_pPBaseCameraStateCur) {
            CPBaseCameraStateMgr::GetInstance()->StopListen(item.m_pPBaseCameraStateCur);
        }
        m_strListeningID.clear();
    }
    CAudioPlayDSoundThread::GetInstance()->StopPlay();
}

void CCameraShowMgr::StartTalk(QString strDeviceID) {
    // Talking also turns on the camera's sound. Passing false keeps this from being recorded as
    // the user's choice.
    StartListening(strDeviceID, false);
    STRU_CAMERASHOW_ITEM item;
    if (!GetCameraShowItem(strDeviceID, item) || !item.m_pPBaseCameraStateCur) {
        return;
    }
    // Only model "1" gets the narrow band; other values, an empty one included, use wide band.
    // Capture and the camera must be given the same choice.
    const bool bWideBand = item.m_stDeviceInfo.model != "1";
    CAudioCaptureDSoundThread* pCapture = CAudioCaptureDSoundThread::GetInstance();
    // The microphone has to be open before the camera is told to expect talk. On failure the
    // capture is stopped again and the camera gets no talk request, but listening stays on.
    if (!pCapture->StartCapture(bWideBand)) {
        pCapture->StopCapture();
        globalShowCommonDlg("open mic error", DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    CPBaseCameraStateMgr::GetInstance()->StartTalk(item.m_pPBaseCameraStateCur, bWideBand ? 1 : 0);
}

void CCameraShowMgr::StopTalk(QString strDeviceID) {
    // Has no effect if another camera is being heard, and keeps m_strUserListeningID in either
    // case.
    StopListening(strDeviceID, false);
    STRU_CAMERASHOW_ITEM item;
    if (GetCameraShowItem(strDeviceID, item) && item.m_pPBaseCameraStateCur) {
        CPBaseCameraStateMgr::GetInstance()->StopTalk(item.m_pPBaseCameraStateCur);
    }
    // Runs even when the tile is gone, so the microphone does not stay open after its camera was
    // removed.
    CAudioCaptureDSoundThread::GetInstance()->StopCapture();
}

void CCameraShowMgr::SetP2PResolutionPolicy(const STRU_APP_P2P_CONFIG& policy) {
    CPBaseCameraStateMgr::GetInstance()->SetResolutionPolicy(policy);
}
