// `cmake --install` into a fresh prefix (with a space in its path), the installed files as a desktop
// expects them, the installed modules loadable and the program itself free of what they hold, its shared
// libraries loaded from beside it, and the installed client started through its link in bin/: it reads the
// client.conf installed beside it, reaches the simulated service and shows its sign-in window.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ClientWindow.h"
#include "SimService.h"

class TestInstallE2E : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_strPrefix;
    CSimService m_sim;

    QString Installed(const QString& strPath) const { return m_strPrefix + QLatin1Char('/') + strPath; }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_strPrefix = m_dir.filePath(QStringLiteral("home prefix"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                      QStringLiteral("--prefix"), m_strPrefix});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void programAndConfiguration() {
        const QFileInfo link(Installed(QStringLiteral("bin/NimboLumadeskIntl")));
        QVERIFY(link.isSymLink());
        const QFileInfo program(link.canonicalFilePath());
        QCOMPARE(program.absoluteFilePath(),
                 QFileInfo(Installed(QStringLiteral("lib/NimboLumadeskIntl/NimboLumadeskIntl"))).canonicalFilePath());
        QVERIFY(program.isExecutable());
        // The modules of the embedded browser, the media libraries, SDL and libcrypto, the renderer probe,
        // and the configuration, where the program looks: beside itself.
        QVERIFY(QFileInfo(program.dir().filePath(QStringLiteral("lumadesk-renderer-probe"))).isExecutable());
        QVERIFY(QFileInfo(program.dir().filePath(QStringLiteral("liblumadesk_webengine.so"))).isFile());
        QVERIFY(QFileInfo(program.dir().filePath(QStringLiteral("liblumadesk_media.so"))).isFile());
        QVERIFY(QFileInfo(program.dir().filePath(QStringLiteral("liblumadesk_sdl.so"))).isFile());
        QVERIFY(QFileInfo(program.dir().filePath(QStringLiteral("liblumadesk_crypto.so"))).isFile());
        QFile installed(program.dir().filePath(QStringLiteral("client.conf")));
        QFile shipped(QStringLiteral(SOURCE_DIR "/client.conf"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), shipped.readAll());
        // Nothing but the client: no simulator, test or benchmark.
        QCOMPARE(QDir(Installed(QStringLiteral("bin"))).entryList(QDir::Files | QDir::System),
                 QStringList{QStringLiteral("NimboLumadeskIntl")});
    }

    // The installed engine modules load from where they were installed and hand out their tables.
    void modulesLoad_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("media libraries") << QStringLiteral("liblumadesk_media.so")
                                         << QByteArray("lumadeskMediaLibrary");
        QTest::newRow("SDL") << QStringLiteral("liblumadesk_sdl.so") << QByteArray("lumadeskSdlLibrary");
        QTest::newRow("libcrypto") << QStringLiteral("liblumadesk_crypto.so") << QByteArray("lumadeskCryptoLibrary");
    }
    void modulesLoad() {
        QFETCH(QString, module);
        QFETCH(QByteArray, entry);
        QLibrary library(Installed(QStringLiteral("lib/NimboLumadeskIntl/") + module));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using Entry = const void* (*)();
        const auto function = reinterpret_cast<Entry>(library.resolve(entry.constData()));
        QVERIFY(function);
        QVERIFY(function());
    }

    // What the modules hold stays out of the program's start: the dynamic loader maps none of it.
    void programLoadsNoModuleLibrary() {
        QProcess ldd;
        ldd.setProcessChannelMode(QProcess::MergedChannels);
        ldd.start(QStringLiteral("ldd"), {Installed(QStringLiteral("lib/NimboLumadeskIntl/NimboLumadeskIntl"))});
        QVERIFY(ldd.waitForFinished(10000));
        const QString strLibraries = QString::fromLocal8Bit(ldd.readAll());
        QVERIFY2(ldd.exitCode() == 0 && strLibraries.contains(QStringLiteral("libQt6Widgets")),
                 qPrintable(strLibraries));
        for (const char* szHeld :
             {"libQt6WebEngine", "libavcodec", "libfaad", "libSDL2", "libpulse", "libasound", "libcrypto",
              // Nor what the client does without: Qt's OpenGL classes (the live surfaces use the context's
              // own functions) and its Qt 5 compatibility library.
              "libQt6OpenGL", "libQt6Core5Compat"}) {
            QVERIFY2(!strLibraries.contains(QLatin1String(szHeld)), szHeld);
        }
    }

    // The client's own shared libraries load from beside the installed program, none from the build tree
    // (which may be gone by then), and none is missing: the installed program runs wherever its prefix lies.
    void programLoadsItsLibrariesFromBesideIt() {
        const QDir installedDir(Installed(QStringLiteral("lib/NimboLumadeskIntl")));
        const QStringList installedLibraries = installedDir.entryList({QStringLiteral("lib*.so")}, QDir::Files);
        QProcess ldd;
        ldd.setProcessChannelMode(QProcess::MergedChannels);
        ldd.start(QStringLiteral("ldd"), {installedDir.filePath(QStringLiteral("NimboLumadeskIntl"))});
        QVERIFY(ldd.waitForFinished(10000));
        const QString strLibraries = QString::fromLocal8Bit(ldd.readAll());
        QVERIFY2(ldd.exitCode() == 0 && !strLibraries.contains(QLatin1String("not found")), qPrintable(strLibraries));
        QVERIFY2(!strLibraries.contains(QLatin1String(BUILD_DIR)), qPrintable(strLibraries));
        // "\tlibcore.so => /prefix/lib/NimboLumadeskIntl/libcore.so (0x...)"
        const QRegularExpression line(QStringLiteral("^\\s*(\\S+) => (.+) \\(0x[0-9a-f]+\\)$"),
                                      QRegularExpression::MultilineOption);
        QStringList ownLoaded;
        for (auto match = line.globalMatch(strLibraries); match.hasNext();) {
            const QRegularExpressionMatch library = match.next();
            if (installedLibraries.contains(library.captured(1))) {
                QCOMPARE(QFileInfo(library.captured(2)).canonicalFilePath(),
                         QFileInfo(installedDir.filePath(library.captured(1))).canonicalFilePath());
                ownLoaded << library.captured(1);
            }
        }
        QVERIFY2(ownLoaded.contains(QStringLiteral("libmainwindow.so")) && ownLoaded.contains(QStringLiteral("libcore.so")),
                 qPrintable(strLibraries));
    }

    void icons_data() {
        QTest::addColumn<int>("size");
        for (int iSize : {16, 24, 32, 48, 64, 128, 256}) {
            QTest::addRow("%dx%d", iSize, iSize) << iSize;
        }
    }

    void icons() {
        QFETCH(int, size);
        const QImage icon(Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/nimbo-lumadesk.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
    }

    void desktopEntry() {
        const QString strEntry = Installed(QStringLiteral("share/applications/nimbo-lumadesk.desktop"));
        const QString strValidator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!strValidator.isEmpty(), "desktop-file-validate (Debian package desktop-file-utils) is missing");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(strValidator, {strEntry});
        QVERIFY(validate.waitForFinished(10000));
        const QByteArray output = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());

        QFile file(strEntry);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, QString> hashKeys;
        for (const QString& strLine : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const int iEqual = strLine.indexOf(QLatin1Char('='));
            if (iEqual > 0) {
                hashKeys.insert(strLine.left(iEqual), strLine.mid(iEqual + 1));
            }
        }
        // The program under this prefix, quoted for the space in its path; the icon of the hicolor theme.
        QCOMPARE(hashKeys.value(QStringLiteral("Exec")),
                 QStringLiteral("\"%1\"").arg(Installed(QStringLiteral("bin/NimboLumadeskIntl"))));
        QCOMPARE(hashKeys.value(QStringLiteral("Icon")), QStringLiteral("nimbo-lumadesk"));
        QCOMPARE(hashKeys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    }

    // The installed client with no LUMADESK_CONFIG: the installed client.conf, pointed at the simulated
    // service as a deployment points it at its servers, is what it reads.
    void installedClientShowsSignIn() {
        QVERIFY(m_sim.Start());
        const QString strConfig = m_sim.WriteClientConfig();
        QVERIFY(!strConfig.isEmpty());
        const QString strInstalledConfig = Installed(QStringLiteral("lib/NimboLumadeskIntl/client.conf"));
        QVERIFY(QFile::remove(strInstalledConfig));
        QVERIFY(QFile::copy(strConfig, strInstalledConfig));
        QVERIFY(m_sim.ClearRequests());

        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LUMADESK_CONFIG"));
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(Installed(QStringLiteral("bin/NimboLumadeskIntl")), {});
        QVERIFY(client.waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(client, 20000).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests().isEmpty(), 20000);
        QCOMPARE(client.state(), QProcess::Running);

        client.terminate();
        if (!client.waitForFinished(10000)) {
            client.kill();
            client.waitForFinished(5000);
        }
    }
};

QTEST_MAIN(TestInstallE2E)
#include "tst_install_e2e.moc"
