// The real client program, closed through the window manager while the analytics sink holds every
// reply back: the program still exits, its exit wait ended by its own timer with the close reports
// unanswered. An update offer that arrives during that wait, after the window has gone, reaches nothing:
// the program ends normally, without a crash report. The session's end (SIGTERM) and a closed terminal
// (SIGHUP) quit the program in order: it ends with code 0 after its close reports reached the sink.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include "ClientWindow.h"
#include "GlobalSetting.h"
#include "SimService.h"

class TestE2EAnalyticsExit : public QObject {
    Q_OBJECT

    CSimService m_sim;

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

    void terminationSignalQuitsInOrder_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("session end") << int(SIGTERM);
        QTest::newRow("terminal closed") << int(SIGHUP);
    }
    void terminationSignalQuitsInOrder() {
        QFETCH(int, signal);
        const auto reports = [this](const char* szName) {
            int iCount = 0;
            for (const QJsonValue& request : m_sim.Requests(QStringLiteral("/analytics/us/info.gif"))) {
                iCount += request.toObject().value(QStringLiteral("query")).toString().contains(szName) ? 1 : 0;
            }
            return iCount;
        };
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
        // The run time counts from the launch's report.
        QTRY_COMPARE_WITH_TIMEOUT(reports("AppLaunch"), 1, 30000);

        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        QCOMPARE(reports("AppExit"), 1);
    }
};

QTEST_GUILESS_MAIN(TestE2EAnalyticsExit)
#include "tst_e2e_analytics_exit.moc"
