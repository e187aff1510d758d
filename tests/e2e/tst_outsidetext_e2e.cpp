// Texts that come from outside (camera names, the account's nick name, alert messages) are shown as they
// are, never read as markup: the real client against the simulated service, whose texts all carry markup,
// walked page by page. On each page the markup is seen in a label, and no label (nor tooltip) anywhere in
// the application that shows it would render it as rich text, nor does any description a screen reader
// reads hold the markup of a tooltip.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "AlertClipOverlay.h"
#include "AlertMsgListView.h"
#include "CameraShowOne.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "E2EClient.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "ModalDialogs.h"
#include "QRCodeDecode.h"
#include "UIAlertMsgListFilterSet.h"
#include "UICameraGroupCreate.h"
#include "UICameraShowMainWidget.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "UIMainFrameAlertMsgList.h"
#include "UISetDeviceList.h"
#include "UIUserInfoShow.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowMainWidget.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIQZVideoShowMain.h"

namespace {

// What every outside text starts with: markup that a rich-text label would render as a bold "x".
const QString kMarkup = QStringLiteral("<b>x</b>");

// Whether the label would read its text as markup.
bool readsMarkup(const QLabel* pLabel) {
    return pLabel->textFormat() == Qt::RichText ||
           (pLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(pLabel->text()));
}

QString describe(const QWidget* pWidget) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(pWidget->metaObject()->className()), pWidget->objectName());
}

}  // namespace

class TestOutsideTextE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;
    // "<page>: <label>" for every label (or tooltip) found reading the markup.
    QStringList m_listRich;

    QZClient* Client() { return m_client.m_pClient; }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(Client(), szName);
    }
    CUISetDeviceList* DeviceList() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    // A click on the device list's row of that name (a camera or a group): the row is chosen and what
    // it names opens.
    void ClickRow(const QString& strName) {
        QListWidget* pRows = DeviceList()->GetListWidget();
        QListWidgetItem* pRow = nullptr;
        for (int i = 0; i < pRows->count(); ++i) {
            if (DeviceList()->RowOf(pRows->item(i))->GetName() == strName) {
                pRow = pRows->item(i);
            }
        }
        QVERIFY2(pRow, qPrintable(strName));
        pRows->scrollToItem(pRow);
        QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, pRows->visualItemRect(pRow).center());
    }
    void ClickFrontDoor() { ClickRow(kMarkup + "Front door"); }

    // A visible label of pRoot (or of its window) that shows the markup.
    static bool ShowsMarkup(QWidget* pRoot) {
        for (QLabel* pLabel : pRoot->window()->findChildren<QLabel*>()) {
            if (pLabel->isVisible() && (pRoot == pLabel || pRoot->isAncestorOf(pLabel)) &&
                pLabel->text().contains(kMarkup)) {
                return true;
            }
        }
        return false;
    }
    // Waits until the page shows the outside texts, then notes every label of the application that
    // shows them as markup, and every tooltip that would.
    void Visit(const QString& strPage, QWidget* pRoot) {
        QVERIFY2(QTest::qWaitFor([pRoot] { return ShowsMarkup(pRoot); }, 20000),
                 qPrintable(strPage + ": no label shows the outside texts"));
        for (QWidget* pWidget : QApplication::allWidgets()) {
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            if (pLabel && pLabel->text().contains(kMarkup) && readsMarkup(pLabel)) {
                m_listRich << strPage + ": " + describe(pLabel);
            }
            if (pWidget->toolTip().contains(kMarkup) && Qt::mightBeRichText(pWidget->toolTip())) {
                m_listRich << strPage + ": the tooltip of " + describe(pWidget);
            }
            // A screen reader reads the description as it stands: the text, not the markup of its tooltip.
            QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
            if (pInterface && pInterface->text(QAccessible::Description).contains(kMarkup.toHtmlEscaped())) {
                m_listRich << strPage + ": the description of " + describe(pWidget);
            }
        }
        m_listRich.removeDuplicates();
    }

