// The clip player against the simulated service over HTTPS: an HLS playlist plays; a connection dropped
// halfway, data that ends early, an untrusted certificate, a plain http address and a missing file end in
// the matching error.
#include <QtTest>

#include "PlainHttpServer.h"
#include "PlayerHandler.h"
#include "SimService.h"
#include "media/FFMediaInput.h"
#include "media/PBMediaPlayer.h"

using namespace pbase;

class TestPBMediaPlayerHttps : public QObject {
    Q_OBJECT

    CSimService m_sim;

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), 5000);
    }

    void cleanup() { m_sim.ClearInjections(); }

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

    // An https clip redirected to plain http is not played, though the plain server serves the clip.
    void redirectToPlainHttpFails() {
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        int status = 0;
        plain.SetReply(m_sim.Call("GET", "/media/hls/files/clip10.mp4", QByteArray(), &status), "video/mp4");
        QCOMPARE(status, 200);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/media/hls/files/clip10.mp4"},
                                         {"status", 302},
                                         {"headers", QJsonObject{{"Location", plain.Url("/clip10.mp4")}}}}));
        PlayerHandler handler;
        PBMediaPlayer player((m_sim.Origin() + "/media/hls/files/clip10.mp4").toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(4.0f));
        QTRY_VERIFY_WITH_TIMEOUT(!handler.errorList().empty(), 30000);
        player.stop();
        QCOMPARE(handler.errorList(), std::vector<int>{1});
        QCOMPARE(handler.frameCount(), 0);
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
