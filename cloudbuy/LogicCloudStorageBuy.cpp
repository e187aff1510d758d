/*
 * Sends the cloud-storage purchase requests and turns their JSON replies into typed results for
 * the list page or the purchase page. Each sender puts what the page needs back, such as a
 * sequence number, mode or uid, into the request context, and the reply handlers hand it on
 * unchanged. Replies are routed by request key, checked number by number through CRangedReader,
 * and delivered if the page interface exists. Failures go through the same page callbacks with
 * empty data, so a new request needs a branch in both the reply and the error routing.
 */
#include "LogicCloudStorageBuy.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "GlobalClock.h"
#include "GlobalJson.h"
#include "http/SignedRequest.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUICloudStorageList.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"logicCloudStorageBuy.log";
// Compared as text; the handlers that report a numeric result convert the code only afterwards.
const char* const kCodeOk = "20000";
// The result code of a reply that brought no code (a transport failure).
const int kResultNoCode = -1;

// The paths serve only to build the addresses. Replies are matched by the DEF_ keys passed along
// with them, so changing a path does not affect the routing.
const char* const kPathCloudDevices = "v5/cloud/devices";
const char* const kPathCloudStats = "v5/cloud/stats";
const char* const kPathProducts = "v5/orderpayment/products";
const char* const kPathOrderGenerate = "v5/orderpayment/order/generate";
const char* const kPathCoupon = "v5/cloudstoragecharge/coupon";
const char* const kPathCheckCharge = "v5/cloudstoragecharge/checkcharge";
const char* const kPathOrders = "v5/orderpayment/orders";
// The members of a plan kept as text that must be whole numbers.
const char* const kPlanIntegers[] = {"product_type", "sku", "coupon"};

// Keeps the order in which the pairs are written. The names are read as Latin-1, so they must be
// plain ASCII literals; the values may hold any text.
typeQueryItemList Items(std::initializer_list<std::pair<const char*, QString>> list) {
    typeQueryItemList items;
    for (const auto& item : list) {
        items.append(qMakePair(QString::fromLatin1(item.first), item.second));
    }
    return items;
}

// Null when no such page is registered; each delivery tests for that and then drops the result.
IUICloudStorageBuy* BuyPage() {
    return globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY);
}

IUICloudStorageList* ListPage() {
    return globalGetInterface<IUICloudStorageList>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST);
}

// Valid only for requests that carry the sequence number in var1. The stats and order-generate
// requests use var1 for the requester or the mode and keep the number in var2.
int SeqOf(const STRU_HTTP_REQUEST_CONTEXT& context) {
    return context.var1.toInt();
}

// Logs "enter" and, when the code is not the success code, the code; true on success.
bool EnterAndCheckCode(cJSON* pRoot, const char* szSource, QString* pCode = nullptr) {
    QZ_LOG(kLogName, enum_log_level_info, szSource, "enter");
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    // Handed out before the comparison, so a caller can also report the code of a failed reply.
    if (pCode) {
        *pCode = strCode;
    }
    if (strCode != QLatin1String(kCodeOk)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "errorcode!=2000(%s)", qPrintable(strCode));
        return false;
    }
    return true;
}

// The list member, or null (logged) when it is missing or not an array.
cJSON* ListMember(cJSON* pRoot, const char* szName, const char* szSource) {
    cJSON* pList = cJSON_GetObjectItemCaseSensitive(pRoot, szName);
    // cJSON_IsArray is false for a null pointer, so a missing member needs no test of its own.
    if (!cJSON_IsArray(pList)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get data fail");
        return nullptr;
    }
    return pList;
}

// What the purchase service can mean: amounts in whole cents up to 1 000 000.00 (well within 32 bits), months
// of service and days of recording of at most four digits, and times from 2000 on that 32-bit Unix seconds
// hold. A number outside these is never cut into range: the record that carries it is refused.
const qint64 kMaxCents = 100000000;
// Counts above this are refused, not shortened: 9999 passes and 10000 makes the record invalid.
const qint64 kMaxCount = 9999;
const qint64 kEarliestSeconds = 946684800;  // 2000-01-01 00:00:00 UTC
// The largest 32-bit value, 2147483647, so that a checked time can be stored in an int without
// loss.
const qint64 kLatestSeconds = std::numeric_limits<int>::max();

