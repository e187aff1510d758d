// The cloud playback logic's cost in time to the first picture, against a baseline measured in the same
// run: the clip player opening the same part's view address directly (for the change into another part:
// that part's address directly at the same offset). Printed as p50 and p95 over 20
// runs, with the logic's extra time and one request round trip (a view-address request) for scale. The
// goal: the logic adds at most one round trip plus 100 ms.
//
//   bench_cloudplay      (SDL_AUDIODRIVER=dummy, LUMADESK_CONFIG: the build's client.conf)

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "CameraShowLogicCloudStorage.h"
#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "LogicCameraShowCloudStorage.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Sample count behind every percentile. With 20 values the p95 index is 20 * 95 / 100 = 19, the
// last one, so p95 is here the slowest run.
const int kRuns = 20;
const char* const kCamera = "RAZ-100001-DEMOA";

// Notes that a frame has arrived and ignores every other player event. The flag is atomic so that
// frames may be delivered on another thread while main polls it. It is not reset, so each player
// opened needs a fresh handler.
class CFirstPicture : public pbase::QZPlayViewHandler {
public:
    std::atomic<bool> seen{false};
    void onPlayProgress(double, int64_t) override {}
    void onVideoFrame(const unsigned char*, int, int) override { seen = true; }
    void onDuration(int) override {}
    void onPlayEnd() override {}
    void onPlayError(int) override {}
};

struct Stats {
    double p50;
    double p95;
};

// Takes the values by copy, so sorting leaves the caller's samples in run order. An empty list
// gives zeros instead of indexing past the end.
Stats percentiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {0, 0};
    }
    // Picks measured samples without interpolating: for 20 values, p50 is index 10 (the eleventh
    // smallest) and p95 index 19. The min keeps the index inside the list.
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 95 / 100)]};
}

