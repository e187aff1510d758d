/*
 * Keeps one record per listed camera and takes it from the device list to a running picture: fetch
 * the password and connection data, register with the engine, connect, start the video. Each step
 * goes on when the result of the one before arrives: OnRazServerInfoResult and
 * OnDevicePasswordResult after a fetch, slot_onConnectResult after a connect, slot_OnResultCallAPI
 * after a start. Failures meet in DealPBError, which retries or tells the tile. Engine callbacks
 * come on engine threads and pass their news on as signals, so that the records are used on the
 * main thread. Pictures go to the tile directly, under the CCameraShowMgr lock. The map owns the
 * records; a STRU_PBASE_CAMERA_STATE belongs to its tile.
 */
#include "PBaseCameraStateMgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include "CameraEngineStartup.h"
#include "CameraResultFunc.h"
#include "CameraShowMgr.h"
#include "GlobalHelper.h"
#include "QZClientDAMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "log/QZLog.h"
#include "pppp/PPPP_API.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"CameraPBaseAdapter.log";
const char* const kAccount = "admin";
// Automatic retries for one start, counted in the tile's m_iStartRetries. DealPBError also sets
// the counter to this value itself when further retries are to be ruled out.
const int kMaxStartRetries = 3;
// Connection data are fetched with this many attempts for a video start, one for a version request.
const int kStartTryCount = 3;
const int kVersionTryCount = 1;
// Connects made again for one awaited firmware version whose connect this side closed meanwhile.
const int kVersionReconnects = 2;
const int kTalkChannel = 2;

CPBaseCameraStateMgr* g_pInstance = nullptr;

std::string Narrow(const QString& strText) {
    return strText.toStdString();
}

// A connect result that is not negative is the connect mode. A mode not listed gives an empty
// name, and slot_onConnectResult still treats the camera as connected.
QString ConnectTypeName(int iMode) {
    switch (iMode) {
    case pbase::PB_CONNECT_MODE_P2P:
        return QStringLiteral("P2P");
    case pbase::PB_CONNECT_MODE_RELAY:
        return QStringLiteral("RELAY");
    case pbase::PB_CONNECT_MODE_LAN:
        return QStringLiteral("LAN");
    case pbase::PB_CONNECT_MODE_TCP:
        return QStringLiteral("TCP");
    default:
        return QString();
    }
}

void Log(int iLevel, const char* szOperation, const char* szFormat, const QString& strValue = QString()) {
    const std::string source = std::string("CPBaseCameraStateMgr::") + szOperation;
    QZ_LOG(kLogName, iLevel, source, szFormat, qPrintable(strValue));
}

}  // namespace

I420Picture globalFramePicture(const pbase::PBMediaFrame& frame) {
    I420Picture picture;
    if (frame.picturePlanes(picture.planes, picture.lineSizes)) {
        picture.width = frame.width;
        picture.height = frame.height;
        picture.owner = frame.pictureOwner;
    }
    return picture;
}

// What counts as complete depends on the kind of device id. Kind 0 waits for the RAZ service's
// answer, which decides between RAZ and TUTK; kinds 1 and 2 need InitString and License as well,
// so the engine id that kind 2 has from the start is not enough; other kinds need the engine id
// alone.
bool STRU_PBASE_CAMERA_INFO::HasConnectInfo() const {
    if (m_strPBaseID.isEmpty()) {
        return false;
    }
    switch (m_iDeviceIdType) {
    case 0:
        return m_bRazAnswered;
    case 1:
    case 2:
        return !m_strInitString.isEmpty() && !m_strLicense.isEmpty();
    default:
        return true;
    }
}

QString STRU_PBASE_CAMERA_INFO::GetP2PTypeName() const {
    switch (m_iP2PType) {
    case pbase::PB_P2P_TYPE_RAZ:
        return QStringLiteral("Raz");
    case pbase::PB_P2P_TYPE_TUTK:
        return QStringLiteral("Tutk");
    default:
        return QString();
    }
}

CPBaseCameraStateMgr* CPBaseCameraStateMgr::GetInstance() {
    if (!g_pInstance) {
        CreateInstance(nullptr);
    }
    return g_pInstance;
}

// Has to run before the first GetInstance when a caller brings its own engine, as the assert
// admits one instance. With a null engine the constructor takes the library's own.
CPBaseCameraStateMgr* CPBaseCameraStateMgr::CreateInstance(pbase::PBase* pEngine) {
    Q_ASSERT(!g_pInstance);
    g_pInstance = new CPBaseCameraStateMgr(pEngine);
    globalSetCameraStateMgr(g_pInstance);
    return g_pInstance;
}

CPBaseCameraStateMgr::CPBaseCameraStateMgr(pbase::PBase* pEngine)
    : QObject(nullptr), m_pPBase(pEngine ? pEngine : pbase::PBase::getInstance(this)) {
    globalConfigureCameraEngine();
    m_pPBase->initialize();
    // A queued signal stores its arguments by type name, and Qt does not queue a type name it does
    // not know. The map is registered under both spellings, so that either form is found.
    qRegisterMetaType<QMap<QDateTime, uint>>("QMap<QDateTime, unsigned int>");
    qRegisterMetaType<QMap<QDateTime, uint>>("QMap<QDateTime,uint>");
    // Queued explicitly, so a slot runs after the engine's callback has returned, even if the
    // engine calls back on the main thread in the middle of a connect or start call.
    const auto queued = Qt::QueuedConnection;
    connect(this, &CPBaseCameraStateMgr::signal_onCameraState, this, &CPBaseCameraStateMgr::slot_onCameraState, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onPBError, this, &CPBaseCameraStateMgr::slot_onPBError, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onConnectResult, this, &CPBaseCameraStateMgr::slot_onConnectResult,
            queued);
    connect(this, &CPBaseCameraStateMgr::signal_IsCameraOff, this, &CPBaseCameraStateMgr::slot_IsCameraOff, queued);
    connect(this, &CPBaseCameraStateMgr::signal_OnResultCallAPI, this, &CPBaseCameraStateMgr::slot_OnResultCallAPI,
            queued);
    connect(this, &CPBaseCameraStateMgr::signal_PTZDirectionBorder, this,
            &CPBaseCameraStateMgr::slot_PTZDirectionBorder);
    connect(this, &CPBaseCameraStateMgr::signal_OnSetTFStatCur, this, &CPBaseCameraStateMgr::slot_OnSetTFStatCur);
    connect(this, &CPBaseCameraStateMgr::signal_OnGetVideoRecordInfo, this,
            &CPBaseCameraStateMgr::slot_OnGetVideoRecordInfo, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onResolutionLimited, this,
            &CPBaseCameraStateMgr::slot_onResolutionLimited, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onGetCameraVersion, this,
            &CPBaseCameraStateMgr::slot_onGetCameraVersion, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onLocalRecordError, this,
            &CPBaseCameraStateMgr::slot_onLocalRecordError, queued);
    connect(this, &CPBaseCameraStateMgr::signal_onLocalRecordDurationChanged, this,
            &CPBaseCameraStateMgr::slot_onLocalRecordDurationChanged, queued);
    m_razInfoCache.Load();
}

CPBaseCameraStateMgr::~CPBaseCameraStateMgr() = default;

int CPBaseCameraStateMgr::MapVideoQuality(int iQuality) {
    switch (iQuality) {
    case 2:
        return pbase::PB_VIDEO_QUALITY_SD;
    case 3:
        return pbase::PB_VIDEO_QUALITY_HD;
    default:
        return pbase::PB_VIDEO_QUALITY_AUTO;
    }
}

// The record stays owned by the map and is deleted when the camera leaves the device list or at
// UnInit, so a caller looks it up anew rather than keeping the pointer.
STRU_PBASE_CAMERA_INFO* CPBaseCameraStateMgr::GetCameraStateByDeviceID(const QString& strDeviceID) {
    const auto it = m_mapCameraState.find(strDeviceID);
    return it == m_mapCameraState.end() ? nullptr : it->second;
}