// Reads the numbers of one record and remembers whether any of them lay outside what the service can mean.
// A member that is missing or of another type keeps its field's default, as for every member of a reply.
// Each read is true when the member was there and in range.
class CRangedReader {
public:
    // Only borrows the object, so the reader must not outlive the parsed reply. Use one reader per
    // record: once a number is refused, the reader stays invalid.
    explicit CRangedReader(const cJSON* pObject) : m_pObject(pObject) {}

    // Whole cents, never negative.
    bool Amount(const char* szName, int& iCents) { return Whole(szName, 0, kMaxCents, iCents); }
    // Months of service, days of recording.
    bool Count(const char* szName, int& iValue) { return Whole(szName, 0, kMaxCount, iValue); }
    // A whole number within the bounds.
    bool Whole(const char* szName, qint64 i64Min, qint64 i64Max, int& iValue) {
        // On any false return iValue is untouched, but only an out-of-range number invalidates the
        // record; an absent one does not. As an amount, 1250 is accepted, while 12.5, -1 and
        // 100000001 are refused.
        double dValue = 0;
        if (!globalcJSON_GetDouble(m_pObject, szName, dValue)) {
            return false;
        }
        if (!std::isfinite(dValue) || dValue != std::trunc(dValue) || dValue < double(i64Min) ||
            dValue > double(i64Max)) {
            return Refuse(szName);
        }
        // The cast is exact because the value is whole and within the bounds. Callers must
        // therefore pass bounds that fit in 32 bits.
        iValue = int(dValue);
        return true;
    }
    // A time the service sends in milliseconds, as whole Unix seconds (truncated toward zero); 0 stands for
    // no time.
    bool MsTime(const char* szName, int& iSeconds) {
        double dMs = 0;
        if (!globalcJSON_GetDouble(m_pObject, szName, dMs)) {
            return false;
        }
        qint64 i64Seconds = 0;
        // 1700000000999 ms becomes 1700000000 s. A value sent in seconds by mistake, 1700000000,
        // would become 1700000 s, which lies before 2000 and is refused.
        if (!Seconds(szName, dMs / 1000.0, i64Seconds)) {
            return false;
        }
        iSeconds = int(i64Seconds);
        return true;
    }
    // A time the service sends in seconds.
    bool SecondsTime(const char* szName, qint64& i64Seconds) {
        double dSeconds = 0;
        // The && separates two cases: a missing member returns false and leaves the record valid,
        // while a time out of range also marks it as refused.
        return globalcJSON_GetDouble(m_pObject, szName, dSeconds) && Seconds(szName, dSeconds, i64Seconds);
    }
    // A period must not end before it starts (a time of 0 is no time).
    void Period(int iStart, int iEnd) {
        // Call this after both times have been read. Equal start and end pass; only an end before
        // the start is refused, and the log then shows "period" instead of a member name.
        if (iStart != 0 && iEnd != 0 && iEnd < iStart) {
            Refuse("period");
        }
    }
    bool Valid() const { return m_bValid; }
    // The first member that was refused, for the log.
    const char* Refused() const { return m_szRefused; }

private:
    bool Seconds(const char* szName, double dSeconds, qint64& i64Seconds) {
        if (!std::isfinite(dSeconds)) {
            return Refuse(szName);
        }
        const double dWhole = std::trunc(dSeconds);
        // The fraction is dropped before the test, so anything that truncates to 0 counts as no
        // time and skips the range check.
        if (dWhole != 0 && (dWhole < double(kEarliestSeconds) || dWhole > double(kLatestSeconds))) {
            return Refuse(szName);
        }
        i64Seconds = qint64(dWhole);
        return true;
    }
    bool Refuse(const char* szName) {
        // Only the first refusal sets the name, so the log points to the member that went wrong
        // first. The result is false in every case, which lets callers return the call directly.
        if (m_bValid) {
            m_szRefused = szName;
        }
        m_bValid = false;
        return false;
    }

    // Not owned; it points into the reply that the handler is reading.
    const cJSON* m_pObject;
    bool m_bValid = true;
    const char* m_szRefused = "";
};

