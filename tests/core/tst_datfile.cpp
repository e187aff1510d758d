/*
 * Tests the reading and writing of .dat files, from single fields up to whole files. saveRecords
 * and loadRecords wrap the save and load calls for a simple layout of id and name, and many of the
 * tests go through them on one path, m_path, which init clears beforehand. Damaged input is put
 * together from raw bytes, so that the reader is checked apart from the writers, and the writers
 * are in turn compared with fixed bytes. Other tests work on a QBuffer or on a sequential device,
 * where only the field functions matter. The last test forks a child that dies in the middle of a
 * save.
 */
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include "DatBytes.h"
#include "DatFile.h"
#include "MemoryLimit.h"
#include "TestFiles.h"

namespace {

// A small keyed cache of the common form: int64 id, text name; the first record of a key wins.
using Records = QMap<qint64, QString>;

// The count goes to globalSaveDatFile up front and the callback then writes the records
// themselves, so the two must agree. QMap iterates in ascending key order, so the file is sorted
// by id whatever the order of insertion. A field that is refused ends the callback with false.
bool saveRecords(const QString& path, const Records& records, enum_dat_file_mode mode = enum_dat_file_mode_normal) {
    return globalSaveDatFile(
        path, 0, records.size(),
        [&records](QIODevice& d) {
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                if (!globalWriteDatInt64(d, it.key()) || !globalWriteDatString(d, it.value())) {
                    return false;
                }
            }
            return true;
        },
        mode);
}

// Returns true only if every counted record was read; otherwise records comes back empty. With a
// count of zero or less the loop does not run and the callback succeeds at once. Pass in an empty
// map: an id that is already there would keep its old name.
bool loadRecords(const QString& path, Records& records, bool unlimited = false) {
    const bool ok = globalLoadDatFile(path, 0, [&](QIODevice& d, qint32 count) {
        for (qint32 i = 0; i < count; ++i) {
            qint64 id = 0;
            QString name;
            if (!globalReadDatInt64(d, id) ||
                !(unlimited ? globalReadDatStringUnlimited(d, name) : globalReadDatString(d, name))) {
                return false;
            }
            // QMap::insert replaces the value of an existing key, so without this check the last
            // record of a key would win.
            if (!records.contains(id)) {
                records.insert(id, name);
            }
        }
        return true;
    });
    // The callback may have stored good records before it met the bad one, so they are dropped
    // here: a failed load leaves nothing half read behind.
    if (!ok) {
        records.clear();
    }
    return ok;
}

// A read-only sequential device over fixed bytes, handing them out in small pieces as a socket would.
class CStreamDevice : public QIODevice {
public:
    // Opened here so that a test can read from it straight away. Unbuffered keeps QIODevice from
    // collecting the pieces in a buffer of its own.
    explicit CStreamDevice(const QByteArray& bytes) : m_bytes(bytes) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Hands out at most 4096 bytes a call and no more than is left: the 200004 bytes of the
        // long row in textFromAStream_data take at least 49 calls. At the end n is 0, so the
        // reader gets an empty read and not an error.
        const qint64 n = qMin<qint64>(qMin<qint64>(maxSize, 4096), m_bytes.size() - m_pos);
        memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    // QIODevice declares this pure virtual, so it has to be defined; -1 reports that nothing can
    // be written.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

}  // namespace

