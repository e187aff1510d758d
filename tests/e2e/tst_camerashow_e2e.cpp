// The camera-show manager and its tile logics with the real camera engine against the simulated service
// and cameras, through recording live-view widgets that draw into real video surfaces: one camera goes
// through states 0, 2 and 6 with pictures on its surface; a PIN-locked camera waits without connecting;
// a camera that stops sending is reconnected by the watchdog; groups of four and nine cells reach their
// states, and closing them leaves no camera connected in the engine.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "CameraShowDoubles.h"
#include "CameraShowMgr.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "SimSession.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kOnline = "RAZ-100001-DEMOA";
const char* const kPin = "RAZ-100002-DEMOB";
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kTutk = "TKDM5A7Q3XWZ9C2B0005";

STRU_DEVICE_INFO device(const QString& strUid, const QString& strPassword, bool bPin = false) {
    STRU_DEVICE_INFO info;
    info.uid = strUid;
    info.did = strUid;
    info.name = strUid;
    info.credential = strPassword;
    info.model = "2";
    info.hasPincode = bPin;
    return info;
}

}  // namespace

class TestCameraShowE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_log;
    CRecordingVideoShowMain* m_pVideoArea = nullptr;
    CRecordingLiveView* m_pLiveArea = nullptr;
    CRecordingUIMain m_main;
    CRecordingTileFactory m_factory;
    CCameraShowMgr* m_pShows = nullptr;

    int stateOf(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!m_pShows->GetCameraShowItem(strUid, item)) {
            return -1;
        }
        return item.m_pLogicOne ? item.m_pLogicOne->GetState() : item.m_pLogicGroupItem->GetState();
    }
    // After closing, the engine holds none of the shown cameras connected, and the simulated cameras end
    // their sessions: a camera without a session sends nothing more.
    void expectNoSessions(const QStringList& listShown) {
        pbase::PBase* pEngine = pbase::PBase::getInstance(nullptr);
        for (const QString& strDid : listShown) {
            const std::string szDid = strDid.toStdString();
            QTRY_VERIFY_WITH_TIMEOUT(!pEngine->isCameraConnected(szDid), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_cameras.counter(strDid, "sessions"), 0, 10000);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(globalUseSimAccount(m_sim).userid, qint64(1000001));

        m_pRegistry = new CFakeInterfaceMgr;
        m_pVideoArea = new CRecordingVideoShowMain(&m_log);
        m_pLiveArea = new CRecordingLiveView(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideoArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
        m_pShows = CCameraShowMgr::GetInstance();
        m_pShows->SetTileFactory(&m_factory);

        typeDeviceInfoMap map;
        for (const STRU_DEVICE_INFO& d : {device(kOnline, "Cam-2026"), device(kPin, "Garden-77", true),
                                          device(kPorch, "Porch-4040"), device(kTutk, "Hall-5555")}) {
            map.emplace(d.uid, d);
        }
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->ClearPendingDeviceMap();
        pSession->AddPendingDevices(map);
        pSession->CommitPendingDevices();
        pMgr->UpdateDeviceList();
        for (const char* szUid : {kOnline, kPin, kPorch, kTutk}) {
            QTRY_VERIFY_WITH_TIMEOUT(
                pMgr->GetCameraStateByDeviceID(szUid) && pMgr->GetCameraStateByDeviceID(szUid)->HasConnectInfo(),
                10000);
        }
    }

    void cleanupTestCase() {
        m_pShows->CloseAll(false);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
        m_pShows->SetTileFactory(nullptr);
    }

    void cleanup() {
        m_pShows->CloseAll(false);
        globalSetTimerScale(1.0);
        m_cameras.control(QString("stall %1 0").arg(kOnline));
    }

    // States 0, 2 and 6 in that order, pictures of the camera's size on the surface.
    void showOneCamera() {
        m_pShows->ShowOneCamera(kOnline, false);
        CRecordingVideoShowOne* pView = m_factory.One();
        QVERIFY(pView);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(kOnline), 6, 20000);
        // The view hears of the playing state through the tile's queued signal, a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(pView->m_listCalls.contains("SetState(6,0,0,,0)"), 5000);
        const QStringList states = pView->m_listCalls.filter("SetState(");
        QVERIFY2(states.size() >= 3, qPrintable(states.join(' ')));
        QVERIFY(states[0].startsWith("SetState(0,"));
        QVERIFY(states[1].startsWith("SetState(2,"));
        QTRY_VERIFY(pView->Surface()->HasFrame());
        int iWidth = 0, iHeight = 0, iSize = 0;
        bool bI420 = false;
        pView->Surface()->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
        pView->Surface()->UnlockCurrentFrame();
        QCOMPARE(iWidth, 1280);
        m_pShows->CloseAll(false);
        expectNoSessions({kOnline});
    }

    // The SD-card lists reach the single view: the RAZ camera answers its three recordings at once, the
    // TUTK camera in two parts, the first not ending the list.
    void recordListsReachTheView_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("RAZ") << QString(kOnline) << QStringList{"SetSDCardRecordInfo(3,1)"};
        QTest::newRow("TUTK") << QString(kTutk) << QStringList{"SetSDCardRecordInfo(1,0)", "SetSDCardRecordInfo(2,1)"};
    }
    void recordListsReachTheView() {
        QFETCH(QString, uid);
        QFETCH(QStringList, parts);
        m_pShows->ShowOneCamera(uid, false);
        CRecordingVideoShowOne* pView = m_factory.One();
        QVERIFY(pView);
        QTRY_COMPARE_WITH_TIMEOUT(pView->m_listCalls.filter("SetSDCardRecordInfo(").size(), parts.size(), 20000);
        QCOMPARE(pView->m_listCalls.filter("SetSDCardRecordInfo("), parts);
    }

    // A PIN-locked camera shows the PIN state and never connects.
    void pinLockedCamera() {
        const int iConnects = m_cameras.counter(kPin, "connects");
        m_pShows->ShowOneCamera(kPin, false);
        QCOMPARE(stateOf(kPin), 1);
        // A connect would be asked for on this thread through the camera-state manager: once the queued work
        // has run, its record must still be idle.
        QCoreApplication::processEvents();
        QCOMPARE(stateOf(kPin), 1);
        QCOMPARE(CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kPin)->m_ePBaseConnectResult,
                 int(enum_pbase_connect_idle));
        QCOMPARE(m_cameras.counter(kPin, "connects"), iConnects);
    }

    // A camera that stops sending while its session stays up is reconnected by the watchdog.
    void watchdogReconnects() {
        globalSetTimerScale(0.05);  // watchdog 3 s
        m_pShows->ShowOneCamera(kOnline, false);
        CRecordingVideoShowOne* pView = m_factory.One();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(kOnline), 6, 20000);
        const int iConnects = m_cameras.counter(kOnline, "connects");
        QVERIFY(m_cameras.control(QString("stall %1 1").arg(kOnline)).startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(kOnline), 0, 45000);
        QVERIFY(m_cameras.control(QString("stall %1 0").arg(kOnline)).startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(kOnline), 6, 30000);
        QVERIFY(m_cameras.counter(kOnline, "connects") > iConnects);
        QVERIFY(pView->m_listCalls.filter("ShowCommonTip").isEmpty());
    }

    // Every cell of a group of four and of nine reaches its state; closing leaves no session open.
    void groups_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("2x2") << 0;
        QTest::newRow("3x3") << 1;
    }
    void groups() {
        QFETCH(int, type);
        STRU_CAMERA_GROUP_INFO group;
        group.iGroupId = 3;
        group.iType = type;
        if (type == 0) {
            group.mapMembers = {{0, kOnline}, {1, kPin}, {2, kPorch}, {3, kTutk}};
        } else {
            group.mapMembers = {{0, kOnline}, {2, kPin}, {4, kPorch}, {8, kTutk}};
        }
        m_pShows->ShowCameraGroup("3", group);
        QCOMPARE(m_pShows->GetShowMode(), type == 0 ? 2 : 3);
        QCOMPARE(m_pShows->GetTileCount(), 4);
        for (const char* szUid : {kOnline, kPorch, kTutk}) {
            QTRY_COMPARE_WITH_TIMEOUT(stateOf(szUid), 6, 30000);
            QTRY_VERIFY(m_factory.Cell(szUid)->Surface()->HasFrame());
        }
        QCOMPARE(stateOf(kPin), 1);
        m_pShows->CloseAll(false);
        QCOMPARE(m_pShows->GetTileCount(), 0);
        expectNoSessions({kOnline, kPin, kPorch, kTutk});
    }
};

QTEST_MAIN(TestCameraShowE2E)
#include "tst_camerashow_e2e.moc"
