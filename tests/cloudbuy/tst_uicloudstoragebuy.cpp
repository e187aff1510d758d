// The purchase controller with recording doubles of the purchase logic, the video area and the cloud
// device page: its page table, the request tags (stale and foreign results dropped, also across a new
// controller), the page and message of every result, the service-time texts, the confirmation of a
// service code, and the host that makes and drops controllers.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include "CloudBuyDoubles.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "FakeInterfaceMgr.h"
#include "QZCommonShowDlg.h"
#include "QZRecordingDoubles.h"
#include "RecordingCloudStorageBuy.h"
#include "StartupGlobals.h"
#include "UICloudStorageBuy.h"
#include "interface/IUICloudStorageList.h"
#include "session/QZUserInfoMgr.h"

namespace {

// One plan, filed under subtype 30 and then 3 months, the same two numbers that the tests pass to
// GenerateOrder. The recorded request then carries its product id, 104.
typeCloudStorageBuyProductMap plans() {
    STRU_CLOUDSTORAGEBUY_PRODUCT plan;
    plan.product_id = "104";
    plan.product_subtype = "30";
    plan.service_time = "3";
    plan.product_price = 1599;
    typeCloudStorageBuyProductMap map;
    map[30][3] = plan;
    return map;
}

// Only RAZ-A has a running period; RAZ-B has none. The two epoch values lie 2592000 seconds apart,
// which is exactly 30 days.
typeCloudStorageServicePeriodMap periods() {
    typeCloudStorageServicePeriodMap map;
    map["RAZ-A"] = STRU_CLOUDSTORAGE_SERVICE_PERIOD{QDateTime::fromSecsSinceEpoch(1700000000),
                                                    QDateTime::fromSecsSinceEpoch(1702592000)};
    return map;
}

// "outer/inner" object names of what the controller shows.
QString shownPage(CUICloudStorageBuy* pBuy) {
    // Both stacks are looked up by object name, so renaming either one leaves a null pointer here.
    // The inner stack keeps its page while the outer one shows loading or failure, which is why
    // many tests compare just the part before the slash.
    auto* pOuter = pBuy->findChild<QStackedWidget*>("stackedWidget");
    auto* pInner = pBuy->findChild<QStackedWidget*>("stackedWidget_content");
    return pOuter->currentWidget()->objectName() + "/" + pInner->currentWidget()->objectName();
}

}  // namespace