bool CPBaseCameraStateMgr::GetCameraP2PTypeName(const QString& strDeviceID, QString* pName) {
    const STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        return false;
    }
    *pName = pInfo->GetP2PTypeName();
    return true;
}

// Engine reports name a camera by its engine id, which is not the map key because it may arrive or
// change after the record is made. The scan returns the first match in device id order.
STRU_PBASE_CAMERA_INFO* CPBaseCameraStateMgr::GetCameraStateByPBaseID(const QString& strPBaseID) {
    for (const auto& entry : m_mapCameraState) {
        if (entry.second->m_strPBaseID == strPBaseID) {
            return entry.second;
        }
    }
    return nullptr;
}

// The item is a copy, but its pointers lead to the tile's live objects, so it is good for the
// current main-thread step and is not to be stored. A tile without a state record counts as not
// found, which lets callers use the state without a check.
bool CPBaseCameraStateMgr::FindTile(const QString& strDeviceID, STRU_CAMERASHOW_ITEM& item) {
    return CCameraShowMgr::GetInstance()->GetCameraShowItem(strDeviceID, item) && item.m_pPBaseCameraStateCur;
}

bool CPBaseCameraStateMgr::FindTileByPBaseID(const QString& strPBaseID, STRU_CAMERASHOW_ITEM& item) {
    return CCameraShowMgr::GetInstance()->GetCameraShowItemByPBaseID(Narrow(strPBaseID), item) &&
           item.m_pPBaseCameraStateCur;
}

// The decode thread finds a tile by the engine id in its state; until the id is there,
// onVideoFrameReadyForRender drops the camera's pictures.
void CPBaseCameraStateMgr::CopyPBaseIDToTile(STRU_PBASE_CAMERA_INFO* pInfo) {
    STRU_CAMERASHOW_ITEM item;
    if (FindTile(pInfo->m_strDeviceID, item)) {
        CCameraShowMgr::GetInstance()->SetPBaseCameraID(item.m_pPBaseCameraStateCur, Narrow(pInfo->m_strPBaseID));
    }
}

// ---- Device list -------------------------------------------------------------------------------------

void CPBaseCameraStateMgr::UpdateDeviceList() {
    // Works in two passes: the first adds new cameras and refreshes known ones, the second removes
    // records whose camera is no longer listed. A second run with the same list adds and removes
    // no record, but registers the complete cameras again.
    Q_ASSERT(QThread::currentThread() == thread());
    Log(enum_log_level_info, "UpdateDeviceList", "enter");
    ApplyAppP2PConfig();
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    for (const auto& entry : pSession->GetDeviceMap()) {
        const STRU_DEVICE_INFO& device = entry.second;
        STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(device.uid);
        if (!pInfo) {
            AddOneCameraThread(device.uid, device.credential, device.name, device.IsOwnModel36());
            continue;
        }
        // A password fetched from the service is not replaced by an empty credential of the list.
        if (!device.credential.isEmpty()) {
            pInfo->m_strPassword = device.credential;
        }
        RegisterIfComplete(pInfo);
    }
    for (auto it = m_mapCameraState.begin(); it != m_mapCameraState.end();) {
        if (pSession->IsDeviceExist(it->first)) {
            ++it;
            continue;
        }
        // The engine id is read from the record, so the session is closed before the record is
        // deleted. The erase then hands back the next position, which keeps the loop valid.
        STRU_PBASE_CAMERA_INFO* pInfo = it->second;
        pInfo->m_iEngineState = 0;
        m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
        delete pInfo;
        it = m_mapCameraState.erase(it);
    }
}

// The record is in the map before a fetch goes out, as a result is dropped when its camera has no
// record. Kind 2 uses its device id as engine id until the answer brings a DID; kind 1 has none
// until then; kind 0 leaves the p2p type open too. Other kinds fetch nothing here. A missing
// password is not asked for until a video start or a version question needs it.
void CPBaseCameraStateMgr::AddOneCameraThread(const QString& strDeviceID, const QString& strPassword,
                                              const QString& strName, bool bRegisterFlag) {
    QZ_LOG(kLogName, enum_log_level_info, "CPBaseCameraStateMgr::AddOneCameraThread", "DeviceID==%s, name=%s",
           qPrintable(strDeviceID), qPrintable(strName));
    auto* pInfo = new STRU_PBASE_CAMERA_INFO;
    pInfo->m_iDeviceIdType = globalGetDeviceIdType(strDeviceID);
    pInfo->m_strDeviceID = strDeviceID;
    pInfo->m_strPassword = strPassword;
    pInfo->m_bRegisterFlag = bRegisterFlag;
    m_mapCameraState[strDeviceID] = pInfo;
    switch (pInfo->m_iDeviceIdType) {
    case 2:
        pInfo->m_strPBaseID = strDeviceID;
        pInfo->m_iP2PType = pbase::PB_P2P_TYPE_RAZ;
        m_logicCameraThread.SendRequestGetRAZServerInfo(strDeviceID, 1);
        break;
    case 1:
        pInfo->m_iP2PType = pbase::PB_P2P_TYPE_RAZ;
        m_logicCameraThread.SendRequestGetRAZServerInfo(strDeviceID, 1);
        break;
    case 0:
        m_logicCameraThread.SendRequestGetRAZServerInfo(strDeviceID, 1);
        break;
    default:
        break;
    }
}

void CPBaseCameraStateMgr::RegisterCamera(STRU_PBASE_CAMERA_INFO* pInfo) {
    const std::string strPBaseID = Narrow(pInfo->m_strPBaseID);
    globalSetCameraAnswerP2PType(strPBaseID, pInfo->m_iP2PType);
    m_pPBase->registerCamera(strPBaseID, pInfo->m_iP2PType, kAccount, Narrow(pInfo->m_strPassword),
                             pInfo->m_bRegisterFlag, Narrow(pInfo->m_strInitString), Narrow(pInfo->m_strLicense));
}

// Password and connection data come from separate requests, in either order. Both result handlers
// call this, and the one that completes the pair gets true and may go on to connect.
bool CPBaseCameraStateMgr::RegisterIfComplete(STRU_PBASE_CAMERA_INFO* pInfo) {
    if (!pInfo->HasPassword() || !pInfo->HasConnectInfo()) {
        return false;
    }
    RegisterCamera(pInfo);
    return true;
}

