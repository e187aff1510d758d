// The camera-show manager and the two tile logics with a recording engine and recording live-view
// widgets: the tile map and its lookups, showing and closing a camera and a group, the PIN state, the
// frame path with its watchdog and the relay inactivity countdown (timers scaled down), keys, listening,
// full screen, leaving while recording and SD-card playback.

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <thread>

#include "CameraShowDoubles.h"
#include "CameraShowLogicGroupItem.h"
#include "CameraShowLogicOne.h"
#include "CameraShowMgr.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "LumadeskDA.h"
#include "PBFrame.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RecordingPBase.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "StartupGlobals.h"
#include "cache/VideoResolutionCache.h"
#include "interface/QZCommonDlg.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kCamA = "RAZ-100001-DEMOA";
const char* const kCamB = "RAZ-100002-DEMOB";
const char* const kCamC = "RAZ-100003-DEMOC";

STRU_DEVICE_INFO device(const QString& strUid, bool bPin = false) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.did = strUid;
    info.name = strUid;
    info.credential = "Cam-2026";
    info.model = "2";
    info.hasPincode = bPin;
    return info;
}

// Feeds decoded pictures to the engine's frame path from a thread of its own, as a decode thread does.
class CFrameFeeder {
public:
    CFrameFeeder(CPBaseCameraStateMgr* pMgr, const std::string& strPBaseID, bool bLive = true)
        : m_thread([this, pMgr, strPBaseID, bLive] {
              std::string picture(64 * 36 * 3 / 2, '\x80');
              uint32_t uiTime = 1700000000;
              while (!m_bStop) {
                  pbase::PBMediaFrame frame(strPBaseID, picture.data(), static_cast<int>(picture.size()));
                  frame.width = 64;
                  frame.height = 36;
                  frame.receivedSize = 3072;
                  frame.timestamp = uiTime++ / 10;
                  frame.sessionCount = static_cast<uint8_t>(m_iSession.load());
                  frame.isLive = bLive;
                  pMgr->onVideoFrameReadyForRender(&frame);
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~CFrameFeeder() { Stop(); }
    void Stop() {
        m_bStop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    std::atomic<int> m_iSession{1};

private:
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

}  // namespace

class TestCameraShowMgr : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingPBase m_engine;
    CPBaseCameraStateMgr* m_pMgr = nullptr;
    CCameraShowMgr* m_pShows = nullptr;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_log;
    CRecordingVideoShowMain* m_pVideoArea = nullptr;
    CRecordingLiveView* m_pLiveArea = nullptr;
    CRecordingUIMain m_main;
    CRecordingTileFactory* m_pFactory = nullptr;

    void setDevices(const QList<STRU_DEVICE_INFO>& devices) {
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        typeDeviceInfoMap map;
        for (const STRU_DEVICE_INFO& d : devices) {
            map.emplace(d.uid, d);
        }
        pSession->ClearPendingDeviceMap();
        pSession->AddPendingDevices(map);
        pSession->CommitPendingDevices();
        m_pMgr->UpdateDeviceList();
        for (const STRU_DEVICE_INFO& d : devices) {
            m_engine.m_setConnected.insert(d.uid);
        }
    }
    CRecordingVideoShowOne* showOne(const QString& strUid) {
        m_pShows->ShowOneCamera(strUid, false);
        return m_pFactory->One();
    }
    static STRU_CAMERA_GROUP_INFO group(int iType, const QStringList& listUids) {
        STRU_CAMERA_GROUP_INFO info;
        info.iGroupId = 7;
        info.iType = iType;
        for (int i = 0; i < listUids.size(); ++i) {
            info.mapMembers[i] = listUids[i];
        }
        return info;
    }
    int stateOf(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!m_pShows->GetCameraShowItem(strUid, item)) {
            return -1;
        }
        return item.m_pLogicOne ? item.m_pLogicOne->GetState() : item.m_pLogicGroupItem->GetState();
    }
    STRU_PBASE_CAMERA_STATE* stateRecord(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        return m_pShows->GetCameraShowItem(strUid, item) ? item.m_pPBaseCameraStateCur : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        g_strApiBaseUrl = m_sim.ApiBase();
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        STRU_USER_INFO user;
        user.userid = 1000001;
        user.token = account["token"].toString().toStdWString();
        user.token_secret = account["token_secret"].toString().toStdWString();
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pVideoArea = new CRecordingVideoShowMain(&m_log);
        m_pLiveArea = new CRecordingLiveView(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideoArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_pMgr = CPBaseCameraStateMgr::CreateInstance(&m_engine);
        m_pShows = CCameraShowMgr::GetInstance();
        QCOMPARE(globalGetCameraShowMgr(), static_cast<ICameraShowMgr*>(m_pShows));
        m_pFactory = new CRecordingTileFactory;
        m_pShows->SetTileFactory(m_pFactory);
        setDevices({device(kCamA), device(kCamB), device(kCamC, true)});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 3);
    }

    void cleanupTestCase() {
        m_pShows->CloseAll(false);
        m_pShows->SetTileFactory(nullptr);
        delete m_pFactory;
    }

    void init() {
        globalSetTimerScale(1.0);
        globalSetLastAcceptedPinCode(QString(), QString());
        m_engine.Clear();
        m_log.clear();
        m_pFactory->m_log.clear();
    }

    void cleanup() {
        m_pShows->CloseAll(false);
        globalSetTimerScale(1.0);
    }

    // Two tiles with the same engine id: the lookup answers the one whose device id sorts first; a tile
    // whose engine id is empty is found by the empty id only; a device not shown is not found.
    void lookups() {
        STRU_PBASE_CAMERA_STATE stateB, stateA, stateC;
        stateB.m_strDeviceID = kCamB;
        stateA.m_strDeviceID = kCamA;
        stateC.m_strDeviceID = kCamC;
        stateB.m_strPBaseCameraID = "SAME";
        stateA.m_strPBaseCameraID = "SAME";
        for (STRU_PBASE_CAMERA_STATE* p : {&stateB, &stateA, &stateC}) {
            STRU_CAMERASHOW_ITEM item;
            item.m_pPBaseCameraStateCur = p;
            item.m_iGridPosition = p == &stateB ? 1 : 2;
            m_pShows->InsertCameraShowItem(item);
        }
        STRU_CAMERASHOW_ITEM found;
        QVERIFY(m_pShows->GetCameraShowItemByPBaseID("SAME", found));
        QCOMPARE(found.m_pPBaseCameraStateCur, &stateA);
        QVERIFY(m_pShows->GetCameraShowItemByPBaseID("", found));
        QCOMPARE(found.m_pPBaseCameraStateCur, &stateC);
        QVERIFY(!m_pShows->GetCameraShowItemByPBaseID("SAM", found));
        QVERIFY(!m_pShows->GetCameraShowItem("RAZ-999999-NONE", found));
        QVERIFY(m_pShows->GetCameraShowItem(kCamB, found));
        QCOMPARE(found.m_iGridPosition, 1);
        for (const char* id : {kCamA, kCamB, kCamC}) {
            m_pShows->RemoveCameraShowItem(id);
        }
        QVERIFY(!m_pShows->GetCameraShowItem(kCamB, found));
    }

    // Showing a camera makes one tile, starts its video and shows the live page; closing stops the video,
    // saves the last frame, releases the tile and shows the welcome page; a second close does nothing.
    void showAndCloseOne() {
        m_pShows->ShowOneCamera("RAZ-999999-NONE", false);
        QCOMPARE(m_pShows->GetShowMode(), 0);
        QVERIFY(m_pFactory->m_log.isEmpty());

        CRecordingVideoShowOne* pView = showOne(kCamA);
        QVERIFY(pView);
        QCOMPARE(m_pShows->GetShowMode(), 1);
        QCOMPARE(m_pShows->GetShownID(), QString(kCamA));
        QCOMPARE(m_pVideoArea->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        QVERIFY(m_log.contains("ShowSingleView()"));
        QCOMPARE(stateOf(kCamA), 0);
        QVERIFY(pView->m_listCalls.contains("SetVideoQuality(4)"));  // hidden at a normal start
        QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,2)").arg(kCamA)});

        m_log.clear();
        m_pShows->CloseAll(false);
        QCOMPARE(m_pShows->GetShowMode(), 0);
        QCOMPARE(m_pShows->GetTileCount(), 0);
        QVERIFY(m_engine.CallsOf("stopVideo").contains(QString("stopVideo(%1)").arg(kCamA)));
        QVERIFY(m_pFactory->m_log.contains(QString("%1 SaveLastFrame()").arg(kCamA)));
        QCOMPARE(m_pFactory->m_log.last(), QString("%1 Release()").arg(kCamA));
        QVERIFY(!m_pFactory->One());
        QCOMPARE(m_pVideoArea->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QVERIFY(m_log.contains("ClearCells()"));

        m_log.clear();
        m_engine.Clear();
        m_pShows->CloseAll(false);
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_engine.Calls().isEmpty());
    }

    // A close inside the sign-in rebuilds the device-information page; the close at the sign-in's end and the
    // one at the client's exit leave it (it would ask the service for the shown camera) and otherwise close as
    // CloseAll(false) does: the tile, the welcome page, the end of full screen.
    void closeAtTheSignInsEnd_data() {
        QTest::addColumn<int>("close");
        QTest::newRow("inside the sign-in") << 0;
        QTest::newRow("at the sign-in's end") << 1;
        QTest::newRow("at the client's exit") << 2;
    }
    void closeAtTheSignInsEnd() {
        QFETCH(int, close);
        CRecordingUIMainFrame frame(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &frame);
        const auto restore = qScopeGuard([this] {
            m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, nullptr);
            m_pLiveArea->m_bFullScreen = false;
        });
        QVERIFY(showOne(kCamA));
        m_pLiveArea->m_bFullScreen = true;
        m_log.clear();

        if (close == 1) {
            m_pShows->CloseAllAtSignInEnd();
        } else if (close == 2) {
            m_pShows->CloseAllOnExit();
        } else {
            m_pShows->CloseAll(false);
        }
        QCOMPARE(m_log.contains("RefreshDeviceInfo()"), close == 0);
        QCOMPARE(m_pShows->GetShowMode(), 0);
        QCOMPARE(m_pFactory->m_log.last(), QString("%1 Release()").arg(kCamA));
        QCOMPARE(m_pVideoArea->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QVERIFY(m_log.contains("SetFullScreen(0)"));
    }

    // A PIN-locked camera waits in state 1 without any engine call; the PIN accepted for another camera
    // does not open it; a successful check for this camera starts the video.
    void pinLockedCamera() {
        globalSetLastAcceptedPinCode(kCamA, "1234");
        CRecordingVideoShowOne* pView = showOne(kCamC);
        QCOMPARE(stateOf(kCamC), 1);
        QVERIFY(m_engine.CallsOf("startLiveVideo").isEmpty());
        QVERIFY(m_engine.CallsOf("connectCamera").isEmpty());
        // A connect failure while waiting for the PIN is ignored.
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamC, item));
        item.m_pCallBack->OnConnectFail(kCamC, true, -3006);
        QCOMPARE(stateOf(kCamC), 1);

        m_pShows->FocusPinCodeIfWaiting();
        QVERIFY(pView->m_listCalls.contains("FocusPinCode()"));
        m_pShows->DispatchPinCodeCheckResult(kCamC, true, false, 0);
        QCOMPARE(stateOf(kCamC), 1);
        m_pShows->DispatchPinCodeCheckResult(kCamC, true, true, 0);
        QVERIFY(pView->m_listCalls.contains("Overlay::OnPinCodeCheckResult(1,1,0)"));
        QCOMPARE(stateOf(kCamC), 0);
        QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,2)").arg(kCamC)});

