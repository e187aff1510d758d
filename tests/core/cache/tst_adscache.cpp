/*
 * Checks how adverts and their images are kept between runs, by comparing the bytes of "ADS.dat",
 * the files in the images folder and the images held ready in memory. An advert enters
 * CADSInfoCache through SetADSInfo, but is written to disk only when SaveADSImage follows for the
 * same slot; Load reads it back and drops what is no longer valid. The expected bytes are put
 * together here and not by the cache, so a change of the file format shows up as a failure. Data
 * file, images folder and the CADSImageCache singleton are shared by the tests, so each one starts
 * by emptying them.
 */
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "DatBytes.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "QZRecordingDoubles.h"
#include "cache/ADSImageCache.h"
#include "cache/ADSInfoCache.h"

namespace {

// Used both to write and to read dates. A text must match it completely, so a date without a time
// does not parse.
const char* const kFormat = "yyyy-MM-dd hh:mm:ss";

QString daysFromNow(int days) {
    return QDateTime::currentDateTime().addDays(days).toString(kFormat);
}

// The id follows the slot, so slot 2 has id 1002. With current set to false the dates are a fixed
// day in January 2000, long over. The local image path is left for the cache or the test to fill
// in.
STRU_QZLOGIC_ADS_INFO advert(int slot, const QString& imgUrl, bool current = true) {
    STRU_QZLOGIC_ADS_INFO info;
    info.id = 1000 + slot;
    info.slot = slot;
    info.imgUrl = imgUrl;
    info.adsUrl = "https://shop.example/offer";
    info.startDate = current ? daysFromNow(-1) : QString("2000-01-01 00:00:00");
    info.expireDate = current ? daysFromNow(1) : QString("2000-01-02 00:00:00");
    return info;
}

// PNG keeps colours exactly, so a test can read a pixel of the stored file and compare it with the
// colour given here.
QByteArray pngBytes(QColor color = Qt::blue) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The fields in the order of the file: 8 bytes of id, 4 bytes of slot, then five texts. The first
// text therefore starts at byte 12 of a record, which one of the damaged-file rows relies on.
QByteArray recordBytes(const STRU_QZLOGIC_ADS_INFO& info) {
    return datInt64(info.id) + datInt32(info.slot) + datText(info.imgUrl) + datText(info.adsUrl) +
           datText(info.startDate) + datText(info.expireDate) + datText(info.localImagePath);
}

}  // namespace

class TestADSCache : public QObject {
    Q_OBJECT

    QString m_strDatPath;
    // File names are appended directly, so this path has to end with a separator.
    QString m_strImagesDir;

    QString imagePath(const QString& name) const { return m_strImagesDir + name; }

    // An image file as a previous run stored it.
    QString storeImage(const QString& name) {
        const QString path = imagePath(name);
        writeWholeFile(path, pngBytes());
        return path;
    }

private slots:
    void initTestCase() {
        m_strDatPath = globalGetAdsDataPath();
        m_strImagesDir = globalGetAdsImagesDir();
    }

    void init() {
        QFile::remove(m_strDatPath);
        QDir images(m_strImagesDir);
        for (const QString& name : images.entryList(QDir::Files))
            images.remove(name);
        // The singleton outlives each test, so images announced by one test would otherwise still
        // be found by the next.
        CADSImageCache::GetInstance()->Clear();
    }

