// The real client program, closed through the window manager while the analytics sink holds every
// reply back: the program still exits, its exit wait ended by its own timer with the close reports
// unanswered. An update offer that arrives during that wait, after the window has gone, reaches nothing:
// the program ends normally, without a crash report. The session's end (SIGTERM), a closed terminal (SIGHUP)
// and Ctrl-C (SIGINT) quit the program in order: it ends with code 0 after its close reports left (and reached
// the sink, unless the machine was too busy for them within the end's one short wait); a signal that the
// program was started to ignore (nohup, a shell's background job) stays ignored.
// Before its event loop runs, the session's end or a closed terminal ends the program as it ends any process.
// A system, session or accessibility bus that never answers, answers the authentication and then hangs, or refuses
// it and then hangs, holds none of it up, wherever the client finds it; the desktop's launcher of the accessibility
// bus that is only slow at every answer still gets the client onto the accessibility bus.

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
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

// Where the client finds the stand-in bus.
enum class BusNamed {
    SystemVariable,                // DBUS_SYSTEM_BUS_ADDRESS
    SessionVariable,               // DBUS_SESSION_BUS_ADDRESS
    SessionTcp,                    // DBUS_SESSION_BUS_ADDRESS, a TCP port
    SessionRuntimeFolder,          // no DBUS_SESSION_BUS_ADDRESS: the bus socket in XDG_RUNTIME_DIR
    AccessibilityVariable,         // AT_SPI_BUS_ADDRESS
    AccessibilityRootWindow,       // the X server's root window's AT_SPI_BUS
    AccessibilityLauncher,         // neither: org.a11y.Bus on the session bus, the screen reader on
    AccessibilityLauncherStopped,  // neither, and org.a11y.Bus on the session bus stopped
};

// The accessibility bus the X server's root window names (AT_SPI_BUS), where a desktop's accessibility bus launcher
// names its bus for the display's programs (one the run's session bus started may have done so): what a row finds
// there is put back as it was when the row's guard ends.
class CRootWindowBus {
public:
    CRootWindowBus() : m_strBefore(Named()) {}
    ~CRootWindowBus() { Name(m_strBefore); }
    CRootWindowBus(const CRootWindowBus&) = delete;
    CRootWindowBus& operator=(const CRootWindowBus&) = delete;

