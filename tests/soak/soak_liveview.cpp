// Nine 1080p cameras live in a 3x3 group of the real client for a number of minutes, signed in against the
// simulated service. Every 10 s one line: the minute, the process's resident memory and its processor use
// over the last 10 s (per cent of one core), and how many of the nine cells show pictures. At the end the
// growth of the resident memory since the first minute; the run fails when it is 5 % or more, or when the
// cells stopped playing.
//   soak_liveview [minutes, default 30]      (environment: SOAK_FPS, default 15)

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

#include "CameraShowGroupItem.h"
#include "CameraShowMgr.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "LoginPageChild.h"
#include "ResidentMemory.h"
#include "cache/CameraGroupCache.h"
#include "interface/IUIDeviceList.h"

namespace {

const int kCameras = 9;

// Nine awake 1080p H.264 cameras reached directly over P2P: the demo account's front door and porch, and
// copies of the porch camera under new ids. The account's other cameras (a PIN camera, one without a
// simulated camera, one shared and asleep, one of the other transport) are left out of the account.
void NineCameras(QJsonObject* pCameras, QJsonArray* pDevices, QStringList* pUids, int iFps) {
    QFile fixture(CSimService::DefaultFixture());
    if (!fixture.open(QIODevice::ReadOnly)) {
        return;
    }
    const QStringList kKept{QStringLiteral("RAZ-100001-DEMOA"), QStringLiteral("RAZ-100004-DEMOD")};
    QJsonArray devices;
    QJsonObject porchDevice;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(fixture.readAll()).object().value(QStringLiteral("devices")).toArray()) {
        QJsonObject device = value.toObject();
        const QString strUid = device.value(QStringLiteral("uid")).toString();
        if (!kKept.contains(strUid)) {
            continue;
        }
        device.remove(QStringLiteral("list_password"));
        if (strUid == kKept.last()) {
            porchDevice = device;
        }
        devices.append(device);
    }
    QJsonArray cameras;
    QJsonObject porchCamera;
    for (const QJsonValue& value : globalSimCameraFixture().value(QStringLiteral("cameras")).toArray()) {
        QJsonObject camera = value.toObject();
        if (!kKept.contains(camera.value(QStringLiteral("did")).toString())) {
            continue;
        }
        if (camera.value(QStringLiteral("did")).toString() == kKept.last()) {
            porchCamera = camera;
        }
        cameras.append(camera);
    }
    for (int i = 0; devices.size() < kCameras; ++i) {
        const QString strUid = QStringLiteral("RAZ-2000%1-SOAK%2").arg(i).arg(QChar('A' + i));
        QJsonObject device = porchDevice;
        device[QStringLiteral("uid")] = strUid;
        device[QStringLiteral("name")] = QStringLiteral("Soak %1").arg(i + 1);
        QJsonObject raz = device.value(QStringLiteral("raz")).toObject();
        raz[QStringLiteral("DID")] = strUid;
        device[QStringLiteral("raz")] = raz;
        devices.append(device);
        QJsonObject camera = porchCamera;
        camera[QStringLiteral("did")] = strUid;
        cameras.append(camera);
    }
    for (QJsonValueRef value : cameras) {
        QJsonObject camera = value.toObject();
        camera[QStringLiteral("width")] = 1920;
        camera[QStringLiteral("height")] = 1080;
        camera[QStringLiteral("fps")] = iFps;
        camera[QStringLiteral("gop")] = iFps * 2;
        camera[QStringLiteral("mode")] = QStringLiteral("p2p");
        // H.264 for all: the simulator encodes live, and HEVC encoders would measure the simulator.
        camera[QStringLiteral("codec")] = QStringLiteral("h264");
        value = camera;
    }
    for (const QJsonValue& value : devices) {
        pUids->append(value.toObject().value(QStringLiteral("uid")).toString());
    }
    *pDevices = devices;
    *pCameras = QJsonObject{{QStringLiteral("cameras"), cameras}};
}

// User and system time of the process, in clock ticks.
qint64 CpuTicks() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces, start after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