void CPBaseCameraStateMgr::UnInit() {
    Log(enum_log_level_info, "UnInit", "enter");
    for (auto& entry : m_mapCameraState) {
        // Also ends the camera's questions still unanswered: their results are queued to this object now.
        m_pPBase->disconnectCamera(Narrow(entry.second->m_strPBaseID));
        delete entry.second;
    }
    m_mapCameraState.clear();
    // What the engine reported for these records and is still queued belongs to them: the records made next
    // (the next sign-in's, for the same cameras) never see it.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

// ---- Connection-data results --------------------------------------------------------------------------

void CPBaseCameraStateMgr::OnRazServerInfoResult(QString strDeviceID, bool bSuccess, int iCode, QString strDid,
                                                 QString strInitString, QString strLicense) {
    // Three outcomes: RAZ data to register and connect with, a kind 0 camera that turns out to be
    // TUTK, and a failure for kinds 1 and 2, which either ends in a message or falls back on the
    // cached data.
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        return;
    }
    // Set for a failed answer too: for kind 0 the question is settled either way, and
    // HasConnectInfo waits for just that.
    pInfo->m_bRazAnswered = true;
    STRU_CAMERASHOW_ITEM item;
    const bool bTile = FindTile(strDeviceID, item);

    if (bSuccess) {
        strLicense = strLicense.section(QLatin1Char(':'), 0, 0);
        // Kind 0 is left out of the cache, since the fallback at the end of this method serves
        // kinds 1 and 2.
        if (pInfo->m_iDeviceIdType != 0) {
            m_razInfoCache.SetRAZInfo(STRU_CAMERA_RAZ_INFO{strDeviceID, strDid, strLicense, strInitString});
        }
        pInfo->m_strLicense = strLicense;
        pInfo->m_strPBaseID = strDid;
        pInfo->m_strInitString = strInitString;
        pInfo->m_iP2PType = pbase::PB_P2P_TYPE_RAZ;
        if (!RegisterIfComplete(pInfo)) {
            return;
        }
        if (bTile) {
            CopyPBaseIDToTile(pInfo);
            ConnectOrStartVideo(pInfo, item.m_pPBaseCameraStateCur);
        } else if (pInfo->m_bVersionAwaited) {
            // The cloud page asked for the version while these data were on their way (the live view it took
            // over has closed): the question goes out once the camera is connected.
            CallPBConnectCamera(pInfo, 0);
        }
        return;
    }

    if (pInfo->m_iDeviceIdType == 0) {
        // A device id of no known kind that the RAZ service does not know is a TUTK camera.
        pInfo->m_iP2PType = pbase::PB_P2P_TYPE_TUTK;
        pInfo->m_strPBaseID = strDeviceID;
        RegisterCamera(pInfo);
        if (bTile) {
            CopyPBaseIDToTile(pInfo);
            ConnectOrStartVideo(pInfo, item.m_pPBaseCameraStateCur);
        } else {
            CallPBConnectCamera(pInfo, 0);
        }
        return;
    }
    if (pInfo->m_iDeviceIdType != 1 && pInfo->m_iDeviceIdType != 2) {
        return;
    }
    const bool bRazKind = pInfo->m_iDeviceIdType == 2;
    // Tells a service that holds nothing for this camera from one that gave no proper answer. Code
    // 20000 with both texts empty is the first and rules out the cached data; code -1, or 20000
    // with a DID but no InitString, is the second and may still connect with them.
    const bool bNoRazData = iCode == 20000 && strDid.isEmpty() && strInitString.isEmpty();
    const bool bCached = m_razInfoCache.HasRAZInfo(strDeviceID);
    if (bNoRazData) {
        if (bCached) {
            // The stored data are blanked so that a later service failure does not connect with
            // data the service no longer holds; the check for empty cached texts further down
            // stops such an entry.
            m_razInfoCache.UpdateRAZInfo(STRU_CAMERA_RAZ_INFO{strDeviceID, QString(), QString(), QString()});
        }
        if (bRazKind) {
            if (bTile) {
                NotifyError(strDeviceID, false, QStringLiteral("get tnpinfo fail"), DEF_PBASE_ERROR_NO_RAZINFO);
            }
            ShowRenewTip(strDeviceID, DEF_PBASE_ERROR_NO_RAZINFO, QString());
        } else {
            if (bTile && item.m_pCallBack) {
                item.m_pCallBack->OnAuthorizationFail(bCached);
            }
            ShowRenewTip(strDeviceID, DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE, QString());
        }
        return;
    }
    QString strCachedDid;
    QString strCachedLicense;
    QString strCachedInitString;
    if (!bCached || !m_razInfoCache.GetRAZInfo(strDeviceID, strCachedDid, strCachedLicense, strCachedInitString)) {
        if (bTile) {
            NotifyError(strDeviceID, false, QStringLiteral("get tnpinfo fail"), DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE);
        }
        ShowRenewTip(strDeviceID, bRazKind && !bTile ? DEF_PBASE_ERROR_NO_RAZINFO : DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE,
                     QString());
        return;
    }
    if (strCachedDid.isEmpty() || strCachedInitString.isEmpty() || strCachedLicense.isEmpty()) {
        ShowRenewTip(strDeviceID, DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE, QString());
        return;
    }
    // The service failed: the camera is reached with the data it gave last time.
    pInfo->m_strLicense = strCachedLicense.section(QLatin1Char(':'), 0, 0);
    pInfo->m_strPBaseID = strCachedDid;
    pInfo->m_strInitString = strCachedInitString;
    if (bTile) {
        CopyPBaseIDToTile(pInfo);
        if (RegisterIfComplete(pInfo)) {
            ConnectOrStartVideo(pInfo, item.m_pPBaseCameraStateCur);
        }
    } else if (RegisterIfComplete(pInfo)) {
        CallPBConnectCamera(pInfo, 0);
    }
}

void CPBaseCameraStateMgr::OnDevicePasswordResult(QString strDeviceID, bool bSuccess, QString strPassword) {
    // On success the record keeps the password even when connection data are missing;
    // OnRazServerInfoResult then goes on from there. Without a tile the camera is connected all
    // the same, as a version question may be waiting for it.
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        return;
    }
    STRU_CAMERASHOW_ITEM item;
    const bool bTile = FindTile(strDeviceID, item);
    if (bSuccess) {
        pInfo->m_strPassword = strPassword;
        if (RegisterIfComplete(pInfo)) {
            if (bTile) {
                ConnectOrStartVideo(pInfo, item.m_pPBaseCameraStateCur);
            } else {
                CallPBConnectCamera(pInfo, 0);
            }
        }
        return;
    }
    if (bTile) {
        NotifyError(strDeviceID, false, QStringLiteral("get password fail"), DEF_PBASE_ERROR_PASSWORD_UNAVAILABLE);
    }
    ShowRenewTip(strDeviceID, DEF_PBASE_ERROR_PASSWORD_UNAVAILABLE, QString());
}

// ---- Video ----------------------------------------------------------------------------------------------

void CPBaseCameraStateMgr::ContinueStart(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState,
                                         int iMaxTryCount) {
    // Sends for whatever is missing and goes straight on when nothing is. With both missing, two
    // fetches run side by side and the later result connects. pState may be null as long as
    // something is missing: UpdateCameraVersion passes null after it has dealt with the complete
    // case itself.
    const bool bPassword = pInfo->HasPassword();
    const bool bConnectInfo = pInfo->HasConnectInfo();
    if (bPassword && bConnectInfo) {
        ConnectOrStartVideo(pInfo, pState);
    } else if (bPassword) {
        m_logicCameraThread.SendRequestGetRAZServerInfo(pInfo->m_strDeviceID, iMaxTryCount);
    } else if (bConnectInfo) {
        m_logicCameraThread.SendRequestGetPassword(pInfo->m_strDeviceID, iMaxTryCount);
    } else {
        m_logicCameraThread.SendRequestGetRAZServerInfo(pInfo->m_strDeviceID, iMaxTryCount);
        m_logicCameraThread.SendRequestGetPassword(pInfo->m_strDeviceID, iMaxTryCount);
    }
}

// Begins live video afresh: the playback mode, asked position, pause, camera-off mark and retry
// count of whatever ran before are cleared. A leftover pause would make CallPBStartVideo return
// without a start.
void CPBaseCameraStateMgr::StartCameraVideo(STRU_PBASE_CAMERA_STATE* pState, int iQuality) {
    pState->m_bSDCardPlayback = false;
    AskPosition(pState, -1);
    pState->m_bCameraOff = false;
    pState->m_bPBErrorSeen = false;
    pState->m_iStartRetries = 0;
    pState->m_bPaused = false;
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        return;
    }
    pState->m_bVideoRequested = true;
    CCameraShowMgr::GetInstance()->SetPBaseCameraID(pState, Narrow(pInfo->m_strPBaseID));
    pInfo->m_iVideoQuality = iQuality;
    ContinueStart(pInfo, pState, kStartTryCount);
}

// Leaves the playback flag, the asked position and the last frame value alone, unlike
// StartCameraVideo, so an interrupted SD card playback goes on where it stopped.
void CPBaseCameraStateMgr::ReconnectCamera(STRU_PBASE_CAMERA_STATE* pState) {
    pState->m_bVideoRequested = true;
    pState->m_bCameraOff = false;
    pState->m_iStartRetries = 0;
    pState->m_bPaused = false;
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (pInfo) {
        ContinueStart(pInfo, pState, kStartTryCount);
    }
}

// Like ReconnectCamera, but on a new session. The connect result has to become idle first:
// CallPBConnectCamera sends nothing while it says connecting.
void CPBaseCameraStateMgr::ResetAndReconnectCamera(STRU_PBASE_CAMERA_STATE* pState) {
    pState->m_bVideoRequested = true;
    pState->m_bCameraOff = false;
    pState->m_iStartRetries = 0;
    pState->m_bPaused = false;
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        return;
    }
    m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_idle;
    ContinueStart(pInfo, pState, kStartTryCount);
}

