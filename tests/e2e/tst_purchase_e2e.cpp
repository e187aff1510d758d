// Buying a plan and redeeming a service code end to end: the real main window in Simplified Chinese under
// X, signed in by typing the demo account against the simulated service, enters the purchase page (the
// video area's page 4, as the cloud page's Buy button enters it): the dots, the plans and periods, a new
// controller per entry, the failure page for a failed reply, and leaving under an open message. Buying: 30 days for 3
// months (30.00), the agreement, "下一步", the order of the period the product page promised, the 5.00 coupon (25.00 to
// pay), the QR code read by zbarimg and opened as the phone opens it, "我已完成支付" first before the payment (page 1 and the
// not-yet message), then after the service confirmed it (the success page, the coupon used, the plan running to the
// order's end). Redeeming: an unknown code, then a fixture code with its confirmation (from the day after the plan's
// end), the order of the service-code kind, the success popup and the cloud page of that camera; the same code again is
// refused. Last, the analytics sink holds the purchase events, and neither the sink nor the client's logs hold
// the code, the token or an hmac. A plan priced beyond what the service can mean is not offered; an order with such an
// amount or time, or with a code no QR code can carry, ends in the failed-order message and never in the payment popup.
// Replies of 20 000 plans or coupons show promptly, cut to the cards the pages lay out.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the pages there.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

#include "../analytics/AnalyticsSink.h"
#include "AnalyticsStartup.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "LogSecrets.h"
#include "LogicCloudStorageBuy.h"
#include "LoginPageChild.h"
#include "QRCodeDecode.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "ShownPeriod.h"
#include "SimService.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kCamera = "RAZ-100001-DEMOA";
const char* const kServiceCode = "100200300400500600";
const char* const kUnknownCode = "123456789012345678";
const char* const kGeneratePath = "/us/v5/orderpayment/order/generate";

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        pWidget->grab().save(QDir(dir).filePath(strName + ".png"));
    }
}

QString PlainText(QLabel* pLabel) {
    QTextDocument document;
    document.setHtml(pLabel->text());
    return document.toPlainText();
}

}  // namespace

