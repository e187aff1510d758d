#pragma once
// The one bridge between the application and the camera engine (pbase::PBase). It keeps a record of every
// camera of the signed-in account, gets the connection data a camera needs (through CLogicCameraThread),
// registers the cameras with the engine, turns the tiles' requests into engine calls, retries failed
// connects and starts a bounded number of times, and reports final failures to the tile.
//
// Engine callbacks arrive on engine threads; each (but the picture) is re-emitted as a signal connected to
// a slot of this object with a queued connection, so every record and tile is touched on the main thread
// only. Pictures go straight to the tile on the camera's decode thread, under the show manager's lock.

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <string>

#include "CameraShowItem.h"
#include "LogicCameraThread.h"
#include "PBase.h"
#include "cache/CameraRAZInfoCache.h"
#include "interface/ICameraShowMgr.h"
#include "session/DeviceInfo.h"

// Failure codes the manager makes itself.
#define DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE -100000
#define DEF_PBASE_ERROR_PASSWORD_UNAVAILABLE -100001
#define DEF_PBASE_ERROR_NO_RAZINFO -100002

// Connect states of a record (m_ePBaseConnectResult).
enum enum_pbase_connect_result {
    enum_pbase_connect_idle = 0,
    enum_pbase_connect_refused = 1,
    enum_pbase_connect_connecting = 2,
    enum_pbase_connect_connected = 3,
    enum_pbase_connect_failed = 4,
};

// The picture of a frame the engine delivered (the decoder's shared picture, or a packed one for the call);
// an invalid picture when the frame holds none.
I420Picture globalFramePicture(const pbase::PBMediaFrame& frame);

// One camera of the account.
struct STRU_PBASE_CAMERA_INFO {
    int m_iDeviceIdType = 2;
    int m_iP2PType = 0;  // 0 RAZ (PPPP), 1 TUTK
    QString m_strDeviceID;
    QString m_strPBaseID;  // the id the engine knows the camera by
    QString m_strPassword;
    QString m_strInitString;
    QString m_strLicense;
    int m_iEngineState = 0;
    int m_iVideoQuality = 2;
    bool m_bRazAnswered = false;
    bool m_bRegisterFlag = false;
    QString m_strConnectType;
    int m_ePBaseConnectResult = enum_pbase_connect_idle;
    QString m_strFirmwareVersion;
    // The cloud playback page waits for the firmware version (UpdateCameraVersion answered without one),
    // and how often a connect for it was made again because this side closed the camera meanwhile.
    bool m_bVersionAwaited = false;
    int m_iVersionReconnects = 0;

    bool HasPassword() const { return !m_strPassword.isEmpty(); }
    bool HasConnectInfo() const;
    QString GetP2PTypeName() const;
};

class CPBaseCameraStateMgr : public QObject,
                             public pbase::PBaseHandler,
                             public pbase::PBaseLocalRecodeHandler,
                             public IPBaseCameraStateMgr {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPBaseCameraStateMgr)

