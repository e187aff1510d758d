#pragma once
// A recording double of the purchase request logic (registry id 23).

#include <QString>

#include "QZRecordingDoubles.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

// Records every request with the number it carries.
class CRecordingBuyLogic : public ILogicCloudStorageBuyHttp, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    int m_iLastSeq = -1;
    void SendHttpV5CloudDevices() override { Record("devices"); }
    void SendHttpV5CloudStats(int iRequester, int iSeq) override { Note(QString("stats(%1)").arg(iRequester), iSeq); }
    void SendHttpOrderPaymentProducts(int iSeq) override { Note("products", iSeq); }
    void PostHttpV5OrderPaymentOrderGenerate(QString strUid, QString strCode, int iProductId, int iMode,
                                             int iSeq) override {
        Note(QString("generate(%1,%2,%3,%4)").arg(strUid, strCode).arg(iProductId).arg(iMode), iSeq);
    }
    void SendHttpV5CloudStorageChargeCoupon(int iSeq) override { Note("coupons", iSeq); }
    void SendHttpV5CloudStorageChargeCheckCharge(QString strUid, QString strCode, int iSeq) override {
        Note(QString("check(%1,%2)").arg(strUid, strCode), iSeq);
    }
    void SendHttpV5OrderpaymentOrders(int iSeq) override { Note("orders", iSeq); }

private:
    void Note(const QString& strCall, int iSeq) {
        m_iLastSeq = iSeq;
        Record(strCall);
    }
};
