// Camera sessions end to end: the real main window's sign-in of the demo account against the simulated
// service, the device list registered with the real camera engine, and the simulated cameras over the
// PPPP and IOTC/AV layers. The online RAZ camera and the TUTK camera stream decoded pictures to a test
// tile; the sleeping camera is woken and streams, the camera no simulator serves fails, the camera whose
// listed password is outdated gets its password from the service once and then streams, and so every camera
// the demo lists streams but the one meant to be offline; a version request the camera never answers ends at
// the reply limit, and one left unanswered at a sign-in's end reaches nothing of the next sign-in. No log
// holds a device password.

#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include "CameraShowMgr.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "LogSecrets.h"
#include "PBAuth.h"
#include "PBase.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "interface/ILogicLogin.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kOnline = "RAZ-100001-DEMOA";
const char* const kSleeping = "RAZ-100003-DEMOC";  // "Garage": shared with the account, model "36"
const char* const kOutdatedPassword = "RAZ-100004-DEMOD";
const char* const kOffline = "RAZ-100009-DEMOX";  // "Attic": no simulated camera serves it
const char* const kTutk = "TKDM5A7Q3XWZ9C2B0005";

// A tile as the tile logic would be: counts pictures (decode thread) and records the rest (main thread).
class CTestTile : public IPBaseAdpaterCameraCallBack {
public:
    std::atomic<int> m_iFrames{0};
    std::atomic<int> m_iWidth{0};
    QStringList m_listCalls;
    void OnVideoFrame(const pbase::PBMediaFrame* pFrame) override {
        m_iWidth = pFrame->width;
        ++m_iFrames;
    }
    void OnCameraState(QString, int iState) override { m_listCalls << QString("state %1").arg(iState); }
    void OnConnectFail(QString, bool bOffline, int iCode) override {
        m_listCalls << QString("fail %1 %2").arg(bOffline).arg(iCode);
    }
    void OnResultCallAPI(QString, int iType, bool bOk, int iCode) override {
        m_listCalls << QString("api %1 %2 %3").arg(iType).arg(bOk).arg(iCode);
    }
    void OnAuthorizationFail(bool) override { m_listCalls << "authorization"; }
    void OnCameraOff(QString) override { m_listCalls << "off"; }
    void OnSetTFStat(int iState) override { m_listCalls << QString("tf %1").arg(iState); }
    void OnLocalRecordError() override {}
    void OnLocalRecordDurationChanged(qint64) override {}
    bool Failed() const { return !m_listCalls.filter("fail ").isEmpty(); }
};

struct CTileHolder {
    CTestTile tile;
    STRU_PBASE_CAMERA_STATE state;
};

// Set when the engine ends a question asked only to learn when its reply limit has passed.
std::atomic<bool> g_bMarkerEnded{false};
void MarkerEnded(const std::string&, int, const char*, int) {
    g_bMarkerEnded = true;
}

}  // namespace

