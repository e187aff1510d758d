// A second start of the client brings the running, minimised window back to the front (on a real X
// display with a window manager), in the test's runtime folder and in one too long to hold the wake-up
// socket's address.

#include <QDir>
#include <QProcess>
#include <QTest>

#include "ClientWindow.h"
#include "file/RunPlaces.h"
#include "SingleInstance.h"
#include "instance/QZSingleInstance.h"

class TestSingleInstanceX11 : public QObject {
    Q_OBJECT

    QByteArray m_runtime;

private slots:
    void initTestCase() { m_runtime = qgetenv("XDG_RUNTIME_DIR"); }
    void cleanup() {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        platform::decideRunPlacesAndEnvironment();
    }

    // The runtime folder, as the length of its path: 0 keeps the test's own.
    void secondStartRaisesMinimisedWindow_data() {
        QTest::addColumn<int>("runtimeLength");
        QTest::newRow("runtime folder of the session") << 0;
        // A local socket listens on a path of at most 106 bytes; the folder alone takes 120.
        QTest::newRow("runtime folder of 120 characters") << 120;
    }
    // The waits are bounded far above a start or a window manager's answer on a loaded machine (seconds):
    // what they catch is a window that never shows or never comes back. Each wait decides on the look that
    // saw the state it waits for: the window manager may hide a window for a moment as it takes it over.
    void secondStartRaisesMinimisedWindow() {
        QFETCH(int, runtimeLength);
        if (runtimeLength > 0) {
            // The client and this test both read the folder from the environment.
            QString runtime = QString::fromLocal8Bit(m_runtime) + QStringLiteral("/long-");
            runtime += QString(runtimeLength - runtime.size(), QLatin1Char('r'));
            QCOMPARE(runtime.size(), runtimeLength);
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            platform::decideRunPlacesAndEnvironment();
        }
        QProcess first;
        first.start(CLIENT_PATH, {});
        QVERIFY(first.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(first, 60000);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(qzWakeUpAddress(DEF_QZ_MAINWND_WAKEUP_NAME)), 30000);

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
