// Time to the first picture of the live view over loopback: the demo account signed in against the
// simulated service, the simulated cameras, the real main window, camera engine and single view. Each of
// N rounds opens "Front door" as a device-row click does (the camera-show manager's ShowOneCamera) and measures
// until the single view's surface holds a picture; the view is closed and every camera disconnected
// between rounds, so each round connects anew. The baseline, in the same run, is the engine's own start
// of the same camera to its first decoded picture (a bare tile, no view). Prints p50 and p95 of both, their
// ratio and the 1 s goal.
//
//   bench_firstpicture [ROUNDS]      (20 by default; any Qt platform, offscreen is fine)

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "GlobalSetting.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICameraShowWidget.h"
#include "interface/ILogicLogin.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kCamera = "RAZ-100001-DEMOA";
const int kTimeoutMs = 30000;

// A tile without a view: notes the first decoded picture (decode thread).
class CFirstPictureTile : public IPBaseAdpaterCameraCallBack {
public:
    std::atomic<bool> m_bPicture{false};
    void OnVideoFrame(const pbase::PBMediaFrame*) override { m_bPicture = true; }
    void OnCameraState(QString, int) override {}
    void OnConnectFail(QString, bool, int) override {}
    void OnResultCallAPI(QString, int, bool, int) override {}
    void OnAuthorizationFail(bool) override {}
    void OnCameraOff(QString) override {}
    void OnSetTFStat(int) override {}
    void OnLocalRecordError() override {}
    void OnLocalRecordDurationChanged(qint64) override {}
};

template <typename Fn>
bool WaitFor(Fn condition, int iTimeoutMs = kTimeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > iTimeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside an event loop deferred deletions run only when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

double Percentile(std::vector<double> values, double dFraction) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(dFraction * (values.size() - 1) + 0.5));
    return values[index];
}

CCameraShowOne* ShownView() {
    for (CCameraShowOne* pView : g_pMainWindow->findChildren<CCameraShowOne*>()) {
        if (!pView->isHidden()) {
            return pView;
        }
    }
    return nullptr;
}

