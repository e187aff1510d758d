#pragma once
// The purchase controller as the purchase pages and the purchase logic see it (registry id 22).

#include <QString>

#include "ILogicCloudStorageBuyHttp.h"
#include "QZInterface.h"

// Pages of the purchase controller.
enum enum_cloudstoragebuy_page {
    enum_cloudstoragebuy_page_products = 0,
    enum_cloudstoragebuy_page_orderconfirm = 1,
    enum_cloudstoragebuy_page_buysuccess = 2,
    enum_cloudstoragebuy_page_chargeconvert = 3,
    enum_cloudstoragebuy_page_loading = 4,
    enum_cloudstoragebuy_page_loadfail = 5,
};

class IUICloudStorageBuy : public IQZInterface {
public:
    // Called by the pages.
    virtual void SetPreselectedDevice(QString strUid) = 0;
    virtual void ShowPage(int iPage) = 0;
    virtual void GenerateOrder(QString strUid, int iDays, int iMonths) = 0;
    virtual void CheckChargeCode(QString strUid, QString strServiceCode) = 0;
    virtual void QueryOrders() = 0;
    // Called by the purchase logic; iSeq is the number the request was sent with.
    virtual void OnProductsResult(bool bOk, typeCloudStorageBuyProductMap mapProducts, int iSeq) = 0;
    virtual void OnStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods, int iSeq) = 0;
    virtual void OnGenerateOrderResult(int iResult, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order, int iMode,
                                       QString strUid, int iSeq) = 0;
    virtual void OnCouponsResult(bool bOk, typeCloudStorageBuyCouponList listCoupons, int iSeq) = 0;
    virtual void OnCheckChargeResult(int iResult, const STRU_CLOUDSTORAGEBUY_CHECKCHARGE& charge, int iSeq) = 0;
    virtual void OnOrdersResult(bool bOk, typeCloudStorageBuyOrderMap mapOrders, int iSeq) = 0;
};
