// The web-image cache against the simulated service: file names, downloads with their retries and
// failure reports, the index file after each step, and the expiry of old entries at start.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "DatBytes.h"
#include "DatFile.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LogicWebImageCache.h"
#include "MemoryLimit.h"
#include "SimService.h"
#include "TestFiles.h"

namespace {

// Ages in expiryAtStart are built from this, in seconds as the index stores them: 6 * 86400 =
// 518400 is still kept, 7 * 86400 = 604800 is dropped.
const int kDay = 86400;

// The index file as a fresh cache reads it: address -> (path, time).
QMap<QString, QPair<QString, int>> readIndexFile() {
    // Reads the disk instead of asking a cache, so a test can tell what was stored from what is
    // only in memory. The load's own result is not passed on: a file that cannot be loaded and one
    // without entries can both come back as an empty map.
    QMap<QString, QPair<QString, int>> map;
    globalLoadDatFile(globalGetWebImageDownloadDir() + DEF_WEBIMAGE_INDEX_FILE, DEF_WEBIMAGE_INDEX_VERSION,
                      [&map](QIODevice& device, qint32 iCount) {
                          for (int i = 0; i < iCount; ++i) {
                              QString url;
                              QString path;
                              qint32 time = 0;
                              // The order address, path, time has to match writeIndexFile. The
                              // first read that fails ends the load, so a half-read entry never
                              // reaches the map, while entries read before it stay there.
                              if (!globalReadDatString(device, url) || !globalReadDatString(device, path) ||
                                  !globalReadDatInt32(device, time)) {
                                  return false;
                              }
                              // If an address occurs twice in the file, the later entry replaces
                              // the earlier one.
                              map.insert(url, {path, time});
                          }
                          return true;
                      });
    return map;
}

// The version is a parameter so that a test can also write one the cache refuses. A failed QVERIFY
// in this helper marks the running test as failed but returns only from the helper; the caller
// carries on.
void writeIndexFile(qint32 iVersion, const QList<QPair<QString, QPair<QString, int>>>& entries) {
    QVERIFY(globalSaveDatFile(globalGetWebImageDownloadDir() + DEF_WEBIMAGE_INDEX_FILE, iVersion, entries.size(),
                              [&entries](QIODevice& device) {
                                  for (const auto& entry : entries) {
                                      globalWriteDatString(device, entry.first);
                                      globalWriteDatString(device, entry.second.first);
                                      globalWriteDatInt32(device, entry.second.second);
                                  }
                                  return true;
                              }));
}

// Puts a real picture into the cache folder, for tests that need a file behind an index entry or a
// name already taken. The image format follows from the suffix of strName, as save() is given no
// other, and the full path is returned because that is what index entries hold.
QString makeFile(const QString& strName) {
    const QString path = globalGetWebImageDownloadDir() + strName;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// The index file lies in the same folder and goes with the pictures. entryList() returns a
// finished list, so removing files inside the loop does not disturb it; subfolders are left alone.
void clearFolder() {
    QDir dir(globalGetWebImageDownloadDir());
    for (const QString& name : dir.entryList(QDir::Files)) {
        dir.remove(name);
    }
}

// The purchase banner as the cache sees it: a receiver connected by its slot's signature.
class CBanner : public QObject {
    Q_OBJECT
public:
    // One text per report, "success address width": a 320 pixel wide picture gives "1 <address>
    // 320", and a null image would give width 0.
    QStringList m_listResults;
public slots:
    // The parameter types have to match the text in SLOT(...) given to ConnectResult. Such a
    // connection is looked up by name at run time, so a mismatch does not stop the build; the
    // banner would just receive nothing.
    void slot_WebImageDownloadResult(bool abSuccess, QString astrUrl, QImage aoImage) {
        m_listResults << QStringLiteral("%1 %2 %3").arg(abSuccess).arg(astrUrl).arg(aoImage.width());
    }
};

}  // namespace

// One simulated service runs for the whole class, while init() resets it and the folder before
// each test. A download test connects its spy, calls Download, waits for the report and then
// compares up to four places: the signal, the cache's memory, the index file and the requests the
// service counted. Tests of the start-up rules work the other way round: they write the index file
// first and then construct a cache, as the constructor is what reads and cleans it.
class TestLogicWebImageCache : public QObject {
    Q_OBJECT

