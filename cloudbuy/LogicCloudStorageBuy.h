#pragma once
// The purchase request logic (registry id 23): the seven signed requests of the purchase service, their
// readers, and the delivery of each result to the page that asked for it (ids 21 and 22), looked up at
// delivery time. Nothing is kept between a request and its reply: the requester, the caller's sequence
// number, the order mode and the camera travel in the request context.

#include "http/LogicHttpBase.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

class CLogicCloudStorageBuy : public CLogicHttpBase, public ILogicCloudStorageBuyHttp {
public:
    // The product page lays out every rolling-recording length of the plans as a card of one row and every
    // duration of the chosen length as a card of the next, three in view. A real plan list offers a handful
    // of each (lengths such as 7 and 30 days, durations such as 1, 3, 6 and 12 months); twelve leave room for
    // a duration of every month of a year while each row stays a few turns of its arrows. A plans reply
    // yields the first lengths it names up to this bound, and of each the first durations: thousands would
    // have the page build thousands of cards on the GUI thread and freeze the window for many seconds.
    static constexpr int kMaxPlanLengths = 12;
    static constexpr int kMaxPlanDurations = 12;
    // The order confirmation lays out every usable coupon as a card of its coupon panel, two in view; an
    // account holds a few. A coupons reply yields its first usable coupons up to this bound, ten turns of the
    // panel, for the same reason.
    static constexpr int kMaxCoupons = 20;

    CLogicCloudStorageBuy() = default;

    void SendHttpV5CloudDevices() override;
    void SendHttpV5CloudStats(int iRequester, int iSeq) override;
    void SendHttpOrderPaymentProducts(int iSeq) override;
    void PostHttpV5OrderPaymentOrderGenerate(QString strUid, QString strServiceCode, int iProductId, int iMode,
                                             int iSeq) override;
    void SendHttpV5CloudStorageChargeCoupon(int iSeq) override;
    void SendHttpV5CloudStorageChargeCheckCharge(QString strUid, QString strServiceCode, int iSeq) override;
    void SendHttpV5OrderpaymentOrders(int iSeq) override;

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;

private:
    void DealHttpV5CloudDevices(cJSON* pRoot);
    void DealHttpV5CloudStats(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealHttpV5OrderPaymentProducts(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealHttpV5OrderPaymentOrderGenerate(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealHttpV5CloudStorageChargeCoupon(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealHttpV5CloudStorageChargeCheckCharge(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealHttpV5OrderpaymentOrders(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);

    // Hands a statistics result to the requester's page; nothing for an unknown requester.
    void DeliverStats(bool bOk, const typeCloudStorageServicePeriodMap& mapPeriods,
                      const STRU_HTTP_REQUEST_CONTEXT& context);
};