// The extra is the difference of two percentiles, not a percentile of per-run differences, so the
// two sides may come from different runs. It can be negative, hence the forced sign in the format.
void print(const char* szName, const Stats& stats, const Stats& base) {
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms   extra over direct: p50 %+7.1f ms  p95 %+7.1f ms\n", szName,
                stats.p50, stats.p95, stats.p50 - base.p50, stats.p95 - base.p95);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    CSimService sim;
    // The client configuration is written only once the service has started, as the || stops at a
    // failed Start. An empty result counts as failure too.
    if (!sim.Start() || sim.WriteClientConfig(5000).isEmpty()) {
        std::fprintf(stderr, "the simulated service did not start\n");
        return 1;
    }
    pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
    g_strApiBaseUrl = sim.ApiBase();
    // Two 60-second recordings early today.
    const QJsonArray recordings{QJsonObject{{"day", 0}, {"start", "00:00:00"}, {"end", "00:01:00"}},
                                QJsonObject{{"day", 0}, {"start", "00:02:00"}, {"end", "00:03:00"}}};
    // These times have to agree with first and second below: the playlist addresses are built from
    // 00:00 and 00:02 today, each plus 60 seconds.
    sim.SetSection(
        "cloud",
        QJsonObject{
            {kCamera, QJsonObject{{"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"order_type", 1}}},
                                  {"recordings", recordings}}}});
    // The tokens are read from the service's own account data, so the signed-in session carries
    // the ones that the service holds.
    const QJsonObject account = sim.Section("accounts").toArray().first().toObject();
    STRU_USER_INFO user;
    user.userid = 1000001;
    user.token = account["token"].toString().toStdWString();
    user.token_secret = account["token_secret"].toString().toStdWString();
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
    CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);

    // One log is shared by the recording doubles. It is declared ahead of them, so it is destroyed
    // after the objects that were given its address.
    QStringList log;
    CFakeInterfaceMgr registry;
    CRecordingVideoShowMain video(&log);
    video.m_iPage = DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
    CRecordingCloudWatch watch(&log);
    CLogicCameraShowCloudStorage http;
    CCameraShowLogicCloudStorage logic;
    registry.Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &video);
    registry.Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, &watch);
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, &http);
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &logic);
    logic.BindWatchPage();

    const QDate today = QDate::currentDate();
    const QDateTime first(today, QTime(0, 0));
    const QDateTime second(today, QTime(0, 2));
    // End condition of the three measurements of the logic, which go by its reported state and not
    // by a frame callback as the baselines do.
    const auto playing = [&] { return logic.GetState() == enum_cloudstoragewatch_state_playing; };
    STRU_DEVICE_INFO device;
    device.uid = kCamera;
    device.model = "12";

    std::vector<double> direct, directAt, start, inside, other, roundTrip, stops, viewAddress;
    int timeouts = 0;
    for (int i = 0; i < kRuns; ++i) {
        // The baseline: the second part's address opened directly.
        const QString strUrl = QStringLiteral("%1/cloudhls/%2/%3_%4.m3u8")
                                   .arg(sim.Origin(), kCamera)
                                   .arg(second.toSecsSinceEpoch())
                                   .arg(second.addSecs(60).toSecsSinceEpoch());
        // Declared outside the player's block, so it outlives the player that calls it.
        CFirstPicture handler;
        QElapsedTimer timer;
        timer.start();
        {
            pbase::PBMediaPlayer player(strUrl.toUtf8().constData());
            player.setHandler(&handler);
            player.open(1.0f);
            // qWaitFor runs the event loop while it waits. A false result adds 1 to timeouts, yet
            // the elapsed time, about 15000 ms, is still stored as a sample; the check at the end
            // of main then declares the figures invalid.
            timeouts += !QTest::qWaitFor([&] { return handler.seen.load(); }, 15000);
            direct.push_back(double(timer.nsecsElapsed()) / 1e6);
            // The timer restarts here so that stopping is measured by itself and does not count
            // towards the direct time.
            timer.restart();
            player.stop();
            stops.push_back(double(timer.nsecsElapsed()) / 1e6);
        }

        // The baseline of a part change: the first part's address opened directly 20 s in, as the seek
        // into that part below opens it.
        {
            const QString strFirstUrl = QStringLiteral("%1/cloudhls/%2/%3_%4.m3u8")
                                            .arg(sim.Origin(), kCamera)
                                            .arg(first.toSecsSinceEpoch())
                                            .arg(first.addSecs(60).toSecsSinceEpoch());
            CFirstPicture handlerAt;
            timer.restart();
            pbase::PBMediaPlayer player(strFirstUrl.toUtf8().constData());
            player.setHandler(&handlerAt);
            // A static call, not tied to this player object, so it has to come before the open it
            // is meant for. The 20 seconds match first.addSecs(20) in the part change below.
            pbase::PBMediaPlayer::setStartTime(20);
            player.open(1.0f);
            timeouts += !QTest::qWaitFor([&] { return handlerAt.seen.load(); }, 15000);
            directAt.push_back(double(timer.nsecsElapsed()) / 1e6);
            player.stop();
        }

        // A view-address request through the client's HTTP road, answered to a recording receiver.
        {
            // Takes the logic's place under its interface id, so that the answer lands in the log
            // and the logic does not act on it.
            CRecordingCloudPlayback receiver(&log);
            registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &receiver);
            // The wait below ends at the first log entry, so entries left by earlier steps have to
            // go first.
            log.clear();
            timer.restart();
            http.SendHttpV5CloudVideosWithUid(kCamera, second, second.addSecs(60), QString(),
                                              enum_cloudvideos_request_play, 0, 0, 0);
            timeouts += !QTest::qWaitFor([&] { return !log.isEmpty(); }, 5000);
            viewAddress.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Puts the logic back before the receiver goes out of scope, otherwise the registry
            // would keep a pointer to a destroyed object and the steps below would run without the
            // logic registered.
            registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &logic);
        }

        // One request round trip: a GET of the part's playlist over a fresh TLS connection.
        {
            // A new manager in each run has no open connection to reuse, so the TLS handshake is
            // part of every sample.
            QNetworkAccessManager manager;
            QNetworkRequest request{QUrl(strUrl)};
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslCertificate::fromPath(CSimService::CaPath()));
            request.setSslConfiguration(tls);
            timer.restart();
            QNetworkReply* pReply = manager.get(request);
            timeouts += !QTest::qWaitFor([&] { return pReply->isFinished(); }, 5000);
            roundTrip.push_back(double(timer.nsecsElapsed()) / 1e6);
            delete pReply;
        }

        timer.restart();
        logic.StartWatch(device, false);
        timeouts += !QTest::qWaitFor(playing, 20000);
        start.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        // 00:02:20 lies in the second part (00:02:00 to 00:03:00). qWaitFor tests its condition at
        // once, so this sample means something only if the logic has left the playing state by the
        // time PlayFromTime returns.
        logic.PlayFromTime(second.addSecs(20));
        timeouts += !QTest::qWaitFor(playing, 20000);
        inside.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        // 00:00:20 lies in the first part, while the step before played in the second, so this
        // forces the change of part that directAt is the baseline for.
        logic.PlayFromTime(first.addSecs(20));
        timeouts += !QTest::qWaitFor(playing, 20000);
        other.push_back(double(timer.nsecsElapsed()) / 1e6);
        logic.ClearDevice();
    }
    const Stats base = percentiles(direct);
    std::printf("cloud playback, time to the first picture, %d runs\n", kRuns);
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms\n", "clip player opening the part directly", base.p50, base.p95);
    const Stats trip = percentiles(roundTrip);
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms\n", "one request round trip (https GET, new TLS)", trip.p50,
                trip.p95);
    const Stats stop = percentiles(stops);
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms\n", "stopping the clip player", stop.p50, stop.p95);
    const Stats address = percentiles(viewAddress);
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms\n", "a view-address request (HTTP road)", address.p50, address.p95);
    print("StartWatch (stats, days, day, playlists, part)", percentiles(start), base);
    print("PlayFromTime inside the open part (seek)", percentiles(inside), base);
    const Stats baseAt = percentiles(directAt);
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms\n", "clip player opening the other part 20 s in", baseAt.p50,
                baseAt.p95);
    print("PlayFromTime in another part, 20 s in", percentiles(other), baseAt);
    // The goal is only printed, not checked: the exit code depends on timeouts alone.
    std::printf("goal: extra at most one round trip + 100 ms for a seek and a part change\n");
    if (timeouts > 0) {
        std::printf("%d waits timed out: the figures above are not valid\n", timeouts);
        return 1;
    }
    return 0;
}