    void positions_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("slot");
        // An invalid position also gives slot 0, the same as position 2. The slot alone does not
        // tell whether a position is valid, so globalIsValidADSPosition has to be asked as well.
        QTest::newRow("1") << 1 << false << 0;
        QTest::newRow("2") << 2 << true << 0;
        QTest::newRow("3") << 3 << true << 1;
        QTest::newRow("4") << 4 << false << 0;
        QTest::newRow("5") << 5 << true << 2;
    }

    void positions() {
        QFETCH(int, position);
        QTEST(globalIsValidADSPosition(position), "valid");
        QTEST(globalADSPositionToSlot(position), "slot");
    }

    void timeRange() {
        const QString start = "2024-03-01 10:00:00";
        const QString end = "2024-03-02 12:30:00";
        const qint64 startMs = QDateTime::fromString(start, kFormat).toMSecsSinceEpoch();
        const qint64 endMs = QDateTime::fromString(end, kFormat).toMSecsSinceEpoch();
        // Both ends belong to the range, to the millisecond: the start and the end are inside, one
        // millisecond before or after is outside.
        QVERIFY(globalIsTimeInRange(start, end, startMs));
        QVERIFY(!globalIsTimeInRange(start, end, startMs - 1));
        QVERIFY(globalIsTimeInRange(start, end, endMs));
        QVERIFY(!globalIsTimeInRange(start, end, endMs + 1));
        // The moment itself would be in range, but an end without a time cannot be read, and a
        // range with an unreadable end contains nothing.
        QVERIFY(!globalIsTimeInRange(start, "2024-03-02", startMs));
        QVERIFY(!globalIsTimeInRange("not a date", end, startMs));
        QVERIFY(globalIsNowInTimeRange(daysFromNow(-1), daysFromNow(1)));
        QVERIFY(!globalIsNowInTimeRange(daysFromNow(1), daysFromNow(2)));
    }

    void imageSuffix_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << "https://ads.example/a/b.png"
                             << "png";
        QTest::newRow("upper case kept") << "https://ads.example/b.JPG"
                                         << "JPG";
        QTest::newRow("jpeg") << "https://ads.example/b.jpeg"
                              << "jpeg";
        QTest::newRow("gif") << "https://ads.example/b.gif"
                             << "gif";
        QTest::newRow("bmp") << "https://ads.example/b.bmp"
                             << "bmp";
        QTest::newRow("webp") << "https://ads.example/b.webp"
                              << "webp";
        QTest::newRow("not an image") << "https://ads.example/b.php"
                                      << "png";
        // The expected result is the same whether the query is cut off or the unknown suffix falls
        // back to "png", so this row does not fix which of the two happens.
        QTest::newRow("query") << "https://ads.example/b.png?v=2"
                               << "png";
        // The text after the last dot is "2/image". A suffix goes into a file name, so it must not
        // carry a slash.
        QTest::newRow("dot only in folder") << "https://ads.example/v1.2/image"
                                            << "png";
        QTest::newRow("path characters") << "https://ads.example/x.png/..%2F..%2Fevil"
                                         << "png";
        // After the last dot comes "/etc/passwd". Joined to a slot number it would form a path and
        // not a file name, so the fallback "png" is used.
        QTest::newRow("escape after dot") << "https://ads.example/a./../../../etc/passwd"
                                          << "png";
        QTest::newRow("empty") << ""
                               << "png";
    }

    void imageSuffix() {
        QFETCH(QString, url);
        QTEST(globalGetADSImageSuffix(url), "suffix");
    }

    void equalityIgnoresLocalFile() {
        STRU_QZLOGIC_ADS_INFO a = advert(0, "https://ads.example/a.png");
        STRU_QZLOGIC_ADS_INFO b = a;
        // The path is known only after the image has been stored. Leaving it out of the comparison
        // lets an advert without a path equal the same advert once it is on disk.
        b.localImagePath = "/elsewhere/0.png";
        QVERIFY(a == b);
        b.adsUrl = "https://shop.example/other";
        QVERIFY(a != b);
    }

    void savedFileExactBytes() {
        STRU_QZLOGIC_ADS_INFO info;
        info.id = 7;
        info.slot = 0;
        info.imgUrl = "https://ads.example/a/b.png";
        info.adsUrl = "https://shop.example/";
        // Fixed dates keep the expected bytes constant, and the range is wide enough for the
        // advert to count as current when it is loaded below.
        info.startDate = "2000-01-01 00:00:00";
        info.expireDate = "2999-12-31 23:59:59";

        CADSInfoCache cache;
        cache.SetADSInfo(0, info);
        QVERIFY(!QFile::exists(m_strDatPath));  // saved once its image is stored
        cache.SaveADSImage(0, pngBytes());

        // The low byte comes first: version 0, count 1, then id 7 in eight bytes and slot 0 in
        // four. The texts follow, ending with the path that SaveADSImage filled in, which the info
        // passed to the cache did not have.
        const QByteArray expected = QByteArray::fromHex(
                                        "00000000"
                                        "01000000"
                                        "0700000000000000"
                                        "00000000") +
                                    datText(QByteArray("https://ads.example/a/b.png")) +
                                    datText(QByteArray("https://shop.example/")) +
                                    datText(QByteArray("2000-01-01 00:00:00")) +
                                    datText(QByteArray("2999-12-31 23:59:59")) + datText(imagePath("0.png").toUtf8());
        QCOMPARE(readWholeFile(m_strDatPath).toHex(), expected.toHex());
        QCOMPARE(QImage(imagePath("0.png")).pixelColor(0, 0), QColor(Qt::blue));

        // The same bytes load as the same advert, with its stored file.
        CADSInfoCache loaded;
        QVERIFY(loaded.Load());
        STRU_QZLOGIC_ADS_INFO out;
        QVERIFY(loaded.GetValidADSInfo(0, out));
        QVERIFY(out == info);
        QCOMPARE(out.localImagePath, imagePath("0.png"));
        // Loading and asking for a valid advert must leave the file as it is when nothing had to
        // be dropped.
        QCOMPARE(readWholeFile(m_strDatPath).toHex(), expected.toHex());
    }

    void saveImageTellsMainWindow() {
        CFakeInterfaceMgr registry;
        CRecordingUIMain main;
        main.m_bWindowShown = true;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);

        CADSInfoCache cache;
        for (int slot = 0; slot < 3; ++slot)
            cache.SetADSInfo(slot, advert(slot, "https://ads.example/p.png"));
        // Slot 1 goes first, so the empty call list proves that its image triggers no call. Slot 0
        // then asks for the title advert and slot 2 for the login dialog.
        cache.SaveADSImage(1, pngBytes());
        QVERIFY(main.Calls().isEmpty());
        cache.SaveADSImage(0, pngBytes());
        QCOMPARE(main.Calls(), QStringList({"ShowTitleAd()"}));
        cache.SaveADSImage(2, pngBytes());
        QCOMPARE(main.Calls(), QStringList({"ShowTitleAd()", "ShowLoginAdDialog()"}));

        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        QVERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(2, ready));
        QCOMPARE(ready.localImagePath, imagePath("2.png"));
        // Once the image is on disk only its path is kept, and the bytes are not held in memory as
        // well.
        QVERIFY(ready.imageData.isEmpty());
        QCOMPARE(ready.id, 1002);
        QCOMPARE(ready.slot, 2);

        // No advert for the slot: the bytes are dropped.
        cache.RemoveADSInfo(1);
        // RemoveADSInfo has deleted the file of slot 1, so a file found here could only come from
        // this late image.
        cache.SaveADSImage(1, pngBytes());
        QVERIFY(!QFile::exists(imagePath("1.png")));
    }

    void imageThatCannotBeStoredKeepsBytes() {
        CADSInfoCache cache;
        cache.SetADSInfo(0, advert(0, "https://ads.example/x.jpg"));
        const QByteArray notAnImage = "this is no picture";
        cache.SaveADSImage(0, notAnImage);

        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        QVERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(0, ready));
        QVERIFY(ready.localImagePath.isEmpty());
        // The path is empty because no file was written, so the entry keeps the bytes exactly as
        // they came. A reader of such an entry has to look at both fields.
        QCOMPARE(ready.imageData, notAnImage);
        QVERIFY(!QFile::exists(imagePath("0.jpg")));

        // "ADS.dat" records the empty path; the next start drops the advert and the file.
        CADSInfoCache next;
        // Load still succeeds, because the record itself is well formed. It reports whether the
        // file could be read, not whether an advert is left.
        QVERIFY(next.Load());
        STRU_QZLOGIC_ADS_INFO out;
        QVERIFY(!next.GetValidADSInfo(0, out));
        QVERIFY(!QFile::exists(m_strDatPath));
    }

    void gifIsStoredAsItCame() {
        CADSInfoCache cache;
        cache.SetADSInfo(2, advert(2, "https://ads.example/anim.gif"));
        // These 26 bytes are only a header with filler, not a picture that can be decoded. Finding
        // them unchanged on disk shows that a GIF is written without being decoded, unlike the JPG
        // above, which is refused when it cannot be read.
        const QByteArray gif = QByteArray("GIF89a") + QByteArray(20, '\x01');
        cache.SaveADSImage(2, gif);
        QCOMPARE(readWholeFile(imagePath("2.gif")), gif);
    }

    void serverSuffixStaysInsideFolder() {
        CADSInfoCache cache;
        cache.SetADSInfo(1, advert(1, "https://ads.example/a./../../../../escaped"));
        cache.SaveADSImage(1, pngBytes());
        // The text after the last dot of the address is "/escaped", so the suffix falls back to
        // "png" and the name is again slot plus suffix.
        QCOMPARE(QDir(m_strImagesDir).entryList(QDir::Files), QStringList({"1.png"}));
        STRU_QZLOGIC_ADS_INFO out;
        QVERIFY(cache.GetValidADSInfo(1, out));
        QCOMPARE(out.localImagePath, imagePath("1.png"));
    }

    void validity() {
        STRU_QZLOGIC_ADS_INFO info = advert(0, "https://ads.example/a.png");
        info.localImagePath = imagePath("0.png");
        // The check needs a current date range and an existing file that fits the advert. It also
        // has a side effect: when it fails, it deletes the stored file, as the next two cases
        // show.
        QVERIFY(!globalIsADSInfoValid(info));  // no file

        storeImage("0.png");
        QVERIFY(globalIsADSInfoValid(info));

        // The service changed the image: the stored file goes.
        STRU_QZLOGIC_ADS_INFO changed = info;
        // The struct holds no earlier address to compare with. What gives the change away is the
        // stored name "0.png", which no longer fits an address ending in "jpg".
        changed.imgUrl = "https://ads.example/a.jpg";
        QVERIFY(!globalIsADSInfoValid(changed));
        QVERIFY(!QFile::exists(info.localImagePath));

        // The check above deleted the file. Without a new one the expired advert would fail for
        // its missing file, and the dates would not be tested.
        storeImage("0.png");
        STRU_QZLOGIC_ADS_INFO expired = advert(0, "https://ads.example/a.png", false);
        expired.localImagePath = info.localImagePath;
        QVERIFY(!globalIsADSInfoValid(expired));
        QVERIFY(!QFile::exists(info.localImagePath));
    }

    void invalidFileOutsideFolderIsNotDeleted() {
        QTemporaryDir outside;
        const QString victim = outside.filePath("precious.txt");
        QVERIFY(writeWholeFile(victim, "keep me"));
        STRU_QZLOGIC_ADS_INFO info = advert(0, "https://ads.example/a.png");
        // The file exists and the dates are current, so only its place outside the images folder
        // makes this advert invalid. The advert is dropped, but a path read from "ADS.dat" must
        // not lead to deleting a file elsewhere.
        info.localImagePath = victim;
        QVERIFY(writeWholeFile(m_strDatPath, datInt32(0) + datInt32(1) + recordBytes(info)));

        CADSInfoCache cache;
        QVERIFY(cache.Load());
        QVERIFY(QFile::exists(victim));
        QVERIFY(!QFile::exists(m_strDatPath));
    }

    void setReplacesAndRemoveKeepsHeader() {
        CADSInfoCache cache;
        cache.SetADSInfo(0, advert(0, "https://ads.example/a.png"));
        cache.SaveADSImage(0, pngBytes());
        QVERIFY(QFile::exists(imagePath("0.png")));

        // A new advert for the slot: the old one and its file go at once, the new one waits for its image.
        STRU_QZLOGIC_ADS_INFO next = advert(0, "https://ads.example/b.gif");
        next.id = 99;
        cache.SetADSInfo(0, next);
        QVERIFY(!QFile::exists(imagePath("0.png")));
        // Eight bytes remain: version 0 and count 0. Replacing or removing the last advert keeps
        // the file with its header, while a purge during Load deletes it.
        QCOMPARE(readWholeFile(m_strDatPath), datInt32(0) + datInt32(0));

        cache.SaveADSImage(0, QByteArray("GIF89a-frames"));
        // The id starts at byte 8, behind the two 4-byte header fields, so this reads the id of
        // the first record: 99 and not the former 1000.
        QCOMPARE(readWholeFile(m_strDatPath).mid(8, 8), datInt64(99));
        cache.RemoveADSInfo(0);
        QVERIFY(!QFile::exists(imagePath("0.gif")));
        QCOMPARE(readWholeFile(m_strDatPath), datInt32(0) + datInt32(0));
        cache.RemoveADSInfo(0);  // unknown slot: nothing
        QCOMPARE(readWholeFile(m_strDatPath), datInt32(0) + datInt32(0));
    }

    void loadPurgesInvalidAdverts() {
        STRU_QZLOGIC_ADS_INFO valid = advert(0, "https://ads.example/a.png");
        valid.localImagePath = storeImage("0.png");
        // Each record has one state of its own: valid, expired with its file present, and current
        // with its file missing. Only the first may survive.
        STRU_QZLOGIC_ADS_INFO expired = advert(1, "https://ads.example/b.png", false);
        expired.localImagePath = storeImage("1.png");
        STRU_QZLOGIC_ADS_INFO missing = advert(2, "https://ads.example/c.png");
        missing.localImagePath = imagePath("2.png");
        QVERIFY(writeWholeFile(m_strDatPath, datInt32(0) + datInt32(3) + recordBytes(valid) + recordBytes(expired) +
                                                 recordBytes(missing)));

        CADSInfoCache cache;
        QVERIFY(cache.Load());
        QVERIFY(!QFile::exists(expired.localImagePath));
        // The file is rewritten at once with count 1, and the record that stays is the same byte
        // for byte.
        QCOMPARE(readWholeFile(m_strDatPath), datInt32(0) + datInt32(1) + recordBytes(valid));

        // When the purge removes the last advert, "ADS.dat" goes too.
        QFile::remove(valid.localImagePath);
        CADSInfoCache later;
        QVERIFY(later.Load());
        QVERIFY(!QFile::exists(m_strDatPath));
    }

    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("advertKept");

        STRU_QZLOGIC_ADS_INFO info = advert(0, "https://ads.example/a.png");
        // Must name the file that the test function stores for each row. Otherwise the good rows
        // would lose their advert for want of an image.
        info.localImagePath = globalGetAdsImagesDir() + "0.png";
        const QByteArray record = recordBytes(info);
        STRU_QZLOGIC_ADS_INFO slot3 = info;
        slot3.slot = 3;
        STRU_QZLOGIC_ADS_INFO longText = info;
        // Each character takes one byte, so the text has exactly 20000 bytes, the longest allowed.
        // The next case is one byte over.
        longText.adsUrl = QString(20000, QChar('x'));
        STRU_QZLOGIC_ADS_INFO tooLong = info;
        tooLong.adsUrl = QString(20001, QChar('x'));

        QTest::newRow("good") << datInt32(0) + datInt32(1) + record << true << true;
        QTest::newRow("bytes after the last record") << datInt32(0) + datInt32(1) + record + "junk" << true << true;
        // A negative count is treated as no adverts: the load succeeds and the slot stays empty.
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) << true << false;
        QTest::newRow("text of 20000 bytes") << datInt32(0) + datInt32(1) + recordBytes(longText) << true << true;
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + record << false << false;
        QTest::newRow("slot 3") << datInt32(0) + datInt32(1) + recordBytes(slot3) << false << false;
        // Writes a new id and the slot -1, then appends the good record without its first 12
        // bytes, which are its own id and slot. Everything else in the record is valid.
        QTest::newRow("slot -1") << datInt32(0) + datInt32(1) + datInt64(1) + datInt32(-1) + record.mid(12) << false
                                 << false;
        QTest::newRow("text of 20001 bytes") << datInt32(0) + datInt32(1) + recordBytes(tooLong) << false << false;
        QTest::newRow("truncated record")
            << datInt32(0) + datInt32(1) + record.left(record.size() - 3) << false << false;
        // The header promises two adverts and only one follows. The whole file is refused, and the
        // first record, good in itself, is not kept.
        QTest::newRow("second record missing") << datInt32(0) + datInt32(2) + record << false << false;
        QTest::newRow("short header") << QByteArray::fromHex("000000") << false << false;
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(bool, advertKept);
        // The image is there for every row, so an advert that is missing afterwards was lost
        // because of the bytes of the file.
        storeImage("0.png");
        QVERIFY(writeWholeFile(m_strDatPath, bytes));

        CADSInfoCache cache;
        QCOMPARE(cache.Load(), loads);
        STRU_QZLOGIC_ADS_INFO out;
        QCOMPARE(cache.GetValidADSInfo(0, out), advertKept);
        // Only a refused file is checked for deletion. Rows that load say nothing here about
        // whether the file stays.
        if (!loads) {
            QVERIFY(!QFile::exists(m_strDatPath));
        }
    }

    void missingFileLoadsNothing() {
        CADSInfoCache cache;
        // A missing file gives false, the same answer as a damaged one, and reading must not
        // create it.
        QVERIFY(!cache.Load());
        QVERIFY(!QFile::exists(m_strDatPath));
    }
};

QTEST_MAIN(TestADSCache)
#include "tst_adscache.moc"