// A code or kind the service sends as a number (a status, a type, an id) as 32 bits, saturated: it is only
// compared, never counted or shown as an amount or a time. False when missing or not a number.
bool ReadInt(const cJSON* pObject, const char* szName, int& iValue) {
    double dValue = 0;
    // NaN has no integer counterpart, so it is treated like a missing number and iValue keeps what
    // it held. Unlike CRangedReader, this never invalidates the record.
    if (!globalcJSON_GetDouble(pObject, szName, dValue) || std::isnan(dValue)) {
        return false;
    }
    iValue = globalJsonCutToInt(dValue);
    return true;
}

void LogRefused(const char* szSource, const CRangedReader& reader) {
    QZ_LOG(kLogName, enum_log_level_warning, szSource, "out of range: %s", reader.Refused());
}

// A number the service sends as an integer, kept as its decimal text; false when missing or not a number.
bool ReadIntAsText(const cJSON* pObject, const char* szName, QString& strValue) {
    double dValue = 0;
    if (!globalcJSON_GetDouble(pObject, szName, dValue) || std::isnan(dValue)) {
        return false;
    }
    // The text no longer shows whether the number had a fraction. Where that matters, as for
    // plans, IsWholeNumber looks at the original member again.
    strValue = QString::number(globalJsonCutToInt64(dValue));
    return true;
}

// True when the member is a number without a fraction.
bool IsWholeNumber(const cJSON* pObject, const char* szName) {
    double dValue = 0;
    return globalcJSON_GetDouble(pObject, szName, dValue) && std::isfinite(dValue) && dValue == std::trunc(dValue);
}

// A member that comes as text or as an integral number.
bool ReadTextOrNumber(const cJSON* pObject, const char* szName, QString& strValue) {
    // Text is tried first and kept as sent, so "007" keeps its zeros; only when that fails is the
    // member read as a number.
    return globalcJSON_GetString(pObject, szName, strValue) || ReadIntAsText(pObject, szName, strValue);
}

// Expects seconds that were already range-checked. A count of 0 gives the epoch itself, which is a
// valid QDateTime and not a null one.
STRU_CLOUDSTORAGE_SERVICE_PERIOD MakePeriod(qint64 i64Start, qint64 i64End) {
    STRU_CLOUDSTORAGE_SERVICE_PERIOD period;
    period.start = QDateTime::fromSecsSinceEpoch(i64Start);
    period.end = QDateTime::fromSecsSinceEpoch(i64End);
    return period;
}

}  // namespace

// ---- requests ----

void CLogicCloudStorageBuy::SendHttpV5CloudDevices() {
    // The context stays empty, as the list page's callback takes only the success flag and the
    // devices.
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathCloudDevices), typeQueryItemList()),
                QStringLiteral(DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices), true, STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicCloudStorageBuy::SendHttpV5CloudStats(int iRequester, int iSeq) {
    // Two pages share this request. var1 tells DeliverStats which of them asked, and var2 is the
    // sequence number, which only the purchase page gets back.
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iRequester;
    context.var2 = iSeq;
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathCloudStats), Items({{"uid", QString()}})),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStatsAll), true, context);
}

void CLogicCloudStorageBuy::SendHttpOrderPaymentProducts(int iSeq) {
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iSeq;
    // Language and currency are fixed here and do not follow the user interface.
    const typeQueryItemList items = Items({{"channel", QStringLiteral("2")},
                                           {"language", QStringLiteral("zh-CN")},
                                           {"currency", QStringLiteral("USD")},
                                           {"productid", QString()}});
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathProducts), items),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenV5OrderPaymentProducts), true, context);
}

void CLogicCloudStorageBuy::PostHttpV5OrderPaymentOrderGenerate(QString strUid, QString strServiceCode, int iProductId,
                                                                int iMode, int iSeq) {
    // The page gets mode, sequence number and uid back with the result, also after a transport
    // failure, when there is no reply to read them from.
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iMode;
    context.var2 = iSeq;
    context.var3 = strUid;
    typeQueryItemList items;
    // The mode decides which argument counts: product mode sends iProductId and ignores the
    // service code; every other mode sends the code and ignores iProductId.
    if (iMode == enum_cloudstoragebuy_ordermode_product) {
        items =
            Items({{"uid", strUid}, {"productid", QString::number(iProductId)}, {"currency", QStringLiteral("USD")}});
    } else {
        // The service code travels as "password", which the request log redacts.
        items = Items({{"uid", strUid},
                       {"currency", QStringLiteral("USD")},
                       {"paymenttype", QStringLiteral("9")},
                       {"password", strServiceCode}});
    }
    PostRequest(globalMakeSignedRequestUrl(QLatin1String(kPathOrderGenerate), items),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate), true, context);
}

