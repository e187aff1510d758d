// The real client program at the edges of its life, on an X display of the test's own: started over the
// leftovers of saves that a kill cut short, ended by the loss of its X server, started with no display to
// show its window on, and ended while a program it started still runs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

#include <csignal>

#include "ClientWindow.h"
#include "GlobalSetting.h"
#include "SingleInstance.h"
#include "instance/QZSingleInstance.h"

class TestE2EStartExit : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QString m_strDisplay;

    // Starts Xvfb on a display it picks itself (one whose socket no other server holds) and points this program
    // (and so xdotool and the client) at it. The server is kept as it is when its last client leaves: by default
    // it would reset then, and end the connection of a client that connected but had not yet sent its greeting
    // (the client starting while one of xdotool's looks for its window ends, on a busy machine).
    bool StartDisplay() {
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-noreset", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        // The display's number comes on standard output once the server takes connections, as late as a busy
        // machine makes its start (which compiles a keymap); a server that ended without it failed.
        if (!m_xvfb.waitForStarted()) {
            return false;
        }
        while (!m_xvfb.canReadLine()) {
            if (!m_xvfb.waitForReadyRead(-1)) {
                return false;
            }
        }
        m_strDisplay = QString::fromLatin1(m_xvfb.readLine().trimmed());
        qputenv("DISPLAY", ":" + m_strDisplay.toLatin1());
        return !m_strDisplay.isEmpty();
    }

    // The socket and lock file of the display as entries of the file system (inode and change time), and the
    // server the lock file names; empty entries for what is not there.
    QStringList DisplayFiles() const {
        QStringList listFiles;
        for (const QString& strPath : {QStringLiteral("/tmp/.X11-unix/X%1").arg(m_strDisplay),
                                       QStringLiteral("/tmp/.X%1-lock").arg(m_strDisplay)}) {
            struct stat info {};
            if (::lstat(QFile::encodeName(strPath).constData(), &info) != 0) {
                listFiles << QString();
                continue;
            }
            QFile file(strPath);
            const QString strServer =
                file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
            listFiles << QStringLiteral("%1 (inode %2, changed %3.%4) %5")
                             .arg(strPath)
                             .arg(info.st_ino)
                             .arg(info.st_ctim.tv_sec)
                             .arg(info.st_ctim.tv_nsec)
                             .arg(strServer);
        }
        return listFiles;
    }

    // Ends the X server so that it removes its socket (and lock file, where it makes one). Another X server
    // started meanwhile (a test run beside this one) may take the display's number again at once: what is
    // there then is its own, not this server's.
    void StopDisplay() {
        const QStringList listFiles = DisplayFiles();
        m_xvfb.terminate();
        QVERIFY(m_xvfb.waitForFinished(10000));
        const QStringList listAfter = DisplayFiles();
        for (int i = 0; i < listFiles.size(); ++i) {
            QVERIFY2(listFiles[i].isEmpty() || listAfter[i] != listFiles[i], qPrintable(listFiles[i]));
        }
    }

    void StartClient(QProcess& client) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        client.setProcessEnvironment(env);
        client.start(CLIENT_PATH, {});
    }

    // Whether the process has ended: gone, or a zombie that its new parent has yet to reap.
    static bool Ended(qint64 iPid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(iPid));
        if (!stat.open(QIODevice::ReadOnly)) {
            return true;
        }
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    }

    // The name of an X display that no server has (no socket, no lock file).
    static QString AbsentDisplay() {
        int iNumber = 4242;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(iNumber)) ||
               QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(iNumber))) {
            ++iNumber;
        }
        return QStringLiteral(":%1").arg(iNumber);
    }

