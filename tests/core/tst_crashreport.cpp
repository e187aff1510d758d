/*
 * Checks crash reports from outside the dying process: a test starts the helper in one mode, waits
 * for its end, compares how it ended and then looks at the *.dmp files in m_folder. init() sets
 * that folder and deletes old reports before every test function and data row, so whatever is
 * found afterwards came from the current run. The table-driven test expects exactly one report and
 * takes apart its name, permissions and text; the other runs expect none.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "GlobalSetting.h"
#include "TestFiles.h"

// Runs the crash helper (tests/core/crashchild) in the ways a client can die and looks at what it left in
// the private temporary folder, which the helper finds through the same HOME as this test.
class TestCrashReport : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Has to be set before reports() is called, which lists this folder. File names are
        // appended to it directly, so the path must end with a separator.
        m_folder = globalGetTempDir();
        for (const QString& name : reports())
            QFile::remove(m_folder + name);
    }

    void crashWritesOneReport_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("function");  // expected in the backtrace
        QTest::newRow("segmentation fault") << "segv" << int(SIGSEGV) << "CrashBySegv";
        QTest::newRow("abort") << "abort" << int(SIGABRT) << "CrashByAbort";
        QTest::newRow("division by zero") << "fpe" << int(SIGFPE) << "CrashByFpe";
        QTest::newRow("illegal instruction") << "ill" << int(SIGILL) << "CrashByIll";
        QTest::newRow("bus error") << "bus" << int(SIGBUS) << "CrashByBus";
        QTest::newRow("worker thread") << "thread" << int(SIGSEGV) << "CrashOnThread";
        QTest::newRow("stack overflow") << "overflow" << int(SIGSEGV) << "CrashByRecursion";
        // An overflowed stack has no room for a signal handler, which then needs an alternate
        // stack. That stack is set per thread, so the worker is a case of its own beside the main
        // thread.
        QTest::newRow("stack overflow on a worker") << "threadoverflow" << int(SIGSEGV) << "CrashByRecursion";
        // Both threads crash, yet the test still expects a single file.
        QTest::newRow("two threads at once") << "twothreads" << int(SIGSEGV) << "CrashOnThread";
    }
    void crashWritesOneReport() {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, function);
        QTemporaryDir scratch;
        const QDateTime before = QDateTime::currentDateTime();
        QProcess child;
        // Only the "bus" mode gets a real path, in a scratch folder that is removed when the test
        // returns; the other modes get "0".
        runChild(child, {mode, mode == "bus" ? scratch.filePath("empty.map") : QString("0")});
        const QDateTime after = QDateTime::currentDateTime();

        // The process still dies of its own signal.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // After a crash exit on Unix, QProcess gives the number of the fatal signal as the exit
        // code.
        QCOMPARE(child.exitCode(), signal);

        const QStringList files = reports();
        QCOMPARE(files.size(), 1);
        // Seventeen digits are the date (8), the time (6) and the milliseconds (3), the same
        // layout that fromString parses below.
        const QRegularExpressionMatch name =
            QRegularExpression("^(\\d{17})_tst_crashreport_child\\.dmp$").match(files.first());
        QVERIFY2(name.hasMatch(), qPrintable(files.first()));
        // Named after the local time of the crash, to the millisecond.
        const QDateTime stamp = QDateTime::fromString(name.captured(1), "yyyyMMddHHmmsszzz");
        QVERIFY(stamp.isValid());
        // The stamp must fall between the times taken around the run, with one millisecond of
        // slack at either end.
        QVERIFY2(stamp >= before.addMSecs(-1) && stamp <= after.addMSecs(1), qPrintable(name.captured(1)));

        const QString path = m_folder + files.first();
        QCOMPARE(testFileMode(path), 0600);
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.contains(QString("signal: %1 (").arg(signal)));
        const int backtrace = text.indexOf("backtrace:\n");
        const int map = text.indexOf("memory map:\n");
        // indexOf gives -1 for a missing heading, so this requires both headings, in this order,
        // with some text before the first.
        QVERIFY(backtrace > 0 && map > backtrace);
        const QString frames = text.mid(backtrace, map - backtrace);
        QVERIFY2(frames.count("[0x") >= 3, qPrintable(frames));
        // Searches only the part between the two headings, so a function name elsewhere in the
        // report doesn't count.
        QVERIFY2(frames.contains(function), qPrintable(frames));
        QVERIFY(text.mid(map).contains("tst_crashreport_child"));
    }

    void normalExitWritesNothing() {
        QProcess child;
        runChild(child, {"exit"});
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(reports().isEmpty());
    }

    void noReportUnderDebugger() {
        // The helper traces its crashing child like a debugger and exits 0 when it died of SIGSEGV.
        QProcess child;
        runChild(child, {"traced"});
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(reports().isEmpty());
    }

    void uninstalledWritesNothing() {
        QProcess child;
        runChild(child, {"uninstalled"});
        // Confirms that the child really died of SIGSEGV; without this, an empty folder could just
        // mean that nothing crashed.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGSEGV));
        QVERIFY(reports().isEmpty());
    }

    void privateFolder() { QCOMPARE(testFileMode(m_folder), 0700); }

private:
    void runChild(QProcess& child, const QStringList& arguments) {
        // The child's output goes straight to the test's own, so its messages show up in the test
        // log and no pipe has to be drained while waiting.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(CRASH_CHILD_PATH, arguments);
        QVERIFY(child.waitForStarted(10000));
        QVERIFY(child.waitForFinished(60000));
    }

    QStringList reports() const { return QDir(m_folder).entryList({"*.dmp"}, QDir::Files); }

    QString m_folder;
};

QTEST_GUILESS_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
