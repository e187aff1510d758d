// The camera-state manager with a recording engine, against the simulated service for the connection
// data: registration from the device list (RAZ data, the TUTK fallback, refreshes), the start decision
// table, a start asked for while another is unanswered or while a frame of the stream left comes, the
// playback position asked for kept through failed starts until a frame of its stream, the engine-error
// table with its retries, the fetcher's attempt limits, a fetch still out when its sign-in ends, the
// connection-data failures, the bridge's slots and the frame path's end-stop signals.

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "CameraResultFunc.h"
#include "CameraShowDoubles.h"
#include "CameraShowMgr.h"
#include "FakeInterfaceMgr.h"
#include "HttpIdle.h"
#include "LogicCameraThread.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RecordingPBase.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "pppp/PPPP_API.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kRazCamera = "RAZ-100001-DEMOA";
const char* const kTutkCamera = "TKDM5A7Q3XWZ9C2B0005";
const char* const kRazPath = "/us/v5/raz/device_info";

class CRecordingTile : public IPBaseAdpaterCameraCallBack {
public:
    QStringList m_listCalls;
    int m_iFrames = 0;
    void OnVideoFrame(const pbase::PBMediaFrame*) override { ++m_iFrames; }
    void OnCameraState(QString strId, int iState) override {
        m_listCalls << QString("OnCameraState(%1,%2)").arg(strId).arg(iState);
    }
    void OnConnectFail(QString strId, bool bOffline, int iCode) override {
        m_listCalls << QString("OnConnectFail(%1,%2,%3)").arg(strId).arg(bOffline).arg(iCode);
    }
    void OnResultCallAPI(QString strId, int iType, bool bOk, int iCode) override {
        m_listCalls << QString("OnResultCallAPI(%1,%2,%3,%4)").arg(strId).arg(iType).arg(bOk).arg(iCode);
    }
    void OnAuthorizationFail(bool bCached) override { m_listCalls << QString("OnAuthorizationFail(%1)").arg(bCached); }
    void OnCameraOff(QString strId) override { m_listCalls << "OnCameraOff(" + strId + ")"; }
    void OnSetTFStat(int iState) override { m_listCalls << QString("OnSetTFStat(%1)").arg(iState); }
    void OnLocalRecordError() override {}
    void OnLocalRecordDurationChanged(qint64) override {}
};

STRU_DEVICE_INFO device(const QString& strUid, const QString& strCredential, const QString& strModel = "2") {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.did = strUid;
    info.name = strUid;
    info.credential = strCredential;
    info.model = strModel;
    return info;
}

}  // namespace