        // The PIN accepted for this camera skips the PIN state of a re-created view.
        globalSetLastAcceptedPinCode(kCamC, "5678");
        showOne(kCamC);
        QCOMPARE(stateOf(kCamC), 0);
    }

    // The failure that the media libraries are missing stays on the tile while later failures of the same start
    // come in (errors of the session it closed); a new start shows its own failure again.
    void mediaUnavailableStays_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("single view") << false;
        QTest::newRow("grid cell") << true;
    }
    void mediaUnavailableStays() {
        QFETCH(bool, grid);
        if (grid) {
            m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        } else {
            showOne(kCamA);
        }
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        const auto shown = [&] {
            return grid ? m_pFactory->Cell(kCamA)->m_stState : m_pFactory->One()->m_stState;
        };
        item.m_pCallBack->OnConnectFail(kCamA, false, pbase::PB_ERROR_MEDIA_UNAVAILABLE);
        QCOMPARE(stateOf(kCamA), 3);
        QCOMPARE(shown().iErrorCode, int(pbase::PB_ERROR_MEDIA_UNAVAILABLE));
        item.m_pCallBack->OnConnectFail(kCamA, false, -3030);
        item.m_pCallBack->OnConnectFail(kCamA, true, -90);
        QCOMPARE(stateOf(kCamA), 3);
        QCOMPARE(shown().iErrorCode, int(pbase::PB_ERROR_MEDIA_UNAVAILABLE));
        QVERIFY(!shown().bOffline);

        if (grid) {
            item.m_pLogicGroupItem->Reconnect();
        } else {
            item.m_pLogicOne->Reconnect();
        }
        QCOMPARE(stateOf(kCamA), 0);
        item.m_pCallBack->OnConnectFail(kCamA, false, -3030);
        QCOMPARE(stateOf(kCamA), 3);
        QCOMPARE(shown().iErrorCode, -3030);
    }

    // Every state change carries its reports: state 0 starts a connection (also after an accepted PIN), a
    // pause ends the viewing detail, the engine's start result starts the watch time.
    void tileStateAnalytics() {
        CLumadeskDA* pTracker = CLumadeskDA::Instance();
        CQZClientDAMgr* pReports = CQZClientDAMgr::Instance();
        pTracker->FlushAllEvents();
        showOne(kCamC);
        QCOMPARE(stateOf(kCamC), 1);
        QVERIFY(!pTracker->OpenEventNames().contains("CameraViewConnectTime"));
        m_pShows->DispatchPinCodeCheckResult(kCamC, true, true, 0);
        QCOMPARE(stateOf(kCamC), 0);
        QVERIFY(pTracker->OpenEventNames().contains("CameraViewConnectTime"));
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamC, item));
        QVERIFY(!pTracker->OpenEventNames().contains("CameraWatchDuration"));
        item.m_pCallBack->OnResultCallAPI(kCamC, DEF_PBASE_API_START_VIDEO, true, 0);
        QVERIFY(pTracker->OpenEventNames().contains("CameraWatchDuration"));
        pReports->StartVideoShowDetail(kCamC, "64x36", "LAN", true);
        item.m_pLogicOne->Pause();
        QCOMPARE(stateOf(kCamC), 7);
        QVERIFY(!pReports->VideoShowDeviceIds().contains(kCamC));
        m_pShows->CloseAll(false);
        pTracker->FlushAllEvents();
    }

    // Frames move the tile from 0 to 2 to 6 and reach the video surface; a pause stops the stream and a
    // resume starts it again; a session that stops sending is reconnected by the watchdog without a
    // message; closing while frames arrive is safe.
    void framesPauseResumeAndWatchdog() {
        // The watchdog runs its whole minute until the resume, then 300 ms: only the part that waits for
        // it is exposed to a feeding thread that a busy machine holds back.
        globalSetTimerScale(1.0);
        int iDialogs = 0;
        static int* s_pDialogs = &iDialogs;
        globalSetShowCommonDlgFunc([](const QString&, int) {
            ++*s_pDialogs;
            return 0;
        });
        CRecordingVideoShowOne* pView = showOne(kCamA);
        QCOMPARE(stateOf(kCamA), 0);
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        QCOMPARE(item.m_pPBaseCameraStateCur->m_strPBaseCameraID, std::string(kCamA));
        item.m_pCallBack->OnCameraState(kCamA, pbase::PB_CAMERA_STATE_VIDEO_STARTED);
        QCOMPARE(stateOf(kCamA), 2);
        {
            CFrameFeeder feeder(m_pMgr, kCamA);
            QTRY_COMPARE(stateOf(kCamA), 6);
            QTRY_VERIFY(pView->Surface()->HasFrame());
            QTRY_VERIFY(pView->m_listCalls.contains("ShowTip(1,Online)"));
            QVERIFY(pView->m_listCalls.contains(QString("SetCameraInfoTexts(RAZ,,%1)").arg(kCamA)));
            // Space pauses: the engine stops the stream, frames are no longer drawn.
            m_engine.Clear();
            m_pShows->OnGlobalKeyEvent(DEF_GLOBAL_KEY_SPACE, 1);
            QCOMPARE(stateOf(kCamA), 7);
            QCOMPARE(m_engine.CallsOf("stopVideo"), QStringList{QString("stopVideo(%1)").arg(kCamA)});
            const int iFrames = pView->m_iFrames;
            QTest::qWait(100);
            QCOMPARE(pView->m_iFrames.load(), iFrames);
            // Space again resumes with a new start; its first picture starts the watchdog.
            globalSetTimerScale(0.005);  // watchdog 300 ms
            m_pShows->OnGlobalKeyEvent(DEF_GLOBAL_KEY_SPACE, 1);
            // After the first picture the engine keeps its quality (8).
            QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,8)").arg(kCamA)});
            QTRY_COMPARE(stateOf(kCamA), 6);
            QTRY_VERIFY(pView->m_iFrames > iFrames);
            // The decode thread sets the playing state; the first picture's report, queued to this thread
            // after it, ends the connection's report (and starts the watchdog).
            QTRY_VERIFY(!CLumadeskDA::Instance()->OpenEventNames().contains("CameraViewConnectTime"));
            m_engine.Clear();
        }
        // No frame for a whole period: disconnected and connected again, state 0 (a new connection in the
        // reports), no message box.
        QTRY_COMPARE(stateOf(kCamA), 0);
        QVERIFY(CLumadeskDA::Instance()->OpenEventNames().contains("CameraViewConnectTime"));
        QTRY_VERIFY(!m_engine.CallsOf("disconnectCamera").isEmpty());
        QCOMPARE(iDialogs, 0);
        // Closing while frames arrive.
        CFrameFeeder feeder(m_pMgr, kCamA);
        QTRY_COMPARE(stateOf(kCamA), 6);
        m_pShows->CloseAll(false);
        QCOMPARE(m_pShows->GetTileCount(), 0);
        feeder.Stop();
        globalSetShowCommonDlgFunc(nullptr);
    }

    // The first picture's report is queued from the decode thread; the main thread pauses the tile (or
    // suspends, or a cell goes full screen) before the report arrives: the tile stays as the main thread
    // left it and no watchdog disconnects or restarts it.
    void pauseBeforeTheFirstPictureReport_data() {
        QTest::addColumn<bool>("bGroup");
        QTest::addColumn<QString>("action");
        QTest::newRow("single view, space") << false << "space";
        QTest::newRow("single view, suspend") << false << "suspend";
        QTest::newRow("cell, another cell full screen") << true << "fullscreen";
        QTest::newRow("cell, pause all") << true << "pauseall";
        QTest::newRow("cell, suspend") << true << "suspend";
    }
    void pauseBeforeTheFirstPictureReport() {
        QFETCH(bool, bGroup);
        QFETCH(QString, action);
        globalSetTimerScale(0.005);  // watchdog 300 ms
        if (bGroup) {
            m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        } else {
            showOne(kCamA);
        }
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        item.m_pCallBack->OnCameraState(kCamA, pbase::PB_CAMERA_STATE_VIDEO_STARTED);
        QCOMPARE(stateOf(kCamA), 2);
        std::thread([this] {
            std::string picture(64 * 36 * 3 / 2, '\x80');
            pbase::PBMediaFrame frame(kCamA, picture.data(), static_cast<int>(picture.size()));
            frame.width = 64;
            frame.height = 36;
            frame.sessionCount = 1;
            frame.isLive = true;
            m_pMgr->onVideoFrameReadyForRender(&frame);
        }).join();
        if (action == "space") {
            m_pShows->OnGlobalKeyEvent(DEF_GLOBAL_KEY_SPACE, 1);
        } else if (action == "suspend") {
            m_pShows->OnSystemSuspend();
        } else if (action == "fullscreen") {
            m_pShows->SetGroupItemFullScreen(kCamB, true);
        } else {
            m_pShows->PauseAllTiles();
        }
        const int iState = stateOf(kCamA);
        QVERIFY(iState != 6);
        m_engine.Clear();
        // Three watchdog periods, read through the time scale, with the queued report delivered at the start.
        QTest::qWait(globalTimerInterval(3 * CCameraShowLogicOne::kWatchdogMs));
        QCOMPARE(stateOf(kCamA), iState);
        QVERIFY(m_engine.CallsOf("disconnectCamera").isEmpty());
        QVERIFY(m_engine.CallsOf("startLiveVideo").isEmpty());
        QVERIFY(m_engine.CallsOf("connectCamera").isEmpty());
    }

    // A relay session plays through the inactivity period, counts down 60 ticks and pauses; a direct
    // session plays on.
    void relayInactivityCountdown_data() {
        QTest::addColumn<QString>("connectType");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("relay") << "RELAY" << true;
        QTest::newRow("p2p") << "P2P" << false;
    }
    void relayInactivityCountdown() {
        QFETCH(QString, connectType);
        QFETCH(bool, pauses);
        globalSetTimerScale(0.001);  // inactivity 1.8 s, countdown ticks 1 ms, watchdog 60 ms
        CRecordingVideoShowOne* pView = showOne(kCamB);
        stateRecord(kCamB)->m_strConnectType = connectType;
        CFrameFeeder feeder(m_pMgr, kCamB);
        QTRY_COMPARE(stateOf(kCamB), 6);
        if (pauses) {
            QTRY_VERIFY_WITH_TIMEOUT(pView->m_listCalls.contains("SetState(8,0,0,60 Seconds,0)"), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(stateOf(kCamB), 7, 10000);
            QVERIFY(pView->m_listCalls.contains("SetState(8,0,0,1 Seconds,0)"));
            QVERIFY(
                pView->m_listCalls.contains("SetPauseText(The video has been suspended.  Press \"Play\" to resume)"));
        } else {
            // Nothing to wait for but the inactivity period itself, read through the time scale, and a few
            // countdown ticks more.
            QTest::qWait(
                globalTimerInterval(CCameraShowLogicOne::kInactivityMs + 5 * CCameraShowLogicOne::kCountdownMs));
            QCOMPARE(stateOf(kCamB), 6);
            QVERIFY(pView->m_listCalls.filter("SetState(8").isEmpty());
        }
    }

    // The chosen quality is saved per camera and sent to the engine.
    void qualityChoice() {
        CRecordingVideoShowOne* pView = showOne(kCamB);
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamB, item));
        item.m_pLogicOne->SetVideoQuality(3);
        QVERIFY(pView->m_listCalls.contains("SetVideoQuality(3)"));
        int iSaved = 0;
        QVERIFY(CVideoResolutionCache::GetInstance()->GetVideoResolution(kCamB, iSaved));
        QCOMPARE(iSaved, 3);
        QCOMPARE(m_engine.CallsOf("setVideoResolution"), QStringList{QString("setVideoResolution(%1,1)").arg(kCamB)});
        // The next start requests the saved choice.
        m_engine.Clear();
        showOne(kCamB);
        QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,1)").arg(kCamB)});
        CVideoResolutionCache::GetInstance()->SetVideoResolution(kCamB, 2);
    }

    // The shown single view's settings for the usage reports: none without a single view; the time line's
    // scale only in SD-card playback.
    void shownSingleViewInfo() {
        STRU_CAMERASHOW_SINGLE_VIEW_INFO info;
        QVERIFY(!m_pShows->GetShownSingleViewInfo(&info));
        CRecordingVideoShowOne* pView = showOne(kCamA);
        pView->m_iSDCardScale = 5;
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        item.m_pLogicOne->SetVideoQuality(3);
        QVERIFY(m_pShows->GetShownSingleViewInfo(&info));
        QCOMPARE(info.iPlayMode, 0);
        QCOMPARE(info.iSDCardScale, 0);
        QCOMPARE(info.iVideoQuality, 3);
        QCOMPARE(info.iEffectiveVideoQuality, item.m_pLogicOne->GetEffectiveVideoQuality());
        item.m_pCallBack->OnSetTFStat(2);
        pView->m_bSDEmpty = false;
        pView->m_startTime = QDateTime::currentDateTime().addSecs(-600);
        item.m_pLogicOne->SetSDCardMode(true);
        QVERIFY(m_pShows->GetShownSingleViewInfo(&info));
        QCOMPARE(info.iPlayMode, 1);
        QCOMPARE(info.iSDCardScale, 5);
        m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        QVERIFY(!m_pShows->GetShownSingleViewInfo(&info));
        CVideoResolutionCache::GetInstance()->SetVideoResolution(kCamA, 2);
    }

    // Leaving the single view asks the view (which asks only while recording); a group never asks.
    void confirmLeave() {
        CRecordingVideoShowOne* pView = showOne(kCamA);
        pView->m_iConfirmLeave = 0;
        QVERIFY(!m_pShows->ConfirmLeaveLiveView());
        pView->m_iConfirmLeave = 1;
        QVERIFY(m_pShows->ConfirmLeaveLiveView());
        m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        QVERIFY(m_pShows->ConfirmLeaveLiveView());
        QVERIFY(m_pFactory->m_log.filter("ConfirmLeaveWhileRecording").size() == 2);
    }

    // Groups: type 0 gives mode 2, type 1 mode 3; members missing from the device list, or at a position
    // outside the grid (4 in a group of four), get no cell; the first present member is selected; closing
    // releases every cell.
    void showGroup_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QString>("positions");
        QTest::newRow("four") << 0 << 2 << 2 << "1 3";
        QTest::newRow("nine") << 1 << 3 << 3 << "1 3 4";
    }
    void showGroup() {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(int, tiles);
        QFETCH(QString, positions);
        STRU_CAMERA_GROUP_INFO info;
        info.iType = type;
        info.mapMembers = {{0, "RAZ-999999-NONE"}, {1, kCamB}, {3, kCamA}, {4, kCamC}};
        m_pShows->ShowCameraGroup("7", info);
        QCOMPARE(m_pShows->GetShowMode(), mode);
        QCOMPARE(m_pShows->GetTileCount(), tiles);
        QVERIFY(m_log.contains(QString("BuildGroupGrid(%1,%2)").arg(type).arg(positions)));
        QCOMPARE(m_pShows->GetSelectedID(), QString(kCamB));
        QVERIFY(m_log.contains(QString("SetSelectedCell(%1,1)").arg(kCamB)));
        QCOMPARE(stateOf(kCamA), 0);
        QCOMPARE(stateOf(kCamB), 0);
        // A cell always asks for its PIN; the camera at position 4 of a group of four has no cell.
        QCOMPARE(stateOf(kCamC), type == 0 ? -1 : 1);
        QCOMPARE(m_engine.CallsOf("startLiveVideo").size(), 2);
        m_pShows->CloseAll(false);
        QCOMPARE(m_pFactory->m_log.filter("Release()").size(), tiles);
        QCOMPARE(m_pShows->GetTileCount(), 0);
    }

    // Listening moves from one camera to the other; the user's choice survives stops not made by the
    // user, and resuming a cell brings its sound back.
    void listeningMoves() {
        m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        STRU_CAMERASHOW_ITEM itemA, itemB;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, itemA));
        QVERIFY(m_pShows->GetCameraShowItem(kCamB, itemB));
        itemA.m_pLogicGroupItem->SetListening(true);
        QCOMPARE(m_pShows->GetListeningDeviceID(), QString(kCamA));
        QCOMPARE(m_engine.CallsOf("startAudio"), QStringList{QString("startAudio(%1)").arg(kCamA)});
        itemB.m_pLogicGroupItem->SetListening(true);
        QCOMPARE(m_pShows->GetListeningDeviceID(), QString(kCamB));
        QCOMPARE(m_pShows->GetUserListeningDeviceID(), QString(kCamB));
        QVERIFY(m_engine.CallsOf("stopAudio").contains(QString("stopAudio(%1)").arg(kCamA)));
        // Full screen of A pauses B (stopping its sound, not by the user); leaving resumes B with sound.
        itemB.m_pLogicGroupItem->SetTileState(6);
        m_pShows->SetGroupItemFullScreen(kCamA, true);
        QCOMPARE(stateOf(kCamB), 7);
        QCOMPARE(m_pShows->GetListeningDeviceID(), QString());
        QCOMPARE(m_pShows->GetUserListeningDeviceID(), QString(kCamB));
        QVERIFY(m_log.contains(QString("SetCellHighlighted(%1,1)").arg(kCamA)));
        m_engine.Clear();
        m_pShows->SetGroupItemFullScreen(kCamA, false);
        QCOMPARE(stateOf(kCamB), 0);
        QCOMPARE(m_pShows->GetListeningDeviceID(), QString(kCamB));
        QCOMPARE(m_engine.CallsOf("startAudio"), QStringList{QString("startAudio(%1)").arg(kCamB)});
    }

    // Full screen pauses only connecting or playing cells; PauseAllTiles during full screen keeps them
    // paused after leaving.
    void fullScreenAndPauseAll() {
        m_pShows->ShowCameraGroup("7", group(1, {kCamA, kCamB, kCamC}));
        m_pShows->SetGroupItemFullScreen(kCamA, true);
        QCOMPARE(stateOf(kCamB), 7);
        QCOMPARE(stateOf(kCamC), 1);  // waiting for its PIN: left alone
        m_pShows->PauseAllTiles();
        m_pShows->SetGroupItemFullScreen(kCamA, false);
        QCOMPARE(stateOf(kCamB), 7);
        QCOMPARE(stateOf(kCamA), 7);
    }

    // SD-card playback: the four reasons of the failure page with their tip and summary texts.
    void sdCardReasons_data() {
        QTest::addColumn<int>("tfState");
        QTest::addColumn<bool>("timeLineEmpty");
        QTest::addColumn<bool>("startValid");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("summary");
        const QDate today = QDate::currentDate();
        const QString noVideo = QString("%1/%2 No video in the MicroSD card").arg(today.month()).arg(today.day());
        QTest::newRow("no card") << 0 << true << false << 0 << "No MicroSD Card"
                                 << "No card detected";
        QTest::newRow("empty time line") << 2 << true << false << 1 << "MicroSD Card" << noVideo;
        QTest::newRow("nothing today") << 2 << false << false << 2 << "MicroSD Card" << noVideo;
    }
    void sdCardReasons() {
        QFETCH(int, tfState);
        QFETCH(bool, timeLineEmpty);
        QFETCH(bool, startValid);
        QFETCH(int, reason);
        QFETCH(QString, tip);
        QFETCH(QString, summary);
        CRecordingVideoShowOne* pView = showOne(kCamA);
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        item.m_pCallBack->OnSetTFStat(tfState);
        pView->m_bSDEmpty = timeLineEmpty;
        pView->m_startTime = startValid ? QDateTime::currentDateTime() : QDateTime();
        item.m_pLogicOne->SetSDCardMode(true);
        QCOMPARE(item.m_pLogicOne->GetPlayMode(), 1);
        QCOMPARE(stateOf(kCamA), 9);
        QCOMPARE(pView->m_stState.iSDCardReason, reason);
        QVERIFY(pView->m_listCalls.contains(QString("ShowTip(0,%1)").arg(tip)));
        QCOMPARE(pView->m_strSummary, summary);
    }

    // Playback that runs into the live stream shows reason 3; a recorded day of more than 24 hours is
    // shown as 24 hrs; going back to live starts the live video again.
    void sdCardPlaybackToLive() {
        CRecordingVideoShowOne* pView = showOne(kCamA);
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        item.m_pCallBack->OnSetTFStat(2);
        pView->m_bSDEmpty = false;
        const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
        pView->m_startTime = start;
        pView->m_uiRecordedSeconds = 25 * 3600;
        item.m_pPBaseCameraStateCur->m_ePBaseStartVideoResult = enum_pbase_start_video_started;  // the engine answered
        m_engine.Clear();
        item.m_pLogicOne->SetSDCardMode(true);
        QCOMPARE(m_engine.CallsOf("startVideo").size(), 1);
        QVERIFY(m_engine.CallsOf("startVideo")[0].startsWith(QString("startVideo(%1,").arg(kCamA)));
        QCOMPARE(item.m_pPBaseCameraStateCur->m_i64FrameValue.load(), start.toSecsSinceEpoch());
        const QDate today = QDate::currentDate();
        QCOMPARE(pView->m_strSummary,
                 QString("%1/%2 saved 24 hrs 0 mins of video").arg(today.month()).arg(today.day()));
        QVERIFY(pView->m_listCalls.contains("ShowTip(2,MicroSD Card)"));
        {
            // A live frame while playing back: the recordings ran out.
            CFrameFeeder feeder(m_pMgr, kCamA, true);
            feeder.m_iSession = 2;
            QTRY_COMPARE(stateOf(kCamA), 9);
            QCOMPARE(pView->m_stState.iSDCardReason, 3);
        }
        m_engine.Clear();
        item.m_pLogicOne->SetSDCardMode(false);
        QCOMPARE(item.m_pLogicOne->GetPlayMode(), 0);
        QCOMPARE(stateOf(kCamA), 0);
        QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,8)").arg(kCamA)});
    }

    // The decode thread checks the waiting flag and the mode one after the other while the main thread
    // switches to SD-card playback: a live frame of the stream being left can be reported, with its time
    // of now, after the switch. Until the playback's first frame such reports are the old stream's: the
    // playback goes on, and the live time neither shows as the playback time nor moves the time line
    // (past the last recording it would end the playback as "all played").
    void sdCardLiveFrameOfTheStreamLeft() {
        CRecordingVideoShowOne* pView = showOne(kCamA);
        STRU_CAMERASHOW_ITEM item;
        QVERIFY(m_pShows->GetCameraShowItem(kCamA, item));
        item.m_pCallBack->OnSetTFStat(2);
        pView->m_bSDEmpty = false;
        pView->m_startTime = QDateTime::currentDateTime().addSecs(-600);
        item.m_pPBaseCameraStateCur->m_ePBaseStartVideoResult = enum_pbase_start_video_started;
        auto* pLogic = dynamic_cast<CCameraShowLogicOne*>(item.m_pLogicOne);
        QVERIFY(pLogic);
        pLogic->SetSDCardMode(true);
        pView->m_listCalls.clear();
        const auto uiLiveTime = static_cast<unsigned>(QDateTime::currentSecsSinceEpoch());
        std::thread([pLogic, uiLiveTime] {
            emit pLogic->signal_VideoTimestampChanged(uiLiveTime);
            emit pLogic->signal_VideoSDCardPlayToLive();
        }).join();
        QCoreApplication::sendPostedEvents(pLogic);
        QVERIFY(stateOf(kCamA) != 9);
        QVERIFY2(!pView->m_listCalls.contains(QString("SetSDCardCurrentTime(%1)").arg(uiLiveTime)),
                 qPrintable(pView->m_listCalls.join(' ')));
        QVERIFY2(!pView->m_listCalls.contains("SetTimeLabel(1,1)"), qPrintable(pView->m_listCalls.join(' ')));
        CFrameFeeder feeder(m_pMgr, kCamA, false);
        feeder.m_iSession = 2;
        QTRY_COMPARE(stateOf(kCamA), 6);
        QCOMPARE(item.m_pLogicOne->GetPlayMode(), 1);
        QTRY_VERIFY(pView->m_listCalls.contains("SetTimeLabel(1,1)"));
    }

    // The main window's calls reach the tiles: suspend disconnects, the hidden window reaches the logic
    // (single) or the live area (group), key routing by page.
    void mainWindowCalls() {
        showOne(kCamA);
        m_engine.Clear();
        m_pShows->OnSystemSuspend();
        QCOMPARE(stateOf(kCamA), 7);
        QVERIFY(m_engine.CallsOf("disconnectCamera").contains(QString("disconnectCamera(%1)").arg(kCamA)));
        m_pShows->ShowCameraGroup("7", group(0, {kCamA, kCamB}));
        m_pShows->SetMainWindowVisible(1);
        QVERIFY(m_log.contains("LiveView::SetMainWindowHidden(1)"));
        m_pShows->OnGlobalMousePress(1);
        QVERIFY(m_log.contains("LiveView::OnUserActivity(1)"));
        m_pShows->OnGlobalKeyEvent(DEF_GLOBAL_KEY_LEFT, 1);
        QVERIFY(m_pFactory->m_log.contains(QString("%1 OnKeyEvent(2,1)").arg(kCamA)));
    }
};

QTEST_MAIN(TestCameraShowMgr)
#include "tst_camerashowmgr.moc"
