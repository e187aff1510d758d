/*
 * Checks the cache that remembers a video quality per uid, stored as a version, a record count,
 * and then uid text and 32-bit quality for each record. Setting a value saves the file at once, so
 * one object writes and a second one loads. Damaged files are written by hand: a failed load must
 * leave the cache empty and delete the file.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "MemoryLimit.h"
#include "cache/VideoResolutionCache.h"

class TestVideoResolutionCache : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    void init() {
        m_strPath = globalGetVideoResolutionPath();
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        CVideoResolutionCache cache;
        cache.SetVideoResolution("cam-2", 3);
        cache.SetVideoResolution("..\\cam/1", 1);
        // Replaces the first value for this uid, so the file holds two records, not three, and
        // quality 2. Sorting puts the uid that starts with dots first, and its slashes are stored
        // unchanged.
        cache.SetVideoResolution("cam-2", 2);
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "08000000"
            "2e2e5c63616d2f31"
            "01000000"
            "05000000"
            "63616d2d32"
            "02000000");
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());

        CVideoResolutionCache loaded;
        QVERIFY(loaded.Load());
        int quality = 0;
        QVERIFY(loaded.GetVideoResolution("..\\cam/1", quality));
        QCOMPARE(quality, 1);
        QVERIFY(loaded.GetVideoResolution("cam-2", quality));
        QCOMPARE(quality, 2);
        quality = 7;
        QVERIFY(!loaded.GetVideoResolution("unknown", quality));
        // An unknown uid leaves the caller's value alone.
        QCOMPARE(quality, 7);
    }

    void processWideCacheLoadsOnFirstUse() {
        // Written before the first GetInstance() of this program, as the instance loads the file
        // only then.
        QVERIFY(writeWholeFile(m_strPath, datInt32(0) + datInt32(1) + datText(QByteArray("cam")) + datInt32(3)));
        int quality = 0;
        QVERIFY(CVideoResolutionCache::GetInstance()->GetVideoResolution("cam", quality));
        QCOMPARE(quality, 3);
        QCOMPARE(CVideoResolutionCache::GetInstance(), CVideoResolutionCache::GetInstance());
    }

    // A damaged length field (0x7FFFFFFF, three bytes behind it) under a memory limit: the cache starts
    // empty and the file goes, as with any damaged file.
    void damagedLengthUnderMemoryLimit() {
        if (!addressSpaceLimitAvailable()) {
            QSKIP("no address-space limit under a sanitizer");
        }
        // A reader that allocated the claimed length before comparing it with the bytes left would
        // run into the limit.
        QVERIFY(writeWholeFile(m_strPath, datInt32(0) + datInt32(1) + datInt32(0x7FFFFFFF) + "cam"));
        const int status = runWithAddressSpaceLimit(512, [] {
            CVideoResolutionCache cache;
            int quality = 0;
            // Only this status comes back, so both conditions are folded into it: 0 means that the
            // load failed and the camera is absent.
            return !cache.Load() && !cache.GetVideoResolution("cam", quality) ? 0 : 1;
        });
        QCOMPARE(status, 0);
        QVERIFY(!QFile::exists(m_strPath));
    }

    void longUidIsWrittenAndLoaded() {
        // This file has no text limit: a uid of 30000 bytes goes both ways.
        const QString longUid(30000, QChar('u'));
        CVideoResolutionCache cache;
        cache.SetVideoResolution(longUid, 3);
        // Version and count take 8 bytes, then come the uid's length, its 30000 bytes and the
        // quality: 30016 in all.
        QCOMPARE(readWholeFile(m_strPath).size(), 8 + 4 + 30000 + 4);
        CVideoResolutionCache loaded;
        QVERIFY(loaded.Load());
        int quality = 0;
        QVERIFY(loaded.GetVideoResolution(longUid, quality));
        QCOMPARE(quality, 3);
    }

    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("quality");  // of camera "a"; 0 when absent

        const QByteArray a = datText(QByteArray("a")) + datInt32(3);
        QTest::newRow("repeated uid") << datInt32(0) + datInt32(2) + a + datText(QByteArray("a")) + datInt32(1) << true
                                      << 3;
        QTest::newRow("bytes after the last record") << datInt32(0) + datInt32(1) + a + "more" << true << 3;
        // The count decides how much is read: with 0, the record behind it is ignored and the load
        // still succeeds.
        QTest::newRow("count 0") << datInt32(0) + datInt32(0) + a << true << 0;
        QTest::newRow("version -1") << datInt32(-1) + datInt32(1) + a << false << 0;
        QTest::newRow("quality cut") << datInt32(0) + datInt32(1) + a.left(a.size() - 2) << false << 0;
        // With no text limit in this format, only the comparison with the bytes left in the file
        // can reject this length.
        QTest::newRow("uid longer than the file") << datInt32(0) + datInt32(1) + datInt32(30000) + "a" << false << 0;
        QTest::newRow("negative uid length") << datInt32(0) + datInt32(1) + datInt32(-1) << false << 0;
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(int, quality);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        CVideoResolutionCache cache;
        QCOMPARE(cache.Load(), loads);
        int got = 0;
        // Quality 0 in the table means that the camera must be absent.
        QCOMPARE(cache.GetVideoResolution("a", got), quality != 0);
        QCOMPARE(got, quality);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

QTEST_GUILESS_MAIN(TestVideoResolutionCache)
#include "tst_videoresolutioncache.moc"