// iTime is in seconds since the epoch. Clearing m_bVideoRequested keeps slot_OnResultCallAPI from
// asking for the camera information after this start. Nothing is fetched here, so the password and
// connection data have to be there already.
bool CPBaseCameraStateMgr::showVideoRecord(STRU_PBASE_CAMERA_STATE* pState, int iTime, int iQuality) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "showVideoRecord", "GetCameraStateByDeviceID error curid=%s", pState->m_strDeviceID);
        return false;
    }
    pState->m_bPaused = false;
    pState->m_bVideoRequested = false;
    pState->m_bSDCardPlayback = true;
    pState->m_i64FrameValue = iTime;
    // Frames of the stream being left keep writing the frame value: the position asked for is kept apart.
    AskPosition(pState, iTime);
    pInfo->m_iVideoQuality = iQuality;
    ConnectOrStartVideo(pInfo, pState);
    return true;
}

// Position and session change together under the lock, because the decode thread compares both
// when a picture comes. A position of -1 means none is asked for; a session of -1 means the start
// has not been answered yet.
void CPBaseCameraStateMgr::AskPosition(STRU_PBASE_CAMERA_STATE* pState, qint64 i64Position) {
    CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
    pShows->Lock();
    pState->m_i64AskedPosition = i64Position;
    pState->m_iAskedSession = -1;
    pShows->Unlock();
}

// Names the session whose first picture settles the asked position. Pictures of an earlier stream
// carry another session and leave the position in force.
void CPBaseCameraStateMgr::SetAskedSession(STRU_PBASE_CAMERA_STATE* pState, int iSession) {
    CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
    pShows->Lock();
    pState->m_iAskedSession = iSession;
    pShows->Unlock();
}

// When the camera is not connected this just sends the connect; slot_onConnectResult calls it
// again once the session is up, and the start goes out then.
void CPBaseCameraStateMgr::ConnectOrStartVideo(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState) {
    if (m_pPBase->isCameraConnected(Narrow(pInfo->m_strPBaseID))) {
        CallPBStartVideo(pInfo, pState);
    } else {
        CallPBConnectCamera(pInfo, 1);
    }
}

// Keeps to one connect at a time per camera. A single view that joins a connect already under way
// is told the connecting state from here, since no new connect is made for it.
void CPBaseCameraStateMgr::CallPBConnectCamera(STRU_PBASE_CAMERA_INFO* pInfo, int iFlag) {
    Log(enum_log_level_info, "CallPBConnectCamera", "PBaseID=%s",
        pInfo->m_strPBaseID + QStringLiteral(", connect result=%1").arg(int(pInfo->m_ePBaseConnectResult)));
    STRU_CAMERASHOW_ITEM item;
    const bool bTile = FindTile(pInfo->m_strDeviceID, item);
    if (pInfo->m_ePBaseConnectResult == enum_pbase_connect_connecting) {
        if (bTile && item.m_pUIOne && item.m_pCallBack) {
            item.m_pCallBack->OnCameraState(pInfo->m_strDeviceID, pbase::PB_CAMERA_STATE_CONNECTING);
        }
        return;
    }
    ApplyAppP2PConfig();
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_connecting;
    Log(enum_log_level_info, "CallPBConnectCamera", "connectCamera PBaseID=%s", pInfo->m_strPBaseID);
    const int iResult = m_pPBase->connectCamera(Narrow(pInfo->m_strPBaseID), iFlag != 0);
    if (iResult >= 0) {
        return;
    }
    // With a tile, DealPBError may connect again from inside this call. The nesting ends because
    // each try is counted: from a count of 0, three more connects are made and the next refusal is
    // reported. Without a tile the refused mark stays for ReconnectForVersion to read.
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_refused;
    if (bTile) {
        DealPBError(iResult, pInfo, item.m_pPBaseCameraStateCur);
    }
}

void CPBaseCameraStateMgr::CallPBStartVideo(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState) {
    Log(enum_log_level_info, "CallPBStartVideo", "PBaseID=%s",
        pInfo->m_strPBaseID + QStringLiteral(", start video result=%1").arg(int(pState->m_ePBaseStartVideoResult)));
    // A pause may come while the connect is still under way; the finished connect then starts
    // nothing.
    if (pState->m_bPaused) {
        return;
    }
    qint64 i64StartTime = 0;
    const qint64 i64Asked = pState->m_i64AskedPosition;
    // Playback starts at the asked position if one is open, else at the last frame's time, so a
    // restart after a failure resumes there. Live keeps 0.
    if (pState->m_bSDCardPlayback) {
        i64StartTime = i64Asked >= 0 ? i64Asked : pState->m_i64FrameValue.load();
        if (!globalIsCameraRecordTimeUTC(Narrow(pInfo->m_strPBaseID))) {
            // The camera counts in its wall-clock time: the same clock reading, taken as UTC.
            QDateTime local = QDateTime::fromSecsSinceEpoch(i64StartTime, Qt::LocalTime);
            // The clock reading is kept and its zone changed: in a zone two hours ahead of UTC,
            // 1000000 becomes 1007200.
            local.setTimeSpec(Qt::UTC);
            i64StartTime = local.toSecsSinceEpoch();
        }
    }
    // Example: starts at 100, 200 and 300 sent with no answer between them leave the count at 2,
    // so slot_OnResultCallAPI passes over two answers and acts on the third. Live starts carry 0,
    // so a second one sent meanwhile counts as the same start.
    if (pState->m_ePBaseStartVideoResult == enum_pbase_start_video_requested) {
        if (pState->m_i64RequestedStart == i64StartTime) {
            return;  // the same start is on its way
        }
        // The user asked for another position (or for live) before the last start was answered: the new
        // one goes out too, and the answers come back in order, so the earlier one's is passed over.
        ++pState->m_iSupersededStarts;
    } else {
        pState->m_iSupersededStarts = 0;
    }
    pState->m_ePBaseStartVideoResult = enum_pbase_start_video_requested;
    pState->m_i64RequestedStart = i64StartTime;
    // This start begins a session of its own: the position stays asked for until its answer names it.
    AskPosition(pState, i64Asked);
    int iQuality = pbase::PB_VIDEO_QUALITY_KEEP;
    // Once pictures have come, a restart keeps the quality the engine has. The recorded choice is
    // sent before the first picture or for a restored tile, and the single view's display is set
    // to match.
    if (!pState->m_bFrameSeen || pState->m_bRestored) {
        STRU_CAMERASHOW_ITEM item;
        if (FindTile(pInfo->m_strDeviceID, item) && item.m_pUIOne) {
            item.m_pUIOne->SetVideoQuality(pInfo->m_iVideoQuality);
        }
        iQuality = MapVideoQuality(pInfo->m_iVideoQuality);
    }
    const std::string strPBaseID = Narrow(pInfo->m_strPBaseID);
    const int iResult =
        pState->m_bSDCardPlayback
            ? m_pPBase->startVideo(strPBaseID, i64StartTime, iQuality, CCameraResultFunc::OnResultFuncStartVideo)
            : m_pPBase->startLiveVideo(strPBaseID, iQuality, CCameraResultFunc::OnResultFuncStartVideo);
    pState->m_bRestored = false;
    if (iResult < 0) {
        // Has to be set before DealPBError: left at requested, a retry with the same start time
        // would be taken for one already on its way and dropped.
        pState->m_ePBaseStartVideoResult = enum_pbase_start_video_refused;
        DealPBError(iResult, pInfo, pState);
    }
}

