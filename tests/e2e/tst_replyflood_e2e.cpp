// Lists a service floods, end to end: the real main window under X against the simulated service, signed in
// by typing the demo account. A sign-in whose advert list names 15 000 adverts fetches one picture per slot
// and shows the last advert the list names for each; a sign-in whose device list names 20 000 cameras lists
// the first cameras up to the client's bound and asks for the connection data of those only, whether the
// user refreshes the list or signs out while the data come. In both the window answers a click once the page
// shows its result, the service sees no more requests than the client keeps, the resident memory grows within
// a bound, and a second account signed in afterwards sees only its own.

#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "E2EClient.h"
#include "HttpIdle.h"
#include "ListWidgetShowDeviceList.h"
#include "LogicDeviceList.h"
#include "PBaseCameraStateMgr.h"
#include "ResidentMemory.h"
#include "UIADWidgets.h"
#include "UIQZLogin.h"
#include "UISetDeviceList.h"
#include "cache/ADSImageCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kDemoUserId = 1000001;
const char* const kSecondEmail = "second@lumadesk.test";
const char* const kSecondPassword = "Second-2026";
const qint64 kSecondUserId = 1000002;
const char* const kAdvertsPath = "/us/v5/app/pc/ads";
const char* const kConnectionDataPath = "/us/v5/raz/device_info";
// The advert pictures the flood points at: the title bar's and the paused video's.
const char* const kTitlePicture = "/media/ads_title.gif";
const char* const kPausePicture = "/media/ads_pause.png";
// Slots the flood fills: the title bar and the paused video (the sign-in popup's is left out: it would wait
// for a click).
const int kFloodedSlots = 2;
// Resident memory a flood may add, a reply parsed and what the client keeps of it; a client that kept the
// whole flood grew by hundreds of MiB.
const qint64 kAdvertGrowthKiB = 64 * 1024;
const qint64 kDeviceGrowthKiB = 128 * 1024;
// Long enough for the client's bounded follow-up requests on a busy machine.
const int kIdleWaitMs = 120000;

QString Day(int iDays) {
    return QDateTime::currentDateTime().addDays(iDays).toString("yyyy-MM-dd hh:mm:ss");
}

}  // namespace

