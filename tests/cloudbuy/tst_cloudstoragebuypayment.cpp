// Buying a plan against the simulated service, offscreen: the real purchase logic and controller with the
// product page (banner from the fixture's app configuration, own cameras only), 30 days and 3 months,
// the agreement and "下一步" (a signed order generation), the coupons and the order confirmation; then the
// payment popup of that order, whose QR code read with zbarimg is opened as the phone would: accepted
// with the service's own amount, refused when tampered with or when the amount is not the service's;
// the service's payment confirmation, and the orders query that leads to the success page. For every
// kind of coupon the client's amount is the service's, between 1 and the price. The order confirmation shows
// the period the product page promised, over month ends and leap days.

#include <QCheckBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <QUrlQuery>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageBuyProductsBanner.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "LogicCloudStorageBuy.h"
#include "QRCodeDecode.h"
#include "RegionLanguageMgr.h"
#include "ShownPeriod.h"
#include "SimService.h"
#include "SimSession.h"
#include "StartupGlobals.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;

STRU_DEVICE_INFO device(const QString& strUid, int iCategory) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.name = strUid;
    info.category = iCategory;
    return info;
}

// The "end_day" of a plan whose next period starts on the first date at least two days ahead that has that
// month and day (29 February: the next leap day): the day before that date, as a day offset from today.
int EndDayBefore(int iMonth, int iDay) {
    const QDate today = QDate::currentDate();
    for (int iYear = today.year();; ++iYear) {
        const QDate start(iYear, iMonth, iDay);
        if (start.isValid() && start >= today.addDays(2)) {
            return int(today.daysTo(start)) - 1;
        }
    }
}

}  // namespace