void CPBaseCameraStateMgr::PauseVideo(STRU_PBASE_CAMERA_STATE* pState) {
    Log(enum_log_level_info, "PauseVideo", "curid=%s", pState->m_strDeviceID);
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        QZ_LOG(kLogName, enum_log_level_error,
               "PauseVideo GetCameraStateByDeviceID error CPBaseCameraStateMgr::PauseVideo", "curid=%s",
               qPrintable(pState->m_strDeviceID));
        return;
    }
    // Stops the engine for a start that was sent, even one that failed later, and skips this when
    // nothing was sent or the engine refused it on the spot. The session stays connected.
    const int iStart = pState->m_ePBaseStartVideoResult;
    if (iStart == enum_pbase_start_video_requested || iStart == enum_pbase_start_video_started ||
        iStart == enum_pbase_start_video_failed) {
        m_pPBase->stopVideo(Narrow(pInfo->m_strPBaseID));
    }
    // From here on, an answer to a start still on its way is ignored by slot_OnResultCallAPI,
    // which acts on a requested start alone.
    pState->m_ePBaseStartVideoResult = enum_pbase_start_video_none;
    STRU_CAMERASHOW_ITEM item;
    if (FindTile(pState->m_strDeviceID, item) && item.m_pCallBack) {
        item.m_pCallBack->OnResultCallAPI(pState->m_strDeviceID, DEF_PBASE_API_PAUSE_VIDEO, true, 0);
    }
    pState->m_bPaused = true;
}

void CPBaseCameraStateMgr::StopVideo(STRU_PBASE_CAMERA_STATE* pState) {
    Log(enum_log_level_info, "StopVideo", "curid=%s", pState->m_strDeviceID);
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        return;
    }
    m_pPBase->stopVideo(Narrow(pInfo->m_strPBaseID));
    m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
    // With the id gone, pictures still on their way find no tile. The record keeps its own id for
    // the next start.
    CCameraShowMgr::GetInstance()->SetPBaseCameraID(pState, std::string());
    pState->m_ePBaseStartVideoResult = enum_pbase_start_video_none;
}

void CPBaseCameraStateMgr::DisConnectCurDevice(QString strDeviceID) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "DisConnectCurDevice", "GetCameraStateByPBaseID fail curid==%s", strDeviceID);
        return;
    }
    m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
    // Without this, a connect cut short would stay marked as connecting, and the next
    // CallPBConnectCamera would send nothing.
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_idle;
}

void CPBaseCameraStateMgr::SetVideoResolution(QString strDeviceID, int iQuality) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        return;
    }
    pInfo->m_iVideoQuality = iQuality;
    m_pPBase->setVideoResolution(Narrow(pInfo->m_strPBaseID), MapVideoQuality(iQuality),
                                 CCameraResultFunc::OnSetVideoResulotionResultFunc);
}

void CPBaseCameraStateMgr::SetPlaybackSpeed(STRU_PBASE_CAMERA_STATE* pState, int iSpeed) {
    m_pPBase->setPlaybackSpeed(pState->m_strPBaseCameraID, uint32_t(iSpeed),
                               CCameraResultFunc::OnSetPlaybackSpeedResultFunc);
}

// ---- Sound ----------------------------------------------------------------------------------------------

void CPBaseCameraStateMgr::StartListen(STRU_PBASE_CAMERA_STATE* pState) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (pInfo && !pState->m_bListening) {
        m_pPBase->startAudio(Narrow(pInfo->m_strPBaseID), CCameraResultFunc::OnResultFuncStartListen);
    }
}

void CPBaseCameraStateMgr::StopListen(STRU_PBASE_CAMERA_STATE* pState) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        return;
    }
    pState->m_bListening = false;
    m_pPBase->stopAudio(Narrow(pInfo->m_strPBaseID));
    STRU_CAMERASHOW_ITEM item;
    if (FindTile(pState->m_strDeviceID, item) && item.m_pCallBack) {
        item.m_pCallBack->OnResultCallAPI(pState->m_strDeviceID, DEF_PBASE_API_STOP_LISTEN, true, 0);
    }
}

void CPBaseCameraStateMgr::StartTalk(STRU_PBASE_CAMERA_STATE* pState, int iTalkMode) {
    m_pPBase->startTalk(pState->m_strPBaseCameraID, kTalkChannel, uint8_t(iTalkMode), nullptr);
}

void CPBaseCameraStateMgr::StopTalk(STRU_PBASE_CAMERA_STATE* pState) {
    m_pPBase->stopTalk(pState->m_strPBaseCameraID);
}

void CPBaseCameraStateMgr::SendTalkAudio(double dTimestamp, const char* pData, int iLength) {
    m_pPBase->sendTalkAudio(dTimestamp, pData, iLength);
}

pbase::PBAudioFrame* CPBaseCameraStateMgr::GetAudioFrame(std::string strPBaseID) {
    return m_pPBase->getAudioFrame(strPBaseID);
}

// ---- Camera control and information ---------------------------------------------------------------------

void CPBaseCameraStateMgr::ctrlPTZDirection(QString strDeviceID, int iDirection) {
    Log(enum_log_level_info, "ctrlPTZDirection", "enter");
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "ctrlPTZDirection", "GetCameraStateByDeviceID error ");
        return;
    }
    m_pPBase->ctrlPTZDirection(Narrow(pInfo->m_strPBaseID), uint32_t(iDirection), 0, nullptr);
}

void CPBaseCameraStateMgr::stopCtrlPTZDirection(QString strDeviceID) {
    Log(enum_log_level_info, "stopCtrlPTZDirection", "enter");
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "stopCtrlPTZDirection", "GetCameraStateByDeviceID error curid=%s", strDeviceID);
        return;
    }
    m_pPBase->stopPTZ(Narrow(pInfo->m_strPBaseID), nullptr);
}

void CPBaseCameraStateMgr::UpdateCurVideoRecordInfo(STRU_PBASE_CAMERA_STATE* pState) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(pState->m_strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "UpdateCurVideoRecordInfo", "GetCameraStateByDeviceID fail");
        return;
    }
    m_pPBase->getVideoRecordList(Narrow(pInfo->m_strPBaseID), CCameraResultFunc::OnGetVideoRecordInfoFunc);
}

// True means the version is known or has been asked for: strVersion is filled when the record
// already has it, otherwise the answer goes out later through ShowRenewTip. False means the camera
// has no record.
bool CPBaseCameraStateMgr::UpdateCameraVersion(QString strDeviceID, QString& strVersion) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByDeviceID(strDeviceID);
    if (!pInfo) {
        Log(enum_log_level_error, "UpdateCameraVersion", "GetCameraStateByPBaseID fail deviceid==%s", strDeviceID);
        return false;
    }
    if (!pInfo->m_strFirmwareVersion.isEmpty()) {
        strVersion = pInfo->m_strFirmwareVersion;
        return true;
    }
    // While this is set, RAZ data that arrive lead to a connect even without a tile, and a connect
    // broken off by this side is made again. The reconnect count starts anew for each question.
    pInfo->m_bVersionAwaited = true;
    pInfo->m_iVersionReconnects = 0;
    if (m_pPBase->isCameraConnected(Narrow(pInfo->m_strPBaseID))) {
        m_pPBase->getCameraVersion(Narrow(pInfo->m_strPBaseID), CCameraResultFunc::OnGetCameraVersionResultFunc);
    } else if (pInfo->HasPassword() && pInfo->HasConnectInfo()) {
        CallPBConnectCamera(pInfo, 0);
    } else {
        ContinueStart(pInfo, nullptr, kVersionTryCount);
    }
    return true;
}

void CPBaseCameraStateMgr::StartLocalRecord(STRU_PBASE_CAMERA_STATE* pState, QString strPath) {
    m_pPBase->startLocalRecord(pState->m_strPBaseCameraID, strPath.toUtf8().constData(), this);
}

bool CPBaseCameraStateMgr::StopLocalRecord(STRU_PBASE_CAMERA_STATE* pState) {
    return m_pPBase->stopLocalRecord(pState->m_strPBaseCameraID);
}

