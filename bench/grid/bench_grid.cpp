// Live view cost of a group of nine: the real client signs in against the simulated service, opens a
// camera group of nine simulated 1080p cameras (H.264, 25 pictures a second) in its live-view area, and
// measures, in the same run:
// 1. the client process's CPU (every thread) while signed in with no camera shown: the baseline;
// 2. the same over 30 s with the nine cells playing: cores used, their ratio to the 1.5-core goal, and
//    the ratio to the baseline;
// 3. the pictures each cell received per second, against the pictures its camera sent in that time, and
//    the path its surface took (OpenGL or painted, as the client chose for this machine's renderer).
// The simulated cameras run in their own process; their encoding is not counted.
//
//   bench_grid      (on an X display; run-bench-grid builds and runs it)

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <functional>

#include "CameraShowGroupItem.h"
#include "CameraShowMgr.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICameraShowWidget.h"
#include "cache/CameraGroupCache.h"
#include "interface/ILogicLogin.h"
#include "interface/IUIDeviceList.h"
#include "log/QZLog.h"

namespace {

// Sets the number of cameras, group positions and cells together. The report's "nine" texts and
// the goal printed as 1.5 are literals, so they need changing along with these constants.
constexpr int kCameras = 9;
constexpr double kGoalCores = 1.5;

// Sums the processor time of all threads, so a difference of two readings divided by the wall time
// gives cores used and can exceed 1: 45 CPU seconds over 30 s is 1.5 cores.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The same id goes into the service's device list, the simulated camera, the group's members and
// the cell lookups, so all of them must get it from here. Index 0 gives RAZ-300000-GRID.
QString Uid(int i) {
    return QStringLiteral("RAZ-30000%1-GRID").arg(i);
}

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int iMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0 ms.
    while (!condition()) {
        if (timer.elapsed() > iMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The short sleep keeps this loop from spinning. The measured intervals run through it
        // too, so a busy loop would show up as client CPU.
        QThread::msleep(5);
    }
    return true;
}

// Keeps the client's events flowing for the whole time by waiting on a condition that never holds.
// It returns a little late, which is why callers divide by the measured wall time and not by iMs.
void RunFor(int iMs) {
    WaitFor([] { return false; }, iMs);
}

// Takes the text after "video=" up to the next space, so a reply containing "video=750 " gives
// 750. A reply without that field gives 0.
qint64 SentFrames(SimCameraProcess& cameras, const QString& strUid) {
    return cameras.control("stats " + strUid).section("video=", 1).section(' ', 0, 0).toLongLong();
}

}  // namespace

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    QTemporaryDir dir;
    // The demo account with nine more cameras.
    QFile base(CSimService::DefaultFixture());
    if (!dir.isValid() || !base.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_grid: no service fixture\n");
        return 1;
    }
    QJsonObject service = QJsonDocument::fromJson(base.readAll()).object();
    QJsonArray devices = service["devices"].toArray();
    QJsonArray cameraList;
    for (int i = 0; i < kCameras; ++i) {
        // The service and the camera process are each told of the same camera here; the uid and
        // password must agree in both entries.
        devices.append(QJsonObject{
            {"userid", 1000001},
            {"uid", Uid(i)},
            {"name", QStringLiteral("Grid %1").arg(i + 1)},
            {"model", "2"},
            {"category", 0},
            {"password", "Grid-2026"},
            {"raz", QJsonObject{{"DID", Uid(i)}, {"InitString", "SIM-INIT-GRID"}, {"License", "{p2pkey}:SIMLIC"}}}});
        // With 25 pictures a second and a gop of 50, a key picture comes every two seconds.
        cameraList.append(QJsonObject{{"did", Uid(i)},
                                      {"password", "Grid-2026"},
                                      {"codec", "h264"},
                                      {"width", 1920},
                                      {"height", 1080},
                                      {"fps", 25},
                                      {"gop", 50},
                                      {"audio", false},
                                      {"mode", "p2p"}});
    }
    // toArray() returned a separate array, so the extended list has to be put back into the object
    // before it is written out.
    service["devices"] = devices;
    const QString strFixture = dir.filePath("service.json");
    QFile fixture(strFixture);
    if (!fixture.open(QIODevice::WriteOnly) || fixture.write(QJsonDocument(service).toJson()) < 0) {
        return 1;
    }
    // Closing flushes the buffered JSON to disk before the service opens the file by its path.
    fixture.close();
    CSimService sim;
    if (!sim.Start(strFixture) || sim.WriteClientConfig(5000).isEmpty()) {
        std::fprintf(stderr, "bench_grid: the simulated service did not start\n");
        return 1;
    }
    SimCameraProcess cameras;
    const QString error = cameras.start(CSimService::ProgramFolder() + "/lumadesk-sim-camera",
                                        QJsonDocument(QJsonObject{{"cameras", cameraList}}).toJson());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_grid: %s\n", qPrintable(error));
        return 1;
    }
    // The client takes its configuration path from this variable, so it is set before the client
    // object is built.
    qputenv("LUMADESK_CONFIG", QFile::encodeName(QFileInfo(cameras.directoryFile()).dir().filePath("client.conf")));
    pbase::setEngineKeys(pbase::PBEngineKeys());
    pppp::setDirectoryFile(std::string());
    CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(&app);
    LogInit(globalGetLogsDir().toStdWString());

    auto* pClient = new QZClient(nullptr, {});
    g_pMainWindow = pClient;
    globalSetInterfaceMgr(pClient);
    CPBaseCameraStateMgr::GetInstance();
    pClient->Init();
    pClient->resize(1500, 950);
    pClient->show();
    globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)
        ->SendHttpQZLoginRequest("demo@lumadesk.test", "Demo-2026");
    // Both halves are needed before the group can be opened: connect information for every camera,
    // and the main page in place of the sign-in page.
    if (!WaitFor(
            [&] {
                for (int i = 0; i < kCameras; ++i) {
                    STRU_PBASE_CAMERA_INFO* pInfo =
                        CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(Uid(i));
                    if (!pInfo || !pInfo->HasConnectInfo()) {
                        return false;
                    }
                }
                return pClient->IsMainPage() == 1;
            },
            30000)) {
        std::fprintf(stderr, "bench_grid: sign-in or camera registration did not finish\n");
        return 1;
    }

    // 1. Baseline: signed in, nothing shown.
    RunFor(2000);
    // The two seconds before this reading let the work that follows sign-in die down, so that it
    // does not raise the baseline.
    double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunFor(10000);
    const double baselineCores = (ProcessCpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);

    // 2. The group of nine.
    typeCameraGroupMembers members;
    for (int i = 0; i < kCameras; ++i) {
        members[i] = Uid(i);
    }
    // The group is added first, the device list is then rebuilt, and only after that is the group
    // selected by the id returned here.
    const int iGroupId = CCameraGroupCache::GetInstance()->AddCameraGroup("Nine", 1, members);
    auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    pDeviceList->BuildDeviceList();
    pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iGroupId), false, false);
    // Looks the cell up afresh on each call instead of keeping pointers. The result is null when
    // the camera has no show item or its item is not a group cell, so callers test it.
    auto cell = [](int i) {
        STRU_CAMERASHOW_ITEM item;
        return CCameraShowMgr::GetInstance()->GetCameraShowItem(Uid(i), item)
                   ? dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem)
                   : nullptr;
    };
    const bool bAllPlay = WaitFor(
        [&] {
            for (int i = 0; i < kCameras; ++i) {
                CCameraShowGroupItem* pCell = cell(i);
                // Page 0 of the cell's video stack counts as playing; a cell that does not exist
                // yet counts as not playing.
                if (!pCell || pCell->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() != 0) {
                    return false;
                }
            }
            return true;
        },
        60000);
    // A cell that does not play does not end the run: the measurement and the report still follow,
    // and the exit code becomes 2.
    if (!bAllPlay) {
        std::fprintf(stderr, "bench_grid: not every cell played within 60 s\n");
    }
    RunFor(3000);
    // Both counters keep running from before the measurement, so their starting values are kept
    // and subtracted afterwards.
    qint64 shownBefore[kCameras];
    qint64 sentBefore[kCameras];
    for (int i = 0; i < kCameras; ++i) {
        shownBefore[i] = cell(i) ? cell(i)->GetFrameCount() : 0;
        sentBefore[i] = SentFrames(cameras, Uid(i));
    }
    // Read after the frame counters have been sampled, and read again before they are sampled at
    // the end, so the queries to the camera process stay out of the CPU figure.
    cpu = ProcessCpuSeconds();
    wall.restart();
    RunFor(30000);
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double groupCores = (ProcessCpuSeconds() - cpu) / seconds;

    std::printf("bench_grid: nine 1080p H.264 cameras at 25 pictures a second in the live-view grid, %.1f s\n",
                seconds);
    std::printf("  client CPU, signed in, nothing shown (baseline): %.3f cores\n", baselineCores);
    std::printf(
        "  client CPU, group of nine playing:               %.3f cores = %.2f x the 1.5-core goal, %.1f x the "
        "baseline\n",
        groupCores, groupCores / kGoalCores, baselineCores > 0 ? groupCores / baselineCores : 0.0);
    double totalShown = 0;
    double totalSent = 0;
    for (int i = 0; i < kCameras; ++i) {
        // For example, 750 more pictures over 30.0 s is 25.0 a second. Received and sent are
        // divided by the same time, so their ratio does not depend on it.
        const double shown = double((cell(i) ? cell(i)->GetFrameCount() : 0) - shownBefore[i]) / seconds;
        const double sent = double(SentFrames(cameras, Uid(i)) - sentBefore[i]) / seconds;
        totalShown += shown;
        totalSent += sent;
        CCameraShowGroupItem* pCell = cell(i);
        CUICameraShowWidget* pSurface = pCell ? pCell->GetSurface() : nullptr;
        std::printf("  cell %d: %.1f pictures/s received of %.1f/s sent (%.2f), %s\n", i + 1, shown, sent,
                    sent > 0 ? shown / sent : 0.0,
                    !pSurface                ? "no surface"
                    : pSurface->IsUsingD3D() ? "drawn with OpenGL"
                                             : "painted");
    }
    // The last figure is the ratio of the totals, not the mean of the cells' ratios, so a camera
    // that sent more weighs more.
    std::printf("  all cells: %.1f pictures/s per cell of %.1f/s sent (%.2f)\n", totalShown / kCameras,
                totalSent / kCameras, totalSent > 0 ? totalShown / totalSent : 0.0);
    // The shown cameras are closed first, then the state manager, then the client. The global
    // interface pointer is cleared last, so it is still set while the client's destructor runs.
    CCameraShowMgr::GetInstance()->CloseAll(false);
    CPBaseCameraStateMgr::GetInstance()->UnInit();
    delete pClient;
    globalSetInterfaceMgr(nullptr);
    return bAllPlay ? 0 : 2;
}
