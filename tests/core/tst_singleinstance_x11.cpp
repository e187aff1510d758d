// A second start of the client brings the running, minimised window back to the front (on a real X
// display with a window manager).

#include <QProcess>
#include <QTest>

#include "SingleInstance.h"
#include "instance/QZSingleInstance.h"

namespace {

QString Xdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start("xdotool", args);
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

QString VisibleClientWindow(const QProcess& client) {
    return Xdotool({"search", "--onlyvisible", "--pid", QString::number(client.processId()), "--name",
                    "^Nimbo Home Camera$"})
        .section('\n', 0, 0);
}

}  // namespace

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
        QTRY_VERIFY_WITH_TIMEOUT(!(window = VisibleClientWindow(first)).isEmpty(), 60000);
        QVERIFY(QFile::exists(qzGetInstanceDir() + DEF_QZ_MAINWND_WAKEUP_NAME));

        Xdotool({"windowminimize", window});
        QTRY_VERIFY_WITH_TIMEOUT(VisibleClientWindow(first).isEmpty(), 30000);

        QProcess second;
        second.start(CLIENT_PATH, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(VisibleClientWindow(first), window, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Xdotool({"getactivewindow"}), window, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceX11)
#include "tst_singleinstance_x11.moc"
