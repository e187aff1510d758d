#include "CloudStorageBuyPages.h"

CUICloudStorageBuyProductConfirm::CUICloudStorageBuyProductConfirm(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuyProductConfirm"));
}

void CUICloudStorageBuyProductConfirm::SetProduct(const STRU_CLOUDSTORAGEBUY_PRODUCT& product) {
    m_product = product;
}

void CUICloudStorageBuyProductConfirm::SetOrderInfo(const QString& strUid,
                                                    const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order) {
    m_strUid = strUid;
    m_order = order;
}

void CUICloudStorageBuyProductConfirm::SetCoupons(const typeCloudStorageBuyCouponList& listCoupons) {
    m_listCoupons = listCoupons;
}

CUICloudStorageBuyChargeUse::CUICloudStorageBuyChargeUse(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuyChargeUse"));
}

void CUICloudStorageBuyChargeUse::SetDeviceServiceTimes(const typeCloudStorageServicePeriodMap& mapPeriods) {
    m_mapPeriods = mapPeriods;
}

void CUICloudStorageBuyChargeUse::SetSelectDeviceID(const QString& strUid) {
    m_strUid = strUid;
}

void CUICloudStorageBuyChargeUse::GetChargeSelection(QString& strUid, QString& strCode) const {
    strUid = m_strUid;
    strCode = m_strCode;
}

void CUICloudStorageBuyChargeUse::SetChargeSelection(const QString& strUid, const QString& strCode) {
    m_strUid = strUid;
    m_strCode = strCode;
}

CUICloudStorageBuySuccess::CUICloudStorageBuySuccess(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuySuccess"));
}

void CUICloudStorageBuySuccess::SetOrder(const STRU_CLOUDSTORAGEBUY_ORDER& order) {
    m_order = order;
}

CUICloudStorageBuyChargeUseSuccess::CUICloudStorageBuyChargeUseSuccess(QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuyChargeUseSuccess"));
    resize(400, 300);
}
