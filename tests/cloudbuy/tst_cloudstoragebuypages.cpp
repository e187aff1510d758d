// The purchase pages after the product page, offscreen in Simplified Chinese with a recording controller
// (id 22), cloud playback logic (id 19) and video area (id 14): the amounts of the order confirmation
// and of the success page for every kind of coupon, in the plan's currency (between 1 and the price
// whatever the coupon), the coupon cards' order and choice, the payment popup's answers, the service-code field and
// camera marks, and the success page's labels and its way to the cloud recordings (never for a camera
// the account no longer has).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "ControlCheck.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZCommonShowDlg.h"
#include "QZRecordingDoubles.h"
#include "RecordingCloudStorageBuy.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Dates built from this value are shown in the local zone, which main() sets to UTC+8. The instant
// is 20:26:40 UTC on 28 May, so the pages already count it as 29 May, 04:26:40.
const qint64 kNowMs = 1780000000000;  // 2026-05-28
qint64 FixedClock() {
    return kNowMs;
}

// The category decides whether a camera counts as the account's own: the tests use 0 for own
// cameras and 1 for one that gets no card on the service-code page.
STRU_DEVICE_INFO device(const QString& strUid, const QString& strName, int iCategory) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.name = strName;
    info.category = iCategory;
    return info;
}

// The price is in hundredths of the currency, so 3000 is shown as 30.00. The other fields are
// fixed to a 30-day, 3-month plan, which is what the coupons in couponCards() are matched against.
STRU_CLOUDSTORAGEBUY_PRODUCT product(int iPrice, const QString& strCurrency) {
    STRU_CLOUDSTORAGEBUY_PRODUCT plan;
    plan.product_id = "104";
    plan.product_subtype = "30";
    plan.service_time = "3";
    plan.product_price = iPrice;
    plan.product_currency = strCurrency;
    return plan;
}

// With the defaults, sku 0 makes a coupon that fits every plan, while a non-zero sku ties it to
// one plan. What iDiscount means depends on iType: type 1 takes it off the price, type 7 makes it
// the price to pay.
STRU_CLOUDSTORAGEBUY_COUPON coupon(const QString& strCode, int iType, int iDiscount, int iSku = 0, int iMonths = 3,
                                   int iDays = 30) {
    STRU_CLOUDSTORAGEBUY_COUPON item;
    item.coupon_code = strCode;
    item.coupon_type = iType;
    item.coupon_discount = iDiscount;
    item.sku_id = iSku;
    item.service_time = iMonths;
    item.subtype = iDays;
    // The division runs in 64 bits before the cast, because the milliseconds do not fit an int
    // while the seconds do. In UTC+8 the coupon runs from one day before the fixed clock, 28 May,
    // to 20 days after it, 18 June.
    item.created_date = int(kNowMs / 1000) - 86400;
    item.expired_date = int(kNowMs / 1000) + 20 * 86400;
    return item;
}

QString text(QWidget* pPage, const char* szLabel) {
    QLabel* pLabel = pPage->findChild<QLabel*>(QLatin1String(szLabel));
    if (!pLabel) {
        // A missing label gives a marker with its name instead of a null access, so the comparison
        // fails and says which label was looked for. Checks for an empty text fail on it as well.
        return QStringLiteral("<no %1>").arg(QLatin1String(szLabel));
    }
    // Rich text would come back with its markup, so it is rendered to plain text first; this lets
    // the tests compare what the user reads, whatever the styling.
    if (pLabel->textFormat() != Qt::RichText) {
        return pLabel->text();
    }
    QTextDocument document;
    document.setHtml(pLabel->text());
    return document.toPlainText();
}

// Runs the call while a timer hands every modal window that opens to the answer.
void runAnswering(const std::function<void()>& call, const std::function<void(QWidget*)>& answer) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            answer(pModal);
        }
    });
    poll.start();
    call();
    // The timer's lambda refers to the answer by reference, so polling ends before this function
    // returns.
    poll.stop();
}

}  // namespace

// The slots share one registry, one set of doubles and one account, set up once in initTestCase().
// Each test builds its own page, acts on it through child widgets found by object name, and then
// compares label texts and m_log. A test that changes the account has to put it back, since the
// following ones rely on RAZ-A to RAZ-D.
class TestCloudStorageBuyPages : public QObject {
    Q_OBJECT

