// The analytics catalogue against the simulated service's sink: one row per entry the server knows, from
// what the user or a peer does to the component that reports it, to the exact entry that arrives ("c"
// spelt as the reports expect it, "t", and the member names besides "c", "t" and "ts"). The names are
// written out here, not taken from the client's constants, so a misspelt constant fails its row. Each row
// drives the component that sends its entry, so an entry that its component no longer sends fails its
// row: the camera tiles through the real camera-state and camera-show managers over a recording engine
// (the engine's reports fed as its threads would), the pan-tilt pad, the SD-card time line, the adverts,
// the alert list and the video area, the main frame, the cloud device, purchase and playback pages (the
// service's replies handed to them), and a real cloud download. The session's entries (start, exit,
// sign-in, the two pages, the device list's load) are driven by the whole client in the end-to-end
// analytics test; their rows here call the manager and the tracker for the spelling and the members.
#include <QApplication>
#include <QDateTime>
#include <QtTest>

#include <functional>
#include <thread>

#include <QPushButton>
#include <QTemporaryDir>

#include "../camerasession/RecordingPBase.h"
#include "AlertMsgListView.h"
#include "AnalyticsSink.h"
#include "CameraShowDoubles.h"
#include "CameraShowLogicCloudStorage.h"
#include "CameraShowLogicOne.h"
#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CameraShowSDCardControl.h"
#include "CloudBuyDoubles.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageDownloadMgr.h"
#include "DAEventNames.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "KeptAdvert.h"
#include "LiveViewTileFactory.h"
#include "LogicCameraShowCloudStorage.h"
#include "LogicCameraShowOneDouble.h"
#include "LumadeskDA.h"
#include "ModalDialogs.h"
#include "PBFrame.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "SimSession.h"
#include "UIADWidgets.h"
#include "UICameraPTZDirection.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIMainFrameCloudStorageList.h"
#include "UIQZMainFrame.h"
#include "UISetDeviceList.h"
#include "UIVideoShowMainWidget.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {
qint64 s_i64Now = 0;
qint64 FakeClock() {
    return s_i64Now;
}

CQZClientDAMgr* Mgr() {
    return CQZClientDAMgr::Instance();
}
CLumadeskDA* Tracker() {
    return CLumadeskDA::Instance();
}

typedef std::function<void()> typeAction;
// How the entry leaves: a request of its own, or inside the one-minute batch.
enum EWay { eOwn, eBatch };

const QString kDevice = QStringLiteral("RAZ-1");
// A camera of the simulated service with cloud recordings of yesterday, 12:00:00 to 12:01:00.
const QString kCloudCamera = QStringLiteral("RAZ-100001-DEMOA");
}  // namespace

Q_DECLARE_METATYPE(typeAction)