void CPBaseCameraStateMgr::SetResolutionPolicy(const STRU_APP_P2P_CONFIG& policy) {
    // Twelve numbers: normal rate, peak rate, then up to five pairs of start and end in seconds
    // since midnight. A second period from 19:30 to 22:00 puts 70200 in values[4] and 79200 in
    // values[5]. Unused pairs stay 0, periods past the fifth are left out, and an invalid policy
    // sends twelve zeros.
    int values[12] = {};
    if (policy.valid) {
        values[0] = policy.normal_rate;
        values[1] = policy.peak_rate;
        for (int i = 0; i < policy.peak_periods.size() && i < 5; ++i) {
            const STRU_APP_P2P_PERIOD& period = policy.peak_periods[i];
            values[2 + 2 * i] = period.start.hour() * 3600 + period.start.minute() * 60 + period.start.second();
            values[3 + 2 * i] = period.end.hour() * 3600 + period.end.minute() * 60 + period.end.second();
        }
    }
    m_pPBase->setResolutionPolicy(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                  values[7], values[8], values[9], values[10], values[11]);
}

void CPBaseCameraStateMgr::ApplyAppP2PConfig() {
    // The app configuration may arrive after the device list: the newest policy goes to the engine before
    // the next session starts.
    const STRU_APP_P2P_CONFIG config = globalGetAppP2PConfig();
    // Compares position by position, so the same periods in another order count as a new policy
    // and are sent.
    const auto samePeriods = [](const STRU_APP_P2P_CONFIG& a, const STRU_APP_P2P_CONFIG& b) {
        if (a.peak_periods.size() != b.peak_periods.size()) {
            return false;
        }
        for (int i = 0; i < a.peak_periods.size(); ++i) {
            if (a.peak_periods[i].start != b.peak_periods[i].start || a.peak_periods[i].end != b.peak_periods[i].end) {
                return false;
            }
        }
        return true;
    };
    // m_bPolicyApplied makes the first call send the policy even when it equals the initial
    // m_stAppliedPolicy. Later calls, made again before each connect, cost no more than the
    // comparison while nothing has changed.
    if (m_bPolicyApplied && config.valid == m_stAppliedPolicy.valid &&
        config.normal_rate == m_stAppliedPolicy.normal_rate && config.peak_rate == m_stAppliedPolicy.peak_rate &&
        samePeriods(config, m_stAppliedPolicy)) {
        return;
    }
    SetResolutionPolicy(config);
    m_stAppliedPolicy = config;
    m_bPolicyApplied = true;
}

// ---- Failures -------------------------------------------------------------------------------------------

bool CPBaseCameraStateMgr::DealPBError(int iCode, STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState) {
    // Drops the session first, so a retry begins with a new connect, then sorts the code: password
    // refused, camera offline, final, or worth another try. Returns true when it has tried again
    // itself; false covers a report, a password fetch and a wait for one. Codes of 0 and above are
    // no failures.
    if (iCode >= 0 || !pInfo || !pState) {
        return false;
    }
    m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_idle;
    const QString strText = QStringLiteral("onPBError return %1").arg(iCode);
    const QString& strDeviceID = pInfo->m_strDeviceID;
    switch (iCode) {
    case -20009:
    case -3030:
        // The camera refused the password.
        if (m_logicCameraThread.IsPasswordRequestPending(strDeviceID)) {
            return false;
        }
        // The refused password is forgotten, or HasPassword would let it be used again.
        // OnDevicePasswordResult resumes the start once a new one is here.
        pInfo->m_strPassword.clear();
        if (pState->m_iStartRetries < kMaxStartRetries) {
            ++pState->m_iStartRetries;
            m_logicCameraThread.SendRequestGetPassword(strDeviceID, kStartTryCount);
        } else {
            NotifyError(strDeviceID, false, strText, iCode);
        }
        return false;
    case -3006:
    case -90:
    case -19:
        // Raising the count to the limit sends a later failure of this start straight to the tile,
        // with no further retry.
        pState->m_iStartRetries = kMaxStartRetries;
        NotifyError(strDeviceID, true, strText, iCode);
        return false;
    case -3029:
    case -48:
    case -3100:
    case -3101:
    case pbase::PB_ERROR_MEDIA_UNAVAILABLE:  // a retry would find the media libraries missing again
        pState->m_iStartRetries = kMaxStartRetries;
        NotifyError(strDeviceID, false, strText, iCode);
        return false;
    default:
        // From a count of 0 this tries again after the first, second and third failure and reports
        // the fourth. A new start or reconnect, or a picture that follows an engine error, sets
        // the count back to 0.
        if (pState->m_iStartRetries < kMaxStartRetries) {
            ++pState->m_iStartRetries;
            ConnectOrStartVideo(pInfo, pState);
            return true;
        }
        NotifyError(strDeviceID, false, strText, iCode);
        return false;
    }
}

void CPBaseCameraStateMgr::NotifyError(const QString& strDeviceID, bool bOffline, const QString&, int iCode) {
    QZ_LOG(kLogName, enum_log_level_info, "CPBaseCameraStateMgr::NotifyError", "cameraid=%s, isoffline=%s, code=%d",
           qPrintable(strDeviceID), bOffline ? "true" : "false", iCode);
    STRU_CAMERASHOW_ITEM item;
    if (FindTile(strDeviceID, item) && item.m_pCallBack) {
        item.m_pCallBack->OnConnectFail(strDeviceID, bOffline, iCode);
    }
}

void CPBaseCameraStateMgr::ShowRenewTip(const QString& strDeviceID, int iCode, const QString& strVersion) {
    // Does nothing while no cloud-storage interface is registered. Failures come this way too,
    // with their code and often an empty version.
    if (auto* pCloud =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
        pCloud->ShowRenewTip(strDeviceID, iCode, strVersion);
    }
}

// ---- Engine callbacks (engine threads) -------------------------------------------------------------------

void CPBaseCameraStateMgr::onCameraState(const std::string& cameraID, int state) {
    // Engine thread: touches no record and just passes copies on. The slot looks the record up on
    // the main thread, where it may be gone by then.
    QZ_LOG(kLogName, enum_log_level_info, "CPBaseCameraStateMgr::onCameraState", "PBaseID=%s, state=%d",
           cameraID.c_str(), state);
    emit signal_onCameraState(QString::fromStdString(cameraID), state);
}

void CPBaseCameraStateMgr::onPBError(const std::string& cameraID, int errorCode) {
    QZ_LOG(kLogName, enum_log_level_info, "CPBaseCameraStateMgr::onPBError", "cameraID=%s, errorCode=%d",
           cameraID.c_str(), errorCode);
    emit signal_onPBError(QString::fromStdString(cameraID), errorCode);
}

void CPBaseCameraStateMgr::onConnectResult(const std::string& cameraID, int result, bool doConnect) {
    QZ_LOG(kLogName, enum_log_level_info, "CPBaseCameraStateMgr::onConnectResult",
           "cameraID=%s, result=%d, , doConnect=%s", cameraID.c_str(), result, doConnect ? "true" : "false");
    emit signal_onConnectResult(QString::fromStdString(cameraID), result, doConnect);
}

void CPBaseCameraStateMgr::onVideoFrameReadyForRender(pbase::PBMediaFrame* frame) {
    CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
    pShows->Lock();
    STRU_CAMERASHOW_ITEM item;
    if (frame && pShows->GetCameraShowItemByPBaseID(frame->cameraID, item) && item.m_pPBaseCameraStateCur) {
        STRU_PBASE_CAMERA_STATE* pState = item.m_pPBaseCameraStateCur;
        pState->m_i64FrameValue = frame->timestamp;
        if (pState->m_i64AskedPosition >= 0 && frame->sessionCount == pState->m_iAskedSession) {
            // The stream the position was asked for has begun: restarts go on from its frames.
            pState->m_i64AskedPosition = -1;
        }
        // The exchange tests and clears the mark in one step. The first picture after an error
        // shows that the camera works again, and gives the next failure a full set of retries.
        if (pState->m_bPBErrorSeen.exchange(false)) {
            Log(enum_log_level_info, "onVideoFrameReadyForRender", "get video after pberror(curid=%s)",
                pState->m_strDeviceID);
            pState->m_iStartRetries = 0;
        }
        // Reports a border when its flag goes from 0 to 1, not while it stays set: the values 0,
        // 1, 1, 0, 1 give two reports. Both old values are replaced before the test, so an edge is
        // seen once. Emitted from an engine thread, the signals are queued and run no slot under
        // the lock.
        const int iOldX = pState->m_iPTZBorderX.exchange(frame->frameBit5);
        const int iOldY = pState->m_iPTZBorderY.exchange(frame->frameBit4);
        if (frame->frameBit5 == 1 && iOldX == 0) {
            emit signal_PTZDirectionBorder(pState->m_strDeviceID, true);
        } else if (frame->frameBit4 == 1 && iOldY == 0) {
            emit signal_PTZDirectionBorder(pState->m_strDeviceID, false);
        }
        if (item.m_pCallBack) {
            item.m_pCallBack->OnVideoFrame(frame);
        }
        // Set after the delivery, so during the first picture's callback the flag is still false.
        pState->m_bFrameSeen = true;
    }
    pShows->Unlock();
}

