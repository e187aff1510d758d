// The HLS downloader against playlists the simulated service serves over HTTPS on loopback (MPEG-TS and
// fragmented-MP4 segments made by the ffmpeg command line at build time), with faults injected per
// segment; the MP4 files are judged by ffprobe and ffmpeg.
#include <QtTest>

#include <mutex>
#include <string>
#include <vector>

#include "FFprobe.h"
#include "PlainHttpServer.h"
#include "SimService.h"
#include "media/FFMediaInput.h"
#include "media/PBHLSDownloader.h"

using namespace pbase;

namespace {

class Handler : public PBHLSDownloaderHandler {
public:
    void onDownloadProgress(const char* url, int percent) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_urls.push_back(url);
        m_progress.push_back(percent);
    }
    void onDownLoadState(const char* url, int code) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_urls.push_back(url);
        m_states.push_back(code);
    }
    std::vector<int> progress() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_progress;
    }
    std::vector<int> states() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_states;
    }
    std::vector<std::string> urls() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_urls;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_progress;
    std::vector<int> m_states;
    std::vector<std::string> m_urls;
};

// Runs one download to its end.
struct Download {
    Handler handler;
    PBHLSDownloader* downloader = nullptr;
    Download(const QString& url, const QString& path) {
        downloader = PBHLSDownloader::createInstance(url.isNull() ? nullptr : url.toUtf8().constData(),
                                                     path.isNull() ? nullptr : path.toUtf8().constData(), &handler);
        downloader->start();
    }
    ~Download() { delete downloader; }
    int finish() {
        downloader->waitForEnd();
        const std::vector<int> states = handler.states();
        return states.size() == 1 ? states.front() : 12345;
    }
};

bool strictlyIncreasing(const QList<qint64>& values) {
    for (int i = 1; i < values.size(); ++i) {
        if (values.at(i) <= values.at(i - 1)) {
            return false;
        }
    }
    return true;
}

const int kTransferTimeoutMs = 10000;

}  // namespace

