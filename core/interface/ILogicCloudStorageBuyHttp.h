#pragma once
// The purchase request logic as other components see it (registry id 23), and the plain records its
// readers make of the purchase service's replies.

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>

#include "QZInterface.h"

// Who asked for the subscription periods of all cameras.
enum enum_cloudstoragebuy_requester {
    enum_cloudstoragebuy_requester_cloudlist = 0,  // the cloud-storage device page (id 21)
    enum_cloudstoragebuy_requester_buypage = 1,    // the purchase controller (id 22)
};

// The kind of order generation: a plan, or the redemption of a service code (every non-zero mode).
enum enum_cloudstoragebuy_ordermode {
    enum_cloudstoragebuy_ordermode_product = 0,
    enum_cloudstoragebuy_ordermode_servicecode = 1,
};

// One plan on sale.
struct STRU_CLOUDSTORAGEBUY_PRODUCT {
    QString product_id;
    QString product_type;
    QString product_subtype;  // days of rolling cloud recording
    QString service_time;     // months
    int product_price = 0;    // hundredths of the currency unit
    QString product_currency;
    int discount = 0;
    double discount_rate = 0;
    QString coupon;
    QString sku;
};

// The reply of order generation (empty unless the service answered "20000").
struct STRU_CLOUDSTORAGEBUY_GENERATED_ORDER {
    QString uid;
    QString product_id;
    int final_price = 0;
    int stat_time = 0;  // Unix seconds
    int end_time = 0;   // Unix seconds
    QString original_price;
    int product_type = 0;
    QString product_currency;
    int product_subtype = 0;
    QString order_code;
};

// The reply of a service-code check (zeros unless the service answered "20000").
struct STRU_CLOUDSTORAGEBUY_CHECKCHARGE {
    int service_time = 0;  // months
    int product_id = 0;
    int end_time = 0;     // Unix seconds
    int start_time = 0;   // Unix seconds
    int expire_time = 0;  // Unix seconds
    int product_subtype = 0;
};

// One order of the user.
struct STRU_CLOUDSTORAGEBUY_ORDER {
    QString uid;
    int product_id = 0;
    int status = 0;  // 2: paid
    int product_subType = 0;
    int product_type = 0;
    QString order_code;
    QString currency;
    int service_time = 0;
    int price = 0;
    int end_time = 0;     // Unix seconds
    int create_time = 0;  // Unix seconds
    int start_time = 0;   // Unix seconds
    QString user_id;
    bool ifhascoupon = false;
    int coupon_discount = 0;
    QString coupon_code;
    int coupon_type = 0;
    int sku_id = 0;
};

// One coupon of the user.
struct STRU_CLOUDSTORAGEBUY_COUPON {
    int created_date = 0;  // Unix seconds
    int expired_date = 0;  // Unix seconds
    int service_time = 0;
    int subtype = 0;
    int coupon_discount = 0;
    QString coupon_code;
    int coupon_type = 0;
    int coupon_status = 0;  // 0: usable
    int sku_id = 0;
};

// The cloud subscription of one camera, in local time.
struct STRU_CLOUDSTORAGE_SERVICE_PERIOD {
    QDateTime start;
    QDateTime end;
};

// Product subtype (days) -> service time (months) -> plan.
typedef std::map<int, std::map<int, STRU_CLOUDSTORAGEBUY_PRODUCT>> typeCloudStorageBuyProductMap;
// Camera uid -> subscription period.
typedef std::map<QString, STRU_CLOUDSTORAGE_SERVICE_PERIOD> typeCloudStorageServicePeriodMap;
// Order code -> order.
typedef std::map<QString, STRU_CLOUDSTORAGEBUY_ORDER> typeCloudStorageBuyOrderMap;
typedef QList<STRU_CLOUDSTORAGEBUY_COUPON> typeCloudStorageBuyCouponList;

class ILogicCloudStorageBuyHttp : public IQZInterface {
public:
    virtual void SendHttpV5CloudDevices() = 0;
    virtual void SendHttpV5CloudStats(int iRequester, int iSeq) = 0;
    virtual void SendHttpOrderPaymentProducts(int iSeq) = 0;
    virtual void PostHttpV5OrderPaymentOrderGenerate(QString strUid, QString strServiceCode, int iProductId, int iMode,
                                                     int iSeq) = 0;
    virtual void SendHttpV5CloudStorageChargeCoupon(int iSeq) = 0;
    virtual void SendHttpV5CloudStorageChargeCheckCharge(QString strUid, QString strServiceCode, int iSeq) = 0;
    virtual void SendHttpV5OrderpaymentOrders(int iSeq) = 0;
};