class TestDACatalogue : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingPBase m_engine;
    int m_iStartsAnswered = 0;  // video starts of the engine's that were answered
    CPBaseCameraStateMgr* m_pStates = nullptr;
    CCameraShowMgr* m_pShows = nullptr;
    CRecordingTileFactory m_tiles;
    QStringList m_listCalls;
    CRecordingLiveView* m_pLiveView = nullptr;
    CRecordingVideoShowMain* m_pArea = nullptr;
    CRecordingBuyLogic* m_pBuyLogic = nullptr;
    CRecordingShell m_shell;
    CRecordingUIMainFrame m_frame;
    CRecordingLogicAlertMsg m_alerts;
    CRecordingFrameImages m_frameImages;
    CLogicCameraShowCloudStorage* m_pCloudHttp = nullptr;
    QTemporaryDir m_downloadFolder;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_listCovered;
    CUIVideoShowMainWidget* m_pVideoArea = nullptr;
    CCameraShowOne* m_pSingleView = nullptr;
    STRU_PBASE_CAMERA_STATE m_singleViewState;
    STRU_CAMERASHOW_ITEM m_padItem;

    // An alert of the camera opened from the alert list (the page marks it watched and opens the clip
    // viewer), then the video area leaves its alert page: the summary of the visit goes out.
    void WatchAlertAndLeave() {
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        CUIMainFrameAlertMsgList page;
        page.InitListView();
        page.resize(195, 579);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ShowAlertPage();
        page.OnRefreshFinished(false, QDate::currentDate());
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        alert.deviceId = kDevice;
        alert.time = 100;
        alert.type = 1;
        alert.videoExpire = 2000000000u;
        page.OnGetAllAlertMsgResult({alert});
        CAlertMsgListView* pList = page.GetListView();
        QCOMPARE(page.GetModel()->rowCount(), 1);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualRect(page.GetModel()->index(0)).center());
        QVERIFY(m_listCalls.contains(QStringLiteral("IUIQZVideoShowMain::SetPage(2)")));
        m_pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_ALERTMSG);
        m_pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    QPushButton* SingleViewButton(const char* szName) {
        return m_pSingleView->findChild<QPushButton*>(QLatin1String(szName));
    }

    // The camera shown in the single view, its tile connecting; false when the manager made no tile.
    bool ShowCamera(STRU_CAMERASHOW_ITEM* pItem = nullptr) {
        m_pShows->ShowOneCamera(kDevice, false);
        STRU_CAMERASHOW_ITEM item;
        if (!m_pShows->GetCameraShowItem(kDevice, item) || !item.m_pLogicOne) {
            return false;
        }
        if (pItem) {
            *pItem = item;
        }
        return true;
    }
    int TileState() {
        STRU_CAMERASHOW_ITEM item;
        return m_pShows->GetCameraShowItem(kDevice, item) && item.m_pLogicOne ? item.m_pLogicOne->GetState() : -1;
    }
    // The engine's good answers to the video starts it was asked for have reached the tile (a start made while
    // another was unanswered has an answer of its own): the camera is watched.
    bool EngineVideoStarted() {
        const int iStarts = int(m_engine.Calls().filter(QRegularExpression("^start(Live)?Video\\(")).size());
        do {
            m_pStates->OnResultCallAPI(kDevice, DEF_PBASE_API_START_VIDEO, 0);
        } while (++m_iStartsAnswered < iStarts);
        return QTest::qWaitFor([] { return Tracker()->OpenEventNames().contains("CameraWatchDuration"); });
    }
    // The engine reports the started stream and hands over its first picture, from a thread of its own as a
    // decode thread does; the tile plays.
    bool EngineFirstPicture() {
        m_pStates->onCameraState(kDevice.toStdString(), pbase::PB_CAMERA_STATE_VIDEO_STARTED);
        if (!QTest::qWaitFor([this] { return TileState() == enum_camerashow_state_reconnecting; })) {
            return false;
        }
        std::thread([this] {
            std::string picture(64 * 36 * 3 / 2, '\x80');
            pbase::PBMediaFrame frame(kDevice.toStdString(), picture.data(), static_cast<int>(picture.size()));
            frame.width = 64;
            frame.height = 36;
            frame.sessionCount = 1;
            frame.isLive = true;
            m_pStates->onVideoFrameReadyForRender(&frame);
        }).join();
        // The tile is at 6 at once; the report of the first picture follows on the main thread.
        return QTest::qWaitFor([this] {
            return TileState() == enum_camerashow_state_playing && m_tiles.One() &&
                   !m_tiles.One()->m_listCalls.filter("SetCameraInfoTexts(").isEmpty();
        });
    }
    // The engine finds the camera switched off.
    bool EngineCameraOff() {
        m_pStates->SetIsCameraOff(kDevice, true);
        return QTest::qWaitFor([this] { return TileState() == enum_camerashow_state_cameraoff; });
    }
    // The single view in SD-card playback: the camera has a card with recordings of today.
    bool SDCardMode(const STRU_CAMERASHOW_ITEM& item) {
        CRecordingVideoShowOne* pView = m_tiles.One();
        if (!pView) {
            return false;
        }
        item.m_pCallBack->OnSetTFStat(2);
        pView->m_bSDEmpty = false;
        pView->m_startTime = QDateTime::fromMSecsSinceEpoch(s_i64Now).addSecs(-600);
        item.m_pLogicOne->SetSDCardMode(true);
        STRU_CAMERASHOW_SINGLE_VIEW_INFO info;
        return m_pShows->GetShownSingleViewInfo(&info) && info.iPlayMode == 1;
    }

    // A purchase page that got its plans and the cloud periods and shows the products.
    CUICloudStorageBuy* BuyPage() {
        auto* pBuy = new CUICloudStorageBuy;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, pBuy);
        pBuy->show();
        STRU_CLOUDSTORAGEBUY_PRODUCT plan;
        plan.product_id = "104";
        plan.product_subtype = "30";
        plan.service_time = "3";
        plan.product_price = 1599;
        typeCloudStorageBuyProductMap plans;
        plans[30][3] = plan;
        pBuy->OnProductsResult(true, plans, m_pBuyLogic->m_iLastSeq);
        typeCloudStorageServicePeriodMap periods;
        periods[kDevice] = STRU_CLOUDSTORAGE_SERVICE_PERIOD{QDateTime::fromMSecsSinceEpoch(s_i64Now).addDays(-10),
                                                            QDateTime::fromMSecsSinceEpoch(s_i64Now).addDays(20)};
        pBuy->OnStatsResult(true, periods, m_pBuyLogic->m_iLastSeq);
        return pBuy;
    }
    // The service's answer to an order the purchase page generated; the message boxes it opens are answered.
    void GenerateOrderAnswered(CUICloudStorageBuy* pBuy, int iResult, int iMode,
                               const QList<typeModalHandler>& listAnswers) {
        pBuy->GenerateOrder(kDevice, 30, 3);
        STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
        order.order_code = "O-1";
        QVERIFY(globalWithModalDialogs(
            [&] { pBuy->OnGenerateOrderResult(iResult, order, iMode, kDevice, m_pBuyLogic->m_iLastSeq); },
            listAnswers));
    }

    // Every entry of every request once all the manager's requests and the tracker's flushed ones were
    // answered.
    QJsonArray AllEntries() {
        // A request still unanswered after the wait is missing from the sink's answer and fails its check.
        (void)QTest::qWaitFor([] { return Mgr()->GetUnansweredCount() == 0 && Tracker()->PendingCount() == 0; },
                              10000);
        QJsonArray entries;
        for (const QJsonValue& record : SinkRecords(m_sim)) {
            for (const QJsonValue& entry : record.toObject()["data"].toObject()["data"].toArray()) {
                entries.append(entry);
            }
        }
        return entries;
    }
    // The last entry of that name at the sink, or an empty object.
    QJsonObject SinkEntryNamed(const QString& strName) {
        QJsonObject found;
        for (const QJsonValue& value : AllEntries()) {
            if (value.toObject()["c"].toString() == strName) {
                found = value.toObject();
            }
        }
        return found;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const STRU_USER_INFO user = globalUseSimAccount(m_sim);
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        s_i64Now = QDateTime::currentMSecsSinceEpoch();
        globalSetClockFunc(&FakeClock);
        globalSetTimerScale(1000);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLiveView = new CRecordingLiveView(&m_listCalls);
        m_pArea = new CRecordingVideoShowMain(&m_listCalls);
        m_pBuyLogic = new CRecordingBuyLogic(&m_listCalls);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveView);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP, m_pBuyLogic);
        m_pCloudHttp = new CLogicCameraShowCloudStorage;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pCloudHttp);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &m_frame);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &m_alerts);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &m_frameImages);
        QVERIFY(m_downloadFolder.isValid());
        globalWriteSetting("CloudStorageVideoSavePath", m_downloadFolder.path());
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
        CCloudStorageDownloadMgr::Instance()->LoadUserDownloads(user.userid);
        m_pStates = CPBaseCameraStateMgr::CreateInstance(&m_engine);
        m_pShows = CCameraShowMgr::GetInstance();
        STRU_DEVICE_INFO device;
        device.uid = kDevice;
        device.did = kDevice;
        device.name = kDevice;
        device.credential = QStringLiteral("Cam-2026");
        device.model = QStringLiteral("7");
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{kDevice, device}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        m_pStates->UpdateDeviceList();
        m_engine.m_setConnected.insert(kDevice);
        m_pVideoArea = new CUIVideoShowMainWidget;
        CLiveViewTileFactory factory;
        m_pSingleView = dynamic_cast<CCameraShowOne*>(factory.CreateSingleView(nullptr));
        QVERIFY(m_pSingleView);
        m_singleViewState.m_strDeviceID = kDevice;
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIOne = m_pSingleView;
        item.m_pPBaseCameraStateCur = &m_singleViewState;
        item.m_bSingle = true;
        item.m_stDeviceInfo = device;
        m_pSingleView->SetCameraShowItem(item);
        m_pSingleView->SetDeviceInfo(device);
        m_padItem.m_pPBaseCameraStateCur = &m_singleViewState;
        m_padItem.m_stDeviceInfo = device;
        m_padItem.m_bSingle = true;
    }
    void cleanupTestCase() {
        CCloudStorageDownloadMgr::Instance()->SaveAndStopAll();
        m_pShows->CloseAll(false);
        delete m_pSingleView;
        delete m_pVideoArea;
        m_pShows->SetTileFactory(nullptr);
        m_pStates->UnInit();
        delete m_pRegistry;
        delete m_pCloudHttp;
        delete m_pBuyLogic;
        delete m_pArea;
        delete m_pLiveView;
        CADSImageCache::GetInstance()->Clear();
        globalSetClockFunc(nullptr);
        globalSetTimerScale(1);
    }
    void init() {
        // The live area and the main frame install their own tile widgets: the tiles here are the
        // recording ones.
        m_pShows->SetTileFactory(&m_tiles);
        m_listCalls.clear();
        Mgr()->ResetForTest();
        CLumadeskDA::ResetPageHomeSentForTest();
        Tracker()->FlushAllEvents();
        Tracker()->WaitForPendingRequests();
        AllEntries();
        QVERIFY(ClearSink(m_sim));
    }
    void cleanup() {
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY, nullptr);
        m_pShows->CloseAll(false);
        m_pLiveView->m_bFullScreen = false;
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        CADSImageCache::GetInstance()->Clear();
    }

    void entry_data() {
        QTest::addColumn<typeAction>("action");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QStringList>("members");
        auto row = [](const char* szName, int iWay, const char* szT, const QStringList& listMembers,
                      typeAction action) {
            QTest::newRow(szName) << action << iWay << QString::fromLatin1(szT) << listMembers;
        };
        const QStringList v{"v"};
        const QStringList vr{"result", "v"};
        const QStringList r{"result"};
        const QStringList none;
        // The real client drives these in tests/e2e/tst_analytics_e2e.cpp; here their spelling and members.
        row("StayOnTopTime", eOwn, "n", vr, [] {
            Tracker()->StartStayOnTopTime();
            s_i64Now += 500;
            Tracker()->FlushAllEvents();
        });
        row("PageOpen_HideLoginPage", eOwn, "n", vr, [] {
            Tracker()->StartLoginPageTime();
            s_i64Now += 500;
            Tracker()->EndLoginPageTime();
        });
        row("PageOpen_HideHomePage", eOwn, "n", vr, [] {
            Tracker()->StartHomePageTime();
            s_i64Now += 500;
            Tracker()->EndHomePageTime();
        });
        row("PageHome", eOwn, "e", r, [] {
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
            Tracker()->SendPageHomeOnce();
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        });
        row("AppLaunch", eOwn, "e", none, [] { Mgr()->SendAppLaunch(); });
        row("AppExit", eOwn, "n", v, [] {
            Mgr()->SendAppLaunch();
            s_i64Now += 2000;
            Mgr()->SendAppExit(false);
        });
        row("PCSystemInfo", eOwn, "e", {"CPU", "Mem", "result"}, [] { Mgr()->SendPCSystemInfo(); });
        row("ShowLoginPage", eOwn, "e", none, [] { Mgr()->SendShowLoginPage(); });
        row("HideLoginPage", eOwn, "n", v, [] {
            Mgr()->SendShowLoginPage();
            s_i64Now += 2000;
            Mgr()->SendHideLoginPage(false);
        });
        row("ShowHomePage", eOwn, "e", none, [] { Mgr()->SendShowHomePage(); });
        row("HideHomePage", eOwn, "n", v, [] {
            Mgr()->SendShowHomePage();
            s_i64Now += 2000;
            Mgr()->SendHideHomePage(false);
        });
        row("LoginResult", eOwn, "e", {"error", "logintype", "result"}, [] { Mgr()->SendLoginResult(1, 1, "20261"); });
        row("GetDeviceListHttp", eOwn, "e", {"devicetype", "error", "result"},
            [] { Mgr()->SendGetDeviceListHttp("qz", false, "-1"); });
        row("UserDeviceList", eOwn, "e", {"result", "share", "type"}, [] { Mgr()->SendUserDeviceList(); });
        row("CloudStorageDeviceList", eOwn, "e", {"result", "state", "type"}, [] {
            STRU_DEVICE_INFO device;
            device.uid = kDevice;
            Mgr()->SendCloudStorageDeviceList({device},
                                              {{kDevice, QDateTime::fromMSecsSinceEpoch(s_i64Now).addDays(3)}});
        });
        row("UserCameraGroupCount", eOwn, "e", v, [] { Mgr()->SendUserCameraGroupCount(2); });

        // A camera's tile in the single view, driven by the engine's reports and the user's keys.
        row("CameraViewConnectTime", eOwn, "n", {"model", "result", "v", "way"}, [this] {
            QVERIFY(ShowCamera());
            s_i64Now += 500;
            QVERIFY(EngineFirstPicture());
        });
        row("CameraViewStatus", eOwn, "e", {"result", "way"}, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineCameraOff());
        });
        row("CameraWatchDuration", eOwn, "n", {"model", "result", "v"}, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineVideoStarted());
            s_i64Now += 500;
            m_pShows->CloseAll(false);
        });
        row("VideoPauseReason", eOwn, "e", {"Reason"}, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineFirstPicture());
            m_pShows->OnGlobalKeyEvent(DEF_GLOBAL_KEY_SPACE, 1);
            QCOMPARE(TileState(), int(enum_camerashow_state_pause));
        });
        row("WatchCameraCountDuration", eOwn, "n", {"CameraCount", "v"}, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineFirstPicture());
            s_i64Now += 2000;
            m_pShows->CloseAll(false);
        });
        row("VideoShowDurationDetail", eOwn, "n", {"Alone", "ConnectType", "Resolution", "type", "v"}, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineFirstPicture());
            s_i64Now += 2000;
            m_pShows->CloseAll(false);
        });
        // The cloud playback of a camera, from its start to leaving it.
        row("CloudStorageWatchOnlineTime", eOwn, "n", {"MinDate", "v"}, [] {
            CCameraShowLogicCloudStorage playback;
            STRU_DEVICE_INFO device;
            device.uid = kDevice;
            device.model = QStringLiteral("7");
            playback.StartWatch(device, false);
            s_i64Now += 3000;
            playback.ClearDevice();
        });
        row("CloudStorageDeleteDuration", eOwn, "n", v, [] {
            CCameraShowLogicCloudStorage playback;
            STRU_DEVICE_INFO device;
            device.uid = kDevice;
            device.model = QStringLiteral("7");
            playback.StartWatch(device, false);
            const QDateTime start = QDateTime::fromMSecsSinceEpoch(s_i64Now).addSecs(-3600);
            playback.OnDeleteResult(kDevice, true, start, start.addSecs(120), 120);
        });
        // A range of the service's recordings copied by the download manager, reported once its end check
        // passed.
        row("CloudStorageDownloadDuration", eOwn, "n", v, [] {
            STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
            key.strDeviceID = kCloudCamera;
            key.uiStartTime = uint(QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0)).toSecsSinceEpoch());
            key.uiEndTime = key.uiStartTime + 20;
            CCloudStorageDownloadMgr* pDownloads = CCloudStorageDownloadMgr::Instance();
            QVERIFY(pDownloads->AddDownload(key.strDeviceID, key.uiStartTime, key.uiEndTime, QString(), 20));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
                    return pDownloads->GetDownloadCache(key, item) &&
                           item.iState == enum_cloudstoragedownload_state_complete;
                },
                60000));
        });
        row("AlertMsgWatchOnce", eOwn, "e", none, [this] { WatchAlertAndLeave(); });
        row("AlertMsgWatchCount", eOwn, "n", {"AlertType", "v"}, [this] { WatchAlertAndLeave(); });
        // Named events: the main frame, the adverts, the single view, the cloud device page and the
        // purchase pages.
        row("btnClickMainFrameCloudStorageList", eOwn, "e", none, [] {
            CUIQZMainFrame frame;
            frame.slot_btnCLickedCloudStorageList(false);
        });
        row("btnClickADShowOnceAfterLogin", eOwn, "e", none, [] {
            globalKeepTestAdvert(DEF_ADS_SLOT_LOGIN);
            CUIADAPPCenterShowOnceWhenLogin popup;
            QVERIFY(popup.LoadAd());
            popup.show();
            QTest::mouseClick(popup.GetImageArea(), Qt::LeftButton, {}, QPoint(10, 30));
        });
        row("ShowADUI", eOwn, "e", {"position"}, [] {
            globalKeepTestAdvert(DEF_ADS_SLOT_MAINTITLE);
            CUIADMainTitle title;
            QVERIFY(title.LoadAd());
        });
        row("btnClickCameraLiveToCloudStorageWatch", eOwn, "e", none,
            [this] { SingleViewButton("pushButton_CloudStorage")->click(); });
        row("ShowCloudStorageBuyPage", eOwn, "e", {"fromwhere"}, [] {
            CUIMainFrameCloudStorageList page;
            page.slot_btnClickBuyMore();
        });
        row("CloudStorageBuyShowDetail", eOwn, "e", {"fromwhere"}, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            pBuy->ProductsPage()->findChild<QPushButton*>("pushButton_detail")->click();
        });
        row("CloudStorageBuyShowChargePage", eOwn, "e", none, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            pBuy->ProductsPage()->findChild<QPushButton*>("pushButton_charge")->click();
        });
        row("CloudStorageBuyShowAgreement", eOwn, "e", none, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            pBuy->ProductsPage()->findChild<QPushButton*>("pushButton_fuwuxieyi")->click();
        });
        row("CloudStorageBuyQRCodeShow", eOwn, "e", none, [] {
            STRU_CLOUDSTORAGEBUY_PRODUCT plan;
            plan.product_id = "104";
            STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order;
            order.order_code = "O-1";
            CUICloudStorageBuyScanQRCode payment(1599, kDevice, plan, order, STRU_CLOUDSTORAGEBUY_COUPON());
            payment.show();
        });
        row("CloudStorageBuyPayResult", eOwn, "e", r, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            GenerateOrderAnswered(pBuy.get(), 20000, enum_cloudstoragebuy_ordermode_product, {});
            pBuy->QueryOrders();
            typeCloudStorageBuyOrderMap orders;
            orders["O-1"].order_code = "O-1";
            orders["O-1"].uid = kDevice;
            orders["O-1"].status = 2;
            pBuy->OnOrdersResult(true, orders, m_pBuyLogic->m_iLastSeq);
        });
        row("CloudStorageBuyOrderFailHaveOne", eOwn, "e", none, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            GenerateOrderAnswered(pBuy.get(), 51010, enum_cloudstoragebuy_ordermode_product,
                                  {globalClickCommonDlg("pushButton_OK")});
        });
        row("CloudStorageBuyChargeConvertSuccess", eOwn, "e", none, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            pBuy->ShowPage(enum_cloudstoragebuy_page_chargeconvert);
            for (CUICloudStorageBuyProductsDeviceItem* pCard : pBuy->ChargeConvertPage()->GetDeviceItems()) {
                if (pCard->GetDeviceID() == kDevice) {
                    QTest::mousePress(pCard, Qt::LeftButton);
                }
            }
            GenerateOrderAnswered(pBuy.get(), 20000, enum_cloudstoragebuy_ordermode_servicecode,
                                  {[](QWidget* pPopup) {
                                      pPopup->findChild<QPushButton*>("pushButton_close")->click();
                                  }});
        });
        row("CloudStorageBuyChargeConvertFial", eOwn, "e", {"FailDes"}, [this] {
            std::unique_ptr<CUICloudStorageBuy> pBuy(BuyPage());
            GenerateOrderAnswered(pBuy.get(), 51016, enum_cloudstoragebuy_ordermode_servicecode,
                                  {globalClickCommonDlg("pushButton_OK")});
        });
        // The one-minute batch.
        const QStringList counted{"result", "v"};
        row("btnClickADTitle", eBatch, "e", r, [] {
            globalKeepTestAdvert(DEF_ADS_SLOT_MAINTITLE);
            CUIADMainTitle title;
            QVERIFY(title.LoadAd());
            title.show();
            QTest::mouseClick(&title, Qt::LeftButton);
        });
        row("btnClickADVideoPause", eBatch, "e", r, [] {
            globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE);
            CUIADVideoPauseDlg advert;
            QVERIFY(advert.LoadAd());
            advert.show();
            QTest::mouseClick(advert.GetImageArea(), Qt::LeftButton, {}, QPoint(10, 30));
        });
        row("btnClickADCloseVideoPause", eBatch, "e", r, [] {
            CUIADVideoPauseDlg advert;
            advert.GetCloseButton()->click();
        });
        row("btnClickVideoStop", eBatch, "e", r, [this] { SingleViewButton("pushButton_videoclose")->click(); });
        row("DeviceListOnlineTime", eBatch, "n", counted, [] {
            CUISetDeviceList page;
            page.BuildDeviceList();
            page.resize(195, 600);
            page.show();
            QVERIFY(QTest::qWaitFor([] { return Mgr()->IsDeviceListOnlineTimeRunning(); }));
            s_i64Now += 2000;
            page.hide();
        });
        row("VideoShowOnlineTime", eBatch, "n", counted, [this] {
            QVERIFY(ShowCamera());
            QVERIFY(EngineVideoStarted());
            s_i64Now += 2000;
            m_pShows->CloseAll(false);
        });
        row("VideoShowSDCardOnlineTime", eBatch, "n", counted, [this] {
            STRU_CAMERASHOW_ITEM item;
            QVERIFY(ShowCamera(&item));
            QVERIFY(SDCardMode(item));
            QVERIFY(EngineVideoStarted());
            s_i64Now += 2000;
            m_pShows->CloseAll(false);
        });
        // The pan-tilt pad: its time on screen, a click of an arrow, an arrow key.
        row("PTZDirectionDuration", eBatch, "n", counted, [this] {
            CUICameraPTZDirection pad(&m_padItem, nullptr);
            pad.show();
            s_i64Now += 2000;
        });
        row("PTZDirectionMouse", eBatch, "n", counted, [this] {
            CUICameraPTZDirection pad(&m_padItem, nullptr);
            pad.show();
            QTest::mouseClick(pad.DirectionButton(enum_ptz_direction_up), Qt::LeftButton);
        });
        row("PTZDirectionKeyboard", eBatch, "n", counted, [this] {
            CUICameraPTZDirection pad(&m_padItem, nullptr);
            pad.show();
            pad.OnDirectionKey(true, enum_ptz_direction_left);
            pad.OnDirectionKey(false, enum_ptz_direction_left);
        });
        row("SDCardControlKeyboard", eBatch, "n", counted, [this] {
            m_pSingleView->SetPlayMode(1);
            m_pSingleView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, true);
            m_pSingleView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, false);
            m_pSingleView->SetPlayMode(0);
        });
        // The SD-card time line: a click on the strip, a drag along it, the fast-forward button.
        auto timeLine = [](const std::function<void(CCameraShowSDCardControl*)>& use) {
            return [use] {
                QStringList listCalls;
                CRecordingLogicOne logic;
                CRecordingVideoShowOne view(nullptr, &listCalls);
                CCameraShowSDCardControl bar;
                STRU_CAMERASHOW_ITEM item;
                item.m_pUIOne = &view;
                item.m_pLogicOne = &logic;
                bar.SetCameraShowItem(item);
                bar.resize(600, 64);
                bar.show();
                QVERIFY(QTest::qWaitForWindowExposed(&bar));
                use(&bar);
            };
        };
        row("SDCardControlMouseClick", eBatch, "n", counted, timeLine([](CCameraShowSDCardControl* pBar) {
                auto* pStrip = pBar->findChild<QWidget*>("widget_showRecord");
                QTest::mouseClick(pStrip, Qt::LeftButton, {}, QPoint(200, 17));
            }));
        row("SDCardControlMouseMove", eBatch, "n", counted, timeLine([](CCameraShowSDCardControl* pBar) {
                auto* pStrip = pBar->findChild<QWidget*>("widget_showRecord");
                QTest::mousePress(pStrip, Qt::LeftButton, {}, QPoint(200, 17));
                QTest::mouseMove(pStrip, QPoint(170, 17));
                QTest::mouseRelease(pStrip, Qt::LeftButton, {}, QPoint(170, 17));
            }));
        row("SDCardControlMouseSpeed", eBatch, "n", counted, timeLine([](CCameraShowSDCardControl* pBar) {
                QTest::mouseClick(pBar->findChild<QPushButton*>("pushButton_SDCard_Next"), Qt::LeftButton);
            }));
        row("VideoLinkResult", eBatch, "n", {"CameraType", "error", "result", "v"}, [this] {
            QVERIFY(ShowCamera());
            s_i64Now += 2000;
            QVERIFY(EngineCameraOff());
        });
        row("DeviceConnectResult", eBatch, "e", {"CameraType", "ConnectType", "result"}, [this] {
            m_pStates->onConnectResult(kDevice.toStdString(), pbase::PB_CONNECT_MODE_P2P, true);
            QVERIFY(QTest::qWaitFor([] { return Mgr()->ConnectResultCount() > 0; }));
        });
    }
    void entry() {
        QFETCH(typeAction, action);
        QFETCH(int, way);
        QFETCH(QString, t);
        QFETCH(QStringList, members);
        const QString strName = QString::fromLatin1(QTest::currentDataTag());
        action();
        if (way == eBatch) {
            Mgr()->SendOneMinuteRequest(false);
        }
        // The tracker's requests are not counted anywhere: the entry is waited for at the sink.
        QJsonObject found;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         found = SinkEntryNamed(strName);
                         return !found.isEmpty();
                     },
                     10000),
                 qPrintable(strName));
        QCOMPARE(found["t"].toString(), t);
        QStringList listKeys = found.keys();
        listKeys.removeAll("c");
        listKeys.removeAll("t");
        listKeys.removeAll("ts");
        QCOMPARE(listKeys, members);
        m_listCovered << strName;
    }

    // The five preferences leave with the batch while a single view is shown: the live area in full
    // screen, the camera listened to, its SD-card playback with the time line's scale, the chosen quality
    // and the one in effect.
    void preferences() {
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(ShowCamera(&item));
        m_pLiveView->m_bFullScreen = true;
        m_pShows->StartListening(kDevice, true);
        item.m_pLogicOne->SetVideoQuality(3);
        QVERIFY(SDCardMode(item));
        m_tiles.One()->m_iSDCardScale = 3;
        Mgr()->SendOneMinuteRequest(false);
        QStringList listNames;
        for (const QJsonValue& value : AllEntries()) {
            if (!value.toObject()["c"].toString().startsWith("Preference")) {
                continue;
            }
            QCOMPARE(value.toObject()["t"].toString(), QString("e"));
            QVERIFY(value.toObject().contains("v"));
            listNames << value.toObject()["c"].toString();
        }
        QCOMPARE(listNames, (QStringList{"PreferenceFullScreen", "PreferenceAudioMute", "PreferenceSDCardScale",
                                         "PreferenceVideoResulotion", "PreferenceVideoResulotionReal"}));
        m_listCovered << listNames;
    }

    // Every name of the catalogue has its row.
    void everyEntryCovered() {
        QCOMPARE(m_listCovered.size(), 61);
        QCOMPARE(QSet<QString>(m_listCovered.begin(), m_listCovered.end()).size(), 61);
    }
};

QTEST_MAIN(TestDACatalogue)
#include "tst_dacatalogue.moc"
