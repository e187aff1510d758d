// The purchase area: the plans on sale ("v5/orderpayment/products"), order generation of a plan (mode 0:
// a new unpaid order) or of a service code (paymenttype 9: a paid order that extends the camera's plan and
// uses the code up), the user's coupons ("v5/cloudstoragecharge/coupon"), the check of a service code
// ("v5/cloudstoragecharge/checkcharge") and the user's orders ("v5/orderpayment/orders"). Replies carry
// their members at the root beside "code"; times go out in milliseconds. Codes such as 51010 (an unpaid
// order exists) come through the inject control.
//
// Fixture sections:
// - "products": the plans, as the service sends them (prices in hundredths of the currency unit);
// - "service_codes": {"code", "uid" (optional: the camera the code is bound to), "product_id",
//   "service_time" (months), "product_subtype" (days), "expire_days" (day offset of the code's expiry
//   from now), "used"};
// - "coupons": {"userid", "coupon_code", "created_days", "expired_days" (day offsets from now, so a
//   fixture never ages), "service_time", "subtype", "coupon_discount", "coupon_type", "coupon_status",
//   "sku_id"};
// - "orders": {"userid", "uid", "order_code", "status" (1 unpaid, 2 paid), "product_id", "product_subType",
//   "product_type", "currency", "service_time", "price", "create_time", "start_time", "end_time" (ms)};
//   order generation appends to it. A scan of the payment address marks the order "scanned" with the
//   "scan_amount" and "scan_coupon" it was scanned with; the payment confirmation makes it paid.
// An order, and the check of a service code, cover the period the client's product page promises for the
// camera's plan in section "cloud" (SimOrderPeriod: the day after a running plan's end, else now, on to the
// same day the plan's months later, calendar months). A paid order (a payment confirmed, a service code
// redeemed) makes the plan run to the order's end.
//
// The payment address ("op/payoneforn", opened by the phone that scanned the client's QR code) is checked
// like every signed request; the service computes the amount itself from the order's price and the coupon
// and refuses any other amount ("51030"), an unknown order ("51004"), a paid order ("51011") and a coupon
// that is unknown, used, expired or bound to another plan ("51020").
// "POST /_control/payment/confirm" {"order_code"} stands for the payment provider's report: it pays a
// scanned order and uses its coupon up; an order never scanned is refused (409).
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

const char* const kCodeInvalidServiceCode = "51016";
const char* const kCodeNoProduct = "51003";
const char* const kCodeNoOrder = "51004";
const char* const kCodeOrderPaid = "51011";
const char* const kCodeBadCoupon = "51020";
const char* const kCodeWrongAmount = "51030";
const int kCouponTypeFixedPrice = 7;
const qint64 kDayMs = 24LL * 3600 * 1000;

const QString kSectionProducts = QStringLiteral("products");
const QString kSectionServiceCodes = QStringLiteral("service_codes");
const QString kSectionCoupons = QStringLiteral("coupons");
const QString kSectionOrders = QStringLiteral("orders");

std::atomic<int> g_iOrderNumber{0};

qint64 UserIdOf(const typeSimQueryItems& items) {
    return SimQueryValue(items, "userid").toLongLong();
}

void ReplyRoot(httplib::Response& response, const char* szCode, QJsonObject members = QJsonObject()) {
    members.insert(QStringLiteral("code"), QString::fromLatin1(szCode));
    members.insert(QStringLiteral("msg"), QString::fromLatin1(qstrcmp(szCode, kSimCodeOk) == 0 ? "success" : "fail"));
    SimReplyJson(response, members);
}

// The index of a usable code in "service_codes" (unknown, used or bound to another camera: -1).
int FindServiceCode(const QJsonArray& codes, const QString& strCode, const QString& strUid) {
    for (int i = 0; i < codes.size(); ++i) {
        const QJsonObject code = codes.at(i).toObject();
        if (code.value(QStringLiteral("code")).toString() != strCode) {
            continue;
        }
        const QString strBound = code.value(QStringLiteral("uid")).toString();
        if (code.value(QStringLiteral("used")).toBool() || (!strBound.isEmpty() && strBound != strUid)) {
            return -1;
        }
        return i;
    }
    return -1;
}

// The camera's plan in the "cloud" section (empty: none).
QJsonObject PlanOf(const QJsonObject& cloud, const QString& strUid) {
    return cloud.value(strUid).toObject().value(QStringLiteral("plan")).toObject();
}