bool Playing(const QString& strUid) {
    STRU_CAMERASHOW_ITEM item;
    if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strUid, item) || !item.m_pUIGroupItem) {
        return false;
    }
    auto* pCell = dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem);
    return pCell && pCell->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_video"))->currentIndex() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    const int iMinutes = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    const int iFps = qEnvironmentVariableIsSet("SOAK_FPS") ? qEnvironmentVariableIntValue("SOAK_FPS") : 15;
    if (iMinutes < 2 || iFps < 1) {
        std::fprintf(stderr, "usage: soak_liveview [minutes, at least 2]\n");
        return 2;
    }

    QJsonObject cameras;
    QJsonArray devices;
    QStringList uids;
    NineCameras(&cameras, &devices, &uids, iFps);
    if (uids.size() != kCameras) {
        std::fprintf(stderr, "soak: the service's fixture was not read\n");
        return 1;
    }
    CE2EClient client;
    const QString error = client.Start(cameras, {{QStringLiteral("devices"), devices}}, QSize(1500, 950));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(error));
        return 1;
    }
    client.m_sim.DropSignInAdvert();
    if (!globalSignInE2E(client.m_pClient, kSimEmail, kSimPassword, 20000)) {
        std::fprintf(stderr, "soak: the sign-in did not reach the main page\n");
        return 1;
    }
    // The account's groups are read after the sign-in; the group is added once the cameras are known.
    if (!QTest::qWaitFor(
            [&] {
                for (const QString& strUid : uids) {
                    const auto* pState = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(strUid);
                    if (!pState || !pState->HasConnectInfo()) {
                        return false;
                    }
                }
                return true;
            },
            30000)) {
        std::fprintf(stderr, "soak: the nine cameras' connection data did not arrive\n");
        return 1;
    }
    typeCameraGroupMembers members;
    for (int i = 0; i < kCameras; ++i) {
        members.insert({i, uids[i]});
    }
    const int iGroup = CCameraGroupCache::GetInstance()->AddCameraGroup(QStringLiteral("Soak"), 1, members);
    auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    bool bOpened = false;
    // The device list arrives with the cameras' connection data; the group opens once it has.
    (void)QTest::qWaitFor(
        [&] {
            if (pDeviceList && !bOpened) {
                pDeviceList->BuildDeviceList();
                bOpened = pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iGroup), false, false);
            }
            return bOpened;
        },
        30000);
    auto playing = [&] {
        int iCount = 0;
        for (const QString& strUid : uids) {
            iCount += Playing(strUid);
        }
        return iCount;
    };
    if (!bOpened) {
        std::fprintf(stderr, "soak: the group did not open\n");
        client.Stop();
        return 1;
    }
    // The samples start once all nine play, or after two minutes with the cells that do (named).
    if (!QTest::qWaitFor([&] { return playing() == kCameras; }, 120000)) {
        QStringList idle;
        for (const QString& strUid : uids) {
            if (!Playing(strUid)) {
                idle << strUid;
            }
        }
        std::printf("soak: %d of %d cells playing after two minutes; not playing: %s\n", playing(), kCameras,
                    qPrintable(idle.join(", ")));
    }

    std::printf("soak: nine 1920x1080 cameras at %d fps in a 3x3 group for %d minutes\n", iFps, iMinutes);
    std::printf("%8s %10s %8s %8s\n", "minute", "rss_MiB", "cpu_%", "playing");
    const long lTicksPerSecond = sysconf(_SC_CLK_TCK);
    QElapsedTimer clock;
    clock.start();
    qint64 llLastTicks = CpuTicks();
    qint64 llLastMs = 0;
    qint64 llBaseline = 0;
    qint64 llPeak = 0;
    qint64 llLast = 0;
    int iLowestPlaying = kCameras;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const qint64 llMs = clock.elapsed();
        const qint64 llTicks = CpuTicks();
        const double dCpu =
            100.0 * double(llTicks - llLastTicks) / double(lTicksPerSecond) / (double(llMs - llLastMs) / 1000.0);
        llLastTicks = llTicks;
        llLastMs = llMs;
        const qint64 llRss = globalResidentKiB();
        llLast = llRss;
        const int iPlaying = playing();
        std::printf("%8.2f %10.1f %8.1f %8d\n", llMs / 60000.0, llRss / 1024.0, dCpu, iPlaying);
        std::fflush(stdout);
        if (llMs >= 60000) {
            if (llBaseline == 0) {
                llBaseline = llRss;
            }
            llPeak = qMax(llPeak, llRss);
            iLowestPlaying = qMin(iLowestPlaying, iPlaying);
        }
        if (llMs >= qint64(iMinutes) * 60000) {
            app.quit();
        }
    });
    sampler.start(10000);
    app.exec();

    // The last sample's memory: the cameras still live (after the event loop the client starts to let go).
    const qint64 llFinal = llLast;
    const double dGrowth = llBaseline > 0 ? 100.0 * double(llFinal - llBaseline) / double(llBaseline) : 0.0;
    std::printf("soak: rss after the first minute %.1f MiB, at the end %.1f MiB (peak %.1f MiB): growth %.2f %%\n",
                llBaseline / 1024.0, llFinal / 1024.0, llPeak / 1024.0, dGrowth);
    std::printf("soak: fewest cells playing after the first minute: %d of %d\n", iLowestPlaying, kCameras);
    client.Stop();
    return dGrowth < 5.0 && iLowestPlaying == kCameras ? 0 : 1;
}