    QStringList m_log;
    // The pages reach the controller, playback and video doubles through this registry by
    // interface id. It does not own them, so cleanupTestCase() deletes each one separately.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUICloudStorageBuy* m_pController = nullptr;
    CRecordingCloudPlayback* m_pPlayback = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    QTranslator m_translator;

    // A confirmation page of a 30-day, 3-month plan for RAZ-A, with the coupons handed over.
    void fillConfirm(CUICloudStorageBuyProductConfirm* pPage, int iPrice,
                     const typeCloudStorageBuyCouponList& listCoupons, const QString& strCurrency = "CNY") {
        STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
        order.uid = "RAZ-A";
        order.order_code = "O-1";
        order.final_price = iPrice;
        order.product_subtype = 30;
        // The times are given in the local zone at 10:00, so the expected texts show the same
        // calendar days, 2026/6/3 and 2026/9/2.
        order.stat_time = int(QDateTime(QDate(2026, 6, 3), QTime(10, 0)).toSecsSinceEpoch());
        order.end_time = int(QDateTime(QDate(2026, 9, 2), QTime(10, 0)).toSecsSinceEpoch());
        pPage->SetProduct(product(iPrice, strCurrency));
        pPage->SetOrderInfo("RAZ-A", order);
        pPage->SetCoupons(listCoupons);
    }

private slots:
    void initTestCase() {
        // The expected texts are Chinese, so the translation has to be installed before a page is
        // built. The translator is a member because it must outlive the tests that use it.
        QVERIFY(m_translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&m_translator);
        // Coupon dates and camera marks depend on the current time; with the clock fixed, the
        // expected texts hold on any day the tests run.
        globalSetClockFunc(&FixedClock);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pController = new CRecordingUICloudStorageBuy(&m_log);
        m_pPlayback = new CRecordingCloudPlayback(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, m_pController);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pPlayback);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
        // The account's cameras are staged in a pending map and take effect with the commit.
        // Clearing first keeps the list to exactly the four added here, of which RAZ-C is the
        // shared one.
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{"RAZ-A", device("RAZ-A", "客厅", 0)},
                                                                           {"RAZ-B", device("RAZ-B", "门口", 0)},
                                                                           {"RAZ-C", device("RAZ-C", "Shared", 1)},
                                                                           {"RAZ-D", device("RAZ-D", "后院", 0)}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    void cleanupTestCase() {
        // The registry goes first, while the doubles registered in it still exist.
        delete m_pRegistry;
        delete m_pController;
        delete m_pPlayback;
        delete m_pVideo;
        globalSetClockFunc(nullptr);
    }
    // Qt Test calls this before each test function and each data row, so m_log holds only the
    // calls of the current row and can be compared as a whole.
    void init() { m_log.clear(); }

