/*
 * Exercises saving and loading the list of cloud storage downloads, which is kept in one file per
 * signed-in user. Device id, PIN and save path are stored enciphered, while times, state and
 * seconds are plain integers. The tests compare saved files with fixed bytes, load them again, and
 * feed in damaged files. Two behaviours matter to callers: loading appends to the list passed in,
 * and a running download comes back as waiting. Before each test user 77 is signed in and that
 * user's file is removed.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "TestFiles.h"
#include "cache/CloudStorageDownloadInfoFile.h"
#include "session/QZUserInfoMgr.h"

// Enciphered texts under the string-cipher key of the test configuration, made with the openssl
// command line (DES-ECB, zero padding, Base64).
#define ENC_CAM_0001 "bVATG9D4Iik="
#define ENC_DOTDOT_CAM_2 "95C2eZk/e0c="
// Zero padding fills the 4 characters up to one 8-byte block, which gives 12 characters of Base64.
#define ENC_1234 "pof929eLEfs="
// The path has 23 characters and is padded to 24 bytes, which are 32 characters of Base64.
#define ENC_CLIP_PATH "GE/SCZhj5TVFMb/r6yrQc8jsgHUlInHe"

namespace {

typedef std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> typeItems;

// The load and save functions take no user id, so signing in is what selects the file they work
// on.
void signIn(qint64 userId) {
    STRU_USER_INFO user;
    user.userid = userId;
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
}

// PIN, path and seconds have defaults for the tests in which they play no part.
STRU_CLOUDSTORAGEDOWNLOAD_CACHE item(const QString& device, uint start, uint end, int state,
                                     const QString& pin = QString(), const QString& path = QString(), int seconds = 0) {
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE i;
    i.strDeviceId = device;
    i.uiStartTime = start;
    i.uiEndTime = end;
    i.iState = state;
    i.strPinCode = pin;
    i.strSavePath = path;
    i.iVideoSeconds = seconds;
    return i;
}

// One stored item: CAM-0001, 1700000000..1700000600, stored state, PIN "1234", the clip path, 540 s.
QByteArray camItemBytes(qint32 state) {
    // Integers have their lowest byte first: 00f15365 is 0x6553f100, or 1700000000, and 1c020000
    // is 0x21c, or 540. The enciphered device id takes the first 16 bytes, 4 of length and 12 of
    // Base64. The row with damaged Base64 depends on this when it cuts them off with mid(16).
    return datText(QByteArray(ENC_CAM_0001)) +
           QByteArray::fromHex(
               "00f15365"
               "58f35365") +
           datInt32(state) + datText(QByteArray(ENC_1234)) + datText(QByteArray(ENC_CLIP_PATH)) +
           QByteArray::fromHex("1c020000");
}

}  // namespace

class TestCloudStorageDownloadInfoFile : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    void init() {
        signIn(77);
        m_strPath = globalGetCloudStorageDownloadInfoPath(77);
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        // The second item has times above 2147483647, which only survive if they are handled as
        // unsigned throughout. It also has no PIN and no path.
        const typeItems items = {item("CAM-0001", 1700000000, 1700000600, enum_cloudstoragedownload_state_downloading,
                                      "1234", "/home/u/Movies/clip.mp4", 540),
                                 item("../CAM-2", 4000000000u, 4000000100u, enum_cloudstoragedownload_state_failed)};
        QVERIFY(globalSaveCloudStorageDownloadInfo(items));

        // The first item was saved while downloading but is expected with state 0. An empty PIN or
        // path is stored as a zero length, with no enciphered block.
        const QByteArray expected = QByteArray::fromHex(
                                        "00000000"
                                        "02000000") +
                                    camItemBytes(0) + datText(QByteArray(ENC_DOTDOT_CAM_2)) +
                                    QByteArray::fromHex(
                                        "00286bee"
                                        "64286bee"
                                        "03000000"
                                        "00000000"
                                        "00000000"
                                        "00000000");
        // Compared as hex so that a failure shows readable bytes.
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());
        // The list holds PIN codes: owner only.
        QCOMPARE(testFileMode(m_strPath), 0600);

        typeItems loaded;
        QVERIFY(globalLoadCloudStorageDownloadInfo(loaded));
        QCOMPARE(loaded.size(), size_t(2));
        const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& first = loaded.front();
        QCOMPARE(first.strDeviceId, QString("CAM-0001"));
        QCOMPARE(first.uiStartTime, 1700000000u);
        QCOMPARE(first.uiEndTime, 1700000600u);
        // Not the state that was saved: downloading is written as waiting, since no download is
        // running when the list is loaded again.
        QCOMPARE(first.iState, int(enum_cloudstoragedownload_state_waiting));
        QCOMPARE(first.strPinCode, QString("1234"));
        QCOMPARE(first.strSavePath, QString("/home/u/Movies/clip.mp4"));
        QCOMPARE(first.iVideoSeconds, 540);
        const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& second = loaded.back();
        QCOMPARE(second.strDeviceId, QString("../CAM-2"));
        QCOMPARE(second.uiStartTime, 4000000000u);
        QCOMPARE(second.iState, int(enum_cloudstoragedownload_state_failed));
        QVERIFY(second.strPinCode.isEmpty() && second.strSavePath.isEmpty());
    }

    // Only state 1 changes on the way through the file, to 0. The others come back as they were.
    void storedStates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("loaded");
        QTest::newRow("waiting") << 0 << 0;
        QTest::newRow("downloading") << 1 << 0;
        QTest::newRow("complete") << 2 << 2;
        QTest::newRow("failed") << 3 << 3;
    }

    void storedStates() {
        QFETCH(int, state);
        QVERIFY(globalSaveCloudStorageDownloadInfo({item("c", 1, 2, state)}));
        typeItems loaded;
        QVERIFY(globalLoadCloudStorageDownloadInfo(loaded));
        QCOMPARE(loaded.size(), size_t(1));
        QTEST(loaded.front().iState, "loaded");
    }

    void emptyList() {
        QVERIFY(globalSaveCloudStorageDownloadInfo({}));
        // An empty list still writes a file, with 4 bytes of version and 4 bytes of count, all
        // zero. Loading it succeeds, unlike loading a missing file.
        QCOMPARE(readWholeFile(m_strPath), QByteArray(8, '\0'));
        typeItems loaded;
        QVERIFY(globalLoadCloudStorageDownloadInfo(loaded));
        QVERIFY(loaded.empty());
    }

    void eachUserHasOwnList() {
        QVERIFY(globalSaveCloudStorageDownloadInfo({item("first-user", 1, 2, 0)}));
        signIn(78);
        QFile::remove(globalGetCloudStorageDownloadInfoPath(78));
        typeItems loaded;
        // User 78 has no file yet, so the load fails and must not fall back to the list of user
        // 77.
        QVERIFY(!globalLoadCloudStorageDownloadInfo(loaded));
        QVERIFY(globalSaveCloudStorageDownloadInfo({item("second-user", 1, 2, 0)}));
        QVERIFY(globalLoadCloudStorageDownloadInfo(loaded));
        QCOMPARE(loaded.front().strDeviceId, QString("second-user"));
        QVERIFY(QFile::exists(m_strPath));
        signIn(77);
        // Needed because loading appends: without it the front item would still be "second-user".
        loaded.clear();
        QVERIFY(globalLoadCloudStorageDownloadInfo(loaded));
        QCOMPARE(loaded.front().strDeviceId, QString("first-user"));
    }

    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("items");  // in the list afterwards, which held one item before

        // State numbers are not checked on loading, so 9 does not reject the file.
        QTest::newRow("any state number") << datInt32(0) + datInt32(1) + camItemBytes(9) << true << 2;
        QTest::newRow("bytes after the last item") << datInt32(0) + datInt32(1) + camItemBytes(0) + "x" << true << 2;
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) + camItemBytes(0) << true << 1;
        // Damaged Base64 is not a failure by itself.
        QTest::newRow("damaged Base64") << datInt32(0) + datInt32(1) + datText(QByteArray("%%%%")) +
                                               camItemBytes(0).mid(16)
                                        << true << 2;
        // The version is checked before the list is touched, so the item that was there stays.
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + camItemBytes(0) << false << 1;
        // A failure while items are being read empties the whole list, including the good first
        // item and the one that was there before the call.
        QTest::newRow("second item missing") << datInt32(0) + datInt32(2) + camItemBytes(0) << false << 0;
        QTest::newRow("seconds cut") << datInt32(0) + datInt32(1) + camItemBytes(0).chopped(1) << false << 0;
        // Only the path is too long, at one byte over 20000. The other fields are well formed.
        QTest::newRow("path of 20001 bytes")
            << datInt32(0) + datInt32(1) + datText(QByteArray(ENC_CAM_0001)) + datInt32(1) + datInt32(2) + datInt32(0) +
                   datText(QByteArray()) + datText(QByteArray(20001, 'A')) + datInt32(0)
            << false << 0;
    }

    void damagedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(int, items);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        // The item put in beforehand separates three outcomes: 2 items when the load appended, 1
        // when it left the list alone, 0 when it cleared the list.
        typeItems loaded = {item("already here", 5, 6, 0)};
        QCOMPARE(globalLoadCloudStorageDownloadInfo(loaded), loads);
        QCOMPARE(int(loaded.size()), items);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }

    // Keys compare by device, then start time, then end time. c has the smaller end time but the
    // later start, and d has zero times but the later device, so each field is shown to outrank
    // those after it. 4000000000 also has to sort above 5, as an unsigned number.
    void keyOrder() {
        const STRU_CLOUDSTORAGEDOWNLOAD_KEY a{"A", 5, 9};
        const STRU_CLOUDSTORAGEDOWNLOAD_KEY b{"A", 5, 10};
        const STRU_CLOUDSTORAGEDOWNLOAD_KEY c{"A", 4000000000u, 0};
        const STRU_CLOUDSTORAGEDOWNLOAD_KEY d{"B", 0, 0};
        QVERIFY(a < b && b < c && c < d);
        // A key must not be less than itself, as ordered containers require.
        QVERIFY(!(b < a) && !(a < a));
        // The round brackets keep the commas of the initializer from being taken as separators of
        // macro arguments.
        QVERIFY(a == STRU_CLOUDSTORAGEDOWNLOAD_KEY({"A", 5, 9}));
        QVERIFY(!(a == b));
    }
};

QTEST_GUILESS_MAIN(TestCloudStorageDownloadInfoFile)
#include "tst_cloudstoragedownloadinfofile.moc"
