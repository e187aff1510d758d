/*
 * Each override turns its call into one line of text and passes it to Record(), so a test checks
 * behaviour by comparing the log rather than by seeing a window. The result handlers first copy
 * the record they receive into a public member and then log, which keeps the log lines short while
 * the fields stay open to checks. The log is given to the constructor by pointer, so several
 * doubles can write to one list and a test can compare the order of calls across them.
 */
#pragma once
// Recording double of the purchase window (registry id of IUICloudStorageBuy) for the purchase tests: every
// call is logged as "Operation(arguments)" (see tests/support/README.md); the results' records are kept for
// the checks of their fields. The cloud device list's double is in tests/support/CloudBuyDoubles.h.

#include <QStringList>

#include "CloudBuyDoubles.h"
#include "QZRecordingDoubles.h"
#include "interface/IUICloudStorageBuy.h"

class CRecordingUICloudStorageBuy : public IUICloudStorageBuy, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // Holds the last result only: the next one overwrites it, a result with bOk false is stored
    // too, and clearing the log does not reset it.
    typeCloudStorageBuyProductMap m_products;
    typeCloudStorageBuyCouponList m_coupons;
    typeCloudStorageBuyOrderMap m_orders;
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER m_generated;
    STRU_CLOUDSTORAGEBUY_CHECKCHARGE m_charge;

    void SetPreselectedDevice(QString strUid) override { Record("SetPreselectedDevice(" + strUid + ")"); }
    void ShowPage(int iPage) override { Record(QString("ShowPage(%1)").arg(iPage)); }
    void GenerateOrder(QString strUid, int iDays, int iMonths) override {
        Record(QString("GenerateOrder(%1,%2,%3)").arg(strUid).arg(iDays).arg(iMonths));
    }
    void CheckChargeCode(QString strUid, QString strCode) override {
        Record(QString("CheckChargeCode(%1,%2)").arg(strUid, strCode));
    }
    void QueryOrders() override { Record("QueryOrders()"); }
    void OnProductsResult(bool bOk, typeCloudStorageBuyProductMap map, int iSeq) override {
        m_products = map;
        // The bool is logged as a number, so a successful result with sequence 7 reads
        // "OnProductsResult(1,7)".
        Record(QString("OnProductsResult(%1,%2)").arg(bOk).arg(iSeq));
    }
    void OnStatsResult(bool bOk, typeCloudStorageServicePeriodMap map, int iSeq) override {
        // The periods go into the log as text instead of into a member, so they are compared as
        // part of the call.
        Record(QString("OnStatsResult(%1,%2,%3)").arg(bOk).arg(globalPeriodText(map)).arg(iSeq));
    }
    void OnGenerateOrderResult(int iResult, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order, int iMode, QString strUid,
                               int iSeq) override {
        m_generated = order;
        Record(QString("OnGenerateOrderResult(%1,%2,%3,%4)").arg(iResult).arg(iMode).arg(strUid).arg(iSeq));
    }
    void OnCouponsResult(bool bOk, typeCloudStorageBuyCouponList list, int iSeq) override {
        m_coupons = list;
        Record(QString("OnCouponsResult(%1,%2)").arg(bOk).arg(iSeq));
    }
    void OnCheckChargeResult(int iResult, const STRU_CLOUDSTORAGEBUY_CHECKCHARGE& record, int iSeq) override {
        m_charge = record;
        Record(QString("OnCheckChargeResult(%1,%2)").arg(iResult).arg(iSeq));
    }
    void OnOrdersResult(bool bOk, typeCloudStorageBuyOrderMap map, int iSeq) override {
        m_orders = map;
        Record(QString("OnOrdersResult(%1,%2)").arg(bOk).arg(iSeq));
    }
};