void CLogicCloudStorageBuy::SendHttpV5CloudStorageChargeCoupon(int iSeq) {
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iSeq;
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathCoupon), typeQueryItemList()),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCoupon), true, context);
}

void CLogicCloudStorageBuy::SendHttpV5CloudStorageChargeCheckCharge(QString strUid, QString strServiceCode, int iSeq) {
    // Only the sequence number travels along. Unlike an order result, the result of this check
    // does not bring the uid back to the page.
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iSeq;
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathCheckCharge),
                                           Items({{"uid", strUid}, {"password", strServiceCode}})),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCheckCharge), true, context);
}

void CLogicCloudStorageBuy::SendHttpV5OrderpaymentOrders(int iSeq) {
    STRU_HTTP_REQUEST_CONTEXT context;
    context.var1 = iSeq;
    SendRequest(globalMakeSignedRequestUrl(QLatin1String(kPathOrders), typeQueryItemList()),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrders), true, context);
}

// ---- replies ----

void CLogicCloudStorageBuy::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                              const STRU_HTTP_REQUEST_CONTEXT& context) {
    // Every request of this object expects JSON.
    (void)strKey;
    (void)pReply;
    (void)context;
}

// Routes by the key given when the request was sent; an unknown key is ignored. The handlers only
// read the tree and do not free it.
void CLogicCloudStorageBuy::DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                               const STRU_HTTP_REQUEST_CONTEXT& context) {
    (void)strUrl;
    if (strKey == QLatin1String(DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices)) {
        DealHttpV5CloudDevices(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStatsAll)) {
        DealHttpV5CloudStats(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5OrderPaymentProducts)) {
        DealHttpV5OrderPaymentProducts(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate)) {
        DealHttpV5OrderPaymentOrderGenerate(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCoupon)) {
        DealHttpV5CloudStorageChargeCoupon(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCheckCharge)) {
        DealHttpV5CloudStorageChargeCheckCharge(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrders)) {
        DealHttpV5OrderpaymentOrders(pRoot, context);
    }
}

// A transport failure, or a reply the dispatcher could not use: every request still ends in a result.
void CLogicCloudStorageBuy::DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                                    const STRU_HTTP_REQUEST_CONTEXT& context) {
    (void)strUrl;
    QZ_LOG(kLogName, enum_log_level_error, "CLogicCloudStorageBuy::DealHttpReplayJsonError", "%s(%d)",
           qPrintable(strKey), iError);
    // Mirrors the routing of DealHttpReplayJson. Each branch passes a failure flag or
    // kResultNoCode with default-constructed data, and the same context values as a normal reply,
    // so the page can match the failure to its request.
    if (strKey == QLatin1String(DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices)) {
        if (IUICloudStorageList* pPage = ListPage()) {
            pPage->OnCloudDevicesResult(false, QList<STRU_DEVICE_INFO>());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStatsAll)) {
        DeliverStats(false, typeCloudStorageServicePeriodMap(), context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5OrderPaymentProducts)) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnProductsResult(false, typeCloudStorageBuyProductMap(), SeqOf(context));
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate)) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnGenerateOrderResult(kResultNoCode, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER(), context.var1.toInt(),
                                         context.var3.toString(), context.var2.toInt());
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCoupon)) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnCouponsResult(false, typeCloudStorageBuyCouponList(), SeqOf(context));
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStorageChargeCheckCharge)) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnCheckChargeResult(kResultNoCode, STRU_CLOUDSTORAGEBUY_CHECKCHARGE(), SeqOf(context));
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrders)) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnOrdersResult(false, typeCloudStorageBuyOrderMap(), SeqOf(context));
        }
    }
}

