// The product page offscreen with a recording purchase controller: own cameras only and the default camera,
// expiry marks, the service range with the clock stepped in a fixed time zone, the price row across a
// change of the rolling-days length, the agreement box that gates "下一步", and the links.

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <ctime>

#include "ClientConfig.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageBuyProductsBanner.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZRecordingDoubles.h"
#include "RecordingCloudStorageBuy.h"
#include "RecordingShell.h"
#include "UICloudStorageBuyProducts.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Milliseconds since the epoch that fixedClock() returns once it is installed. The value moves
// only through setNow(), so time stands still within a test and the exact-second cases in
// expiryMarks() stay exact.
qint64 g_i64NowMs = 0;
qint64 fixedClock() {
    return g_i64NowMs;
}
// The dates passed in carry no time spec and so mean local time, which ties the stored value to
// the TZ variable. Call it only after initTestCase() has set the zone.
void setNow(const QDateTime& now) {
    g_i64NowMs = now.toMSecsSinceEpoch();
}

// Category 0 makes an own camera. RAZ-C is created with 1 and stands for the shared one that the
// page must leave out.
STRU_DEVICE_INFO device(const QString& strUid, int iCategory = 0) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.name = "Camera " + strUid;
    info.category = iCategory;
    return info;
}

// Plans of days -> months with prices in cents.
typeCloudStorageBuyProductMap plans(const QMap<int, QList<int>>& mapMonthsByDays) {
    typeCloudStorageBuyProductMap map;
    for (auto it = mapMonthsByDays.cbegin(); it != mapMonthsByDays.cend(); ++it) {
        for (int iMonths : it.value()) {
            STRU_CLOUDSTORAGEBUY_PRODUCT plan;
            plan.product_subtype = QString::number(it.key());
            plan.service_time = QString::number(iMonths);
            // The price encodes both keys: 6 months at 60 days gives 100 * 6 + 60 = 660 cents,
            // shown as "6.60". With day counts below 100 no two plans have the same price, so a
            // card showing the wrong plan's price is noticed.
            plan.product_price = 100 * iMonths + it.key();
            map[it.key()][iMonths] = plan;
        }
    }
    return map;
}

// Only the end matters to the callers; the start is simply put one month before it.
STRU_CLOUDSTORAGE_SERVICE_PERIOD endsAt(const QDateTime& end) {
    return STRU_CLOUDSTORAGE_SERVICE_PERIOD{end.addMonths(-1), end};
}

// Keeps the order of the cards, so a comparison checks sorting as well as membership.
QStringList uids(const QList<CUICloudStorageBuyProductsDeviceItem*>& list) {
    QStringList listUids;
    for (auto* pCard : list) {
        listUids << pCard->GetDeviceID();
    }
    return listUids;
}

QList<int> monthsOf(const QList<CUICloudStorageBuyProductsPriceItem*>& list) {
    QList<int> listMonths;
    for (auto* pCard : list) {
        listMonths << pCard->GetMonths();
    }
    return listMonths;
}

}  // namespace

// The slots share one controller, one log, one translator, one clock and the device list of a
// singleton. A slot that changes the clock, the translator, the device list or the registration
// has to put it back, because later slots build their pages on the same state.
class TestUICloudStorageBuyProducts : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUICloudStorageBuy* m_pController = nullptr;
    QTranslator m_translator;

    // Finds the label by its object name in the form. Renaming it there makes findChild() return
    // null, and the call on it would crash instead of failing a comparison.
    static QString serviceTime(CUICloudStorageBuyProducts& page) {
        return page.findChild<QLabel*>("label_ProductServiceTime")->text();
    }