// Disconnects the camera and has the simulated camera end its sessions, so that the next open connects
// anew (each round checks that it did: the camera counts one more connect).
void Disconnect(SimCameraProcess& cameras) {
    CPBaseCameraStateMgr::GetInstance()->DisConnectCurDevice(kCamera);
    cameras.control(QString("drop %1").arg(kCamera));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int iRounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    CSimService sim;
    if (!sim.Start() || sim.WriteClientConfig(5000).isEmpty()) {
        fprintf(stderr, "the simulated service did not start\n");
        return 1;
    }
    SimCameraProcess cameras;
    QFile fixture(CSimService::ProgramFolder() + "/sim-fixtures/cameras.json");
    if (!fixture.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "no camera fixture\n");
        return 1;
    }
    const QString error = cameras.start(CSimService::ProgramFolder() + "/lumadesk-sim-camera", fixture.readAll());
    if (!error.isEmpty()) {
        fprintf(stderr, "the simulated cameras did not start: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("LUMADESK_CONFIG", QFile::encodeName(QFileInfo(cameras.directoryFile()).dir().filePath("client.conf")));
    pbase::setEngineKeys(pbase::PBEngineKeys());
    pppp::setDirectoryFile(std::string());
    CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(&app);
    LogInit(globalGetLogsDir().toStdWString());

    auto* pClient = new QZClient(nullptr, {});
    g_pMainWindow = pClient;
    globalSetInterfaceMgr(pClient);
    CPBaseCameraStateMgr::GetInstance();
    CCameraShowMgr::GetInstance();
    pClient->Init();
    pClient->resize(1280, 860);
    pClient->show();
    globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)
        ->SendHttpQZLoginRequest("demo@lumadesk.test", "Demo-2026");
    if (!WaitFor([] {
            STRU_PBASE_CAMERA_INFO* pInfo = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kCamera);
            return g_pMainWindow->IsMainPage() == 1 && pInfo && pInfo->HasConnectInfo();
        })) {
        fprintf(stderr, "sign-in failed\n");
        return 1;
    }

    std::vector<double> vecView, vecEngine;
    for (int i = 0; i < iRounds; ++i) {
        // The view: the open of the row, to a picture on the surface.
        int iConnects = cameras.counter(kCamera, "connects");
        QElapsedTimer timer;
        timer.start();
        globalGetCameraShowMgr()->ShowOneCamera(kCamera, false);
        if (!WaitFor([] { return ShownView() && ShownView()->VideoSurface()->HasFrame(); })) {
            fprintf(stderr, "round %d: no picture on the view\n", i);
            return 1;
        }
        vecView.push_back(timer.nsecsElapsed() / 1e6);
        if (cameras.counter(kCamera, "connects") <= iConnects) {
            fprintf(stderr, "round %d: the view did not connect anew\n", i);
            return 1;
        }
        QPointer<CCameraShowOne> pView = ShownView();
        globalGetCameraShowMgr()->CloseAll(false);
        if (!WaitFor([&pView] { return pView.isNull(); })) {
            fprintf(stderr, "round %d: the view did not close\n", i);
            return 1;
        }
        Disconnect(cameras);

        // The baseline: the engine's start of the same camera to its first picture.
        CFirstPictureTile tile;
        STRU_PBASE_CAMERA_STATE state;
        state.m_strDeviceID = kCamera;
        STRU_CAMERASHOW_ITEM item;
        item.m_pCallBack = &tile;
        item.m_pPBaseCameraStateCur = &state;
        CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kCamera, &item.m_stDeviceInfo);
        CCameraShowMgr* pShows = CCameraShowMgr::GetInstance();
        iConnects = cameras.counter(kCamera, "connects");
        timer.restart();
        pShows->Lock();
        pShows->InsertCameraShowItem(item);
        pShows->Unlock();
        CPBaseCameraStateMgr::GetInstance()->StartCameraVideo(&state, 2);
        const bool bPicture = WaitFor([&tile] { return tile.m_bPicture.load(); });
        vecEngine.push_back(timer.nsecsElapsed() / 1e6);
        if (bPicture && cameras.counter(kCamera, "connects") <= iConnects) {
            fprintf(stderr, "round %d: the engine did not connect anew\n", i);
            return 1;
        }
        CPBaseCameraStateMgr::GetInstance()->StopVideo(&state);
        pShows->Lock();
        pShows->RemoveCameraShowItem(kCamera);
        pShows->Unlock();
        Disconnect(cameras);
        if (!bPicture) {
            fprintf(stderr, "round %d: no picture from the engine\n", i);
            return 1;
        }
    }

    const double dViewP50 = Percentile(vecView, 0.5), dViewP95 = Percentile(vecView, 0.95);
    const double dEngineP50 = Percentile(vecEngine, 0.5), dEngineP95 = Percentile(vecEngine, 0.95);
    printf("first picture over loopback, %d opens each\n", iRounds);
    printf("  engine start to first decoded picture (baseline): p50 %8.1f ms  p95 %8.1f ms\n", dEngineP50, dEngineP95);
    printf("  row click to first picture on the view:           p50 %8.1f ms  p95 %8.1f ms\n", dViewP50, dViewP95);
    printf("  view / baseline:                                   p50 %8.2f x   p95 %8.2f x\n", dViewP50 / dEngineP50,
           dViewP95 / dEngineP95);
    printf("  goal 1000 ms: p95 is %s (%.2f of the goal)\n", dViewP95 <= 1000 ? "met" : "missed", dViewP95 / 1000);

    delete pClient;
    g_pMainWindow = nullptr;
    globalSetInterfaceMgr(nullptr);
    CPBaseCameraStateMgr::GetInstance()->UnInit();
    return 0;
}