    CSimService m_sim;

    // Inject and Requests take the same address without the origin, as "/media/" plus the name, so
    // the folder here has to agree with the paths written out in the tests.
    QString url(const QString& strName) const { return m_sim.Origin() + "/media/" + strName; }

private slots:
    void initTestCase() {
        // The service has to run before the client configuration is written. If either check
        // fails, QtTest runs none of the tests that follow.
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
    }

    // QtTest calls this before each data row too, not just once per test function. Several tests
    // inject replies for user_photo.png and count requests, so leftovers from one row could change
    // the outcome of the next.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        // The previous test's caches were locals and are already destroyed, so none of them can
        // write its index after the folder has been emptied.
        clearFolder();
    }

    // The suffix comes from the last part of the address's path, in lower case and without the
    // query; where that part has none, or one that is not allowed, ".jpg" is expected.
    void fileNames_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << "https://img.test/banner/a.png"
                             << ".png";
        QTest::newRow("upper-case jpeg") << "https://img.test/a.JPEG"
                                         << ".jpeg";
        // No dot anywhere, not even in the host, so a search for the last dot finds nothing at
        // all.
        QTest::newRow("no dot") << "https://imgtest/banner"
                                << ".jpg";
        QTest::newRow("query after the name") << "https://img.test/a.png?v=2.exe"
                                              << ".png";
        // The last dot lies in the folder "v1.2"; cutting there would give ".2/banner" as the
        // suffix.
        QTest::newRow("dot in a folder") << "https://img.test/v1.2/banner"
                                         << ".jpg";
        QTest::newRow("suffix not allowed") << "https://img.test/a.svg"
                                            << ".jpg";
        // The last part is "x", without a dot. The folder check in fileNames also proves that the
        // ".." parts do not lead out of the cache folder.
        QTest::newRow("climbing path") << "https://img.test/a.png/../../../etc/x"
                                       << ".jpg";
    }
    void fileNames() {
        QFETCH(QString, address);
        QFETCH(QString, suffix);
        const QString path = CLogicWebImageCache::MakeFilePath(address);
        // absolutePath() ends without a slash, hence the added one. Equality means the file lies
        // directly in the cache folder, not below it.
        QCOMPARE(QFileInfo(path).absolutePath() + '/', globalGetWebImageDownloadDir());
        // The 0 before the suffix is the counter; init() emptied the folder, so the first number
        // is free.
        QVERIFY(path.endsWith("0" + suffix));
        // Cuts off the suffix and the one counter digit: 5 characters for ".png", 6 for ".jpeg".
        const QString base = QFileInfo(path).fileName().chopped(suffix.size() + 1);
        QCOMPARE(base.size(), 32);
        // The name is the tail of the address's Base64 text with each '/' taken out, since a slash
        // would split the path. The shortest rows have 22 bytes, which encode to exactly 32
        // characters; a shorter address would fail the length check above.
        QVERIFY(QString::fromLatin1(address.toUtf8().toBase64()).remove('/').endsWith(base));
    }

    void sameBaseNameCountsUp() {
        // Equal length and equal tail: the last 32 Base64 characters agree.
        const QString first = "https://a.test/banners/2026/spring/large/picture.png";
        const QString second = "https://b.test/banners/2026/spring/large/picture.png";
        const QString firstPath = CLogicWebImageCache::MakeFilePath(first);
        QVERIFY(firstPath.endsWith("0.png"));
        // The file has to exist on disk: MakeFilePath is called without a cache object, and it is
        // the taken name that moves the counter on to 1.
        makeFile(QFileInfo(firstPath).fileName());
        const QString secondPath = CLogicWebImageCache::MakeFilePath(second);
        // chopped(5) removes "0.png", so the two names may differ in the counter alone.
        QCOMPARE(secondPath, firstPath.chopped(5) + "1.png");
    }

    void downloadAndIndex() {
        CLogicWebImageCache cache;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        const QString address = url("ads_pause.png");
        // A null path pointer asks only whether the address is cached.
        QVERIFY(!cache.GetCachedFile(address, nullptr));
        cache.Download(address);
        // The reply can arrive only once the event loop runs, which first happens in wait(), so
        // the download is certain to be pending here.
        QVERIFY(cache.IsDownloading(address));
        QVERIFY(results.wait());
        QCOMPARE(results[0][0].toBool(), true);
        QCOMPARE(results[0][1].toString(), address);
        QCOMPARE(results[0][2].value<QImage>().size(), QSize(320, 180));
        QVERIFY(!cache.IsDownloading(address));
        QString path;
        QVERIFY(cache.GetCachedFile(address, &path));
        QCOMPARE(QImage(path).size(), QSize(320, 180));
        // The index on disk has the entry at once, not only when the cache goes.
        const auto index = readIndexFile();
        QCOMPARE(index.keys(), QStringList{address});
        QCOMPARE(index[address].first, path);
        // The entry carries the time of the download in seconds; five seconds of slack cover a
        // slow run.
        QVERIFY(qAbs(index[address].second - QDateTime::currentSecsSinceEpoch()) < 5);
        // A new cache started later serves it from disk.
        globalSetClockFunc([] { return QDateTime::currentMSecsSinceEpoch() + 60 * 1000; });
        CLogicWebImageCache next;
        // The shifted clock is needed only while the constructor checks the ages. The function is
        // global, so it is taken back at once, before a check can return early and leave it set
        // for later tests.
        globalSetClockFunc(nullptr);
        QVERIFY(next.GetCachedFile(address, &path));
        // A single request in total shows that the second cache answered from the stored file
        // without asking the service again.
        QCOMPARE(m_sim.Requests("/media/ads_pause.png").size(), 1);
    }

    void connectResultBySignature() {
        CLogicWebImageCache cache;
        CBanner banner;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.ConnectResult(&banner, SLOT(slot_WebImageDownloadResult(bool, QString, QImage)), true);
        cache.Download(url("ads_pause.png"));
        QVERIFY(results.wait());
        QCOMPARE(banner.m_listResults, QStringList{"1 " + url("ads_pause.png") + " 320"});
        // False as the last argument undoes the connection. The second download shows it: the spy
        // still gets its report, but the banner's list stays at one entry.
        cache.ConnectResult(&banner, SLOT(slot_WebImageDownloadResult(bool, QString, QImage)), false);
        cache.Download(url("ads_login.png"));
        QVERIFY(results.wait());
        QCOMPARE(banner.m_listResults.size(), 1);
    }

    void vanishedFileLeavesIndex() {
        CLogicWebImageCache cache;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.Download(url("ads_login.png"));
        QVERIFY(results.wait());
        QString path;
        QVERIFY(cache.GetCachedFile(url("ads_login.png"), &path));
        // The file goes without the cache being told. The next lookup has to notice this and drop
        // the entry, so the index is checked after that lookup and not before.
        QFile::remove(path);
        QVERIFY(!cache.GetCachedFile(url("ads_login.png"), &path));
        QVERIFY(!cache.GetIndex().contains(url("ads_login.png")));
    }

    // Four tries, each sent once: also when the connection closes as soon as the request arrived.
    void retries_data() {
        // The fault is the reply to inject, still without path and count, which retries() adds;
        // "failures" is how many requests get it.
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("success");
        const QJsonObject unavailable{{"status", 503}};
        QTest::newRow("three failures, then the picture") << unavailable << 3 << true;
        QTest::newRow("four failures") << unavailable << 4 << false;
        QTest::newRow("closed on arrival four times") << QJsonObject{{"reset", true}} << 4 << false;
    }
    void retries() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, failures);
        QFETCH(bool, success);
        fault.insert("path", "/media/user_photo.png");
        fault.insert("count", failures);
        QVERIFY(m_sim.Inject(fault));
        CLogicWebImageCache cache;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.Download(url("user_photo.png"));
        // Longer than the default five seconds, as up to four tries have to fit in.
        QVERIFY(results.wait(10000));
        // Leaves time for a second report or a fifth request to turn up, which the counts below
        // would then catch.
        QTest::qWait(300);
        QCOMPARE(results.count(), 1);
        QCOMPARE(results[0][0].toBool(), success);
        QCOMPARE(results[0][2].value<QImage>().isNull(), !success);
        // Three failures and the picture make 3 + 1 = 4 requests, and four failures make 4 as
        // well. Only the reported result tells the rows apart.
        QCOMPARE(m_sim.Requests("/media/user_photo.png").size(), success ? failures + 1 : 4);
        // After the report the address can be downloaded again.
        QVERIFY(!cache.IsDownloading(url("user_photo.png")));
        QCOMPARE(readIndexFile().contains(url("user_photo.png")), success);
    }

    // A picture in any format the image reader reads is shown and kept: the service's GIF advert, a BMP, and
    // the text formats, whatever type the reply names. The kept file reads back as the same picture, as the
    // banner reads it at its next showing.
    void everyReadableFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");  // empty: the fixture's file
        QTest::addColumn<QSize>("size");
        QTest::newRow("gif") << "ads_title.gif" << QString() << QSize(232, 44);
        QTest::newRow("bmp") << "user_photo.bmp" << QString() << QSize(64, 48);
        // Name and content type both say PNG here, so the format can be recognised only from the
        // bytes.
        QTest::newRow("a PBM picture named png") << "user_photo.png"
                                                 << "P1\n2 2\n0 1\n1 0\n" << QSize(2, 2);
        QTest::newRow("an XPM picture named png")
            << "user_photo.png" << "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n"
            << QSize(1, 1);
    }
    void everyReadableFormat() {
        QFETCH(QString, name);
        QFETCH(QString, body);
        QFETCH(QSize, size);
        if (!body.isEmpty()) {
            // Only rows with a body replace the reply; for the others the service sends its own
            // file of that name.
            QVERIFY(m_sim.Inject({{"path", "/media/" + name}, {"body", body}, {"content_type", "image/png"}}));
        }
        CLogicWebImageCache cache;
        CBanner banner;
        cache.ConnectResult(&banner, SLOT(slot_WebImageDownloadResult(bool, QString, QImage)), true);
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.Download(url(name));
        QVERIFY(results.wait());
        QCOMPARE(results[0][0].toBool(), true);
        QCOMPARE(results[0][2].value<QImage>().size(), size);
        QCOMPARE(banner.m_listResults, QStringList{QStringLiteral("1 %1 %2").arg(url(name)).arg(size.width())});
        QString path;
        QVERIFY(cache.GetCachedFile(url(name), &path));
        const QImage kept(path);
        QCOMPARE(kept.size(), size);
        if (body.isEmpty()) {
            // The picture the service sent, on average over all its pixels (stored as JPEG when the name's
            // suffix is not one the cache writes, so within a small tolerance).
            const auto average = [](const QImage& image) {
                // Scaling smoothly to one pixel gives the average colour. Converting to RGB32
                // first puts palette pictures and stored JPEGs on the same footing.
                const QImage one = image.convertToFormat(QImage::Format_RGB32).scaled(1, 1, Qt::IgnoreAspectRatio,
                                                                                      Qt::SmoothTransformation);
                return one.pixelColor(0, 0);
            };
            const QColor expected = average(QImage(QFINDTESTDATA("../../sim/service/fixtures/media/" + name)));
            const QColor actual = average(kept);
            QVERIFY2(qAbs(expected.red() - actual.red()) < 8 && qAbs(expected.green() - actual.green()) < 8 &&
                         qAbs(expected.blue() - actual.blue()) < 8,
                     qPrintable(expected.name() + " " + actual.name()));
        }
    }

    // A reply that no image reader reads fails.
    void unreadableReply() {
        QVERIFY(m_sim.Inject(
            {{"path", "/media/user_photo.png"}, {"body", "not a picture"}, {"content_type", "image/png"}}));
        // The request itself succeeds here; the failure comes from decoding the body, yet it has
        // to be reported like a failed download and leave no entry behind.
        CLogicWebImageCache cache;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.Download(url("user_photo.png"));
        QVERIFY(results.wait());
        QCOMPARE(results[0][0].toBool(), false);
        QVERIFY(!cache.IsDownloading(url("user_photo.png")));
        QVERIFY(cache.GetIndex().isEmpty());
    }

    void failedSaveIsNotSuccess() {
        // A file where the data folder is: nothing can be stored, whoever runs the test.
        auto pBlocked = std::make_unique<CDataFolderBlocked>(globalGetAppDataDir());
        QVERIFY(pBlocked->IsBlocked());
        CLogicWebImageCache cache;
        QSignalSpy results(&cache, &CLogicWebImageCache::signal_WebImageDownloadResult);
        cache.Download(url("ads_pause.png"));
        // The outcome is kept so that the block is lifted before any check can return. The cache
        // was created after pBlocked and would otherwise be destroyed first, with the folder still
        // blocked.
        const bool replied = results.wait();
        pBlocked.reset();
        QVERIFY(replied);
        QCOMPARE(results[0][0].toBool(), false);
        QVERIFY(!cache.IsDownloading(url("ads_pause.png")));
        QVERIFY(!cache.GetCachedFile(url("ads_pause.png"), nullptr));
    }

    void expiryAtStart() {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString fresh = makeFile("fresh0.png");
        const QString old = makeFile("old0.png");
        const QString future = makeFile("future0.png");
        // Each entry but the first breaks one rule: exactly seven days old, 60 s in the future, or
        // of a valid age with no file behind it. The first, six days old, shows that the limit
        // lies above six days.
        writeIndexFile(
            DEF_WEBIMAGE_INDEX_VERSION,
            {{"https://img.test/fresh.png", {fresh, int(now - 6 * kDay)}},
             {"https://img.test/old.png", {old, int(now - 7 * kDay)}},
             {"https://img.test/future.png", {future, int(now + 60)}},
             {"https://img.test/missing.png", {globalGetWebImageDownloadDir() + "missing0.png", int(now - kDay)}}});
        // Construction alone does the cleaning, and it removes the picture files of dropped
        // entries as well as the entries.
        CLogicWebImageCache cache;
        QCOMPARE(cache.GetIndex().keys(), QStringList{"https://img.test/fresh.png"});
        QVERIFY(QFile::exists(fresh));
        QVERIFY(!QFile::exists(old));
        QVERIFY(!QFile::exists(future));
        // The dropped entries are written back at once.
        QCOMPARE(readIndexFile().keys(), QStringList{"https://img.test/fresh.png"});
    }

    // An index whose path has a length field of 0x7FFFFFFF with three bytes behind it, read at start under a
    // memory limit: no crash, an empty index, the damaged file deleted.
    void damagedIndexUnderMemoryLimit() {
        if (!addressSpaceLimitAvailable()) {
            QSKIP("no address-space limit under a sanitizer");
        }
        const QString indexPath = globalGetWebImageDownloadDir() + DEF_WEBIMAGE_INDEX_FILE;
        const QByteArray bytes = datInt32(DEF_WEBIMAGE_INDEX_VERSION) + datInt32(1) +
                                 datText("https://img.test/banner.pn") + datInt32(0x7FFFFFFF) + "abc";
        // 4 bytes of version, 4 of count, 4 + 26 for the address with its length, 4 for the false
        // length and 3 of text make 45. This guards the hand-built layout against a change in the
        // helpers.
        QCOMPARE(bytes.size(), 45);
        QVERIFY(writeWholeFile(indexPath, bytes));
        // Only a status comes back from the limited run, so both conditions are folded into it: 0
        // when the index is empty and the file is gone, otherwise 1.
        const int status = runWithAddressSpaceLimit(512, [&indexPath] {
            CLogicWebImageCache cache;
            return cache.GetIndex().isEmpty() && !QFile::exists(indexPath) ? 0 : 1;
        });
        QCOMPARE(status, 0);
        // The cache saved its empty index when it went.
        QVERIFY(readIndexFile().isEmpty());
    }

    void wrongVersionIsDiscarded() {
        const QString file = makeFile("kept0.png");
        // Apart from the version the entry is valid, one day old with its file present, so nothing
        // else can be the reason for dropping it.
        writeIndexFile(0, {{"https://img.test/kept.png", {file, int(QDateTime::currentSecsSinceEpoch() - kDay)}}});
        CLogicWebImageCache cache;
        QVERIFY(cache.GetIndex().isEmpty());
        // Has to be checked while the cache is alive, as it saves an index again when it goes.
        QVERIFY(!QFile::exists(globalGetWebImageDownloadDir() + DEF_WEBIMAGE_INDEX_FILE));
    }
};

// Creates the application object first; the downloads and the waits for signals need its event
// loop.
QTEST_MAIN(TestLogicWebImageCache)
#include "tst_logicwebimagecache.moc"
