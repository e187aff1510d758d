// The purchase request logic against the simulated service: the seven signed requests, their readers
// (skipped and first-wins entries, usable coupons, millisecond times, result codes, lists cut to what the
// pages lay out), where each result goes, and that every request ends in a result (transport failures and
// unreadable replies).

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include "FakeInterfaceMgr.h"
#include "LogicCloudStorageBuy.h"
#include "RecordingCloudStorageBuy.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The account id the simulated session has to report. The expected queries below spell out the
// same 1000001 as text, so a change here means a change in those strings too.
const qint64 kUserId = 1000001;

}  // namespace

// Each test sends a request through one shared logic object, lets the event loop run until a
// recording page has logged a call, then compares the logged call text and the records kept beside
// it. A reply comes from the service's own fixture unless the test injects one first. Since the
// pages and the logic outlive a test, a test has to wait for its results before it returns; a late
// one would be logged among the calls of the next test.
class TestLogicCloudStorageBuy : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Null until initTestCase gets that far. Qt Test runs cleanupTestCase even after a failed
    // initTestCase, and deleting a null pointer does nothing.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // The two recording pages are plain members registered by address, so they stay alive until
    // after cleanupTestCase has deleted the logic and the registry that refer to them.
    CRecordingUICloudStorageBuy m_buy;
    CRecordingUICloudStorageList m_list;
    CLogicCloudStorageBuy* m_pLogic = nullptr;

    // Counts the calls logged since the last ClearCalls, not new ones. A second wait in a test
    // that has not cleared the log needs 2, or it returns at once on the first result. Waiting
    // with qWaitFor keeps events running, without which no network reply would be delivered. The
    // result is false after 10 seconds, so callers wrap it in QVERIFY.
    bool waitBuy(int iCount = 1) {
        return QTest::qWaitFor([&] { return m_buy.Calls().size() >= iCount; }, 10000);
    }
    // The counterpart for the list page, where the tests expect one result at a time: a single
    // logged call is enough.
    bool waitList() {
        return QTest::qWaitFor([&] { return !m_list.Calls().isEmpty(); }, 10000);
    }
    // Makes the service answer this path with the given JSON instead of its fixture. The "/us/"
    // prefix is added here, so callers pass the path from "v5/" on. The injection must be in place
    // before the request is sent.
    bool inject(const QString& strPath, const QJsonObject& reply) {
        return m_sim.Inject(QJsonObject{{"path", "/us/" + strPath}, {"json", reply}});
    }
    // The raw query of the single logged request of the path, after checking its signature.
    QString lastQuery(const QString& strPath) {
        // With several requests logged the latest one counts. With none the result is an empty
        // string, which fails the caller's comparison with a real query.
        const QJsonArray requests = m_sim.Requests("/us/" + strPath);
        if (requests.isEmpty()) {
            return QString();
        }
        const QJsonObject request = requests.last().toObject();
        // A bad signature yields a text that equals no expected query, so comparing the query
        // checks the signature as well. The callers cut the result at "&hmac=" because the
        // signature value itself is not compared; "bad signature" has no such separator and passes
        // through the cut whole.
        return request["signature"].toString() == "good" ? request["query"].toString() : "bad signature";
    }

