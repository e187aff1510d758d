// The cloud clip download's cost against a baseline measured in the same run: the download manager
// copying a 10-minute range (view address, HLS downloader, end check) against the ffmpeg command line
// copying the same playlist into an MP4 file, in wall seconds and CPU seconds. Then the main thread's
// longest stall while cancelling a download whose segment stalls on the server, over 5 runs.
//
//   bench_clouddownload      (LUMADESK_CONFIG: the build's client.conf)

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "CloudStorageDownloadMgr.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "LogicCameraShowCloudStorage.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Downloads a 10-minute range through the manager, has ffmpeg copy the same range from the same
// service, then cancels a one-minute download five times while one of its segments is held back.
// The service, certificate, user, save folder and registered HTTP object are set up before the
// manager loads the user's downloads. A step that fails is added to failures instead of ending the
// run, so the figures are still printed, followed by a note and exit code 1.
const char* const kCamera = "RAZ-100001-DEMOA";

// Adds user and system time. RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN
// covers only children that have ended and been waited for.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Gives a local time of yesterday in epoch seconds, the day that the recordings below name as -1.
uint at(int iHour, int iMinute) {
    return uint(QDateTime(QDate::currentDate().addDays(-1), QTime(iHour, iMinute)).toSecsSinceEpoch());
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    CSimService sim;
    QTemporaryDir folder;
    if (!folder.isValid() || !sim.Start() || sim.WriteClientConfig(5000).isEmpty()) {
        std::fprintf(stderr, "the simulated service did not start\n");
        return 1;
    }
    pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
    g_strApiBaseUrl = sim.ApiBase();
    // The first recording serves the timed copy and the second the cancelled one. Both must cover
    // the ranges built with at() further down.
    const QJsonArray recordings{QJsonObject{{"day", -1}, {"start", "10:00:00"}, {"end", "10:10:00"}},
                                QJsonObject{{"day", -1}, {"start", "11:00:00"}, {"end", "11:01:00"}}};
    sim.SetSection(
        "cloud",
        QJsonObject{
            {kCamera, QJsonObject{{"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"order_type", 1}}},
                                  {"recordings", recordings}}}});
    const QJsonObject account = sim.Section("accounts").toArray().first().toObject();
    STRU_USER_INFO user;
    user.userid = 1000001;
    user.token = account["token"].toString().toStdWString();
    user.token_secret = account["token_secret"].toString().toStdWString();
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
    CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
    // Sends the manager's files to the temporary folder, where ffmpeg's copy goes too; the folder
    // is deleted at the end.
    globalWriteSetting("CloudStorageVideoSavePath", folder.path());
    CFakeInterfaceMgr registry;
    CLogicCameraShowCloudStorage http;
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, &http);
    CCloudStorageDownloadMgr* pMgr = CCloudStorageDownloadMgr::Instance();
    pMgr->LoadUserDownloads(user.userid);
    int failures = 0;

    // The manager.
    STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
    // Camera, start and end together find the download again, so they must equal the arguments of
    // AddDownload.
    key.strDeviceID = kCamera;
    key.uiStartTime = at(10, 0);
    key.uiEndTime = at(10, 10);
    QElapsedTimer timer;
    double cpu = cpuSeconds(RUSAGE_SELF);
    timer.start();
    // The 600 is the length of the range in seconds, 10:00 to 10:10; the one-minute download below
    // passes 60.
    pMgr->AddDownload(kCamera, key.uiStartTime, key.uiEndTime, QString(), 600);
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
    // Any state from 2 upwards ends the wait, but only exactly 2 passes the next check. The wait
    // also runs the event loop of this thread, so queued work of the manager can proceed.
    failures += !QTest::qWaitFor([&] { return pMgr->GetDownloadCache(key, item) && item.iState >= 2; }, 300000);
    failures += item.iState != 2;
    const double mgrWall = double(timer.nsecsElapsed()) / 1e9;
    const double mgrCpu = cpuSeconds(RUSAGE_SELF) - cpu;

    // The ffmpeg command line on the same playlist.
    const QString strUrl =
        QStringLiteral("%1/cloudhls/%2/%3_%4.m3u8").arg(sim.Origin(), kCamera).arg(key.uiStartTime).arg(key.uiEndTime);
    QProcess ffmpeg;
    // Read before the start so that the difference holds only the CPU time of this ffmpeg process.
    cpu = cpuSeconds(RUSAGE_CHILDREN);
    timer.restart();
    // Streams are copied without encoding. The bitstream filter rewrites AAC from the ADTS framing
    // used in transport streams to the form that MP4 stores.
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-ca_file", CSimService::CaPath(), "-i", strUrl, "-c",
                            "copy", "-bsf:a", "aac_adtstoasc", folder.filePath("cli.mp4")});
    // Waiting also collects the ended child; until then its CPU time would not appear under
    // RUSAGE_CHILDREN.
    failures += !ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0;
    const double cliWall = double(timer.nsecsElapsed()) / 1e9;
    const double cliCpu = cpuSeconds(RUSAGE_CHILDREN) - cpu;

    std::printf("cloud download of a 10-minute range over loopback\n");
    std::printf("%-40s %7.2f s wall  %7.2f s CPU\n", "ffmpeg command line (baseline)", cliWall, cliCpu);
    // The floor of 1e-6 avoids a division by zero. Example: 12 s for the manager against 10 s for
    // ffmpeg prints 1.20.
    std::printf("%-40s %7.2f s wall  %7.2f s CPU   ratio wall %.2f  CPU %.2f\n",
                "download manager (address, copy, check)", mgrWall, mgrCpu, mgrWall / std::max(cliWall, 1e-6),
                mgrCpu / std::max(cliCpu, 1e-6));

    // Cancel during a stalled segment: the main thread is blocked for the length of the call.
    double longest = 0;
    STRU_CLOUDSTORAGEDOWNLOAD_KEY stalled;
    stalled.strDeviceID = kCamera;
    stalled.uiStartTime = at(11, 0);
    stalled.uiEndTime = at(11, 1);
    // Names the segment that starts 10 s into the range, with its time in UTC. It has to match the
    // path that is requested, or the delay never applies and the wait for the request times out.
    const QString strSegment = QStringLiteral("/cloudhls/seg/%1/n/1/%2S00_10.ts")
                                   .arg(kCamera, QDateTime::fromSecsSinceEpoch(stalled.uiStartTime + 10)
                                                     .toTimeZone(QTimeZone::utc())
                                                     .toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss"));
    for (int i = 0; i < 5; ++i) {
        // Without this the request of the previous round would still be listed, and the wait below
        // would end before the new download got to the segment.
        sim.ClearRequests();
        // The delay of 30 s outlasts the wait of up to 20 s for the request, so the segment is
        // still held back when the cancel comes. It applies to one request only.
        sim.Inject(QJsonObject{{"path", strSegment}, {"delay_ms", 30000}, {"count", 1}});
        // The first round creates the download; later rounds restart the same entry after its
        // cancellation.
        if (i == 0) {
            pMgr->AddDownload(kCamera, stalled.uiStartTime, stalled.uiEndTime, QString(), 60);
        } else {
            pMgr->RetryDownload(stalled);
        }
        failures += !QTest::qWaitFor([&] { return !sim.Requests(strSegment).isEmpty(); }, 20000);
        QTest::qWait(200);  // the worker is inside the stalled read
        timer.restart();
        pMgr->CancelDownload(stalled);
        // The longest call counts, not the average, because the goal is a limit on the worst
        // stall.
        longest = std::max(longest, double(timer.nsecsElapsed()) / 1e6);
        // Removes a delay that was not used up, so that it can't affect the next round.
        sim.ClearInjections();
    }
    std::printf("%-40s %7.1f ms longest over 5 runs (goal: under 1000 ms)\n", "main-thread stall cancelling a stall",
                longest);
    pMgr->SaveAndStopAll();
    if (failures > 0) {
        std::printf("%d steps failed: the figures above are not valid\n", failures);
        return 1;
    }
    return 0;
}
