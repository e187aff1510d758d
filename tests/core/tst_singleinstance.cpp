// One client per user: the private instance folder, the lock, the wake-up socket, and whole client
// processes started twice.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SingleInstance.h"
#include "TestFiles.h"
#include "instance/QZSingleInstance.h"

namespace {

QString SocketPath() {
    return qzWakeUpAddress(DEF_QZ_MAINWND_WAKEUP_NAME);
}

// Sends raw bytes to the wake-up socket.
void SendBytes(const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    QVERIFY(socket.waitForConnected(10000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(10000));
    socket.disconnectFromServer();
}

}  // namespace

// The waits for a client to start or end are bounded far above a start on a loaded machine (seconds):
// what they catch is a client that never gets there.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void instanceFolderIsPrivate() {
        const QString dir = qzGetInstanceDir();
        QVERIFY(!dir.isEmpty());
        QCOMPARE(testFileMode(dir), 0700);
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        QCOMPARE(qzGetInstanceDir(), dir);
        QCOMPARE(testFileMode(dir), 0700);
    }

    // A symbolic link planted in place of the folder is not followed: the client runs without the lock.
    void plantedLinkIsRefused() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString dir = runtime + "/NimboLumadeskIntl";
        const QString moved = runtime + "/moved";
        QVERIFY(QDir().rename(dir, moved));
        QVERIFY(QFile::link(moved, dir));
        QVERIFY(qzGetInstanceDir().isEmpty());
        CQZSingleInstanceLock lock("planted");
        QCOMPARE(lock.TryLock(), CQZSingleInstanceLock::enum_lock_unavailable);
        QVERIFY(QFile::remove(dir));
        QVERIFY(QDir().rename(moved, dir));
        QVERIFY(!qzGetInstanceDir().isEmpty());
    }

    void lockIsHeldOnce() {
        CQZSingleInstanceLock first("lock-test");
        CQZSingleInstanceLock second("lock-test");
        QCOMPARE(first.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);
        QCOMPARE(first.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);
        QCOMPARE(second.TryLock(), CQZSingleInstanceLock::enum_lock_held_elsewhere);
    }

    void wakeUpServerAcceptsOnlyWake() {
        CQZWakeUpServer server;
        QVERIFY(server.Listen(DEF_QZ_MAINWND_WAKEUP_NAME));
        QSignalSpy woken(&server, &CQZWakeUpServer::signal_wakeUp);
        SendBytes("sleep");
        SendBytes("wake up now");
        SendBytes("wa");
        QVERIFY(qzSendWakeUp(DEF_QZ_MAINWND_WAKEUP_NAME, 1000));
        QVERIFY(woken.wait(5000));
        // Connections are served in order: the refused ones came first.
        QCOMPARE(woken.count(), 1);
    }

    // A second start wakes the first whatever the runtime folder's length: past what a socket's address
    // holds, the socket lies in a private folder of the user, apart for each runtime folder. The lengths
    // around 80 are where the instance folder's socket stops fitting.
    void wakeUpUnderLongRuntimeFolder_data() {
        QTest::addColumn<int>("runtimeLength");
        QTest::newRow("the session's runtime folder") << 0;
        for (int iLength : {60, 78, 79, 80, 81, 82, 120, 300}) {
            QTest::addRow("%d characters", iLength) << iLength;
        }
    }
    void wakeUpUnderLongRuntimeFolder() {
        QFETCH(int, runtimeLength);
        const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&session] { qputenv("XDG_RUNTIME_DIR", session); });
        // Two runtime folders of that length (the test's own when 0), each set up as a session sets it, under
        // a short temporary folder whatever the build folder's path.
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QStringList listRuntimes;
        for (const QString& strKind : {QStringLiteral("a"), QStringLiteral("b")}) {
            if (runtimeLength == 0) {
                listRuntimes << QString::fromLocal8Bit(session);
                continue;
            }
            // Folder names of at most 64 characters, as file systems limit a name's length.
            QString runtime = base.path() + "/" + strKind;
            QVERIFY(runtime.size() < runtimeLength);
            while (runtime.size() < runtimeLength) {
                runtime += QLatin1Char('/') + QString(qMin(64, runtimeLength - runtime.size() - 1), 'r');
            }
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
            listRuntimes << runtime;
        }
        QStringList listAddresses;
        for (const QString& runtime : listRuntimes) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            const QString address = qzWakeUpAddress(DEF_QZ_MAINWND_WAKEUP_NAME);
            QVERIFY(!address.isEmpty());
            QCOMPARE(testFileMode(QFileInfo(address).absolutePath()), 0700);
            listAddresses << address;

            CQZWakeUpServer server;
            QVERIFY2(server.Listen(DEF_QZ_MAINWND_WAKEUP_NAME), qPrintable(address));
            QVERIFY(QFile::exists(address));
            QSignalSpy woken(&server, &CQZWakeUpServer::signal_wakeUp);
            QVERIFY(qzSendWakeUp(DEF_QZ_MAINWND_WAKEUP_NAME, 1000));
            QVERIFY(woken.wait(5000));
        }
        if (runtimeLength == 0) {
            QCOMPARE(listAddresses.first(), qzGetInstanceDir() + DEF_QZ_MAINWND_WAKEUP_NAME);
        } else {
            QVERIFY(listAddresses.first() != listAddresses.last());
        }
    }

    void wakeUpWithoutListener() {
        QFile::remove(SocketPath());
        QVERIFY(!qzSendWakeUp(DEF_QZ_MAINWND_WAKEUP_NAME, 500));
    }

    // A running client makes a second start end at once with 0.
    void secondStartEnds() {
        QProcess first;
        first.start(CLIENT_PATH, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SocketPath()), 60000);

        QProcess second;
        second.start(CLIENT_PATH, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // A client that died leaves its lock behind; the next start takes it over.
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        QProcess third;
        third.start(CLIENT_PATH, {});
        QVERIFY(third.waitForStarted());
        QVERIFY(!third.waitForFinished(1500));
        third.terminate();
        QVERIFY(third.waitForFinished(30000));
    }

    // While the running client has no window yet, a second start gives up after three tries and ends
    // with 0 all the same.
    void secondStartWithoutWindow() {
        QFile::remove(SocketPath());
        CQZSingleInstanceLock lock(DEF_QZ_MAINPROCESS_LOCK_NAME);
        QCOMPARE(lock.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);
        QProcess second;
        second.start(CLIENT_PATH, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(SocketPath()));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