private slots:
    // The order matters: the service has to be running before the client is pointed at it and the
    // account is taken from it, and the pages are registered before the logic is created. A failed
    // check returns from here, and Qt Test then runs none of the tests.
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, &m_buy);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST, &m_list);
        m_pLogic = new CLogicCloudStorageBuy;
        // One camera of the account: a cloud device of that uid is listed as the account knows it.
        STRU_DEVICE_INFO kitchen;
        // The uid and model match the last pair of the "pairs" row in cloudDevices_data. That row
        // expects the name Kitchen for this camera and a common default name for uids the account
        // does not have.
        kitchen.uid = "K-1";
        kitchen.name = "Kitchen";
        kitchen.model = "15";
        // Devices are staged first and take effect with the commit. Clearing the staging map
        // beforehand keeps leftovers out of what is committed.
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{kitchen.uid, kitchen}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    // The logic goes first, while the registry through which its results find their pages still
    // exists.
    void cleanupTestCase() {
        delete m_pLogic;
        delete m_pRegistry;
    }
    // Runs before every data row too, not just before every test function. Without it an injected
    // reply could answer the next row's request, the request counts would include earlier rows,
    // and waitBuy would return at once on an old call.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        m_buy.ClearCalls();
        m_list.ClearCalls();
    }

    // The fixture's plans, grouped by days and months; the signed query as the service expects it.
    void productsFromFixture() {
        // The 7 is the caller's sequence number. It comes back as the second value of the result,
        // which is how a page can tell which of its requests was answered.
        m_pLogic->SendHttpOrderPaymentProducts(7);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnProductsResult(1,7)"});
        // The comparison fixes the order of the parameters as well as their values. The query says
        // seq=1 although 7 was passed: the caller's number is not sent, it is kept on the client
        // for the result.
        QCOMPARE(lastQuery("v5/orderpayment/products").section("&hmac=", 0, 0),
                 QString("seq=1&userid=1000001&channel=2&language=zh-CN&currency=USD&productid="));
        // Plans are kept in a map of maps, first by days (product_subtype), then by months
        // (service_time). The fixture gives two lengths, and the 30-day length has three
        // durations.
        QCOMPARE(int(m_buy.m_products.size()), 2);
        QCOMPARE(int(m_buy.m_products[30].size()), 3);
        // Thirty days for three months. Prices are whole hundredths of the currency, so 1599
        // stands for 15.99, and the ids arrive as text whatever the JSON type was.
        const STRU_CLOUDSTORAGEBUY_PRODUCT& plan = m_buy.m_products[30][3];
        QCOMPARE(plan.product_id, QString("104"));
        QCOMPARE(plan.product_price, 1599);
        QCOMPARE(plan.discount, 198);
        QCOMPARE(plan.discount_rate, 0.9);
        QCOMPARE(plan.product_currency, QString("USD"));
        QCOMPARE(plan.sku, QString("1004"));
    }

    // A plan missing any of its ten members is skipped; the first plan of a (days, months) pair wins.
    void productsSkipAndFirstWins_data() {
        QTest::addColumn<QString>("missing");
        // One row for each required member; the member's name serves both as the row's tag and as
        // the key to remove.
        for (const char* szMember : {"product_id", "product_type", "product_subtype", "service_time", "product_price",
                                     "product_currency", "discount", "discount_rate", "coupon", "sku"}) {
            QTest::newRow(szMember) << QString(szMember);
        }
    }
    void productsSkipAndFirstWins() {
        QFETCH(QString, missing);
        const QJsonObject plan{{"product_id", 1},   {"product_type", 1},    {"product_subtype", 7},
                               {"service_time", 1}, {"product_price", 100}, {"product_currency", "USD"},
                               {"discount", 0},     {"discount_rate", 1.0}, {"coupon", 0},
                               {"sku", 9}};
        QJsonObject incomplete = plan;
        // The incomplete plan gets a length of its own. If it were accepted it would add a second
        // key, and the check for exactly one length would fail; with length 7 it could hide behind
        // the complete plan.
        incomplete["product_subtype"] = 30;
        incomplete.remove(missing);
        QJsonObject second = plan;
        // Same days and months as the plan before it, but another id, so the id that survives
        // shows which of the two was kept.
        second["product_id"] = 2;
        QVERIFY(inject("v5/orderpayment/products",
                       {{"code", "20000"}, {"product_list", QJsonArray{incomplete, plan, second}}}));
        m_pLogic->SendHttpOrderPaymentProducts(0);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnProductsResult(1,0)"});
        // The size is checked before the lookup by key, because operator[] on a map inserts a
        // missing entry and would make a later size check pass or fail for the wrong reason.
        QCOMPARE(int(m_buy.m_products.size()), 1);
        QCOMPARE(m_buy.m_products[7][1].product_id, QString("1"));
    }

    // A plan priced below a cent, with a fraction in one of its integers, or with an amount, a count or an id
    // beyond what the service can mean is skipped: no amount can be built from it.
    void oddPlansSkipped_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kept");
        // The accepted range of a price is 1 to 100000000 hundredths, both ends included: 1e8 is
        // kept and 1e8 + 1 is not. 2147483648 is the first value beyond a 32-bit int, and 1e300
        // stands for numbers far outside any integer type.
        QTest::newRow("price 1599") << "product_price" << 1599.0 << true;
        QTest::newRow("price 1") << "product_price" << 1.0 << true;
        QTest::newRow("price 0") << "product_price" << 0.0 << false;
        QTest::newRow("price -100") << "product_price" << -100.0 << false;
        QTest::newRow("price 99.5") << "product_price" << 99.5 << false;
        QTest::newRow("months 1.5") << "service_time" << 1.5 << false;
        QTest::newRow("discount 0.5") << "discount" << 0.5 << false;
        QTest::newRow("price 1000000.00") << "product_price" << 1e8 << true;
        QTest::newRow("price 1000000.01") << "product_price" << 1e8 + 1 << false;
        QTest::newRow("price 2^31") << "product_price" << 2147483648.0 << false;
        QTest::newRow("price 1e300") << "product_price" << 1e300 << false;
        QTest::newRow("discount 1e300") << "discount" << 1e300 << false;
        QTest::newRow("discount -1") << "discount" << -1.0 << false;
        QTest::newRow("months 1e300") << "service_time" << 1e300 << false;
        QTest::newRow("days -7") << "product_subtype" << -7.0 << false;
        QTest::newRow("id 2^31") << "product_id" << 2147483648.0 << false;
    }
    void oddPlansSkipped() {
        QFETCH(QString, member);
        QFETCH(double, value);
        QFETCH(bool, kept);
        QJsonObject plan{{"product_id", 1},   {"product_type", 1},     {"product_subtype", 7},
                         {"service_time", 1}, {"product_price", 1599}, {"product_currency", "CNY"},
                         {"discount", 0},     {"discount_rate", 1.0},  {"coupon", 0},
                         {"sku", 9}};
        // The plan is valid as built and one member is overwritten, so a refusal can come from
        // that value alone.
        plan[member] = value;
        QVERIFY(inject("v5/orderpayment/products", {{"code", "20000"}, {"product_list", QJsonArray{plan}}}));
        m_pLogic->SendHttpOrderPaymentProducts(0);
        QVERIFY(waitBuy());
        // Skipping a plan does not fail the reply: the result still reports success, with an empty
        // map when the sole plan was refused.
        QCOMPARE(m_buy.Calls(), QStringList{"OnProductsResult(1,0)"});
        QCOMPARE(m_buy.m_products.size(), size_t(kept ? 1 : 0));
        // The cast to int is made for kept rows only. Converting a double such as 1e300 to int is
        // undefined behaviour in C++.
        if (kept) {
            QCOMPARE(m_buy.m_products[7][1].product_price, int(value));
            QCOMPARE(m_buy.m_products[7][1].product_currency, QString("CNY"));
        }
    }

    // A coupon whose value is negative or has a fraction is dropped; 0 and whole values stay.
    void oddCouponsDropped_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kept");
        // The upper limit is the one used for prices, 1e8 inclusive. Zero is accepted here,
        // whereas a plan with a price of zero is refused.
        QTest::newRow("990") << 990.0 << true;
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("-500") << -500.0 << false;
        QTest::newRow("99.5") << 99.5 << false;
        QTest::newRow("1000000.00") << 1e8 << true;
        QTest::newRow("1e300") << 1e300 << false;
    }
    void oddCouponsDropped() {
        QFETCH(double, value);
        QFETCH(bool, kept);
        // One day ahead in milliseconds. The coupon must be unexpired with status 0, or it would
        // be dropped for that reason and the row would say nothing about its value.
        const double dExpires = double(QDateTime::currentMSecsSinceEpoch() + 86400000);
        // The value rules have to give the same outcome for both coupon types, so each row runs
        // the exchange twice.
        for (const int iType : {1, 7}) {
            const QJsonObject coupon{{"coupon_code", "C-1"},
                                     {"coupon_type", iType},
                                     {"coupon_discount", value},
                                     {"coupon_status", 0},
                                     {"expired_date", dExpires}};
            QVERIFY(
                m_sim.Inject(QJsonObject{{"path", "/us/v5/cloudstoragecharge/coupon"},
                                         {"json", QJsonObject{{"code", "20000"}, {"coupon_list", QJsonArray{coupon}}}},
                                         {"count", 1}}));
            // The second pass needs this: the first pass has already logged a call, and waitBuy
            // would return before the new reply arrived, leaving the old coupons to be checked.
            m_buy.ClearCalls();
            m_pLogic->SendHttpV5CloudStorageChargeCoupon(1);
            QVERIFY(waitBuy());
            QCOMPARE(m_buy.m_coupons.size(), kept ? 1 : 0);
            if (kept) {
                QCOMPARE(m_buy.m_coupons[0].coupon_discount, int(value));
            }
        }
    }

    // A plans reply keeps the first lengths it names, up to the bound, and of each length the first durations
    // it names, up to the bound, in the list's order (here descending, so the first are the largest); a pair
    // named again keeps its first plan, and a list within the bounds is kept whole.
    void plansBounded_data() {
        // For a list from 20 down to 1 that keeps its first N lengths, the smallest length kept is
        // 21 - N; from 9999 down it is 10000 - N. At the bound nothing is cut, so the smallest is
        // 1.
        QTest::addColumn<int>("count");  // lengths and durations of each length, listed from the largest down
        QTest::addColumn<int>("kept");   // the smallest length kept
        QTest::newRow("at the bounds") << CLogicCloudStorageBuy::kMaxPlanLengths << 1;
        QTest::newRow("beyond the bounds") << 20 << 21 - CLogicCloudStorageBuy::kMaxPlanLengths;
        QTest::newRow("9999 lengths") << 9999 << 10000 - CLogicCloudStorageBuy::kMaxPlanLengths;
    }
    void plansBounded() {
        QFETCH(int, count);
        QFETCH(int, kept);
        const QJsonObject model{{"product_id", 1},   {"product_type", 1},    {"product_subtype", 7},
                                {"service_time", 1}, {"product_price", 100}, {"product_currency", "USD"},
                                {"discount", 0},     {"discount_rate", 1.0}, {"coupon", 0},
                                {"sku", 9}};
        QJsonArray plans;
        for (int iDays = count; iDays >= 1; --iDays) {
            // Only the first 20 lengths name 20 durations each, to keep the reply small.
            for (int iMonths = qMin(count, 20); iMonths >= 1; --iMonths) {
                // With 9999 lengths, 9999 down to 9980 name 20 durations each, 400 plans, and the
                // other 9979 lengths name a single month each: 10379 plans instead of nearly
                // 200000.
                if (count - iDays >= 20 && iMonths != 1) {
                    continue;
                }
                QJsonObject plan = model;
                // The id encodes the pair, for example 2020 for 20 days and 20 months. Months stay
                // at or below 20, so no two pairs share an id.
                plan["product_id"] = iDays * 100 + iMonths;
                plan["product_subtype"] = iDays;
                plan["service_time"] = iMonths;
                plans.append(plan);
            }
        }
        // A pair already kept, named again after the bound was reached: the first one stays.
        QJsonObject again = model;
        // The smallest id the loop makes is 101 (1 day, 1 month), so 7 can come from this repeated
        // plan only. It names the very first pair of the list, which is certain to have been kept.
        again["product_id"] = 7;
        again["product_subtype"] = count;
        again["service_time"] = qMin(count, 20);
        plans.append(again);
        QVERIFY(inject("v5/orderpayment/products", {{"code", "20000"}, {"product_list", plans}}));
        m_pLogic->SendHttpOrderPaymentProducts(3);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnProductsResult(1,3)"});
        // Counts the lengths from kept to count inclusive. For a count of 20 this is 20 - (21 - N)
        // + 1 = N.
        QCOMPARE(int(m_buy.m_products.size()), count - kept + 1);
        // The map is ordered by days, so its first and last keys are the smallest and largest
        // lengths kept. Together with the size they show that the kept lengths are an unbroken run
        // from the top.
        QCOMPARE(m_buy.m_products.begin()->first, kept);
        QCOMPARE(m_buy.m_products.rbegin()->first, count);
        const auto& mapLargest = m_buy.m_products[count];
        const int iDurations = qMin(count, 20);
        QCOMPARE(int(mapLargest.size()), qMin(iDurations, CLogicCloudStorageBuy::kMaxPlanDurations));
        // The same reasoning one level down: if 12 of 20 durations were kept, they would be 20
        // down to 9, and 20 - 12 + 1 = 9.
        QCOMPARE(mapLargest.begin()->first, iDurations - int(mapLargest.size()) + 1);
        // The largest duration of the largest length is the pair that was named again. It must
        // carry its computed id, 2020 for a count of 20, and not 7.
        QCOMPARE(mapLargest.rbegin()->second.product_id, QString::number(count * 100 + iDurations));
    }

    // A coupons reply keeps the first usable coupons, up to the bound, in the list's order; coupons that are
    // used or expired take no room.
    void couponsBounded_data() {
        // Each row makes twice as many entries as its number says, since a used coupon is added
        // for every usable one; the last row sends 40000.
        QTest::addColumn<int>("usable");
        QTest::newRow("at the bound") << CLogicCloudStorageBuy::kMaxCoupons;
        QTest::newRow("beyond the bound") << CLogicCloudStorageBuy::kMaxCoupons + 10;
        QTest::newRow("20000") << 20000;
    }
    void couponsBounded() {
        QFETCH(int, usable);
        const double dExpires = double(QDateTime::currentMSecsSinceEpoch() + 86400000);
        QJsonArray coupons;
        for (int i = 0; i < usable; ++i) {
            // A used coupon before each usable one.
            coupons.append(QJsonObject{{"coupon_code", QString("U-%1").arg(i)},
                                       {"coupon_discount", 100},
                                       {"coupon_status", 1},
                                       {"expired_date", dExpires}});
            // Type, creation date and months are left out of these coupons, and they are delivered
            // all the same: a coupon does not need those members, unlike a plan, which needs all
            // of its own.
            coupons.append(QJsonObject{{"coupon_code", QString("C-%1").arg(i)},
                                       {"coupon_discount", 100},
                                       {"coupon_status", 0},
                                       {"expired_date", dExpires}});
        }
        QVERIFY(inject("v5/cloudstoragecharge/coupon", {{"code", "20000"}, {"coupon_list", coupons}}));
        m_pLogic->SendHttpV5CloudStorageChargeCoupon(4);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnCouponsResult(1,4)"});
        // Were the used coupons to take up room, fewer than the bound would come through, because
        // every other entry is a used one.
        QCOMPARE(m_buy.m_coupons.size(), CLogicCloudStorageBuy::kMaxCoupons);
        // The numbers have to run 0, 1, 2 and so on without a gap, which shows that the first
        // usable coupons were taken and their order was preserved.
        for (int i = 0; i < m_buy.m_coupons.size(); ++i) {
            QCOMPARE(m_buy.m_coupons[i].coupon_code, QString("C-%1").arg(i));
        }
    }

    // The cloud devices: lengths, repeated uids, unsupported models, unknown uids, other codes.
    void cloudDevices_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("expected");
        // Models and uids are matched by position. U-1/12 is kept, U-2 goes because model 99 is
        // not supported, the second U-1 is a repeat and its model 15 is ignored, U-3/2 is kept,
        // and K-1/15 is shown under the name the account has for it.
        QTest::newRow("pairs") << QJsonObject{{"code", "20000"},
                                              {"models", QJsonArray{12, 99, 15, 2, 15}},
                                              {"uids", QJsonArray{"U-1", "U-2", "U-1", "U-3", "K-1"}}}
                               << "OnCloudDevicesResult(1,U-1/12/Orbo Camera,U-3/2/Orbo Camera,K-1/15/Kitchen)";
        // Arrays of different length cannot be paired reliably, so nothing is taken from them, not
        // even the two positions they share.
        QTest::newRow("unequal") << QJsonObject{{"code", "20000"},
                                                {"models", QJsonArray{12, 15, 2}},
                                                {"uids", QJsonArray{"U-1", "U-2"}}}
                                 << "OnCloudDevicesResult(1,)";
        // Each position has one member of the wrong type: the model at the first is a text, the
        // uid at the second a number. Neither is converted, and both pairs are dropped.
        QTest::newRow("wrong types") << QJsonObject{{"code", "20000"},
                                                    {"models", QJsonArray{"12", 15}},
                                                    {"uids", QJsonArray{"U-1", 7}}}
                                     << "OnCloudDevicesResult(1,)";
        QTest::newRow("no arrays") << QJsonObject{{"code", "20000"}} << "OnCloudDevicesResult(1,)";
        // A readable reply with another code counts as an answer with no devices: the flag stays 1
        // and the arrays are ignored. The flag is 0 for transport errors and unreadable bodies, as
        // the failures test shows.
        QTest::newRow("other code") << QJsonObject{{"code", "20100"},
                                                   {"models", QJsonArray{12}},
                                                   {"uids", QJsonArray{"U-1"}}}
                                    << "OnCloudDevicesResult(1,)";
    }
    void cloudDevices() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, expected);
        QVERIFY(inject("v5/cloud/devices", reply));
        m_pLogic->SendHttpV5CloudDevices();
        QVERIFY(waitList());
        QCOMPARE(m_list.Calls(), QStringList{expected});
        QCOMPARE(lastQuery("v5/cloud/devices").section("&hmac=", 0, 0), QString("seq=1&userid=1000001"));
    }

    // The periods of all cameras go to the requester's page: 0 the device page, 1 the controller, else nobody.
    void statsByRequester_data() {
        QTest::addColumn<int>("requester");
        QTest::addColumn<QString>("listResult");
        QTest::addColumn<QString>("buyResult");
        // The recording pages write a period as uid:start-end in seconds. The result for the
        // controller also carries the sequence number 4; the one for the device page has none.
        const QString strPeriods = "A:1700000000-1702592000";
        QTest::newRow("device page") << 0 << "OnCloudStatsResult(1," + strPeriods + ")" << QString();
        QTest::newRow("controller") << 1 << QString() << "OnStatsResult(1," + strPeriods + ",4)";
        QTest::newRow("unknown") << 5 << QString() << QString();
    }
    void statsByRequester() {
        QFETCH(int, requester);
        QFETCH(QString, listResult);
        QFETCH(QString, buyResult);
        // Three entries for one delivered period: the second names A again and the first stays,
        // and B is left out because its start is a text rather than a number.
        QVERIFY(inject("v5/cloud/stats",
                       {{"code", "20000"},
                        {"devices", QJsonArray{QJsonObject{{"uid", "A"}, {"start", 1700000000}, {"end", 1702592000}},
                                               QJsonObject{{"uid", "A"}, {"start", 1}, {"end", 2}},
                                               QJsonObject{{"uid", "B"}, {"start", "1"}, {"end", 2}}}}}));
        m_pLogic->SendHttpV5CloudStats(requester, 4);
        // With an unknown requester no page is called, so there is nothing to wait for on the
        // pages. The service's request log is what shows that the request went out.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v5/cloud/stats").size(), 1, 10000);
        QCOMPARE(lastQuery("v5/cloud/stats").section("&hmac=", 0, 0), QString("seq=1&userid=1000001&uid="));
        if (!listResult.isEmpty()) {
            QVERIFY(waitList());
        }
        if (!buyResult.isEmpty()) {
            QVERIFY(waitBuy());
        }
        // A later request's result marks the end of the first one's handling.
        m_pLogic->SendHttpV5CloudStorageChargeCoupon(99);
        // Looks for this one call by its text instead of counting, since the number of calls
        // before it depends on the row. The 99 is used by no other request here.
        QVERIFY(QTest::qWaitFor([&] { return m_buy.Calls().contains("OnCouponsResult(1,99)"); }, 10000));
        QStringList buyCalls = m_buy.Calls();
        // The marker call is taken out before comparing, so what remains is exactly what the
        // period request caused, which for the unknown requester is nothing.
        buyCalls.removeAll("OnCouponsResult(1,99)");
        QCOMPARE(m_list.Calls(), listResult.isEmpty() ? QStringList() : QStringList{listResult});
        QCOMPARE(buyCalls, buyResult.isEmpty() ? QStringList() : QStringList{buyResult});
    }

    // Of the fixture's coupons only the unexpired one with status 0 is usable.
    void couponsUsable() {
        m_pLogic->SendHttpV5CloudStorageChargeCoupon(3);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnCouponsResult(1,3)"});
        QCOMPARE(m_buy.m_coupons.size(), 1);
        QCOMPARE(m_buy.m_coupons[0].coupon_code, QString("CPN-DEMO-0001"));
        QCOMPARE(m_buy.m_coupons[0].coupon_discount, 300);
        // The delivered expiry is in whole seconds, though coupon replies carry milliseconds. The
        // fixture's coupon runs out about 20 days from now, hence a comparison with the present
        // time that allows a minute of difference.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(qAbs(m_buy.m_coupons[0].expired_date - (now + 20 * 86400)) < 60);
    }

    // Orders: millisecond times become whole seconds; coupon fields only with "ifhascoupon"; first code wins.
    void orders() {
        // O-1 has its coupon flag set, so code and discount are read. O-2 carries the same two
        // members with the flag false, and they must be ignored. The third entry repeats O-1 under
        // another uid and must not replace the first.
        const QJsonObject withCoupon{
            {"uid", "A"},          {"order_code", "O-1"},  {"status", 2},          {"start_time", 1700000000123.0},
            {"ifhascoupon", true}, {"coupon_code", "C-1"}, {"coupon_discount", 50}};
        const QJsonObject noCoupon{{"uid", "B"},           {"order_code", "O-2"},  {"status", 1},
                                   {"ifhascoupon", false}, {"coupon_code", "C-2"}, {"coupon_discount", 70}};
        const QJsonObject repeated{{"uid", "C"}, {"order_code", "O-1"}, {"status", 1}};
        QVERIFY(inject("v5/orderpayment/orders",
                       {{"code", "20000"}, {"order_list", QJsonArray{withCoupon, noCoupon, repeated}}}));
        m_pLogic->SendHttpV5OrderpaymentOrders(2);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnOrdersResult(1,2)"});
        QCOMPARE(int(m_buy.m_orders.size()), 2);
        QCOMPARE(m_buy.m_orders["O-1"].uid, QString("A"));
        // 1700000000123 ms divided by 1000, with the remainder of 123 ms dropped.
        QCOMPARE(m_buy.m_orders["O-1"].start_time, 1700000000);
        QCOMPARE(m_buy.m_orders["O-1"].coupon_code, QString("C-1"));
        QCOMPARE(m_buy.m_orders["O-1"].coupon_discount, 50);
        QCOMPARE(m_buy.m_orders["O-2"].coupon_code, QString());
        QCOMPARE(m_buy.m_orders["O-2"].coupon_discount, 0);
    }

    // A plan order from the fixture: a new unpaid order under a code the service made, then listed.
    void generatePlanOrder() {
        // Plan 104 is the 30-day, three-month plan that productsFromFixture checks, so the price
        // of 1599 and the length of 30 expected below come from there. The password is empty
        // because a plan is being ordered.
        m_pLogic->PostHttpV5OrderPaymentOrderGenerate("RAZ-100001-DEMOA", QString(), 104,
                                                      enum_cloudstoragebuy_ordermode_product, 5);
        QVERIFY(waitBuy());
        // The result gives the service's code, the order mode, the camera's uid and the caller's
        // sequence number.
        QCOMPARE(m_buy.Calls(), QStringList{"OnGenerateOrderResult(20000,0,RAZ-100001-DEMOA,5)"});
        // In plan mode the query carries the product id and leaves out the password and the
        // payment type; the service code test shows the reverse.
        QCOMPARE(lastQuery("v5/orderpayment/order/generate").section("&hmac=", 0, 0),
                 QString("seq=1&userid=1000001&uid=RAZ-100001-DEMOA&productid=104&currency=USD"));
        const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order = m_buy.m_generated;
        QVERIFY(!order.order_code.isEmpty());
        QCOMPARE(order.product_id, QString("104"));
        QCOMPARE(order.original_price, QString("1599"));
        QCOMPARE(order.final_price, 1599);
        QCOMPARE(order.product_subtype, 30);
        QVERIFY(order.end_time > order.stat_time);
        m_pLogic->SendHttpV5OrderpaymentOrders(6);
        // Two, because the result of the order itself is still in the log.
        QVERIFY(waitBuy(2));
        QCOMPARE(m_buy.m_orders[order.order_code].status, 1);
    }

    // The connection of an order closes once the order has arrived, before the answer: the order may have been
    // made, so it is not sent again, also over a connection kept alive from the plans asked just before; the
    // page hears of the failure and the account has no second order.
    void orderNotSentAgainAfterItsConnectionClosed() {
        // This request is here for its connection: it opens one that the order can reuse. A
        // kept-alive connection that closes is the case in which an HTTP client may repeat a
        // request by itself.
        m_pLogic->SendHttpOrderPaymentProducts(12);
        QVERIFY(waitBuy());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/orderpayment/order/generate"}, {"reset", true}}));
        m_buy.ClearCalls();
        m_pLogic->PostHttpV5OrderPaymentOrderGenerate("RAZ-100001-DEMOA", QString(), 104,
                                                      enum_cloudstoragebuy_ordermode_product, 13);
        QVERIFY(waitBuy());
        const QJsonArray orders = m_sim.Requests("/us/v5/orderpayment/order/generate");
        // One logged request shows that the order reached the service and was not repeated. The
        // log was emptied in init, so the number covers this test alone.
        QCOMPARE(orders.size(), 1);
        QCOMPARE(m_buy.Calls(), QStringList{"OnGenerateOrderResult(-1,0,RAZ-100001-DEMOA,13)"});
        const QJsonArray plans = m_sim.Requests("/us/v5/orderpayment/products");
        QCOMPARE(plans.size(), 1);
        // The same client port means that both requests used one connection. Without this check
        // the test could pass on a fresh connection and leave the kept-alive case untried.
        QCOMPARE(orders[0]["client_port"], plans[0]["client_port"]);
    }

    // A service code is checked, redeemed once (a paid order), then refused; unknown and used codes too.
    void serviceCode() {
        const QString strCode = "100200300400500600";
        // A check does not use the code up: the order made with the same code just below still
        // succeeds.
        m_pLogic->SendHttpV5CloudStorageChargeCheckCharge("RAZ-100002-DEMOB", strCode, 1);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls().last(), QString("OnCheckChargeResult(20000,1)"));
        QCOMPARE(m_buy.m_charge.service_time, 3);
        QCOMPARE(m_buy.m_charge.product_subtype, 30);
        QCOMPARE(lastQuery("v5/cloudstoragecharge/checkcharge").section("&hmac=", 0, 0),
                 "seq=1&userid=1000001&uid=RAZ-100002-DEMOB&password=" + strCode);
        // The product id of 0 is not sent. In this mode the query has the payment type and the
        // password in its place, and the mode comes back as 1 in the result.
        m_pLogic->PostHttpV5OrderPaymentOrderGenerate("RAZ-100002-DEMOB", strCode, 0,
                                                      enum_cloudstoragebuy_ordermode_servicecode, 2);
        QVERIFY(waitBuy(2));
        QCOMPARE(m_buy.Calls().last(), QString("OnGenerateOrderResult(20000,1,RAZ-100002-DEMOB,2)"));
        QCOMPARE(lastQuery("v5/orderpayment/order/generate").section("&hmac=", 0, 0),
                 "seq=1&userid=1000001&uid=RAZ-100002-DEMOB&currency=USD&paymenttype=9&password=" + strCode);
        const QString strOrder = m_buy.m_generated.order_code;
        m_pLogic->SendHttpV5OrderpaymentOrders(3);
        QVERIFY(waitBuy(3));
        // An order made with a service code is listed with status 2 straight away, whereas the
        // plan order in generatePlanOrder is listed with status 1.
        QCOMPARE(m_buy.m_orders[strOrder].status, 2);

        // The first code is refused because the order above has just redeemed it, so this loop has
        // to stay after that order. Ordering and checking are both tried and must give the same
        // code, 51016.
        for (const QString& strRefused : {strCode, QString("111122223333444455"), QString("000000000000000000")}) {
            m_buy.ClearCalls();
            m_pLogic->PostHttpV5OrderPaymentOrderGenerate("RAZ-100002-DEMOB", strRefused, 0, 1, 8);
            QVERIFY(waitBuy());
            QCOMPARE(m_buy.Calls(), QStringList{"OnGenerateOrderResult(51016,1,RAZ-100002-DEMOB,8)"});
            QCOMPARE(m_buy.m_generated.order_code, QString());
            m_buy.ClearCalls();
            m_pLogic->SendHttpV5CloudStorageChargeCheckCharge("RAZ-100002-DEMOB", strRefused, 9);
            QVERIFY(waitBuy());
            QCOMPARE(m_buy.Calls(), QStringList{"OnCheckChargeResult(51016,9)"});
            // The earlier check of the good code delivered 3 months. A refused check has to
            // deliver an empty record in its place, so that a page cannot go on using the old
            // numbers.
            QCOMPARE(m_buy.m_charge.service_time, 0);
        }
    }

    // Other codes: 51010 brings an empty record with the request's mode, uid and seq; a check time ending
    // in 123 ms loses them.
    void codesAndTimes() {
        // The reply names an order and a uid of its own, X and Z, to show that neither is taken
        // when the code is not 20000. The uid in the result is the one the request was made for.
        QVERIFY(inject("v5/orderpayment/order/generate", {{"code", "51010"}, {"order_code", "X"}, {"uid", "Z"}}));
        m_pLogic->PostHttpV5OrderPaymentOrderGenerate("RAZ-100001-DEMOA", QString(), 104, 0, 11);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnGenerateOrderResult(51010,0,RAZ-100001-DEMOA,11)"});
        QCOMPARE(m_buy.m_generated.order_code, QString());
        QCOMPARE(m_buy.m_generated.uid, QString());

        QVERIFY(inject(
            "v5/cloudstoragecharge/checkcharge",
            {{"code", "20000"}, {"start_time", 1700000000123.0}, {"end_time", 1702592000999.0}, {"service_time", 1}}));
        // The injected reply has no expiry time and no length in days, and the check still
        // succeeds with code 20000.
        m_pLogic->SendHttpV5CloudStorageChargeCheckCharge("RAZ-100001-DEMOA", "123456789012345678", 12);
        QVERIFY(waitBuy(2));
        QCOMPARE(m_buy.Calls().last(), QString("OnCheckChargeResult(20000,12)"));
        QCOMPARE(m_buy.m_charge.start_time, 1700000000);
        // The end time finishes in 999 ms. Rounding would give 1702592001; the expected value
        // shows that the milliseconds are cut off.
        QCOMPARE(m_buy.m_charge.end_time, 1702592000);
    }

    // Amounts, counts and times the service cannot mean are never cut into range: an order or a checked code
    // that carries one fails its step (-1 and an empty record), an order, coupon or period that carries one
    // is left out of its list; the same records with plausible numbers pass. Times in ms from 2027 on.
    void outOfRangeRefused_data() {
        // Numbers the request types as the failures test does: 2 periods, 4 order, 5 coupons, 6
        // code check, 7 orders. The value selects both the path and the call in outOfRangeRefused.
        QTest::addColumn<int>("request");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("records");  // orders or coupons delivered
        const double kStart = 1800000000000.0;
        const double kEnd = kStart + 90 * 86400000.0;
        const QJsonObject order{{"code", "20000"},  {"final_price", 2500}, {"stat_time", kStart},
                                {"end_time", kEnd}, {"order_code", "O-1"}, {"product_subtype", 30}};
        // Copies the valid reply and changes one member, so each refusal can be put down to that
        // member.
        auto orderWith = [&](const char* szName, double dValue) {
            QJsonObject reply = order;
            reply[szName] = dValue;
            return reply;
        };
        const QString strOrderOk = "OnGenerateOrderResult(20000,0,U-9,31)";
        const QString strOrderFail = "OnGenerateOrderResult(-1,0,U-9,31)";
        QTest::newRow("order ok") << 4 << order << strOrderOk << 0;
        // Zero is a valid final price, although a plan priced at zero is skipped.
        QTest::newRow("order price 0") << 4 << orderWith("final_price", 0) << strOrderOk << 0;
        QTest::newRow("order price -1e300") << 4 << orderWith("final_price", -1e300) << strOrderFail << 0;
        QTest::newRow("order price 1e300") << 4 << orderWith("final_price", 1e300) << strOrderFail << 0;
        QTest::newRow("order price -1") << 4 << orderWith("final_price", -1) << strOrderFail << 0;
        QTest::newRow("order price 25.5") << 4 << orderWith("final_price", 25.5) << strOrderFail << 0;
        QTest::newRow("order start -1e300") << 4 << orderWith("stat_time", -1e300) << strOrderFail << 0;
        QTest::newRow("order end 1e300") << 4 << orderWith("end_time", 1e300) << strOrderFail << 0;
        // 2200000000000 ms is 2200000000 s, more than the 2147483647 a signed 32-bit int can hold.
        QTest::newRow("order end 2039") << 4 << orderWith("end_time", 2200000000000.0) << strOrderFail << 0;
        // 900000000 s fits an int without trouble, so this row is refused by a lower limit on
        // plausible times and not by the range of the type.
        QTest::newRow("order start 1999") << 4 << orderWith("stat_time", 900000000000.0) << strOrderFail << 0;
        // Both times are plausible taken singly. The order fails because it would end a day before
        // it starts.
        QTest::newRow("order ends first") << 4 << orderWith("end_time", kStart - 86400000.0) << strOrderFail << 0;
        QTest::newRow("order days 1e300") << 4 << orderWith("product_subtype", 1e300) << strOrderFail << 0;

        const QJsonObject check{{"code", "20000"},  {"service_time", 3},   {"start_time", kStart},
                                {"end_time", kEnd}, {"expire_time", kEnd}, {"product_subtype", 30}};
        auto checkWith = [&](const char* szName, double dValue) {
            QJsonObject reply = check;
            reply[szName] = dValue;
            return reply;
        };
        QTest::newRow("check ok") << 6 << check << "OnCheckChargeResult(20000,31)" << 0;
        QTest::newRow("check months 1e300")
            << 6 << checkWith("service_time", 1e300) << "OnCheckChargeResult(-1,31)" << 0;
        QTest::newRow("check days -30") << 6 << checkWith("product_subtype", -30) << "OnCheckChargeResult(-1,31)" << 0;
        QTest::newRow("check start 1e300") << 6 << checkWith("start_time", 1e300) << "OnCheckChargeResult(-1,31)" << 0;
        QTest::newRow("check expiry -1e300")
            << 6 << checkWith("expire_time", -1e300) << "OnCheckChargeResult(-1,31)" << 0;
        // An end of 1799999999 s against a start of 1800000000 s: one second is enough for a
        // refusal.
        QTest::newRow("check ends first")
            << 6 << checkWith("end_time", kStart - 1000) << "OnCheckChargeResult(-1,31)" << 0;

        // Lists: a good record beside the odd one.
        const QJsonObject listed{{"uid", "A"},           {"order_code", "O-1"}, {"status", 2},          {"price", 2500},
                                 {"start_time", kStart}, {"end_time", kEnd},    {"create_time", kStart}};
        // The odd order needs its own code. Under O-1 it would be dropped as a repeat, and the
        // rows would pass without its numbers being looked at.
        auto ordersWith = [&](const char* szName, double dValue) {
            QJsonObject odd = listed;
            odd["order_code"] = "O-2";
            odd[szName] = dValue;
            // A coupon discount is read only when this flag is true. Without it the value would be
            // ignored and the order kept, giving two records instead of one.
            if (QLatin1String(szName) == QLatin1String("coupon_discount")) {
                odd["ifhascoupon"] = true;
            }
            return QJsonObject{{"code", "20000"}, {"order_list", QJsonArray{listed, odd}}};
        };
        QTest::newRow("orders ok") << 7 << ordersWith("price", 1000) << "OnOrdersResult(1,31)" << 2;
        QTest::newRow("orders price 1e300") << 7 << ordersWith("price", 1e300) << "OnOrdersResult(1,31)" << 1;
        QTest::newRow("orders end -1e300") << 7 << ordersWith("end_time", -1e300) << "OnOrdersResult(1,31)" << 1;
        QTest::newRow("orders months 1e300") << 7 << ordersWith("service_time", 1e300) << "OnOrdersResult(1,31)" << 1;
        QTest::newRow("orders coupon -1e300")
            << 7 << ordersWith("coupon_discount", -1e300) << "OnOrdersResult(1,31)" << 1;

        const QJsonObject usable{{"coupon_code", "C-1"},
                                 {"coupon_discount", 500},
                                 {"coupon_status", 0},
                                 {"created_date", kStart},
                                 {"expired_date", kEnd}};
        auto couponsWith = [&](const char* szName, double dValue) {
            QJsonObject odd = usable;
            odd["coupon_code"] = "C-2";
            odd[szName] = dValue;
            return QJsonObject{{"code", "20000"}, {"coupon_list", QJsonArray{usable, odd}}};
        };
        QTest::newRow("coupons ok") << 5 << couponsWith("coupon_discount", 300) << "OnCouponsResult(1,31)" << 2;
        QTest::newRow("coupon expiry 1e300") << 5 << couponsWith("expired_date", 1e300) << "OnCouponsResult(1,31)" << 1;
        QTest::newRow("coupon created -1e300")
            << 5 << couponsWith("created_date", -1e300) << "OnCouponsResult(1,31)" << 1;
        QTest::newRow("coupon months 1e300") << 5 << couponsWith("service_time", 1e300) << "OnCouponsResult(1,31)" << 1;
        // A coupon list that is not an array fails the whole reply, flag 0. An array with unusable
        // elements, as in the next row, is a success with no coupons, and a coupon nested in an
        // inner array is not searched for.
        QTest::newRow("coupon list an object")
            << 5 << QJsonObject{{"code", "20000"}, {"coupon_list", usable}} << "OnCouponsResult(0,31)" << 0;
        QTest::newRow("coupon not an object")
            << 5 << QJsonObject{{"code", "20000"}, {"coupon_list", QJsonArray{7, "x", QJsonArray{usable}}}}
            << "OnCouponsResult(1,31)" << 0;

        // Periods come in seconds, unlike the millisecond times of orders and coupons. The
        // delivered periods are part of the expected call text, so these rows leave the record
        // count at 0.
        auto statsWith = [&](const char* szName, double dValue) {
            QJsonObject odd{{"uid", "B"}, {"start", 1700000000}, {"end", 1702592000}};
            odd[szName] = dValue;
            return QJsonObject{
                {"code", "20000"},
                {"devices", QJsonArray{QJsonObject{{"uid", "A"}, {"start", 1700000000}, {"end", 1702592000}}, odd}}};
        };
        QTest::newRow("stats ok") << 2 << statsWith("end", 1702600000)
                                  << "OnStatsResult(1,A:1700000000-1702592000,B:1700000000-1702600000,31)" << 0;
        QTest::newRow("stats end 1e300") << 2 << statsWith("end", 1e300)
                                         << "OnStatsResult(1,A:1700000000-1702592000,31)" << 0;
        QTest::newRow("stats start -1e300")
            << 2 << statsWith("start", -1e300) << "OnStatsResult(1,A:1700000000-1702592000,31)" << 0;
    }
    void outOfRangeRefused() {
        QFETCH(int, request);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, expected);
        QFETCH(int, records);
        // Indexed by the request number. The empty entries are numbers that no row of this test
        // uses.
        const char* const kPaths[] = {"",
                                      "",
                                      "v5/cloud/stats",
                                      "",
                                      "v5/orderpayment/order/generate",
                                      "v5/cloudstoragecharge/coupon",
                                      "v5/cloudstoragecharge/checkcharge",
                                      "v5/orderpayment/orders"};
        QVERIFY(inject(kPaths[request], reply));
        switch (request) {
        case 2:
            m_pLogic->SendHttpV5CloudStats(1, 31);
            break;
        case 4:
            m_pLogic->PostHttpV5OrderPaymentOrderGenerate("U-9", QString(), 104, 0, 31);
            break;
        case 5:
            m_pLogic->SendHttpV5CloudStorageChargeCoupon(31);
            break;
        case 6:
            m_pLogic->SendHttpV5CloudStorageChargeCheckCharge("U-9", "123456789012345678", 31);
            break;
        default:
            m_pLogic->SendHttpV5OrderpaymentOrders(31);
            break;
        }
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{expected});
        // The failure prefix has to be tested before the general one, which matches a failed
        // result as well and would then expect the good order's values. The same holds for the two
        // code check branches.
        if (expected.startsWith("OnGenerateOrderResult(-1")) {
            QCOMPARE(m_buy.m_generated.order_code, QString());
            QCOMPARE(m_buy.m_generated.final_price, 0);
        } else if (expected.startsWith("OnGenerateOrderResult")) {
            QCOMPARE(m_buy.m_generated.order_code, QString("O-1"));
            QCOMPARE(m_buy.m_generated.stat_time, 1800000000);
        } else if (expected.startsWith("OnCheckChargeResult(-1")) {
            QCOMPARE(m_buy.m_charge.service_time, 0);
            QCOMPARE(m_buy.m_charge.start_time, 0);
        } else if (expected.startsWith("OnCheckChargeResult")) {
            QCOMPARE(m_buy.m_charge.service_time, 3);
            // 90 days of 86400 s after the start, 1807776000, which is kEnd in seconds.
            QCOMPARE(m_buy.m_charge.end_time, 1800000000 + 90 * 86400);
        } else if (expected.startsWith("OnOrdersResult")) {
            QCOMPARE(int(m_buy.m_orders.size()), records);
            // The good order must come through unharmed beside the refused one.
            QCOMPARE(m_buy.m_orders["O-1"].price, 2500);
        } else if (expected.startsWith("OnCouponsResult")) {
            QCOMPARE(m_buy.m_coupons.size(), records);
            // Some rows expect no coupons, and indexing an empty Qt list is an error.
            if (records > 0) {
                QCOMPARE(m_buy.m_coupons[0].coupon_code, QString("C-1"));
            }
        }
    }

    // Every request ends in a failure result: an HTTP error, and a body that is not JSON.
    void failures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("expected");
        // The expected texts show two ways of reporting failure: lists come with the flag 0, while
        // orders and code checks put -1 where the service's code would be. Requests 1 and 2 share
        // a path and differ in the page that hears of it.
        const QList<std::tuple<const char*, int, const char*>> rows = {
            {"v5/cloud/devices", 0, "OnCloudDevicesResult(0,)"},
            {"v5/cloud/stats", 1, "OnCloudStatsResult(0,)"},
            {"v5/cloud/stats", 2, "OnStatsResult(0,,21)"},
            {"v5/orderpayment/products", 3, "OnProductsResult(0,21)"},
            {"v5/orderpayment/order/generate", 4, "OnGenerateOrderResult(-1,1,U-9,21)"},
            {"v5/cloudstoragecharge/coupon", 5, "OnCouponsResult(0,21)"},
            {"v5/cloudstoragecharge/checkcharge", 6, "OnCheckChargeResult(-1,21)"},
            {"v5/orderpayment/orders", 7, "OnOrdersResult(0,21)"}};
        for (const auto& row : rows) {
            for (const char* szKind : {"http 500", "not json"}) {
                // The request number is part of the tag because the periods path occurs twice;
                // without it two rows would have the same name. The end of the tag also tells the
                // test which kind of failure to inject.
                QTest::newRow(qPrintable(QString("%1 %2 %3").arg(std::get<0>(row)).arg(std::get<1>(row)).arg(szKind)))
                    << QString(std::get<0>(row)) << std::get<1>(row) << QString(std::get<2>(row));
            }
        }
    }
    void failures() {
        QFETCH(QString, path);
        QFETCH(int, request);
        QFETCH(QString, expected);
        const bool bNotJson = QString(QTest::currentDataTag()).endsWith("not json");
        QJsonObject injection{{"path", "/us/" + path}};
        if (bNotJson) {
            injection["body"] = "<html>busy</html>";
            injection["content_type"] = "text/html";
        } else {
            // The body is readable JSON with a code of its own, yet the order and the code check
            // are expected to report -1 and not 50000: after an HTTP error the body's code is not
            // passed on.
            injection["status"] = 500;
            injection["json"] = QJsonObject{{"code", "50000"}};
        }
        QVERIFY(m_sim.Inject(injection));
        switch (request) {
        case 0:
            m_pLogic->SendHttpV5CloudDevices();
            break;
        case 1:
            m_pLogic->SendHttpV5CloudStats(0, 0);
            break;
        case 2:
            m_pLogic->SendHttpV5CloudStats(1, 21);
            break;
        case 3:
            m_pLogic->SendHttpOrderPaymentProducts(21);
            break;
        case 4:
            m_pLogic->PostHttpV5OrderPaymentOrderGenerate("U-9", "123", 0, 1, 21);
            break;
        case 5:
            m_pLogic->SendHttpV5CloudStorageChargeCoupon(21);
            break;
        case 6:
            m_pLogic->SendHttpV5CloudStorageChargeCheckCharge("U-9", "123", 21);
            break;
        default:
            m_pLogic->SendHttpV5OrderpaymentOrders(21);
            break;
        }
        QVERIFY(QTest::qWaitFor([&] { return !m_buy.Calls().isEmpty() || !m_list.Calls().isEmpty(); }, 10000));
        // Joining both logs checks two things at once: the right page got its failure, and the
        // other page had received nothing.
        QCOMPARE(m_buy.Calls() + m_list.Calls(), QStringList{expected});
    }

    // A result whose page does not exist is dropped.
    void absentPageDropsResult() {
        // Registering null takes the page away while the logic stays as it is. The logic was
        // created when the page was present, so this also shows that it does not hold on to the
        // page it saw then.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, nullptr);
        // The device list answers late, so the plans have been handled (and dropped) when it arrives.
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v5/cloud/devices"}, {"delay_ms", 500}, {"json", QJsonObject{{"code", "20000"}}}}));
        m_pLogic->SendHttpOrderPaymentProducts(1);
        m_pLogic->SendHttpV5CloudDevices();
        QVERIFY(waitList());
        // The page is back before the next request, so that request's result can be delivered. Had
        // the plans result been held back for the page instead of dropped, it would appear in the
        // log next to the orders result.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, &m_buy);
        m_pLogic->SendHttpV5OrderpaymentOrders(2);
        QVERIFY(waitBuy());
        QCOMPARE(m_buy.Calls(), QStringList{"OnOrdersResult(1,2)"});
    }
};

// Supplies main with an application object, which the event loop behind the waits needs. The
// generated moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestLogicCloudStorageBuy)
#include "tst_logiccloudstoragebuy.moc"
