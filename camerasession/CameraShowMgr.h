#pragma once
// The owner of every live-view tile: the tile map keyed by device id and the lock that guards the tiles'
// existence. The main thread inserts and removes tiles under the lock; a camera's decode thread holds it
// for the whole delivery of one picture, so a tile cannot go away while a picture is drawn into it. Lock
// order: this lock first, then a video surface's lock.

#include <QString>

#include <map>
#include <mutex>
#include <string>

#include "CameraShowItem.h"

class CCameraShowMgr {
public:
    // Made on the first call (on the main thread), never destroyed.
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

private:
    CCameraShowMgr() = default;

    // A critical section: the frame path holds it while it calls into the tile, which may look tiles up.
    std::recursive_mutex m_lock;
    std::map<std::string, STRU_CAMERASHOW_ITEM> m_mapItems;
};
