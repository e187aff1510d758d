// The memomotion client against the simulated service: the list request as the service logged it, the
// clip download from the service's HLS playlist into an MP4 file that ffprobe reads, the download's one
// result in every ending (expired, refused address, superseded, stopped while a segment stalls, a
// failing follow-up request), and the delete by id as one path segment.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>

#include "ClientConfig.h"
#include "FFprobe.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LogicMemomotionHttp.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "interface/AlertMsgDefine.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;  // the default fixture's demo account
const QString kCamera = "RAZ-100001-DEMOA";
const QString kListPath = "/us/v5/cloud/memomotions";

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

std::atomic<qint64> g_i64ClockMs{0};
qint64 SteppedClock() {
    return g_i64ClockMs.load();
}

QStringList QueryNames(const QJsonValue& request) {
    QStringList names;
    for (const QString& part : request["query"].toString().split('&', Qt::SkipEmptyParts)) {
        names << part.left(part.indexOf('='));
    }
    return names;
}

}  // namespace

class TestLogicMemomotionHttp : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QTemporaryDir m_dir;
    CLogicMemomotionHttp* m_pHttp = nullptr;

    QString Playlist(const QString& name = "clip60") const {
        return m_sim.Origin() + "/media/hls/" + name + "/index.m3u8";
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        g_strApiBaseUrl = m_sim.ApiBase();
        STRU_USER_INFO user;
        user.userid = kUserId;
        user.token = L"tk-demo-7f41c2d98e5a4b36";
        user.token_secret = L"ts-demo-0c9e2b7a51d84f63";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        // The engine's media reads trust the service's test authority, as the application sets them up.
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 3000);
        m_pHttp = new CLogicMemomotionHttp;
    }

    void cleanupTestCase() { delete m_pHttp; }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        const qint64 start = Now() - 600;
        QVERIFY(m_sim.SetSection(
            "memomotions", QJsonObject{{QString::number(kUserId), QJsonArray{QJsonObject{{"devUid", kCamera},
                                                                                         {"startTime", start},
                                                                                         {"endTime", start + 60},
                                                                                         {"id", 7},
                                                                                         {"expire", Now() + 3600}},
                                                                             QJsonObject{{"devUid", kCamera},
                                                                                         {"startTime", start + 100},
                                                                                         {"endTime", start + 160},
                                                                                         {"id", 8}}}}}));
    }

    void listRequestItemsAndReply() {
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_updatetotalMemonotionSendHttpGetNewResult);
        const QString from = QString::number(Now() - 3600);
        const QString to = QString::number(Now());
        m_pHttp->slot_updatetotalMemonotionSendHttpGetNew(from, to, "100");
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy[0][1].toString(), from);
        QVERIFY(spy[0][0].toString().contains("\"id\":7"));
        QVERIFY(spy[0][0].toString().contains("/media/hls/clip60/index.m3u8"));
        const QJsonArray requests = m_sim.Requests(kListPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QueryNames(requests[0]),
                 (QStringList{"seq", "userid", "uid", "start_time", "end_time", "states", "start", "limit", "hmac"}));
        QVERIFY(requests[0]["query"].toString().contains("&states=4,5&"));
        QCOMPARE(requests[0]["signature"].toString(), QString("good"));
    }

    // The list and the deletion are tried four times by the client, each try sent once: a connection that
    // closes as soon as the request arrived, every time, is four requests and one failure.
    void everyTryCutGoesOutOnce_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::newRow("list") << true << kListPath << "GET";
        QTest::newRow("delete") << false << "/us/v5/cloud/memomotion/7"
                                << "DELETE";
    }
    void everyTryCutGoesOutOnce() {
        QFETCH(bool, list);
        QFETCH(QString, path);
        QFETCH(QString, method);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", path}, {"reset", true}}));
        QSignalSpy spyList(m_pHttp, &CLogicMemomotionHttp::signal_updatetotalMemonotionSendHttpGetNewResult);
        QSignalSpy spyDelete(m_pHttp, &CLogicMemomotionHttp::signal_DeleteMemomotionMsgResult);
        if (list) {
            m_pHttp->slot_updatetotalMemonotionSendHttpGetNew(QString::number(Now() - 3600), QString::number(Now()),
                                                              "100");
        } else {
            m_pHttp->SendHttpDeleteMemomotion(kCamera, 1234, "7", enum_alertmsg_type_memomotion);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spyList.size() + spyDelete.size(), 1, 20000);
        QCOMPARE(list ? spyList[0][0].toString().isEmpty() : !spyDelete[0][0].toBool(), true);
        const QJsonArray requests = m_sim.Requests(path);
        QCOMPARE(requests.size(), 4);
        for (const QJsonValue& request : requests) {
            QCOMPARE(request["method"].toString(), method);
        }
    }

    void downloadWritesTheClip() {
        const QString path = m_dir.filePath("memo.mp4");
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult);
        const QString url = Playlist() + "?memo=8";  // no "expire": the reader gives ten years ahead
        m_pHttp->DownloadMemomotionVideo(url, uint(Now() + 10 * 365 * 86400), path);
        QVERIFY(spy.wait(60000));
        QCOMPARE(spy[0], (QList<QVariant>{url, 0, path}));
        // The follow-up list request came before the result.
        QCOMPARE(m_sim.Requests(kListPath).size(), 1);
        const QJsonArray streams = ffprobe::streams(path);
        QVERIFY(!streams.isEmpty());
        const double seconds = streams[0]["duration"].toString().toDouble();
        QVERIFY2(qAbs(seconds - 60) < 1, qPrintable(QString::number(seconds)));
        QTest::qWait(0);
        QCOMPARE(spy.size(), 1);
    }

    void endingsReportOnce_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("expire");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");
        // Whether a file left at the target from before is gone: every started download removes it first.
        QTest::addColumn<bool>("targetRemoved");
        // Seconds the application's clock runs ahead of the machine's (0: not set).
        QTest::addColumn<qint64>("clockAhead");
        QTest::newRow("expired") << "https://example.invalid/a.m3u8" << Now() - 1 << int(enum_alertmsg_media_expired)
                                 << 0 << false << qint64(0);
        QTest::newRow("expired by the application's clock")
            << "https://example.invalid/a.m3u8" << Now() + 3600 << int(enum_alertmsg_media_expired) << 0 << false
            << qint64(7200);
        QTest::newRow("file address") << "file:///etc/passwd" << Now() + 3600 << int(enum_alertmsg_media_failed) << 0
                                      << true << qint64(0);
        QTest::newRow("missing playlist")
            << "MISSING" << Now() + 3600 << int(enum_alertmsg_media_failed) << 0 << true << qint64(0);
    }

    void endingsReportOnce() {
        QFETCH(QString, url);
        QFETCH(qint64, expire);
        QFETCH(int, result);
        QFETCH(int, requests);
        QFETCH(bool, targetRemoved);
        if (url == "MISSING") {
            url = Playlist("nothing-here");
        }
        const QString target = m_dir.filePath("end.mp4");
        QFile stale(target);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        QFETCH(qint64, clockAhead);
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult);
        if (clockAhead != 0) {
            g_i64ClockMs = (Now() + clockAhead) * 1000;
            globalSetClockFunc(&SteppedClock);
        }
        m_pHttp->DownloadMemomotionVideo(url, uint(expire), target);
        globalSetClockFunc(nullptr);
        // Not while the caller is still asking: it shows "loading" after the call.
        QCOMPARE(spy.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
        QCOMPARE(spy[0][1].toInt(), result);
        QCOMPARE(m_sim.Requests(kListPath).size(), requests);
        QCOMPARE(!QFile::exists(target), targetRemoved);
    }

    // A playlist on the service that names a segment on this machine: only the served segment reaches
    // the clip, none of the local file's pictures.
    void localSegmentRefused() {
        const QString path = m_dir.filePath("fileseg.mp4");
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult);
        m_pHttp->DownloadMemomotionVideo(Playlist("fileseg"), uint(Now() + 3600), path);
        QVERIFY(spy.wait(60000));
        QCOMPARE(m_sim.Requests("/media/hls/fileseg/seg0.ts").size(), 1);
        if (QFile::exists(path)) {
            const QJsonArray streams = ffprobe::streams(path);
            for (const QJsonValue& stream : streams) {
                const double seconds = stream["duration"].toString().toDouble();
                QVERIFY2(seconds < 4.5, qPrintable(QString::number(seconds)));
            }
        }
    }

    void followUpFailingStillReportsSuccess() {
        QVERIFY(m_sim.Inject({{"path", kListPath}, {"status", 500}, {"body", "busy"}}));
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult);
        const QString path = m_dir.filePath("follow.mp4");
        m_pHttp->DownloadMemomotionVideo(Playlist("audio"), uint(Now() + 3600), path);
        QVERIFY(spy.wait(60000));
        QCOMPARE(spy[0][1].toInt(), int(enum_alertmsg_media_ok));
        QCOMPARE(m_sim.Requests(kListPath).size(), 4);
        QVERIFY(QFile::exists(path));
    }

    // A second download stops the first without a result for it, and removes its own target first; a
    // stop while a segment stalls returns: the stall outlasts the test, so a stop that waited for the
    // stalled read would never come back.
    void supersededAndStopped() {
        QVERIFY(m_sim.Inject({{"path", "/media/hls/clip60/seg1.ts"}, {"delay_ms", 600000}}));
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_downloadMemomotionVideoResult);
        const QString first = m_dir.filePath("first.mp4");
        const QString second = m_dir.filePath("second.mp4");
        QFile stale(second);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        m_pHttp->DownloadMemomotionVideo(Playlist(), uint(Now() + 3600), first);
        QTRY_VERIFY(!m_sim.Requests("/media/hls/clip60/seg1.ts").isEmpty());
        m_pHttp->DownloadMemomotionVideo(Playlist(), uint(Now() + 3600), second);
        QVERIFY(!QFile::exists(second) || QFileInfo(second).size() != 5);
        QTRY_VERIFY(!m_sim.Requests("/media/hls/clip60/seg1.ts").isEmpty());
        m_pHttp->StopDownload();
        QTest::qWait(0);
        QCOMPARE(spy.size(), 0);
    }

    void deleteById_data() {
        QTest::addColumn<QString>("memoId");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("sends");
        QTest::newRow("existing") << "7" << true << 1;
        QTest::newRow("path characters") << "../memomotions" << false << 4;
    }

    void deleteById() {
        QFETCH(QString, memoId);
        QFETCH(bool, success);
        QFETCH(int, sends);
        QSignalSpy spy(m_pHttp, &CLogicMemomotionHttp::signal_DeleteMemomotionMsgResult);
        m_pHttp->SendHttpDeleteMemomotion(kCamera, 1234, memoId, enum_alertmsg_type_memomotion);
        QVERIFY(spy.wait(20000));
        QCOMPARE(spy[0], (QList<QVariant>{success, kCamera, 1234u, int(enum_alertmsg_type_memomotion)}));
        QJsonArray requests;
        for (const QJsonValue& request : m_sim.Requests()) {
            if (request["method"].toString() == "DELETE") {
                requests.append(request);
            }
        }
        QCOMPARE(requests.size(), sends);
        // The service decodes the path it logs: the id arrived whole as the last segment, not resolved
        // against the path.
        QCOMPARE(requests.at(0)["path"].toString(), "/us/v5/cloud/memomotion/" + memoId);
        QCOMPARE(requests.at(0)["signature"].toString(), QString("good"));
    }
};

QTEST_GUILESS_MAIN(TestLogicMemomotionHttp)
#include "tst_logicmemomotionhttp.moc"
