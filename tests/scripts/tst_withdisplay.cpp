// scripts/with-display, as a developer interrupts it: whatever signals come while it ends its command, it
// still ends the display, the window manager and the bus it started.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "BusSocket.h"
#include "MarkedProcesses.h"

class TestWithDisplay : public QObject {
    Q_OBJECT

private slots:
    void secondSignalWhileEnding_data() {
        QTest::addColumn<int>("iFirst");
        QTest::addColumn<int>("iSecond");
        QTest::newRow("Ctrl-C twice") << int(SIGINT) << int(SIGINT);
        QTest::newRow("SIGTERM twice") << int(SIGTERM) << int(SIGTERM);
        QTest::newRow("terminal closed, then SIGTERM") << int(SIGHUP) << int(SIGTERM);
    }

    // The command holds on after with-display has asked it to end, until the second signal has been sent: that
    // signal reaches the script while it is ending what it started.
    void secondSignalWhileEnding() {
        QFETCH(int, iFirst);
        QFETCH(int, iSecond);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString strStarted = dir.filePath("started");
        const QString strAsked = dir.filePath("asked");
        const QString strGo = dir.filePath("go");
        const QByteArray mark = "TST_WITHDISPLAY_RUN=" + QByteArray::number(QRandomGenerator::global()->generate64());

        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TST_WITHDISPLAY_RUN", QString::fromLatin1(mark.mid(mark.indexOf('=') + 1)));
        script.setProcessEnvironment(env);
        script.setProgram(QStringLiteral(SOURCE_DIR "/scripts/with-display"));
        script.setArguments({"sh", "-c",
                             "trap 'touch \"$2\"; until [ -e \"$3\" ]; do sleep 0.1; done; exit 0' TERM; "
                             "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$1.part\" && mv \"$1.part\" \"$1\"; "
                             "while :; do sleep 0.1; done",
                             "sh", strStarted, strAsked, strGo});
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start();
        QVERIFY(script.waitForStarted());

        QString strBus;
        // What a failing row left running is ended as the script would have ended it, so that it removes its own
        // socket files (a display's number is taken again at once by another server: never remove its files by
        // name); a bus daemon that has to be killed has its socket file removed here.
        auto cleanup = qScopeGuard([&] {
            if (script.state() != QProcess::NotRunning) {
                script.kill();
                script.waitForFinished();
            }
            const auto end = [&](int iSignal) {
                for (const QString& strProcess : globalMarkedProcesses(mark)) {
                    ::kill(pid_t(strProcess.section(' ', 0, 0).toLongLong()), iSignal);
                }
            };
            end(SIGTERM);
            if (!QTest::qWaitFor([&] { return globalMarkedProcesses(mark).isEmpty(); }, 10000)) {
                end(SIGKILL);
                globalTestRemoveBusSocketFile(strBus);
            }
        });

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(strStarted) || script.state() == QProcess::NotRunning, 120000);
        QFile started(strStarted);
        QVERIFY2(started.open(QIODevice::ReadOnly), "with-display did not start the command");
        strBus = QString::fromLatin1(started.readAll().trimmed());
        const QString strBusSocket = strBus.section("path=", 1).section(',', 0, 0);
        QVERIFY2(QFileInfo::exists(strBusSocket), qPrintable(strBus));

        QCOMPARE(::kill(pid_t(script.processId()), iFirst), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(strAsked), 30000);
        QCOMPARE(::kill(pid_t(script.processId()), iSecond), 0);
        QFile go(strGo);
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();

        QVERIFY2(script.waitForFinished(60000), "with-display did not end");
        QVERIFY2(globalMarkedProcesses(mark).isEmpty(),
                 qPrintable("left running:\n" + globalMarkedProcesses(mark).join('\n')));
        QVERIFY2(!QFileInfo::exists(strBusSocket), qPrintable(strBusSocket + " left behind"));
    }
};

QTEST_GUILESS_MAIN(TestWithDisplay)
#include "tst_withdisplay.moc"
