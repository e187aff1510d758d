#pragma once
// Fetches a camera's connection data over HTTP for the camera-state manager: the RAZ server information
// ("DID", "InitString", "License") and the device password. One request per camera and kind is out at a
// time; a failed attempt is sent again until the camera's limit of attempts is used up, and every fetch
// ends in exactly one report to CPBaseCameraStateMgr (success or failure), or with the sign-in it was asked
// in, whose end drops every fetch (the manager drops its cameras then too). Not a thread: a logic object of
// the main thread.
//
// No address is logged with its query: the password requests carry the PIN digest.

#include <QString>

#include <map>

#include "http/LogicHttpBase.h"

struct STRU_CAMERA_FETCH_ATTEMPTS {
    int iAttempts = 0;  // failed attempts so far
    int iLimit = 0;     // attempts allowed
};

class CLogicCameraThread : public CLogicHttpBase {
public:
    CLogicCameraThread() = default;

    void SendRequestGetRAZServerInfo(QString strCameraID, int iMaxTryCount);
    void SendRequestGetPassword(QString strCameraID, int iMaxTryCount);
    bool IsPasswordRequestPending(QString strCameraID) const;

    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // Both fetches: each attempt is sent once.
    bool RetriesItself(const QString& strKey) const override;

protected:
    void OnSignInEnded() override;

private:
    void SendRazRequest(const QString& strCameraID);
    // False when the camera is not in the device list (nothing sent).
    bool SendPasswordRequest(const QString& strCameraID);
    void DealReplayGetRazServerInfo(cJSON* pRoot, const QString& strCameraID);
    void DealReplayPasswordQZ(cJSON* pRoot, const QString& strCameraID);
    // One failed attempt: the same request again while attempts remain, else the failure report.
    void RetryRaz(const QString& strCameraID, int iCode, const QString& strDid, const QString& strInitString,
                  const QString& strLicense);
    void RetryPassword(const QString& strCameraID);
    void NotifyRazServerResult(const QString& strCameraID, bool bSuccess, int iCode, const QString& strDid,
                               const QString& strInitString, const QString& strLicense);
    void NotifyPasswordResult(const QString& strCameraID, bool bSuccess, const QString& strPassword);
    // The PIN of the tile that shows the camera: the accepted PIN of the single view, the PIN typed into a
    // grid cell's overlay, or "".
    static QString CurrentPinCode(const QString& strCameraID);

    std::map<QString, STRU_CAMERA_FETCH_ATTEMPTS> m_mapRazAttempts;
    std::map<QString, STRU_CAMERA_FETCH_ATTEMPTS> m_mapPasswordAttempts;
};
