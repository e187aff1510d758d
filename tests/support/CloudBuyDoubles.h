#pragma once
// Recording doubles of the purchase request logic (registry id 23) and the cloud device page (id 21).

#include <QString>
#include <QStringList>

#include "QZRecordingDoubles.h"
#include "interface/ILogicCloudStorageBuyHttp.h"
#include "interface/IUICloudStorageList.h"

// "<months>:<start>-<end>,..." in seconds since the epoch.
inline QString globalPeriodText(const typeCloudStorageServicePeriodMap& map) {
    QStringList list;
    for (const auto& item : map) {
        list << QString("%1:%2-%3")
                    .arg(item.first)
                    .arg(item.second.start.toSecsSinceEpoch())
                    .arg(item.second.end.toSecsSinceEpoch());
    }
    return list.join(',');
}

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

// Devices are logged as "uid/model/name".
class CRecordingUICloudStorageList : public IUICloudStorageList, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void OnCloudDevicesResult(bool bOk, QList<STRU_DEVICE_INFO> list) override {
        QStringList devices;
        for (const STRU_DEVICE_INFO& info : list) {
            devices << QString("%1/%2/%3").arg(info.uid, info.model, info.name);
        }
        Record(QString("OnCloudDevicesResult(%1,%2)").arg(bOk).arg(devices.join(',')));
    }
    void OnCloudStatsResult(bool bOk, typeCloudStorageServicePeriodMap map) override {
        Record(QString("OnCloudStatsResult(%1,%2)").arg(bOk).arg(globalPeriodText(map)));
    }
    void RefreshList() override { Record("RefreshList()"); }
    void SelectDeviceTile(QString strUid) override { Record("SelectDeviceTile(" + strUid + ")"); }
    void ClearSelectedTile() override { Record("ClearSelectedTile()"); }
    void RefreshIfShown(QString strUid) override { Record("RefreshIfShown(" + strUid + ")"); }
};