private slots:
    // The order counts: the zone comes before the first local QDateTime, and the translator,
    // controller and devices are in place before a test constructs a page.
    void initTestCase() {
        // Day boundaries are local: one fixed zone with daylight saving.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again, so that local time conversions follow the value just
        // set.
        tzset();
        QVERIFY(m_translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&m_translator);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pController = new CRecordingUICloudStorageBuy(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, m_pController);
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        // RAZ-B is listed ahead of RAZ-A on purpose: the expected card order is by uid, not the
        // order written here. The list takes effect through the sequence clear, add, commit.
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{"RAZ-B", device("RAZ-B")},
                                                                           {"RAZ-A", device("RAZ-A")},
                                                                           {"RAZ-C", device("RAZ-C", 1)},
                                                                           {"RAZ-D", device("RAZ-D")}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        setNow(QDateTime(QDate(2024, 1, 5), QTime(12, 0)));
        globalSetClockFunc(fixedClock);
    }
    // The clock hook goes first, then the registry, and last the controller whose pointer the
    // registry was given.
    void cleanupTestCase() {
        globalSetClockFunc(nullptr);
        delete m_pRegistry;
        delete m_pController;
    }
    // QtTest runs this before each test function and each data row, so a log check sees only the
    // calls of its own row.
    void init() { m_log.clear(); }

    void devices_data() {
        QTest::addColumn<QString>("defaultDevice");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("none: uid order") << "" << QStringList{"RAZ-A", "RAZ-B", "RAZ-D"};
        QTest::newRow("own default first") << "RAZ-D" << QStringList{"RAZ-D", "RAZ-A", "RAZ-B"};
        // RAZ-C exists but is shared, while RAZ-Z in the next row does not exist at all. Both must
        // fall back to plain uid order with the first card selected.
        QTest::newRow("shared default ignored") << "RAZ-C" << QStringList{"RAZ-A", "RAZ-B", "RAZ-D"};
        QTest::newRow("unknown default ignored") << "RAZ-Z" << QStringList{"RAZ-A", "RAZ-B", "RAZ-D"};
    }
    // Shared cameras are never offered; the default camera, when it is an own one, comes first and selected.
    void devices() {
        QFETCH(QString, defaultDevice);
        QFETCH(QStringList, cards);
        CUICloudStorageBuyProducts page;
        // The default is set before SetProducts(), and the cards are checked after both calls.
        page.SetDefaultDevice(defaultDevice);
        page.SetProducts(plans({{7, {1}}}), typeCloudStorageServicePeriodMap());
        QCOMPARE(uids(page.GetDeviceItems()), cards);
        QCOMPARE(page.GetSelectedDevice(), page.GetDeviceItems().first());
        QVERIFY(page.GetDeviceItems().first()->IsSelected());
        QVERIFY(!page.GetDeviceItems().at(1)->IsSelected());
    }

    void expiryMarks_data() {
        QTest::addColumn<qint64>("secondsToEnd");
        QTest::addColumn<int>("mark");
        // The rows sit on both sides of the two limits: 864000 seconds left gives no mark, 863999
        // gives the "will expire" mark, and 0 already counts as expired.
        QTest::newRow("9 days") << qint64(9 * 86400) << DEF_BUYITEM_EXPIRE_WILL;
        QTest::newRow("10 days less a second") << qint64(10 * 86400 - 1) << DEF_BUYITEM_EXPIRE_WILL;
        QTest::newRow("10 days") << qint64(10 * 86400) << DEF_BUYITEM_EXPIRE_NONE;
        QTest::newRow("ends now") << qint64(0) << DEF_BUYITEM_EXPIRE_PAST;
        QTest::newRow("in the past") << qint64(-3600) << DEF_BUYITEM_EXPIRE_PAST;
    }
    void expiryMarks() {
        QFETCH(qint64, secondsToEnd);
        QFETCH(int, mark);
        // Takes the same frozen instant that the clock hook hands out, so the remaining time is
        // exactly secondsToEnd with no drift while the page is built.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(g_i64NowMs);
        typeCloudStorageServicePeriodMap periods;
        periods["RAZ-A"] = endsAt(now.addSecs(secondsToEnd));
        CUICloudStorageBuyProducts page;
        page.SetProducts(plans({{7, {1}}}), periods);
        // With no default camera the cards are in uid order, so index 0 is RAZ-A, the one with a
        // period, and index 1 is RAZ-B.
        QCOMPARE(page.GetDeviceItems().at(0)->GetExpireState(), mark);
        // A camera without a subscription has no mark.
        QCOMPARE(page.GetDeviceItems().at(1)->GetExpireState(), DEF_BUYITEM_EXPIRE_NONE);
    }

    void serviceRange() {
        typeCloudStorageServicePeriodMap periods;
        // The plan runs to the last second of 10 January, so an extension begins on the 11th. One
        // month from there is 11 February, less one day 10 February; three months end on 10 April
        // in the same way, across the March change to summer time.
        periods["RAZ-A"] = endsAt(QDateTime(QDate(2024, 1, 10), QTime(23, 59, 59)));
        CUICloudStorageBuyProducts page;
        // Before the end of a running plan the purchase extends it from the next day.
        setNow(QDateTime(QDate(2024, 1, 5), QTime(12, 0)));
        page.SetProducts(plans({{7, {1, 3}}}), periods);
        QCOMPARE(serviceTime(page), QString("当前购买服务起止时间:2024/1/11-2024/2/10"));
        // Index 1 is the 3-month card. The cards react to the press alone, so no release is sent.
        QTest::mousePress(page.GetPriceItems().at(1), Qt::LeftButton);
        QCOMPARE(serviceTime(page), QString("当前购买服务起止时间:2024/1/11-2024/4/10"));
        // Another camera without a plan starts today, months later with no day taken off.
        QTest::mousePress(page.GetDeviceItems().at(1), Qt::LeftButton);
        QCOMPARE(serviceTime(page), QString("当前购买服务起止时间:2024/1/5-2024/4/5"));
        // On the first day after the plan's end the range starts today.
        setNow(QDateTime(QDate(2024, 1, 11), QTime(9, 0)));
        // The start is 11 January, as in the first case, but the end is now 11 February instead of
        // the 10th. That one day tells a fresh start from an extension.
        page.SetProducts(plans({{7, {1}}}), periods);
        QCOMPARE(serviceTime(page), QString("当前购买服务起止时间:2024/1/11-2024/2/11"));
        // Back to the time set in initTestCase(), which the tests after this one run with.
        setNow(QDateTime(QDate(2024, 1, 5), QTime(12, 0)));
    }

    // A new rolling-days length keeps the chosen duration when it offers it, else takes its shortest.
    void daysSwitch() {
        CUICloudStorageBuyProducts page;
        // The sets are chosen for both outcomes: 3 months exists for 7 and 30 days and is kept
        // between them, while 60 days lacks it and falls to its shortest, 6.
        page.SetProducts(plans({{7, {1, 3, 12}}, {30, {1, 3}}, {60, {6, 12}}}), typeCloudStorageServicePeriodMap());
        QCOMPARE(page.GetDayItems().size(), 3);
        QCOMPARE(page.GetSelectedDay(), page.GetDayItems().first());
        QCOMPARE(monthsOf(page.GetPriceItems()), QList<int>({1, 3, 12}));
        QCOMPARE(page.GetSelectedPrice()->GetMonths(), 1);
        QTest::mousePress(page.GetPriceItems().at(1), Qt::LeftButton);
        QCOMPARE(page.GetSelectedPrice()->GetMonths(), 3);
        QVERIFY(!page.GetPriceItems().at(0)->IsSelected());

        QTest::mousePress(page.GetDayItems().at(1), Qt::LeftButton);
        QCOMPARE(page.GetSelectedDay()->GetDays(), 30);
        QVERIFY(!page.GetDayItems().at(0)->IsSelected());
        QCOMPARE(monthsOf(page.GetPriceItems()), QList<int>({1, 3}));
        QCOMPARE(page.GetSelectedPrice()->GetMonths(), 3);

        QTest::mousePress(page.GetDayItems().at(2), Qt::LeftButton);
        QCOMPARE(monthsOf(page.GetPriceItems()), QList<int>({6, 12}));
        QCOMPARE(page.GetSelectedPrice()->GetMonths(), 6);
        QCOMPARE(page.GetPriceItems().at(0)->findChild<QLabel*>("label_price")->text(), QString("6.60"));

        // A click on the selected card rebuilds nothing.
        CUICloudStorageBuyProductsPriceItem* pPrice = page.GetSelectedPrice();
        QTest::mousePress(page.GetDayItems().at(2), Qt::LeftButton);
        // Compares pointers, not months: a rebuilt row would show 6 months again but would
        // normally hold different card objects.
        QCOMPARE(page.GetSelectedPrice(), pPrice);
        QCOMPARE(page.GetPriceItems().first(), pPrice);
    }

    void agreementGatesNext() {
        CUICloudStorageBuyProducts page;
        // The 30-day length offers only 3 months. The page starts at 7 days and 1 month, so the 3
        // in the expected order comes from the fallback on switching days, without a click on a
        // price card.
        page.SetProducts(plans({{7, {1, 3}}, {30, {3}}}), typeCloudStorageServicePeriodMap());
        auto* pNext = page.findChild<QPushButton*>("pushButton_pay");
        auto* pAgree = page.findChild<QCheckBox*>("checkBox");
        QCOMPARE(pNext->text(), QString("下一步"));
        QVERIFY(!pNext->isEnabled());
        // A disabled button emits no clicked signal, so nothing may reach the controller.
        QTest::mouseClick(pNext, Qt::LeftButton);
        QVERIFY(m_log.isEmpty());
        pAgree->setChecked(true);
        QVERIFY(pNext->isEnabled());
        // Index 2 is RAZ-D, because the shared RAZ-C has no card between RAZ-B and RAZ-D.
        QTest::mousePress(page.GetDeviceItems().at(2), Qt::LeftButton);
        QTest::mousePress(page.GetDayItems().at(1), Qt::LeftButton);
        QTest::mouseClick(pNext, Qt::LeftButton);
        QCOMPARE(m_log, QStringList({"GenerateOrder(RAZ-D,30,3)"}));
        pAgree->setChecked(false);
        QVERIFY(!pNext->isEnabled());
    }

    // The agreement box shows half a sentence, the agreement button beside it the rest: a screen reader reads
    // the box by the whole sentence, in each language and again after a change of language.
    void agreementBoxReadsTheWholeSentence_data() {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << QString(":/QM/Resources/qm/EN.qm") << QString("I agree to the Service Agreement");
        QTest::newRow("Simplified Chinese")
            << QString(":/QM/Resources/qm/zh-rCH.qm") << QString::fromUtf8("我已同意《服务协议》");
    }
    void agreementBoxReadsTheWholeSentence() {
        QFETCH(QString, translation);
        QFETCH(QString, name);
        CUICloudStorageBuyProducts page;
        // The interface is fetched once and kept through both language changes, so the name has to
        // be updated on the existing box, not just set when a page is built.
        QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(page.findChild<QCheckBox*>("checkBox"));
        QCOMPARE(pBox->text(QAccessible::Name), QString::fromUtf8("我已同意《服务协议》"));
        QTranslator translator;
        QVERIFY(translator.load(translation));
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::installTranslator(&translator);
        // Widgets get the language change as a posted event, so the new text appears only once the
        // event loop runs. QTRY_COMPARE keeps processing events until the name matches or its
        // timeout ends.
        QTRY_COMPARE(pBox->text(QAccessible::Name), name);
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::installTranslator(&m_translator);
        QTRY_COMPARE(pBox->text(QAccessible::Name), QString::fromUtf8("我已同意《服务协议》"));
    }

    // Without plans, or without the controller, "下一步" does nothing.
    void nothingToOrder() {
        CUICloudStorageBuyProducts page;
        page.SetProducts(typeCloudStorageBuyProductMap(), typeCloudStorageServicePeriodMap());
        QVERIFY(page.GetDayItems().isEmpty());
        QVERIFY(page.GetPriceItems().isEmpty());
        // Ticks the box so that the agreement cannot be what stops the order. The slot is then
        // called directly, which bypasses the enabled state of the button.
        page.findChild<QCheckBox*>("checkBox")->setChecked(true);
        page.slot_btnClickGoToPay();
        QVERIFY(m_log.isEmpty());

        page.SetProducts(plans({{7, {1}}}), typeCloudStorageServicePeriodMap());
        // With a null controller registered both slots have to return without a call. The real one
        // is registered again before the check, since a failing QVERIFY leaves the function at
        // once and later tests need it.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, nullptr);
        page.slot_btnClickGoToPay();
        page.slot_btnClickChargeConvert();
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, m_pController);
        QVERIFY(m_log.isEmpty());
    }

    void links() {
        CRecordingShell shell;
        CUICloudStorageBuyProducts page;
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_charge"), Qt::LeftButton);
        QCOMPARE(m_log, QStringList({QString("ShowPage(%1)").arg(enum_cloudstoragebuy_page_chargeconvert)}));
        // The product details: the region's cloud web site.
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_detail"), Qt::LeftButton);
        QCOMPARE(shell.m_listUrls.size(), 1);
        // Expects the US region's address, read from the configuration so that a changed host
        // needs no edit here.
        QCOMPARE(shell.m_listUrls.at(0).toString(), CClientConfig::GetInstance().GetCloudWebUrl(enum_server_class_US));
        // The agreement opens the configured page.
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_fuwuxieyi"), Qt::LeftButton);
        QCOMPARE(shell.m_listUrls.size(), 2);
        const QUrl agreement = shell.m_listUrls.at(1);
        QCOMPARE(agreement.toString(), CClientConfig::GetInstance().GetValue("Hosts/CloudAgreement"));
        // An empty or plain http value in the configuration would still pass the comparison above;
        // this check rejects it.
        QCOMPARE(agreement.scheme(), QString("https"));
    }

    // No two buttons shown on the page share a name, in English too, where the step button reads "Next": the
    // arrows of a row of more cameras than it shows name their row.
    void buttonsNamedApart() {
        // Replaces the whole device list by the given own cameras plus the shared RAZ-C, and
        // serves both to widen the list and to restore it.
        const auto setOwnCameras = [](const QStringList& listUids) {
            typeDeviceInfoMap mapDevices{{"RAZ-C", device("RAZ-C", 1)}};
            for (const QString& strUid : listUids) {
                mapDevices.insert({strUid, device(strUid)});
            }
            CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
            CQZUserInfoMgr::GetInstance()->AddPendingDevices(mapDevices);
            CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        };
        // The client in English: the English file alone.
        QTranslator english;
        QVERIFY(english.load(":/QM/Resources/qm/EN.qm"));
        // Qt asks the installed translators in turn, newest first. If the Chinese one stayed, a
        // text lacking in the English file would show up in Chinese and hide a clash of names.
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::installTranslator(&english);
        setOwnCameras({"RAZ-A", "RAZ-B", "RAZ-D", "RAZ-E", "RAZ-F"});
        // Maps each accessible name to the object names of the buttons that carry it, so a failure
        // can list the buttons that clash. It lives outside the block because the page is
        // destroyed before the checks.
        QMap<QString, QStringList> mapButtonsByName;
        {
            CUICloudStorageBuyProducts page;
            page.SetProducts(plans({{7, {1, 3}}, {30, {3}}}), typeCloudStorageServicePeriodMap());
            for (QPushButton* pButton : page.findChildren<QPushButton*>()) {
                // The page is never shown, so isVisible() would be false throughout. isVisibleTo()
                // asks whether the button would appear if the page did, which leaves out the
                // explicitly hidden ones.
                if (pButton->isVisibleTo(&page)) {
                    mapButtonsByName[QAccessible::queryAccessibleInterface(pButton)->text(QAccessible::Name)]
                        << pButton->objectName();
                }
            }
        }
        // Language and cameras are restored before the first QVERIFY, because a failure there
        // returns at once and would leave the next test with English texts and five cameras.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::installTranslator(&m_translator);
        setOwnCameras({"RAZ-A", "RAZ-B", "RAZ-D"});
        // Proves that buttons were collected and the English texts were in use; with an empty map
        // the loop below would pass without checking anything.
        QVERIFY(mapButtonsByName.contains("Next"));
        for (auto it = mapButtonsByName.cbegin(); it != mapButtonsByName.cend(); ++it) {
            QVERIFY2(it->size() == 1, qPrintable(QString("%1 share the name \"%2\"").arg(it->join(", "), it.key())));
        }
    }

    // The page is neither shown nor given products, so these sizes have to hold right after
    // construction.
    void layout() {
        CUICloudStorageBuyProducts page;
        QCOMPARE(page.GetBanner()->height(), 162);
        QCOMPARE(page.findChild<QWidget*>("widget_3")->size(), QSize(564, 130));
        QCOMPARE(page.findChild<QPushButton*>("pushButton_pay")->size(), QSize(290, 38));
    }
};

// Supplies a main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestUICloudStorageBuyProducts)
#include "tst_uicloudstoragebuyproducts.moc"