public:
    // Made on the first call (main thread) with the process's engine, never destroyed.
    static CPBaseCameraStateMgr* GetInstance();
    // Tests: makes the manager with another engine; before the first GetInstance only.
    static CPBaseCameraStateMgr* CreateInstance(pbase::PBase* pEngine);

    STRU_PBASE_CAMERA_INFO* GetCameraStateByDeviceID(const QString& strDeviceID);
    STRU_PBASE_CAMERA_INFO* GetCameraStateByPBaseID(const QString& strPBaseID);

    // IPBaseCameraStateMgr
    void UpdateDeviceList() override;
    void UnInit() override;
    bool GetCameraP2PTypeName(const QString& strDeviceID, QString* pName) override;

    // Connection-data results of the fetcher.
    void OnRazServerInfoResult(QString strDeviceID, bool bSuccess, int iCode, QString strDid, QString strInitString,
                               QString strLicense);
    void OnDevicePasswordResult(QString strDeviceID, bool bSuccess, QString strPassword);

    // Video.
    void StartCameraVideo(STRU_PBASE_CAMERA_STATE* pState, int iQuality);
    void ReconnectCamera(STRU_PBASE_CAMERA_STATE* pState);
    void ResetAndReconnectCamera(STRU_PBASE_CAMERA_STATE* pState);
    bool showVideoRecord(STRU_PBASE_CAMERA_STATE* pState, int iTime, int iQuality);
    void PauseVideo(STRU_PBASE_CAMERA_STATE* pState);
    void StopVideo(STRU_PBASE_CAMERA_STATE* pState);
    void DisConnectCurDevice(QString strDeviceID);
    void SetVideoResolution(QString strDeviceID, int iQuality);
    void SetPlaybackSpeed(STRU_PBASE_CAMERA_STATE* pState, int iSpeed);

    // Sound.
    void StartListen(STRU_PBASE_CAMERA_STATE* pState);
    void StopListen(STRU_PBASE_CAMERA_STATE* pState);
    void StartTalk(STRU_PBASE_CAMERA_STATE* pState, int iTalkMode);
    void StopTalk(STRU_PBASE_CAMERA_STATE* pState);
    // Any thread.
    void SendTalkAudio(double dTimestamp, const char* pData, int iLength);
    pbase::PBAudioFrame* GetAudioFrame(std::string strPBaseID);

    // Camera control and information.
    void ctrlPTZDirection(QString strDeviceID, int iDirection);
    void stopCtrlPTZDirection(QString strDeviceID);
    void UpdateCurVideoRecordInfo(STRU_PBASE_CAMERA_STATE* pState);
    bool UpdateCameraVersion(QString strDeviceID, QString& strVersion) override;
    void StartLocalRecord(STRU_PBASE_CAMERA_STATE* pState, QString strPath);
    // Whether the recording's file is complete (every write, its header and trailer).
    bool StopLocalRecord(STRU_PBASE_CAMERA_STATE* pState);
    void SetResolutionPolicy(const STRU_APP_P2P_CONFIG& policy);

    // Called by the result callbacks on engine threads. iSession: the video session a start began (-1 unknown).
    void SetIsCameraOff(QString strPBaseID, bool bOff);
    void OnResultCallAPI(QString strPBaseID, int iType, int iResult, int iSession = -1);

    // pbase::PBaseHandler (engine threads)
    void onCameraState(const std::string& cameraID, int state) override;
    void onPBError(const std::string& cameraID, int errorCode) override;
    void onConnectResult(const std::string& cameraID, int result, bool doConnect) override;
    void onVideoFrameReadyForRender(pbase::PBMediaFrame* frame) override;
    void onVoiceEngineEvent(int event) override;
    void onResolutionLimited(const std::string& cameraID) override;
    // pbase::PBaseLocalRecodeHandler (recorder threads)
    void onLocalRecordError(const std::string& cameraID) override;
    void onLocalRecordDuration(const std::string& cameraID, int64_t seconds) override;

    // The engine's quality code of the tile's choice (1 Auto, 2 SD, 3 HD).
    static int MapVideoQuality(int iQuality);

signals:
    void signal_onCameraState(QString, int);
    void signal_onPBError(QString, int);
    void signal_onConnectResult(QString astrID, int result, bool doConnect);
    void signal_IsCameraOff(QString astrID, bool abOff);
    void signal_OnResultCallAPI(QString astrID, int aiType, int aiResultCode, int aiSession);
    void signal_PTZDirectionBorder(QString astrDeviceID, bool abIsX);
    void signal_OnSetTFStatCur(QString astrPBaseID, char acTFStat);
    void signal_OnGetVideoRecordInfo(QString astrID, QMap<QDateTime, uint> vRecordInfo, bool abIsEnd);
    void signal_onResolutionLimited(QString astrPBaseID);
    void signal_onGetCameraVersion(int aiResultCode, QString astrPBaseID, QString astrVersion);
    void signal_onLocalRecordError(QString astrPBaseID);
    void signal_onLocalRecordDurationChanged(QString astrPBaseID, long long ai64DurationMS);

