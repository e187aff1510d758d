// The termination signals once the event loop runs (a helper program with the client's handlers and a quit
// that never ends it, as an end held up by a thread it waits for): the first signal runs the quit; SIGTERM and
// SIGHUP after it change nothing, as a logout (both) and a closed terminal (SIGHUP from the shell, then from the
// kernel) send them; the user's second Ctrl-C ends the process at once, by that signal.

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

#include "ProcessSignals.h"

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    // A write to the helper's input once it has ended fails instead of ending the test.
    void initTestCase() { ::signal(SIGPIPE, SIG_IGN); }

    // The signals sent one after another, each once the one before has been taken; the last either ends the
    // process at once or leaves it to its quit.
    void repeatedSignals_data() {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<bool>("endsAtOnce");
        QTest::newRow("session end twice") << QList<int>{SIGTERM, SIGTERM} << false;
        QTest::newRow("terminal closed twice") << QList<int>{SIGHUP, SIGHUP} << false;
        QTest::newRow("logout: session end, terminal closed") << QList<int>{SIGTERM, SIGHUP} << false;
        QTest::newRow("terminal closed, session end, session end") << QList<int>{SIGHUP, SIGTERM, SIGTERM} << false;
        QTest::newRow("Ctrl-C, then the terminal closed") << QList<int>{SIGINT, SIGHUP, SIGHUP} << false;
        QTest::newRow("Ctrl-C twice") << QList<int>{SIGINT, SIGINT} << true;
        QTest::newRow("session end, Ctrl-C twice") << QList<int>{SIGTERM, SIGINT, SIGINT} << true;
    }
    void repeatedSignals() {
        QFETCH(QList<int>, sent);
        QFETCH(bool, endsAtOnce);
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

        for (qsizetype i = 0; i < sent.size(); ++i) {
            QCOMPARE(::kill(pid_t(helper.processId()), sent[i]), 0);
            // Taken by the process: by its handler, or by its default action, which ends it.
            QTRY_VERIFY_WITH_TIMEOUT(!globalSignalPending(helper.processId(), sent[i]), 10000);
            if (endsAtOnce && i + 1 == sent.size()) {
                break;
            }
            if (i == 0) {
                QTRY_VERIFY_WITH_TIMEOUT((output += helper.readAllStandardOutput()).contains("quitting\n"), 10000);
            }
            // Its event loop still answers.
            QCOMPARE(helper.write("still there?\n"), 13);
            QTRY_VERIFY2_WITH_TIMEOUT(
                (output += helper.readAllStandardOutput()).count("alive\n") == i + 1,
                qPrintable(QStringLiteral("ended by signal %1 after signal number %2")
                               .arg(helper.state() == QProcess::NotRunning ? helper.exitCode() : 0)
                               .arg(i + 1)),
                10000);
        }
        if (endsAtOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(helper.state(), QProcess::NotRunning, 10000);
            QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
            QCOMPARE(helper.exitCode(), sent.last());
        }
        // One quit, whatever came after the first signal.
        output += helper.readAllStandardOutput();
        QCOMPARE(output.count("quitting\n"), 1);
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