class TestPurchaseE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingShell m_shell;
    QZClient* m_pClient = nullptr;

    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    CUICloudStorageBuy* Buy() {
        return dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
    }
    QString ShownPage() {
        CUICloudStorageBuy* pBuy = Buy();
        if (!pBuy) {
            return QStringLiteral("none");
        }
        auto* pOuter = pBuy->findChild<QStackedWidget*>("stackedWidget");
        auto* pInner = pBuy->findChild<QStackedWidget*>("stackedWidget_content");
        return pOuter->currentWidget()->objectName() + "/" + pInner->currentWidget()->objectName();
    }
    template <typename T>
    static T* Child(QWidget* pParent, const char* szName) {
        T* pChild = pParent->findChild<T*>(QLatin1String(szName));
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    // Enters the purchase page afresh and waits for the products.
    void EnterPurchase() {
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), QString("page_content/page_products"), 10000);
    }
    // Runs the action while every modal window that opens goes to the handler (once each), until the
    // condition holds and no modal window is left.
    static void WithModals(const std::function<void()>& action, const std::function<void(QWidget*)>& handler,
                           const std::function<bool()>& done) {
        QList<QPointer<QWidget>> listSeen;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || !pModal->isVisible() || listSeen.contains(QPointer<QWidget>(pModal))) {
                return;
            }
            listSeen << pModal;
            handler(pModal);
        });
        poll.start();
        action();
        QTRY_VERIFY_WITH_TIMEOUT(done() && !QApplication::activeModalWidget(), 10000);
        poll.stop();
    }
    static QString MessageText(QWidget* pModal) {
        auto* pDlg = qobject_cast<CQZCommonShowDlg*>(pModal);
        return pDlg ? pDlg->findChild<QLabel*>("label")->text() : QString();
    }
    // The service's answer to the payment address, opened as the phone opens it.
    QString OpenLikePhone(const QByteArray& address) {
        const QUrl url(QString::fromLatin1(address));
        int iStatus = 0;
        const QByteArray body =
            m_sim.Call("GET", url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), QByteArray(), &iStatus);
        return iStatus == 200 ? QJsonDocument::fromJson(body).object().value("code").toString()
                              : QString("HTTP %1").arg(iStatus);
    }
    int ConfirmPayment(const QString& strOrderCode) {
        int iStatus = 0;
        m_sim.Call("POST", "/_control/payment/confirm",
                   QJsonDocument(QJsonObject{{"order_code", strOrderCode}}).toJson(), &iStatus);
        return iStatus;
    }
    QJsonObject ServiceCoupon(const QString& strCode) {
        for (const QJsonValue& value : m_sim.Section("coupons").toArray()) {
            if (value.toObject()["coupon_code"].toString() == strCode) {
                return value.toObject();
            }
        }
        return QJsonObject();
    }
    int PlanEndDay(const QString& strUid) {
        return m_sim.Section("cloud").toObject()[strUid].toObject()["plan"].toObject()["end_day"].toInt(-1000);
    }
    // Types a code on the service-code page and presses "兑换", answering what opens.
    void Redeem(const QString& strCode, const std::function<void(QWidget*)>& handler,
                const std::function<bool()>& done) {
        CUICloudStorageBuyChargeUse* pPage = Buy()->ChargeConvertPage();
        QLineEdit* pEdit = Child<QLineEdit>(pPage, "lineEdit");
        pEdit->clear();
        QTest::keyClicks(pEdit, strCode);
        auto* pConvert = Child<QPushButton>(pPage, "pushButton_convert");
        QVERIFY(pConvert->isEnabled());
        WithModals([&] { QTest::mouseClick(pConvert, Qt::LeftButton); }, handler, done);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        QVERIFY(m_sim.DropSignInAdvert());
        // A plan of 30.00 for 30 days and 3 months, and a 5.00 coupon for every plan.
        QJsonArray products = m_sim.Section("products").toArray();
        for (int i = 0; i < products.size(); ++i) {
            QJsonObject plan = products.at(i).toObject();
            if (plan["product_subtype"].toInt() == 30 && plan["service_time"].toInt() == 3) {
                plan["product_price"] = 3000;
                products.replace(i, plan);
            }
        }
        QVERIFY(m_sim.SetSection("products", products));
        QJsonArray coupons = m_sim.Section("coupons").toArray();
        coupons.append(QJsonObject{{"userid", 1000001},
                                   {"coupon_code", "CPN-E2E-0500"},
                                   {"created_days", -1},
                                   {"expired_days", 30},
                                   {"service_time", 3},
                                   {"subtype", 30},
                                   {"coupon_discount", 500},
                                   {"coupon_type", 1},
                                   {"coupon_status", 0},
                                   {"sku_id", 0}});
        QVERIFY(m_sim.SetSection("coupons", coupons));

        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(qApp);
        const auto& table = CRegionLanguageMgr::GetLanguageTable();
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == QLatin1String("SimpChinese")) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
        LogInit(globalGetLogsDir().toStdWString());
        globalInstallCommonShowDlg();
        globalStartAnalytics();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 900)));
        QVERIFY(globalSignInE2E(m_pClient));
        STRU_DEVICE_INFO device;
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kCamera, &device), 10000);
    }
    void cleanupTestCase() {
        globalSetInterfaceMgr(nullptr);
        delete m_pClient;
        m_pClient = nullptr;
        g_pMainWindow = nullptr;
    }

    // Entering the page: the dots, then the plans and the periods of every camera (an empty uid), signed,
    // then the products. Every entry makes a new controller. A failed plans or periods reply ends on the
    // failure page, never on the dots; leaving the page under an open message harms nothing.
    void enterLoadFailAndLeave() {
        QVERIFY(m_sim.ClearRequests());
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        QVERIFY(ShownPage().startsWith("page_loading/"));
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), QString("page_content/page_products"), 10000);
        const QJsonArray products = m_sim.Requests("/us/v5/orderpayment/products");
        const QJsonArray stats = m_sim.Requests("/us/v5/cloud/stats");
        QCOMPARE(products.size(), 1);
        QCOMPARE(stats.size(), 1);
        QCOMPARE(products.at(0).toObject()["signature"].toString(), QString("good"));
        QCOMPARE(stats.at(0).toObject()["signature"].toString(), QString("good"));
        QVERIFY(QUrlQuery(stats.at(0).toObject()["query"].toString()).hasQueryItem("uid"));
        QVERIFY(QUrlQuery(stats.at(0).toObject()["query"].toString()).queryItemValue("uid").isEmpty());
        SaveShot(Buy(), "purchase_products");

        QPointer<CUICloudStorageBuy> pFirst = Buy();
        EnterPurchase();
        QTRY_VERIFY(!pFirst);
        QVERIFY(Buy());

        for (const QJsonObject& injection :
             {QJsonObject{{"path", "/us/v5/orderpayment/products"}, {"status", 500}, {"body", "fail"}, {"count", 1}},
              QJsonObject{{"path", "/us/v5/cloud/stats"}, {"body", "not json"}, {"count", 1}}}) {
            QVERIFY(m_sim.Inject(injection));
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
            QTRY_COMPARE_WITH_TIMEOUT(ShownPage().section('/', 0, 0), QString("page_loadfail"), 10000);
            QCOMPARE(Child<QLabel>(Buy(), "label")->text(), QString("加载失败"));
        }
        QVERIFY(m_sim.ClearInjections());

        // An unpaid order exists: the message opens, and the user leaves the page under it.
        EnterPurchase();
        QPointer<CUICloudStorageBuy> pController = Buy();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        Child<QCheckBox>(pProducts, "checkBox")->click();
        QVERIFY(
            m_sim.Inject(QJsonObject{{"path", kGeneratePath}, {"json", QJsonObject{{"code", "51010"}}}, {"count", 1}}));
        QStringList listMessages;
        WithModals([&] { QTest::mouseClick(Child<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton); },
                   [&](QWidget* pModal) {
                       listMessages << MessageText(pModal);
                       VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
                   },
                   [&] { return !listMessages.isEmpty() && !pController; });
        QCOMPARE(listMessages, QStringList{"有未完成订单，请在手机上支付"});
        QCOMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    void buyWithCouponAndQRCode() {
        EnterPurchase();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        QCOMPARE(pProducts->GetSelectedDevice()->GetDeviceID(), QString(kCamera));
        for (CUICloudStorageBuyProductsDayItem* pDay : pProducts->GetDayItems()) {
            if (pDay->GetDays() == 30) {
                QTest::mousePress(pDay, Qt::LeftButton);
            }
        }
        for (CUICloudStorageBuyProductsPriceItem* pPrice : pProducts->GetPriceItems()) {
            if (pPrice->GetMonths() == 3) {
                QTest::mousePress(pPrice, Qt::LeftButton);
            }
        }
        QCOMPARE(pProducts->GetSelectedPrice()->GetMonths(), 3);
        const QPair<QDate, QDate> promised =
            globalTestShownPeriod(Child<QLabel>(pProducts, "label_ProductServiceTime")->text());
        QVERIFY(promised.first.isValid());
        // The agreement and the detail link open their pages.
        QTest::mouseClick(Child<QPushButton>(pProducts, "pushButton_fuwuxieyi"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(pProducts, "pushButton_detail"), Qt::LeftButton);
        QCOMPARE(m_shell.m_listUrls.size(), 2);
        auto* pPay = Child<QPushButton>(pProducts, "pushButton_pay");
        QVERIFY(!pPay->isEnabled());
        Child<QCheckBox>(pProducts, "checkBox")->click();
        QVERIFY(m_sim.ClearRequests());
        QTest::mouseClick(pPay, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), QString("page_content/page_orderconfirm"), 10000);

        // The order of the promised period, the coupons, the 5.00 coupon: 25.00.
        CUICloudStorageBuyProductConfirm* pConfirm = Buy()->OrderConfirmPage();
        QCOMPARE(globalTestShownPeriod(Child<QLabel>(pConfirm, "label_servicetype")->text()), promised);
        QCOMPARE(Child<QLabel>(pConfirm, "label_pricetotal")->text(), QString("$30.00"));
        QTest::mouseClick(Child<QPushButton>(pConfirm, "pushButton_showcoupon"), Qt::LeftButton);
        CUICloudStorageBuyCouponItem* pCoupon = nullptr;
        for (CUICloudStorageBuyCouponItem* pCard : pConfirm->GetCouponItems()) {
            if (pCard->GetCoupon().coupon_code == QLatin1String("CPN-E2E-0500")) {
                pCoupon = pCard;
            }
        }
        QVERIFY(pCoupon);
        QTest::mousePress(pCoupon, Qt::LeftButton);
        QCOMPARE(Child<QLabel>(pConfirm, "label_pricetotal")->text(), QString("$25.00"));
        QCOMPARE(Child<QLabel>(pConfirm, "label_discount")->text(), QString("已优惠：$5.00"));
        SaveShot(Buy(), "purchase_confirm");
        const QString strOrderCode = pConfirm->GetOrderInfo().order_code;
        QVERIFY(!strOrderCode.isEmpty());

        // "我已完成支付" before paying: the orders say unpaid, page 1 and the not-yet message.
        QStringList listMessages;
        QByteArray address;
        WithModals([&] { QTest::mouseClick(Child<QPushButton>(pConfirm, "pushButton_pay"), Qt::LeftButton); },
                   [&](QWidget* pModal) {
                       if (auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal)) {
                           address = globalTestDecodeQRCode(pQR->GetQRCodeArea()->grab().toImage());
                           SaveShot(pQR, "purchase_qrcode");
                           QTest::mouseClick(Child<QPushButton>(pQR, "pushButton_haspayed"), Qt::LeftButton);
                       } else {
                           listMessages << MessageText(pModal);
                           qobject_cast<CQZCommonShowDlg*>(pModal)->slot_btnClickOK();
                       }
                   },
                   [&] { return !listMessages.isEmpty(); });
        QCOMPARE(listMessages, QStringList{"尚未收到您的支付信息，如已完成支\n付，请稍作等待，或联系客服"});
        QCOMPARE(ShownPage(), QString("page_content/page_orderconfirm"));

        // The code's address: the amount after the coupon, the coupon and the subject encoded twice.
        QVERIFY(!address.isEmpty());
        const QUrlQuery query(QUrl::fromEncoded(address).query(QUrl::FullyEncoded));
        QCOMPARE(query.queryItemValue("amount"), QString("2500"));
        QCOMPARE(query.queryItemValue("couponcode"), QString("CPN-E2E-0500"));
        QCOMPARE(query.queryItemValue("ordercode"), strOrderCode);
        const QByteArray subjectTwice = QUrl::toPercentEncoding(
            QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("一季度30天滚动云录制"))));
        QVERIFY2(address.contains("&subject=" + subjectTwice + "&"), address.constData());

        // The phone opens it and the provider confirms it; "我已完成支付" now leads to the success page.
        QCOMPARE(OpenLikePhone(address), QString("20000"));
        QCOMPARE(ConfirmPayment(strOrderCode), 200);
        WithModals([&] { QTest::mouseClick(Child<QPushButton>(pConfirm, "pushButton_pay"), Qt::LeftButton); },
                   [&](QWidget* pModal) {
                       if (auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal)) {
                           QTest::mouseClick(Child<QPushButton>(pQR, "pushButton_haspayed"), Qt::LeftButton);
                       } else {
                           QFAIL(qPrintable("unexpected message " + MessageText(pModal)));
                       }
                   },
                   [&] { return ShownPage() == QLatin1String("page_content/page_buysuccess"); });
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), QString("page_content/page_buysuccess"), 10000);
        CUICloudStorageBuySuccess* pSuccess = Buy()->SuccessPage();
        QCOMPARE(PlainText(Child<QLabel>(pSuccess, "label_price")), QString("支付金额：$25.00(已优惠：$5.00)"));
        QCOMPARE(Child<QLabel>(pSuccess, "label_ordercode")->text(), "订单编号：" + strOrderCode);
        QCOMPARE(Child<QLabel>(pSuccess, "label_devicename")->text(), QString("设备名称：Front door"));
        SaveShot(Buy(), "purchase_success");
        // The service used the coupon, and the camera's plan runs to the end of the period bought.
        QCOMPARE(ServiceCoupon("CPN-E2E-0500")["coupon_status"].toInt(), 1);
        QCOMPARE(PlanEndDay(kCamera), int(QDate::currentDate().daysTo(promised.second)));
    }

    void redeemServiceCode() {
        EnterPurchase();
        QTest::mouseClick(Child<QPushButton>(Buy()->ProductsPage(), "pushButton_charge"), Qt::LeftButton);
        QCOMPARE(ShownPage(), QString("page_content/page_chargeconvert"));
        SaveShot(Buy(), "purchase_chargeuse");
        QCOMPARE(Buy()->ChargeConvertPage()->GetSelectedDevice()->GetDeviceID(), QString(kCamera));

        // An unknown code.
        QStringList listMessages;
        Redeem(
            kUnknownCode,
            [&](QWidget* pModal) {
                listMessages << MessageText(pModal);
                qobject_cast<CQZCommonShowDlg*>(pModal)->slot_btnClickOK();
            },
            [&] { return !listMessages.isEmpty(); });
        QCOMPARE(listMessages, QStringList{"服务码无效，请重试"});
        QCOMPARE(ShownPage(), QString("page_content/page_chargeconvert"));

        // The fixture's code: the confirmation with months, days and the dates from the day after the running
        // plan's end, then the order of that code, the success popup and the cloud page of the camera, whose plan
        // runs to the end of those dates.
        QVERIFY(m_sim.ClearRequests());
        const int iEndBefore = PlanEndDay(kCamera);
        QVERIFY(iEndBefore > 0);
        listMessages.clear();
        QPointer<CUICloudStorageBuy> pController = Buy();
        Redeem(
            kServiceCode,
            [&](QWidget* pModal) {
                if (auto* pPopup = qobject_cast<CUICloudStorageBuyChargeUseSuccess*>(pModal)) {
                    listMessages << Child<QLabel>(pPopup, "label_text")->text();
                    SaveShot(pPopup, "purchase_redeemed");
                    QTest::mouseClick(Child<QPushButton>(pPopup, "pushButton_towatch"), Qt::LeftButton);
                } else {
                    listMessages << MessageText(pModal);
                    qobject_cast<CQZCommonShowDlg*>(pModal)->slot_btnClickOK();
                }
            },
            [&] { return listMessages.size() >= 2; });
        QCOMPARE(listMessages.size(), 2);
        const QRegularExpression confirmation(QStringLiteral(
            "^您兑换的服务为：一季度 "
            "30天滚动云录制\n服务时间：[1-9]\\d{3}/[1-9]\\d?/[1-9]\\d?-[1-9]\\d{3}/[1-9]\\d?/[1-9]\\d?$"));
        QVERIFY2(confirmation.match(listMessages.at(0)).hasMatch(), qPrintable(listMessages.at(0)));
        QCOMPARE(listMessages.at(1), QString("服务码兑换成功"));
        const QPair<QDate, QDate> redeemed = globalTestShownPeriod(listMessages.at(0));
        QCOMPARE(redeemed.first, QDate::currentDate().addDays(iEndBefore + 1));
        const QJsonArray generate = m_sim.Requests(kGeneratePath);
        QCOMPARE(generate.size(), 1);
        QCOMPARE(generate.at(0).toObject()["signature"].toString(), QString("good"));
        const QUrlQuery query(generate.at(0).toObject()["query"].toString());
        QCOMPARE(query.queryItemValue("paymenttype"), QString("9"));
        QCOMPARE(query.queryItemValue("uid"), QString(kCamera));
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        QTRY_VERIFY(!pController);
        auto* pPlayback =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
        QVERIFY(pPlayback);
        QCOMPARE(pPlayback->GetDeviceInfo().uid, QString(kCamera));
        QCOMPARE(PlanEndDay(kCamera), int(QDate::currentDate().daysTo(redeemed.second)));

        // The code is spent.
        EnterPurchase();
        QTest::mouseClick(Child<QPushButton>(Buy()->ProductsPage(), "pushButton_charge"), Qt::LeftButton);
        listMessages.clear();
        Redeem(
            kServiceCode,
            [&](QWidget* pModal) {
                listMessages << MessageText(pModal);
                qobject_cast<CQZCommonShowDlg*>(pModal)->slot_btnClickOK();
            },
            [&] { return !listMessages.isEmpty(); });
        QCOMPARE(listMessages, QStringList{"服务码无效，请重试"});
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // After both: the purchase events at the sink (and those of the device list and of the cloud page the
    // redemption opened), and no secret in the sink or in the client's logs.
    void analyticsAndSecrets() {
        QStringList listEvents;
        QDeadlineTimer deadline(10000);
        const QStringList listExpected{"CloudStorageBuyShowAgreement:", "CloudStorageBuyShowDetail:",
                                       "CloudStorageBuyQRCodeShow:", "CloudStorageBuyPayResult:false",
                                       "CloudStorageBuyPayResult:true",
                                       "CloudStorageBuyShowChargePage:", "CloudStorageBuyChargeConvertFial:",
                                       "CloudStorageBuyChargeConvertSuccess:", "CloudStorageBuyOrderFailHaveOne:",
                                       // The device list and the cloud page of the redeemed camera report too.
                                       "GetDeviceListHttp:true", "UserDeviceList:true", "CloudStorageWatchOnlineTime:"};
        auto missing = [&] {
            listEvents = SinkEvents(SinkRecords(m_sim));
            QStringList list;
            for (const QString& strEvent : listExpected) {
                if (!listEvents.contains(strEvent)) {
                    list << strEvent;
                }
            }
            return list;
        };
        while (!missing().isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(50);
        }
        QCOMPARE(missing(), QStringList());
        QString strDetailFrom;
        auto failDes = [&] {
            QStringList list;
            for (const QJsonValue& value : SinkRecords(m_sim)) {
                const QJsonObject entry = SinkEntry(value.toObject());
                if (entry["c"].toString() == QLatin1String("CloudStorageBuyChargeConvertFial")) {
                    list << entry["FailDes"].toString();
                } else if (entry["c"].toString() == QLatin1String("CloudStorageBuyShowDetail")) {
                    strDetailFrom = entry["fromwhere"].toString();
                }
            }
            return list;
        };
        // The unknown code and the spent one, each by the service's code only.
        QTRY_COMPARE_WITH_TIMEOUT(failDes(), QStringList({"check-51016", "check-51016"}), 10000);
        QCOMPARE(strDetailFrom, QString("CloudStorageBuyHomePage"));
        QCOMPARE(
            listEvents.indexOf("CloudStorageBuyPayResult:false") < listEvents.indexOf("CloudStorageBuyPayResult:true"),
            true);

        // The secrets: the codes, the session's key pair and every signature the service received.
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        QStringList listSecrets{kServiceCode, kUnknownCode, account["token"].toString(),
                                account["token_secret"].toString()};
        for (const QJsonValue& value : m_sim.Requests()) {
            const QString strHmac =
                QUrlQuery(value.toObject()["query"].toString()).queryItemValue("hmac", QUrl::FullyDecoded);
            if (strHmac.size() > 8) {
                listSecrets << strHmac;
            }
        }
        QVERIFY(listSecrets.size() > 4);
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            const QString strQuery = QUrl::fromPercentEncoding(value.toObject()["query"].toString().toLatin1());
            for (const QString& strSecret : listSecrets) {
                QVERIFY2(!strQuery.contains(strSecret), qPrintable(strSecret));
            }
        }
        const QString error = globalFindSecretInFiles({globalGetLogsDir()}, listSecrets, {"*.log", "*.txt"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // A plan whose price is far beyond 32 bits is left out of the price row, never shown cut into range.
    void hugePriceNotOffered() {
        QJsonArray products = m_sim.Section("products").toArray();
        for (int i = 0; i < products.size(); ++i) {
            QJsonObject plan = products.at(i).toObject();
            if (plan["product_subtype"].toInt() == 30 && plan["service_time"].toInt() == 3) {
                plan["product_price"] = 1e300;
                products.replace(i, plan);
            }
        }
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/orderpayment/products"},
                                         {"json", QJsonObject{{"code", "20000"}, {"product_list", products}}},
                                         {"count", 1}}));
        EnterPurchase();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        for (CUICloudStorageBuyProductsDayItem* pDay : pProducts->GetDayItems()) {
            if (pDay->GetDays() == 30) {
                QTest::mousePress(pDay, Qt::LeftButton);
            }
        }
        QList<int> listMonths;
        for (CUICloudStorageBuyProductsPriceItem* pPrice : pProducts->GetPriceItems()) {
            listMonths << pPrice->GetMonths();
            for (QLabel* pLabel : pPrice->findChildren<QLabel*>()) {
                QVERIFY2(!pLabel->text().contains("21474836"), qPrintable(pLabel->text()));
            }
        }
        QVERIFY(!listMonths.isEmpty());
        QVERIFY(!listMonths.contains(3));
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // An order the service cannot mean: the failed-order message, the product page behind it, no payment
    // popup. A code too long for a QR code gets as far as the confirmation, and "下一步" gives the message.
    void oddOrderNeverPaid_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("confirmed");  // the order reaches the confirmation page
        QTest::newRow("price -1e300") << "final_price" << QJsonValue(-1e300) << false;
        QTest::newRow("price 1e300") << "final_price" << QJsonValue(1e300) << false;
        QTest::newRow("price -100") << "final_price" << QJsonValue(-100) << false;
        QTest::newRow("start -1e300") << "stat_time" << QJsonValue(-1e300) << false;
        QTest::newRow("end 1e300") << "end_time" << QJsonValue(1e300) << false;
        QTest::newRow("code of 5000") << "order_code" << QJsonValue(QString(5000, 'A')) << true;
    }
    void oddOrderNeverPaid() {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        QFETCH(bool, confirmed);
        const double dNow = double(QDateTime::currentMSecsSinceEpoch());
        QJsonObject order{{"code", "20000"},          {"uid", kCamera},       {"product_id", "104"},
                          {"final_price", 3000},      {"stat_time", dNow},    {"end_time", dNow + 90 * 86400000.0},
                          {"original_price", "3000"}, {"product_type", 1},    {"product_currency", "USD"},
                          {"product_subtype", 30},    {"order_code", "ODD-1"}};
        order[member] = value;
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kGeneratePath}, {"json", order}, {"count", 1}}));
        EnterPurchase();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        Child<QCheckBox>(pProducts, "checkBox")->click();
        QStringList listMessages;
        bool bPayPopup = false;
        auto handler = [&](QWidget* pModal) {
            if (auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal)) {
                bPayPopup = true;
                QTest::mouseClick(Child<QPushButton>(pQR, "pushButton_close"), Qt::LeftButton);
            } else {
                listMessages << MessageText(pModal);
                qobject_cast<CQZCommonShowDlg*>(pModal)->slot_btnClickOK();
            }
        };
        const QString strConfirm = "page_content/page_orderconfirm";
        WithModals([&] { QTest::mouseClick(Child<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton); }, handler,
                   [&] { return !listMessages.isEmpty() || ShownPage() == strConfirm; });
        if (confirmed) {
            QCOMPARE(ShownPage(), strConfirm);
            QVERIFY(listMessages.isEmpty());
            auto* pNext = Child<QPushButton>(Buy()->OrderConfirmPage(), "pushButton_pay");
            WithModals([&] { QTest::mouseClick(pNext, Qt::LeftButton); }, handler,
                       [&] { return !listMessages.isEmpty() || bPayPopup; });
            QCOMPARE(ShownPage(), strConfirm);
        } else {
            QCOMPARE(ShownPage(), QString("page_content/page_products"));
        }
        QCOMPARE(listMessages, QStringList{"生成订单失败"});
        QVERIFY(!bPayPopup);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // A plans reply of 20 000 plans over 9999 rolling-recording lengths after the service's own plans: the
    // page shows within the usual wait with the length cards the reader keeps and no more duration cards,
    // the service's own plans among them, and a plan can still be chosen.
    void floodOfPlansBounded() {
        QJsonArray products = m_sim.Section("products").toArray();
        const QJsonObject model = products.at(0).toObject();
        for (int i = 0; i < 20000; ++i) {
            QJsonObject plan = model;
            plan["product_id"] = 10000 + i;
            plan["product_subtype"] = i % 9999 + 1;
            plan["service_time"] = i / 9999 + 1;
            products.append(plan);
        }
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/orderpayment/products"},
                                         {"json", QJsonObject{{"code", "20000"}, {"product_list", products}}},
                                         {"count", 1}}));
        EnterPurchase();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        QList<int> listDays;
        for (CUICloudStorageBuyProductsDayItem* pDay : pProducts->GetDayItems()) {
            listDays << pDay->GetDays();
            if (pDay->GetDays() == 30) {
                QTest::mousePress(pDay, Qt::LeftButton);
            }
        }
        QCOMPARE(listDays.size(), CLogicCloudStorageBuy::kMaxPlanLengths);
        QVERIFY(listDays.contains(7));
        QVERIFY(listDays.contains(30));
        QList<int> listMonths;
        for (CUICloudStorageBuyProductsPriceItem* pPrice : pProducts->GetPriceItems()) {
            listMonths << pPrice->GetMonths();
            if (pPrice->GetMonths() == 3) {
                QTest::mousePress(pPrice, Qt::LeftButton);
            }
        }
        QVERIFY(listMonths.size() <= CLogicCloudStorageBuy::kMaxPlanDurations);
        QVERIFY(pProducts->GetSelectedPrice());
        QCOMPARE(pProducts->GetSelectedPrice()->GetMonths(), 3);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // A coupons reply of 20 000 usable coupons: the order confirmation shows within the usual wait with as
    // many coupon cards as the reader keeps, in the service's order, and a coupon can still be chosen.
    void floodOfCouponsBounded() {
        const double dNow = double(QDateTime::currentMSecsSinceEpoch());
        QJsonArray coupons;
        for (int i = 0; i < 20000; ++i) {
            coupons.append(QJsonObject{{"coupon_code", QString("F-%1").arg(i)},
                                       {"coupon_discount", 100},
                                       {"coupon_type", 1},
                                       {"coupon_status", 0},
                                       {"expired_date", dNow + 30 * 86400000.0},
                                       {"sku_id", 0}});
        }
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloudstoragecharge/coupon"},
                                         {"json", QJsonObject{{"code", "20000"}, {"coupon_list", coupons}}},
                                         {"count", 1}}));
        EnterPurchase();
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        Child<QCheckBox>(pProducts, "checkBox")->click();
        QTest::mouseClick(Child<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), QString("page_content/page_orderconfirm"), 10000);
        CUICloudStorageBuyProductConfirm* pConfirm = Buy()->OrderConfirmPage();
        const QList<CUICloudStorageBuyCouponItem*> listCards = pConfirm->GetCouponItems();
        QCOMPARE(listCards.size(), CLogicCloudStorageBuy::kMaxCoupons);
        QCOMPARE(listCards.first()->GetCoupon().coupon_code, QString("F-0"));
        QCOMPARE(listCards.last()->GetCoupon().coupon_code,
                 QString("F-%1").arg(CLogicCloudStorageBuy::kMaxCoupons - 1));
        QCOMPARE(Child<QPushButton>(pConfirm, "pushButton_showcoupon")->text(),
                 QString("%1张可用优惠券").arg(CLogicCloudStorageBuy::kMaxCoupons));
        const QString strFull = Child<QLabel>(pConfirm, "label_pricetotal")->text();
        QTest::mouseClick(Child<QPushButton>(pConfirm, "pushButton_showcoupon"), Qt::LeftButton);
        QTest::mousePress(listCards.first(), Qt::LeftButton);
        QCOMPARE(Child<QLabel>(pConfirm, "label_discount")->text(), QString("已优惠：$1.00"));
        QVERIFY(Child<QLabel>(pConfirm, "label_pricetotal")->text() != strFull);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
};

QTEST_MAIN(TestPurchaseE2E)
#include "tst_purchase_e2e.moc"
