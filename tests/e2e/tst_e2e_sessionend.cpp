// The real client program, against the simulated service and cameras, ended by the session (SIGTERM) whatever
// it shows: each dialog, popup, menu and page a user can have up, opened as the user opens it
// (tests/support/drive_window.py, through the accessibility interface), then the signal. The client ends in
// order within 10 s with code 0: its window closes (its cameras let go) and then, the event loop returned, the
// update flow stops. Ctrl-C (SIGINT) while it records ends it the same way, the recording saved whole. Each row
// starts the program afresh, in a data folder of its own.

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

#include "ClientWindow.h"
#include "FFprobe.h"
#include "GlobalSetting.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "log/QZLog.h"

namespace {

QString ClientLogPath() {
    return QDir(globalGetLogsDir()).filePath(QLatin1String(qzlog::kClientLogName));
}

// The update the service offers in the rows that ask for one: a verified installer.
QJsonObject Offer() {
    return QJsonObject{{"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "Faster video"},
                       {"installer", "INSTALLER"}};
}

}  // namespace

class TestE2ESessionEnd : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    // The fixture's cloud plans, which rows change.
    QJsonValue m_cloud;
    // The desktop's opener, first on the client's path: it finds no program for the installer (exit 3).
    QTemporaryDir m_openerDir;
    std::unique_ptr<QProcess> m_pClient;