    // One price and coupon: the confirmation's total and saving, the payment's amount and the success page's
    // price line agree, in the plan's currency; the amount never falls below 1 nor rises above the price.
    void amounts_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("type");  // -1: no coupon
        // Its meaning follows the type. For a price of 3000, type 1 with 500 gives 3000 - 500 =
        // 2500, a saving of 500; type 7 with 990 gives 990, a saving of 2010.
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("saving");
        QTest::newRow("3000 no coupon") << "CNY" << 3000 << -1 << 0 << "¥30.00"
                                        << "¥0.00";
        QTest::newRow("3000 amount 500") << "USD" << 3000 << 1 << 500 << "$25.00"
                                         << "$5.00";
        // The coupon covers the whole price: 3000 - 3000 = 0 is raised to the minimum of 1, and
        // the saving is what is really taken off, 2999.
        QTest::newRow("3000 amount 3000") << "CNY" << 3000 << 1 << 3000 << "¥0.01"
                                          << "¥29.99";
        QTest::newRow("3000 amount 5000") << "USD" << 3000 << 1 << 5000 << "$0.01"
                                          << "$29.99";
        // 3000 - (-500) would be 3500; the amount is held at the price of 3000, so the saving is 0
        // and not negative.
        QTest::newRow("3000 amount -500 (never above the price)") << "USD" << 3000 << 1 << -500 << "$30.00"
                                                                  << "$0.00";
        QTest::newRow("3000 fixed 990") << "USD" << 3000 << 7 << 990 << "$9.90"
                                        << "$20.10";
        QTest::newRow("3000 fixed 0") << "CNY" << 3000 << 7 << 0 << "¥0.01"
                                      << "¥29.99";
        // A fixed price above the plan's own price must not make it dearer, so 3000 stays due and
        // nothing counts as saved.
        QTest::newRow("3000 fixed 5000 (never above the price)") << "CNY" << 3000 << 7 << 5000 << "¥30.00"
                                                                 << "¥0.00";
        QTest::newRow("1599 no coupon") << "USD" << 1599 << -1 << 0 << "$15.99"
                                        << "$0.00";
        QTest::newRow("9900 fixed 100") << "CNY" << 9900 << 7 << 100 << "¥1.00"
                                        << "¥98.00";
        QTest::newRow("9900 amount 2000") << "USD" << 9900 << 1 << 2000 << "$79.00"
                                          << "$20.00";
        QTest::newRow("9900 amount 9900") << "CNY" << 9900 << 1 << 9900 << "¥0.01"
                                          << "¥98.99";
        // A currency without a symbol of its own in these rows is written as its code and a space
        // before the amount: 9900 - 2000 = 7900 gives "CHF 79.00".
        QTest::newRow("9900 other currency") << "CHF" << 9900 << 1 << 2000 << "CHF 79.00"
                                             << "CHF 20.00";
    }
    void amounts() {
        QFETCH(QString, currency);
        QFETCH(int, price);
        QFETCH(int, type);
        QFETCH(int, discount);
        QFETCH(QString, pay);
        QFETCH(QString, saving);
        CUICloudStorageBuyProductConfirm confirm;
        fillConfirm(
            &confirm, price,
            type < 0 ? typeCloudStorageBuyCouponList() : typeCloudStorageBuyCouponList{coupon("C-1", type, discount)},
            currency);
        // A row without a coupon hands over an empty list, so there is no card to press and the
        // full price has to be due from the start.
        if (type >= 0) {
            QCOMPARE(confirm.GetCouponItems().size(), 1);
            QTest::mousePress(confirm.GetCouponItems().first(), Qt::LeftButton);
            QCOMPARE(confirm.GetChosenCoupon(), confirm.GetCouponItems().first());
        }
        // This label keeps the plan's full price even with a coupon chosen; only the total and the
        // saving below change.
        QCOMPARE(text(&confirm, "label_price"), "支付金额：" + globalFormatAmount(price, currency));
        QCOMPARE(text(&confirm, "label_pricetotal"), pay);
        QCOMPARE(text(&confirm, "label_discount"), "已优惠：" + saving);
        QCOMPARE(globalFormatAmount(confirm.GetAmount(), currency), pay);
        QVERIFY(confirm.GetAmount() >= 1);
        QVERIFY(confirm.GetAmount() <= price);

        CUICloudStorageBuySuccess success;
        STRU_CLOUDSTORAGEBUY_ORDER order;
        order.uid = "RAZ-A";
        // The order carries the full price with the coupon's type and discount, so the success
        // page works out the amount itself and has to reach the same result as the confirmation.
        // For 3000 with 500 off it shows $25.00, with $5.00 as the saving in brackets; without a
        // coupon the brackets are left out.
        order.price = price;
        order.currency = currency;
        order.ifhascoupon = type >= 0;
        order.coupon_type = type;
        order.coupon_discount = discount;
        success.SetOrder(order);
        QCOMPARE(text(&success, "label_price"),
                 type < 0 ? "支付金额：" + pay : "支付金额：" + pay + "(已优惠：" + saving + ")");
    }

    // Every coupon card shows its whole amount in its stub, in both languages: a long amount gets a smaller
    // font, and a fixed price too long for one line wraps, never below a readable font.
    void couponAmountWhole_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("amount");
        // An empty file name keeps the Chinese translation installed by initTestCase(). A type 7
        // card has currency sign and wording inside the amount text, so these rows are longer than
        // the type 1 row, whose amount is the bare number.
        QTest::newRow("Chinese, fixed, short") << "" << 7 << 990 << "¥9.90购";
        QTest::newRow("Chinese, fixed, long") << "" << 7 << 12990 << "¥129.90购";
        QTest::newRow("Chinese, fixed, longest") << "" << 7 << 9999999 << "¥99999.99购";
        QTest::newRow("Chinese, off, long") << "" << 1 << 999999 << "9999.99";
        QTest::newRow("English, fixed, short") << ":/QM/Resources/qm/EN.qm" << 7 << 990 << "Buy for ¥9.90";
        QTest::newRow("English, fixed, long") << ":/QM/Resources/qm/EN.qm" << 7 << 12990 << "Buy for ¥129.90";
        QTest::newRow("English, fixed, longest") << ":/QM/Resources/qm/EN.qm" << 7 << 9999999 << "Buy for ¥99999.99";
    }
    void couponAmountWhole() {
        QFETCH(QString, qmFile);
        QFETCH(int, type);
        QFETCH(int, discount);
        QFETCH(QString, amount);
        QTranslator translator;
        // The translator installed last is searched first, so English wins over Chinese here. It
        // has to be in place before the card is built, and its destructor removes it from the
        // application, which brings Chinese back for the next row.
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            QCoreApplication::installTranslator(&translator);
        }
        CUICloudStorageBuyCouponItem card;
        card.SetCoupon(coupon("C-1", type, discount), "CNY");
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(text(&card, "label_amount"), amount);
        // The check is repeated until it holds or times out, because the layout may still settle
        // after the window appears. The joined list names the controls concerned when it fails.
        QTRY_VERIFY2(globalBlankControls(&card).isEmpty(), qPrintable(globalBlankControls(&card).join('\n')));
    }

    // Choosing and un-choosing; fitting cards first, the others disabled and not counted.
    void couponCards() {
        CUICloudStorageBuyProductConfirm page;
        page.show();
        // The coupons are handed over with fitting and other ones mixed, to show that the page
        // sorts them. FIT-1 matches the plan's 3 months and 30 days, ANY-1 has sku 0, and the
        // OTHER ones are for 12 months and for one month of 7 days. Within each group the order of
        // handing over is kept.
        fillConfirm(&page, 3000,
                    {coupon("OTHER-1", 1, 100, 1005, 12, 30), coupon("FIT-1", 1, 500, 1004, 3, 30),
                     coupon("OTHER-2", 7, 990, 1001, 1, 7), coupon("ANY-1", 7, 990)});
        QStringList listOrder;
        QList<bool> listEnabled;
        for (CUICloudStorageBuyCouponItem* pCard : page.GetCouponItems()) {
            listOrder << pCard->GetCoupon().coupon_code;
            listEnabled << pCard->isEnabled();
        }
        QCOMPARE(listOrder, QStringList({"FIT-1", "ANY-1", "OTHER-1", "OTHER-2"}));
        QCOMPARE(listEnabled, QList<bool>({true, true, false, false}));
        auto* pToggle = page.findChild<QPushButton*>("pushButton_showcoupon");
        // Two of the four coupons fit, and only those are counted.
        QCOMPARE(pToggle->text(), QString("2张可用优惠券"));
        QVERIFY(pToggle->isEnabled());
        // The coupon panel opens and closes with the toggle.
        QWidget* pPanel = page.findChild<QWidget*>("widget_allcoupon");
        QVERIFY(!pPanel->isVisible());
        QTest::mouseClick(pToggle, Qt::LeftButton);
        QVERIFY(pPanel->isVisible());
        // The card's texts: the amount, its scope and its dates.
        CUICloudStorageBuyCouponItem* pFit = page.GetCouponItems().at(0);
        CUICloudStorageBuyCouponItem* pAny = page.GetCouponItems().at(1);
        QCOMPARE(text(pFit, "label_sign"), QString("¥"));
        QCOMPARE(text(pFit, "label_amount"), QString("5.00"));
        QCOMPARE(text(pFit, "label_servicetime"), QString("一季度(30天滚动云录制)"));
        QCOMPARE(text(pFit, "label_coupontip"), QString("适用于购买相同套餐"));
        // A fixed price shows its cents, as it is charged.
        QVERIFY(pAny->findChild<QLabel*>("label_sign")->isHidden());
        QCOMPARE(text(pAny, "label_amount"), QString("¥9.90购"));
        QCOMPARE(text(pAny, "label_servicetime"), QString("全部套餐通用"));
        // The start is the fixed clock less one day, the end is the clock plus 20 days, both as
        // local dates.
        QCOMPARE(text(pAny, "label_coupontime"), QString("2026/5/28-2026/6/18"));

        // A disabled card takes no click.
        QTest::mousePress(page.GetCouponItems().at(2), Qt::LeftButton);
        QCOMPARE(page.GetChosenCoupon(), nullptr);
        QTest::mousePress(pFit, Qt::LeftButton);
        QCOMPARE(text(&page, "label_pricetotal"), QString("¥25.00"));
        // Pressing a second card replaces the choice instead of adding to it: the total becomes
        // the fixed 9.90, with no trace of the 5.00 off from FIT-1.
        QTest::mousePress(pAny, Qt::LeftButton);
        QVERIFY(!pFit->IsChecked());
        QVERIFY(pAny->IsChecked());
        QCOMPARE(text(&page, "label_pricetotal"), QString("¥9.90"));
        // The chosen card again: the full price and the plain saving text.
        QTest::mousePress(pAny, Qt::LeftButton);
        QCOMPARE(page.GetChosenCoupon(), nullptr);
        QCOMPARE(text(&page, "label_pricetotal"), QString("¥30.00"));
        QCOMPARE(text(&page, "label_discount"), QString("已优惠：¥0.00"));

        // The next order has no coupons: no choice survives, the toggle is off, the full price is due.
        QTest::mousePress(pFit, Qt::LeftButton);
        fillConfirm(&page, 3000, typeCloudStorageBuyCouponList());
        QVERIFY(page.GetCouponItems().isEmpty());
        QCOMPARE(page.GetChosenCoupon(), nullptr);
        QCOMPARE(pToggle->text(), QString("0张可用优惠券"));
        QVERIFY(!pToggle->isEnabled());
        QVERIFY(!pPanel->isVisible());
        QCOMPARE(text(&page, "label_pricetotal"), QString("¥30.00"));
        QCOMPARE(page.GetAmount(), 3000);
    }

    // The order box: camera name, service, period without leading zeros and the order's own price.
    void orderBox() {
        CUICloudStorageBuyProductConfirm page;
        fillConfirm(&page, 3000, typeCloudStorageBuyCouponList());
        QCOMPARE(text(&page, "label_devicename"), QString("设备名称：客厅"));
        QCOMPARE(text(&page, "label_servicename"), QString("购买服务：一季度30天滚动云录制"));
        QCOMPARE(text(&page, "label_servicetype"), QString("服务时间：2026/6/3-2026/9/2"));
        QCOMPARE(text(&page, "label_price"), QString("支付金额：¥30.00"));
    }

    // "下一步" opens the payment popup with the amount after the coupon; only "我已完成支付" has the
    // orders checked.
    void payPopup_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        // The column holds the whole expected log, so the "closed" row also proves that closing
        // the popup makes no call to the controller.
        QTest::newRow("paid") << "pushButton_haspayed" << QStringList{"QueryOrders()"};
        QTest::newRow("closed") << "pushButton_close" << QStringList();
    }
    void payPopup() {
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        CUICloudStorageBuyProductConfirm page;
        page.show();
        fillConfirm(&page, 3000, {coupon("CPN-500", 1, 500)});
        QTest::mousePress(page.GetCouponItems().first(), Qt::LeftButton);
        QString strUrl;
        runAnswering([&] { QTest::mouseClick(page.findChild<QPushButton*>("pushButton_pay"), Qt::LeftButton); },
                     [&](QWidget* pModal) {
                         auto* pPopup = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal);
                         QVERIFY(pPopup);
                         // The address is copied while the popup is open, since the click that
                         // follows closes it.
                         strUrl = pPopup->GetPayUrl();
                         QTest::mouseClick(pPopup->findChild<QPushButton*>(button), Qt::LeftButton);
                     });
        // 3000 less the coupon's 500 is sent in hundredths as 2500. The separators on both sides
        // make the match exact, so 25000 would not pass.
        QVERIFY(strUrl.contains("&amount=2500&"));
        QVERIFY(strUrl.contains("&couponcode=CPN-500&"));
        QCOMPARE(m_log, calls);
    }

    // The code field: digits only, "兑换" exactly at 18 of them.
    void codeField() {
        CUICloudStorageBuyChargeUse page;
        page.show();
        auto* pEdit = page.findChild<QLineEdit*>("lineEdit");
        auto* pConvert = page.findChild<QPushButton*>("pushButton_convert");
        // Letters, the dash and the space are dropped one by one while the digits around them
        // stay, which leaves 1234.
        QTest::keyClicks(pEdit, "12ab3-4 x");
        QCOMPARE(pEdit->text(), QString("1234"));
        QVERIFY(!pConvert->isEnabled());
        pEdit->clear();
        QTest::keyClicks(pEdit, "10020030040050060");
        QCOMPARE(pEdit->text().size(), 17);
        QVERIFY(!pConvert->isEnabled());
        QTest::keyClicks(pEdit, "0");
        QVERIFY(pConvert->isEnabled());
        // A 19th digit is not taken: the text stays at the 18 digits typed before, and the 9 is
        // lost rather than replacing one of them.
        QTest::keyClicks(pEdit, "9");
        QCOMPARE(pEdit->text(), QString("100200300400500600"));
    }

    // Own cameras only, the preselected one first, marks by the plan's end; "兑换" sends the selected
    // camera and the code, and the selection follows a click.
    void cameraRowAndRedeem() {
        CUICloudStorageBuyChargeUse page;
        page.show();
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNowMs);
        typeCloudStorageServicePeriodMap periods;
        // The plan's end decides the mark: RAZ-A ends in 3 days and gets 1, RAZ-B ended yesterday
        // and gets 2, RAZ-D has 20 days left and gets 0.
        periods["RAZ-A"] = {now.addDays(-30), now.addDays(3)};
        periods["RAZ-B"] = {now.addDays(-60), now.addDays(-1)};
        periods["RAZ-D"] = {now.addDays(-5), now.addDays(20)};
        // The preselected camera is set before the service times, because the latter build the row
        // and place that camera first.
        page.SetSelectDeviceID("RAZ-B");
        page.SetDeviceServiceTimes(periods);
        QStringList listCards;
        for (CUICloudStorageBuyProductsDeviceItem* pCard : page.GetDeviceItems()) {
            listCards << QString("%1:%2").arg(pCard->GetDeviceID()).arg(pCard->GetExpireState());
        }
        QCOMPARE(listCards, QStringList({"RAZ-B:2", "RAZ-A:1", "RAZ-D:0"}));
        QCOMPARE(page.GetSelectedDevice()->GetDeviceID(), QString("RAZ-B"));
        // RAZ-D is chosen instead of the preselected camera, so the code sent below shows that the
        // page follows the click and not the preselection.
        QTest::mousePress(page.GetDeviceItems().at(2), Qt::LeftButton);
        QCOMPARE(page.GetSelectedDevice()->GetDeviceID(), QString("RAZ-D"));
        QVERIFY(!page.GetDeviceItems().at(0)->IsSelected());

        QTest::keyClicks(page.findChild<QLineEdit*>("lineEdit"), "100200300400500600");
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_convert"), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"CheckChargeCode(RAZ-D,100200300400500600)"});
        QString strUid;
        QString strCode;
        // The page returns the same camera and code it has just sent, through the two reference
        // arguments.
        page.GetChargeSelection(strUid, strCode);
        QCOMPARE(strUid, QString("RAZ-D"));
        QCOMPARE(strCode, QString("100200300400500600"));
        // A rebuild selects the first card again and empties the field.
        page.SetDeviceServiceTimes(periods);
        QCOMPARE(page.GetSelectedDevice()->GetDeviceID(), QString("RAZ-B"));
        QVERIFY(page.findChild<QLineEdit*>("lineEdit")->text().isEmpty());
    }

    // An account without own cameras: no card, and the code goes with an empty camera.
    void noOwnCamera() {
        // Takes a copy of the account's cameras, because the commit below replaces the list that
        // all tests share; the copy is staged and committed again at the end.
        const typeDeviceInfoMap saved = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{"RAZ-C", device("RAZ-C", "Shared", 1)}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        CUICloudStorageBuyChargeUse page;
        page.show();
        page.SetDeviceServiceTimes(typeCloudStorageServicePeriodMap());
        QVERIFY(page.GetDeviceItems().isEmpty());
        QTest::keyClicks(page.findChild<QLineEdit*>("lineEdit"), "100200300400500600");
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_convert"), Qt::LeftButton);
        // The button works without a selected camera, and the first argument is then simply empty.
        QCOMPARE(m_log, QStringList{"CheckChargeCode(,100200300400500600)"});
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(saved);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }

    // The success page's labels; the order time in the local zone's form (the test runs in UTC+8).
    void successLabels() {
        CUICloudStorageBuySuccess page;
        for (const char* szLabel : {"label_ordercode", "label_ordertime", "label_devicename", "label_price"}) {
            QVERIFY2(text(&page, szLabel).isEmpty(), szLabel);
        }
        STRU_CLOUDSTORAGEBUY_ORDER order;
        order.uid = "RAZ-A";
        order.order_code = "SIM-1";
        // Second 0 is 1970-01-01 00:00 UTC, so the label reads 08:00:00 only if the page converts
        // to the local zone.
        order.create_time = 0;
        order.service_time = 3;
        order.product_subType = 30;
        order.start_time = int(QDateTime(QDate(2026, 6, 3), QTime(10, 0)).toSecsSinceEpoch());
        order.end_time = int(QDateTime(QDate(2026, 9, 2), QTime(10, 0)).toSecsSinceEpoch());
        order.price = 9900;
        order.currency = "USD";
        page.SetOrder(order);
        QCOMPARE(text(&page, "label_ordercode"), QString("订单编号：SIM-1"));
        QCOMPARE(text(&page, "label_ordertime"), QString("下单时间：1970/01/01 08:00:00"));
        QCOMPARE(text(&page, "label_devicename"), QString("设备名称：客厅"));
        QCOMPARE(text(&page, "label_servicename"), QString("购买服务：一季度30天滚动云录制"));
        QCOMPARE(text(&page, "label_servicetime"), QString("服务时间：2026/6/3-2026/9/2"));
        QCOMPARE(text(&page, "label_price"), QString("支付金额：$99.00"));
        // Back to the products; "开始体验" watches the camera on the cloud page.
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_back"), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_towatch"), Qt::LeftButton);
        // All three doubles write to the same log, so this also fixes the order: the camera is
        // handed to the playback before the video area changes its page.
        QCOMPARE(m_log, QStringList({"ShowPage(0)", "StartWatch(RAZ-A,0)", "IUIQZVideoShowMain::SetPage(3)"}));
    }

    // A camera removed from the account meanwhile: no name, and "开始体验" shows the unbound message
    // instead of watching an empty record; the page stays.
    void successRemovedCamera() {
        CUICloudStorageBuySuccess page;
        page.show();
        STRU_CLOUDSTORAGEBUY_ORDER order;
        // No committed camera has this uid, so the page finds no name for it and the label keeps
        // only its prefix.
        order.uid = "RAZ-GONE";
        order.price = 100;
        page.SetOrder(order);
        QCOMPARE(text(&page, "label_devicename"), QString("设备名称："));
        QStringList listMessages;
        runAnswering([&] { QTest::mouseClick(page.findChild<QPushButton*>("pushButton_towatch"), Qt::LeftButton); },
                     [&](QWidget* pModal) {
                         auto* pDlg = qobject_cast<CQZCommonShowDlg*>(pModal);
                         QVERIFY(pDlg);
                         listMessages << pDlg->findChild<QLabel*>("label")->text();
                         pDlg->slot_btnClickOK();
                     });
        // Exactly one entry means that the message opened once and that accepting it closed it.
        QCOMPARE(listMessages, QStringList{"您的设备已解绑"});
        // The empty log shows that neither the playback nor the page switch was reached, and that
        // the purchase window was not asked to change its page.
        QCOMPARE(m_log, QStringList());
    }
};

int main(int argc, char** argv) {
    // The zone is set before the application object and any date conversion, because the expected
    // times and days are written for UTC+8 and must not depend on the machine.
    qputenv("TZ", "Asia/Shanghai");
    QApplication app(argc, argv);
    TestCloudStorageBuyPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloudstoragebuypages.moc"
