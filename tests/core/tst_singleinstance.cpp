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

#include "GlobalSetting.h"
#include "file/RunPlaces.h"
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

    // A symbolic link planted in place of the socket's folder is neither followed nor moved: the running client
    // finds its folder gone and says so, and the next start keeps its socket in a private folder of the user's in
    // /tmp. The lock lies in the data folder, where the link changes nothing.
    void plantedLinkIsNotFollowed() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString dir = runtime + "/NimboLumadeskIntl";
        const QString moved = runtime + "/moved";
        QVERIFY(QDir().rename(dir, moved));
        QVERIFY(QFile::link(moved, dir));
        const auto restore = qScopeGuard([&] {
            QFile::remove(dir);
            QDir().rename(moved, dir);
            platform::decideRunPlacesAndEnvironment();
        });
        QVERIFY(qzGetInstanceDir().isEmpty());
        CQZWakeUpServer refused;
        QVERIFY(!refused.Listen("planted"));
        CQZSingleInstanceLock first("planted");
        QCOMPARE(first.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);

        platform::decideRunPlacesAndEnvironment();
        const QString elsewhere = QString("/tmp/NimboLumadeskIntl-%1/").arg(::geteuid());
        QCOMPARE(qzGetInstanceDir(), elsewhere);
        QCOMPARE(testFileMode(elsewhere), 0700);
        QCOMPARE(CQZSingleInstanceLock("planted").TryLock(), CQZSingleInstanceLock::enum_lock_held_elsewhere);
        CQZWakeUpServer server;
        QVERIFY(server.Listen("planted"));
        QCOMPARE(qzWakeUpAddress("planted"), elsewhere + "planted");
        QCOMPARE(QFileInfo(dir).symLinkTarget(), moved);
        QCOMPARE(QDir(moved).entryList({"planted*"}), QStringList());
    }

    // Starts that share the data folder meet one lock and one socket whatever their own environment says: the
    // first start takes the lock and listens; a later one, deciding from another environment, finds the lock
    // held and wakes the first through the address it recorded.
    void secondStartOfAnotherEnvironment_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("runtime folder unset") << QString("runtime unset");
        QTest::newRow("runtime folder's client folder removed") << QString("runtime removed");
        QTest::newRow("runtime folder too long for a socket, another TMPDIR") << QString("another temporary");
    }
    void secondStartOfAnotherEnvironment() {
        QFETCH(QString, change);
        const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", session);
            qputenv("TMPDIR", tmpdir);
            platform::decideRunPlacesAndEnvironment();
        });
        QTemporaryDir base;
        QVERIFY(base.isValid());
        for (const char* szFolder : {"tmp-first", "tmp-second"}) {
            QVERIFY(QDir(base.path()).mkdir(szFolder));
            QVERIFY(::chmod(QFile::encodeName(base.filePath(szFolder)).constData(), 0700) == 0);
        }
        QString strRuntime = QString::fromLocal8Bit(session);
        if (change == "another temporary") {
            strRuntime = base.filePath(QString(64, 'r') + "/" + QString(50, 'r'));
            QVERIFY(QDir().mkpath(strRuntime));
            QVERIFY(::chmod(QFile::encodeName(strRuntime).constData(), 0700) == 0);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(strRuntime));
        qputenv("TMPDIR", QFile::encodeName(base.filePath("tmp-first")));
        platform::decideRunPlacesAndEnvironment();
        CQZSingleInstanceLock first("another-row");
        QCOMPARE(first.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);
        CQZWakeUpServer server;
        QVERIFY(server.Listen("another-row"));
        QSignalSpy woken(&server, &CQZWakeUpServer::signal_wakeUp);

        if (change == "runtime unset") {
            qunsetenv("XDG_RUNTIME_DIR");
        } else if (change == "runtime removed") {
            QVERIFY(QDir(qzGetInstanceDir()).removeRecursively());
        } else {
            qputenv("TMPDIR", QFile::encodeName(base.filePath("tmp-second")));
        }
        platform::decideRunPlacesAndEnvironment();
        QCOMPARE(CQZSingleInstanceLock("another-row").TryLock(), CQZSingleInstanceLock::enum_lock_held_elsewhere);
        if (change == "runtime removed") {
            // The socket went with its folder: nothing is knocked at, and nothing else runs on the same files.
            QVERIFY(!qzSendWakeUp("another-row", 1000));
            return;
        }
        QVERIFY(qzSendWakeUp("another-row", 1000));
        QVERIFY(woken.wait(5000));
    }

    // A second start knocks only at a socket of the user's own in a private folder of the user's own: an address
    // recorded in the data folder that names anything else is not connected to.
    void recordedAddressIsChecked_data() {
        QTest::addColumn<QString>("recorded");
        QTest::newRow("a socket in a folder open to others") << QString("open folder");
        QTest::newRow("a file") << QString("file");
        QTest::newRow("a relative path") << QString("relative");
    }
    void recordedAddressIsChecked() {
        QFETCH(QString, recorded);
        CQZWakeUpServer server;
        QVERIFY(server.Listen("checked-row"));
        QSignalSpy woken(&server, &CQZWakeUpServer::signal_wakeUp);
        const QString strAddress = qzWakeUpAddress("checked-row");
        QVERIFY(qzSendWakeUp("checked-row", 1000));
        QVERIFY(woken.wait(5000));
        const QString strFolder = QFileInfo(strAddress).path();
        const auto restore = qScopeGuard([&] {
            ::chmod(QFile::encodeName(strFolder).constData(), 0700);
        });
        QString strWritten = strAddress;
        if (recorded == "open folder") {
            QVERIFY(::chmod(QFile::encodeName(strFolder).constData(), 0755) == 0);
        } else if (recorded == "file") {
            strWritten = strFolder + "/not-a-socket";
            QFile file(strWritten);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            strWritten = QFileInfo(strAddress).fileName();
        }
        QFile record(globalGetAppDataDir() + "checked-row.address");
        QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(record.write(QFile::encodeName(strWritten)) > 0);
        record.close();
        QVERIFY(!qzSendWakeUp("checked-row", 1000));
        QCOMPARE(woken.count(), 1);
    }

    // The instance folder by the runtime folder the session names, with a TMPDIR that does not exist (Qt then
    // names no temporary folder): the user's runtime folder when it is a private real folder of the user's,
    // else a private folder of the user's in /tmp, the same for every start. Never at "/"; the lock and the
    // wake-up socket always have a place.
    void instanceFolderByRuntime_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << QString("private") << true;
        QTest::newRow("unset") << QString("unset") << false;
        QTest::newRow("missing") << QString("missing") << false;
        QTest::newRow("open to others") << QString("open to others") << false;
        QTest::newRow("a link") << QString("a link") << false;
        QTest::newRow("relative") << QString("relative") << false;
        QTest::newRow("too long for a socket") << QString("too long") << true;
    }
    void instanceFolderByRuntime() {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const QString strKept = QDir::currentPath();
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", session);
            qputenv("TMPDIR", tmpdir);
            QDir::setCurrent(strKept);
            platform::decideRunPlacesAndEnvironment();
        });
        const QStringList listAtRoot = QDir("/").entryList({"runtime-*", "NimboLumadeskIntl*"}, QDir::AllEntries);
        QTemporaryDir base(QString::fromLocal8Bit(session) + "/../runtimes-XXXXXX");
        QVERIFY(base.isValid());
        QString strRuntime = base.filePath("runtime");
        if (runtime == "too long") {
            strRuntime += "/" + QString(64, 'r') + "/" + QString(40, 'r');
        }
        const QString strFolder = runtime == "a link" ? strRuntime + "-folder" : strRuntime;
        if (runtime != "missing" && runtime != "unset") {
            QVERIFY(QDir().mkpath(strFolder));
            QVERIFY(::chmod(QFile::encodeName(strFolder).constData(), runtime == "open to others" ? 0755 : 0700) == 0);
        }
        if (runtime == "a link") {
            QVERIFY(QFile::link(strFolder, strRuntime));
        }
        // A relative value names the right folder from the working folder, and is ignored all the same.
        QVERIFY(QDir::setCurrent(base.path()));
        if (runtime == "unset") {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", runtime == "relative" ? QByteArray("runtime") : QFile::encodeName(strRuntime));
        }
        qputenv("TMPDIR", QFile::encodeName(base.filePath("no-such-folder")));

        platform::decideRunPlacesAndEnvironment();
        const QString dir = qzGetInstanceDir();
        QCOMPARE(dir,
                 used ? strRuntime + "/NimboLumadeskIntl/" : QString("/tmp/NimboLumadeskIntl-%1/").arg(::geteuid()));
        QCOMPARE(testFileMode(dir), 0700);
        CQZSingleInstanceLock first("runtime-row");
        QCOMPARE(first.TryLock(), CQZSingleInstanceLock::enum_lock_acquired);
        QCOMPARE(CQZSingleInstanceLock("runtime-row").TryLock(), CQZSingleInstanceLock::enum_lock_held_elsewhere);
        CQZWakeUpServer server;
        QVERIFY(server.Listen("runtime-row"));
        QSignalSpy woken(&server, &CQZWakeUpServer::signal_wakeUp);
        QVERIFY(qzSendWakeUp("runtime-row", 1000));
        QVERIFY(woken.wait(5000));
        QCOMPARE(QDir("/").entryList({"runtime-*", "NimboLumadeskIntl*"}, QDir::AllEntries), listAtRoot);
        QCOMPARE(QDir(base.path()).entryList({"NimboLumadeskIntl*"}, QDir::AllEntries), QStringList());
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
        const auto restore = qScopeGuard([&session] {
            qputenv("XDG_RUNTIME_DIR", session);
            platform::decideRunPlacesAndEnvironment();
        });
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
            platform::decideRunPlacesAndEnvironment();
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
