#pragma once
// The logic objects whose server replies the fuzz entries feed, made once and living for the whole run as
// in the client, so that state left by one reply meets the next, and the JSON reply kinds each reads.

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

struct STRU_REPLY_TARGET {
    CLogicHttpBase* pObject;
    const char* szKey;
};

struct STRU_FUZZ_REPLY_OBJECTS {
    CLogicBindDevice* pBind = new CLogicBindDevice();
    CLogicFeedBack* pFeedBack = new CLogicFeedBack();
    CLogicRegister* pRegister = new CLogicRegister();
    CLogicAppConfig* pAppConfig = new CLogicAppConfig();
    CLogicLogin* pLogin = new CLogicLogin();
    CLogicCloudStorageBuy* pBuy = new CLogicCloudStorageBuy();
    CLogicCameraThread* pCameraThread = new CLogicCameraThread();
    CLogicCloudStorageImageHttp* pCloudImages = new CLogicCloudStorageImageHttp();
    CLogicCameraShowCloudStorage* pCloudShow = new CLogicCameraShowCloudStorage();
    CLogicAlertMsgHttp* pAlerts = new CLogicAlertMsgHttp();
    CLogicMemomotionHttp* pMemomotion = new CLogicMemomotionHttp();
    CLogicDeviceList* pDevices = new CLogicDeviceList();
    // Every object, for their deletion.
    std::vector<CLogicHttpBase*> all = {pBind,         pFeedBack,    pRegister,  pAppConfig, pLogin,      pBuy,
                                        pCameraThread, pCloudImages, pCloudShow, pAlerts,    pMemomotion, pDevices};
    // The JSON replies each object reads.
    std::vector<STRU_REPLY_TARGET> jsonTargets = {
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
};

// Under libFuzzer the objects go at exit, before the application object the entry made: each withdraws its
// requests and takes its own access managers (and their network threads) with it, so nothing of theirs
// runs while the process tears Qt down. Under the replay test they stay, as the test's application
// outlives the entry. Made on first use, after globalFuzzSetUpProcess.
inline STRU_FUZZ_REPLY_OBJECTS& globalFuzzReplyObjects() {
    static STRU_FUZZ_REPLY_OBJECTS* s_pObjects = [] {
        auto* pObjects = new STRU_FUZZ_REPLY_OBJECTS();
        if (globalFuzzProcess().pApplication) {
            std::atexit([] {
                for (CLogicHttpBase* pObject : globalFuzzReplyObjects().all) {
                    delete pObject;
                }
                globalFuzzReplyObjects().all.clear();
                QCoreApplication::processEvents();
                globalFuzzTearDownProcess();
            });
        }
        return pObjects;
    }();
    return *s_pObjects;
}
