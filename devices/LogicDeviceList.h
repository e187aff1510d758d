#pragma once
// The account's cameras from the service's own server (registry id 2). Refresh() asks for the list; the
// reply is parsed into STRU_DEVICE_INFO records, which go to the session store's pending map, and once
// the list is complete the commit makes them the current map and tells every component that depends on
// it, in a fixed order: the camera-state manager, the device-list page, the last-frame images, the
// alerts and the add-camera wizard. The same object checks a typed PIN of a locked camera, asks whether
// a camera has a PIN, and fetches a camera's P2P id. Main thread only.
//
// The device passwords and PINs are secrets: they are kept in memory only and never logged.

#include <QString>
#include <QStringList>

#include "http/LogicHttpBase.h"
#include "interface/ILogicDeivceList.h"
#include "session/QZUserInfoMgr.h"

// Load states of the device-list page.
#define DEF_DEVICELIST_LOAD_STATE_LIST 0
#define DEF_DEVICELIST_LOAD_STATE_LOADING 1
#define DEF_DEVICELIST_LOAD_STATE_EMPTY 2
#define DEF_DEVICELIST_LOAD_STATE_FAILED 3

// The verdict code of a PIN check that was not sent because the camera is not in the device list.
#define DEF_DEVICELIST_ERROR_UNKNOWN_DEVICE QNetworkReply::ContentNotFoundError

// What a reply to the list request says. bSuccess: a list came (an empty one for code "20200"); strCode: the
// reply's "code". The records with a uid and a model, the first of each uid, of the first
// CLogicDeviceList::kMaxDevices cameras, with their passwords deciphered; listWithoutPin: the uids of those
// records (duplicates too) without a PIN, whose wrong-PIN counters the list clears.
struct STRU_DEVICE_LIST_ANSWER {
    bool bSuccess = false;
    QString strCode;
    typeDeviceInfoMap mapDevices;
    QStringList listWithoutPin;
};
// Reads the reply and writes log lines only.
STRU_DEVICE_LIST_ANSWER globalParseDeviceListReply(const cJSON* pRoot);

class CLogicDeviceList : public CLogicHttpBase, public ILogicDeivceList {
public:
    // A home holds a handful of cameras and the largest accounts a few dozen; each camera kept costs a row of
    // the device-list page, a record with the camera engine and a request for its connection data. A list
    // yields its first cameras up to this bound, far above any real account, and the rest are dropped and
    // logged: a list of 20 000 froze the window for seconds and asked for connection data for many minutes.
    static constexpr int kMaxDevices = 1000;

    CLogicDeviceList();
    ~CLogicDeviceList() override;

    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;

    // ILogicDeivceList
    void Refresh() override;
    void SendCheckPinCode(QString strUid, QString strPinCode) override;
    void GetDeviceInfo(QString strUid) override;
    void SendIsHavePinCode(QString strUid) override;

    // Applies a PIN verdict: the wrong-PIN counter, then the live-view tile or the cloud playback that
    // shows the camera. bRequestOk: the server gave a verdict; iCode: the transport error (0 for a reply).
    static void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode);

    // The received-list mask: bit 0 the own list arrived, bit 1 the partner list counts as arrived.
    int GetRecvListMask() const { return m_nRecvListMask; }

private:
    void SendHttpQZDevicesListRequest();
    void DealDevicesListResultQZ(cJSON* pRoot);
    void DealCheckPinCodeResultQZ(cJSON* pRoot, const QString& strUid);
    // Hands a PIN verdict to the live-view tile or the cloud playback that shows the camera.
    static void DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode);
    void DealIsHavePinCodeResultQZ(cJSON* pRoot, const QString& strUid);
    void DealGetDeviceInfo(cJSON* pRoot, const QString& strUid);
    void CommitDeviceList();
    void DealDeviceListFailed();

    int m_nRecvListMask = 0;
};
