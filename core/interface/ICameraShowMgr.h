#pragma once
// What the application core and the main window ask of the camera sessions: the camera-show manager,
// which owns every live-view tile, and the camera-state manager, the only bridge to the camera engine.
// The camera sessions register both managers when they are created; until then the accessors answer
// null and every caller skips the call.

#include <QString>

#include "cache/CameraGroupCache.h"

// Application-wide key codes handed to the live view (not the pan-tilt direction values).
#define DEF_GLOBAL_KEY_UP 0
#define DEF_GLOBAL_KEY_DOWN 1
#define DEF_GLOBAL_KEY_LEFT 2
#define DEF_GLOBAL_KEY_RIGHT 3
#define DEF_GLOBAL_KEY_SPACE 4

// What the shown single view is set to: 0 live or 1 SD-card playback, the SD-card time line's scale step
// (read in SD-card playback only), and the chosen and the effective video quality.
struct STRU_CAMERASHOW_SINGLE_VIEW_INFO {
    int iPlayMode = 0;
    int iSDCardScale = 0;
    int iVideoQuality = 0;
    int iEffectiveVideoQuality = 0;
};

class ICameraShowMgr {
public:
    virtual ~ICameraShowMgr() = default;
    // 1 for a real mouse press anywhere in the client, 0 for any key press or release.
    virtual void OnGlobalMousePress(int iMouse) = 0;
    // The pointer's global position.
    virtual void OnGlobalMouseMove(int iX, int iY) = 0;
    // One of the DEF_GLOBAL_KEY_ codes; iPressed 1 pressed, 0 released.
    virtual void OnGlobalKeyEvent(int iKey, int iPressed) = 0;
    virtual void ToggleCameraInfoOnAllTiles() = 0;
    // 1 when the live view may be left; 0 when a local recording runs and the user chose to stay.
    virtual int ConfirmLeaveLiveView() = 0;
    // Closes every tile; bKeepPage false also shows the video area's welcome page and leaves full screen.
    virtual void CloseAll(bool bKeepPage) = 0;
    // CloseAll(false) at the end of a sign-in: nothing of the ended sign-in is asked for on the way (the
    // device-information page is not rebuilt from the camera that was shown; the sign-out empties its list).
    virtual void CloseAllAtSignInEnd() = 0;
    virtual void CloseAllOnExit() = 0;
    virtual void OnSystemSuspend() = 0;
    // 1 the main window has been hidden, 0 shown.
    virtual void SetMainWindowVisible(int iHidden) = 0;
    // Hands the verdict of a PIN check to the tile logic that shows the camera (the single view or a
    // group cell); nothing when the camera is not shown.
    virtual void DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) = 0;
    // 0 nothing shown, 1 the single view, 2 a grid of 4, 3 a grid of 9.
    virtual int GetShowMode() = 0;
    // The uid of the single view's camera or the shown group's id as decimal text.
    virtual QString GetShownID() = 0;
    // The device whose sound is being played, empty when none.
    virtual QString GetListeningDeviceID() = 0;
    // The settings of the shown single view; false when no single view with its widget and logic is shown.
    virtual bool GetShownSingleViewInfo(STRU_CAMERASHOW_SINGLE_VIEW_INFO* pInfo) = 0;
    virtual void ShowOneCamera(QString strUid, bool bBackFromCloud) = 0;
    virtual void ShowCameraGroup(QString strGroupKey, const STRU_CAMERA_GROUP_INFO& group) = 0;
    // A click on the row of the shown camera: the focus goes to a PIN entry that waits for input.
    virtual void FocusPinCodeIfWaiting() = 0;
    // Every shown tile hands its current picture to the last-frame store.
    virtual void SaveLastFramesOfAllTiles() = 0;
    virtual void RefreshAfterDeviceListChanged() = 0;
};

class IPBaseCameraStateMgr {
public:
    virtual ~IPBaseCameraStateMgr() = default;
    // Disconnects every registered camera and clears the per-device records.
    virtual void UnInit() = 0;
    // Takes the session store's current device map: new cameras get their records and are registered.
    virtual void UpdateDeviceList() = 0;
    // The P2P engine name of a device's record ("Raz", "Tutk", or empty for an engine type without a
    // name); false when the device has no record.
    virtual bool GetCameraP2PTypeName(const QString& strDeviceID, QString* pName) = 0;
    // The camera's firmware version: false when the camera is not registered with the engine; true with
    // the known version, or true with an empty one after asking the camera (the answer reaches the cloud
    // playback logic's OnCameraVersionResult).
    virtual bool UpdateCameraVersion(QString strDeviceID, QString& strVersion) = 0;
};

ICameraShowMgr* globalGetCameraShowMgr();
void globalSetCameraShowMgr(ICameraShowMgr* pMgr);
IPBaseCameraStateMgr* globalGetCameraStateMgr();
void globalSetCameraStateMgr(IPBaseCameraStateMgr* pMgr);
