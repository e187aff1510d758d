// The termination signals once the event loop runs (a helper program with the client's handlers and a quit
// that never ends it, as an end held up by a thread it waits for): the first signal runs the quit; another
// kind of signal meanwhile changes nothing; the same signal a second time ends the process at once, by that
// signal.

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

#include "ProcessSignals.h"

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    // The signals sent one after another, each once the one before has been taken; the last ends the process.
    void secondSignalEndsAtOnce_data() {
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("session end twice") << QList<int>{SIGTERM, SIGTERM};
        QTest::newRow("Ctrl-C twice") << QList<int>{SIGINT, SIGINT};
        QTest::newRow("terminal closed twice") << QList<int>{SIGHUP, SIGHUP};
        QTest::newRow("terminal closed, session end, session end") << QList<int>{SIGHUP, SIGTERM, SIGTERM};
    }
    void secondSignalEndsAtOnce() {
        QFETCH(QList<int>, sent);
        QProcess helper;
        helper.setChildProcessModifier([] {
            for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) {
                ::signal(iSignal, SIG_DFL);
            }
        });
        helper.start(QStringLiteral(SESSION_END_CHILD_PATH), {});
        QVERIFY(helper.waitForStarted());
        const auto ended = qScopeGuard([&helper] {
            helper.kill();
            helper.waitForFinished(10000);
        });
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += helper.readAllStandardOutput()).contains("ready\n"), 30000);

        for (qsizetype i = 0; i + 1 < sent.size(); ++i) {
            QCOMPARE(::kill(pid_t(helper.processId()), sent[i]), 0);
            // Taken: its handler has run once and given the signal back to its default action.
            const quint64 u64Bit = globalSignalBit(sent[i]);
            QTRY_VERIFY_WITH_TIMEOUT(!(globalProcessSignalMask(helper.processId(), "SigCgt") & u64Bit), 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT((output += helper.readAllStandardOutput()).contains("quitting\n"), 10000);
        QCOMPARE(helper.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(helper.processId()), sent.last()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(helper.state(), QProcess::NotRunning, 10000);
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QCOMPARE(helper.exitCode(), sent.last());
        // One quit, whatever came after the first signal.
        output += helper.readAllStandardOutput();
        QCOMPARE(output.count("quitting\n"), 1);
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