class TestPBaseCameraStateMgr : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingPBase m_engine;
    CPBaseCameraStateMgr* m_pMgr = nullptr;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_log;
    CRecordingCloudPlayback* m_pCloud = nullptr;
    CRecordingTile m_tile;
    STRU_PBASE_CAMERA_STATE* m_pState = nullptr;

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
    }
    // A tile for the device, shown by the show manager.
    void showTile(const QString& strUid, bool bSingle = true) {
        hideTile();
        m_pState = new STRU_PBASE_CAMERA_STATE;
        m_pState->m_strDeviceID = strUid;
        STRU_CAMERASHOW_ITEM item;
        item.m_pCallBack = &m_tile;
        item.m_pPBaseCameraStateCur = m_pState;
        item.m_bSingle = bSingle;
        item.m_stDeviceInfo.uid = strUid;
        CCameraShowMgr::GetInstance()->InsertCameraShowItem(item);
    }
    void hideTile() {
        if (m_pState) {
            CCameraShowMgr::GetInstance()->RemoveCameraShowItem(m_pState->m_strDeviceID);
            delete m_pState;
            m_pState = nullptr;
        }
    }
    // A tile of the connected RAZ camera whose live start was made and answered.
    void showLiveTile() {
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        m_engine.m_setConnected.insert(kRazCamera);
        showTile(kRazCamera);
        m_pMgr->StartCameraVideo(m_pState, 2);
        m_engine.m_pStartFunc(kRazCamera, 0, nullptr, 0);
        QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
    }
    // Every fetch the manager started has ended.
    void settle() { QVERIFY(globalWaitHttpIdle()); }
    // The marker that results queued to the manager before it were dealt with, and what those queued in
    // turn: two rounds through the main thread's event queue, instead of a fixed wait.
    bool drainQueued() {
        bool bDone = false;
        QMetaObject::invokeMethod(
            m_pMgr,
            [this, &bDone] { QMetaObject::invokeMethod(m_pMgr, [&bDone] { bDone = true; }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
        return QTest::qWaitFor([&bDone] { return bDone; }, 20000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        globalUseSimAccount(m_sim);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pCloud = new CRecordingCloudPlayback(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pCloud);
        m_pMgr = CPBaseCameraStateMgr::CreateInstance(&m_engine);
        QCOMPARE(globalGetCameraStateMgr(), static_cast<IPBaseCameraStateMgr*>(m_pMgr));
    }

    void cleanupTestCase() {
        hideTile();
        m_pMgr->UnInit();
        delete m_pRegistry;
        delete m_pCloud;
    }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        m_pMgr->UnInit();
        settle();
        QVERIFY(m_sim.ClearRequests());
        hideTile();
        m_engine.Clear();
        m_engine.m_setConnected.clear();
        m_engine.m_iConnectResult = 0;
        m_engine.m_iStartResult = 0;
        m_engine.m_listConnectResults.clear();
        m_engine.m_listStartResults.clear();
        m_engine.m_fnWhileAsked = nullptr;
        m_tile.m_listCalls.clear();
        m_tile.m_iFrames = 0;
        m_log.clear();
    }

    // Every camera of the list asks once for its RAZ data; a RAZ id registers with the data the service
    // gave, an id of no known kind that the RAZ service does not know goes to TUTK and connects ahead.
    void registrationFromList() {
        setDevices({device(kRazCamera, "Cam-2026"), device(kTutkCamera, "Hall-5555")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 2);
        QCOMPARE(m_sim.Requests(kRazPath).size(), 2);
        QStringList registrations = m_engine.CallsOf("registerCamera");
        registrations.sort();
        QVERIFY2(registrations[0].startsWith(
                     QString("registerCamera(%1,0,admin,Cam-2026,0,SIM-INIT-DEMOA,").arg(kRazCamera)),
                 qPrintable(registrations[0]));
        QVERIFY(!registrations[0].contains(":SIMLIC"));  // the License is cut before its ":"
        QCOMPARE(registrations[1], QString("registerCamera(%1,1,admin,Hall-5555,0,,)").arg(kTutkCamera));
        QCOMPARE(m_engine.CallsOf("connectCamera"), QStringList{QString("connectCamera(%1,0)").arg(kTutkCamera)});
        STRU_PBASE_CAMERA_INFO* pInfo = m_pMgr->GetCameraStateByDeviceID(kTutkCamera);
        QVERIFY(pInfo);
        QCOMPARE(pInfo->m_iP2PType, 1);
        QCOMPARE(pInfo->GetP2PTypeName(), QString("Tutk"));

        // A refresh with the same list registers again and fetches nothing; an empty credential keeps the
        // known password; a camera that left the list is disconnected and forgotten.
        m_engine.Clear();
        setDevices({device(kRazCamera, "")});
        QCOMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        QVERIFY(m_engine.CallsOf("registerCamera")[0].contains(",Cam-2026,"));
        QCOMPARE(m_engine.CallsOf("disconnectCamera"), QStringList{QString("disconnectCamera(%1)").arg(kTutkCamera)});
        QVERIFY(!m_pMgr->GetCameraStateByDeviceID(kTutkCamera));
        settle();
        QCOMPARE(m_sim.Requests(kRazPath).size(), 2);
    }

    // What a start needs decides what it does.
    void startDecision_data() {
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("connectInfo");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("engineCalls");
        QTest::addColumn<int>("razRequests");
        QTest::addColumn<int>("passwordRequests");
        const QString id = kRazCamera;
        QTest::newRow("all known, connected")
            << true << true << true << QStringList{"startLiveVideo(" + id + ",2)"} << 0 << 0;
        QTest::newRow("all known, not connected")
            << true << true << false << QStringList{"connectCamera(" + id + ",1)"} << 0 << 0;
        QTest::newRow("password only") << true << false << false << QStringList() << 1 << 0;
        QTest::newRow("connection data only") << false << true << false << QStringList() << 0 << 1;
        QTest::newRow("neither") << false << false << false << QStringList() << 1 << 1;
    }
    void startDecision() {
        QFETCH(bool, password);
        QFETCH(bool, connectInfo);
        QFETCH(bool, connected);
        QFETCH(QStringList, engineCalls);
        QFETCH(int, razRequests);
        QFETCH(int, passwordRequests);
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);  // the registration's own lookup is done
        STRU_PBASE_CAMERA_INFO* pInfo = m_pMgr->GetCameraStateByDeviceID(kRazCamera);
        QVERIFY(pInfo);
        pInfo->m_strPassword = password ? "Cam-2026" : "";
        if (!connectInfo) {
            pInfo->m_strInitString.clear();
            pInfo->m_strLicense.clear();
        }
        if (connected) {
            m_engine.m_setConnected.insert(kRazCamera);
        }
        QVERIFY(m_sim.ClearRequests());
        m_engine.Clear();
        showTile(kRazCamera);
        m_pMgr->StartCameraVideo(m_pState, 2);
        QCOMPARE(m_engine.Calls().filter(QRegularExpression("^(connectCamera|startLiveVideo)")), engineCalls);
        QCOMPARE(m_pState->m_strPBaseCameraID, std::string(kRazCamera));
        QVERIFY(m_pState->m_bVideoRequested);
        QTRY_COMPARE(m_sim.Requests(kRazPath).size() + m_sim.Requests("/us/v2/devices/password").size(),
                     razRequests + passwordRequests);
        QCOMPARE(m_sim.Requests(kRazPath).size(), razRequests);
        QCOMPARE(m_sim.Requests("/us/v2/devices/password").size(), passwordRequests);
        settle();
    }

    // A refused connect goes through the error table.
    void engineErrors_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("connects");  // connect calls in all
        QTest::addColumn<QStringList>("tileCalls");
        QTest::addColumn<int>("passwordRequests");
        const QString id = kRazCamera;
        QTest::newRow("other code: three retries, then the failure")
            << -5 << 4 << QStringList{"OnConnectFail(" + id + ",0,-5)"} << 0;
        QTest::newRow("offline: no retry") << -3006 << 1 << QStringList{"OnConnectFail(" + id + ",1,-3006)"} << 0;
        QTest::newRow("-90 offline") << -90 << 1 << QStringList{"OnConnectFail(" + id + ",1,-90)"} << 0;
        QTest::newRow("-19 offline") << -19 << 1 << QStringList{"OnConnectFail(" + id + ",1,-19)"} << 0;
        QTest::newRow("-3029: no retry") << -3029 << 1 << QStringList{"OnConnectFail(" + id + ",0,-3029)"} << 0;
        QTest::newRow("-3101: no retry") << -3101 << 1 << QStringList{"OnConnectFail(" + id + ",0,-3101)"} << 0;
        QTest::newRow("media libraries missing: no retry")
            << int(pbase::PB_ERROR_MEDIA_UNAVAILABLE) << 1
            << QStringList{"OnConnectFail(" + id + ",0," + QString::number(pbase::PB_ERROR_MEDIA_UNAVAILABLE) + ")"}
            << 0;
        QTest::newRow("password refused: fetched again") << -3030 << 1 << QStringList() << 1;
        QTest::newRow("-20009: fetched again") << -20009 << 1 << QStringList() << 1;
    }
    void engineErrors() {
        QFETCH(int, code);
        QFETCH(int, connects);
        QFETCH(QStringList, tileCalls);
        QFETCH(int, passwordRequests);
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        QVERIFY(m_sim.ClearRequests());
        m_engine.Clear();
        if (passwordRequests) {
            // Only the first connect is refused: the one made with the fetched password is taken.
            m_engine.m_listConnectResults = {code};
        } else {
            m_engine.m_iConnectResult = code;
        }
        showTile(kRazCamera);
        m_pMgr->StartCameraVideo(m_pState, 2);
        QCOMPARE(m_engine.CallsOf("connectCamera").size(), connects);
        QCOMPARE(m_engine.CallsOf("disconnectCamera").size(), connects);
        QCOMPARE(m_tile.m_listCalls, tileCalls);
        if (passwordRequests) {
            // The refused password is forgotten at once (the new one can only come through the event loop).
            QVERIFY(m_pMgr->GetCameraStateByDeviceID(kRazCamera)->m_strPassword.isEmpty());
            // The fetched password registers the camera again and the start goes on, once.
            QTRY_COMPARE(m_engine.CallsOf("connectCamera").size(), connects + 1);
            settle();
            QCOMPARE(m_sim.Requests("/us/v2/devices/password").size(), passwordRequests);
            QCOMPARE(m_engine.CallsOf("connectCamera").size(), connects + 1);
            QCOMPARE(m_engine.CallsOf("registerCamera").size(), 1);
            QCOMPARE(m_pState->m_iStartRetries.load(), 1);
            QCOMPARE(m_tile.m_listCalls, tileCalls);
        }
    }

    // The cloud page asks for the version of a camera whose live view it took over while the camera was
    // still connecting: the view's stop closed the camera, so the connect the request relied on ends without
    // a session (broken off, or reported after the session was closed). The request connects again and the
    // version arrives; when every connect made for it is closed the same way, it ends in a failure.
    void versionAfterAStopClosedItsConnect_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("alwaysClosed");
        QTest::newRow("connect broken off") << int(PPPP_ERROR_CONNECT_BREAK) << false;
        QTest::newRow("connect reported after its session closed") << int(pbase::PB_CONNECT_MODE_P2P) << false;
        QTest::newRow("every connect broken off") << int(PPPP_ERROR_CONNECT_BREAK) << true;
    }
    void versionAfterAStopClosedItsConnect() {
        QFETCH(int, result);
        QFETCH(bool, alwaysClosed);
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        showTile(kRazCamera);
        m_engine.Clear();
        m_pMgr->StartCameraVideo(m_pState, 2);
        QCOMPARE(m_engine.CallsOf("connectCamera").size(), 1);
        m_pMgr->StopVideo(m_pState);
        hideTile();
        QString version;
        QVERIFY(m_pMgr->UpdateCameraVersion(kRazCamera, version));
        QVERIFY(version.isEmpty());
        // The connect of the live view, then (every connect broken off) each connect made for the version,
        // ends without a session: the request connects again, and after a few such connects it fails.
        int iConnects = 1;
        do {
            m_pMgr->onConnectResult(kRazCamera, result, true);
            QVERIFY(drainQueued());
            QVERIFY(m_engine.CallsOf("connectCamera").size() <= iConnects + 1);
            iConnects = m_engine.CallsOf("connectCamera").size();
        } while (alwaysClosed && m_log.filter("ShowRenewTip").isEmpty() && iConnects < 10);
        QCOMPARE(m_engine.CallsOf("getCameraVersion").size(), 0);
        if (alwaysClosed) {
            QVERIFY2(iConnects > 2, qPrintable(QString::number(iConnects)));
            QCOMPARE(m_log.filter("ShowRenewTip"),
                     QStringList{QString("ShowRenewTip(%1,%2,)").arg(kRazCamera).arg(PPPP_ERROR_CONNECT_BREAK)});
            return;
        }
        QCOMPARE(iConnects, 2);
        QCOMPARE(m_log.filter("ShowRenewTip"), QStringList());
        m_engine.m_setConnected.insert(kRazCamera);
        m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_P2P, true);
        QTRY_COMPARE(m_engine.CallsOf("getCameraVersion").size(), 1);
        emit m_pMgr->signal_onGetCameraVersion(0, kRazCamera, "1.0.0-sim");
        QTRY_COMPARE(m_log.filter("ShowRenewTip"),
                     QStringList{QString("ShowRenewTip(%1,0,1.0.0-sim)").arg(kRazCamera)});
    }

    // The cloud page asks for the version of a camera whose connection data are still on their way (the live
    // view it took over, which had fetched the password, has closed): once the data come, the camera connects
    // for the question, which is asked and answered.
    void versionAskedBeforeTheConnectionData() {
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", kRazPath}, {"count", 1}, {"delay_ms", 30000}, {"release_on", QJsonObject{{"path", "/release"}}}}));
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_sim.Requests(kRazPath).size(), 1);
        QString version;
        QVERIFY(m_pMgr->UpdateCameraVersion(kRazCamera, version));
        QVERIFY(version.isEmpty());
        QCOMPARE(m_engine.CallsOf("connectCamera").size(), 0);
        int iStatus = 0;
        m_sim.Call("GET", "/release", QByteArray(), &iStatus);
        QCOMPARE(iStatus, 404);
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        QTRY_COMPARE(m_engine.CallsOf("connectCamera"), QStringList{QString("connectCamera(%1,0)").arg(kRazCamera)});
        m_engine.m_setConnected.insert(kRazCamera);
        m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_P2P, true);
        QTRY_COMPARE(m_engine.CallsOf("getCameraVersion").size(), 1);
        emit m_pMgr->signal_onGetCameraVersion(0, kRazCamera, "1.0.0-sim");
        QTRY_COMPARE(m_log.filter("ShowRenewTip"),
                     QStringList{QString("ShowRenewTip(%1,0,1.0.0-sim)").arg(kRazCamera)});
    }

    // The engine's callbacks come back through queued signals: a failed connect retries, a connect
    // success starts the video and asks for the firmware version once, and the start result reaches the tile.
    void bridge() {
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        showTile(kRazCamera);
        m_engine.Clear();
        m_pMgr->StartCameraVideo(m_pState, 3);
        QCOMPARE(m_engine.CallsOf("connectCamera").size(), 1);
        // A second start while connecting only repeats the connecting state to a single view.
        m_pMgr->ReconnectCamera(m_pState);
        QCOMPARE(m_engine.CallsOf("connectCamera").size(), 1);

        CQZClientDAMgr* pReports = CQZClientDAMgr::Instance();
        const int iConnectResults = pReports->ConnectResultCount();
        m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_RELAY, true);
        m_engine.m_setConnected.insert(kRazCamera);
        QTRY_COMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,1)").arg(kRazCamera)});
        QCOMPARE(pReports->ConnectResultCount(), iConnectResults + 1);
        QCOMPARE(m_engine.CallsOf("getCameraVersion").size(), 1);
        QCOMPARE(m_pState->m_strConnectType, QString("RELAY"));
        QCOMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_requested));

        m_engine.m_pStartFunc(kRazCamera, 0, nullptr, 0);
        QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
        QCOMPARE(m_engine.CallsOf("getCameraInfo").size(), 1);
        m_pMgr->onCameraState(kRazCamera, pbase::PB_CAMERA_STATE_VIDEO_STARTED);
        QTRY_VERIFY(m_tile.m_listCalls.contains(QString("OnCameraState(%1,90)").arg(kRazCamera)));
        QVERIFY(m_tile.m_listCalls.contains(QString("OnResultCallAPI(%1,0,1,0)").arg(kRazCamera)));

        // The version answer is kept: the next question is answered without engine traffic. A connect
        // result of a session that was already up reports no connect.
        m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_P2P, false);
        emit m_pMgr->signal_onGetCameraVersion(0, kRazCamera, "2.1.0");
        QTRY_VERIFY(m_log.contains(QString("ShowRenewTip(%1,0,2.1.0)").arg(kRazCamera)));
        QCOMPARE(pReports->ConnectResultCount(), iConnectResults + 1);
        QString version;
        m_engine.Clear();
        QVERIFY(m_pMgr->UpdateCameraVersion(kRazCamera, version));
        QCOMPARE(version, QString("2.1.0"));
        QCOMPARE(m_engine.Calls(), QStringList());

        // Paused: a start result that arrives late is ignored; pause reports to the tile.
        m_tile.m_listCalls.clear();
        m_pMgr->PauseVideo(m_pState);
        QCOMPARE(m_engine.CallsOf("stopVideo").size(), 1);
        QCOMPARE(m_tile.m_listCalls, QStringList{QString("OnResultCallAPI(%1,2,1,0)").arg(kRazCamera)});
        m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_P2P, false);
        QVERIFY(drainQueued());
        QCOMPARE(m_engine.CallsOf("startLiveVideo").size(), 0);

        // After frames flowed, a restart keeps the camera's quality (8).
        m_pState->m_bFrameSeen = true;
        m_pMgr->ReconnectCamera(m_pState);
        QCOMPARE(m_engine.CallsOf("startLiveVideo"), QStringList{QString("startLiveVideo(%1,8)").arg(kRazCamera)});

        // Stop ends the session and forgets the engine id of the tile.
        m_pMgr->StopVideo(m_pState);
        QCOMPARE(
            m_engine.Calls().mid(m_engine.Calls().size() - 2),
            (QStringList{QString("stopVideo(%1)").arg(kRazCamera), QString("disconnectCamera(%1)").arg(kRazCamera)}));
        QVERIFY(m_pState->m_strPBaseCameraID.empty());
    }

    // A failed start is retried without telling the tile until the retries are used up.
    void startFailureRetries() {
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        m_engine.m_setConnected.insert(kRazCamera);
        showTile(kRazCamera);
        m_pMgr->StartCameraVideo(m_pState, 2);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            QTRY_COMPARE(m_engine.CallsOf("startLiveVideo").size(), attempt);
            QCOMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_requested));
            m_engine.m_pStartFunc(kRazCamera, -7, nullptr, 0);
            if (attempt < 4) {
                // Started again at once, counted, and the tile hears nothing yet.
                QTRY_COMPARE(m_engine.CallsOf("startLiveVideo").size(), attempt + 1);
                QCOMPARE(m_pState->m_iStartRetries.load(), attempt);
                QVERIFY(m_tile.m_listCalls.filter("OnConnectFail").isEmpty());
            } else {
                QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_failed));
            }
        }
        QTRY_VERIFY(m_tile.m_listCalls.contains(QString("OnConnectFail(%1,0,-7)").arg(kRazCamera)));
        QCOMPARE(m_tile.m_listCalls.filter("OnResultCallAPI"),
                 QStringList{QString("OnResultCallAPI(%1,0,0,-7)").arg(kRazCamera)});
        QCOMPARE(m_engine.CallsOf("startLiveVideo").size(), 4);
    }

    // A start asked for while another is unanswered: the same one again stays one request; another playback
    // position, or live, goes out too. The earlier start's answer is passed over and the last one's decides:
    // its failure is retried with what it asked for.
    void startWhileAnotherIsUnanswered_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("later");
        QTest::addColumn<int>("starts");
        QTest::newRow("the same position again") << false << 0 << 1;
        QTest::newRow("another position") << false << 600 << 2;
        QTest::newRow("live") << true << 0 << 2;
    }
    void startWhileAnotherIsUnanswered() {
        QFETCH(bool, live);
        QFETCH(int, later);
        QFETCH(int, starts);
        showLiveTile();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_engine.Clear();
        m_tile.m_listCalls.clear();
        const QRegularExpression kStart("^start(Live)?Video\\(");
        const int iFirst = int(QDateTime(QDate(2026, 3, 10), QTime(8, 0)).toSecsSinceEpoch());
        m_pMgr->showVideoRecord(m_pState, iFirst, 2);
        if (live) {
            m_pMgr->StartCameraVideo(m_pState, 2);
        } else {
            m_pMgr->showVideoRecord(m_pState, iFirst + later, 2);
        }
        const QStringList listStarts = m_engine.Calls().filter(kStart);
        QCOMPARE(listStarts.size(), starts);
        QCOMPARE(listStarts.first().startsWith("startVideo("), true);
        if (starts == 1) {
            m_engine.m_pStartFunc(kRazCamera, 0, nullptr, 0);
            QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
            return;
        }
        QVERIFY(listStarts.last() != listStarts.first());
        m_engine.m_pStartFunc(kRazCamera, 0, nullptr, 0);
        QVERIFY(drainQueued());
        QCOMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_requested));
        QVERIFY(m_tile.m_listCalls.filter("OnResultCallAPI").isEmpty());
        m_engine.m_pStartFunc(kRazCamera, -7, nullptr, 0);
        QTRY_COMPARE(m_engine.Calls().filter(kStart).size(), starts + 1);
        QCOMPARE(m_engine.Calls().filter(kStart).last(), listStarts.last());
    }

    // A frame of the stream being left that the frame path hands on while a playback position is being asked
    // for leaves the position asked for as it was.
    void askedPositionOutlastsAFrameOfTheStreamLeft() {
        showLiveTile();
        if (QTest::currentTestFailed()) {
            return;
        }
        const int iAsked = int(QDateTime(QDate(2026, 3, 10), QTime(8, 0)).toSecsSinceEpoch());
        m_pMgr->showVideoRecord(m_pState, iAsked, 2);
        const QStringList listAsked = m_engine.CallsOf("startVideo");
        QCOMPARE(listAsked.size(), 1);
        m_engine.m_pStartFunc(kRazCamera, 0, nullptr, 0);
        QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
        m_engine.m_fnWhileAsked = [this, iAsked] {
            pbase::PBMediaFrame frame(kRazCamera, "x", 1);
            frame.timestamp = uint32_t(iAsked + 3600);
            m_pMgr->onVideoFrameReadyForRender(&frame);
        };
        m_pMgr->showVideoRecord(m_pState, iAsked, 2);
        m_engine.m_fnWhileAsked = nullptr;
        QCOMPARE(m_tile.m_iFrames, 1);
        // The position of each start (its quality may differ once a frame was seen).
        QStringList listPositions = m_engine.CallsOf("startVideo");
        listPositions.replaceInStrings(QRegularExpression(",\\d+\\)$"), QString());
        QCOMPARE(listPositions, QStringList(2, listPositions.first()));
    }

    // A playback position asked for is the position of every start of that request, whatever frames of the
    // stream being left come meanwhile, until a frame of the session its answered start began arrives: the
    // retry of a start answered with a failure or refused by the engine, the start made once the camera is
    // connected, and the retry after an engine error. From that frame on, a restart goes on from the last
    // frame.
    void askedPositionHoldsUntilAFrameOfItsSession_data() {
        QTest::addColumn<bool>("fromLive");
        QTest::addColumn<QString>("firstStart");
        QTest::newRow("seek while playing back, the start answered with a failure") << false << "failed";
        QTest::newRow("seek while playing back, the start refused by the engine") << false << "refused";
        QTest::newRow("leaving live, the start answered with a failure") << true << "failed";
        QTest::newRow("asked while the session was down, the start after the connect") << false << "connect";
    }
    void askedPositionHoldsUntilAFrameOfItsSession() {
        QFETCH(bool, fromLive);
        QFETCH(QString, firstStart);
        showLiveTile();
        if (QTest::currentTestFailed()) {
            return;
        }
        globalSetCameraRecordTimeUTC(kRazCamera, true);
        const auto fnFrame = [this](int iSession, qint64 i64Time) {
            pbase::PBMediaFrame frame(kRazCamera, "x", 1);
            frame.sessionCount = uint8_t(iSession);
            frame.timestamp = uint32_t(i64Time);
            m_pMgr->onVideoFrameReadyForRender(&frame);
        };
        // The engine's answer to the last start, with the video session the start began.
        const auto fnAnswer = [this](int iResult, int iSession) {
            const char cSession = char(iSession);
            m_engine.m_pStartFunc(kRazCamera, iResult, &cSession, 1);
        };
        // The playback positions of the starts made since the last look.
        const auto fnPositions = [this] {
            QList<qint64> listPositions;
            for (const QString& strCall : m_engine.CallsOf("startVideo")) {
                listPositions << strCall.section(',', 1, 1).toLongLong();
            }
            m_engine.Clear();
            return listPositions;
        };
        const qint64 i64Day = QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 i64Asked = i64Day + 14 * 3600;
        int iLeft = 0;  // the session of the stream being left
        qint64 i64Left = QDateTime::currentSecsSinceEpoch();
        if (!fromLive) {
            iLeft = 1;
            i64Left = i64Day + 10 * 3600;
            m_pMgr->showVideoRecord(m_pState, int(i64Left), 2);
            fnAnswer(0, iLeft);
            QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
        }
        fnFrame(iLeft, ++i64Left);
        m_engine.Clear();

        if (firstStart == "refused") {
            // Refused at once; the frame comes between the refusal and the retry.
            m_engine.m_listStartResults = {-7};
            m_engine.m_fnWhileAsked = [&] { fnFrame(iLeft, ++i64Left); };
            m_pMgr->showVideoRecord(m_pState, int(i64Asked), 2);
            m_engine.m_fnWhileAsked = nullptr;
        } else if (firstStart == "failed") {
            m_pMgr->showVideoRecord(m_pState, int(i64Asked), 2);
            QCOMPARE(fnPositions(), QList<qint64>{i64Asked});
            fnFrame(iLeft, ++i64Left);
            fnAnswer(-7, iLeft + 1);
        } else {
            m_engine.m_setConnected.remove(kRazCamera);
            m_pMgr->showVideoRecord(m_pState, int(i64Asked), 2);
            QCOMPARE(m_engine.CallsOf("connectCamera").size(), 1);
            fnFrame(iLeft, ++i64Left);
            m_engine.m_setConnected.insert(kRazCamera);
            m_pMgr->onConnectResult(kRazCamera, pbase::PB_CONNECT_MODE_P2P, true);
        }
        QTRY_VERIFY(!m_engine.CallsOf("startVideo").isEmpty());
        QCOMPARE(fnPositions(), QList<qint64>(firstStart == "refused" ? 2 : 1, i64Asked));

        // Started; a frame of the stream left, then an engine error: restarted at the position asked.
        const int iStarted = iLeft + 2;
        fnAnswer(0, iStarted);
        QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
        fnFrame(iLeft, ++i64Left);
        m_pMgr->onPBError(kRazCamera, -5);
        QTRY_VERIFY(!m_engine.CallsOf("startVideo").isEmpty());
        QCOMPARE(fnPositions(), QList<qint64>{i64Asked});

        // A frame of the session the start began: the next restart goes on from it.
        fnAnswer(0, iStarted + 1);
        QTRY_COMPARE(m_pState->m_ePBaseStartVideoResult, int(enum_pbase_start_video_started));
        fnFrame(iStarted + 1, i64Asked + 5);
        m_pMgr->onPBError(kRazCamera, -5);
        QTRY_VERIFY(!m_engine.CallsOf("startVideo").isEmpty());
        QCOMPARE(fnPositions(), QList<qint64>{i64Asked + 5});
        QCOMPARE(m_tile.m_listCalls.filter("OnConnectFail"), QStringList());
    }

    // The fetcher: one request per camera and kind at a time, limits summed while one is out, a server
    // that always fails gets exactly the allowed attempts (each sent once, also when its connection closes as
    // soon as it arrived) and one failure report.
    void fetcherAttemptLimits_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("server error") << QJsonObject{{"status", 500}, {"body", "busy"}};
        QTest::newRow("closed on arrival") << QJsonObject{{"reset", true}};
    }
    void fetcherAttemptLimits() {
        QFETCH(QJsonObject, fault);
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        fault.insert("path", "/us/v2/devices/password");
        QVERIFY(m_sim.Inject(fault));
        QVERIFY(m_sim.ClearRequests());
        CLogicCameraThread fetcher;
        fetcher.SendRequestGetPassword(kRazCamera, 3);
        fetcher.SendRequestGetPassword(kRazCamera, 2);
        QVERIFY(fetcher.IsPasswordRequestPending(kRazCamera));
        QTRY_VERIFY(!fetcher.IsPasswordRequestPending(kRazCamera));
        QCOMPARE(m_sim.Requests("/us/v2/devices/password").size(), 5);
        QTRY_VERIFY(
            m_log.contains(QString("ShowRenewTip(%1,%2,)").arg(kRazCamera).arg(DEF_PBASE_ERROR_PASSWORD_UNAVAILABLE)));
        // A camera that is not in the device list is not asked for.
        fetcher.SendRequestGetPassword("RAZ-999999-NONE", 3);
        QVERIFY(!fetcher.IsPasswordRequestPending("RAZ-999999-NONE"));
    }

    // A camera that leaves the list between two attempts gets no further attempt and its entry goes.
    void fetcherStopsForRemovedCamera() {
        setDevices({device(kRazCamera, "Cam-2026")});
        QTRY_COMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/us/v2/devices/password"}, {"status", 500}, {"body", "busy"}, {"delay_ms", 300}}));
        QVERIFY(m_sim.ClearRequests());
        CLogicCameraThread fetcher;
        fetcher.SendRequestGetPassword(kRazCamera, 3);
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        QTRY_VERIFY(!fetcher.IsPasswordRequestPending(kRazCamera));
        QCOMPARE(m_sim.Requests("/us/v2/devices/password").size(), 1);
    }

    // A fetch still out when its sign-in ends: held past a sign-out, or the session expired (whose sign-out
    // runs inside the reply that says so): the fetch's own reply says it, or the fetch is held while another
    // request of the session hears it (the connection data of a camera that joins the list). Its reply is
    // dropped; at the next sign-in the camera is asked for again and registers. A held reply is let go by the
    // next sign-in's request, so it comes after that one left.
    void fetchOutAtSignInEnd_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("credential");  // empty: the tile's start asks for the password
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("expiredElsewhere");  // the fetch is held while another request hears it
        for (const bool bExpired : {false, true}) {
            const char* const szWay = bExpired ? "session expired" : "held past a sign-out";
            QTest::addRow("connection data, %s", szWay) << QString(kRazPath) << "Cam-2026" << bExpired << false;
            QTest::addRow("password, %s", szWay) << "/us/v2/devices/password" << QString() << bExpired << bExpired;
        }
    }
    void fetchOutAtSignInEnd() {
        QFETCH(QString, path);
        QFETCH(QString, credential);
        QFETCH(bool, expired);
        QFETCH(bool, expiredElsewhere);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        // The main window's sign-out as far as the fetches go.
        CRecordingUIMain main;
        main.m_fnLogout = [this, pSession] {
            pSession->SetAccountType(enum_account_type_none);
            m_pMgr->UnInit();
        };
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        const auto unregister = qScopeGuard([this] { m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, nullptr); });
        const QJsonObject held{
            {"path", path}, {"count", 1}, {"delay_ms", 30000}, {"release_on", QJsonObject{{"path", path}}}};
        const QJsonObject expiry{{"path", path}, {"count", 1}, {"json", QJsonObject{{"code", "20202"}}}};
        QVERIFY(m_sim.Inject(expired && !expiredElsewhere ? expiry : held));
        // Starts the fetch: the device list's own request, or the tile's start once the connection data is in.
        const auto fetch = [&] {
            setDevices({device(kRazCamera, credential)});
            if (!credential.isEmpty()) {
                return;
            }
            QTRY_VERIFY(m_pMgr->GetCameraStateByDeviceID(kRazCamera) &&
                        m_pMgr->GetCameraStateByDeviceID(kRazCamera)->m_bRazAnswered);
            showTile(kRazCamera);
            m_pMgr->StartCameraVideo(m_pState, 2);
        };
        pSession->SetAccountType(enum_account_type_quzen);
        fetch();
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_COMPARE(m_sim.Requests(path).size(), 1);
        if (expiredElsewhere) {
            QVERIFY(
                m_sim.Inject(QJsonObject{{"path", kRazPath}, {"count", 1}, {"json", QJsonObject{{"code", "20202"}}}}));
            setDevices({device(kRazCamera, credential), device(kTutkCamera, "pw")});
        }
        if (expired) {
            QTRY_VERIFY(main.Calls().contains("Logout()"));
        } else {
            main.Logout();
        }
        hideTile();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
        pSession->SetAccountType(enum_account_type_quzen);
        fetch();
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(path).size(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine.CallsOf("registerCamera").size(), 1, 20000);
        settle();
        QCOMPARE(m_engine.CallsOf("registerCamera").size(), 1);
        QCOMPARE(main.Calls().count("Logout()"), 1);
    }

    // The RAZ answers that end a RAZ id's chances (no cached entry): without a tile only cloud playback
    // hears of it, with a tile the tile hears the failure too.
    void razFailures_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("renewWithoutTile");
        QTest::addColumn<int>("tileCode");
        QTest::addColumn<int>("razRequests");  // of the tile's start
        QTest::newRow("no RAZ data") << "RAZ-7001-NEWA"
                                     << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"DID", ""}}}}
                                     << DEF_PBASE_ERROR_NO_RAZINFO << DEF_PBASE_ERROR_NO_RAZINFO << 1;
        QTest::newRow("server error") << "RAZ-7002-NEWB" << QJsonObject{{"code", "50000"}} << DEF_PBASE_ERROR_NO_RAZINFO
                                      << DEF_PBASE_ERROR_RAZINFO_UNAVAILABLE << 3;
    }
    void razFailures() {
        QFETCH(QString, uid);
        QFETCH(QJsonObject, reply);
        QFETCH(int, renewWithoutTile);
        QFETCH(int, tileCode);
        QFETCH(int, razRequests);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kRazPath}, {"json", reply}}));
        setDevices({device(uid, "pw")});
        QTRY_COMPARE(m_log, QStringList{QString("ShowRenewTip(%1,%2,)").arg(uid).arg(renewWithoutTile)});
        QCOMPARE(m_sim.Requests(kRazPath).size(), 1);
        m_log.clear();
        QVERIFY(m_sim.ClearRequests());
        showTile(uid);
        m_pMgr->StartCameraVideo(m_pState, 2);
        QTRY_COMPARE(m_log, QStringList{QString("ShowRenewTip(%1,%2,)").arg(uid).arg(tileCode)});
        QCOMPARE(m_tile.m_listCalls, QStringList{QString("OnConnectFail(%1,0,%2)").arg(uid).arg(tileCode)});
        QCOMPARE(m_sim.Requests(kRazPath).size(), razRequests);
        QCOMPARE(m_engine.CallsOf("registerCamera").size(), 0);
    }

    // Pan-tilt end stops: a rising flag emits once; the horizontal one wins when both rise together.
    void endStops() {
        setDevices({device(kRazCamera, "Cam-2026")});
        showTile(kRazCamera);
        CCameraShowMgr::GetInstance()->SetPBaseCameraID(m_pState, kRazCamera);
        QSignalSpy spy(m_pMgr, &CPBaseCameraStateMgr::signal_PTZDirectionBorder);
        const QList<QPair<int, int>> flags{{0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 0}, {0, 1}};
        for (const auto& f : flags) {
            pbase::PBMediaFrame frame(kRazCamera, "x", 1);
            frame.frameBit5 = f.first;
            frame.frameBit4 = f.second;
            frame.timestamp = 1234;
            m_pMgr->onVideoFrameReadyForRender(&frame);
        }
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy[0][1].toBool(), true);
        QCOMPARE(spy[1][1].toBool(), true);
        QCOMPARE(spy[2][1].toBool(), false);
        QCOMPARE(m_tile.m_iFrames, flags.size());
        QVERIFY(m_pState->m_bFrameSeen);
        QCOMPARE(m_pState->m_i64FrameValue.load(), qint64(1234));
    }

    // Answers of device commands on an engine thread reach the tile on the main thread.
    void commandAnswers() {
        setDevices({device(kRazCamera, "Cam-2026")});
        showTile(kRazCamera);
        CCameraShowMgr::GetInstance()->SetPBaseCameraID(m_pState, kRazCamera);
        globalSetCameraAnswerP2PType(kRazCamera, 0);

        // Card state 5: no card; any other state asks for the recordings, whose last part tells 1 or 2.
        emit m_pMgr->signal_OnSetTFStatCur(kRazCamera, 5);
        QTRY_COMPARE(m_tile.m_listCalls, QStringList{"OnSetTFStat(0)"});
        QCOMPARE(m_engine.CallsOf("getVideoRecordList").size(), 0);
        m_tile.m_listCalls.clear();
        QByteArray info(64, '\0');
        info[2] = 1;
        CCameraResultFunc::OnGetCameraInfoResultFunc(kRazCamera, 0, info.constData(), info.size());
        QTRY_COMPARE(m_engine.CallsOf("getVideoRecordList").size(), 1);
        QByteArray list(12, '\0');  // RAZ layout, no entries
        CCameraResultFunc::OnGetVideoRecordInfoFunc(kRazCamera, 0, list.constData(), list.size());
        QTRY_COMPARE(m_tile.m_listCalls, QStringList{"OnSetTFStat(1)"});

        // A negative camera-information result changes nothing.
        m_tile.m_listCalls.clear();
        CCameraResultFunc::OnGetCameraInfoResultFunc(kRazCamera, -1, info.constData(), info.size());
        QVERIFY(drainQueued());
        QCOMPARE(m_tile.m_listCalls, QStringList());
        QCOMPARE(m_engine.CallsOf("getVideoRecordList").size(), 1);

        // Camera off: the tile hears it, and engine states are no longer shown.
        info[48] = 1;
        CCameraResultFunc::OnGetCameraInfoResultFunc(kRazCamera, 0, info.constData(), info.size());
        QTRY_VERIFY(m_tile.m_listCalls.contains(QString("OnCameraOff(%1)").arg(kRazCamera)));
        QVERIFY(m_pState->m_bCameraOff);
        m_pMgr->onCameraState(kRazCamera, pbase::PB_CAMERA_STATE_READY);
        QTRY_COMPARE(m_pMgr->GetCameraStateByDeviceID(kRazCamera)->m_iEngineState, int(pbase::PB_CAMERA_STATE_READY));
        QVERIFY(m_tile.m_listCalls.filter("OnCameraState").isEmpty());

        // The firmware version: the payload's text, or empty with a negative result.
        QSignalSpy versions(m_pMgr, &CPBaseCameraStateMgr::signal_onGetCameraVersion);
        const char version[] = "1.8.7.0A_201702081101\0\0";
        CCameraResultFunc::OnGetCameraVersionResultFunc(kRazCamera, 0, version, sizeof version);
        CCameraResultFunc::OnGetCameraVersionResultFunc(kRazCamera, -4, version, sizeof version);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0][2].toString(), QString("1.8.7.0A_201702081101"));
        QCOMPARE(versions[1][0].toInt(), -4);
        QCOMPARE(versions[1][2].toString(), QString());
    }

    // The end-stop tip shows only while the user drives the pad.
    void endStopTip() {
        setDevices({device(kRazCamera, "Cam-2026")});
        hideTile();
        m_pState = new STRU_PBASE_CAMERA_STATE;
        m_pState->m_strDeviceID = kRazCamera;
        QStringList log;
        CRecordingVideoShowOne& view = *new CRecordingVideoShowOne(nullptr, &log);
        STRU_CAMERASHOW_ITEM item;
        item.m_pCallBack = &m_tile;
        item.m_pPBaseCameraStateCur = m_pState;
        item.m_pUIOne = &view;
        item.m_bSingle = true;
        CCameraShowMgr::GetInstance()->InsertCameraShowItem(item);
        emit m_pMgr->signal_PTZDirectionBorder(kRazCamera, true);
        QCOMPARE(view.m_listCalls, QStringList());
        view.m_pad.m_bMoving = true;
        emit m_pMgr->signal_PTZDirectionBorder(kRazCamera, false);
        QCOMPARE(view.m_listCalls, QStringList{"ShowCommonTip(This is as far as I can go!,3000)"});
        hideTile();
        delete &view;
    }

    void qualityMapping() {
        QCOMPARE(CPBaseCameraStateMgr::MapVideoQuality(1), int(pbase::PB_VIDEO_QUALITY_AUTO));
        QCOMPARE(CPBaseCameraStateMgr::MapVideoQuality(2), int(pbase::PB_VIDEO_QUALITY_SD));
        QCOMPARE(CPBaseCameraStateMgr::MapVideoQuality(3), int(pbase::PB_VIDEO_QUALITY_HD));
        QCOMPARE(CPBaseCameraStateMgr::MapVideoQuality(9), int(pbase::PB_VIDEO_QUALITY_AUTO));
    }
};

QTEST_MAIN(TestPBaseCameraStateMgr)
#include "tst_pbasecamerastatemgr.moc"
