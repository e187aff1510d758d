#pragma once
// The owner of every live-view tile: the tile map keyed by device id and the lock that guards the tiles'
// existence. The main thread inserts and removes tiles under the lock; a camera's decode thread holds it
// for the whole delivery of one picture, so a tile cannot go away while a picture is drawn into it. Lock
// order: this lock first, then a video surface's lock. No engine request, dialog or event loop runs while
// the lock is held.
//
// The live view shows one camera (show mode 1) or a camera group as a grid of four or nine cells (modes 2
// and 3). Each camera on screen is a tile: a UI (made by the live view's tile factory), a tile logic and
// a camera state record, created and deleted together. The manager also arbitrates the sound (one
// listened camera at a time), routes the application's keys and mouse events, and answers the main
// window (ICameraShowMgr, registered when the manager is made).

#include <QString>

#include <map>
#include <mutex>
#include <string>

#include "CameraShowItem.h"
#include "cache/CameraGroupCache.h"
#include "interface/ICameraShowMgr.h"

struct STRU_APP_P2P_CONFIG;

// Show modes.
#define DEF_CAMERASHOW_MODE_NONE 0
#define DEF_CAMERASHOW_MODE_ONE 1
#define DEF_CAMERASHOW_MODE_GROUP4 2
#define DEF_CAMERASHOW_MODE_GROUP9 3

// Cloud playback's way back to live: set from cloud playback's own flag when it starts, and the tile's
// frame-seen flag saved by the single view before it opens cloud playback.
extern bool g_bCloudWatchHandOver;
extern bool g_bSavedFrameSeen;

class CCameraShowMgr : public ICameraShowMgr {
    Q_DISABLE_COPY_MOVE(CCameraShowMgr)
public:
    // Made on the first call (on the main thread), never destroyed; registers itself as the process's
    // camera-show manager.
    static CCameraShowMgr* GetInstance();

    void Lock();
    void Unlock();

    // Main thread: copies the tile of the device; false when it is not shown.
    bool GetCameraShowItem(const QString& strDeviceID, STRU_CAMERASHOW_ITEM& item);
    // The first tile, in device-id order, whose state record carries the engine id; false when none.
    bool GetCameraShowItemByPBaseID(const std::string& strPBaseID, STRU_CAMERASHOW_ITEM& item);

    // Main thread: the engine id of a tile's state, written under the lock because decode threads look
    // tiles up by it.
    void SetPBaseCameraID(STRU_PBASE_CAMERA_STATE* pState, const std::string& strPBaseID);

    // Main thread, under the lock: enters a tile (replacing one of the same device) or takes it out. The
    // caller keeps owning the tile's objects.
    void InsertCameraShowItem(const STRU_CAMERASHOW_ITEM& item);
    void RemoveCameraShowItem(const QString& strDeviceID);

    // The live view's maker of tile widgets; without one nothing can be shown.
    void SetTileFactory(ICameraShowTileFactory* pFactory);

    int GetShowMode() override { return m_iShowMode; }
    QString GetShownID() override { return m_strShownID; }
    QString GetListeningDeviceID() override { return m_strListeningID; }
    bool GetShownSingleViewInfo(STRU_CAMERASHOW_SINGLE_VIEW_INFO* pInfo) override;
    QString GetUserListeningDeviceID() const { return m_strUserListeningID; }
    QString GetSelectedID() const { return m_strSelectedID; }
    int GetTileCount() const { return static_cast<int>(m_mapItems.size()); }
    void GetCurGroupInfo(QString& strID, STRU_CAMERA_GROUP_INFO& group) const;

    // Showing and closing.
    void ShowOneCamera(QString strDeviceID, bool bBackFromCloud) override;
    void ShowCameraGroup(QString strGroupKey, const STRU_CAMERA_GROUP_INFO& group) override;
    void CloseAll(bool bKeepPage) override;
    void CloseAllAtSignInEnd() override;
    void CloseAllOnExit() override;
    void RefreshAfterDeviceListChanged() override;
    int ConfirmLeaveLiveView() override;
    void SetSelectedGroupItem(QString strDeviceID, int iMode);
    void SetGroupItemFullScreen(QString strDeviceID, bool bEnter);
    void FocusPinCodeIfWaiting() override;

    // Broadcasts.
    void PauseAllTiles();
    void SaveLastFramesOfAllTiles() override;
    void OnSystemSuspend() override;
    void SetMainWindowHidden(bool bHidden);
    void SetMainWindowVisible(int iHidden) override { SetMainWindowHidden(iHidden != 0); }
    void UpdateTipPositions();
    void ToggleCameraInfoOnAllTiles() override;
    void OnGlobalKeyEvent(int iKey, int iPressed) override;
    void OnGlobalMouseMove(int iX, int iY) override;
    void OnGlobalMousePress(int iMouse) override;
    void DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) override;

    // Tile services.
    void OnTileStateChanged(const STRU_CAMERASHOW_ITEM& tile, int iState);
    void StartListening(QString strDeviceID, bool bByUser);
    void StopListening(QString strDeviceID, bool bByUser);
    void StartTalk(QString strDeviceID);
    void StopTalk(QString strDeviceID);
    int AdjustVideoQuality(int iQuality) { return iQuality; }

    static void SetP2PResolutionPolicy(const STRU_APP_P2P_CONFIG& policy);

private:
    CCameraShowMgr() = default;

    // The tile state of an entry's logic.
    static int TileState(const STRU_CAMERASHOW_ITEM& item);
    // Makes the tile's state record: device id, and the last connect and p2p type the bridge knows.
    static STRU_PBASE_CAMERA_STATE* NewCameraState(const QString& strDeviceID);
    // Under the lock: releases the tile's UI and logic and frees its state record.
    static void ReleaseTile(const STRU_CAMERASHOW_ITEM& item);
    // CloseAll; bRefreshDeviceInfo false leaves the device-information page as it is.
    void CloseTiles(bool bKeepPage, bool bRefreshDeviceInfo);

    // A critical section: the frame path holds it while it calls into the tile, which may look tiles up.
    std::recursive_mutex m_lock;
    std::map<std::string, STRU_CAMERASHOW_ITEM> m_mapItems;

    ICameraShowTileFactory* m_pTileFactory = nullptr;
    QString m_strSelectedID;
    QString m_strListeningID;
    QString m_strUserListeningID;
    int m_iShowMode = DEF_CAMERASHOW_MODE_NONE;
    QString m_strShownID;
    STRU_CAMERA_GROUP_INFO m_stShownGroup;
    std::map<std::string, int> m_mapFullScreenPaused;
    int m_iWatchState = 0;
};