private slots:
    void initTestCase() {
        // Every camera name, the nick name and every alert message start with the markup.
        QFile fixture(CSimService::DefaultFixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QJsonObject service = QJsonDocument::fromJson(fixture.readAll()).object();
        QJsonArray devices = service.value("devices").toArray();
        for (QJsonValueRef device : devices) {
            QJsonObject object = device.toObject();
            object.insert("name", kMarkup + object.value("name").toString());
            device = object;
        }
        QJsonArray accounts = service.value("accounts").toArray();
        QJsonObject account = accounts.first().toObject();
        account.insert("name", kMarkup + account.value("name").toString());
        accounts.replace(0, account);
        QJsonObject alerts = service.value("alerts").toObject();
        for (auto user = alerts.begin(); user != alerts.end(); ++user) {
            QJsonObject cameras = user.value().toObject();
            for (auto camera = cameras.begin(); camera != cameras.end(); ++camera) {
                QJsonArray list = camera.value().toArray();
                for (QJsonValueRef alert : list) {
                    QJsonObject object = alert.toObject();
                    object.insert("message", kMarkup + object.value("message").toString());
                    alert = object;
                }
                camera.value() = list;
            }
            user.value() = cameras;
        }
        const QString error = m_client.StartSimulators(
            globalSimCameraFixture(), QJsonObject{{"devices", devices}, {"accounts", accounts}, {"alerts", alerts}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_client.m_sim.DropSignInAdvert());
        const QString shown = m_client.ShowClient();
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(globalSignInE2E(Client()));
        QTRY_COMPARE_WITH_TIMEOUT(DeviceList()->GetLoadState(), 0, 15000);
    }

    void cleanupTestCase() { m_client.Stop(); }

    void deviceList() { Visit("device list", DeviceList()); }

    void singleView() {
        ClickFrontDoor();
        QPointer<CCameraShowOne> pView;
        QTRY_VERIFY((pView = Client()->findChild<CCameraShowOne*>()) && pView->isVisible());
        Visit("single view", pView);
        QTest::mouseClick(globalRequireChild<QPushButton>(pView.data(), "pushButton_videoclose"), Qt::LeftButton);
        QTRY_VERIFY(pView.isNull());
    }

    // A group of two cameras, with a name typed with markup, in the live view's grid of four: each tile
    // names its camera, the grid's bar the group.
    void liveViewGroup() {
        const QString strGroup = kMarkup + "Home";
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
            {[](QWidget* pType) {
                 QVERIFY(qobject_cast<CUICameraGroupCreateSelectType*>(pType));
                 QTest::mouseClick(globalRequireChild<QWidget>(pType, "widget_2x2"), Qt::LeftButton);
                 QTest::mouseClick(globalRequireChild<QPushButton>(pType, "pushButton_OK"), Qt::LeftButton);
             },
             [&strGroup](QWidget* pDialog) {
                 QVERIFY(qobject_cast<CUICameraGroupCreate*>(pDialog));
                 QLineEdit* pName = globalRequireChild<QLineEdit>(pDialog, "lineEdit_gourpname");
                 pName->selectAll();
                 QTest::keyClick(pName, Qt::Key_Delete);
                 QTest::keyClicks(pName, strGroup);
                 QListWidget* pList = globalRequireChild<QListWidget>(pDialog, "listWidget");
                 for (int i = 0; i < 2; ++i) {
                     pList->scrollToItem(pList->item(i));
                     QTest::mouseClick(pList->itemWidget(pList->item(i)), Qt::LeftButton, {}, QPoint(40, 40));
                 }
                 QCOMPARE(globalRequireChild<QListWidget>(pDialog, "listWidget_Group")->count(), 2);
                 QTest::mouseClick(globalRequireChild<QPushButton>(pDialog, "pushButton_OK"), Qt::LeftButton);
             }}));
        QTRY_VERIFY(DeviceList()->isVisible());
        ClickRow(strGroup);
        CUICameraShowMainWidget* pLive =
            Client()->findChild<CUIVideoShowMainWidget*>("widget_videoshowmain")->GetCameraShowMain();
        QTRY_VERIFY(pLive->isVisible() && pLive->GetCells().size() == 2);
        Visit("live view group", pLive);
        QTest::mouseClick(globalRequireChild<QPushButton>(pLive, "pushButton_groupclose"), Qt::LeftButton);
        QTRY_VERIFY(!pLive->isVisible());
    }

    void accountPopup() {
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(Child<QWidget>("label_photo"), Qt::LeftButton); }, {[this](QWidget* pModal) {
                auto* pPopup = qobject_cast<CUIUserInfoShow*>(pModal);
                QVERIFY(pPopup);
                Visit("account popup", pPopup);
                QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_close"), Qt::LeftButton);
            }}));
    }

    // The page of the camera chosen in the device list.
    void deviceSettings() {
        ClickFrontDoor();
        QTest::mouseClick(Child<QPushButton>("pushButton_deviceset"), Qt::LeftButton);
        Visit("device settings", Child<QWidget>("page_deviceinfo"));
    }

    void cloudStorageList() {
        QTest::mouseClick(Child<QPushButton>("pushButton_cloudstoragelist"), Qt::LeftButton);
        Visit("cloud storage list", Child<QWidget>("page_cloudstoragelist"));
    }

    void alertsFilterAndClip() {
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
        QTRY_COMPARE_WITH_TIMEOUT(globalRequireChild<QStackedWidget>(pPage, "stackedWidget")->currentIndex(),
                                  DEF_ALERTMSGLIST_PAGE_LIST, 20000);

        QTest::mouseClick(globalRequireChild<QPushButton>(pPage, "pushButton_alertMsgListFilter"), Qt::LeftButton);
        CUIAlertMsgListFilterSet* pPopup = pPage->GetFilterPopup();
        QVERIFY(pPopup);
        QTRY_VERIFY(pPopup->isVisible());
        Visit("alert filter popup", pPopup);
        QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_close"), Qt::LeftButton);
        QTRY_VERIFY(!pPopup->isVisible());

        QVERIFY(globalClickFirstAlertWithClip(pPage->GetListView(), pPage->GetModel()));
        Visit("alert clip", Child<CUIVideoShowAlertMsg>("widget_alertMsgVideo"));
        QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
        QTRY_VERIFY(DeviceList()->isVisible());
    }

    // The plan shop's pages: the products, with a card for every camera; the order and the purchase,
    // which name the camera.
    void cloudStorageBuy() {
        globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)
            ->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        auto* pBuy = dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
        QVERIFY(pBuy);
        CUICloudStorageBuyProducts* pProducts = pBuy->ProductsPage();
        QTRY_VERIFY_WITH_TIMEOUT(pProducts->isVisible() && !pProducts->GetPriceItems().isEmpty(), 15000);
        Visit("cloud storage products", pProducts);

        QTest::mousePress(pProducts->GetPriceItems().first(), Qt::LeftButton);
        globalRequireChild<QCheckBox>(pProducts, "checkBox")->click();
        QTest::mouseClick(globalRequireChild<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton);
        CUICloudStorageBuyProductConfirm* pConfirm = pBuy->OrderConfirmPage();
        QTRY_VERIFY_WITH_TIMEOUT(pConfirm->isVisible() && !pConfirm->GetOrderInfo().order_code.isEmpty(), 15000);
        Visit("order confirmation", pConfirm);

        // The phone pays through the code's address; then "paid".
        const QString strOrderCode = pConfirm->GetOrderInfo().order_code;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(globalRequireChild<QPushButton>(pConfirm, "pushButton_pay"), Qt::LeftButton); },
            {[&](QWidget* pModal) {
                auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal);
                QVERIFY(pQR);
                const QString strUnpaid = m_client.m_sim.PayLikePhone(
                    globalTestDecodeQRCode(pQR->GetQRCodeArea()->grab().toImage()), strOrderCode);
                QVERIFY2(strUnpaid.isEmpty(), qPrintable(strUnpaid));
                QTest::mouseClick(globalRequireChild<QPushButton>(pQR, "pushButton_haspayed"), Qt::LeftButton);
            }},
            15000));
        QTRY_VERIFY_WITH_TIMEOUT(pBuy->SuccessPage()->isVisible(), 15000);
        Visit("purchase", pBuy->SuccessPage());
    }

    // Last: what the pages above found.
    void noLabelReadsMarkup() { QVERIFY2(m_listRich.isEmpty(), qPrintable(m_listRich.join("; "))); }
};

QTEST_MAIN(TestOutsideTextE2E)
#include "tst_outsidetext_e2e.moc"