// The reply holds two parallel arrays in which entry i of "models" belongs to entry i of "uids".
// The first loop pairs them and drops repeats, the second completes each pair into a device
// record; the order of the reply is kept.
void CLogicCloudStorageBuy::DealHttpV5CloudDevices(cJSON* pRoot) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5CloudDevices";
    QList<STRU_DEVICE_INFO> listDevices;
    if (EnterAndCheckCode(pRoot, szSource)) {
        cJSON* pModels = cJSON_GetObjectItemCaseSensitive(pRoot, "models");
        cJSON* pUids = cJSON_GetObjectItemCaseSensitive(pRoot, "uids");
        if (!cJSON_IsArray(pModels) || !cJSON_IsArray(pUids)) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get data fail");
        } else if (cJSON_GetArraySize(pModels) != cJSON_GetArraySize(pUids)) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "models.count!=uids.count");
        } else {
            QList<QPair<QString, int>> listPairs;
            QSet<QString> setTaken;
            const int iCount = cJSON_GetArraySize(pUids);
            for (int i = 0; i < iCount; ++i) {
                const cJSON* pModel = cJSON_GetArrayItem(pModels, i);
                const cJSON* pUid = cJSON_GetArrayItem(pUids, i);
                // A broken pair is skipped before its uid is recorded, so a later sound pair with
                // the same uid can still be used.
                if (!cJSON_IsNumber(pModel) || !cJSON_IsString(pUid)) {
                    continue;
                }
                const QString strUid = QString::fromUtf8(pUid->valuestring);
                if (setTaken.contains(strUid)) {
                    continue;  // the first pair of a uid wins
                }
                // Recorded before the model is checked below: if the first pair of a uid has an
                // unsupported model, a later pair with a supported one does not bring the device
                // back.
                setTaken.insert(strUid);
                listPairs.append(qMakePair(strUid, globalJsonCutToInt(pModel->valuedouble)));
            }
            CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
            for (const auto& pair : listPairs) {
                const QString strModel = QString::number(pair.second);
                if (!globalIsSupportedDeviceModel(strModel)) {
                    continue;
                }
                STRU_DEVICE_INFO info;
                // The session's own record is preferred. For a device it does not know, a minimal
                // record is built from uid, model and default name, starting from a fresh struct
                // so that nothing from the failed lookup remains.
                if (!pSession->GetCameraDeviceInfoByDeviceID(pair.first, &info)) {
                    info = STRU_DEVICE_INFO();
                    info.uid = pair.first;
                    info.model = strModel;
                    pSession->GetDefaultCameraName(pair.second, &info.name);
                }
                listDevices.append(info);
            }
        }
    }
    // Only a transport failure delivers ok false.
    if (IUICloudStorageList* pPage = ListPage()) {
        pPage->OnCloudDevicesResult(true, listDevices);
    }
}

void CLogicCloudStorageBuy::DealHttpV5CloudStats(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5CloudStats";
    bool bOk = false;
    typeCloudStorageServicePeriodMap mapPeriods;
    if (EnterAndCheckCode(pRoot, szSource)) {
        if (cJSON* pList = ListMember(pRoot, "devices", szSource)) {
            // From here on the reply counts as successful, even if every entry is skipped. The
            // page can thus tell an empty result from an unusable one.
            bOk = true;
            const cJSON* pItem = nullptr;
            cJSON_ArrayForEach(pItem, pList) {
                QString strUid;
                CRangedReader reader(pItem);
                qint64 i64Start = 0;
                qint64 i64End = 0;
                // An entry needs all three members. One with a missing member is skipped silently,
                // and only a time out of range is logged.
                if (!globalcJSON_GetString(pItem, "uid", strUid) || !reader.SecondsTime("start", i64Start) ||
                    !reader.SecondsTime("end", i64End)) {
                    if (!reader.Valid()) {
                        LogRefused(szSource, reader);
                    }
                    continue;
                }
                // The first period of a uid wins; later entries for the same uid are ignored.
                if (mapPeriods.find(strUid) == mapPeriods.end()) {
                    mapPeriods[strUid] = MakePeriod(i64Start, i64End);
                }
            }
        }
    }
    DeliverStats(bOk, mapPeriods, context);
}

void CLogicCloudStorageBuy::DeliverStats(bool bOk, const typeCloudStorageServicePeriodMap& mapPeriods,
                                         const STRU_HTTP_REQUEST_CONTEXT& context) {
    // Serves the normal and the failed reply alike. A requester value other than these two gets
    // nothing.
    const int iRequester = context.var1.toInt();
    if (iRequester == enum_cloudstoragebuy_requester_cloudlist) {
        if (IUICloudStorageList* pPage = ListPage()) {
            pPage->OnCloudStatsResult(bOk, mapPeriods);
        }
    } else if (iRequester == enum_cloudstoragebuy_requester_buypage) {
        if (IUICloudStorageBuy* pPage = BuyPage()) {
            pPage->OnStatsResult(bOk, mapPeriods, context.var2.toInt());
        }
    }
}