    // Starts the client program with its widgets on the accessibility bus (where the driver finds them), the
    // stand-in opener first on its path, and the termination signals at their default actions whatever this
    // program was started with.
    void StartClient() {
        m_pClient = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("PATH"), m_openerDir.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        m_pClient->setProcessEnvironment(env);
        m_pClient->setProcessChannelMode(QProcess::ForwardedChannels);
        m_pClient->setChildProcessModifier([] {
            for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) {
                ::signal(iSignal, SIG_DFL);
            }
        });
        m_pClient->start(CLIENT_PATH, {});
    }

    // Drives the client's window (drive_window.py <action> <pid>); empty when the driver got through, else what
    // it said.
    QString Drive(const QString& strAction) {
        QProcess driver;
        driver.setProcessChannelMode(QProcess::MergedChannels);
        driver.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(DRIVER_PATH), strAction, QString::number(m_pClient->processId())});
        if (!driver.waitForFinished(240000)) {
            driver.kill();
            driver.waitForFinished(5000);
        }
        const QString strOutput = QString::fromLocal8Bit(driver.readAll());
        return strOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(QStringLiteral("READY"))
                   ? QString()
                   : strOutput;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_openerDir.isValid());
        QFile opener(m_openerDir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        QVERIFY(opener.write("#!/bin/sh\nexit 3\n") > 0);
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        opener.close();
        QVERIFY(m_sim.Start());
        // No advert after the sign-in: its popup would stand before what each row opens.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(30000).isEmpty());
        m_cloud = m_sim.Section("cloud");
        QVERIFY(m_cloud.isObject());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() {
        // Where recordings go, empty (the driver chooses it when the client asks for a folder).
        QVERIFY(QDir(QDir::home().filePath(QStringLiteral("Live clips"))).removeRecursively());
        QVERIFY(QDir::home().mkpath(QStringLiteral("Live clips")));
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.SetSection("update", QJsonObject()));
        QVERIFY(m_sim.SetSection("cloud", m_cloud));
        QVERIFY(QDir(globalGetLogsDir()).removeRecursively());
        QVERIFY(QDir(globalGetAppDataDir()).removeRecursively());
    }

    void cleanup() {
        if (m_pClient && m_pClient->state() != QProcess::NotRunning) {
            m_pClient->kill();
            m_pClient->waitForFinished(10000);
        }
        m_pClient.reset();
    }

    // What is on the screen when the session ends, as the driver's "show-<name>" action leaves it; the
    // service's sections (name to value) and an injection as the row needs them.
    void sessionEndsWhateverIsShown_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QJsonObject>("sections");
        QTest::addColumn<QJsonObject>("injection");
        const QJsonObject offer{{"update", Offer()}};
        const QJsonObject held{
            {"path", "/update/files/NimboLumadeskIntl_UpdateSetup"}, {"delay_ms", 60000}, {"count", 1}};
        // The front door's plan ends in three days.
        QJsonObject cloud = m_cloud.toObject();
        QJsonObject frontDoor = cloud.value("RAZ-100001-DEMOA").toObject();
        QJsonObject plan = frontDoor.value("plan").toObject();
        plan.insert("end_day", 3);
        frontDoor.insert("plan", plan);
        cloud.insert("RAZ-100001-DEMOA", frontDoor);
        const QJsonObject ending{{"cloud", cloud}};
        const QJsonObject expired{{"path", "/us/v3/devices/upload_log"}, {"json", QJsonObject{{"code", "20202"}}}};
        QTest::newRow("update offer") << "update-offer" << offer << QJsonObject();
        QTest::newRow("download progress") << "download" << offer << held;
        QTest::newRow("installer not opened") << "installer-not-opened" << offer << QJsonObject();
        QTest::newRow("region") << "location" << QJsonObject() << QJsonObject();
        QTest::newRow("feedback") << "feedback" << QJsonObject() << QJsonObject();
        QTest::newRow("settings") << "settings" << QJsonObject() << QJsonObject();
        QTest::newRow("account popup") << "account" << QJsonObject() << QJsonObject();
        QTest::newRow("message") << "session-expired" << QJsonObject() << expired;
        QTest::newRow("renew prompt") << "renew-prompt" << ending << QJsonObject();
        QTest::newRow("service code question") << "service-code" << ending << QJsonObject();
        QTest::newRow("add-camera wizard") << "wizard" << QJsonObject() << QJsonObject();
        QTest::newRow("group menu") << "group-menu" << QJsonObject() << QJsonObject();
        QTest::newRow("full screen") << "full-screen" << QJsonObject() << QJsonObject();
    }
    void sessionEndsWhateverIsShown() {
        QFETCH(QString, shown);
        QFETCH(QJsonObject, sections);
        QFETCH(QJsonObject, injection);
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            QVERIFY(m_sim.SetSection(it.key(), it.value()));
        }
        if (!injection.isEmpty()) {
            QVERIFY(m_sim.Inject(injection));
        }
        StartClient();
        QVERIFY(m_pClient->waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(*m_pClient, 60000).isEmpty());
        const QString strDriven = Drive("show-" + shown);
        QVERIFY2(strDriven.isEmpty(), qPrintable(strDriven));

        QCOMPARE(::kill(pid_t(m_pClient->processId()), SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->state(), QProcess::NotRunning, 10000);
        QCOMPARE(m_pClient->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_pClient->exitCode(), 0);
        // The signal read, then the event loop returned (main's next step stops the update flow); the window
        // had closed before that, at the signal or, for the update's download, already when it began.
        QFile log(ClientLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString strLog = QString::fromUtf8(log.readAll());
        const qsizetype iSignal = strLog.indexOf(QLatin1String("signal 15: "));
        const qsizetype iStopped = strLog.indexOf(QLatin1String("CLogicUpdate::Stop: enter"));
        QVERIFY2(iSignal >= 0 && iStopped > iSignal, qPrintable(strLog.right(3000)));
        QVERIFY2(strLog.lastIndexOf(QLatin1String("CPBaseCameraStateMgr::UnInit: enter"), iStopped) >= 0,
                 qPrintable(strLog.right(3000)));
    }

    // Ctrl-C on the terminal the client was started from, while it records the front door, ends it as the
    // session's end does: code 0, and the recording saved whole under its final name.
    void signalWhileRecording_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl-C") << int(SIGINT);
        QTest::newRow("session end") << int(SIGTERM);
    }
    void signalWhileRecording() {
        QFETCH(int, signal);
        StartClient();
        QVERIFY(m_pClient->waitForStarted());
        QVERIFY(!globalTestWaitVisibleClientWindow(*m_pClient, 60000).isEmpty());
        const QString strDriven = Drive("record");
        QVERIFY2(strDriven.isEmpty(), qPrintable(strDriven));
        const QDir clips(QDir::home().filePath(QStringLiteral("Live clips")));
        QCOMPARE(clips.entryList({"*.part.mp4"}, QDir::Files).size(), 1);

        QCOMPARE(::kill(pid_t(m_pClient->processId()), signal), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->state(), QProcess::NotRunning, 10000);
        QCOMPARE(m_pClient->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_pClient->exitCode(), 0);
        QCOMPARE(clips.entryList({"*.part.mp4"}, QDir::Files), QStringList());
        const QStringList listSaved = clips.entryList({"*_Record.mp4"}, QDir::Files);
        QCOMPARE(listSaved.size(), 1);
        const QJsonArray streams = ffprobe::streams(clips.filePath(listSaved[0]));
        QCOMPARE(streams.size(), 1);
        QCOMPARE(streams[0]["codec_name"].toString(), QString("h264"));
        QVERIFY2(streams[0]["duration"].toString().toDouble() >= 3.0, qPrintable(streams[0]["duration"].toString()));
    }
};

QTEST_GUILESS_MAIN(TestE2ESessionEnd)
#include "tst_e2e_sessionend.moc"
