/*
 * Checks the store of wrong pin-code counts per uid, where each record holds the uid, a 32-bit
 * count and a 64-bit time. Every change is saved at once, so the tests compare the file's bytes
 * right after a call and load them into a second object. Most tests use local objects; one goes
 * through the process-wide instance, which reads the file on its first use.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "cache/PinCodeErrorCountCache.h"

class TestPinCodeErrorCountCache : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    void init() {
        m_strPath = globalGetPinCodeErrorCountPath();
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        CPinCodeErrorCountCache cache;
        cache.SetErrorCount("z", 5, 1700000000123LL);
        cache.SetErrorCount("/etc/cam", 1, -1);
        // Records are sorted by uid, not by order of insertion: "/etc/cam" was set last but comes
        // first. A time of -1 is eight ff bytes, and 1700000000123 is 0x18bcfe5687b, stored lowest
        // byte first.
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "08000000"
            "2f6574632f63616d"
            "01000000"
            "ffffffffffffffff"
            "01000000"
            "7a"
            "05000000"
            "7b68e5cf8b010000");
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());

        CPinCodeErrorCountCache loaded;
        QVERIFY(loaded.Load());
        int count = 0;
        qint64 time = 0;
        QVERIFY(loaded.GetErrorCount("z", count, time));
        QCOMPARE(count, 5);
        QCOMPARE(time, 1700000000123LL);
        QVERIFY(loaded.GetErrorCount("/etc/cam", count, time));
        QCOMPARE(count, 1);
        QCOMPARE(time, -1);
    }

    void removeAlwaysSaves() {
        CPinCodeErrorCountCache cache;
        cache.SetErrorCount("a", 2, 10);
        // With the file gone, its return after the next call proves a save.
        QFile::remove(m_strPath);
        // An unknown uid still rewrites the file.
        cache.RemoveErrorCount("unknown");
        QCOMPARE(readWholeFile(m_strPath),
                 datInt32(0) + datInt32(1) + datText(QByteArray("a")) + datInt32(2) + datInt64(10));
        cache.RemoveErrorCount("a");
        QCOMPARE(readWholeFile(m_strPath), datInt32(0) + datInt32(0));
        int count = 9;
        qint64 time = 9;
        // A failed lookup must leave both output values as they were.
        QVERIFY(!cache.GetErrorCount("a", count, time));
        QCOMPARE(count, 9);
        QCOMPARE(time, 9);
    }

    void processWideCacheLoadsOnFirstUse() {
        // The file has to exist before the first GetInstance() in this program. A test that used
        // the instance earlier would have it loaded without "cam".
        QVERIFY(writeWholeFile(m_strPath,
                               datInt32(0) + datInt32(1) + datText(QByteArray("cam")) + datInt32(4) + datInt64(77)));
        int count = 0;
        qint64 time = 0;
        QVERIFY(CPinCodeErrorCountCache::GetInstance()->GetErrorCount("cam", count, time));
        QCOMPARE(count, 4);
        QCOMPARE(time, 77);
    }

    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("count");  // of camera "a"; 0 when absent

        const QByteArray a = datText(QByteArray("a")) + datInt32(3) + datInt64(1000);
        // The first record of a uid wins: count 3 stays and the later 4 is ignored.
        QTest::newRow("repeated uid") << datInt32(0) + datInt32(2) + a + datText(QByteArray("a")) + datInt32(4) +
                                             datInt64(1)
                                      << true << 3;
        QTest::newRow("bytes after the last record") << datInt32(0) + datInt32(1) + a + "x" << true << 3;
        // A negative count loads as an empty cache, even though a whole record follows, and the
        // file is kept.
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) + a << true << 0;
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + a << false << 0;
        // Only 4 of the 8 time bytes remain, so the load fails and the file is deleted.
        QTest::newRow("time cut") << datInt32(0) + datInt32(1) + a.left(a.size() - 4) << false << 0;
        QTest::newRow("uid of 20001 bytes")
            << datInt32(0) + datInt32(1) + datText(QByteArray(20001, 'a')) + datInt32(3) + datInt64(0) << false << 0;
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(int, count);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        CPinCodeErrorCountCache cache;
        QCOMPARE(cache.Load(), loads);
        int got = 0;
        qint64 time = 0;
        // A count of 0 in the table stands for "not found", in which case got keeps its initial 0.
        QCOMPARE(cache.GetErrorCount("a", got, time), count != 0);
        QCOMPARE(got, count);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

QTEST_GUILESS_MAIN(TestPinCodeErrorCountCache)
#include "tst_pincodeerrorcountcache.moc"