void CPBaseCameraStateMgr::onVoiceEngineEvent(int) {}

void CPBaseCameraStateMgr::onResolutionLimited(const std::string& cameraID) {
    emit signal_onResolutionLimited(QString::fromStdString(cameraID));
}

void CPBaseCameraStateMgr::onLocalRecordError(const std::string& cameraID) {
    emit signal_onLocalRecordError(QString::fromStdString(cameraID));
}

void CPBaseCameraStateMgr::onLocalRecordDuration(const std::string& cameraID, int64_t seconds) {
    emit signal_onLocalRecordDurationChanged(QString::fromStdString(cameraID), static_cast<long long>(seconds));
}

void CPBaseCameraStateMgr::SetIsCameraOff(QString strPBaseID, bool bOff) {
    Log(enum_log_level_info, "SetIsCameraOff", "PBaseID=%s", strPBaseID + QStringLiteral(", off=%1").arg(bOff));
    emit signal_IsCameraOff(strPBaseID, bOff);
}

void CPBaseCameraStateMgr::OnResultCallAPI(QString strPBaseID, int iType, int iResult, int iSession) {
    Log(enum_log_level_info, "OnResultCallAPI", "PBaseID=%s",
        strPBaseID + QStringLiteral(", type=%1, result=%2, session=%3").arg(iType).arg(iResult).arg(iSession));
    emit signal_OnResultCallAPI(strPBaseID, iType, iResult, iSession);
}

// ---- Slots (main thread) ----------------------------------------------------------------------------------

void CPBaseCameraStateMgr::slot_onCameraState(QString strPBaseID, int iState) {
    Log(enum_log_level_info, "slot_onCameraState", "PBaseID=%s", strPBaseID + QStringLiteral(", state=%1").arg(iState));
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByPBaseID(strPBaseID);
    if (!pInfo) {
        Log(enum_log_level_error, "slot_onCameraState", "GetCameraStateByDeviceID fail PBaseID=%s", strPBaseID);
        return;
    }
    // Recorded even without a tile. The tile is not told while its camera is marked off, so a
    // state report does not follow on the OnCameraOff notice.
    pInfo->m_iEngineState = iState;
    STRU_CAMERASHOW_ITEM item;
    if (FindTileByPBaseID(strPBaseID, item) && !item.m_pPBaseCameraStateCur->m_bCameraOff && item.m_pCallBack) {
        item.m_pCallBack->OnCameraState(pInfo->m_strDeviceID, iState);
    }
}

void CPBaseCameraStateMgr::slot_onPBError(QString strPBaseID, int iCode) {
    Log(enum_log_level_info, "slot_onPBError", "PBaseID=%s", strPBaseID + QStringLiteral(", code=%1").arg(iCode));
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByPBaseID(strPBaseID);
    // During a connect the failure arrives through slot_onConnectResult; acting here as well would
    // count it twice.
    if (!pInfo || pInfo->m_ePBaseConnectResult == enum_pbase_connect_connecting) {
        return;
    }
    STRU_CAMERASHOW_ITEM item;
    if (FindTileByPBaseID(strPBaseID, item)) {
        STRU_PBASE_CAMERA_STATE* pState = item.m_pPBaseCameraStateCur;
        pState->m_bVideoRequested = true;
        pState->m_bPBErrorSeen = true;
        // A start still waiting for its answer gets its failure through slot_OnResultCallAPI, so
        // it is not handled here a second time.
        if (pState->m_ePBaseStartVideoResult != enum_pbase_start_video_requested) {
            DealPBError(iCode, pInfo, pState);
        }
        return;
    }
    // No tile is there to show the error or to retry for, so the session is closed and the record
    // made ready for a new connect.
    m_pPBase->disconnectCamera(Narrow(pInfo->m_strPBaseID));
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_idle;
}

// bDoConnect is false when the session was already up: no connect was made, so none is reported.
void CPBaseCameraStateMgr::slot_onConnectResult(QString strPBaseID, int iResult, bool bDoConnect) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByPBaseID(strPBaseID);
    if (!pInfo) {
        return;
    }
    STRU_CAMERASHOW_ITEM item;
    const bool bTile = FindTileByPBaseID(strPBaseID, item);
    if (iResult < 0) {
        pInfo->m_ePBaseConnectResult = enum_pbase_connect_failed;
        if (bDoConnect) {
            CQZClientDAMgr::Instance()->AddDeviceConnectResult(pInfo->m_strDeviceID, false, QString(),
                                                               QString::number(iResult));
        }
        if (bTile) {
            DealPBError(iResult, pInfo, item.m_pPBaseCameraStateCur);
        }
        // A connect broken off by this side's own disconnect says nothing about the camera.
        if (iResult != PPPP_ERROR_CONNECT_BREAK || !ReconnectForVersion(pInfo, iResult)) {
            // Reached when the connect failed for another reason, or was broken off with no
            // version awaited. A pending version question ends here with the failure code.
            pInfo->m_bVersionAwaited = false;
            ShowRenewTip(pInfo->m_strDeviceID, iResult, QString());
        }
        return;
    }
    pInfo->m_strConnectType = ConnectTypeName(iResult);
    pInfo->m_ePBaseConnectResult = enum_pbase_connect_connected;
    if (bTile) {
        item.m_pPBaseCameraStateCur->m_strConnectType = pInfo->m_strConnectType;
        item.m_pPBaseCameraStateCur->m_iP2PType = pInfo->m_iP2PType;
        ConnectOrStartVideo(pInfo, item.m_pPBaseCameraStateCur);
    }
    CQZClientDAMgr::Instance()->SetVideoShowConnectType(pInfo->m_strDeviceID, pInfo->m_strConnectType);
    if (bDoConnect) {
        CQZClientDAMgr::Instance()->AddDeviceConnectResult(pInfo->m_strDeviceID, true, pInfo->m_strConnectType,
                                                           QString());
    }
    if (pInfo->m_strFirmwareVersion.isEmpty()) {
        // A session that this side closed again before this result came would never answer the request.
        if (!pInfo->m_bVersionAwaited || m_pPBase->isCameraConnected(Narrow(pInfo->m_strPBaseID))) {
            // An unknown version is asked for even when nobody awaits it, so that
            // UpdateCameraVersion can later answer from the record.
            m_pPBase->getCameraVersion(Narrow(pInfo->m_strPBaseID), CCameraResultFunc::OnGetCameraVersionResultFunc);
        } else {
            pInfo->m_ePBaseConnectResult = enum_pbase_connect_idle;
            ReconnectForVersion(pInfo, PPPP_ERROR_CONNECT_BREAK);
        }
    }
}

// Returns false when no version is awaited, and true when the question is settled or a new connect
// is in hand. With kVersionReconnects at 2, the first and second broken connects are made again
// and the third ends the wait with a tip.
bool CPBaseCameraStateMgr::ReconnectForVersion(STRU_PBASE_CAMERA_INFO* pInfo, int iCode) {
    if (!pInfo->m_bVersionAwaited) {
        return false;
    }
    if (pInfo->m_iVersionReconnects >= kVersionReconnects) {
        pInfo->m_bVersionAwaited = false;
        ShowRenewTip(pInfo->m_strDeviceID, iCode, QString());
        return true;
    }
    ++pInfo->m_iVersionReconnects;
    Log(enum_log_level_info, "ReconnectForVersion", "deviceid==%s", pInfo->m_strDeviceID);
    CallPBConnectCamera(pInfo, 0);
    // A connect refused on the spot is not waited for: the version question ends here.
    if (pInfo->m_ePBaseConnectResult == enum_pbase_connect_refused) {
        pInfo->m_bVersionAwaited = false;
        ShowRenewTip(pInfo->m_strDeviceID, iCode, QString());
    }
    return true;
}

