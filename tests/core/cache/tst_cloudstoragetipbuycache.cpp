/*
 * Exercises the store of the day on which the buy tip was last shown for each camera, and the
 * function that decides whether to show it again. The dates are kept in one file per signed-in
 * user, so Load and SetLastTipDate work on the file of whoever is signed in at that moment. Most
 * tests use cache objects of their own; the decision is tested through the shared instance, since
 * that is where it takes its dates from. Damaged files must be deleted and leave no dates behind.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

void signIn(qint64 userId) {
    STRU_USER_INFO user;
    user.userid = userId;
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
}

}  // namespace

class TestCloudStorageTipBuyCache : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    // Signs in first, as the other calls rely on user 31, then removes the file so that no test
    // sees dates from another.
    void init() {
        signIn(31);
        m_strPath = globalGetCloudStorageLastTipBuyPath(31);
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        CCloudStorageTipBuyCache cache;
        // Set before "a" but expected after it in the file, because records are written sorted by
        // uid.
        cache.SetLastTipDate("cam/../x", QDate(2000, 1, 1));
        cache.SetLastTipDate("a", QDate(2024, 2, 29));
        // 2000-01-01 is day 2451545 (0x00256859), 2024-02-29 day 2460370 (0x00258ad2).
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "01000000"
            "61"
            "d28a2500"
            "08000000"
            "63616d2f2e2e2f78"
            "59682500");
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());

        CCloudStorageTipBuyCache loaded;
        QVERIFY(loaded.Load());
        QDate date;
        QVERIFY(loaded.GetLastTipDate("cam/../x", date));
        QCOMPARE(date, QDate(2000, 1, 1));
        QVERIFY(loaded.GetLastTipDate("a", date));
        QCOMPARE(date, QDate(2024, 2, 29));
    }

    void filesBelongToTheSignedInUser() {
        CCloudStorageTipBuyCache cache;
        cache.SetLastTipDate("a", QDate(2020, 5, 5));
        signIn(32);
        // Removes what an earlier run may have left, so that the load below finds no file.
        QFile::remove(globalGetCloudStorageLastTipBuyPath(32));
        // Loading another user's missing file leaves the cache empty.
        QVERIFY(!cache.Load());
        QDate date;
        QVERIFY(!cache.GetLastTipDate("a", date));
        // Must go to the file of user 32 only. The checks after signing in as user 31 again show
        // that "b" did not get into that user's file.
        cache.SetLastTipDate("b", QDate(2021, 1, 1));
        QVERIFY(QFile::exists(globalGetCloudStorageLastTipBuyPath(32)));
        signIn(31);
        // Loading replaces the content of the cache and does not add to it: "a" is back and "b" is
        // gone.
        QVERIFY(cache.Load());
        QVERIFY(cache.GetLastTipDate("a", date));
        QVERIFY(!cache.GetLastTipDate("b", date));
    }

    void needShowTip() {
        CCloudStorageTipBuyCache* cache = CCloudStorageTipBuyCache::GetInstance();
        // A camera without a stored date needs the tip.
        QVERIFY(globalIsNeedShowCloudStorageTipBuy("never-shown"));
        // Read once, so that the three dates below are counted from the same day.
        const QDate today = QDate::currentDate();
        cache->SetLastTipDate("today", today);
        cache->SetLastTipDate("yesterday", today.addDays(-1));
        cache->SetLastTipDate("tomorrow", today.addDays(1));  // the clock was turned back
        // Only a stored date equal to today holds the tip back. A check for "earlier than today"
        // would hide it for "tomorrow" until that day had passed.
        QVERIFY(!globalIsNeedShowCloudStorageTipBuy("today"));
        QVERIFY(globalIsNeedShowCloudStorageTipBuy("yesterday"));
        QVERIFY(globalIsNeedShowCloudStorageTipBuy("tomorrow"));
    }

    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QDate>("date");  // of camera "a"; null when absent

        const QByteArray a = datText(QByteArray("a")) + datInt32(2451545);
        // The second record for "a" is one day later, 2000-01-02. The first one wins, so
        // 2000-01-01 is expected.
        QTest::newRow("repeated uid") << datInt32(0) + datInt32(2) + a + datText(QByteArray("a")) + datInt32(2451546)
                                      << true << QDate(2000, 1, 1);
        QTest::newRow("bytes after the last record")
            << datInt32(0) + datInt32(1) + a + "x" << true << QDate(2000, 1, 1);
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) << true << QDate();
        // Days of 0 or below are refused. One bad record drops the whole file, including the valid
        // date of "a" before it.
        QTest::newRow("day 0") << datInt32(0) + datInt32(2) + a + datText(QByteArray("b")) + datInt32(0) << false
                               << QDate();
        QTest::newRow("negative day") << datInt32(0) + datInt32(1) + datText(QByteArray("a")) + datInt32(-5) << false
                                      << QDate();
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + a << false << QDate();
        QTest::newRow("uid of 20001 bytes")
            << datInt32(0) + datInt32(1) + datText(QByteArray(20001, 'a')) + datInt32(2451545) << false << QDate();
        // One byte is missing from the 4-byte day number.
        QTest::newRow("day cut") << datInt32(0) + datInt32(1) + a.left(a.size() - 1) << false << QDate();
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QDate, date);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        CCloudStorageTipBuyCache cache;
        QCOMPARE(cache.Load(), loads);
        QDate got;
        // A null date in the row means that the camera must be absent, so its validity is also the
        // expected result of the lookup. After a miss "got" is still null and equals the column.
        QCOMPARE(cache.GetLastTipDate("a", got), date.isValid());
        QCOMPARE(got, date);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestCloudStorageTipBuyCache)
#include "tst_cloudstoragetipbuycache.moc"