// The doubles are built once and shared by the tests, while the controller is replaced whenever a
// test needs a fresh one. The doubles write into one common log, so its entries also show the
// order of calls across them.
class TestUICloudStorageBuy : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Its m_iLastSeq is the tag of the newest request. Handing it back to an On...Result method
    // makes that result count as current; an earlier value plays the late answer.
    CRecordingBuyLogic* m_pLogic = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    CRecordingUICloudStorageList* m_pList = nullptr;
    CRecordingCloudPlayback* m_pPlayback = nullptr;
    QTranslator m_translator;
    CUICloudStorageBuy* m_pBuy = nullptr;

    // Runs the call; every message box it opens is recorded as "message:<text>|<OK text>" and answered
    // with OK (or Cancel when bOk is false).
    QStringList runAnswering(const std::function<void()>& call, bool bOk = true) {
        // A message box blocks inside call() in its own event loop, so nothing after call() can
        // answer it. The timer fires within that loop and does it. If no box opens, the list comes
        // back empty.
        QStringList listMessages;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* pDlg = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget());
            // No modal widget, or one of another class, gives null here, and the next tick looks
            // again 5 ms later.
            if (!pDlg) {
                return;
            }
            const QString strText = pDlg->findChild<QLabel*>("label")->text();
            // A box without an OK button is recorded with an empty last part, so its entry ends in
            // the bar.
            const QString strOk = pDlg->findChild<QPushButton*>("pushButton_OK")
                                      ? pDlg->findChild<QPushButton*>("pushButton_OK")->text()
                                      : QString();
            listMessages << "message:" + strText + "|" + strOk;
            if (bOk) {
                pDlg->slot_btnClickOK();
            } else {
                pDlg->slot_btnClickCancel();
            }
        });
        poll.start();
        call();
        poll.stop();
        return listMessages;
    }
    // Makes the given uids the account's whole device list: RAZ-B is gone after a call with RAZ-A
    // alone. The list lives in a singleton, so a test that shortens it has to put it back for the
    // tests that follow.
    static void setDevices(const QStringList& listUids) {
        typeDeviceInfoMap map;
        for (const QString& strUid : listUids) {
            map[strUid].uid = strUid;
            map[strUid].name = strUid;
        }
        // Clearing first keeps leftovers of an earlier fill out of the pending map; the new list
        // takes effect with the commit.
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(map);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    // The service-code page with that camera chosen and the code typed and pressed.
    void chooseOnChargePage(const QString& strUid, const QString& strCode) {
        CUICloudStorageBuyChargeUse* pPage = m_pBuy->ChargeConvertPage();
        // The card gets a press without a release. A uid that has no card selects nothing, yet the
        // code is still typed and the button clicked.
        for (CUICloudStorageBuyProductsDeviceItem* pCard : pPage->GetDeviceItems()) {
            if (pCard->GetDeviceID() == strUid) {
                QTest::mousePress(pCard, Qt::LeftButton);
            }
        }
        pPage->findChild<QLineEdit*>("lineEdit")->setText(strCode);
        QTest::mouseClick(pPage->findChild<QPushButton*>("pushButton_convert"), Qt::LeftButton);
    }
    // A controller that got its plans and periods and shows the product page.
    void startToProducts() {
        // The old controller goes before the new one is made, and deleting the initial null
        // pointer is harmless. The log is emptied again at the end, so callers see only the
        // requests they cause themselves.
        delete m_pBuy;
        m_log.clear();
        m_pBuy = new CUICloudStorageBuy;
        m_pBuy->show();
        // The constructor has just asked for the plans, so the last tag belongs to that request.
        m_pBuy->OnProductsResult(true, plans(), m_pLogic->m_iLastSeq);
        // Accepting the plans sent the periods request, so m_iLastSeq has moved on and must be
        // read again here. A tag saved before the previous line would be stale.
        m_pBuy->OnStatsResult(true, periods(), m_pLogic->m_iLastSeq);
        m_log.clear();
    }

private slots:
    void initTestCase() {
        // The expected texts are the Chinese ones, so the translation has to be installed before a
        // controller builds its pages. The translator is a member because it must live as long as
        // it is installed.
        QVERIFY(m_translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&m_translator);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CRecordingBuyLogic(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pList = new CRecordingUICloudStorageList(&m_log);
        // The doubles have to be registered before the first controller exists, since its
        // constructor already sends the plans request.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP, m_pLogic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST, m_pList);
        m_pPlayback = new CRecordingCloudPlayback(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pPlayback);
        setDevices({"RAZ-A", "RAZ-B"});
    }
    void cleanupTestCase() {
        // The controller goes first, while the registry and the doubles it works with still exist.
        // The doubles are deleted here one by one, apart from the registry that lists them.
        delete m_pBuy;
        delete m_pRegistry;
        delete m_pLogic;
        delete m_pVideo;
        delete m_pList;
        delete m_pPlayback;
    }

    // Start: the plans are asked for and the loading page shows; plans then periods lead to the products.
    void startRoad() {
        m_log.clear();
        delete m_pBuy;
        m_pBuy = new CUICloudStorageBuy;
        // Comparing the whole log proves that construction sends this one request and that the
        // periods are not asked for yet.
        QCOMPARE(m_log, QStringList{"products"});
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loading"));
        m_pBuy->OnProductsResult(true, plans(), m_pLogic->m_iLastSeq);
        // The periods request follows from the accepted plans, and the loading page stays until
        // that second answer has come.
        QCOMPARE(m_log.last(), QString("stats(1)"));
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loading"));
        m_pBuy->OnStatsResult(true, periods(), m_pLogic->m_iLastSeq);
        QCOMPARE(shownPage(m_pBuy), QString("page_content/page_products"));
        // The size counts subtypes, the outer keys of the map, not single plans. The periods are
        // handed to both the product page and the service-code page, so both are checked.
        QCOMPARE(int(m_pBuy->ProductsPage()->Products().size()), 1);
        QCOMPARE(int(m_pBuy->ProductsPage()->Periods().size()), 1);
        QCOMPARE(int(m_pBuy->ChargeConvertPage()->Periods().size()), 1);
    }

    // A failed plans or periods result shows the failure page with its text.
    void loadFail_data() {
        QTest::addColumn<bool>("plansFail");
        QTest::newRow("plans") << true;
        QTest::newRow("periods") << false;
    }
    void loadFail() {
        QFETCH(bool, plansFail);
        delete m_pBuy;
        m_pBuy = new CUICloudStorageBuy;
        // Failed plans end the loading at once. The periods can only fail after good plans,
        // because those are what sends the periods request.
        if (plansFail) {
            m_pBuy->OnProductsResult(false, typeCloudStorageBuyProductMap(), m_pLogic->m_iLastSeq);
        } else {
            m_pBuy->OnProductsResult(true, plans(), m_pLogic->m_iLastSeq);
            m_pBuy->OnStatsResult(false, typeCloudStorageServicePeriodMap(), m_pLogic->m_iLastSeq);
        }
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loadfail"));
        QCOMPARE(m_pBuy->findChild<QLabel*>("label")->text(), QString("加载失败"));
    }

    // Numbers 0 to 3 pick an inner page and bring the content forward. 4 and 5 switch just the
    // outer stack, so the inner page stays as it was, and the unknown 7 changes neither.
    void pageTable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "page_content/page_products";
        QTest::newRow("1") << 1 << "page_content/page_orderconfirm";
        QTest::newRow("2") << 2 << "page_content/page_buysuccess";
        QTest::newRow("3") << 3 << "page_content/page_chargeconvert";
        QTest::newRow("4") << 4 << "page_loading/page_orderconfirm";
        QTest::newRow("5") << 5 << "page_loadfail/page_orderconfirm";
        QTest::newRow("7") << 7 << "page_content/page_orderconfirm";
    }
    void pageTable() {
        QFETCH(int, page);
        QFETCH(QString, shown);
        startToProducts();
        // Starting from the order confirmation makes an untouched inner page visible: after
        // startToProducts alone it would be page_products, the same as the result of number 0.
        m_pBuy->ShowPage(1);
        m_pBuy->ShowPage(page);
        QCOMPARE(shownPage(m_pBuy), shown);
    }

    // Next twice before the answer: only the second result counts. A stale periods result is dropped.
    void onlyLatestCounts() {
        startToProducts();
        m_pBuy->GenerateOrder("RAZ-A", 30, 3);
        const int iFirst = m_pLogic->m_iLastSeq;
        m_pBuy->GenerateOrder("RAZ-A", 30, 3);
        const int iSecond = m_pLogic->m_iLastSeq;
        // The recorded fields are camera, service code, product id and mode. A plan order has an
        // empty code and mode 0; a redeemed code is sent with product 0 and mode 1.
        QCOMPARE(m_log, (QStringList{"generate(RAZ-A,,104,0)", "generate(RAZ-A,,104,0)"}));
        // The confirmation page gets the chosen plan when the order is requested, before an answer
        // arrives.
        QCOMPARE(m_pBuy->OrderConfirmPage()->Product().product_id, QString("104"));
        STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
        order.order_code = "first";
        m_pBuy->OnGenerateOrderResult(20000, order, 0, "RAZ-A", iFirst);
        // The first answer reports success, 20000, and is still ignored because of its tag: no
        // order is stored, and the log stays at two entries, so no coupons were asked for.
        QCOMPARE(m_pBuy->OrderConfirmPage()->GetOrderInfo().order_code, QString());
        QCOMPARE(m_log.size(), 2);
        order.order_code = "second";
        m_pBuy->OnGenerateOrderResult(20000, order, 0, "RAZ-A", iSecond);
        QCOMPARE(m_pBuy->OrderConfirmPage()->GetOrderInfo().order_code, QString("second"));
        // An accepted order leads to the coupons request, and the loading page remains until that
        // is answered.
        QCOMPARE(m_log.last(), QString("coupons"));
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loading"));

        // Periods: the answer to an older plans result is dropped.
        delete m_pBuy;
        m_pBuy = new CUICloudStorageBuy;
        const int iPlans = m_pLogic->m_iLastSeq;
        // The plans tag stays valid until a newer plans request is made, so the same answer can be
        // delivered twice. Each delivery sends a periods request with a new tag.
        m_pBuy->OnProductsResult(true, plans(), iPlans);
        const int iOldStats = m_pLogic->m_iLastSeq;
        m_pBuy->OnProductsResult(true, plans(), iPlans);  // the plans once more: a newer periods request
        QVERIFY(m_pLogic->m_iLastSeq != iOldStats);
        m_pBuy->OnStatsResult(true, periods(), iOldStats);
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loading"));
        m_pBuy->OnStatsResult(true, periods(), m_pLogic->m_iLastSeq);
        QCOMPARE(shownPage(m_pBuy), QString("page_content/page_products"));
    }

    // A tag this controller never used, and a result meant for the previous controller, are dropped.
    void foreignResultsDropped() {
        startToProducts();
        m_pBuy->CheckChargeCode("RAZ-A", "100200300400500600");
        const int iOldCheck = m_pLogic->m_iLastSeq;
        delete m_pBuy;
        m_pBuy = new CUICloudStorageBuy;
        // The new controller would otherwise still be loading. With the content in front, a result
        // that slipped through would show as a page change or a message.
        m_pBuy->ShowPage(0);
        const QStringList listMessages = runAnswering([&] {
            // 51016 is chosen because, if accepted, it opens a message box; an empty list
            // therefore proves that the result was dropped.
            m_pBuy->OnCheckChargeResult(51016, STRU_CLOUDSTORAGEBUY_CHECKCHARGE(), iOldCheck);
            m_pBuy->OnOrdersResult(false, typeCloudStorageBuyOrderMap(), 0);
            m_pBuy->OnCouponsResult(true, typeCloudStorageBuyCouponList(), iOldCheck);
        });
        QCOMPARE(listMessages, QStringList());
        QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_content"));
        // The new controller's first check uses a number no earlier controller used.
        m_pBuy->CheckChargeCode("RAZ-A", "1");
        // The numbering runs on across controllers instead of restarting. If each began anew, a
        // late answer for a deleted controller could match a request of its successor.
        QVERIFY(m_pLogic->m_iLastSeq > iOldCheck);
    }

    // Every order-generation, check and orders result: its page and its message.
    void resultPagesAndMessages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        // An unfinished order gives the same page and text in both modes. The other failures
        // return to the page the request came from: the products for mode 0, the service-code page
        // for mode 1, where 51016 also has its own text.
        QTest::newRow("generate 51010 plan") << "generate" << 51010 << 0 << "page_content/page_products"
                                             << "message:有未完成订单，请在手机上支付|确定";
        QTest::newRow("generate 51010 code") << "generate" << 51010 << 1 << "page_content/page_products"
                                             << "message:有未完成订单，请在手机上支付|确定";
        QTest::newRow("generate 51016 plan") << "generate" << 51016 << 0 << "page_content/page_products"
                                             << "message:生成订单失败|确定";
        QTest::newRow("generate -1 plan") << "generate" << -1 << 0 << "page_content/page_products"
                                          << "message:生成订单失败|确定";
        QTest::newRow("generate 51016 code") << "generate" << 51016 << 1 << "page_content/page_chargeconvert"
                                             << "message:服务码无效，请重试|确定";
        QTest::newRow("generate -1 code") << "generate" << -1 << 1 << "page_content/page_chargeconvert"
                                          << "message:生成订单失败|确定";
        QTest::newRow("check 51016") << "check" << 51016 << 0 << "page_content/page_chargeconvert"
                                     << "message:服务码无效，请重试|确定";
        QTest::newRow("check -1") << "check" << -1 << 0 << "page_content/page_chargeconvert"
                                  << "message:获取服务码状态失败|确定";
        QTest::newRow("orders fail") << "orders" << 0 << 0 << "page_content/page_orderconfirm"
                                     << "message:发送请求失败|确定";
        // For orders the result column does double duty: 0 makes the reply itself fail, while 1
        // and 2 are the order status in a successful reply, unpaid and paid.
        QTest::newRow("orders unpaid")
            << "orders" << 1 << 0 << "page_content/page_orderconfirm"
            << "message:尚未收到您的支付信息，如已完成支\n付，请稍作等待，或联系客服|支付失败";
        QTest::newRow("orders paid") << "orders" << 2 << 0 << "page_content/page_buysuccess" << QString();
        // Failing coupons do not stop the purchase: the order confirmation opens without a
        // message.
        QTest::newRow("coupons fail") << "coupons" << 0 << 0 << "page_content/page_orderconfirm" << QString();
    }
    void resultPagesAndMessages() {
        QFETCH(QString, kind);
        QFETCH(int, result);
        QFETCH(int, mode);
        QFETCH(QString, page);
        QFETCH(QString, message);
        startToProducts();
        STRU_CLOUDSTORAGEBUY_GENERATED_ORDER generated;
        generated.order_code = "O-1";
        // The orders reply is a map keyed by order code, so the confirmation page must already
        // hold O-1 for the result to concern its order.
        m_pBuy->OrderConfirmPage()->SetOrderInfo("RAZ-A", generated);
        QStringList listMessages;
        if (kind == "generate") {
            // This request is made for its live tag. The mode under test is passed with the
            // result, so the same call serves the rows for plans and for codes.
            m_pBuy->GenerateOrder("RAZ-A", 30, 3);
            listMessages = runAnswering([&] {
                m_pBuy->OnGenerateOrderResult(result, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER(), mode, "RAZ-A",
                                              m_pLogic->m_iLastSeq);
            });
        } else if (kind == "check") {
            m_pBuy->CheckChargeCode("RAZ-A", "1");
            listMessages = runAnswering(
                [&] { m_pBuy->OnCheckChargeResult(result, STRU_CLOUDSTORAGEBUY_CHECKCHARGE(), m_pLogic->m_iLastSeq); });
        } else if (kind == "orders") {
            m_pBuy->QueryOrders();
            typeCloudStorageBuyOrderMap orders;
            orders["O-1"].order_code = "O-1";
            orders["O-1"].uid = "RAZ-A";
            orders["O-1"].status = result;
            listMessages = runAnswering([&] { m_pBuy->OnOrdersResult(result != 0, orders, m_pLogic->m_iLastSeq); });
        } else {
            // Coupons are requested only after a successful order, so that step comes first, and
            // the tag is read anew for the coupons result.
            m_pBuy->GenerateOrder("RAZ-A", 30, 3);
            m_pBuy->OnGenerateOrderResult(20000, generated, 0, "RAZ-A", m_pLogic->m_iLastSeq);
            m_pBuy->OnCouponsResult(false, typeCloudStorageBuyCouponList(), m_pLogic->m_iLastSeq);
        }
        QCOMPARE(shownPage(m_pBuy), page);
        QCOMPARE(listMessages, message.isEmpty() ? QStringList() : QStringList{message});
        if (kind == "orders" && result == 2) {
            // A paid order is handed to the success page, and the cloud device page is told to
            // refresh that camera.
            QCOMPARE(m_pBuy->SuccessPage()->Order().order_code, QString("O-1"));
            QVERIFY(m_log.contains("RefreshIfShown(RAZ-A)"));
        }
    }

    // A good service code: the confirmation with its service and dates (no leading zeros); OK redeems,
    // Cancel keeps the page.
    void serviceCodeConfirmation_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void serviceCodeConfirmation() {
        QFETCH(bool, ok);
        startToProducts();
        m_pBuy->ShowPage(enum_cloudstoragebuy_page_chargeconvert);
        chooseOnChargePage("RAZ-B", "100200300400500600");
        // The explicit check gives the result below a current tag, whatever the click on the page
        // has sent.
        m_pBuy->CheckChargeCode("RAZ-B", "100200300400500600");
        STRU_CLOUDSTORAGEBUY_CHECKCHARGE charge;
        charge.service_time = 3;
        charge.product_subtype = 30;
        // Noon local time turns back into the same calendar day. Month 3 and day 5 have one digit,
        // so a padded format would give 2017/03/05 and fail.
        charge.start_time = int(QDateTime(QDate(2017, 3, 5), QTime(12, 0)).toSecsSinceEpoch());
        charge.end_time = int(QDateTime(QDate(2017, 6, 15), QTime(12, 0)).toSecsSinceEpoch());
        // Drops the entry of the check request, so what remains was caused by the answer to the
        // confirmation.
        m_log.clear();
        const QStringList listMessages =
            runAnswering([&] { m_pBuy->OnCheckChargeResult(20000, charge, m_pLogic->m_iLastSeq); }, ok);
        QCOMPARE(listMessages,
                 QStringList{
                     "message:您兑换的服务为：一季度 30天滚动云录制\n服务时间：2017/3/5-2017/6/15|确定使用服务码？"});
        if (ok) {
            // The redeeming request repeats the checked camera and code. Product 0 and mode 1 mark
            // it as a code order, and loading shows until its result arrives.
            QCOMPARE(m_log, QStringList{"generate(RAZ-B,100200300400500600,0,1)"});
            QCOMPARE(shownPage(m_pBuy).section('/', 0, 0), QString("page_loading"));
        } else {
            QCOMPARE(m_log, QStringList());
            QCOMPARE(shownPage(m_pBuy), QString("page_content/page_chargeconvert"));
        }
    }

    // A redeemed code: the success popup, and whichever of its buttons closes it, the camera's cloud
    // recordings (its own PIN forgotten, another camera's kept). A camera that left the account meanwhile
    // is never watched as an empty record: the unbound message, and the page stays.
    void redeemedCodeLeadsToWatch_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pinOwner");
        QTest::addColumn<bool>("removed");
        QTest::newRow("现在体验") << "pushButton_towatch"
                                  << "RAZ-B" << false;
        QTest::newRow("close button") << "pushButton_close"
                                      << "RAZ-A" << false;
        QTest::newRow("camera removed") << "pushButton_towatch"
                                        << "RAZ-B" << true;
    }
    void redeemedCodeLeadsToWatch() {
        QFETCH(QString, button);
        QFETCH(QString, pinOwner);
        QFETCH(bool, removed);
        startToProducts();
        m_pBuy->ShowPage(enum_cloudstoragebuy_page_chargeconvert);
        chooseOnChargePage("RAZ-B", "100200300400500600");
        globalSetLastAcceptedPinCode(pinOwner, "1234");
        // The camera leaves the account after it was chosen, so the page still has it selected
        // while the device list no longer knows it.
        if (removed) {
            setDevices({"RAZ-A"});
        }
        // The order-generation tag is shared by plans and codes: any generation makes the number current.
        m_pBuy->GenerateOrder("RAZ-B", 30, 3);
        m_log.clear();
        // runAnswering knows only the common message box. Here the success popup comes first, with
        // the button to press taken from the row, and a message box may follow, which a later tick
        // answers.
        QStringList listSeen;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (auto* pPopup = qobject_cast<CUICloudStorageBuyChargeUseSuccess*>(pModal)) {
                listSeen << pPopup->findChild<QLabel*>("label_text")->text();
                QTest::mouseClick(pPopup->findChild<QPushButton*>(button), Qt::LeftButton);
            } else if (auto* pDlg = qobject_cast<CQZCommonShowDlg*>(pModal)) {
                listSeen << pDlg->findChild<QLabel*>("label")->text();
                pDlg->slot_btnClickOK();
            }
        });
        poll.start();
        m_pBuy->OnGenerateOrderResult(20000, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER(), 1, "RAZ-B", m_pLogic->m_iLastSeq);
        poll.stop();
        if (removed) {
            // The code was redeemed, so the success popup still comes first and the unbound
            // message second. The empty log proves that no watching was started and no page
            // switched.
            QCOMPARE(listSeen, QStringList({"服务码兑换成功", "您的设备已解绑"}));
            QCOMPARE(m_log, QStringList());
            QCOMPARE(shownPage(m_pBuy), QString("page_content/page_chargeconvert"));
            // The device list outlives this row, so RAZ-B is put back for the tests that follow.
            setDevices({"RAZ-A", "RAZ-B"});
        } else {
            QCOMPARE(listSeen, QStringList{"服务码兑换成功"});
            // The order matters to the comparison: the recording is started for the camera before
            // the main window changes its page.
            QCOMPARE(m_log, QStringList({"StartWatch(RAZ-B,0)", "IUIQZVideoShowMain::SetPage(3)"}));
        }
        // Redeeming for RAZ-B clears a PIN owned by RAZ-B, also when that camera was removed; one
        // owned by RAZ-A must still be there. The line after it empties the store for the next
        // row.
        QCOMPARE(globalGetLastAcceptedPinCode(pinOwner).isEmpty(), pinOwner == "RAZ-B");
        globalClearLastAcceptedPinCode();
    }

    // 1, 3, 6 and 12 months have their own words. Other counts are written as a number with the
    // unit, so 24 stays 24 months and does not become two years.
    void serviceTimeText_data() {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "一个月";
        QTest::newRow("2") << 2 << "2个月";
        QTest::newRow("3") << 3 << "一季度";
        QTest::newRow("6") << 6 << "半年";
        QTest::newRow("12") << 12 << "一年";
        QTest::newRow("24") << 24 << "24个月";
    }
    void serviceTimeText() {
        QFETCH(int, months);
        QFETCH(QString, text);
        QCOMPARE(globalGetServiceTimeText(months), text);
    }

    // The host: a controller per entry, id 22 answers the current one; leaving while a message is open
    // deletes the controller under it without harm.
    void hostAndLeavingUnderMessage() {
        delete m_pBuy;
        // cleanupTestCase deletes this pointer again, so it must not be left dangling.
        m_pBuy = nullptr;
        CUICloudStorageBuyMain host;
        host.show();
        QCOMPARE(host.GetInterface(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY), nullptr);
        host.CreateBuyPage();
        // A QPointer becomes null once the object is deleted, which lets the end of the test see
        // that the first controller is really gone.
        QPointer<CUICloudStorageBuy> pFirst = host.Controller();
        QVERIFY(pFirst);
        // A second entry without leaving in between keeps the controller that is there.
        host.CreateBuyPage();
        QCOMPARE(host.Controller(), pFirst.data());
        // The cast matters: the host answers with the interface part of the object, whose address
        // can differ from that of the controller itself.
        QCOMPARE(host.GetInterface(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY), static_cast<IUICloudStorageBuy*>(pFirst));
        QCOMPARE(host.GetInterface(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP), nullptr);

        pFirst->GenerateOrder("RAZ-A", 30, 3);  // no plans yet: nothing happens
        pFirst->OnProductsResult(true, plans(), m_pLogic->m_iLastSeq);
        pFirst->OnStatsResult(true, periods(), m_pLogic->m_iLastSeq);
        pFirst->GenerateOrder("RAZ-A", 30, 3);
        const int iSeq = m_pLogic->m_iLastSeq;
        bool bLeft = false;
        // The timer fires inside the event loop of the message box opened below, so the host drops
        // the controller while its own result method is still running. If no box appears, the
        // macro leaves the lambda early and bLeft stays false.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget()));
            host.DestroyBuyPage();
            // A new controller is made at once, while the call into the old one has not returned
            // yet.
            host.CreateBuyPage();
            bLeft = true;
        });
        pFirst->OnGenerateOrderResult(51010, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER(), 0, "RAZ-A", iSeq);
        QVERIFY(bLeft);
        // The deletion may come only when the event loop runs again, hence the waiting check
        // instead of a plain one.
        QTRY_VERIFY(!pFirst);
        QVERIFY(host.Controller());
        // The new controller is still waiting for its plans: the error result of the old one has
        // not moved it off the loading page.
        QCOMPARE(shownPage(host.Controller()).section('/', 0, 0), QString("page_loading"));
        host.DestroyBuyPage();
        QCOMPARE(host.GetInterface(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY), nullptr);
    }
};

// Makes a QApplication, which the widgets need. The moc output is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUICloudStorageBuy)
#include "tst_uicloudstoragebuy.moc"
