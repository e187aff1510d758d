// The real client program, closed through the window manager while the analytics sink holds every
// reply back: the program still exits, its exit wait ended by its own timer with the close reports
// unanswered. An update offer that arrives during that wait, after the window has gone, reaches nothing:
// the program ends normally, without a crash report. The session's end (SIGTERM), a closed terminal (SIGHUP)
// and Ctrl-C (SIGINT) quit the program in order: it ends with code 0 after its close reports reached the
// sink; a signal that the program was started to ignore (nohup, a shell's background job) stays ignored.
// Before its event loop runs, the session's end or a closed terminal ends the program as it ends any process.
// A system or session bus that never answers, or answers the authentication and then hangs, holds none of it up.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "ClientWindow.h"
#include "EndsWithTest.h"
#include "GlobalSetting.h"
#include "ProcessSignals.h"
#include "SimService.h"
#include "StandInBus.h"
#include "log/QZLog.h"

class TestE2EAnalyticsExit : public QObject {
    Q_OBJECT

    CSimService m_sim;

    // Listens in the folder where the bus of that environment variable is looked for, and starts the client
    // with it, its termination signals at their default actions: the socket takes the client's connection and
    // answers as far as its step. bAccessible: the client's widgets on the accessibility bus whether or not a
    // screen reader runs. False when either does not start.
    static bool StartWithSilentBus(QProcess& client, CStandInBus& silentBus, const QTemporaryDir& dir,
                                   const char* szVariable, bool bAccessible = false) {
        if (!dir.isValid() || !silentBus.listen(dir.filePath(QStringLiteral("bus")))) {
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(szVariable), "unix:path=" + silentBus.fullServerName());
        if (bAccessible) {
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        }
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.setProcessEnvironment(env);
        globalEndWithTest(client, [] {
            for (int iSignal : {SIGTERM, SIGHUP}) {
                ::signal(iSignal, SIG_DFL);
            }
        });
        client.start(CLIENT_PATH, {});
        return client.waitForStarted();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(30000).isEmpty());
    }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
    }

    void closeWithUnansweredReports() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"delay_ms", 60000}}));

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        globalEndWithTest(client);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(client, 60000);
        QVERIFY(!window.isEmpty());

        globalTestXdotool({"windowactivate", "--sync", window});
        globalTestXdotool({"key", "--clearmodifiers", "alt+F4"});
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);

        // The close reports (run time, sign-in page time) reached the sink, whose replies never came.
        QFile log(QDir(globalGetLogsDir()).filePath(QStringLiteral("Network.log")));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QString strLog = QString::fromUtf8(log.readAll());
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("exit wait ended by its timer after (\\d+) ms, (\\d+) request"))
                .match(strLog);
        QVERIFY2(match.hasMatch(), qPrintable(strLog.right(2000)));
        QCOMPARE(match.captured(2).toInt(), 2);
        // Bounded by its one timer period, far from the sink's 60 s delay.
        QVERIFY(match.captured(1).toInt() < 30000);
        QVERIFY(!strLog.contains(QStringLiteral("info.gif")));
    }

    void updateOfferDuringTheExitWait() {
        QVERIFY(m_sim.SetSection("update", QJsonObject{{"needUpdate", "true"},
                                                       {"forceUpdate", "false"},
                                                       {"message", "Faster video"},
                                                       {"installer", "INSTALLER"}}));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"delay_ms", 60000}}));
        // The offer is held until the close reports reach the sink: it arrives while the program waits for
        // their replies, its window already gone.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/vmanager/upgrade/pc"},
                                         {"delay_ms", 60000},
                                         {"release_on", QJsonObject{{"path", "/analytics/us/info.gif"},
                                                                    {"query", "AppExit"}}}}));
        const QDir dumps(globalGetTempDir(), QStringLiteral("*.dmp"));
        const QStringList listDumpsBefore = dumps.entryList(QDir::Files);

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        globalEndWithTest(client);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(client, 60000);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(QStringLiteral("/us/vmanager/upgrade/pc")).size(), 1, 30000);

        globalTestXdotool({"windowactivate", "--sync", window});
        globalTestXdotool({"key", "--clearmodifiers", "alt+F4"});
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        QCOMPARE(QDir(globalGetTempDir(), QStringLiteral("*.dmp")).entryList(QDir::Files), listDumpsBefore);
    }

    // Each row sends its signals one after another once the window is up; a signal the client was started
    // with ignored (nohup, or Ctrl-C for a background job of a shell) stays ignored: the client keeps its
    // window, and the session's end then quits it.
    void terminationSignalQuitsInOrder_data() {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<int>("ignoredAtStart");  // 0: none
        QTest::newRow("session end") << QList<int>{SIGTERM} << 0;
        QTest::newRow("terminal closed") << QList<int>{SIGHUP} << 0;
        QTest::newRow("Ctrl-C") << QList<int>{SIGINT} << 0;
        QTest::newRow("terminal closed, then session end") << QList<int>{SIGHUP, SIGTERM} << 0;
        QTest::newRow("terminal closed under nohup") << QList<int>{SIGHUP, SIGTERM} << int(SIGHUP);
        QTest::newRow("session end under nohup") << QList<int>{SIGTERM} << int(SIGHUP);
        QTest::newRow("Ctrl-C to a background job") << QList<int>{SIGINT, SIGTERM} << int(SIGINT);
    }
    void terminationSignalQuitsInOrder() {
        QFETCH(QList<int>, sent);
        QFETCH(int, ignoredAtStart);
        const auto reports = [this](const char* szName) {
            int iCount = 0;
            for (const QJsonValue& request : m_sim.Requests(QStringLiteral("/analytics/us/info.gif"))) {
                iCount += request.toObject().value(QStringLiteral("query")).toString().contains(szName) ? 1 : 0;
            }
            return iCount;
        };
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        // The termination signals at their default actions, but the one the row ignores.
        globalEndWithTest(client, [ignoredAtStart] {
            for (int iSignal : {SIGTERM, SIGHUP, SIGINT}) {
                ::signal(iSignal, iSignal == ignoredAtStart ? SIG_IGN : SIG_DFL);
            }
        });
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
        // The run time counts from the launch's report.
        QTRY_COMPARE_WITH_TIMEOUT(reports("AppLaunch"), 1, 30000);

        for (int iSignal : sent) {
            QCOMPARE(::kill(pid_t(client.processId()), iSignal), 0);
            if (iSignal == ignoredAtStart) {
                // Still ignored, so discarded as it was sent: the client keeps its window (which a window
                // manager may hide for a moment).
                QVERIFY(globalProcessSignalMask(client.processId(), "SigIgn") & globalSignalBit(iSignal));
                QCOMPARE(client.state(), QProcess::Running);
                QVERIFY(!globalTestWaitVisibleClientWindow(client, 10000).isEmpty());
            }
        }
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        QCOMPARE(reports("AppExit"), 1);
    }

    // A start that waits before its event loop runs (here for a session bus that takes the connection and
    // never answers, until the bus counts as silent) still ends on the session's end or a closed terminal, as
    // the signal's default action ends a process.
    void stuckStartEndsOnSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("session end") << int(SIGTERM);
        QTest::newRow("terminal closed") << int(SIGHUP);
    }
    void stuckStartEndsOnSignal() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        CStandInBus silentBus(BusStep::None);
        QProcess client;
        QVERIFY(StartWithSilentBus(client, silentBus, dir, "DBUS_SESSION_BUS_ADDRESS"));
        // Taken and kept open; nothing is ever written to it.
        QTRY_VERIFY_WITH_TIMEOUT(silentBus.Connections() > 0, 60000);

        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY2(client.waitForFinished(30000), "the client still runs");
        QCOMPARE(client.exitStatus(), QProcess::CrashExit);
        QCOMPARE(client.exitCode(), signal);
    }

    // A bus that takes the connection and never answers, or answers the authentication and then never answers
    // (as a hung bus daemon does), holds nothing of the client up: the client asks it once on a connection of its
    // own, as far as the bus's Hello, and leaves it alone; nothing of Qt's connects to it and waits for its
    // answer (25 s for Hello). The window comes, and the session's end closes it and ends the program in order
    // with code 0 within 10 s (its end waits for the bus's answer no longer than that); the client notes what
    // the bus did. A user whose desktop session bus hangs still gets the window, without a screen reader for
    // this run.
    void silentBus_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<BusStep>("step");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<QString>("logged");  // %1: the bus's socket
        const QString strSilent =
            QStringLiteral("(unix:path=%1) took the connection and did not answer its authentication within 5000 ms: ");
        const QString strHung =
            QStringLiteral("(unix:path=%1) answered the authentication, then did not answer Hello within 5000 ms: ");
        const QByteArray system("DBUS_SYSTEM_BUS_ADDRESS");
        const QByteArray session("DBUS_SESSION_BUS_ADDRESS");
        QTest::newRow("system bus") << system << BusStep::None << false << "the system bus " + strSilent;
        QTest::newRow("system bus, hung after the authentication")
            << system << BusStep::Authentication << false << "the system bus " + strHung;
        QTest::newRow("session bus") << session << BusStep::None << false << "the session bus " + strSilent;
        QTest::newRow("session bus, hung after the authentication")
            << session << BusStep::Authentication << false << "the session bus " + strHung;
        QTest::newRow("session bus, accessibility on")
            << session << BusStep::None << true << "the session bus " + strSilent;
        QTest::newRow("session bus hung after the authentication, accessibility on")
            << session << BusStep::Authentication << true << "the session bus " + strHung;
    }
    void silentBus() {
        QFETCH(QByteArray, variable);
        QFETCH(BusStep, step);
        QFETCH(bool, accessible);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        CStandInBus silentBus(step);
        QProcess client;
        QVERIFY(StartWithSilentBus(client, silentBus, dir, variable.constData(), accessible));
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
        // Taken and kept open.
        QTRY_VERIFY_WITH_TIMEOUT(silentBus.Connections() > 0, 60000);

        QCOMPARE(::kill(pid_t(client.processId()), SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 10000);
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        // Every connection the ended client made is taken: its own look, and nothing more.
        bool bNoneWaiting = false;
        while (!bNoneWaiting) {
            silentBus.waitForNewConnection(0, &bNoneWaiting);
        }
        QCOMPARE(silentBus.Connections(), 1);
        QFile log(QDir(globalGetLogsDir()).filePath(QLatin1String(qzlog::kClientLogName)));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString strLog = QString::fromUtf8(log.readAll());
        QVERIFY2(strLog.contains(logged.arg(silentBus.fullServerName())), qPrintable(strLog.right(3000)));
    }
};

QTEST_GUILESS_MAIN(TestE2EAnalyticsExit)
#include "tst_e2e_analytics_exit.moc"