// Builds a map from recording days to a map from months of service to the plan. An entry passes
// three gates: all members present and in range, whole numbers and a price, and room within the
// caps. Failing any of them drops only that plan.
void CLogicCloudStorageBuy::DealHttpV5OrderPaymentProducts(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5OrderPaymentProducts";
    bool bOk = false;
    typeCloudStorageBuyProductMap mapProducts;
    int iBeyond = 0;
    if (EnterAndCheckCode(pRoot, szSource)) {
        if (cJSON* pList = ListMember(pRoot, "product_list", szSource)) {
            bOk = true;
            const cJSON* pItem = nullptr;
            cJSON_ArrayForEach(pItem, pList) {
                STRU_CLOUDSTORAGEBUY_PRODUCT product;
                CRangedReader reader(pItem);
                int iMonths = 0;
                int iDays = 0;
                // The id goes back to the service as a 32-bit number.
                int iProductId = 0;
                // Every member is required here, unlike in the coupon and order handlers. The
                // chain stops at the first failure, so a later member is not examined; only a
                // refusal by the reader is logged.
                if (!reader.Count("service_time", iMonths) ||
                    !globalcJSON_GetDouble(pItem, "discount_rate", product.discount_rate) ||
                    !reader.Whole("product_id", 0, std::numeric_limits<int>::max(), iProductId) ||
                    !reader.Amount("product_price", product.product_price) ||
                    !ReadIntAsText(pItem, "product_type", product.product_type) ||
                    !globalcJSON_GetString(pItem, "product_currency", product.product_currency) ||
                    !ReadIntAsText(pItem, "sku", product.sku) || !reader.Count("product_subtype", iDays) ||
                    !ReadIntAsText(pItem, "coupon", product.coupon) || !reader.Amount("discount", product.discount)) {
                    if (!reader.Valid()) {
                        LogRefused(szSource, reader);
                    }
                    continue;
                }
                // The integers must be whole, and a plan is paid with at least one cent.
                const bool bWhole = std::all_of(std::begin(kPlanIntegers), std::end(kPlanIntegers),
                                                [pItem](const char* szName) { return IsWholeNumber(pItem, szName); });
                // Amount lets a price of 0 through, so the lower limit of one cent is applied
                // here.
                if (!bWhole || product.product_price < 1) {
                    QZ_LOG(kLogName, enum_log_level_warning, szSource, "%s", "plan with an odd number skipped");
                    continue;
                }
                // Only the first lengths the list names are kept, and of each length its first durations.
                const auto itLength = mapProducts.find(iDays);
                // A new length is refused once kMaxPlanLengths are held; a known length still
                // takes plans until it has kMaxPlanDurations. A repeated duration in a full length
                // is not counted as beyond the cap, because emplace ignores it anyway.
                const bool bFull = itLength == mapProducts.end() ? int(mapProducts.size()) >= kMaxPlanLengths
                                                                 : int(itLength->second.size()) >= kMaxPlanDurations &&
                                                                       itLength->second.count(iMonths) == 0;
                if (bFull) {
                    ++iBeyond;
                    continue;
                }
                // The text is made from the checked numbers, so it always agrees with the map
                // keys: 12 months give key 12 and text "12".
                product.service_time = QString::number(iMonths);
                product.product_subtype = QString::number(iDays);
                product.product_id = QString::number(iProductId);
                mapProducts[iDays].emplace(iMonths, product);  // the first plan of a pair wins
            }
        }
    }
    // One summary line after the loop, so a long list does not write a log line for each dropped
    // plan.
    if (iBeyond > 0) {
        QZ_LOG(kLogName, enum_log_level_warning, szSource, "%d plans beyond %d lengths or %d durations dropped",
               iBeyond, kMaxPlanLengths, kMaxPlanDurations);
    }
    if (IUICloudStorageBuy* pPage = BuyPage()) {
        pPage->OnProductsResult(bOk, mapProducts, SeqOf(context));
    }
}