// Qt Test runs the private slots in the order of declaration; a slot ending in _data fills the
// table for the slot it is named after. One object serves the whole run, so the temporary folder
// is shared by all tests.
class TestDatFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each row of a table, so a file left by one row cannot decide the
    // result of the next.
    void init() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("test.dat");
        QFile::remove(m_path);
    }

    void exactBytes() {
        QVERIFY(saveRecords(m_path, {{2, "b"}, {-1, "é"}}));
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Fixes the layout on disk, with integers in little-endian order: version 0, count 2, then
        // for each record an 8-byte id, a 4-byte text length and the text in UTF-8. Id -1 comes
        // first because of the map's order, though it is listed second above. The length counts
        // bytes and not characters: "é" is c3a9 and has length 2.
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "ffffffffffffffff"
            "02000000"
            "c3a9"
            "0200000000000000"
            "01000000"
            "62");
        QCOMPARE(f.readAll().toHex(), expected.toHex());
    }

    // The column ok has two uses in load: the result of loadRecords, and whether the file must
    // still be there afterwards. firstName is compared only in rows with a count above 0.
    void load_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unlimited");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstName");
        // Version 0 is the one loadRecords asks for.
        const QByteArray head = datInt32(0);
        // The limit is on the stored byte length: globalReadDatString takes 20000 and refuses
        // 20001, which only the reader without limit accepts.
        const QByteArray max(20000, 'x');
        const QByteArray over(20001, 'y');
        QTest::newRow("two records") << head + datInt32(2) + datInt64(1) + datText("a") + datInt64(2) + datText("b")
                                     << false << true << 2 << "a";
        QTest::newRow("text of 20000 bytes")
            << head + datInt32(1) + datInt64(1) + datText(max) << false << true << 1 << QString(max);
        QTest::newRow("text of 20001 bytes")
            << head + datInt32(1) + datInt64(1) + datText(over) << false << false << 0 << "";
        QTest::newRow("20001 without limit")
            << head + datInt32(1) + datInt64(1) + datText(over) << true << true << 1 << QString(over);
        // The size 5 is given because the literal would otherwise end at its own zero byte. The
        // stored length is 5 as well, yet the text read back is "ab".
        QTest::newRow("zero byte ends text")
            << head + datInt32(1) + datInt64(1) + datText(QByteArray("ab\0cd", 5)) << false << true << 1 << "ab";
        // A count below 1 means an empty file and not a damaged one, so the load succeeds and the
        // file stays.
        QTest::newRow("count -1") << head + datInt32(-1) << false << true << 0 << "";
        QTest::newRow("count 0 with garbage") << head + datInt32(0) + "junk" << false << true << 0 << "";
        QTest::newRow("wrong version") << datInt32(1) + datInt32(1) + datInt64(1) + datText("a") << false << false << 0
                                       << "";
        QTest::newRow("bytes after last record")
            << head + datInt32(1) + datInt64(1) + datText("a") + "trailing" << false << true << 1 << "a";
        QTest::newRow("repeated key: first wins")
            << head + datInt32(2) + datInt64(1) + datText("first") + datInt64(1) + datText("second") << false << true
            << 1 << "first";
        // The second record announces 5 bytes of text and has 2. The first record is complete, but
        // the expected count is 0 because loadRecords clears what it had.
        QTest::newRow("truncated mid record")
            << head + datInt32(2) + datInt64(1) + datText("a") + datInt64(2) + datInt32(5) + "ab" << false << false << 0
            << "";
        QTest::newRow("negative length") << head + datInt32(1) + datInt64(1) + datInt32(-5) << false << false << 0
                                         << "";
        QTest::newRow("empty text") << head + datInt32(1) + datInt64(1) + datInt32(0) << false << true << 1 << "";
        QTest::newRow("short header") << QByteArray("\0\0", 2) << false << false << 0 << "";
        QTest::newRow("count beyond records")
            << head + datInt32(3) + datInt64(1) + datText("a") << false << false << 0 << "";
        // Here 8 bytes are announced and 3 are there: the reader without limit must still fail on
        // missing bytes.
        QTest::newRow("length beyond the file")
            << head + datInt32(1) + datInt64(1) + datInt32(8) + "abc" << true << false << 0 << "";
    }
    void load() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unlimited);
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(QString, firstName);
        QVERIFY(writeWholeFile(m_path, bytes));
        Records records;
        QCOMPARE(loadRecords(m_path, records, unlimited), ok);
        QCOMPARE(records.size(), count);
        // QMap::first may not be called on an empty map. It returns the value of the lowest key,
        // not of the record read first.
        if (count > 0) {
            QCOMPARE(records.first(), firstName);
        }
        // A file that could not be read in full is deleted; a good one stays.
        QCOMPARE(QFileInfo::exists(m_path), ok);
    }

    // A length field of 0x7FFFFFFF with three bytes behind it: under a memory limit the reader must neither
    // die nor allocate for the length; the file counts as damaged and goes.
    void damagedLengthAllocatesNothing_data() {
        QTest::addColumn<bool>("unlimited");
        QTest::newRow("reader without limit") << true;
        QTest::newRow("reader with limit") << false;
    }
    void damagedLengthAllocatesNothing() {
        QFETCH(bool, unlimited);
        // Sanitizers reserve a huge range of addresses for themselves, which does not go together
        // with such a limit.
        if (!addressSpaceLimitAvailable()) {
            QSKIP("no address-space limit under a sanitizer");
        }
        QVERIFY(writeWholeFile(m_path, datInt32(0) + datInt32(1) + datInt64(1) + datInt32(0x7FFFFFFF) + "abc"));
        const QString path = m_path;
        // The status is 0 only if the load failed and left no records. If the reader threw or died
        // over an allocation for 2147483647 bytes, the comparison below would fail.
        const int status = runWithAddressSpaceLimit(512, [&path, unlimited] {
            Records records;
            return !loadRecords(path, records, unlimited) && records.isEmpty() ? 0 : 1;
        });
        QCOMPARE(status, 0);
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // A stream (no size known in advance) is read as far as its bytes go.
    void textFromAStream_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("size");
        // Far more than the 4096 bytes CStreamDevice gives at a time, so the reader has to go on
        // after a short read. In the other row three bytes arrive, but the value must stay empty
        // since the text is not complete.
        const QByteArray big(200000, 'k');
        QTest::newRow("longer than one piece") << datText(big) << true << big.size();
        QTest::newRow("shorter than its length") << datInt32(0x7FFFFFFF) + "abc" << false << 0;
    }
    void textFromAStream() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(int, size);
        CStreamDevice stream(bytes);
        QString value;
        QCOMPARE(globalReadDatStringUnlimited(stream, value), ok);
        QCOMPARE(value.size(), size);
    }

    void missingFileIsNotCreated() {
        // No callback is given, as a missing file has no records to hand to one. The load must
        // fail without leaving a new file at the path.
        QVERIFY(!globalLoadDatFile(m_path, 0, nullptr));
        QVERIFY(!QFileInfo::exists(m_path));
    }

    void roundTripEveryKind() {
        // The fields carry no mark of their type, so the reader below must ask for them in exactly
        // the order in which they are written here. -7 checks the sign, and 1 shifted left by 40
        // needs more than 32 bits.
        QVERIFY(globalSaveDatFile(m_path, 1, 1, [](QIODevice& d) {
            return globalWriteDatInt32(d, -7) && globalWriteDatInt64(d, Q_INT64_C(1) << 40) &&
                   globalWriteDatString(d, "名字") && globalWriteDatBool(d, true) && globalWriteDatBool(d, false);
        }));
        qint32 i = 0;
        qint64 l = 0;
        QString s;
        // Both start as the opposite of what was written, so a read that leaves them untouched
        // would be noticed.
        bool t = false, f = true;
        QVERIFY(globalLoadDatFile(m_path, 1, [&](QIODevice& d, qint32 count) {
            return count == 1 && globalReadDatInt32(d, i) && globalReadDatInt64(d, l) && globalReadDatString(d, s) &&
                   globalReadDatBool(d, t) && globalReadDatBool(d, f);
        }));
        QCOMPARE(i, -7);
        QCOMPARE(l, Q_INT64_C(1) << 40);
        QCOMPARE(s, QString("名字"));
        QVERIFY(t);
        QVERIFY(!f);
    }

    void flagIsTrueOnlyForOne() {
        QBuffer buffer;
        // A flag is stored as a 4-byte integer: the 2 must read as false and the 1 as true. value
        // starts as true, so the first read has to change it.
        buffer.setData(datInt32(2) + datInt32(1));
        buffer.open(QIODevice::ReadOnly);
        bool value = true;
        QVERIFY(globalReadDatBool(buffer, value));
        QVERIFY(!value);
        QVERIFY(globalReadDatBool(buffer, value));
        QVERIFY(value);
        QVERIFY(!globalReadDatBool(buffer, value));  // nothing left: the value is kept
        QVERIFY(value);
    }

    void writerRefusesWhatReaderRejects() {
        QVERIFY(saveRecords(m_path, {{1, "old"}}));
        // The refused text makes the whole save fail, and the earlier file must survive it. Were
        // the text written anyway, the next load would reject the file and delete it, losing "old"
        // as well.
        QVERIFY(!saveRecords(m_path, {{1, QString(20001, 'z')}}));
        Records records;
        QVERIFY(loadRecords(m_path, records));
        QCOMPARE(records.value(1), QString("old"));

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(globalWriteDatStringUnlimited(buffer, QString(20001, 'z')));
        // Four bytes of length and one byte for each letter, as "z" takes one byte in UTF-8.
        QCOMPARE(buffer.data().size(), 4 + 20001);
    }

    // A record the writers refuse is left out of the file; the count in the header is that of the others.
    void overlongRecordIsLeftOut() {
        const Records records{{1, "a"}, {2, QString(20001, 'z')}, {3, "c"}};
        // The callback gets only the name and looks the id up by value, which works because the
        // three names differ. For id 2 the 8 bytes of the id are already written when the name is
        // refused, so they have to be dropped too.
        QVERIFY(globalSaveDatRecords(m_path, 0, records, [&records](QIODevice& d, const QString& name) {
            return globalWriteDatInt64(d, records.key(name)) && globalWriteDatString(d, name);
        }));
        QCOMPARE(readWholeFile(m_path),
                 datInt32(0) + datInt32(2) + datInt64(1) + datText("a") + datInt64(3) + datText("c"));
    }

    void encryptedTextField() {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(globalWriteDatEncryptedString(buffer, "user@example.com"));
        QVERIFY(globalWriteDatEncryptedString(buffer, ""));
        // The field holds the Base64 DES text (computed with the openssl command line).
        QCOMPARE(buffer.data(), datText("cecZO8lB0dO1fMUswfIJ5g==") + datText(""));
        buffer.seek(0);
        // Both start with a text that was not written, so a read that changes nothing would show.
        QString account = "x", empty = "x";
        QVERIFY(globalReadDatEncryptedString(buffer, account));
        QVERIFY(globalReadDatEncryptedString(buffer, empty));
        QCOMPARE(account, QString("user@example.com"));
        QCOMPARE(empty, QString());
    }

    void encryptedTextLimitAppliesToStoredText() {
        // 15000 plain bytes give exactly 20000 Base64 characters; one more byte adds a block.
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(globalWriteDatEncryptedString(buffer, QString(15000, 'p')));
        QCOMPARE(buffer.size(), qint64(4 + 20000));
        // 15000 bytes are 1875 blocks of 8 and become 20000 characters. 15001 bytes are padded to
        // 15008, which become 20012 characters and so pass the limit.
        QVERIFY(!globalWriteDatEncryptedString(buffer, QString(15001, 'p')));
        // The refused write must add nothing, not even its length field, or whatever is read next
        // would start at the wrong place.
        QCOMPARE(buffer.size(), qint64(4 + 20000));
        buffer.seek(0);
        QString value;
        QVERIFY(globalReadDatEncryptedString(buffer, value));
        QCOMPARE(value, QString(15000, 'p'));

        QBuffer tooLong;
        // 20004 is the next length above the limit that is a multiple of 4, as Base64 has it. A
        // refused read leaves the caller's value as it was.
        tooLong.setData(datText(QByteArray(20004, 'A')));
        tooLong.open(QIODevice::ReadOnly);
        value = "kept";
        QVERIFY(!globalReadDatEncryptedString(tooLong, value));
        QCOMPARE(value, QString("kept"));
    }

    void unwritableDeviceFails() {
        QBuffer buffer;
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(!globalWriteDatInt32(buffer, 1));
        QVERIFY(!globalWriteDatString(buffer, "a"));
        // The folder is missing and is not made by the save, so the failure has to come back as
        // false.
        QVERIFY(!saveRecords(m_dir.filePath("no/such/folder/x.dat"), {{1, "a"}}));
    }

    void secretFileIsOwnerOnly() {
        QVERIFY(saveRecords(m_path, {{1, "pin"}}, enum_dat_file_mode_secret));
        // Read and write for the owner, nothing for the group or others.
        QCOMPARE(testFileMode(m_path), 0600);
    }

    void writerKilledMidSaveKeepsOldFile() {
        QVERIFY(saveRecords(m_path, {{1, "old"}, {2, "file"}}));
        const pid_t child = fork();
        if (child == 0) {
            // Announces 1000 records and dies after 500, before the callback returns. The parent
            // must then find the old file whole, which can only be so if the unfinished data did
            // not go into it.
            globalSaveDatFile(m_path, 0, 1000, [](QIODevice& d) {
                for (int i = 0; i < 500; ++i) {
                    globalWriteDatInt64(d, i);
                    globalWriteDatString(d, "new");
                }
                // Without the flush the new bytes could still be in the process's memory and
                // vanish with it, and the test would prove little. The cast relies on the device
                // being a QFileDevice.
                static_cast<QFileDevice&>(d).flush();
                // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to tidy
                // up.
                raise(SIGKILL);
                return true;
            });
            // Reached only if the child was not killed. It must not return from here, or a second
            // copy of the test run would go on; the check of WIFSIGNALED then fails in the parent.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        Records records;
        QVERIFY(loadRecords(m_path, records));
        QCOMPARE(records, (Records{{1, "old"}, {2, "file"}}));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDatFile)
#include "tst_datfile.moc"