// The index of the user's order of that code in "orders", -1 when none.
int FindOrder(const QJsonArray& orders, qint64 i64UserId, const QString& strOrderCode) {
    for (int i = 0; i < orders.size(); ++i) {
        const QJsonObject order = orders.at(i).toObject();
        if (order.value(QStringLiteral("order_code")).toString() == strOrderCode &&
            (i64UserId == 0 || order.value(QStringLiteral("userid")).toInteger() == i64UserId)) {
            return i;
        }
    }
    return -1;
}

// The index of a coupon of the user that can pay for the order: unused, not expired, and either for any
// plan (sku_id 0) or for the order's months and days. -1 when none.
int FindUsableCoupon(const QJsonArray& coupons, qint64 i64UserId, const QString& strCode, const QJsonObject& order) {
    for (int i = 0; i < coupons.size(); ++i) {
        const QJsonObject coupon = coupons.at(i).toObject();
        if (coupon.value(QStringLiteral("userid")).toInteger() != i64UserId ||
            coupon.value(QStringLiteral("coupon_code")).toString() != strCode) {
            continue;
        }
        const bool bFits =
            coupon.value(QStringLiteral("sku_id")).toInt() == 0 ||
            (coupon.value(QStringLiteral("service_time")).toInt() ==
                 order.value(QStringLiteral("service_time")).toInt() &&
             coupon.value(QStringLiteral("subtype")).toInt() == order.value(QStringLiteral("product_subType")).toInt());
        const bool bUsable = coupon.value(QStringLiteral("coupon_status")).toInt() == 0 &&
                             coupon.value(QStringLiteral("expired_days")).toInt() > 0;
        return bFits && bUsable ? i : -1;
    }
    return -1;
}

// What the order costs with the coupon, in hundredths: a fixed-price coupon sets the price, any other takes
// its discount off; whatever the coupon, the amount lies between 1 and the price (a price below 1 counts
// as 1), as the client computes it.
qint64 AmountToPay(qint64 i64Price, const QJsonObject& coupon) {
    const qint64 i64Top = qMax<qint64>(1, i64Price);
    if (coupon.isEmpty()) {
        return i64Top;
    }
    const qint64 i64Discount = coupon.value(QStringLiteral("coupon_discount")).toInteger();
    const qint64 i64Pay = coupon.value(QStringLiteral("coupon_type")).toInt() == kCouponTypeFixedPrice
                              ? i64Discount
                              : i64Top - i64Discount;
    return qBound<qint64>(1, i64Pay, i64Top);
}

// The camera's plan in "cloud" once the order is paid: it runs to the order's end (on, when it already ran
// longer), from today when it had ended or there was none, with the order's rolling days.
void ApplyPaidOrder(QJsonObject& root, const QJsonObject& order, const QDateTime& now) {
    const QString strUid = order.value(QStringLiteral("uid")).toString();
    QJsonObject cloud = root.value(QStringLiteral("cloud")).toObject();
    QJsonObject camera = cloud.value(strUid).toObject();
    QJsonObject plan = camera.value(QStringLiteral("plan")).toObject();
    const int iOrderEndDay = int(
        now.date().daysTo(QDateTime::fromMSecsSinceEpoch(order.value(QStringLiteral("end_time")).toInteger()).date()));
    if (SimPlanRuns(plan, now)) {
        plan.insert(QStringLiteral("end_day"), qMax(plan.value(QStringLiteral("end_day")).toInt(), iOrderEndDay));
    } else {
        plan.insert(QStringLiteral("start_day"), 0);
        plan.insert(QStringLiteral("end_day"), iOrderEndDay);
    }
    plan.insert(QStringLiteral("subType"), order.value(QStringLiteral("product_subType")).toInt());
    plan.insert(QStringLiteral("order_type"), 1);
    camera.insert(QStringLiteral("plan"), plan);
    cloud.insert(strUid, camera);
    root.insert(QStringLiteral("cloud"), cloud);
}

QString NewOrderCode(qint64 i64NowMs) {
    return QStringLiteral("SIM%1%2").arg(i64NowMs).arg(++g_iOrderNumber, 4, 10, QLatin1Char('0'));
}

}  // namespace

void RegisterPurchaseRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v5/orderpayment/products", ESimAuth::Signed,
               [&context](const httplib::Request&, httplib::Response& response) {
                   ReplyRoot(response, kSimCodeOk,
                             QJsonObject{{QStringLiteral("product_list"), context.state.Section(kSectionProducts)}});
               });

    router.Api(
        "POST", "v5/orderpayment/order/generate", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            const qint64 i64UserId = UserIdOf(items);
            const QString strUid = SimQueryValue(items, "uid");
            const QDateTime now = QDateTime::currentDateTime();
            const qint64 i64NowMs = now.toMSecsSinceEpoch();
            const bool bServiceCode = SimQueryValue(items, "paymenttype") == QLatin1String("9");
            QJsonObject order{{QStringLiteral("userid"), i64UserId},
                              {QStringLiteral("uid"), strUid},
                              {QStringLiteral("order_code"), NewOrderCode(i64NowMs)},
                              {QStringLiteral("currency"), QStringLiteral("USD")},
                              {QStringLiteral("create_time"), i64NowMs}};
            const char* szCode = kSimCodeOk;
            context.state.Update([&](QJsonObject& root) {
                QJsonArray orders = root.value(kSectionOrders).toArray();
                QJsonObject plan;
                if (bServiceCode) {
                    QJsonArray codes = root.value(kSectionServiceCodes).toArray();
                    const int iIndex = FindServiceCode(codes, SimQueryValue(items, "password"), strUid);
                    if (iIndex < 0) {
                        szCode = kCodeInvalidServiceCode;
                        return;
                    }
                    QJsonObject code = codes.at(iIndex).toObject();
                    code.insert(QStringLiteral("used"), true);
                    codes.replace(iIndex, code);
                    root.insert(kSectionServiceCodes, codes);
                    plan = code;
                    plan.insert(QStringLiteral("product_price"), 0);
                    order.insert(QStringLiteral("status"), 2);
                } else {
                    for (const QJsonValue& value : root.value(kSectionProducts).toArray()) {
                        if (value.toObject().value(QStringLiteral("product_id")).toVariant().toString() ==
                            SimQueryValue(items, "productid")) {
                            plan = value.toObject();
                        }
                    }
                    if (plan.isEmpty() || strUid.isEmpty()) {
                        szCode = kCodeNoProduct;
                        return;
                    }
                    order.insert(QStringLiteral("status"), 1);
                }
                // The order is in the plan's currency (a service code's in the one asked for).
                order.insert(QStringLiteral("currency"),
                             plan.value(QStringLiteral("product_currency")).toString(SimQueryValue(items, "currency")));
                const int iMonths = plan.value(QStringLiteral("service_time")).toInt();
                const SSimPeriod period =
                    SimOrderPeriod(PlanOf(root.value(QStringLiteral("cloud")).toObject(), strUid), iMonths, now);
                order.insert(QStringLiteral("product_id"), plan.value(QStringLiteral("product_id")).toInt());
                order.insert(QStringLiteral("product_subType"), plan.value(QStringLiteral("product_subtype")).toInt());
                order.insert(QStringLiteral("product_type"), plan.value(QStringLiteral("product_type")).toInt(1));
                order.insert(QStringLiteral("service_time"), iMonths);
                order.insert(QStringLiteral("price"), plan.value(QStringLiteral("product_price")).toInt());
                order.insert(QStringLiteral("start_time"), period.start.toMSecsSinceEpoch());
                order.insert(QStringLiteral("end_time"), period.end.toMSecsSinceEpoch());
                orders.append(order);
                root.insert(kSectionOrders, orders);
                if (bServiceCode) {
                    ApplyPaidOrder(root, order, now);
                }
            });
            if (qstrcmp(szCode, kSimCodeOk) != 0) {
                ReplyRoot(response, szCode);
                return;
            }
            // The simulator sends the members of open type as strings.
            ReplyRoot(
                response, kSimCodeOk,
                QJsonObject{
                    {QStringLiteral("uid"), strUid},
                    {QStringLiteral("product_id"), QString::number(order.value(QStringLiteral("product_id")).toInt())},
                    {QStringLiteral("final_price"), order.value(QStringLiteral("price"))},
                    {QStringLiteral("stat_time"), order.value(QStringLiteral("start_time"))},
                    {QStringLiteral("end_time"), order.value(QStringLiteral("end_time"))},
                    {QStringLiteral("original_price"), QString::number(order.value(QStringLiteral("price")).toInt())},
                    {QStringLiteral("product_type"), order.value(QStringLiteral("product_type"))},
                    {QStringLiteral("product_currency"), order.value(QStringLiteral("currency"))},
                    {QStringLiteral("product_subtype"), order.value(QStringLiteral("product_subType"))},
                    {QStringLiteral("order_code"), order.value(QStringLiteral("order_code"))}});
        });

    router.Api("GET", "v5/cloudstoragecharge/coupon", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const qint64 i64UserId = UserIdOf(SimQueryItems(request));
                   const qint64 i64NowMs = QDateTime::currentMSecsSinceEpoch();
                   QJsonArray list;
                   for (const QJsonValue& value : context.state.Section(kSectionCoupons).toArray()) {
                       QJsonObject coupon = value.toObject();
                       if (coupon.value(QStringLiteral("userid")).toInteger() != i64UserId) {
                           continue;
                       }
                       coupon.remove(QStringLiteral("userid"));
                       coupon.insert(QStringLiteral("created_date"),
                                     i64NowMs + coupon.take(QStringLiteral("created_days")).toInt() * kDayMs);
                       coupon.insert(QStringLiteral("expired_date"),
                                     i64NowMs + coupon.take(QStringLiteral("expired_days")).toInt() * kDayMs);
                       list.append(coupon);
                   }
                   ReplyRoot(response, kSimCodeOk, QJsonObject{{QStringLiteral("coupon_list"), list}});
               });

    router.Api("GET", "v5/cloudstoragecharge/checkcharge", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strUid = SimQueryValue(items, "uid");
                   const QJsonArray codes = context.state.Section(kSectionServiceCodes).toArray();
                   const int iIndex = FindServiceCode(codes, SimQueryValue(items, "password"), strUid);
                   if (iIndex < 0) {
                       ReplyRoot(response, kCodeInvalidServiceCode);
                       return;
                   }
                   const QJsonObject code = codes.at(iIndex).toObject();
                   const QDateTime now = QDateTime::currentDateTime();
                   const qint64 i64NowMs = now.toMSecsSinceEpoch();
                   const int iMonths = code.value(QStringLiteral("service_time")).toInt();
                   const QJsonObject plan = PlanOf(context.state.Section(QStringLiteral("cloud")).toObject(), strUid);
                   const SSimPeriod period = SimOrderPeriod(plan, iMonths, now);
                   ReplyRoot(
                       response, kSimCodeOk,
                       QJsonObject{
                           {QStringLiteral("service_time"), iMonths},
                           {QStringLiteral("product_id"), code.value(QStringLiteral("product_id")).toInt()},
                           {QStringLiteral("start_time"), period.start.toMSecsSinceEpoch()},
                           {QStringLiteral("end_time"), period.end.toMSecsSinceEpoch()},
                           {QStringLiteral("expire_time"),
                            i64NowMs + code.value(QStringLiteral("expire_days")).toInt() * kDayMs},
                           {QStringLiteral("product_subtype"), code.value(QStringLiteral("product_subtype")).toInt()}});
               });

    router.Api("GET", "v5/orderpayment/orders", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const qint64 i64UserId = UserIdOf(SimQueryItems(request));
                   QJsonArray list;
                   for (const QJsonValue& value : context.state.Section(kSectionOrders).toArray()) {
                       QJsonObject order = value.toObject();
                       if (order.value(QStringLiteral("userid")).toInteger() != i64UserId) {
                           continue;
                       }
                       order.remove(QStringLiteral("userid"));
                       order.insert(QStringLiteral("user_id"), QString::number(i64UserId));
                       if (!order.contains(QStringLiteral("ifhascoupon"))) {
                           order.insert(QStringLiteral("ifhascoupon"), false);
                       }
                       list.append(order);
                   }
                   ReplyRoot(response, kSimCodeOk, QJsonObject{{QStringLiteral("order_list"), list}});
               });

    router.Api("GET", "op/payoneforn", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const qint64 i64UserId = UserIdOf(items);
                   const QString strCoupon = SimQueryValue(items, "couponcode");
                   const char* szCode = kSimCodeOk;
                   qint64 i64Amount = 0;
                   context.state.Update([&](QJsonObject& root) {
                       QJsonArray orders = root.value(kSectionOrders).toArray();
                       const int iOrder = FindOrder(orders, i64UserId, SimQueryValue(items, "ordercode"));
                       if (iOrder < 0) {
                           szCode = kCodeNoOrder;
                           return;
                       }
                       QJsonObject order = orders.at(iOrder).toObject();
                       if (order.value(QStringLiteral("status")).toInt() != 1) {
                           szCode = kCodeOrderPaid;
                           return;
                       }
                       QJsonObject coupon;
                       if (!strCoupon.isEmpty()) {
                           const QJsonArray coupons = root.value(kSectionCoupons).toArray();
                           const int iCoupon = FindUsableCoupon(coupons, i64UserId, strCoupon, order);
                           if (iCoupon < 0) {
                               szCode = kCodeBadCoupon;
                               return;
                           }
                           coupon = coupons.at(iCoupon).toObject();
                       }
                       // The amount in the address is the client's: only the service's own counts.
                       i64Amount = AmountToPay(order.value(QStringLiteral("price")).toInteger(), coupon);
                       bool bNumber = false;
                       if (SimQueryValue(items, "amount").toLongLong(&bNumber) != i64Amount || !bNumber) {
                           szCode = kCodeWrongAmount;
                           return;
                       }
                       order.insert(QStringLiteral("scanned"), true);
                       order.insert(QStringLiteral("scan_amount"), i64Amount);
                       order.insert(QStringLiteral("scan_coupon"), strCoupon);
                       orders.replace(iOrder, order);
                       root.insert(kSectionOrders, orders);
                   });
                   if (qstrcmp(szCode, kSimCodeOk) != 0) {
                       ReplyRoot(response, szCode);
                       return;
                   }
                   ReplyRoot(response, kSimCodeOk,
                             QJsonObject{{QStringLiteral("order_code"), SimQueryValue(items, "ordercode")},
                                         {QStringLiteral("amount"), i64Amount}});
               });

    router.Raw(
        "POST", "/_control/payment/confirm", [&context](const httplib::Request& request, httplib::Response& response) {
            const QString strOrderCode = QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                                             .object()
                                             .value(QStringLiteral("order_code"))
                                             .toString();
            QString strError;
            context.state.Update([&](QJsonObject& root) {
                QJsonArray orders = root.value(kSectionOrders).toArray();
                const int iOrder = FindOrder(orders, 0, strOrderCode);
                if (iOrder < 0) {
                    strError = QStringLiteral("unknown order");
                    return;
                }
                QJsonObject order = orders.at(iOrder).toObject();
                if (!order.value(QStringLiteral("scanned")).toBool() ||
                    order.value(QStringLiteral("status")).toInt() != 1) {
                    strError = QStringLiteral("the order was not scanned, or is paid");
                    return;
                }
                const QString strCoupon = order.value(QStringLiteral("scan_coupon")).toString();
                order.insert(QStringLiteral("status"), 2);
                order.insert(QStringLiteral("ifhascoupon"), !strCoupon.isEmpty());
                if (!strCoupon.isEmpty()) {
                    QJsonArray coupons = root.value(kSectionCoupons).toArray();
                    const qint64 i64UserId = order.value(QStringLiteral("userid")).toInteger();
                    for (int i = 0; i < coupons.size(); ++i) {
                        QJsonObject coupon = coupons.at(i).toObject();
                        if (coupon.value(QStringLiteral("userid")).toInteger() == i64UserId &&
                            coupon.value(QStringLiteral("coupon_code")).toString() == strCoupon) {
                            order.insert(QStringLiteral("coupon_code"), strCoupon);
                            order.insert(QStringLiteral("coupon_discount"),
                                         coupon.value(QStringLiteral("coupon_discount")));
                            order.insert(QStringLiteral("coupon_type"), coupon.value(QStringLiteral("coupon_type")));
                            coupon.insert(QStringLiteral("coupon_status"), 1);
                            coupons.replace(i, coupon);
                        }
                    }
                    root.insert(kSectionCoupons, coupons);
                }
                orders.replace(iOrder, order);
                root.insert(kSectionOrders, orders);
                ApplyPaidOrder(root, order, QDateTime::currentDateTime());
            });
            if (!strError.isEmpty()) {
                SimReplyJson(response, QJsonObject{{QStringLiteral("error"), strError}}, 409);
                return;
            }
            SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
        });
}