class TestHLSDownloader : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QTemporaryDir m_dir;

    QString url(const QString& path) const { return m_sim.Origin() + path; }
    QString output(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_sim.Start());
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs);
    }

    void cleanup() {
        m_sim.ClearInjections();
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs);
    }

    // A 60 s playlist: 0 first, then every whole percent of video time up to 99, never 100; the end state
    // 0; an MP4 with the H.264 video and the AAC sound in MP4 form.
    void wholePlaylist() {
        const QString path = output(QStringLiteral("clip60.mp4"));
        Download download(url(QStringLiteral("/media/hls/clip60/index.m3u8")), path);
        QCOMPARE(download.finish(), 0);
        std::vector<int> expected(100);
        for (int i = 0; i < 100; ++i) {
            expected[size_t(i)] = i;
        }
        QCOMPARE(download.handler.progress(), expected);
        for (const std::string& reported : download.handler.urls()) {
            QCOMPARE(QString::fromStdString(reported), url(QStringLiteral("/media/hls/clip60/index.m3u8")));
        }
        QVERIFY(download.downloader->takeReceivedBytes() > 100000);
        QCOMPARE(download.downloader->takeReceivedBytes(), 0);

        const QJsonArray streams = ffprobe::streams(path);
        QCOMPARE(streams.size(), 2);
        QCOMPARE(streams.at(0).toObject().value("codec_name").toString(), QStringLiteral("h264"));
        QCOMPARE(streams.at(1).toObject().value("codec_name").toString(), QStringLiteral("aac"));
        QCOMPARE(streams.at(1).toObject().value("codec_tag_string").toString(), QStringLiteral("mp4a"));
        QCOMPARE(ffprobe::packets(path, 0).size(), 60 * 25);
        const QList<qint64> videoTimes = ffprobe::packetTimesMs(path, 0);
        QCOMPARE(videoTimes.first(), 0);
        QVERIFY(strictlyIncreasing(videoTimes));
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
    }

    void audioOnly() {
        const QString path = output(QStringLiteral("audio.mp4"));
        Download download(url(QStringLiteral("/media/hls/audio/index.m3u8")), path);
        QCOMPARE(download.finish(), 0);
        QCOMPARE(download.handler.progress(), std::vector<int>{0});
        const QJsonArray streams = ffprobe::streams(path);
        QCOMPARE(streams.size(), 1);
        QCOMPARE(streams.at(0).toObject().value("codec_name").toString(), QStringLiteral("aac"));
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
    }

    // Segments whose timestamps start again, and fragmented MP4 whose sound starts at 0: every packet is
    // written, in increasing time.
    void timestampsKeepIncreasing_data() {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<QStringList>("segments");
        QTest::newRow("restarting segments") << "restart" << QStringList{"seg0.ts", "seg1.ts", "seg2.ts"};
        QTest::newRow("zero-based fMP4") << "fmp4" << QStringList{"index.m3u8"};
    }
    void timestampsKeepIncreasing() {
        QFETCH(QString, playlist);
        QFETCH(QStringList, segments);
        const QString path = output(playlist + QStringLiteral(".mp4"));
        Download download(url(QStringLiteral("/media/hls/%1/index.m3u8").arg(playlist)), path);
        QCOMPARE(download.finish(), 0);
        const QString source = CSimService::ProgramFolder() + QStringLiteral("/sim-fixtures/hls/") + playlist + '/';
        for (int stream : {0, 1}) {
            int sent = 0;
            for (const QString& segment : segments) {
                sent += ffprobe::packets(source + segment, stream).size();
            }
            const QList<qint64> times = ffprobe::packetTimesMs(path, stream);
            QCOMPARE(times.size(), sent);
            QCOMPARE(times.first(), 0);
            QVERIFY2(strictlyIncreasing(times), qPrintable(QStringLiteral("stream %1").arg(stream)));
        }
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
    }

    // A cancel while a segment's answer is held back ends the download at once, without a state. The
    // answer is held back longer than the test may run and no transfer timeout ends the read, so only the
    // cancel can end it: a cancel that waited for the answer would never return.
    void cancelInDelayedSegment() {
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), 0);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/media/hls/clip60/seg2.ts"}, {"delay_ms", 600000}}));
        QVERIFY(m_sim.ClearRequests());
        Download download(url(QStringLiteral("/media/hls/clip60/index.m3u8")), output(QStringLiteral("cancel.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests(QStringLiteral("/media/hls/clip60/seg2.ts")).isEmpty(), 20000);
        download.downloader->cancel();
        download.downloader->waitForEnd();
        QVERIFY(download.handler.states().empty());
        QCOMPARE(download.handler.progress().front(), 0);
    }

    // Failures end in an error state: a segment cut off halfway (the demuxer would go on without it), a
    // missing segment, an address or path that is missing or of a refused kind.
    void failures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("state");
        const QString clip = QStringLiteral("/media/hls/clip60/index.m3u8");
        QTest::newRow("segment dropped halfway")
            << QJsonObject{{"path", "/media/hls/clip60/seg4.ts"}, {"drop_after", 20000}} << clip << "cut.mp4" << 0;
        QTest::newRow("segment missing") << QJsonObject{{"path", "/media/hls/clip60/seg1.ts"},
                                                        {"status", 404},
                                                        {"body", "gone"}}
                                         << clip << "missing.mp4" << 0;
        QTest::newRow("playlist missing") << QJsonObject() << "/media/hls/none/index.m3u8"
                                          << "none.mp4" << 0;
        QTest::newRow("no address") << QJsonObject() << QString() << "x.mp4" << -1;
        QTest::newRow("no path") << QJsonObject() << clip << QString() << -1;
        QTest::newRow("plain http") << QJsonObject() << "PLAIN"
                                    << "http.mp4" << 0;
    }
    void failures() {
        QFETCH(QJsonObject, injection);
        QFETCH(QString, address);
        QFETCH(QString, file);
        QFETCH(int, state);
        if (!injection.isEmpty()) {
            QVERIFY(m_sim.Inject(injection));
        }
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        const QString full = address == "PLAIN"                               ? plain.Url("/x.m3u8")
                             : address.isNull() || address.startsWith("http") ? address
                                                                              : url(address);
        Download download(full, file.isNull() ? QString() : output(file));
        const int result = download.finish();
        if (state != 0) {
            QCOMPARE(result, state);
        } else {
            QVERIFY2(result < 0 && result != 12345, qPrintable(QString::number(result)));
        }
        QCOMPARE(plain.Connections(), 0);
    }

    // A redirect is followed only to another https address. An https playlist or segment redirected to
    // plain http fails the copy and the plain server is never reached, though it serves the same playlist
    // (its segments all https) or segment; a redirect to https, by a full or a relative address, is
    // followed to a complete copy; a playlist that redirects to itself for ever fails.
    void redirects_data() {
        QTest::addColumn<QString>("redirected");  // the path answered with the redirect
        // "PLAIN": the plain server; "LOOP": the redirected path itself, every time; else once to that path
        // of the service (or that relative address).
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("copied");
        const QString playlist = QStringLiteral("/media/hls/clip60/index.m3u8");
        const QString segment = QStringLiteral("/media/hls/clip60/seg1.ts");
        QTest::newRow("playlist to plain http") << playlist << "PLAIN" << false;
        QTest::newRow("segment to plain http") << segment << "PLAIN" << false;
        QTest::newRow("playlist to https") << playlist << playlist << true;
        QTest::newRow("segment to https, relative") << segment << "seg1.ts?moved=1" << true;
        QTest::newRow("playlist to itself for ever") << playlist << "LOOP" << false;
    }
    void redirects() {
        QFETCH(QString, redirected);
        QFETCH(QString, location);
        QFETCH(bool, copied);
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        int status = 0;
        QByteArray served = m_sim.Call("GET", redirected.toUtf8(), QByteArray(), &status);
        QCOMPARE(status, 200);
        if (redirected.endsWith(".m3u8")) {
            // Its segments by their full https addresses.
            served.replace("seg", (m_sim.Origin() + "/media/hls/clip60/seg").toUtf8());
        }
        plain.SetReply(served, redirected.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t");
        QJsonObject injection{{"path", redirected}, {"status", 302}};
        if (location == "PLAIN") {
            injection.insert("headers", QJsonObject{{"Location", plain.Url(redirected)}});
        } else if (location == "LOOP") {
            injection.insert("headers", QJsonObject{{"Location", url(redirected)}});
        } else {
            // Once: the address it leads to is the same file.
            injection.insert("headers", QJsonObject{{"Location", location.startsWith('/') ? url(location) : location}});
            injection.insert("count", 1);
        }
        QVERIFY(m_sim.Inject(injection));
        const QString file = output(QStringLiteral("redirected.mp4"));
        Download download(url(QStringLiteral("/media/hls/clip60/index.m3u8")), file);
        const int result = download.finish();
        QCOMPARE(plain.Connections(), 0);
        if (copied) {
            QCOMPARE(result, 0);
            QCOMPARE(ffprobe::packets(file, 0).size(), 60 * 25);
            QCOMPARE(ffprobe::decodeErrors(file), QByteArray());
        } else {
            QVERIFY2(result < 0 && result != 12345, qPrintable(QString::number(result)));
        }
    }

    // A playlist that never lets the copy open fails it, and the service is asked for it a bounded number of
    // times: one naming itself as its variant (each read of it quick), one answered later than the opening may
    // take though within the transfer time-out.
    void playlistThatNeverOpens_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("limitMs");  // how long the opening may take
        QTest::newRow("itself as its variant")
            << QJsonObject{{"body", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000\nindex.m3u8\n"},
                           {"content_type", "application/vnd.apple.mpegurl"}}
            << kDefaultMediaOpenLimitMs;
        QTest::newRow("answered after the opening's limit") << QJsonObject{{"delay_ms", 4000}} << 1500;
    }
    void playlistThatNeverOpens() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, limitMs);
        setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs, limitMs);
        const QString playlist = QStringLiteral("/media/hls/clip60/index.m3u8");
        fault.insert("path", playlist);
        QVERIFY(m_sim.Inject(fault));
        QVERIFY(m_sim.ClearRequests());
        Download download(url(playlist), output(QStringLiteral("never.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(!download.handler.states().empty(), 40000);
        const int result = download.finish();
        QVERIFY2(result < 0 && result != 12345, qPrintable(QString::number(result)));
        QVERIFY(download.handler.progress().empty());
        const qsizetype requests = m_sim.Requests(playlist).size();
        QVERIFY2(requests >= 1 && requests <= kMaxHeaderInputs + 1, qPrintable(QString::number(requests)));
    }

    void untrustedCertificate() {
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        Download download(untrusted.Origin() + QStringLiteral("/media/hls/clip60/index.m3u8"),
                          output(QStringLiteral("untrusted.mp4")));
        const int result = download.finish();
        QVERIFY2(result < 0 && result != 12345, qPrintable(QString::number(result)));
        QVERIFY(download.handler.progress().empty());
    }
};

QTEST_GUILESS_MAIN(TestHLSDownloader)
#include "tst_hlsdownloader.moc"