void CLogicCloudStorageBuy::DealHttpV5OrderPaymentOrderGenerate(cJSON* pRoot,
                                                                const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5OrderPaymentOrderGenerate";
    QString strCode;
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
    // Remains in place when the code is good but the order's numbers are refused, so that the page
    // sees a failure and not the success code.
    int iResult = kResultNoCode;
    if (EnterAndCheckCode(pRoot, szSource, &strCode)) {
        // The return values are ignored on purpose of the rule that follows: a missing member
        // leaves its default and does not fail the order; only a refused number does, through
        // Valid().
        CRangedReader reader(pRoot);
        ReadTextOrNumber(pRoot, "uid", order.uid);
        ReadTextOrNumber(pRoot, "product_id", order.product_id);
        reader.Amount("final_price", order.final_price);
        reader.MsTime("stat_time", order.stat_time);
        reader.MsTime("end_time", order.end_time);
        // Has to follow both time reads, as it compares the stored fields.
        reader.Period(order.stat_time, order.end_time);
        ReadTextOrNumber(pRoot, "original_price", order.original_price);
        ReadInt(pRoot, "product_type", order.product_type);
        globalcJSON_GetString(pRoot, "product_currency", order.product_currency);
        reader.Count("product_subtype", order.product_subtype);
        globalcJSON_GetString(pRoot, "order_code", order.order_code);
        if (reader.Valid()) {
            iResult = strCode.toInt();
        } else {
            // An order the service cannot mean is neither shown nor paid: the step fails.
            LogRefused(szSource, reader);
            // Clears the members already read, so that no part of a refused order reaches the
            // page.
            order = STRU_CLOUDSTORAGEBUY_GENERATED_ORDER();
        }
    } else {
        // The service's own error code is passed on, which lets the page tell one refusal from
        // another.
        iResult = strCode.toInt();
    }
    if (IUICloudStorageBuy* pPage = BuyPage()) {
        // Mode, uid and sequence number come from the context, so they are those of the request
        // and not of the reply.
        pPage->OnGenerateOrderResult(iResult, order, context.var1.toInt(), context.var3.toString(),
                                     context.var2.toInt());
    }
}

// Delivers only coupons that can be used now. Broken records are dropped first, then used or
// expired ones, and the cap is applied last, so unusable coupons take no place away from usable
// ones.
void CLogicCloudStorageBuy::DealHttpV5CloudStorageChargeCoupon(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5CloudStorageChargeCoupon";
    bool bOk = false;
    typeCloudStorageBuyCouponList listCoupons;
    int iBeyond = 0;
    if (EnterAndCheckCode(pRoot, szSource)) {
        if (cJSON* pList = ListMember(pRoot, "coupon_list", szSource)) {
            bOk = true;
            // Brought to seconds, the unit in which MsTime stores expired_date. Taken once, so all
            // coupons of a reply are judged at the same moment.
            const qint64 i64Now = globalGetCurrentMSecsSinceEpoch() / 1000;
            const cJSON* pItem = nullptr;
            cJSON_ArrayForEach(pItem, pList) {
                STRU_CLOUDSTORAGEBUY_COUPON coupon;
                CRangedReader reader(pItem);
                reader.MsTime("created_date", coupon.created_date);
                reader.MsTime("expired_date", coupon.expired_date);
                reader.Count("service_time", coupon.service_time);
                reader.Count("subtype", coupon.subtype);
                // A value that is not a whole number of cents, negative or huge would change the price oddly.
                reader.Amount("coupon_discount", coupon.coupon_discount);
                globalcJSON_GetString(pItem, "coupon_code", coupon.coupon_code);
                ReadInt(pItem, "coupon_type", coupon.coupon_type);
                ReadInt(pItem, "coupon_status", coupon.coupon_status);
                ReadInt(pItem, "sku_id", coupon.sku_id);
                if (!reader.Valid()) {
                    LogRefused(szSource, reader);
                    continue;
                }
                // The expiry second itself no longer counts: with a current time of 1700000000, an
                // expiry of 1700000000 is dropped and 1700000001 is kept. A status other than 0
                // drops the coupon whatever its date.
                if (coupon.coupon_status != 0 || i64Now >= qint64(coupon.expired_date)) {
                    continue;
                }
                if (listCoupons.size() < kMaxCoupons) {
                    listCoupons.append(coupon);
                } else {
                    // Counted instead of stored, so the log line below can say how many were left
                    // out.
                    ++iBeyond;
                }
            }
        }
    }
    if (iBeyond > 0) {
        QZ_LOG(kLogName, enum_log_level_warning, szSource, "%d usable coupons beyond %d dropped", iBeyond, kMaxCoupons);
    }
    if (IUICloudStorageBuy* pPage = BuyPage()) {
        pPage->OnCouponsResult(bOk, listCoupons, SeqOf(context));
    }
}

