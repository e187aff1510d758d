// The real client program on a terminal: started, signed in through its window, connecting the account's
// cameras and showing one live, it writes nothing to its standard output and no debug or information line
// to its standard error; those lines go to its log files.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "ClientWindow.h"
#include "E2EClient.h"
#include "EndsWithTest.h"
#include "GlobalSetting.h"
#include "SimCameraProcess.h"
#include "SimService.h"

namespace {

QString ReadLog(const QString& strName) {
    QFile log(QDir(globalGetLogsDir()).filePath(strName));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

}  // namespace

class TestE2EQuietTerminal : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;

private slots:
    void startSignInAndLiveViewLeaveTheTerminalQuiet() {
        QVERIFY(m_sim.Start());
        // No advert after sign-in: its modal window would stand between the click and the camera list.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(30000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every message of Qt's own handler starts with its kind, so that a debug line is told from a warning.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}: %{message}"));
        client.setProcessEnvironment(env);
        globalEndWithTest(client);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(client, 60000);
        QVERIFY(!window.isEmpty());

        // Signed in as a user does it: the account, Return, the password, Return.
        globalTestXdotool({"windowactivate", "--sync", window});
        globalTestXdotool({"type", "--window", window, "--delay", "20", kSimEmail});
        globalTestXdotool({"key", "--window", window, "Return"});
        globalTestXdotool({"type", "--window", window, "--delay", "20", kSimPassword});
        globalTestXdotool({"key", "--window", window, "Return"});
        // What the client wrote to its standard error so far, and whether a step of the camera-state manager
        // has been written anywhere (to the terminal or to its log).
        QString errors;
        const auto written = [&](const char* szStep) {
            errors += QString::fromLocal8Bit(client.readAllStandardError());
            return errors.contains(QLatin1String(szStep)) ||
                   ReadLog(QStringLiteral("CameraPBaseAdapter.log")).contains(QLatin1String(szStep));
        };
        // The cameras of the account are connected.
        QTRY_VERIFY_WITH_TIMEOUT(written("CallPBConnectCamera"), 60000);
        // The main window alone on the screen; then a click on the first camera of the list (its place in the
        // window of the first start) opens its live view.
        QTRY_VERIFY_WITH_TIMEOUT(globalTestXdotool({"search", "--onlyvisible", "--pid",
                                                    QString::number(client.processId())})
                                         .split('\n', Qt::SkipEmptyParts)
                                         .size() == 1,
                                 60000);
        globalTestXdotool({"mousemove", "--window", window, "180", "222", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(written("CallPBStartVideo"), 60000);

        globalTestXdotool({"windowactivate", "--sync", window});
        globalTestXdotool({"key", "--clearmodifiers", "alt+F4"});
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished(5000);
        }
        const QByteArray output = client.readAllStandardOutput();
        QVERIFY2(output.isEmpty(), output.constData());
        errors += QString::fromLocal8Bit(client.readAllStandardError());
        const QRegularExpression debugLine(QStringLiteral("^(debug|info): .*$"),
                                           QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = debugLine.match(errors);
        QVERIFY2(!match.hasMatch(), qPrintable(match.captured(0)));
        // The lines are in the log instead.
        const QString log = ReadLog(QStringLiteral("CameraPBaseAdapter.log"));
        QVERIFY(log.contains(QLatin1String("CallPBConnectCamera")));
        QVERIFY(log.contains(QLatin1String("CallPBStartVideo")));
    }
};

QTEST_GUILESS_MAIN(TestE2EQuietTerminal)
#include "tst_e2e_quietterminal.moc"