private slots:
    void slot_onCameraState(QString strPBaseID, int iState);
    void slot_onPBError(QString strPBaseID, int iCode);
    void slot_onConnectResult(QString strPBaseID, int iResult, bool bDoConnect);
    void slot_IsCameraOff(QString strPBaseID, bool bOff);
    void slot_OnResultCallAPI(QString strPBaseID, int iType, int iCode, int iSession);
    void slot_PTZDirectionBorder(QString strDeviceID, bool bIsX);
    void slot_OnSetTFStatCur(QString strPBaseID, char cTFStat);
    void slot_OnGetVideoRecordInfo(QString strPBaseID, QMap<QDateTime, uint> mapSpans, bool bEnd);
    void slot_onResolutionLimited(QString strPBaseID);
    void slot_onGetCameraVersion(int iResult, QString strPBaseID, QString strVersion);
    void slot_onLocalRecordError(QString strPBaseID);
    void slot_onLocalRecordDurationChanged(QString strPBaseID, long long i64Duration);

private:
    explicit CPBaseCameraStateMgr(pbase::PBase* pEngine);
    ~CPBaseCameraStateMgr() override;

    void AddOneCameraThread(const QString& strDeviceID, const QString& strPassword, const QString& strName,
                            bool bRegisterFlag);
    void RegisterCamera(STRU_PBASE_CAMERA_INFO* pInfo);
    // Registers when both the password and the connection data are known; false otherwise.
    bool RegisterIfComplete(STRU_PBASE_CAMERA_INFO* pInfo);
    // Step 4 of a start: connect or start, else fetch what is missing.
    void ContinueStart(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState, int iMaxTryCount);
    void ConnectOrStartVideo(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState);
    void CallPBConnectCamera(STRU_PBASE_CAMERA_INFO* pInfo, int iFlag);
    // An SD-card start goes to the position asked for while one is held, otherwise on from the last frame.
    void CallPBStartVideo(STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState);
    // Asks for an SD-card position (-1: none) whose start is not answered yet (its session -1); and, once the
    // start is answered, names its video session, the position left as it is. Both under the show manager's
    // lock, under which the frame path compares and clears the pair.
    void AskPosition(STRU_PBASE_CAMERA_STATE* pState, qint64 i64Position);
    void SetAskedSession(STRU_PBASE_CAMERA_STATE* pState, int iSession);
    bool DealPBError(int iCode, STRU_PBASE_CAMERA_INFO* pInfo, STRU_PBASE_CAMERA_STATE* pState);
    void NotifyError(const QString& strDeviceID, bool bOffline, const QString& strText, int iCode);
    void ShowRenewTip(const QString& strDeviceID, int iCode, const QString& strVersion);
    // The connect that an awaited version request relied on ended without a session because this side
    // closed the camera meanwhile (a stop while it connected): connects again, or after
    // kVersionReconnects such connects reports iCode as the request's failure. False when no version is
    // awaited.
    bool ReconnectForVersion(STRU_PBASE_CAMERA_INFO* pInfo, int iCode);
    // The tile of the device with its state and callback; false when not shown.
    bool FindTile(const QString& strDeviceID, STRU_CAMERASHOW_ITEM& item);
    bool FindTileByPBaseID(const QString& strPBaseID, STRU_CAMERASHOW_ITEM& item);
    void CopyPBaseIDToTile(STRU_PBASE_CAMERA_INFO* pInfo);
    void ApplyAppP2PConfig();

    pbase::PBase* m_pPBase;
    CCameraRAZInfoCache m_razInfoCache;
    CLogicCameraThread m_logicCameraThread;
    std::map<QString, STRU_PBASE_CAMERA_INFO*> m_mapCameraState;
    bool m_bPolicyApplied = false;
    STRU_APP_P2P_CONFIG m_stAppliedPolicy;
};