// Follows the same pattern as the order handler: the service's code on refusal, its success code
// with a plausible plan, and kResultNoCode with an empty plan when a number or the period is
// refused.
void CLogicCloudStorageBuy::DealHttpV5CloudStorageChargeCheckCharge(cJSON* pRoot,
                                                                    const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5CloudStorageChargeCheckCharge";
    QString strCode;
    STRU_CLOUDSTORAGEBUY_CHECKCHARGE charge;
    int iResult = kResultNoCode;
    if (EnterAndCheckCode(pRoot, szSource, &strCode)) {
        CRangedReader reader(pRoot);
        reader.Count("service_time", charge.service_time);
        ReadInt(pRoot, "product_id", charge.product_id);
        reader.MsTime("end_time", charge.end_time);
        reader.MsTime("start_time", charge.start_time);
        reader.MsTime("expire_time", charge.expire_time);
        reader.Count("product_subtype", charge.product_subtype);
        // Compares start and end only; expire_time is range-checked but not compared with them.
        reader.Period(charge.start_time, charge.end_time);
        if (reader.Valid()) {
            iResult = strCode.toInt();
        } else {
            // A plan the service cannot mean is not offered for confirmation: the check fails.
            LogRefused(szSource, reader);
            charge = STRU_CLOUDSTORAGEBUY_CHECKCHARGE();
        }
    } else {
        iResult = strCode.toInt();
    }
    if (IUICloudStorageBuy* pPage = BuyPage()) {
        pPage->OnCheckChargeResult(iResult, charge, SeqOf(context));
    }
}

// Collects the orders in a map keyed by order code. As with the other lists, a refused record
// costs only itself, while a bad code or a missing array delivers bOk false with an empty map.
void CLogicCloudStorageBuy::DealHttpV5OrderpaymentOrders(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* szSource = "CLogicCloudStorageBuy::DealHttpV5OrderpaymentOrders";
    bool bOk = false;
    typeCloudStorageBuyOrderMap mapOrders;
    if (EnterAndCheckCode(pRoot, szSource)) {
        if (cJSON* pList = ListMember(pRoot, "order_list", szSource)) {
            bOk = true;
            const cJSON* pItem = nullptr;
            cJSON_ArrayForEach(pItem, pList) {
                STRU_CLOUDSTORAGEBUY_ORDER order;
                CRangedReader reader(pItem);
                ReadTextOrNumber(pItem, "uid", order.uid);
                ReadInt(pItem, "product_id", order.product_id);
                ReadInt(pItem, "status", order.status);
                // The member name has a capital T here, whereas the other replies use
                // "product_subtype".
                reader.Count("product_subType", order.product_subType);
                ReadInt(pItem, "product_type", order.product_type);
                globalcJSON_GetString(pItem, "order_code", order.order_code);
                globalcJSON_GetString(pItem, "currency", order.currency);
                reader.Count("service_time", order.service_time);
                reader.Amount("price", order.price);
                reader.MsTime("end_time", order.end_time);
                reader.MsTime("create_time", order.create_time);
                reader.MsTime("start_time", order.start_time);
                reader.Period(order.start_time, order.end_time);
                ReadTextOrNumber(pItem, "user_id", order.user_id);
                globalcJSON_GetBool(pItem, "ifhascoupon", order.ifhascoupon);
                // Coupon members are looked at only when the order has a coupon, so an odd coupon
                // amount cannot get an order without one refused.
                if (order.ifhascoupon) {
                    reader.Amount("coupon_discount", order.coupon_discount);
                    globalcJSON_GetString(pItem, "coupon_code", order.coupon_code);
                    ReadInt(pItem, "coupon_type", order.coupon_type);
                    ReadInt(pItem, "sku_id", order.sku_id);
                }
                // An order the service cannot mean is left out: it is neither shown nor taken as paid.
                if (!reader.Valid()) {
                    LogRefused(szSource, reader);
                    continue;
                }
                mapOrders.emplace(order.order_code, order);  // the first order of a code wins
            }
        }
    }
    if (IUICloudStorageBuy* pPage = BuyPage()) {
        pPage->OnOrdersResult(bOk, mapOrders, SeqOf(context));
    }
}