class TestReplyFloodE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    QJsonValue m_devices;

    CUISetDeviceList* Page() { return globalRequireLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    QStringList RowNames() {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) {
            names << Page()->RowOf(List()->item(i))->GetName();
        }
        return names;
    }

    // The advert list the service sends: iCount adverts taking turns at the title bar and the paused video,
    // each with a picture address of its own.
    QJsonObject FloodOfAdverts(int iCount) {
        QJsonArray ads;
        for (int i = 0; i < iCount; ++i) {
            const bool bTitle = i % 2 == 0;
            ads.append(QJsonObject{
                {"id", 50000 + i},
                {"position", bTitle ? 2 : 3},
                {"imgUrl", QString("%1%2?n=%3").arg(m_sim.Origin(), bTitle ? kTitlePicture : kPausePicture).arg(i)},
                {"adsUrl", QString("https://store.lumadesk.test/flood?n=%1").arg(i)},
                {"startDate", Day(-1)},
                {"expireDate", Day(1)}});
        }
        return QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ads", ads}}}};
    }

    // The fixture's cameras of the demo account, then iCount more of that account, without connection data.
    QJsonArray FloodOfCameras(int iCount) {
        QJsonArray devices = m_devices.toArray();
        for (int i = 0; i < iCount; ++i) {
            devices.append(QJsonObject{{"userid", kDemoUserId},
                                       {"uid", QString("RAZ-%1-FLOOD").arg(200000 + i)},
                                       {"name", QString("Flood %1").arg(i)},
                                       {"model", "12"},
                                       {"category", 0}});
        }
        return devices;
    }

    // A click on the side bar's alert button shows the alert list, and one on the device button the device
    // list again: the window answers.
    void WindowAnswersClicks() {
        auto* pPanel = globalRequireLoginChild<QStackedWidget>(m_pClient, "stackedWidget_set");
        QWidget* pDevices = pPanel->currentWidget();
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_alertMsgList"), Qt::LeftButton);
        QTRY_VERIFY(pPanel->currentWidget() != pDevices);
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_devicelist"), Qt::LeftButton);
        QTRY_VERIFY(pPanel->currentWidget() == pDevices);
    }

    void SignOut() {
        m_pClient->Logout();
        globalRequireLoginChild<CUIQZLogin>(m_pClient, "page_login")->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }

    // Signs the second account in: it has no cameras, so its page is the empty one, and nothing of the demo
    // account's cameras is left.
    void SecondAccountSeesItsOwn() {
        SignOut();
        QVERIFY(globalSignInE2E(m_pClient, kSecondEmail, kSecondPassword, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), DEF_DEVICELIST_LOAD_STATE_EMPTY, 30000);
        QCOMPARE(List()->count(), 0);
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetDeviceMap().empty());
        QVERIFY(!CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID("RAZ-200000-FLOOD"));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        accounts.append(globalSecondSimAccount(accounts, kSecondUserId, kSecondEmail, kSecondPassword));
        QVERIFY(m_sim.SetSection("accounts", accounts));
        QVERIFY(m_sim.DropSignInAdvert());
        m_devices = m_sim.Section("devices");
        QVERIFY(!m_sim.WriteClientConfig(15000).isEmpty());
        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
        // A first sign-in builds the main frame, so that what a flood adds is measured alone.
        QVERIFY(globalSignInE2E(m_pClient, kSimEmail, kSimPassword, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), DEF_DEVICELIST_LOAD_STATE_LIST, 30000);
        QVERIFY(globalWaitHttpIdle(30000));
        SignOut();
    }

    void cleanupTestCase() {
        globalStopE2EClient(m_pClient);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    // Each test starts signed out with the fixture's cameras.
    void cleanup() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.SetSection("devices", m_devices));
        QVERIFY(globalWaitHttpIdle(kIdleWaitMs));
        if (m_pClient->IsMainPage() == 1) {
            SignOut();
        }
    }

    void floodOfAdvertsFetchesOnePicturePerSlot() {
        const int iAdverts = 15000;
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kAdvertsPath}, {"json", FloodOfAdverts(iAdverts)}, {"count", 1}}));
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        QVERIFY(globalSignInE2E(m_pClient, kSimEmail, kSimPassword, 30000));

        // The title bar shows the last title advert of the list, and the paused video's last one is ready.
        const QString strLastTitle = QString("https://store.lumadesk.test/flood?n=%1").arg(iAdverts - 2);
        auto* pTitle = globalRequireLoginChild<CUIADMainTitle>(m_pClient, "widget_AD");
        QTRY_COMPARE_WITH_TIMEOUT(pTitle->GetLink(), strLastTitle, 30000);
        QVERIFY(!pTitle->isHidden());
        STRU_QZLOGIC_ADS_IMAGE_INFO pause;
        QTRY_VERIFY_WITH_TIMEOUT(CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_VIDEOPAUSE, pause) &&
                                     pause.id == 50000 + iAdverts - 1,
                                 30000);
        WindowAnswersClicks();

        const bool bIdle = globalWaitHttpIdle(kIdleWaitMs);
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        const int iPictures = m_sim.Requests(kTitlePicture).size() + m_sim.Requests(kPausePicture).size();
        QVERIFY2(iPictures <= kFloodedSlots, qPrintable(QString("%1 advert pictures fetched").arg(iPictures)));
        QVERIFY2(i64GrowthKiB < kAdvertGrowthKiB, qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
        QVERIFY(bIdle);
        SecondAccountSeesItsOwn();
    }

    // Signed in with the flood, the user stays until the connection data have come and refreshes the list, or
    // signs out while they come.
    void floodOfCamerasIsBounded_data() {
        QTest::addColumn<bool>("signOutAtOnce");
        QTest::newRow("stays and refreshes") << false;
        QTest::newRow("signs out at once") << true;
    }
    void floodOfCamerasIsBounded() {
        QFETCH(bool, signOutAtOnce);
        const int iFlood = 20000;
        QVERIFY(m_sim.SetSection("devices", FloodOfCameras(iFlood)));
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        QVERIFY(globalSignInE2E(m_pClient, kSimEmail, kSimPassword, 30000));

        // The page lists the first cameras of the service's list up to the bound, the fixture's among them.
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), DEF_DEVICELIST_LOAD_STATE_LIST, 60000);
        if (signOutAtOnce) {
            SignOut();
        } else {
            WindowAnswersClicks();
        }
        const bool bIdle = globalWaitHttpIdle(kIdleWaitMs);
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        const int iAsked = m_sim.Requests(kConnectionDataPath).size();
        QVERIFY2(iAsked <= CLogicDeviceList::kMaxDevices,
                 qPrintable(QString("connection data asked for %1 cameras").arg(iAsked)));
        QVERIFY2(i64GrowthKiB < kDeviceGrowthKiB, qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
        QVERIFY(bIdle);
        if (signOutAtOnce) {
            SecondAccountSeesItsOwn();
            return;
        }
        QStringList names = RowNames();
        QCOMPARE(names.size(), CLogicDeviceList::kMaxDevices);
        for (const QJsonValue& device : m_devices.toArray()) {
            QVERIFY2(names.contains(device["name"].toString()), qPrintable(device["name"].toString()));
        }
        QVERIFY(!names.contains(QString("Flood %1").arg(CLogicDeviceList::kMaxDevices)));

        // A refresh lists the same cameras and asks again for none of them.
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/devices/list").size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), DEF_DEVICELIST_LOAD_STATE_LIST, 60000);
        QVERIFY(globalWaitHttpIdle(kIdleWaitMs));
        QCOMPARE(RowNames(), names);
        QCOMPARE(m_sim.Requests(kConnectionDataPath).size(), iAsked);
        SecondAccountSeesItsOwn();
    }
};

QTEST_MAIN(TestReplyFloodE2E)
#include "tst_replyflood_e2e.moc"
