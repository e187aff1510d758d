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
    // what they catch is a window that never shows or never comes back.
    void secondStartRaisesMinimisedWindow() {
        QProcess first;
        first.start(CLIENT_PATH, {});
        QVERIFY(first.waitForStarted());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = globalTestVisibleClientWindow(first)).isEmpty(), 60000);
        QVERIFY(QFile::exists(qzGetInstanceDir() + DEF_QZ_MAINWND_WAKEUP_NAME));

        globalTestXdotool({"windowminimize", window});
        QTRY_VERIFY_WITH_TIMEOUT(globalTestVisibleClientWindow(first).isEmpty(), 30000);

        QProcess second;
        second.start(CLIENT_PATH, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(globalTestVisibleClientWindow(first), window, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(globalTestXdotool({"getactivewindow"}), window, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceX11)
#include "tst_singleinstance_x11.moc"
