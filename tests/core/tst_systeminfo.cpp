/*
 * Checks the functions that describe the machine as text: memory size, processor, adapter address,
 * system name. Before each test function and each data row, init() builds an empty tree and points
 * the process-wide root at it; the test then writes the files it needs through writeFile() or
 * addAdapter() and compares what the readers return. The root outlives a test, so cleanup() resets
 * it. One result also outlives it: the physical address is kept in the process after its first
 * success, so the test for it must be the first to ask.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include "SystemInfo.h"

// Most checks read a made-up /proc and /sys tree in a temporary folder; the last ones read the real
// machine and check only the formats.
class TestSystemInfo : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The new folder replaces the previous one, which is deleted with its files, so no row
        // sees the adapters or proc files of another.
        m_root.reset(new QTemporaryDir);
        QVERIFY(m_root->isValid());
        QVERIFY(QDir(m_root->path()).mkpath("proc"));
        QVERIFY(QDir(m_root->path()).mkpath("sys/class/net"));
        globalSetSystemInfoRoot(m_root->path());
    }
    void cleanup() { globalSetSystemInfoRoot(QString()); }

    void memorySize_data() {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<QString>("text");
        // The kB figure is divided by 1048576 and rounded to the nearest whole GB: 16777216 gives
        // exactly 16, 7969178 gives 7.6 and so 8, 7759462 gives 7.4 and so 7.
        QTest::newRow("16 GiB") << QByteArray("MemTotal:       16777216 kB\nMemFree: 1 kB\n") << "16GB";
        QTest::newRow("7.6 GiB rounds up") << QByteArray("MemTotal: 7969178 kB\n") << "8GB";
        QTest::newRow("7.4 GiB rounds down") << QByteArray("MemTotal: 7759462 kB\n") << "7GB";
        // 16318476 / 1048576 is about 15.56, which still rounds to 16.
        QTest::newRow("16 GiB less reserved") << QByteArray("MemTotal: 16318476 kB\n") << "16GB";
        // Exactly 0.5 must round up to 1, which keeps "0GB" for input that gives no size.
        QTest::newRow("half a GiB") << QByteArray("MemTotal: 524288 kB\n") << "1GB";
        QTest::newRow("unreadable") << QByteArray("garbage\n") << "0GB";
    }
    void memorySize() {
        QFETCH(QByteArray, meminfo);
        QFETCH(QString, text);
        writeFile("proc/meminfo", meminfo);
        QCOMPARE(globalGetMemorySizeText(), text);
    }

    // init() makes the proc folder but no meminfo in it, so this is the missing file, as opposed
    // to the unreadable text above.
    void memorySizeWithoutProc() { QCOMPARE(globalGetMemorySizeText(), QString("0GB")); }

    void cpuText_data() {
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QString>("text");
        QByteArray four;
        for (int i = 0; i < 4; ++i) {
            // The count comes from the "processor" entries and the name from "model name"; a tab
            // before the colon here and a space in the next row must both parse.
            four += "processor\t: " + QByteArray::number(i) +
                    "\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                    "model name\t: Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz\ncpu MHz\t\t: 2712.000\n\n";
        }
        QTest::newRow("four logical processors") << four << "4 * Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz";
        // Two processors without a name keep the count and the separator, with nothing after it.
        QTest::newRow("no model name") << QByteArray("processor : 0\nBogoMIPS : 50.00\n\nprocessor : 1\n\n") << "2 * ";
        QTest::newRow("no processors") << QByteArray() << "0 * ";
    }
    void cpuText() {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QString, text);
        writeFile("proc/cpuinfo", cpuinfo);
        QCOMPARE(globalGetCpuText(), text);
    }

    void cpuFrequency() {
        QMap<QString, QString> info;
        // 2599.998 MHz must give 2.5 and not 2.6: the value is cut to one decimal, not rounded.
        writeFile("proc/cpuinfo", "processor : 0\ncpu MHz : 2599.998\n");
        globalFillCpuFrequency(info);
        QCOMPARE(info.value("CpuFrequency"), QString("2.5 GHz\n"));
        // This file counts in kHz, so 3400000 is 3.4 GHz. The cpuinfo written above is still
        // there, so the second result shows that the maximum frequency wins over it and replaces
        // the value already in the map.
        writeFile("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
        globalFillCpuFrequency(info);
        QCOMPARE(info.value("CpuFrequency"), QString("3.4 GHz\n"));
    }

    void macAddress_data() {
        QTest::addColumn<QStringList>("adapters");  // name,type,addr_len,address,ifindex,flags (p physical, w wireless)
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("mac");
        QTest::newRow("loopback only") << QStringList{"lo,772,6,00:00:00:00:00:00,1,"} << false << "";
        QTest::newRow("no adapters") << QStringList{} << false << "";
        // A wireless card is no fallback even when it is the only adapter, while a virtual one is,
        // as a later row shows.
        QTest::newRow("wireless only") << QStringList{"lmdwl0,1,6,a4:5e:60:01:02:03,2,pw"} << false << "";
        QTest::newRow("one card") << QStringList{"lo,772,6,00:00:00:00:00:00,1,", "lmdeth0,1,6,3c:97:0e:ab:cd:ef,2,p"}
                                  << true << "3C970EABCDEF";
        // The bridge has the lowest index, 2, but no device folder, and index 3 is wireless. Of
        // the two cards left, lmdeth0 with index 4 is taken over lmdeth1 with index 5, although it
        // is created last.
        QTest::newRow("physical before virtual")
            << QStringList{"lmdbr0,1,6,02:42:ac:11:00:01,2,", "lmdwl0,1,6,a4:5e:60:01:02:03,3,pw",
                           "lmdeth1,1,6,00:1b:21:00:00:0b,5,p", "lmdeth0,1,6,00:1b:21:00:00:0a,4,p"}
            << true << "001B2100000A";
        QTest::newRow("virtual when no card")
            << QStringList{"lmdveth9,1,6,9a:1e:04:44:24:49,7,"} << true << "9A1E04442449";
        // Passed over in turn: an all-zero address, one with "zz" where hex digits belong, and an
        // adapter of type 32 with a 20-byte address. Only the card with index 5 remains.
        QTest::newRow("zero and malformed skipped")
            << QStringList{"lmdeth0,1,6,00:00:00:00:00:00,2,p", "lmdeth1,1,6,zz:1b:21:00:00:0b,3,p",
                           "lmdib0,32,20,80:00:00:48:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0f:5a:4b,4,p",
                           "lmdeth2,1,6,00:1b:21:00:00:0c,5,p"}
            << true << "001B2100000C";
    }
    void macAddress() {
        QFETCH(QStringList, adapters);
        QFETCH(bool, found);
        QFETCH(QString, mac);
        for (const QString& a : adapters)
            addAdapter(a);
        // On failure the caller's string must keep its content, so a marker is put in that no
        // address could equal.
        QString current = "untouched";
        QCOMPARE(globalGetMacAddress(current), found);
        QCOMPARE(current, found ? mac : QString("untouched"));
        // The made-up cards do not exist for the kernel, so none reports a factory address.
        QString permanent;
        QVERIFY(!globalGetPermanentMacAddress(permanent));
    }

    // Runs once in the process: the machine's address is kept after the first success only.
    void physicalMacFailureIsNotCached() {
        // With no adapters in the tree the call fails. Had that failure been kept, the call after
        // addAdapter() would fail as well.
        QString mac = "untouched";
        QVERIFY(!globalGetPhysicalMacAddress(mac));
        QCOMPARE(mac, QString("untouched"));

        // A card that refuses the factory-address query: its current address is used.
        addAdapter("lmdeth0,1,6,3c:97:0e:ab:cd:ef,2,p");
        QVERIFY(globalGetPhysicalMacAddress(mac));
        QCOMPARE(mac, QString("3C970EABCDEF"));
        QVERIFY(QRegularExpression("^[0-9A-F]{12}$").match(mac).hasMatch());

        // Kept for the life of the process, whatever the adapters do afterwards.
        QVERIFY(QDir(m_root->filePath("sys/class/net/lmdeth0")).removeRecursively());
        // The only adapter is gone, so this answer can come only from the kept value.
        QString again;
        QVERIFY(globalGetPhysicalMacAddress(again));
        QCOMPARE(again, QString("3C970EABCDEF"));
    }

    void realMachineFormats() {
        globalSetSystemInfoRoot(QString());
        QVERIFY(QRegularExpression("^\\d+\\.\\d+$").match(globalGetOSVersion()).hasMatch());
        // The leading [1-9] rejects "0GB", the answer for a meminfo that cannot be read.
        QVERIFY(QRegularExpression("^[1-9]\\d*GB$").match(globalGetMemorySizeText()).hasMatch());
        const QString cpu = globalGetCpuText();
        QVERIFY2(QRegularExpression("^[1-9]\\d* \\* .*$").match(cpu).hasMatch(), qPrintable(cpu));

        QMap<QString, QString> info;
        // A value that is not a number must be overwritten, or the digits check below fails on it.
        info.insert("PageSize", "stale");
        globalFillSystemInfo(info);
        globalFillOperatingSystemInfo(info);
        globalFillMemoryStatusInfo(info);
        for (const char* key : {"PageSize", "ActiveProcessorMask", "NumberOfProcessors", "MemoryLoad", "TotalPhys",
                                "AvailPhys", "TotalPageFile", "AvailPageFile", "TotalVirtual", "AvailVirtual"}) {
            QVERIFY2(QRegularExpression("^\\d+$").match(info.value(key)).hasMatch(), key);
        }
        QVERIFY(info.value("PageSize").toInt() >= 4096);
        QVERIFY(info.value("NumberOfProcessors").toInt() >= 1);
        QVERIFY(info.value("ActiveProcessorMask").toULongLong() != 0);
        QVERIFY(info.value("MemoryLoad").toInt() <= 100);
        QVERIFY(info.value("AvailPhys").toULongLong() <= info.value("TotalPhys").toULongLong());
        // Strictly less, because the running process itself already takes up address space.
        QVERIFY(info.value("AvailVirtual").toULongLong() < info.value("TotalVirtual").toULongLong());
        if (QSysInfo::buildCpuArchitecture() == "x86_64") {
            QCOMPARE(info.value("ProcessorArchitecture"), QString("AMD, 64 bits\n"));
        }
        QVERIFY(info.value("OperatingSystem").endsWith(QT_POINTER_SIZE == 8 ? " 64-bit" : " 32-bit"));
        // The suffix " 64-bit" is 7 characters long, so a longer text proves that a system name
        // stands before it.
        QVERIFY(info.value("OperatingSystem").size() > 7);
    }

    void osNameAppendsWithinBuffer() {
        char big[1048] = "OS: ";
        globalGetOSName(big, sizeof big);
        QCOMPARE(QString::fromUtf8(big), "OS: " + QSysInfo::prettyProductName());

        char small[8] = "ab";
        // The initialiser fills the rest of the array with zeros; overwriting them from index 3
        // keeps the terminator at index 2 but leaves no later zero that could pass for one written
        // by the call.
        std::memset(small + 3, 'x', sizeof small - 3);  // bytes after the terminator are not the text
        globalGetOSName(small, sizeof small);
        QCOMPARE(small[7], '\0');
        // Of the 8 bytes, 2 hold "ab" and 1 the terminator, so 5 bytes of the name fit. The cut is
        // counted in UTF-8 bytes, not characters.
        QCOMPARE(QByteArray(small), "ab" + QSysInfo::prettyProductName().toUtf8().left(5));
    }

private:
    // Creates missing parent folders and replaces earlier content. The file is closed on return,
    // so a reader called next sees all the bytes. A failed QVERIFY here leaves only this helper:
    // the test is marked failed but its caller goes on.
    void writeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = m_root->filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The description needs all six fields, as they are read by index. An empty last one still
    // counts, because split() keeps empty parts: "lo,772,6,00:00:00:00:00:00,1," has no flags and
    // gets neither folder.
    void addAdapter(const QString& description) {
        const QStringList f = description.split(',');
        const QString dir = "sys/class/net/" + f[0] + "/";
        writeFile(dir + "type", f[1].toLatin1() + "\n");
        writeFile(dir + "addr_len", f[2].toLatin1() + "\n");
        writeFile(dir + "address", f[3].toLatin1() + "\n");
        writeFile(dir + "ifindex", f[4].toLatin1() + "\n");
        if (f[5].contains('p'))
            QVERIFY(QDir(m_root->path()).mkpath(dir + "device"));
        if (f[5].contains('w'))
            QVERIFY(QDir(m_root->path()).mkpath(dir + "wireless"));
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
