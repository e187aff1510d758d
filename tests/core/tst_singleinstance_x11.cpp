// A second start of the client brings the running, minimised window back to the front (on a real X
// display with a window manager).

#include <QProcess>
#include <QTest>

#include "ClientWindow.h"
#include "SingleInstance.h"
#include "instance/QZSingleInstance.h"

class TestSingleInstanceX11 : public QObject {
    Q_OBJECT

private slots:
    // The waits are bounded far above a start or a window manager's answer on a loaded machine (seconds):
    // what they catch is a window that never shows or never comes back. Each wait decides on the look that
    // saw the state it waits for: the window manager may hide a window for a moment as it takes it over.
    void secondStartRaisesMinimisedWindow() {
        QProcess first;
        first.start(CLIENT_PATH, {});
        QVERIFY(first.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(first, 60000);
        QVERIFY(!window.isEmpty());
        QVERIFY(QFile::exists(qzGetInstanceDir() + DEF_QZ_MAINWND_WAKEUP_NAME));

        globalTestXdotool({"windowminimize", window});
        QVERIFY(QTest::qWaitFor([&] { return globalTestVisibleClientWindow(first).isEmpty(); }, 30000));

        QProcess second;
        second.start(CLIENT_PATH, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QCOMPARE(globalTestWaitVisibleClientWindow(first, 30000), window);
        QString active;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         active = globalTestXdotool({"getactivewindow"});
                         return active == window;
                     },
                     30000),
                 qPrintable(QString("active window %1, the client's %2").arg(active, window)));
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceX11)
#include "tst_singleinstance_x11.moc"