private slots:
    void init() { QVERIFY(StartDisplay()); }
    void cleanup() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            StopDisplay();
        }
    }

    // The temporary files of saves cut short before their rename are gone once the client is up; the files
    // they were saving, the user's own copies under names like a save's, and files of other kinds stay.
    void leftoverSavesGoAtStart() {
        const QString strData = globalGetAppDataDir();
        const QStringList listLeftovers{".Set.ini.Ab12Cd.saving", "users/cameragroups/.1000001.dat.x9Y8z7.saving"};
        const QStringList listKept{"Set.ini",        "users/cameragroups/1000001.dat", "notes.txt.Ab12Cd",
                                   "Set.ini.backup", "cameratnpinfo.dat.backup",       "Set.ini.bakup1",
                                   "Set.ini.Ab12Cd"};
        for (const QString& strName : listLeftovers + listKept) {
            QVERIFY(QDir().mkpath(QFileInfo(strData + strName).absolutePath()));
            QFile file(strData + strName);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        StartClient(client);
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        for (const QString& strName : listLeftovers) {
            QVERIFY2(!QFileInfo::exists(strData + strName), qPrintable(strName));
        }
        for (const QString& strName : listKept) {
            QVERIFY2(QFileInfo::exists(strData + strName), qPrintable(strName));
        }
        client.terminate();
        QVERIFY(client.waitForFinished(30000));
    }

    // Once the client's window is up, Set.ini holds the language and region in use: written on the first
    // start, and in place of keys that name no row; what else it holds stays.
    void startStoresLanguageAndRegion_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("location");
        QTest::newRow("first start") << QString() << QString();
        QTest::newRow("keys of no row") << "Klingon"
                                        << "Atlantis";
    }
    void startStoresLanguageAndRegion() {
        QFETCH(QString, language);
        QFETCH(QString, location);
        const QString strIni = globalGetAppDataDir() + QStringLiteral("Set.ini");
        QFile::remove(strIni);
        if (!language.isNull()) {
            QSettings ini(strIni, QSettings::IniFormat);
            ini.setValue(QStringLiteral("CurLanguage"), language);
            ini.setValue(QStringLiteral("CurLocation"), location);
            ini.setValue(QStringLiteral("SnapshotSuccessNotShowTip"), QStringLiteral("1"));
        }
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        StartClient(client);
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        auto stored = [&strIni](const char* szKey) {
            return QSettings(strIni, QSettings::IniFormat).value(QLatin1String(szKey)).toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored("CurLanguage"), QStringLiteral("English"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(stored("CurLocation"), QStringLiteral("NorthAmerica"), 30000);
        QCOMPARE(stored("SnapshotSuccessNotShowTip"), language.isNull() ? QString() : QStringLiteral("1"));
        client.terminate();
        QVERIFY(client.waitForFinished(30000));
    }

    // Started where there is no display to show the window on (a text console, ssh without X forwarding, a
    // display that is gone, a platform that cannot start): the client says so in one plain line, chosen by what
    // Qt reported, followed by Qt's own lines, and ends with the exit status 1; no crash report, and the
    // single-instance lock is left to the next start.
    void startWithoutADisplayEndsPlainly_data() {
        QTest::addColumn<QString>("display");   // DISPLAY: "test" the test's X server, "absent" one that is not there
        QTest::addColumn<QString>("wayland");   // WAYLAND_DISPLAY
        QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM
        // The X11 platform plugin's own library cannot load (as where a library it needs is not installed).
        QTest::addColumn<bool>("brokenPlugin");
        QTest::addColumn<QString>("why");  // what the line says after "there is no display to show the window on: "
        QTest::addColumn<QString>("qt");   // a line of Qt's that follows
        const QString strRefused = QStringLiteral("could not connect to display %1");
        const QString strNotThere = QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"");
        QTest::newRow("no display set") << QString() << QString() << QString() << false
                                        << "neither DISPLAY nor WAYLAND_DISPLAY is set" << strRefused;
        QTest::newRow("X display not there") << "absent" << QString() << QString() << false
                                             << "the display DISPLAY=%1 could not be opened" << strRefused;
        QTest::newRow("Wayland display not there")
            << QString() << "wayland-gone" << QString() << false
            << "the display WAYLAND_DISPLAY=wayland-gone could not be opened" << strRefused;
        QTest::newRow("both displays not there")
            << "absent"
            << "wayland-gone" << QString() << false
            << "neither the display DISPLAY=%1 nor WAYLAND_DISPLAY=wayland-gone could be opened" << strRefused;
        QTest::newRow("platform named without its display")
            << QString() << QString() << "xcb" << false << "neither DISPLAY nor WAYLAND_DISPLAY is set" << strRefused;
        QTest::newRow("platform named that is not there")
            << "test" << QString() << "wayland" << false << "the platform QT_QPA_PLATFORM=wayland could not start"
            << strNotThere;
        QTest::newRow("platform that cannot load, display there")
            << "test" << QString() << QString() << true << "the window system's platform could not start"
            << "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.";
    }
    void startWithoutADisplayEndsPlainly() {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(bool, brokenPlugin);
        QFETCH(QString, why);
        QFETCH(QString, qt);
        const QString strDisplay = display == "test"     ? qEnvironmentVariable("DISPLAY")
                                   : display == "absent" ? AbsentDisplay()
                                                         : QString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* szName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            env.remove(QLatin1String(szName));
        }
        const QList<std::pair<const char*, QString>> listSet{
            {"DISPLAY", strDisplay}, {"WAYLAND_DISPLAY", wayland}, {"QT_QPA_PLATFORM", platform}};
        for (const auto& [szName, strValue] : listSet) {
            if (!strValue.isEmpty()) {
                env.insert(QLatin1String(szName), strValue);
            }
        }
        QTemporaryDir libraries;
        if (brokenPlugin) {
            // A file that is no library, found first for the library of Qt's X11 platform plugin.
            QVERIFY(libraries.isValid());
            QFile library(libraries.filePath(QStringLiteral("libQt6XcbQpa.so.6")));
            QVERIFY(library.open(QIODevice::WriteOnly));
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries.path());
        }
        const QStringList listReportsBefore = QDir(globalGetTempDir(), QStringLiteral("*.dmp")).entryList(QDir::Files);
        QVERIFY(!qzGetInstanceDir().isEmpty());
        const QString strLock = qzGetInstanceDir() + QStringLiteral(DEF_QZ_MAINPROCESS_LOCK_NAME ".lock");

        QProcess client;
        client.setProcessEnvironment(env);
        client.start(CLIENT_PATH, {});
        QVERIFY(client.waitForStarted());
        QVERIFY(client.waitForFinished(globalTestClientStartLimitMs()));
        const QString strErrors = QString::fromLocal8Bit(client.readAllStandardError());
        const QString strEnd =
            (client.exitStatus() == QProcess::NormalExit ? QStringLiteral("code %1") : QStringLiteral("signal %1"))
                .arg(client.exitCode());
        QVERIFY2(strEnd == "code 1", qPrintable(strEnd + ", standard error:\n" + strErrors));
        const QStringList listLines = strErrors.split(QLatin1Char('\n'));
        QCOMPARE(listLines.first(), QFileInfo(CLIENT_PATH).fileName() +
                                        ": there is no display to show the window on: " +
                                        QString(why).replace(QLatin1String("%1"), strDisplay) + ".");
        const QString strQt = QString(qt).replace(QLatin1String("%1"), strDisplay).trimmed();
        QVERIFY2(std::any_of(listLines.begin() + 1, listLines.end(),
                             [&strQt](const QString& strLine) { return strLine.startsWith(strQt); }),
                 qPrintable(strErrors));
        QCOMPARE(QDir(globalGetTempDir(), QStringLiteral("*.dmp")).entryList(QDir::Files), listReportsBefore);
        QVERIFY2(!QFileInfo::exists(strLock), qPrintable(strLock));
    }

    // The renderer probe the client starts once its window is painted ends with the client, however the client
    // ends, even where the probe would not end by itself (a graphics driver that hangs): here a stand-in probe
    // that only waits, beside a copy of the client program (which looks for the probe beside itself).
    void probeEndsWithTheClient_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("session end") << int(SIGTERM);
        QTest::newRow("killed") << int(SIGKILL);
    }
    void probeEndsWithTheClient() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QFileInfo program(QStringLiteral(CLIENT_PATH));
        for (const QFileInfo& entry : program.dir().entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != program.fileName() && entry.fileName() != "lumadesk-renderer-probe") {
                QVERIFY(QFile::link(entry.filePath(), dir.filePath(entry.fileName())));
            }
        }
        QVERIFY(QFile::copy(program.filePath(), dir.filePath(program.fileName())));
        const QString strPidFile = dir.filePath(QStringLiteral("probe.pid"));
        QFile probe(dir.filePath(QStringLiteral("lumadesk-renderer-probe")));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write("#!/bin/sh\necho $$ > \"$0.tmp\" && mv \"$0.tmp\" \"" + QFile::encodeName(strPidFile) +
                    "\"\nexec sleep 3600\n");
        probe.close();
        QVERIFY(probe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        client.setProcessEnvironment(env);
        client.start(dir.filePath(program.fileName()), {});
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(strPidFile), globalTestClientStartLimitMs());
        QFile pidFile(strPidFile);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 iProbe = pidFile.readAll().trimmed().toLongLong();
        QVERIFY(iProbe > 0);
        const auto endProbe = qScopeGuard([iProbe] { ::kill(pid_t(iProbe), SIGKILL); });
        QVERIFY(!Ended(iProbe));

        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY(client.waitForFinished(30000));
        // The kernel ends it as the client goes.
        QTRY_VERIFY2_WITH_TIMEOUT(Ended(iProbe), "the probe runs on after the client's end", 10000);
    }

    // The X server goes away under the running client: the client ends by itself, with every thread of its
    // own ended first (no abort for a thread still running at exit).
    void xServerLossEndsInOrder() {
        QProcess client;
        client.setProcessChannelMode(QProcess::SeparateChannels);
        StartClient(client);
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, globalTestClientStartLimitMs()).isEmpty());
        StopDisplay();
        QVERIFY(client.waitForFinished(globalTestClientStartLimitMs()));
        const QString strErrors = QString::fromLocal8Bit(client.readAllStandardError());
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, qPrintable(strErrors));
        QVERIFY2(!strErrors.contains(QLatin1String("terminate called")), qPrintable(strErrors));
    }
};

QTEST_GUILESS_MAIN(TestE2EStartExit)
#include "tst_e2e_startexit.moc"
