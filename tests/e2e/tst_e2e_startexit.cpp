// The real client program at the edges of its life, on an X display of the test's own: started over the
// leftovers of saves that a kill cut short, and ended by the loss of its X server.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "ClientWindow.h"
#include "GlobalSetting.h"

class TestE2EStartExit : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QString m_strDisplay;

    // Starts Xvfb on a display it picks itself (free and reserved by its lock file) and points this program
    // (and so xdotool and the client) at it.
    bool StartDisplay() {
        m_xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        // The display's number comes on standard output once the server takes connections.
        if (!m_xvfb.waitForStarted() || !QTest::qWaitFor([&] { return m_xvfb.canReadLine(); }, 10000)) {
            return false;
        }
        m_strDisplay = QString::fromLatin1(m_xvfb.readLine().trimmed());
        qputenv("DISPLAY", ":" + m_strDisplay.toLatin1());
        return !m_strDisplay.isEmpty();
    }

    // Ends the X server so that it removes its socket (and lock file, where it makes one).
    void StopDisplay() {
        m_xvfb.terminate();
        QVERIFY(m_xvfb.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_strDisplay)));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(m_strDisplay)));
    }

    void StartClient(QProcess& client) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        client.setProcessEnvironment(env);
        client.start(CLIENT_PATH, {});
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
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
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
        QTest::newRow("keys of no row") << "Klingon" << "Atlantis";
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
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
        auto stored = [&strIni](const char* szKey) {
            return QSettings(strIni, QSettings::IniFormat).value(QLatin1String(szKey)).toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored("CurLanguage"), QStringLiteral("English"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(stored("CurLocation"), QStringLiteral("NorthAmerica"), 30000);
        QCOMPARE(stored("SnapshotSuccessNotShowTip"), language.isNull() ? QString() : QStringLiteral("1"));
        client.terminate();
        QVERIFY(client.waitForFinished(30000));
    }

    // The X server goes away under the running client: the client ends by itself, with every thread of its
    // own ended first (no abort for a thread still running at exit).
    void xServerLossEndsInOrder() {
        QProcess client;
        client.setProcessChannelMode(QProcess::SeparateChannels);
        StartClient(client);
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 60000).isEmpty());
        StopDisplay();
        QVERIFY(client.waitForFinished(60000));
        const QString strErrors = QString::fromLocal8Bit(client.readAllStandardError());
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, qPrintable(strErrors));
        QVERIFY2(!strErrors.contains(QLatin1String("terminate called")), qPrintable(strErrors));
    }
};

QTEST_GUILESS_MAIN(TestE2EStartExit)
#include "tst_e2e_startexit.moc"
