// The clip player against the simulated service over HTTPS: an HLS playlist plays; a connection dropped
// halfway, data that ends early, an untrusted certificate, a plain http address and a missing file end in
// the matching error; a start position or a seek inside a segment shows no picture before it.
#include <QtTest>

#include <atomic>
#include <limits>

#include "PlainHttpServer.h"
#include "PlayerHandler.h"
#include "SimService.h"
#include "media/FFMediaInput.h"
#include "media/PBMediaPlayer.h"
#include "media/PBPlayerState.h"

using namespace pbase;

namespace {

// The earliest and the latest picture shown (seconds of the clip) since the last reset.
std::atomic<double> g_earliestShown{0.0};
std::atomic<double> g_latestShown{0.0};

void recordShown(double pictureTime, double) {
    double seen = g_earliestShown.load();
    while (pictureTime < seen && !g_earliestShown.compare_exchange_weak(seen, pictureTime)) {
    }
    seen = g_latestShown.load();
    while (pictureTime > seen && !g_latestShown.compare_exchange_weak(seen, pictureTime)) {
    }
}

void resetShown() {
    g_earliestShown = std::numeric_limits<double>::infinity();
    g_latestShown = -std::numeric_limits<double>::infinity();
}

}  // namespace

class TestPBMediaPlayerHttps : public QObject {
    Q_OBJECT

    CSimService m_sim;

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
    }

    void cleanup() {
        setPlayerDisplayProbe(nullptr);
        m_sim.ClearInjections();
    }

    void playsHlsOverHttps() {
        PlayerHandler handler;
        PBMediaPlayer player((m_sim.Origin() + QStringLiteral("/media/hls/clip60/index.m3u8")).toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.frameCount() > 25, 15000);
        QCOMPARE(handler.durationList(), std::vector<int>{60});
        player.stop();
        QVERIFY(handler.errorList().empty());
    }

    // The playlist's segments are 6 s long: HLS goes back to the start of the segment that holds the time
    // sought and reads everything from there, which is decoded but never shown. Times sought need not be
    // whole seconds (the clip has a picture every 40 ms).
    void noPictureBeforeTheTimeSought_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("seek");  // -1: none
        QTest::newRow("start position inside a segment") << 8.0 << -1.0;
        QTest::newRow("seek back inside a segment") << 40.0 << 20.0;
        QTest::newRow("start position between whole seconds") << 8.6 << -1.0;
        QTest::newRow("seek back between whole seconds") << 40.0 << 20.7;
    }
    void noPictureBeforeTheTimeSought() {
        QFETCH(double, start);
        QFETCH(double, seek);
        PlayerHandler handler;
        PBMediaPlayer player((m_sim.Origin() + QStringLiteral("/media/hls/clip60/index.m3u8")).toUtf8().constData());
        player.setHandler(&handler);
        resetShown();
        setPlayerDisplayProbe(&recordShown);
        PBMediaPlayer::setStartTime(start);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(g_latestShown.load() >= start + 1, 15000);
        QVERIFY2(g_earliestShown.load() >= start - 0.05, qPrintable(QString::number(g_earliestShown.load())));
        if (seek >= 0) {
            // From the seek on, every picture shown lies at the new position.
            resetShown();
            player.seekToSeconds(seek);
            QTRY_VERIFY_WITH_TIMEOUT(g_earliestShown.load() < start && g_latestShown.load() >= seek + 1, 15000);
            QVERIFY2(g_earliestShown.load() >= seek - 0.05, qPrintable(QString::number(g_earliestShown.load())));
            QVERIFY2(g_latestShown.load() < start, qPrintable(QString::number(g_latestShown.load())));
        }
        player.stop();
        QVERIFY(handler.errorList().empty());
    }

    void failures_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<int>("error");
        QTest::newRow("connection drops halfway")
            << "/media/hls/files/clip10.mp4"
            << QJsonObject{{"path", "/media/hls/files/clip10.mp4"}, {"drop_after", 120000}} << 1;
        QTest::newRow("data ends 12 s early") << "/media/hls/early/index.m3u8" << QJsonObject() << 2;
        QTest::newRow("plain http") << "PLAIN" << QJsonObject() << 1;
        QTest::newRow("missing file") << "/media/hls/files/none.mp4" << QJsonObject() << 1;
    }
    void failures() {
        QFETCH(QString, address);
        QFETCH(QJsonObject, injection);
        QFETCH(int, error);
        if (!injection.isEmpty()) {
            QVERIFY(m_sim.Inject(injection));
        }
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        if (address == "PLAIN") {
            address = plain.Url("/clip.mp4");
        }
        PlayerHandler handler;
        PBMediaPlayer player((address.startsWith('/') ? m_sim.Origin() + address : address).toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(4.0f));
        QTRY_VERIFY_WITH_TIMEOUT(!handler.errorList().empty(), 30000);
        player.stop();
        QCOMPARE(plain.Connections(), 0);
        QCOMPARE(handler.errorList(), std::vector<int>{error});
        QCOMPARE(handler.endCount(), 0);
    }

    // A redirect is followed only to another https address: an https clip redirected to plain http is not
    // played and the plain server, which serves the clip, is never reached; one redirected to https plays.
    void redirects_data() {
        QTest::addColumn<bool>("plainHttp");
        QTest::newRow("to plain http") << true;
        QTest::newRow("to https") << false;
    }
    void redirects() {
        QFETCH(bool, plainHttp);
        const QString path = QStringLiteral("/media/hls/files/clip10.mp4");
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        int status = 0;
        plain.SetReply(m_sim.Call("GET", path.toUtf8(), QByteArray(), &status), "video/mp4");
        QCOMPARE(status, 200);
        QJsonObject injection{{"path", path}, {"status", 302}};
        if (plainHttp) {
            injection.insert("headers", QJsonObject{{"Location", plain.Url(path)}});
        } else {
            // Once: the address it leads to is the same file.
            injection.insert("headers", QJsonObject{{"Location", m_sim.Origin() + path}});
            injection.insert("count", 1);
        }
        QVERIFY(m_sim.Inject(injection));
        PlayerHandler handler;
        PBMediaPlayer player((m_sim.Origin() + path).toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(4.0f));
        if (plainHttp) {
            QTRY_VERIFY_WITH_TIMEOUT(!handler.errorList().empty(), 30000);
            player.stop();
            QCOMPARE(handler.errorList(), std::vector<int>{1});
            QCOMPARE(handler.frameCount(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(handler.frameCount() > 25, 30000);
            player.stop();
            QVERIFY(handler.errorList().empty());
        }
        QCOMPARE(plain.Connections(), 0);
    }

    void untrustedCertificate() {
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        PlayerHandler handler;
        PBMediaPlayer player(
            (untrusted.Origin() + QStringLiteral("/media/hls/clip60/index.m3u8")).toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(!handler.errorList().empty(), 15000);
        player.stop();
        QCOMPARE(handler.errorList(), std::vector<int>{1});
        QCOMPARE(handler.frameCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPBMediaPlayerHttps)
#include "tst_pbmediaplayer_https.moc"
