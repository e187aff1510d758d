// Fuzz entry of the servers' JSON replies: the first byte picks a logic object and one of the request
// kinds whose replies it reads, the rest is the reply body. A body that is JSON goes to the object's reply
// operation as the HTTP dispatcher would hand it over (a body that is not JSON never reaches it). The
// objects live for the whole run, as in the client, so that state left by one reply meets the next.

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzProcess.h"
#include "LogicAlertMsgHttp.h"
#include "LogicAppConfig.h"
#include "LogicBindDevice.h"
#include "LogicCameraShowCloudStorage.h"
#include "LogicCameraThread.h"
#include "LogicCloudStorageBuy.h"
#include "LogicCloudStorageImageHttp.h"
#include "LogicDeviceList.h"
#include "LogicFeedBack.h"
#include "LogicLogin.h"
#include "LogicMemomotionHttp.h"
#include "LogicRegister.h"
#include "http/HttpRequestKeys.h"

namespace {

struct STRU_REPLY_TARGET {
    CLogicHttpBase* pObject;
    const char* szKey;
};

// Under libFuzzer the logic objects go at exit, before the application object the entry made: each
// withdraws its requests and takes its own access managers (and their network threads) with it, so nothing
// of theirs runs while the process tears Qt down. Under the replay test they stay, as the test's
// application outlives the entry.
std::vector<CLogicHttpBase*>& Objects() {
    static std::vector<CLogicHttpBase*> objects;
    return objects;
}

void DeleteObjects() {
    for (CLogicHttpBase* pObject : Objects()) {
        delete pObject;
    }
    Objects().clear();
    QCoreApplication::processEvents();
    globalFuzzTearDownProcess();
}

std::vector<STRU_REPLY_TARGET>& Targets() {
    static std::vector<STRU_REPLY_TARGET> targets;
    if (!targets.empty()) {
        return targets;
    }
    auto* pBind = new CLogicBindDevice();
    auto* pFeedBack = new CLogicFeedBack();
    auto* pRegister = new CLogicRegister();
    auto* pAppConfig = new CLogicAppConfig();
    auto* pLogin = new CLogicLogin();
    auto* pBuy = new CLogicCloudStorageBuy();
    auto* pCameraThread = new CLogicCameraThread();
    auto* pCloudImages = new CLogicCloudStorageImageHttp();
    auto* pCloudShow = new CLogicCameraShowCloudStorage();
    auto* pAlerts = new CLogicAlertMsgHttp();
    auto* pMemomotion = new CLogicMemomotionHttp();
    auto* pDevices = new CLogicDeviceList();
    Objects() = {pBind,         pFeedBack,    pRegister,  pAppConfig, pLogin,      pBuy,
                 pCameraThread, pCloudImages, pCloudShow, pAlerts,    pMemomotion, pDevices};
    if (globalFuzzProcess().pApplication) {
        std::atexit(&DeleteObjects);
    }
    targets = {
        {pBind, DEF_QZHTTP_REQUEST_URL_qz_V2DevicesEdit},
        {pBind, DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey},
        {pBind, DEF_QZHTTP_REQUEST_URL_qz_binddevice_GetBindkey},
        {pFeedBack, DEF_QZHTTP_REQUEST_URL_QuzenGetUpLoadLogUrl},
        {pRegister, DEF_QZHTTP_REQUEST_URL_qz_v4usersregister},
        {pRegister, DEF_QZHTTP_REQUEST_URL_qz_v4usersrequest_reset_pwd},
        {pRegister, DEF_QZHTTP_REQUEST_URL_qz_v4usersreset_pwd},
        {pAppConfig, DEF_QZHTTP_REQUEST_URL_quzenGetADSInfo},
        {pAppConfig, DEF_QZHTTP_REQUEST_URL_quzengetconfigIsDogFood},
        {pLogin, DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo},
        {pLogin, DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken},
        {pLogin, DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken},
        {pLogin, DEF_QZHTTP_REQUEST_URL_morrowuserprofile},
        {pLogin, DEF_QZHTTP_REQUEST_URL_quzenlogin},
        {pLogin, DEF_QZHTTP_REQUEST_URL_quzenoauthlogin},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrders},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStatsAll},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCheckCharge},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCoupon},
        {pBuy, DEF_QZHTTP_REQUEST_URL_QuZenV5OrderPaymentProducts},
        {pCameraThread, DEF_QZHTTP_REQUEST_URL_quzendevicepassword},
        {pCameraThread, DEF_QZHTTP_REQUEST_URL_quzentnpdeviceinfo},
        {pCloudImages, DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages},
        {pCloudShow, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats},
        {pCloudShow, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosDeleteWithUid},
        {pCloudShow, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosQuickviewWithUid},
        {pCloudShow, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudVideosWithUid},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_qz_DeleteAlertMsg},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_qz_GetAlertList},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay},
        {pAlerts, DEF_QZHTTP_REQUEST_URL_wq_deleteUserDeviceAlertMsg},
        {pMemomotion, DEF_QZHTTP_REQUEST_URL_qz_Deletev5cloudmemomotion},
        {pMemomotion, DEF_QZHTTP_REQUEST_URL_qz_v5cloudmemomotions},
        {pDevices, DEF_QZHTTP_REQUEST_URL_QuZenGetDeviceInfo},
        {pDevices, DEF_QZHTTP_REQUEST_URL_checkpincodeqz},
        {pDevices, DEF_QZHTTP_REQUEST_URL_ishavepincodeqz},
        {pDevices, DEF_QZHTTP_REQUEST_URL_quzendevicelist},
        {pBuy, DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices},
    };
    return targets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    globalFuzzSetUpProcess(true);
    const STRU_REPLY_TARGET& target = Targets()[data[0] % Targets().size()];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    cJSON* pRoot = cJSON_Parse(body.c_str());
    if (!pRoot) {
        return 0;
    }
    // The request's own values, as the senders put them into the context: the camera's uid first.
    const STRU_HTTP_REQUEST_CONTEXT context(QStringLiteral("fuzzuid0001"), QStringLiteral("fuzzuid0001"), 1, 1,
                                            QString(), QString(), QString());
    target.pObject->DealHttpReplayJson(QStringLiteral("https://127.0.0.1/fuzz"), QString::fromLatin1(target.szKey),
                                       pRoot, context);
    cJSON_Delete(pRoot);
    QCoreApplication::processEvents();
    return 0;
}
