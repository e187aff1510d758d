// The cloud-storage device page offscreen with recording doubles of the purchase logic (id 23), the cloud
// playback logic, the video area, the device list, the camera-show manager and the desktop shell: the
// request cycle, tiles from devices x periods, the expiry marks at their boundaries, the loading dots, the
// empty page against the list with only its two buttons, tile clicks, Buy, Read me and the selection
// operations of the interface.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

#include "CloudBuyDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "StartupGlobals.h"
#include "UIMainFrameCloudStorageList.h"
#include "session/QZUserInfoMgr.h"

namespace {

qint64 g_i64Now = 0;
qint64 testClock() {
    return g_i64Now;
}

const qint64 kDay = 24 * 3600;

// The playback logic with a current camera.
class CPlaybackWithCamera : public CRecordingCloudPlayback {
public:
    using CRecordingCloudPlayback::CRecordingCloudPlayback;
    STRU_DEVICE_INFO GetDeviceInfo() override { return m_device; }
    STRU_DEVICE_INFO m_device;
};

// The frame-image logic with a dark tile picture, so that the white names show.
class CDarkFrames : public CRecordingFrameImages {
public:
    using CRecordingFrameImages::CRecordingFrameImages;
    QImage GetGroupBkImg(int) override {
        QImage image(174, 98, QImage::Format_RGB32);
        image.fill(QColor(70, 80, 90));
        return image;
    }
};

STRU_DEVICE_INFO device(const QString& strUid, const QString& strName, bool bPin = false) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.did = strUid;
    info.name = strName;
    info.hasPincode = bPin;
    return info;
}

STRU_CLOUDSTORAGE_SERVICE_PERIOD periodEnding(qint64 i64EndSeconds) {
    STRU_CLOUDSTORAGE_SERVICE_PERIOD period;
    period.start = QDateTime::fromSecsSinceEpoch(g_i64Now / 1000 - 30 * kDay);
    period.end = QDateTime::fromSecsSinceEpoch(i64EndSeconds);
    return period;
}

}  // namespace

class TestUIMainFrameCloudStorageList : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingBuyLogic* m_pBuy = nullptr;
    CPlaybackWithCamera* m_pPlayback = nullptr;
    CRecordingVideoShowMain* m_pArea = nullptr;
    CRecordingUIDeviceList* m_pDeviceList = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CDarkFrames* m_pFrames = nullptr;
    CUIMainFrameCloudStorageList* m_pPage = nullptr;

    // Runs the request cycle to the tiles of the given devices and periods.
    void load(const QList<STRU_DEVICE_INFO>& devices, const typeCloudStorageServicePeriodMap& periods) {
        m_pPage->RefreshList();
        m_pPage->OnCloudDevicesResult(true, devices);
        m_pPage->OnCloudStatsResult(true, periods);
        m_log.clear();
    }
    CUIMainFrameCloudStorageListItemShow* tile(const QString& strUid) {
        for (CUIMainFrameCloudStorageListItemShow* pTile : m_pPage->Tiles()) {
            if (pTile->GetDevice().uid == strUid) {
                return pTile;
            }
        }
        return nullptr;
    }
    typeCloudStorageServicePeriodMap twoPlans() {
        typeCloudStorageServicePeriodMap map;
        map["UID-A"] = periodEnding(g_i64Now / 1000 + 100 * kDay);
        map["UID-B"] = periodEnding(g_i64Now / 1000 + 100 * kDay);
        return map;
    }
    QList<STRU_DEVICE_INFO> twoDevices() { return {device("UID-A", "Garden"), device("UID-B", "Hall")}; }

