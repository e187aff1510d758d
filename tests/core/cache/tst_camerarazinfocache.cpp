/*
 * Exercises the store that keeps a DID, a license and an init string for each camera uid in one
 * file. Tests change records through SetRAZInfo and UpdateRAZInfo, then check the raw bytes or let
 * a second cache object load the file, as after a restart. Hand-built files show which damage
 * makes Load fail and delete the file. The file path is the same for all users, so no sign-in is
 * needed; init() only removes the file left by the test before.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "DatFile.h"
#include "GlobalSetting.h"
#include "TestFiles.h"
#include "cache/CameraRAZInfoCache.h"

namespace {

STRU_CAMERA_RAZ_INFO razInfo(const QString& uid, const QString& did, const QString& license, const QString& init) {
    STRU_CAMERA_RAZ_INFO info;
    info.strUid = uid;
    info.strDID = did;
    info.strLicense = license;
    info.strInitString = init;
    return info;
}

// The four texts of a record in file order, each with its length in front. It takes raw bytes, so
// a row can hold a zero byte or a text beyond the length limit.
QByteArray recordBytes(const QByteArray& uid, const QByteArray& did, const QByteArray& license,
                       const QByteArray& init) {
    return datText(uid) + datText(did) + datText(license) + datText(init);
}

}  // namespace

class TestCameraRAZInfoCache : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    void init() {
        m_strPath = globalGetCameraRazInfoPath();
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        CCameraRAZInfoCache cache;
        // A missing file makes Load return false, but the cache can be used afterwards.
        QVERIFY(!cache.Load());
        // Set in the opposite order to the one in the file: records are written sorted by uid, and
        // "../A" comes before "RAZB-2" because '.' sorts before 'R'.
        cache.SetRAZInfo(razInfo("RAZB-2", "DID-B", "LIC", "INIT"));
        cache.SetRAZInfo(razInfo("../A", "DID-A", "", "é"));

        // Version 0 and count 2, then four texts per camera. Lengths count UTF-8 bytes and not
        // characters, so "é" has length 2 and the bytes c3a9. The empty license is a zero length
        // with nothing after it.
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "04000000"
            "2e2e2f41"
            "05000000"
            "4449442d41"
            "00000000"
            "02000000"
            "c3a9"
            "06000000"
            "52415a422d32"
            "05000000"
            "4449442d42"
            "03000000"
            "4c4943"
            "04000000"
            "494e4954");
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());
        // The file holds P2P credentials: owner only.
        QCOMPARE(testFileMode(m_strPath), 0600);

        CCameraRAZInfoCache loaded;
        QVERIFY(loaded.Load());
        QString did, license, init;
        QVERIFY(loaded.GetRAZInfo("../A", did, license, init));
        QCOMPARE(did, QString("DID-A"));
        QCOMPARE(license, QString());
        QCOMPARE(init, QString("é"));
        QVERIFY(loaded.GetRAZInfo("RAZB-2", did, license, init));
        QCOMPARE(license, QString("LIC"));
    }

    void setAndUpdate() {
        CCameraRAZInfoCache cache;
        // Updating changes only cameras that are already known. For a new uid it neither adds a
        // record nor creates the file.
        cache.UpdateRAZInfo(razInfo("new", "D", "L", "I"));
        QVERIFY(!cache.HasRAZInfo("new"));
        QVERIFY(!QFile::exists(m_strPath));

        cache.SetRAZInfo(razInfo("cam", "D1", "L1", "I1"));
        // A second SetRAZInfo for the same uid replaces all three values.
        cache.SetRAZInfo(razInfo("cam", "D2", "L2", "I2"));
        // The preset text shows that a failed lookup leaves the caller's variables as they were.
        QString did = "untouched", license, init;
        QVERIFY(!cache.GetRAZInfo("other", did, license, init));
        QCOMPARE(did, QString("untouched"));
        QVERIFY(cache.GetRAZInfo("cam", did, license, init));
        QCOMPARE(did + license + init, QString("D2L2I2"));

        // The service answered without values: the record stays, blank.
        cache.UpdateRAZInfo(razInfo("cam", "", "", ""));
        QVERIFY(cache.HasRAZInfo("cam"));
        QVERIFY(cache.GetRAZInfo("cam", did, license, init));
        QVERIFY(did.isEmpty() && license.isEmpty() && init.isEmpty());
        // The blanked record is saved too, as a uid followed by three zero lengths.
        QCOMPARE(readWholeFile(m_strPath), datInt32(0) + datInt32(1) + recordBytes("cam", "", "", ""));
    }

    // A camera whose texts the file cannot hold is left out of it; the other cameras' latest values are
    // still saved and come back at the next start.
    void overlongRecordIsLeftOut() {
        // One byte over the limit. 'u' takes one byte in UTF-8, so the number of characters is
        // also the number of bytes.
        const QString longUid(DEF_DAT_STRING_MAX_BYTES + 1, QChar('u'));
        {
            // The inner block ends this cache before the next one loads, so the values can only
            // come from the file.
            CCameraRAZInfoCache cache;
            cache.SetRAZInfo(razInfo("cam-a", "D1", "L1", "I1"));
            cache.SetRAZInfo(razInfo(longUid, "D", "L", "I"));
            // Changed after the overlong record is in the cache: every save from here on has to
            // skip that record and still write the others.
            cache.SetRAZInfo(razInfo("cam-a", "D2", "L2", "I2"));
            cache.SetRAZInfo(razInfo("cam-b", "D3", "L3", "I3"));
            QVERIFY(cache.HasRAZInfo(longUid));  // kept for this run
        }
        CCameraRAZInfoCache restarted;
        QVERIFY(restarted.Load());
        QString did, license, init;
        QVERIFY(restarted.GetRAZInfo("cam-a", did, license, init));
        QCOMPARE(did + license + init, QString("D2L2I2"));
        QVERIFY(restarted.GetRAZInfo("cam-b", did, license, init));
        QCOMPARE(did + license + init, QString("D3L3I3"));
        QVERIFY(!restarted.HasRAZInfo(longUid));
    }

    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("did");  // of camera "a"; empty when absent

        const QByteArray a = recordBytes("a", "DID-1", "L", "I");
        // Same uid with another DID. The first record wins, so "DID-1" is expected.
        const QByteArray aAgain = recordBytes("a", "DID-2", "L", "I");
        QTest::newRow("good") << datInt32(0) + datInt32(1) + a << true << "DID-1";
        QTest::newRow("repeated uid") << datInt32(0) + datInt32(2) + a + aAgain << true << "DID-1";
        QTest::newRow("bytes after the last record") << datInt32(0) + datInt32(1) + a + "zz" << true << "DID-1";
        // A negative count means no records: the load succeeds, and the record after the count is
        // not read.
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) + a << true << "";
        QTest::newRow("init of 20000 bytes")
            << datInt32(0) + datInt32(1) + recordBytes("a", "DID-1", "L", QByteArray(20000, 'i')) << true << "DID-1";
        // The size 8 is given because the text has a zero byte inside. All 8 bytes are consumed,
        // so the license after it is still found, but the value ends at the zero and becomes
        // "DID-1".
        QTest::newRow("zero byte ends a text")
            << datInt32(0) + datInt32(1) + recordBytes("a", QByteArray("DID-1\0xx", 8), "L", "I") << true << "DID-1";
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + a << false << "";
        QTest::newRow("init of 20001 bytes")
            << datInt32(0) + datInt32(1) + recordBytes("a", "DID-1", "L", QByteArray(20001, 'i')) << false << "";
        // One byte short in the last text is enough to reject the file, and so is a file that ends
        // after the version.
        QTest::newRow("truncated") << datInt32(0) + datInt32(1) + a.left(a.size() - 1) << false << "";
        QTest::newRow("no count") << datInt32(0) << false << "";
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QString, did);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        CCameraRAZInfoCache cache;
        QCOMPARE(cache.Load(), loads);
        QString gotDid, license, init;
        // An empty "did" column stands for no record, so it gives the expected result of the
        // lookup as well. On a miss gotDid keeps its initial empty value, which the next check
        // relies on.
        QCOMPARE(cache.GetRAZInfo("a", gotDid, license, init), !did.isEmpty());
        QCOMPARE(gotDid, did);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

QTEST_GUILESS_MAIN(TestCameraRAZInfoCache)
#include "tst_camerarazinfocache.moc"
