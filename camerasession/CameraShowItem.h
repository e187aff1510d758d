#pragma once
// What the camera-show manager and the camera-state manager share about a live-view tile: the tile entry,
// the per-tile camera state record and the callback interface through which a tile logic hears from the
// camera-state manager; and the operations of the live-view widgets that the camera sessions call.

#include <QDateTime>
#include <QMap>
#include <QString>

#include <atomic>
#include <string>

#include "interface/QZInterface.h"
#include "session/DeviceInfo.h"

namespace pbase {
class PBMediaFrame;
}

// Kinds of QueryChildInterface on the live-view widgets.
#define DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE 0
#define DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM 1
#define DEF_VIDEOSHOW_CHILD_PTZ 2

// Start results of a tile (m_ePBaseStartVideoResult).
enum enum_pbase_start_video_result {
    enum_pbase_start_video_none = 0,
    enum_pbase_start_video_refused = 1,  // the engine refused the start call
    enum_pbase_start_video_requested = 2,
    enum_pbase_start_video_started = 3,
    enum_pbase_start_video_failed = 4,
};

// Request kinds of IPBaseAdpaterCameraCallBack::OnResultCallAPI.
#define DEF_PBASE_API_START_VIDEO 0
#define DEF_PBASE_API_START_LISTEN 1
#define DEF_PBASE_API_PAUSE_VIDEO 2
#define DEF_PBASE_API_STOP_LISTEN 3

// One tile's camera state. Made and freed by the camera-show manager; the camera-state manager reads and
// writes it on the main thread. The fields the frame path writes on a decode thread (under the show
// manager's lock) are atomics, because the main thread writes them too without that lock.
struct STRU_PBASE_CAMERA_STATE {
    QString m_strDeviceID;
    std::string m_strPBaseCameraID;  // engine id while the tile's video runs; the frame path finds tiles by it
    int m_ePBaseStartVideoResult = enum_pbase_start_video_none;
    std::atomic<int> m_iStartRetries{0};  // 0 to 3
    bool m_bPaused = false;
    std::atomic<int> m_iPTZBorderX{1};  // end-stop values of the last frame
    std::atomic<int> m_iPTZBorderY{1};
    bool m_bListening = false;
    unsigned char m_cTFState = 255;
    std::atomic<qint64> m_i64FrameValue{0};  // last frame time, or the SD-card playback start (seconds)
    bool m_bSDCardPlayback = false;
    bool m_bVideoRequested = false;
    bool m_bCameraOff = false;
    std::atomic<bool> m_bPBErrorSeen{false};
    QString m_strConnectType;
    bool m_bRestored = false;
    std::atomic<bool> m_bFrameSeen{false};
    int m_iP2PType = -1;
};

// What a tile logic hears from the camera-state manager. OnVideoFrame runs on the camera's decode thread
// with the show manager's lock held; everything else on the main thread.
class IPBaseAdpaterCameraCallBack {
public:
    virtual ~IPBaseAdpaterCameraCallBack() = default;
    // The frame stays the engine's: used during the call only.
    virtual void OnVideoFrame(const pbase::PBMediaFrame* pFrame) = 0;
    virtual void OnCameraState(QString strDeviceID, int iEngineState) = 0;
    virtual void OnConnectFail(QString strDeviceID, bool bOffline, int iCode) = 0;
    virtual void OnResultCallAPI(QString strDeviceID, int iType, bool bSuccess, int iCode) = 0;
    virtual void OnAuthorizationFail(bool bHadCachedInfo) = 0;
    virtual void OnCameraOff(QString strDeviceID) = 0;
    // 0 the camera reported card state 5, 1 no recordings, 2 recordings listed.
    virtual void OnSetTFStat(int iState) = 0;
    virtual void OnLocalRecordError() = 0;
    virtual void OnLocalRecordDurationChanged(qint64 i64Duration) = 0;
};

// The single view's widget, as the camera sessions use it.
class IUIQZVideoShowOne : public IQZInterface {
public:
    // 1 "Auto", 2 "SD", 3 "HD"; 4 hides the quality button.
    virtual void SetVideoQuality(int iQuality) = 0;
    virtual void ShowCommonTip(QString strText, int iMilliseconds) = 0;
    virtual void SetSDCardRecordInfo(QMap<QDateTime, uint> mapSpans, bool bEnd) = 0;
};

// A grid cell's widget, as the camera sessions use it.
class IUIQZVideoShowGroupItem : public IQZInterface {
public:
    virtual void ShowCommonTip(QString strText) = 0;
    virtual bool IsPTZMoving() = 0;
};

// The single view's pan-tilt pad (QueryChildInterface DEF_VIDEOSHOW_CHILD_PTZ of the single view).
class IUICameraPTZDirection : public IQZInterface {
public:
    virtual bool IsMoving() = 0;
};

// A grid cell's failure overlay (QueryChildInterface DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM of a cell).
class IVideoShowFailWidgetGroupItem : public IQZInterface {
public:
    // The PIN typed into the cell's PIN entry.
    virtual QString GetPinCode() = 0;
};

class ILogicCameraShowOne;
class ILogicCameraShowGroupItem;

// One tile, copied by value out of the show manager's map.
struct STRU_CAMERASHOW_ITEM {
    IUIQZVideoShowOne* m_pUIOne = nullptr;
    IUIQZVideoShowGroupItem* m_pUIGroupItem = nullptr;
    ILogicCameraShowOne* m_pLogicOne = nullptr;
    ILogicCameraShowGroupItem* m_pLogicGroupItem = nullptr;
    IPBaseAdpaterCameraCallBack* m_pCallBack = nullptr;
    STRU_PBASE_CAMERA_STATE* m_pPBaseCameraStateCur = nullptr;
    int m_iGridPosition = 0;
    bool m_bSingle = false;
    STRU_DEVICE_INFO m_stDeviceInfo;
};