    // The bus the root window names; empty when it names none.
    static QString Named() {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-root", "-notype", "AT_SPI_BUS"});
        if (!xprop.waitForFinished(30000)) {
            return QString();
        }
        return QRegularExpression(QStringLiteral("^AT_SPI_BUS = \"(.*)\"$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(xprop.readAllStandardOutput()))
            .captured(1);
    }

    // Names the bus on the root window; none for an empty address.
    static bool Name(const QString& strAddress) {
        return QProcess::execute(QStringLiteral("xprop"), strAddress.isEmpty()
                                                              ? QStringList{"-root", "-remove", "AT_SPI_BUS"}
                                                              : QStringList{"-root", "-f", "AT_SPI_BUS", "8s", "-set",
                                                                            "AT_SPI_BUS", strAddress}) == 0;
    }

private:
    const QString m_strBefore;
};

class TestE2EAnalyticsExit : public QObject {
    Q_OBJECT

    CSimService m_sim;

    // Listens where the bus is looked for as the row names it (in the folder, or on a loopback port), and
    // starts the client, its termination signals at their default actions: the stand-in takes the client's
    // connection and answers as far as its step. bAccessible: the client's widgets on the accessibility bus
    // whether or not a screen reader runs; otherwise as org.a11y.Bus says. pA11y: org.a11y.Bus on the session bus,
    // for the rows where it names the bus. The bus's address, as the client logs it; empty when either does not
    // start.
    static QString StartWithSilentBus(QProcess& client, CStandInBus& silentBus, CStandInTcpBus& tcpBus,
                                      const QTemporaryDir& dir, BusNamed eNamed, bool bAccessible = false,
                                      CStandInA11yService* pA11y = nullptr, CPrivateBus* pSessionBus = nullptr) {
        if (!dir.isValid()) {
            return QString();
        }
        QString strAddress;
        if (eNamed == BusNamed::SessionTcp) {
            if (!tcpBus.Listen()) {
                return QString();
            }
            strAddress = tcpBus.Address();
        } else {
            if (!silentBus.listen(dir.filePath(QStringLiteral("bus")))) {
                return QString();
            }
            strAddress = "unix:path=" + silentBus.fullServerName();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        switch (eNamed) {
        case BusNamed::SystemVariable:
            env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), strAddress);
            break;
        case BusNamed::SessionVariable:
        case BusNamed::SessionTcp:
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), strAddress);
            break;
        case BusNamed::SessionRuntimeFolder:
            // A program started where the variable was not passed on, in a systemd user session.
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
            break;
        case BusNamed::AccessibilityVariable:
            env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), strAddress);
            break;
        case BusNamed::AccessibilityRootWindow:
            // As the desktop's accessibility bus launcher names its bus for programs run as another user.
            if (!CRootWindowBus::Name(strAddress)) {
                return QString();
            }
            break;
        case BusNamed::AccessibilityLauncher:
        case BusNamed::AccessibilityLauncherStopped:
            // On a session bus of the row's own: the clients of other suites, which share the run's session
            // bus, would ask this org.a11y.Bus too.
            env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
            if (!pA11y || !pSessionBus || !pSessionBus->Start() || !pA11y->Start(pSessionBus->Address(), strAddress)) {
                return QString();
            }
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), pSessionBus->Address());
            break;
        }
        // The row says it, whatever the environment the suite was started in says: with the variable, Qt's
        // accessibility (and the client's look ahead of it) does not ask org.a11y.Bus whether accessibility is on.
        if (bAccessible) {
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        } else {
            env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        }
        return StartClient(client, env) ? strAddress : QString();
    }

    // Starts the client in the environment, the session's end and a closed terminal at their default actions.
    static bool StartClient(QProcess& client, const QProcessEnvironment& env) {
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
        // No update offered unless the test offers one.
        QVERIFY(m_sim.SetSection("update", QJsonObject()));
    }

    void closeWithUnansweredReports() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"delay_ms", 60000}}));

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        globalEndWithTest(client);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs());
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
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/us/vmanager/upgrade/pc"},
                        {"delay_ms", 60000},
                        {"release_on", QJsonObject{{"path", "/analytics/us/info.gif"}, {"query", "AppExit"}}}}));
        const QDir dumps(globalGetTempDir(), QStringLiteral("*.dmp"));
        const QStringList listDumpsBefore = dumps.entryList(QDir::Files);

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        globalEndWithTest(client);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs());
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
        QFile log(QDir(globalGetLogsDir()).filePath(QStringLiteral("Network.log")));
        const qint64 llLogBefore = log.size();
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
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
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
        // The exit report left as the window closed. It gets no wait of its own: the program's end waits one
        // short period for the analytics' close reports, which ends early once their last reply is in, and
        // the exit report's reply comes within that wait or not at all. On a machine too busy for the report
        // to reach the sink in time, the client's log says that the wait ended (by its timer, or by the close
        // reports' last reply while the exit report was still on its way). What the client did is checked,
        // not the machine's speed; the exit report's arrival at an ordinary close is tst_e2e_analytics_mgr's.
        if (reports("AppExit") != 1) {
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.seek(llLogBefore));
            const QString strRun = QString::fromUtf8(log.readAll());
            QVERIFY2(strRun.contains(QLatin1String("exit wait ended by")), qPrintable(strRun.right(2000)));
            QCOMPARE(reports("AppExit"), 0);
        }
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
        CStandInTcpBus unused(BusStep::None);
        QProcess client;
        QVERIFY(!StartWithSilentBus(client, silentBus, unused, dir, BusNamed::SessionVariable).isEmpty());
        // Taken and kept open; nothing is ever written to it.
        QTRY_VERIFY_WITH_TIMEOUT(silentBus.Connections() > 0, globalTestClientStartLimitMs());

        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY2(client.waitForFinished(30000), "the client still runs");
        QCOMPARE(client.exitStatus(), QProcess::CrashExit);
        QCOMPARE(client.exitCode(), signal);
    }

    // A bus that takes the connection and never answers, answers the authentication and then never answers (as a
    // hung bus daemon does), or refuses the authentication and then never answers, holds nothing of the client up:
    // the client asks it once on a connection of its own, as far as the bus's Hello, and leaves it alone; nothing
    // of Qt's connects to it and waits for its answer (25 s for Hello, without end for the authentication). So for
    // the session bus the D-Bus library finds by itself (no variable: the user session's bus in the runtime folder),
    // one over TCP, and the accessibility bus that Qt's accessibility joins as the first widget gets its accessible
    // text (named by its variable or the X server's root window, or else by org.a11y.Bus on the session bus, which
    // Qt's accessibility asks from the GUI thread whether accessibility is on, and where its bus is: a stopped one
    // holds the window as a hung bus does). The window comes, and the session's end closes
    // it and ends the program in order with code 0 within 10 s (its end waits for the bus's answer no longer than
    // that); the client notes what the bus did. A user whose desktop session bus or accessibility bus hangs still
    // gets the window, without a screen reader for this run. A system bus that answers Hello and then hangs
    // (logind's name never looked up) holds neither the window nor the program's end: the client listens to it on a
    // connection of its own, off Qt's one bus thread, whose every wait the GUI thread's D-Bus calls share.
    void silentBus_data() {
        QTest::addColumn<BusNamed>("named");
        QTest::addColumn<BusStep>("step");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<QString>("logged");  // %1: the bus's address
        QTest::addColumn<int>("connections");
        const QString strSilent =
            QStringLiteral("(%1) took the connection and did not answer its authentication within 5000 ms: ");
        const QString strHung =
            QStringLiteral("(%1) answered the authentication, then did not answer Hello within 5000 ms: ");
        const QString strRefused = QStringLiteral(
            "(%1) refused the authentication (REJECTED EXTERNAL DBUS_COOKIE_SHA1 "
            "ANONYMOUS), then did not answer the next authentication within "
            "5000 ms: ");
        const QString strSystem = QStringLiteral("the system bus ");
        const QString strSession = QStringLiteral("the session bus ");
        const QString strAccessibility = QStringLiteral("the accessibility bus ");
        QTest::newRow("system bus") << BusNamed::SystemVariable << BusStep::None << false << strSystem + strSilent << 1;
        QTest::newRow("system bus, hung after the authentication")
            << BusNamed::SystemVariable << BusStep::Authentication << false << strSystem + strHung << 1;
        QTest::newRow("system bus, refuses the authentication and then is silent")
            << BusNamed::SystemVariable << BusStep::RejectThenSilent << false << strSystem + strRefused << 1;
        // Hung after it answered the client's look: the client's own connection to it is refused in time.
        QTest::newRow("system bus, hung after it answered, accessibility on")
            << BusNamed::SystemVariable << BusStep::HelloOnce << true
            << strSystem + QStringLiteral("(%1) answered, then could not be joined (") << 2;
        QTest::newRow("session bus") << BusNamed::SessionVariable << BusStep::None << false << strSession + strSilent
                                     << 1;
        QTest::newRow("session bus, hung after the authentication")
            << BusNamed::SessionVariable << BusStep::Authentication << false << strSession + strHung << 1;
        QTest::newRow("session bus, accessibility on")
            << BusNamed::SessionVariable << BusStep::None << true << strSession + strSilent << 1;
        QTest::newRow("session bus hung after the authentication, accessibility on")
            << BusNamed::SessionVariable << BusStep::Authentication << true << strSession + strHung << 1;
        QTest::newRow("session bus, refuses the authentication and then is silent")
            << BusNamed::SessionVariable << BusStep::RejectThenSilent << false << strSession + strRefused << 1;
        QTest::newRow("session bus in the runtime folder, no variable, hung after the authentication")
            << BusNamed::SessionRuntimeFolder << BusStep::Authentication << false << strSession + strHung << 1;
        QTest::newRow("session bus in the runtime folder, no variable, stopped")
            << BusNamed::SessionRuntimeFolder << BusStep::None << false << strSession + strSilent << 1;
        QTest::newRow("session bus over TCP, hung after the authentication")
            << BusNamed::SessionTcp << BusStep::Authentication << false << strSession + strHung << 1;
        QTest::newRow("accessibility bus, hung after the authentication")
            << BusNamed::AccessibilityVariable << BusStep::Authentication << false << strAccessibility + strHung << 1;
        QTest::newRow("accessibility bus, stopped")
            << BusNamed::AccessibilityVariable << BusStep::None << false << strAccessibility + strSilent << 1;
        QTest::newRow("accessibility bus on the root window, hung after the authentication")
            << BusNamed::AccessibilityRootWindow << BusStep::Authentication << false << strAccessibility + strHung << 1;
        QTest::newRow("accessibility bus on the root window, stopped")
            << BusNamed::AccessibilityRootWindow << BusStep::None << false << strAccessibility + strSilent << 1;
        QTest::newRow("accessibility bus named by org.a11y.Bus, hung after the authentication")
            << BusNamed::AccessibilityLauncher << BusStep::Authentication << false
            << strAccessibility + QStringLiteral("(%1) answered the authentication, then did not answer Hello within ")
            << 1;
        QTest::newRow("accessibility bus named by org.a11y.Bus, stopped")
            << BusNamed::AccessibilityLauncher << BusStep::None << false
            << strAccessibility +
                   QStringLiteral("(%1) took the connection and did not answer its authentication within ")
            << 1;
        QTest::newRow("org.a11y.Bus stopped")
            << BusNamed::AccessibilityLauncherStopped << BusStep::None << false
            << strAccessibility + QStringLiteral(
                                      "(named by org.a11y.Bus on the session bus) could not be found: "
                                      "org.a11y.Bus did not say whether accessibility is on within "
                                      "5000 ms: ")
            << 0;
    }
    void silentBus() {
        QFETCH(BusNamed, named);
        QFETCH(BusStep, step);
        QFETCH(bool, accessible);
        QFETCH(QString, logged);
        QFETCH(int, connections);
        QTemporaryDir dir;
        CStandInBus silentBus(step);
        CStandInTcpBus tcpBus(step);
        const auto taken = [&] { return silentBus.Connections() + tcpBus.Connections(); };
        // The root window names no bus but where the row names one there; what it named is put back at the end.
        const CRootWindowBus rootWindow;
        QVERIFY(CRootWindowBus::Name(QString()));
        // This row's lines of the log: those after its start.
        const QString strLogPath = QDir(globalGetLogsDir()).filePath(QLatin1String(qzlog::kClientLogName));
        const qint64 iLogBefore = QFileInfo(strLogPath).size();
        const auto rowsLog = [&strLogPath, iLogBefore] {
            QFile log(strLogPath);
            if (!log.open(QIODevice::ReadOnly) || !log.seek(log.size() >= iLogBefore ? iLogBefore : 0)) {
                return QString();
            }
            return QString::fromUtf8(log.readAll());
        };
        CPrivateBus sessionBus;
        CStandInA11yService a11y(named == BusNamed::AccessibilityLauncherStopped ? A11yStep::Stopped
                                                                                 : A11yStep::ScreenReader);
        QProcess client;
        const QString strAddress =
            StartWithSilentBus(client, silentBus, tcpBus, dir, named, accessible, &a11y, &sessionBus);
        QVERIFY(!strAddress.isEmpty());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        // Taken and kept open; the client notes what the bus did (the system bus's look ends in its own time).
        QTRY_VERIFY_WITH_TIMEOUT(taken() >= connections, globalTestClientStartLimitMs());
        // What a bus named by no address did is logged without one.
        const QString strLogged = logged.contains(QLatin1String("%1")) ? logged.arg(strAddress) : logged;
        QTRY_VERIFY2_WITH_TIMEOUT(rowsLog().contains(strLogged), qPrintable(rowsLog().right(3000)), 30000);

        QCOMPARE(::kill(pid_t(client.processId()), SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 10000);
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        // Every connection the ended client made is taken: its own look (and for a bus that answered, its own
        // connection), and nothing more.
        bool bNoneWaiting = false;
        while (silentBus.isListening() && !bNoneWaiting) {
            silentBus.waitForNewConnection(0, &bNoneWaiting);
        }
        bNoneWaiting = false;
        while (tcpBus.isListening() && !bNoneWaiting) {
            tcpBus.waitForNewConnection(0, &bNoneWaiting);
        }
        QCOMPARE(taken(), connections);
        const QString strLog = rowsLog();
        QVERIFY2(!strLog.contains(QStringLiteral("still at work")), qPrintable(strLog.right(3000)));
    }

    // Where org.a11y.Bus on the session bus names an accessibility bus that works (the desktop of a screen
    // reader's user, whose variable and root window name none), the client's accessibility joins that bus, and
    // the session's end still ends the program in order; so too where org.a11y.Bus takes its time over every
    // answer, as on a busy machine at login.
    void accessibilityBusNamedByOrgA11yBusJoined_data() {
        QTest::addColumn<int>("answerMs");  // how long org.a11y.Bus takes to answer each call
        QTest::newRow("answering at once") << 0;
        QTest::newRow("answering every call after 3.5 s") << 3500;
    }
    void accessibilityBusNamedByOrgA11yBusJoined() {
        QFETCH(int, answerMs);
        if (CPrivateBus::Program().isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        CPrivateBus daemon;
        QVERIFY(daemon.Start());
        const QString strA11yBus = daemon.Address();
        // The client's session bus is the function's own, so that no client of another suite joins this
        // accessibility bus through it.
        CPrivateBus sessionBus;
        QVERIFY(sessionBus.Start());
        CStandInA11yService a11y(A11yStep::ScreenReader, answerMs);
        QVERIFY(a11y.Start(sessionBus.Address(), strA11yBus));
        // Neither names the bus elsewhere: the root window names none for the row (what it named is put back).
        const CRootWindowBus rootWindow;
        QVERIFY(CRootWindowBus::Name(QString()));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        // Asked whether accessibility is on, whatever the suite's environment says.
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus.Address());
        QProcess client;
        QVERIFY(StartClient(client, env));
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        QDBusConnection observer = QDBusConnection::connectToBus(strA11yBus, QStringLiteral("a11y bus observer"));
        const auto disconnected =
            qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("a11y bus observer")); });
        const auto clientOnTheBus = [&] {
            for (const QString& strName : observer.interface()->registeredServiceNames().value()) {
                if (strName.startsWith(u':') &&
                    observer.interface()->servicePid(strName).value() == uint(client.processId())) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(clientOnTheBus(), 30000);

        QCOMPARE(::kill(pid_t(client.processId()), SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 10000);
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2EAnalyticsExit)
#include "tst_e2e_analytics_exit.moc"