void CPBaseCameraStateMgr::slot_IsCameraOff(QString strPBaseID, bool bOff) {
    STRU_CAMERASHOW_ITEM item;
    if (!FindTileByPBaseID(strPBaseID, item)) {
        return;
    }
    // Switching back on just clears the mark; engine states reach the tile again from then on.
    item.m_pPBaseCameraStateCur->m_bCameraOff = bOff;
    if (bOff && item.m_pCallBack) {
        item.m_pCallBack->OnCameraOff(item.m_pPBaseCameraStateCur->m_strDeviceID);
    }
}

void CPBaseCameraStateMgr::slot_OnResultCallAPI(QString strPBaseID, int iType, int iCode, int iSession) {
    STRU_CAMERASHOW_ITEM item;
    if (!FindTileByPBaseID(strPBaseID, item)) {
        return;
    }
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByPBaseID(strPBaseID);
    if (!pInfo) {
        Log(enum_log_level_error, "slot_OnResultCallAPI", "GetCameraStateByPBaseID fail PBaseID=%s", strPBaseID);
        return;
    }
    STRU_PBASE_CAMERA_STATE* pState = item.m_pPBaseCameraStateCur;
    const QString& strDeviceID = pInfo->m_strDeviceID;
    if (iType == DEF_PBASE_API_START_VIDEO) {
        // An answer that comes after a pause or stop finds no requested start and is ignored.
        if (pState->m_ePBaseStartVideoResult != enum_pbase_start_video_requested) {
            return;
        }
        if (pState->m_iSupersededStarts > 0) {
            --pState->m_iSupersededStarts;
            return;
        }
        Log(enum_log_level_info, "slot_OnResultCallAPI", "PBaseID=%s",
            strPBaseID + QStringLiteral(", start video result=%1").arg(int(pState->m_ePBaseStartVideoResult)));
        // A failure is kept from the tile while retries remain, as DealPBError below may be about
        // to try again.
        if (item.m_pCallBack && (iCode >= 0 || pState->m_iStartRetries >= kMaxStartRetries)) {
            item.m_pCallBack->OnResultCallAPI(strDeviceID, DEF_PBASE_API_START_VIDEO, iCode >= 0, iCode);
        }
        if (iCode >= 0) {
            SetAskedSession(pState, iSession);
            if (pState->m_bVideoRequested) {
                globalSetCameraAnswerModel(Narrow(strPBaseID), item.m_stDeviceInfo.model.toInt());
                m_pPBase->getCameraInfo(Narrow(strPBaseID), CCameraResultFunc::OnGetCameraInfoResultFunc);
            }
            pState->m_ePBaseStartVideoResult = enum_pbase_start_video_started;
        } else {
            // Changed from requested before DealPBError, as for a refused start in
            // CallPBStartVideo: the retry may carry the same start time.
            pState->m_ePBaseStartVideoResult = enum_pbase_start_video_failed;
            DealPBError(iCode, pInfo, pState);
        }
    } else if (iType == DEF_PBASE_API_START_LISTEN) {
        if (iCode >= 0) {
            pState->m_bListening = true;
        }
        if (item.m_pCallBack) {
            item.m_pCallBack->OnResultCallAPI(strDeviceID, DEF_PBASE_API_START_LISTEN, iCode >= 0, iCode);
        }
    }
}

void CPBaseCameraStateMgr::slot_PTZDirectionBorder(QString strDeviceID, bool) {
    STRU_CAMERASHOW_ITEM item;
    if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strDeviceID, item)) {
        return;
    }
    const QString strTip = tr("This is as far as I can go!");
    // The border matters while the user is moving the camera from this tile: the single view is
    // asked through its direction pad, a grid cell directly.
    if (item.m_bSingle) {
        if (!item.m_pUIOne) {
            return;
        }
        auto* pPad = dynamic_cast<IUICameraPTZDirection*>(item.m_pUIOne->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ));
        if (pPad && pPad->IsMoving()) {
            item.m_pUIOne->ShowCommonTip(strTip, 3000);
        }
    } else if (item.m_pUIGroupItem && item.m_pUIGroupItem->IsPTZMoving()) {
        item.m_pUIGroupItem->ShowCommonTip(strTip);
    }
}

void CPBaseCameraStateMgr::slot_OnSetTFStatCur(QString strPBaseID, char cTFStat) {
    STRU_CAMERASHOW_ITEM item;
    if (!FindTileByPBaseID(strPBaseID, item)) {
        return;
    }
    item.m_pPBaseCameraStateCur->m_cTFState = static_cast<unsigned char>(cTFStat);
    // For state 5 the tile hears 0 at once. Other states ask for the recording list first, and
    // slot_OnGetVideoRecordInfo then reports 1 for an empty list or 2 for one with spans.
    if (static_cast<unsigned char>(cTFStat) == 5) {
        if (item.m_pCallBack) {
            item.m_pCallBack->OnSetTFStat(0);
        }
    } else {
        UpdateCurVideoRecordInfo(item.m_pPBaseCameraStateCur);
    }
}

void CPBaseCameraStateMgr::slot_OnGetVideoRecordInfo(QString strPBaseID, QMap<QDateTime, uint> mapSpans, bool bEnd) {
    STRU_CAMERASHOW_ITEM item;
    if (!FindTileByPBaseID(strPBaseID, item)) {
        return;
    }
    // Each part of the list goes to the single view as it comes. The tile's state is reported with
    // the last part and judged by the spans in that call.
    if (item.m_bSingle && item.m_pLogicOne && item.m_pUIOne) {
        item.m_pUIOne->SetSDCardRecordInfo(mapSpans, bEnd);
    }
    if (bEnd && item.m_pCallBack) {
        item.m_pCallBack->OnSetTFStat(mapSpans.isEmpty() ? 1 : 2);
    }
}

void CPBaseCameraStateMgr::slot_onResolutionLimited(QString strPBaseID) {
    STRU_CAMERASHOW_ITEM item;
    if (FindTileByPBaseID(strPBaseID, item) && item.m_pUIOne) {
        item.m_pUIOne->ShowCommonTip(tr("Video quality will be lowered because the network is busy"), 3000);
    }
}

void CPBaseCameraStateMgr::slot_onGetCameraVersion(int iResult, QString strPBaseID, QString strVersion) {
    STRU_PBASE_CAMERA_INFO* pInfo = GetCameraStateByPBaseID(strPBaseID);
    if (!pInfo) {
        Log(enum_log_level_error, "slot_onGetCameraVersion", "GetCameraStateByPBaseID fail pbaseid==%s", strPBaseID);
        return;
    }
    // A failure or an empty text leaves the record without a new version, so a later connect or
    // UpdateCameraVersion can ask again. The tip goes out in either case and ends the wait.
    if (iResult >= 0 && !strVersion.isEmpty()) {
        pInfo->m_strFirmwareVersion = strVersion;
    }
    pInfo->m_bVersionAwaited = false;
    ShowRenewTip(pInfo->m_strDeviceID, iResult, strVersion);
}

// A recording whose tile has closed reports to nobody: its errors and durations are dropped when
// the engine id finds no tile.
void CPBaseCameraStateMgr::slot_onLocalRecordError(QString strPBaseID) {
    STRU_CAMERASHOW_ITEM item;
    if (FindTileByPBaseID(strPBaseID, item) && item.m_pCallBack) {
        item.m_pCallBack->OnLocalRecordError();
    }
}

void CPBaseCameraStateMgr::slot_onLocalRecordDurationChanged(QString strPBaseID, long long i64Duration) {
    STRU_CAMERASHOW_ITEM item;
    if (FindTileByPBaseID(strPBaseID, item) && item.m_pCallBack) {
        item.m_pCallBack->OnLocalRecordDurationChanged(i64Duration);
    }
}