private slots:
    void initTestCase() {
        g_i64Now = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
        globalSetClockFunc(&testClock);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pBuy = new CRecordingBuyLogic(&m_log);
        m_pPlayback = new CPlaybackWithCamera(&m_log);
        m_pArea = new CRecordingVideoShowMain(&m_log);
        m_pDeviceList = new CRecordingUIDeviceList(&m_log);
        m_pShows = new CRecordingCameraShowMgr(&m_log);
        m_pFrames = new CDarkFrames(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP, m_pBuy);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pPlayback);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pDeviceList);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pFrames);
        globalSetCameraShowMgr(m_pShows);
        // The account has one camera of its own.
        typeDeviceInfoMap devices;
        devices["UID-A"] = device("UID-A", "Garden");
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    void cleanupTestCase() {
        globalSetCameraShowMgr(nullptr);
        globalSetClockFunc(nullptr);
        delete m_pRegistry;
        delete m_pBuy;
        delete m_pPlayback;
        delete m_pArea;
        delete m_pDeviceList;
        delete m_pShows;
        delete m_pFrames;
    }
    void init() {
        m_pPage = new CUIMainFrameCloudStorageList;
        m_pPage->resize(280, 600);
        m_pPage->show();
        m_pShows->m_bConfirmLeave = true;
        m_pPlayback->m_device = STRU_DEVICE_INFO();
        globalClearLastAcceptedPinCode();
        m_log.clear();
    }
    void cleanup() { delete m_pPage; }

    // Refresh asks for the devices, their result for the periods of all cameras (requester 0, seq 0);
    // a failure of either shows the failure page.
    void requestCycle_data() {
        QTest::addColumn<bool>("devicesOk");
        QTest::addColumn<bool>("statsOk");
        QTest::addColumn<int>("page");
        QTest::newRow("both answered") << true << true << int(CUIMainFrameCloudStorageList::kPageCloudStorage);
        QTest::newRow("devices failed") << false << true << int(CUIMainFrameCloudStorageList::kPageLoadFail);
        QTest::newRow("periods failed") << true << false << int(CUIMainFrameCloudStorageList::kPageLoadFail);
    }
    void requestCycle() {
        QFETCH(bool, devicesOk);
        QFETCH(bool, statsOk);
        QFETCH(int, page);
        QTest::mouseClick(m_pPage->RefreshButton(), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"devices"});
        QCOMPARE(m_pPage->Stacked()->currentIndex(), int(CUIMainFrameCloudStorageList::kPageLoading));
        m_pPage->OnCloudDevicesResult(devicesOk, twoDevices());
        if (devicesOk) {
            QCOMPARE(m_log, (QStringList{"devices", "stats(0)"}));
            QCOMPARE(m_pBuy->m_iLastSeq, 0);
            m_pPage->OnCloudStatsResult(statsOk, twoPlans());
        }
        QCOMPARE(m_pPage->Stacked()->currentIndex(), page);
    }

    // Tiles come from the devices that have a period, in list order; names are plain text, elided, with
    // the whole name as tool tip; a PIN camera shows the lock.
    void tilesFromDevicesAndPeriods() {
        typeCloudStorageServicePeriodMap periods = twoPlans();
        periods["UID-GONE"] = periods["UID-A"];
        const QString strLong = "<b>Front door</b> camera with a very long name that does not fit";
        m_pPage->OnCloudDevicesResult(
            true, {device("UID-B", "Hall", true), device("UID-NOPLAN", "Attic"), device("UID-A", strLong)});
        m_log.clear();
        m_pPage->OnCloudStatsResult(true, periods);
        // The last frame is asked for the camera without a PIN only.
        QCOMPARE(m_log, QStringList{"RequestBkImg(2,UID-A)"});
        const QList<CUIMainFrameCloudStorageListItemShow*> tiles = m_pPage->Tiles();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0]->GetDevice().uid, QString("UID-B"));
        QCOMPARE(tiles[1]->GetDevice().uid, QString("UID-A"));
        QVERIFY(!tiles[0]->PinIcon()->isHidden());
        QVERIFY(tiles[1]->PinIcon()->isHidden());
        QLabel* pName = tiles[1]->NameLabel();
        QCOMPARE(pName->textFormat(), Qt::PlainText);
        QVERIFY2(pName->text().startsWith("<b>Fr"), qPrintable(pName->text()));
        QVERIFY(pName->text().size() < strLong.size());
        QVERIFY(pName->fontMetrics().horizontalAdvance(pName->text()) <= 174);
        // The tooltip shows the whole name as it is written, markup included.
        QTextDocument shownTip;
        shownTip.setHtml(pName->toolTip());
        QCOMPARE(shownTip.toPlainText(), strLong);
        QVERIFY(m_pPage->BuyButton() && m_pPage->ReadMeButton());
        QCOMPARE(m_pPage->BuyButton()->size(), QSize(178, 40));
        QCOMPARE(m_pPage->BuyButton()->text(), QString("lang_keyword_cloudstoragebuycloudstoragelisttip"));
        // Rebuilding replaces the tiles and buttons.
        load(twoDevices(), twoPlans());
        QCOMPARE(m_pPage->Tiles().size(), 2);
        QCOMPARE(m_pPage->findChildren<QPushButton*>("CUIMainFrameCloudStorageListItemShowBtn").size(), 2);
        globalSaveTestWidgetShot(m_pPage, "cloud-device-page");
    }

    void expireMarks_data() {
        QTest::addColumn<qint64>("endFromNow");
        QTest::addColumn<int>("mark");
        QTest::newRow("10 days - 1 s") << 10 * kDay - 1 << int(CUIMainFrameCloudStorageListItemShow::kMarkWillExpire);
        QTest::newRow("exactly 10 days") << 10 * kDay << int(CUIMainFrameCloudStorageListItemShow::kMarkNone);
        QTest::newRow("now") << qint64(0) << int(CUIMainFrameCloudStorageListItemShow::kMarkExpired);
        QTest::newRow("a day ago") << -kDay << int(CUIMainFrameCloudStorageListItemShow::kMarkExpired);
        QTest::newRow("1 s left") << qint64(1) << int(CUIMainFrameCloudStorageListItemShow::kMarkWillExpire);
    }
    void expireMarks() {
        QFETCH(qint64, endFromNow);
        QFETCH(int, mark);
        typeCloudStorageServicePeriodMap periods;
        periods["UID-A"] = periodEnding(g_i64Now / 1000 + endFromNow);
        load({device("UID-A", "Garden")}, periods);
        QCOMPARE(tile("UID-A")->ExpireMark(), mark);
    }

    // The dots run while the loading page shows, image 1 moving right each tick, and Refresh is disabled
    // meanwhile.
    void loadingDots() {
        QVERIFY(m_pPage->RefreshButton()->isEnabled());
        m_pPage->RefreshList();
        QVERIFY(!m_pPage->RefreshButton()->isEnabled());
        QCOMPARE(m_pPage->DotImages(), (QList<int>{1, 2, 3}));
        QTRY_COMPARE(m_pPage->DotImages(), (QList<int>{2, 1, 3}));
        QTRY_COMPARE(m_pPage->DotImages(), (QList<int>{3, 2, 1}));
        QTRY_COMPARE(m_pPage->DotImages(), (QList<int>{1, 3, 2}));
        m_pPage->OnCloudDevicesResult(false, {});
        QVERIFY(m_pPage->RefreshButton()->isEnabled());
    }

    // No cloud cameras: the empty page when the account has no device at all, else the list with only the
    // two buttons.
    void emptyAgainstButtonsOnly() {
        load({}, {});
        QCOMPARE(m_pPage->Stacked()->currentIndex(), int(CUIMainFrameCloudStorageList::kPageCloudStorage));
        QVERIFY(m_pPage->Tiles().isEmpty());
        QCOMPARE(m_pPage->findChildren<QPushButton*>("CUIMainFrameCloudStorageListItemShowBtn").size(), 2);
        const typeDeviceInfoMap saved = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
        CQZUserInfoMgr::GetInstance()->ClearDeviceMaps();
        load({}, {});
        QCOMPARE(m_pPage->Stacked()->currentIndex(), int(CUIMainFrameCloudStorageList::kPageEmpty));
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(saved);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }

    // A tile click leaves the live view, starts watching, shows page 3 and selects the device-list row;
    // the PIN kept for that camera is forgotten (another camera's stays). The playing tile again only
    // focuses the PIN entry.
    void tileClick() {
        load(twoDevices(), twoPlans());
        globalSetLastAcceptedPinCode("UID-A", "1234");
        QTest::mouseClick(tile("UID-A"), Qt::LeftButton);
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "CloseAll(1)", "StartWatch(UID-A,0)",
                                     "IUIQZVideoShowMain::SetPage(3)", "SelectItemAndOpen(0,UID-A)"}));
        QCOMPARE(m_pPage->SelectedTile(), tile("UID-A"));
        QVERIFY(tile("UID-A")->IsSelected());
        QCOMPARE(globalGetLastAcceptedPinCode("UID-A"), QString());

        m_pPlayback->m_device = tile("UID-A")->GetDevice();
        m_log.clear();
        QTest::mouseClick(tile("UID-A"), Qt::LeftButton);
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "ILogicCameraShowCloudStorage::FocusPinCode()"}));

        globalSetLastAcceptedPinCode("UID-A", "1234");
        m_log.clear();
        QTest::mouseClick(tile("UID-B"), Qt::LeftButton);
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "CloseAll(1)", "StartWatch(UID-B,0)",
                                     "IUIQZVideoShowMain::SetPage(3)", "SelectItemAndOpen(0,UID-B)"}));
        QVERIFY(!tile("UID-A")->IsSelected());
        QVERIFY(tile("UID-B")->IsSelected());
        QCOMPARE(globalGetLastAcceptedPinCode("UID-A"), QString("1234"));

        // A refused leave changes nothing.
        m_pShows->m_bConfirmLeave = false;
        m_log.clear();
        QTest::mouseClick(tile("UID-A"), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"ConfirmLeaveLiveView()"});
        QVERIFY(tile("UID-B")->IsSelected());
        QVERIFY(!tile("UID-A")->IsSelected());
    }

    // The camera being played back is selected when the tiles are built.
    void playingCameraSelectedOnBuild() {
        m_pPlayback->m_device = device("UID-B", "Hall");
        load(twoDevices(), twoPlans());
        QCOMPARE(m_pPage->SelectedTile(), tile("UID-B"));
        QVERIFY(tile("UID-B")->IsSelected());
    }

    // Buy: leave the live view, close it, unselect, page 4; a refused leave changes nothing.
    void buy() {
        load(twoDevices(), twoPlans());
        m_pPage->SelectDeviceTile("UID-A");
        m_pShows->m_bConfirmLeave = false;
        QTest::mouseClick(m_pPage->BuyButton(), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"ConfirmLeaveLiveView()"});
        QVERIFY(tile("UID-A")->IsSelected());
        m_pShows->m_bConfirmLeave = true;
        m_log.clear();
        QTest::mouseClick(m_pPage->BuyButton(), Qt::LeftButton);
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "CloseAll(1)", "IUIQZVideoShowMain::SetPage(4)"}));
        QVERIFY(!tile("UID-A")->IsSelected());
        QVERIFY(!m_pPage->SelectedTile());
    }

    // Read me opens the configured https address of the cloud web site.
    void readMe() {
        CRecordingShell shell;
        load(twoDevices(), twoPlans());
        QTest::mouseClick(m_pPage->ReadMeButton(), Qt::LeftButton);
        const QUrl expected(CRegionLanguageMgr::GetInstance()->GetCloudWebUrl());
        QCOMPARE(expected.scheme(), QString("https"));
        QCOMPARE(shell.m_listUrls, QList<QUrl>{expected});
    }

    void selectionOperations() {
        load(twoDevices(), twoPlans());
        m_pPage->SelectDeviceTile("UID-B");
        QVERIFY(tile("UID-B")->IsSelected());
        m_pPage->SelectDeviceTile("UID-A");
        QVERIFY(tile("UID-A")->IsSelected());
        QVERIFY(!tile("UID-B")->IsSelected());
        m_pPage->SelectDeviceTile("UID-UNKNOWN");
        QCOMPARE(m_pPage->SelectedTile(), tile("UID-A"));
        m_pPage->ClearSelectedTile();
        QVERIFY(!tile("UID-A")->IsSelected());
        QVERIFY(!m_pPage->SelectedTile());
        QVERIFY(m_log.isEmpty());
    }

    // In English the buy and read-me buttons read English; the page's four texts stay as they are.
    void englishTexts() {
        load(twoDevices(), twoPlans());
        QTranslator english;
        QVERIFY(english.load(":/QM/Resources/qm/EN.qm"));
        QCoreApplication::installTranslator(&english);
        // The language change reaches the page through the event loop.
        QTRY_COMPARE(m_pPage->BuyButton()->text(), QString("Buy cloud storage"));
        const QString strBuy = m_pPage->BuyButton()->text();
        const QString strReadMe = m_pPage->ReadMeButton()->text();
        const QString strTitle = m_pPage->findChild<QLabel*>("label_name")->text();
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(strBuy, QString("Buy cloud storage"));
        QCOMPARE(strReadMe, QString("Read the service terms >"));
        QCOMPARE(strTitle, QString("我的云存储"));
    }

    // RefreshIfShown asks again only while the page is visible.
    void refreshIfShown() {
        m_pPage->hide();
        m_pPage->RefreshIfShown("UID-A");
        QVERIFY(m_log.isEmpty());
        m_pPage->show();
        m_pPage->RefreshIfShown("UID-A");
        QCOMPARE(m_log, QStringList{"devices"});
    }
};

QTEST_MAIN(TestUIMainFrameCloudStorageList)
#include "tst_uimainframecloudstoragelist.moc"