class TestCloudStorageBuyPayment : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CLogicCloudStorageBuy* m_pLogic = nullptr;
    CUICloudStorageBuy* m_pBuy = nullptr;
    QTranslator m_translator;

    QString shownPage() const {
        auto* pOuter = m_pBuy->findChild<QStackedWidget*>("stackedWidget");
        auto* pInner = m_pBuy->findChild<QStackedWidget*>("stackedWidget_content");
        return pOuter->currentWidget()->objectName() + "/" + pInner->currentWidget()->objectName();
    }
    // The payment address opened as the phone opens it: the service's reply code.
    QString openLikePhone(const QByteArray& address) {
        const QUrl url(QString::fromLatin1(address));
        int iStatus = 0;
        const QByteArray body =
            m_sim.Call("GET", url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), QByteArray(), &iStatus);
        return iStatus == 200 ? QJsonDocument::fromJson(body).object().value("code").toString()
                              : QString("HTTP %1").arg(iStatus);
    }
    int confirmPayment(const QString& strOrderCode) {
        int iStatus = 0;
        m_sim.Call("POST", "/_control/payment/confirm",
                   QJsonDocument(QJsonObject{{"order_code", strOrderCode}}).toJson(), &iStatus);
        return iStatus;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&m_translator);
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(
            typeDeviceInfoMap{{"RAZ-100001-DEMOA", device("RAZ-100001-DEMOA", 0)},
                              {"RAZ-100003-DEMOC", device("RAZ-100003-DEMOC", 1)},
                              {"RAZ-100004-DEMOD", device("RAZ-100004-DEMOD", 0)}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        // The app configuration as the client keeps it, with the service's own address.
        QString strConfig = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"code", "20000"}, {"data", m_sim.Section("app_config")}}).toJson());
        strConfig.replace("{base}", m_sim.Origin());
        g_strAppConfigJson = strConfig;
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CLogicCloudStorageBuy;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP, m_pLogic);
    }
    void cleanupTestCase() {
        delete m_pBuy;
        delete m_pLogic;
        delete m_pRegistry;
    }

    void buyAndPay() {
        m_pBuy = new CUICloudStorageBuy;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, m_pBuy);
        m_pBuy->resize(873, 654);
        m_pBuy->show();
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QString("page_content/page_products"), 10000);
        CUICloudStorageBuyProducts* pPage = m_pBuy->ProductsPage();

        // The banner of the fixture's pictures; the service has their desktop forms.
        const QStringList listBanner = pPage->GetBanner()->GetItemUrls();
        QCOMPARE(listBanner, QStringList({m_sim.Origin() + "/media/cloudbuy_spring_pc.png",
                                          m_sim.Origin() + "/media/cloudbuy_family_pc.png"}));
        for (const QString& strUrl : listBanner) {
            int iStatus = 0;
            m_sim.Call("GET", QUrl(strUrl).path().toLatin1(), QByteArray(), &iStatus);
            QCOMPARE(iStatus, 200);
        }
        // Own cameras only; the plans' days and, for the first, its durations.
        QStringList listUids;
        for (auto* pCard : pPage->GetDeviceItems()) {
            listUids << pCard->GetDeviceID();
        }
        QCOMPARE(listUids, QStringList({"RAZ-100001-DEMOA", "RAZ-100004-DEMOD"}));
        QCOMPARE(pPage->GetDayItems().size(), 2);
        QCOMPARE(pPage->GetDayItems().at(1)->GetDays(), 30);

        // 30 days, 3 months, the agreement, "下一步".
        QVERIFY(m_sim.ClearRequests());
        QTest::mousePress(pPage->GetDayItems().at(1), Qt::LeftButton);
        QCOMPARE(pPage->GetPriceItems().size(), 3);
        QTest::mousePress(pPage->GetPriceItems().at(1), Qt::LeftButton);
        QCOMPARE(pPage->GetSelectedPrice()->GetMonths(), 3);
        pPage->findChild<QCheckBox*>("checkBox")->setChecked(true);
        QTest::mouseClick(pPage->findChild<QPushButton*>("pushButton_pay"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QString("page_content/page_orderconfirm"), 10000);
        const QJsonArray generate = m_sim.Requests("/us/v5/orderpayment/order/generate");
        QCOMPARE(generate.size(), 1);
        QCOMPARE(generate.at(0).toObject()["signature"].toString(), QString("good"));
        const QUrlQuery query(generate.at(0).toObject()["query"].toString());
        QCOMPARE(query.queryItemValue("uid"), QString("RAZ-100001-DEMOA"));
        QCOMPARE(query.queryItemValue("productid"), QString("104"));
        QCOMPARE(query.queryItemValue("currency"), QString("USD"));
        QCOMPARE(m_sim.Requests("/us/v5/cloudstoragecharge/coupon").size(), 1);

        const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order = m_pBuy->OrderConfirmPage()->GetOrderInfo();
        const STRU_CLOUDSTORAGEBUY_PRODUCT product = m_pBuy->OrderConfirmPage()->Product();
        QVERIFY(!order.order_code.isEmpty());
        STRU_CLOUDSTORAGEBUY_COUPON coupon;
        for (const STRU_CLOUDSTORAGEBUY_COUPON& usable : m_pBuy->OrderConfirmPage()->Coupons()) {
            if (usable.coupon_code == "CPN-DEMO-0001") {
                coupon = usable;
            }
        }
        QCOMPARE(coupon.coupon_discount, 300);
        // An order never scanned cannot be paid.
        QCOMPARE(confirmPayment(order.order_code), 409);

        // The popup for that order with the amount the order confirmation computes: 15.99 less 3.00.
        const int iAmount = product.product_price - coupon.coupon_discount;
        QCOMPARE(iAmount, 1299);
        CUICloudStorageBuyScanQRCode wrongAmount(1, order.uid, product, order, coupon, m_pBuy);
        CUICloudStorageBuyScanQRCode popup(iAmount, order.uid, product, order, coupon, m_pBuy);
        popup.show();
        const QByteArray address = globalTestDecodeQRCode(popup.GetQRCodeArea()->grab().toImage());
        QCOMPARE(address, popup.GetPayUrl().toLatin1());
        // The client's amount is not trusted: a signed address with another amount is refused.
        QCOMPARE(openLikePhone(wrongAmount.GetPayUrl().toLatin1()), QString("51030"));
        // Changed on the way, the signature no longer holds.
        QByteArray tampered = address;
        tampered.replace("&amount=1299&", "&amount=1&");
        QVERIFY(tampered != address);
        QCOMPARE(openLikePhone(tampered), QString("40100"));
        QCOMPARE(openLikePhone(address), QString("20000"));

        // The payment provider reports the payment; "我已完成支付", and the orders show it paid.
        QCOMPARE(confirmPayment(order.order_code), 200);
        QTest::mouseClick(popup.findChild<QPushButton*>("pushButton_haspayed"), Qt::LeftButton);
        QCOMPARE(popup.GetResult(), DEF_SCANQRCODE_RESULT_PAYED);
        m_pBuy->QueryOrders();
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QString("page_content/page_buysuccess"), 10000);
        const STRU_CLOUDSTORAGEBUY_ORDER paid = m_pBuy->SuccessPage()->Order();
        QCOMPARE(paid.order_code, order.order_code);
        QCOMPARE(paid.status, 2);
        QVERIFY(paid.ifhascoupon);
        QCOMPARE(paid.coupon_discount, 300);
        // The coupon is used up, and the paid order cannot be paid again.
        for (const QJsonValue& value : m_sim.Section("coupons").toArray()) {
            if (value.toObject()["coupon_code"] == "CPN-DEMO-0001") {
                QCOMPARE(value.toObject()["coupon_status"].toInt(), 1);
            }
        }
        QCOMPARE(openLikePhone(address), QString("51011"));

        // Whoever reads the client's files cannot pay with, or forge, the address.
        const QByteArray hmac =
            QUrlQuery(QUrl(QString::fromLatin1(address)).query()).queryItemValue("hmac", QUrl::FullyDecoded).toLatin1();
        QVERIFY(hmac.size() > 8);
        int iFiles = 0;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            ++iFiles;
            QVERIFY2(!content.contains(hmac) && !content.contains(hmac.toPercentEncoding()),
                     qPrintable(file.fileName()));
            QVERIFY2(!content.contains("op/payoneforn?"), qPrintable(file.fileName()));
        }
        QVERIFY(iFiles > 0);
    }

    // The amount of the payment address is the service's own for every coupon: between 1 and the price,
    // whatever the coupon's value.
    void serviceAgreesOnTheAmount_data() {
        QTest::addColumn<int>("type");  // -1: no coupon
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("amount");
        QTest::newRow("no coupon") << -1 << 0 << 1599;
        QTest::newRow("fixed 990") << 7 << 990 << 990;
        QTest::newRow("fixed 0") << 7 << 0 << 1;
        QTest::newRow("fixed above the price") << 7 << 5000 << 1599;
        QTest::newRow("amount 990") << 1 << 990 << 609;
        QTest::newRow("amount above the price") << 1 << 5000 << 1;
        QTest::newRow("amount -500") << 1 << -500 << 1599;
    }
    void serviceAgreesOnTheAmount() {
        QFETCH(int, type);
        QFETCH(int, discount);
        QFETCH(int, amount);
        const QString strOrderCode = QStringLiteral("AMOUNT-%1").arg(QTest::currentDataTag());
        QVERIFY(m_sim.SetSection("orders", QJsonArray{QJsonObject{{"userid", kUserId},
                                                                  {"uid", "RAZ-100001-DEMOA"},
                                                                  {"order_code", strOrderCode},
                                                                  {"status", 1},
                                                                  {"price", 1599},
                                                                  {"service_time", 3},
                                                                  {"product_subType", 30}}}));
        STRU_CLOUDSTORAGEBUY_COUPON coupon;
        if (type >= 0) {
            coupon.coupon_code = "AMOUNT-COUPON";
            coupon.coupon_type = type;
            coupon.coupon_discount = discount;
            QVERIFY(m_sim.SetSection("coupons", QJsonArray{QJsonObject{{"userid", kUserId},
                                                                       {"coupon_code", coupon.coupon_code},
                                                                       {"created_days", -1},
                                                                       {"expired_days", 20},
                                                                       {"coupon_discount", discount},
                                                                       {"coupon_type", type},
                                                                       {"coupon_status", 0},
                                                                       {"sku_id", 0}}}));
        }
        STRU_CLOUDSTORAGEBUY_PRODUCT product;
        product.product_price = 1599;
        product.product_currency = "USD";
        STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
        order.uid = "RAZ-100001-DEMOA";
        order.order_code = strOrderCode;
        const STRU_CLOUDSTORAGEBUY_AMOUNT computed =
            globalCalcCloudStorageBuyAmount(product.product_price, type >= 0, type, discount);
        QCOMPARE(computed.iPay, amount);
        CUICloudStorageBuyScanQRCode popup(computed.iPay, order.uid, product, order, coupon, nullptr);
        QCOMPARE(QUrlQuery(QUrl(popup.GetPayUrl()).query()).queryItemValue("amount"), QString::number(amount));
        QCOMPARE(openLikePhone(popup.GetPayUrl().toLatin1()), QString("20000"));
        QJsonObject scanned;
        for (const QJsonValue& value : m_sim.Section("orders").toArray()) {
            if (value["order_code"].toString() == strOrderCode) {
                scanned = value.toObject();
            }
        }
        QCOMPARE(scanned["scan_amount"].toInteger(), qint64(amount));
    }

    // The order confirmation shows the period the product page promised: from today for a camera without a
    // running plan, from the day after the end of a running one, the months counted alike across month ends
    // and leap days.
    void orderCoversThePromisedPeriod_data() {
        QTest::addColumn<bool>("plan");
        QTest::addColumn<int>("endDay");
        QTest::addColumn<int>("months");
        QTest::newRow("no plan, 1 month") << false << 0 << 1;
        QTest::newRow("no plan, 12 months") << false << 0 << 12;
        QTest::newRow("ended yesterday") << true << -1 << 1;
        QTest::newRow("ended at today's start") << true << 0 << 12;
        QTest::newRow("runs until tomorrow") << true << 1 << 1;
        QTest::newRow("from 31 January, 1 month") << true << EndDayBefore(1, 31) << 1;
        QTest::newRow("from 31 January, 12 months") << true << EndDayBefore(1, 31) << 12;
        QTest::newRow("from 29 February, 1 month") << true << EndDayBefore(2, 29) << 1;
        QTest::newRow("from 29 February, 12 months") << true << EndDayBefore(2, 29) << 12;
        QTest::newRow("from 1 March, 12 months") << true << EndDayBefore(3, 1) << 12;
        QTest::newRow("from 31 March, 1 month") << true << EndDayBefore(3, 31) << 1;
        QTest::newRow("from 31 December, 1 month") << true << EndDayBefore(12, 31) << 1;
    }
    void orderCoversThePromisedPeriod() {
        QFETCH(bool, plan);
        QFETCH(int, endDay);
        QFETCH(int, months);
        const QString strUid = "RAZ-100004-DEMOD";
        QJsonObject cloud;
        if (plan) {
            cloud.insert(
                strUid,
                QJsonObject{
                    {"plan",
                     QJsonObject{{"start_day", endDay - 30}, {"end_day", endDay}, {"subType", 7}, {"order_type", 1}}}});
        }
        QVERIFY(m_sim.SetSection("cloud", cloud));
        auto* pBuy = new CUICloudStorageBuy;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, pBuy);
        delete m_pBuy;
        m_pBuy = pBuy;
        m_pBuy->resize(873, 654);
        m_pBuy->show();
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QString("page_content/page_products"), 10000);
        CUICloudStorageBuyProducts* pPage = m_pBuy->ProductsPage();
        for (auto* pCard : pPage->GetDeviceItems()) {
            if (pCard->GetDeviceID() == strUid) {
                QTest::mousePress(pCard, Qt::LeftButton);
            }
        }
        QCOMPARE(pPage->GetSelectedDevice()->GetDeviceID(), strUid);
        for (auto* pCard : pPage->GetPriceItems()) {
            if (pCard->GetMonths() == months) {
                QTest::mousePress(pCard, Qt::LeftButton);
            }
        }
        QCOMPARE(pPage->GetSelectedPrice()->GetMonths(), months);
        const QString strPromised = pPage->findChild<QLabel*>("label_ProductServiceTime")->text();
        const QPair<QDate, QDate> promised = globalTestShownPeriod(strPromised);
        QVERIFY2(promised.first.isValid() && promised.second.isValid(), qPrintable(strPromised));

        pPage->findChild<QCheckBox*>("checkBox")->setChecked(true);
        QTest::mouseClick(pPage->findChild<QPushButton*>("pushButton_pay"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QString("page_content/page_orderconfirm"), 10000);
        const QString strOrdered = m_pBuy->OrderConfirmPage()->findChild<QLabel*>("label_servicetype")->text();
        QCOMPARE(globalTestShownPeriod(strOrdered), promised);
    }
};

QTEST_MAIN(TestCloudStorageBuyPayment)
#include "tst_cloudstoragebuypayment.moc"