class TestCameraSessionE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QZClient* m_pClient = nullptr;
    std::map<QString, std::unique_ptr<CTileHolder>> m_mapTiles;

    CTileHolder* show(const QString& strUid) {
        auto holder = std::make_unique<CTileHolder>();
        holder->state.m_strDeviceID = strUid;
        STRU_CAMERASHOW_ITEM item;
        item.m_pCallBack = &holder->tile;
        item.m_pPBaseCameraStateCur = &holder->state;
        item.m_bSingle = false;
        CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &item.m_stDeviceInfo);
        CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
        pShows->Lock();
        pShows->InsertCameraShowItem(item);
        pShows->Unlock();
        CTileHolder* pHolder = holder.get();
        m_mapTiles[strUid] = std::move(holder);
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(&pHolder->state, 2);
        return pHolder;
    }
    void closeTiles() {
        CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
        pShows->Lock();
        for (const auto& entry : m_mapTiles) {
            pShows->RemoveCameraShowItem(entry.first);
        }
        pShows->Unlock();
        m_mapTiles.clear();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        globalPrepareE2EClient(false);
        m_pClient = new QZClient(nullptr, {});
        globalSetInterfaceMgr(m_pClient);
        // As main() does: the engine bridge exists before the first device list, and configures the engine.
        CPBaseCameraStateMgr::GetInstance();
        QCOMPARE(pbase::engineKeys().digestText, m_cameras.keys.digestText);
        QCOMPARE(pbase::engineKeys().defaultP2PKey, m_cameras.keys.defaultP2PKey);
        m_pClient->Init();
    }

    void cleanupTestCase() {
        CPBaseCameraStateMgr::GetInstance()->UnInit();
        closeTiles();
        globalStopE2EClient(m_pClient);
    }

    // A camera left silent by a failed test answers again, at the usual reply limit.
    void cleanup() {
        m_cameras.control(QString("stall %1 0").arg(kOnline));
        pbase::setCommandReplyLimitMs(15000);
    }

    void signInRegistersEveryCamera() {
        auto* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN);
        QVERIFY(pLogin);
        pLogin->SendHttpQZLoginRequest("demo@lumadesk.test", "Demo-2026");
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 15000);
        CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
        const QStringList uids{kOnline, "RAZ-100002-DEMOB", kSleeping, kOutdatedPassword, kOffline, kTutk};
        for (const QString& uid : uids) {
            QTRY_VERIFY_WITH_TIMEOUT(
                pMgr->GetCameraStateByDeviceID(uid) && pMgr->GetCameraStateByDeviceID(uid)->HasConnectInfo(), 10000);
            STRU_PBASE_CAMERA_INFO* pInfo = pMgr->GetCameraStateByDeviceID(uid);
            QVERIFY(pInfo->HasPassword());
            QCOMPARE(pInfo->m_strPBaseID, uid);
            QCOMPARE(pInfo->m_iP2PType, uid == kTutk ? 1 : 0);
        }
        QCOMPARE(m_sim.Requests("/us/v5/raz/device_info").size(), uids.size());
    }

    void onlineCameraStreams() {
        CTileHolder* pTile = show(kOnline);
        QTRY_VERIFY_WITH_TIMEOUT(pTile->tile.m_iFrames > 10, 20000);
        QCOMPARE(pTile->tile.m_iWidth.load(), 1280);
        QVERIFY(pTile->state.m_bFrameSeen);
        QCOMPARE(pTile->state.m_strConnectType, QString("P2P"));
        QVERIFY(pTile->tile.m_listCalls.contains("api 0 1 0"));
        QVERIFY(!pTile->tile.Failed());
    }

    // The cloud playback page asks a camera on a live session for its firmware version (the page waits while
    // the manager awaits it), and the camera never answers: the wait ends at the command's reply limit, with
    // no version, which lets the page go on.
    void silentCameraEndsTheVersionWait() {
        CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
        STRU_PBASE_CAMERA_INFO* pInfo = pMgr->GetCameraStateByDeviceID(kOnline);
        QVERIFY(pInfo);
        QString strVersion;
        QVERIFY(pMgr->UpdateCameraVersion(kOnline, strVersion));
        QTRY_VERIFY_WITH_TIMEOUT(!pInfo->m_strFirmwareVersion.isEmpty(), 20000);
        QVERIFY(!pInfo->m_bVersionAwaited);
        const QString strKnown = pInfo->m_strFirmwareVersion;
        pInfo->m_strFirmwareVersion.clear();
        QVERIFY(m_cameras.control(QString("stall %1 1").arg(kOnline)).startsWith("ok"));
        pbase::setCommandReplyLimitMs(1000);

        strVersion.clear();
        QVERIFY(pMgr->UpdateCameraVersion(kOnline, strVersion));
        QVERIFY(strVersion.isEmpty());
        QVERIFY(pInfo->m_bVersionAwaited);
        QTRY_VERIFY_WITH_TIMEOUT(!pInfo->m_bVersionAwaited, 20000);
        QVERIFY(pInfo->m_strFirmwareVersion.isEmpty());
        pInfo->m_strFirmwareVersion = strKnown;
    }

    void outdatedPasswordFetchedOnce() {
        CTileHolder* pTile = show(kOutdatedPassword);
        QTRY_VERIFY_WITH_TIMEOUT(pTile->tile.m_iFrames > 5, 30000);
        QCOMPARE(m_sim.Requests("/us/v2/devices/password").size(), 1);
        QCOMPARE(CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kOutdatedPassword)->m_strPassword,
                 QString("Porch-4040"));
        QVERIFY(!pTile->tile.Failed());
    }

    void tutkCameraStreams() {
        CTileHolder* pTile = show(kTutk);
        QTRY_VERIFY_WITH_TIMEOUT(pTile->tile.m_iFrames > 10, 20000);
        QCOMPARE(pTile->tile.m_iWidth.load(), 1280);
        QVERIFY(pTile->state.m_bFrameSeen);
        QVERIFY(!pTile->tile.Failed());
    }

    // The demo's sleeping camera is one the client wakes, a camera of the own server of model "36": its record
    // asks the engine for the wake-up connect, and its pictures come.
    void sleepingCameraWakes() {
        STRU_PBASE_CAMERA_INFO* pInfo = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kSleeping);
        QVERIFY(pInfo);
        QVERIFY2(pInfo->m_bRegisterFlag, "the client does not wake the demo's sleeping camera");
        CTileHolder* pTile = show(kSleeping);
        QTRY_VERIFY_WITH_TIMEOUT(pTile->tile.m_iFrames > 5 || pTile->tile.Failed(), 30000);
        QVERIFY2(!pTile->tile.Failed(), qPrintable(pTile->tile.m_listCalls.join(", ")));
        QCOMPARE(pTile->tile.m_iWidth.load(), 640);
    }

    // The demo's two fixtures agree: every camera the service lists is one that a simulated camera serves the
    // way the client reaches it (transport, ids, keys, password, wake-up), but "Attic", which is meant to be
    // offline (failingCameras).
    void everyListedCameraStreams() {
        QStringList listUids;
        for (const auto& entry : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
            if (entry.first != kOffline) {
                listUids << entry.first;
            }
        }
        QCOMPARE(listUids.size(), 5);
        for (const QString& uid : listUids) {
            if (m_mapTiles.count(uid) == 0) {
                show(uid);
            }
        }
        const auto settled = [&] {
            return std::all_of(listUids.cbegin(), listUids.cend(), [&](const QString& uid) {
                const CTestTile& tile = m_mapTiles.at(uid)->tile;
                return tile.m_iFrames > 0 || tile.Failed();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
        QStringList listSilent;
        for (const QString& uid : listUids) {
            const CTestTile& tile = m_mapTiles.at(uid)->tile;
            if (tile.m_iFrames == 0) {
                listSilent << QString("%1 (%2)").arg(uid, tile.m_listCalls.join(", "));
            }
        }
        QVERIFY2(listSilent.isEmpty(), qPrintable("no pictures from " + listSilent.join("; ")));
    }

    void failingCameras_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("failure");  // a prefix of the tile's failure
        QTest::newRow("not served") << QString(kOffline) << "fail ";
    }
    void failingCameras() {
        QFETCH(QString, uid);
        QFETCH(QString, failure);
        CTileHolder* pTile = show(uid);
        QTRY_VERIFY_WITH_TIMEOUT(pTile->tile.Failed(), 60000);
        const QStringList failures = pTile->tile.m_listCalls.filter("fail ");
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith(failure), qPrintable(failures[0]));
        QCOMPARE(pTile->tile.m_iFrames.load(), 0);
    }

    // A version question the camera leaves unanswered when the sign-in ends reaches nothing of the next
    // sign-in: the next sign-in's own question, asked of the same camera, still silent, waits on after the
    // ended question's reply limit has passed (a later question of that limit ends after it), and ends when
    // its own session closes.
    void versionQuestionEndsWithTheSignIn() {
        const unsigned kEndedLimitMs = 20000;
        CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
        pbase::PBase* pEngine = pbase::PBase::getInstance(nullptr);
        STRU_PBASE_CAMERA_INFO* pInfo = pMgr->GetCameraStateByDeviceID(kOnline);
        QVERIFY(pInfo);
        QTRY_VERIFY_WITH_TIMEOUT(pEngine->isCameraConnected(kOnline), 20000);
        pInfo->m_strFirmwareVersion.clear();
        QVERIFY(m_cameras.control(QString("stall %1 1").arg(kOnline)).startsWith("ok"));
        pbase::setCommandReplyLimitMs(kEndedLimitMs);
        QString strVersion;
        QVERIFY(pMgr->UpdateCameraVersion(kOnline, strVersion));
        QVERIFY(pInfo->m_bVersionAwaited);

        // The sign-in ends as the main window's sign-out ends it for the cameras: the tiles close, the records
        // go. The next sign-in's device list makes them again, and its cloud page asks for the version.
        closeTiles();
        pMgr->UnInit();
        pMgr->UpdateDeviceList();
        QTRY_VERIFY_WITH_TIMEOUT(
            pMgr->GetCameraStateByDeviceID(kOnline) && pMgr->GetCameraStateByDeviceID(kOnline)->HasConnectInfo(),
            10000);
        pInfo = pMgr->GetCameraStateByDeviceID(kOnline);
        pbase::setCommandReplyLimitMs(600000);
        QVERIFY(pMgr->UpdateCameraVersion(kOnline, strVersion));
        QVERIFY(strVersion.isEmpty());
        // Connected, the manager asks the camera in the same step.
        QTRY_COMPARE_WITH_TIMEOUT(pInfo->m_ePBaseConnectResult, int(enum_pbase_connect_connected), 20000);

        pbase::setCommandReplyLimitMs(kEndedLimitMs);
        g_bMarkerEnded = false;
        QCOMPARE(pEngine->deviceCommand1309(kOffline, &MarkerEnded), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_bMarkerEnded, int(kEndedLimitMs) + 60000);
        // What the limits queued to the manager has been dealt with.
        bool bDrained = false;
        QMetaObject::invokeMethod(pMgr, [&bDrained] { bDrained = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(bDrained);
        QVERIFY2(pInfo->m_bVersionAwaited, "the ended sign-in's question ended the next sign-in's wait");

        pMgr->DisConnectCurDevice(kOnline);
        QTRY_VERIFY_WITH_TIMEOUT(!pInfo->m_bVersionAwaited, 20000);
        QVERIFY(pInfo->m_strFirmwareVersion.isEmpty());
    }

    // Last: no log holds a device password.
    void noDevicePasswordInLogs() {
        const QByteArrayList passwords{"Cam-2026",   "Garden-77", "Garage-31", "Porch-4040",
                                       "Porch-0000", "Attic-909", "Hall-5555"};
        const QString error = globalFindSecretInFiles({QDir::homePath()}, passwords);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestCameraSessionE2E)
#include "tst_camerasession_e2e.moc"
