#pragma once
// The purchase pages the controller owns, as far as the controller uses them: each keeps what it is
// handed. The order confirmation, the service-code page, the success page and the success popup of a
// redeemed code show their content on top of this; the product page has its own file.

#include <QDialog>
#include <QString>
#include <QWidget>

#include "UICloudStorageBuyProducts.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

class CUICloudStorageBuyProductConfirm : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductConfirm(QWidget* pParent = nullptr);
    void SetProduct(const STRU_CLOUDSTORAGEBUY_PRODUCT& product);
    void SetOrderInfo(const QString& strUid, const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order);
    void SetCoupons(const typeCloudStorageBuyCouponList& listCoupons);
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER GetOrderInfo() const { return m_order; }

    const STRU_CLOUDSTORAGEBUY_PRODUCT& Product() const { return m_product; }
    QString OrderUid() const { return m_strUid; }
    const typeCloudStorageBuyCouponList& Coupons() const { return m_listCoupons; }

private:
    STRU_CLOUDSTORAGEBUY_PRODUCT m_product;
    QString m_strUid;
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER m_order;
    typeCloudStorageBuyCouponList m_listCoupons;
};

class CUICloudStorageBuyChargeUse : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyChargeUse(QWidget* pParent = nullptr);
    void SetDeviceServiceTimes(const typeCloudStorageServicePeriodMap& mapPeriods);
    void SetSelectDeviceID(const QString& strUid);
    // The chosen camera and the typed service code.
    void GetChargeSelection(QString& strUid, QString& strCode) const;
    // What the user chose (the page's own controls set it).
    void SetChargeSelection(const QString& strUid, const QString& strCode);

    const typeCloudStorageServicePeriodMap& Periods() const { return m_mapPeriods; }

private:
    typeCloudStorageServicePeriodMap m_mapPeriods;
    QString m_strUid;
    QString m_strCode;
};

class CUICloudStorageBuySuccess : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuySuccess(QWidget* pParent = nullptr);
    void SetOrder(const STRU_CLOUDSTORAGEBUY_ORDER& order);
    const STRU_CLOUDSTORAGEBUY_ORDER& Order() const { return m_order; }

private:
    STRU_CLOUDSTORAGEBUY_ORDER m_order;
};

// The popup that tells the user a service code was redeemed; run modally by the controller.
class CUICloudStorageBuyChargeUseSuccess : public QDialog {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyChargeUseSuccess(QWidget* pParent = nullptr);
};
