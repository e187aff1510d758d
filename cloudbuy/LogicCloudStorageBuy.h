#pragma once
// The purchase request logic (registry id 23): the seven signed requests of the purchase service, their
// readers, and the delivery of each result to the page that asked for it (ids 21 and 22), looked up at
// delivery time. Nothing is kept between a request and its reply: the requester, the caller's sequence
// number, the order mode and the camera travel in the request context.

#include "http/LogicHttpBase.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

class CLogicCloudStorageBuy : public CLogicHttpBase, public ILogicCloudStorageBuyHttp {
public:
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
