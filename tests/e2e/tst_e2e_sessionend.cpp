// The real client program, against the simulated service and cameras, ended by the session (SIGTERM) whatever
// it shows: each dialog, popup, menu and page a user can have up, opened as the user opens it
// (tests/support/drive_window.py, through the accessibility interface), then the signal. The client ends in
// order within 10 s with code 0: its window closes (its cameras let go) and then, the event loop returned, the
// update flow stops. As a job of a shell on a terminal, while it records: Ctrl-C, the session's end, the terminal
// closed (SIGHUP from the shell and again from the kernel), a logout (SIGTERM, then SIGHUP) end it the same way,
// the recording saved whole; a second Ctrl-C ends it at once. Each row starts the program afresh, in a data
// folder of its own.

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include <csignal>
#include <cstdlib>

#include "ClientWindow.h"
#include "EndsWithTest.h"
#include "FFprobe.h"
#include "GlobalSetting.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "file/RunPlaces.h"
#include "log/QZLog.h"

namespace {

QString ClientLogPath() {
    return QDir(globalGetLogsDir()).filePath(QLatin1String(qzlog::kClientLogName));
}

QString ClientLog() {
    QFile log(ClientLogPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// How the program ended ("code 0", "signal 11"), the end of its log and the newest crash report (the signal,
// the thread, its backtrace), for a failure's message.
QString EndAndLog(const QProcess& process) {
    const QFileInfoList listReports =
        QDir(globalGetTempDir()).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files, QDir::Time);
    QFile report(listReports.isEmpty() ? QString() : listReports.first().filePath());
    return (process.exitStatus() == QProcess::NormalExit ? QStringLiteral("code %1") : QStringLiteral("signal %1"))
               .arg(process.exitCode()) +
           QStringLiteral("; the log ends:\n") + ClientLog().right(6000) + QStringLiteral("\nnewest crash report:\n") +
           (report.open(QIODevice::ReadOnly) ? QString::fromUtf8(report.read(6000)) : QStringLiteral("none"));
}

// A shell on a terminal of its own, as a terminal window runs one: interactive, with job control, so that a
// command runs as the terminal's foreground job. The test holds the terminal's other end: it types there, and
// closing it is the window's close. What the terminal shows is kept.
class CTerminalShell {
public:
    ~CTerminalShell() {
        Close();
        if (!m_shell.waitForFinished(10000)) {
            m_shell.kill();
            m_shell.waitForFinished(10000);
        }
    }

    bool Start(const QProcessEnvironment& env) {
        m_iMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_iMaster < 0 || ::grantpt(m_iMaster) != 0 || ::unlockpt(m_iMaster) != 0) {
            return false;
        }
        const QByteArray terminal = ::ptsname(m_iMaster);
        m_pReader = std::make_unique<QSocketNotifier>(m_iMaster, QSocketNotifier::Read);
        QObject::connect(m_pReader.get(), &QSocketNotifier::activated, [this] {
            char acShown[4096];
            const ssize_t iRead = ::read(m_iMaster, acShown, sizeof acShown);
            if (iRead > 0) {
                m_shown.append(acShown, iRead);
            } else {
                m_pReader->setEnabled(false);
            }
        });
        m_shell.setProcessEnvironment(env);
        m_shell.setProcessChannelMode(QProcess::ForwardedChannels);
        m_shell.setInputChannelMode(QProcess::ForwardedInputChannel);
        m_shell.setChildProcessModifier([terminal] {
            for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) {
                ::signal(iSignal, SIG_DFL);
            }
            // A session of its own, the terminal its controlling terminal and its standard input and output.
            ::setsid();
            const int iTerminal = ::open(terminal.constData(), O_RDWR);
            ::ioctl(iTerminal, TIOCSCTTY, 0);
            for (int iFd = 0; iFd < 3; ++iFd) {
                ::dup2(iTerminal, iFd);
            }
            if (iTerminal > 2) {
                ::close(iTerminal);
            }
        });
        m_shell.start(QStringLiteral("/bin/bash"), {"--norc", "--noprofile", "--noediting", "-i"});
        return m_shell.waitForStarted();
    }

    bool Type(const QByteArray& keys) {
        return m_iMaster >= 0 && ::write(m_iMaster, keys.constData(), size_t(keys.size())) == keys.size();
    }

    // The terminal's window closed: the shell and its foreground job are hung up.
    void Close() {
        m_pReader.reset();
        if (m_iMaster >= 0) {
            ::close(m_iMaster);
            m_iMaster = -1;
        }
    }

    QByteArray Shown() const { return m_shown; }

private:
    int m_iMaster = -1;
    std::unique_ptr<QSocketNotifier> m_pReader;
    QByteArray m_shown;
    QProcess m_shell;
};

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

    // A shell on a terminal, and the client started there through exitnote.
    std::unique_ptr<CTerminalShell> m_pTerminal;
    QTemporaryDir m_noteDir;

    // The client's environment: its widgets on the accessibility bus (where the driver finds them), the
    // stand-in opener first on its path.
    QProcessEnvironment ClientEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("PATH"), m_openerDir.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        return env;
    }

    // Starts the client program in ClientEnvironment, the termination signals at their default actions whatever
    // this program was started with.
    void StartClient() {
        m_pClient = std::make_unique<QProcess>();
        m_pClient->setProcessEnvironment(ClientEnvironment());
        m_pClient->setProcessChannelMode(QProcess::ForwardedChannels);
        globalEndWithTest(*m_pClient, [] {
            for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) {
                ::signal(iSignal, SIG_DFL);
            }
        });
        m_pClient->start(CLIENT_PATH, {});
    }

    // What exitnote noted of the client on the terminal.
    QString Note() const {
        QFile note(m_noteDir.filePath(QStringLiteral("client")));
        return note.open(QIODevice::ReadOnly) ? QString::fromLatin1(note.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_openerDir.isValid());
        QVERIFY(m_noteDir.isValid());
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
        // A run holds a root it saw go as lost: this one decides its places anew, as the client's next start does.
        platform::decideRunPlaces();
    }

    void cleanup() {
        if (m_pClient && m_pClient->state() != QProcess::NotRunning) {
            m_pClient->kill();
            m_pClient->waitForFinished(10000);
        }
        m_pClient.reset();
        const QString strNote = Note();
        if (strNote.startsWith(QLatin1String("pid ")) && strNote.count(QLatin1Char('\n')) == 1) {
            ::kill(pid_t(strNote.mid(4).trimmed().toLongLong()), SIGKILL);
            QTRY_COMPARE_WITH_TIMEOUT(Note().count(QLatin1Char('\n')), 2, 10000);
        }
        m_pTerminal.reset();
        QFile::remove(m_noteDir.filePath(QStringLiteral("client")));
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
        QTest::newRow("quality menu") << "quality-menu" << QJsonObject() << QJsonObject();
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
        const QString strDriven =
            globalTestDriveWindow(QStringLiteral(DRIVER_PATH), "show-" + shown, m_pClient->processId(), 240000);
        QVERIFY2(strDriven.isEmpty(), qPrintable(strDriven));

        QCOMPARE(::kill(pid_t(m_pClient->processId()), SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->state(), QProcess::NotRunning, 10000);
        QVERIFY2(m_pClient->exitStatus() == QProcess::NormalExit && m_pClient->exitCode() == 0,
                 qPrintable(EndAndLog(*m_pClient)));
        // The signal read, then the event loop returned (main's next step stops the update flow); the window
        // had closed before that, at the signal or, for the update's download, already when it began.
        const QString strLog = ClientLog();
        const qsizetype iSignal = strLog.indexOf(QLatin1String("signal 15: "));
        const qsizetype iStopped = strLog.indexOf(QLatin1String("CLogicUpdate::Stop: enter"));
        QVERIFY2(iSignal >= 0 && iStopped > iSignal, qPrintable(strLog.right(3000)));
        QVERIFY2(strLog.lastIndexOf(QLatin1String("CPBaseCameraStateMgr::UnInit: enter"), iStopped) >= 0,
                 qPrintable(strLog.right(3000)));
    }

    // The client as the foreground job of a shell on a terminal, recording the front door, and then the row's
    // steps: keys typed there, signals to the job, the terminal's close. SIGTERM and SIGHUP come 1 ms apart; a
    // second Ctrl-C comes once the client has taken the first. The exit reports are held, so that the end lasts
    // its exit wait. ended: 0, the client ends in order with code 0 and the recording saved whole; else the
    // signal that ends it at once.
    void terminalJobWhileRecording_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("ended");
        QTest::newRow("Ctrl-C") << QStringList{"Ctrl-C"} << 0;
        QTest::newRow("session end") << QStringList{"SIGTERM"} << 0;
        // The shell passes SIGHUP on to its jobs, and the kernel sends it again as the shell ends.
        QTest::newRow("terminal closed") << QStringList{"close"} << 0;
        QTest::newRow("two SIGHUPs") << QStringList{"SIGHUP", "SIGHUP"} << 0;
        QTest::newRow("logout: SIGTERM, then SIGHUP") << QStringList{"SIGTERM", "SIGHUP"} << 0;
        QTest::newRow("Ctrl-C twice") << QStringList{"Ctrl-C", "Ctrl-C"} << int(SIGINT);
    }
    void terminalJobWhileRecording() {
        QFETCH(QStringList, steps);
        QFETCH(int, ended);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/analytics/us/info.gif"}, {"delay_ms", 60000}}));
        m_pTerminal = std::make_unique<CTerminalShell>();
        QVERIFY(m_pTerminal->Start(ClientEnvironment()));
        const auto quoted = [](const QString& strWord) { return "'" + strWord.toLocal8Bit() + "'"; };
        QVERIFY(m_pTerminal->Type(quoted(QStringLiteral(EXIT_NOTE_PATH)) + ' ' +
                                  quoted(m_noteDir.filePath(QStringLiteral("client"))) + ' ' +
                                  quoted(QStringLiteral(CLIENT_PATH)) + '\n'));
        QTRY_VERIFY2_WITH_TIMEOUT(Note().contains(QLatin1Char('\n')), qPrintable(m_pTerminal->Shown()), 30000);
        const pid_t client = pid_t(Note().section(QLatin1Char('\n'), 0, 0).mid(4).toLongLong());
        QVERIFY(client > 0);
        const QString strDriven = globalTestDriveWindow(QStringLiteral(DRIVER_PATH), "record", client, 240000);
        QVERIFY2(strDriven.isEmpty(), qPrintable(strDriven));
        const QDir clips(QDir::home().filePath(QStringLiteral("Live clips")));
        QCOMPARE(clips.entryList({"*.part.mp4"}, QDir::Files).size(), 1);

        const pid_t job = ::getpgid(client);
        QVERIFY(job > 0);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i] == QLatin1String("Ctrl-C")) {
                if (i > 0) {
                    QTRY_VERIFY_WITH_TIMEOUT(ClientLog().contains(QLatin1String("signal 2: ")), 30000);
                }
                QVERIFY(m_pTerminal->Type("\x03"));
            } else if (steps[i] == QLatin1String("close")) {
                m_pTerminal->Close();
            } else {
                if (i > 0) {
                    ::usleep(1000);
                }
                QCOMPARE(::kill(-job, steps[i] == QLatin1String("SIGHUP") ? SIGHUP : SIGTERM), 0);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(Note().count(QLatin1Char('\n')) == 2, 30000);
        const QString strEnd = Note().section(QLatin1Char('\n'), 1, 1);
        const QString strContext = strEnd + "; the terminal shows:\n" + QString::fromLocal8Bit(m_pTerminal->Shown()) +
                                   "\nthe log ends:\n" + ClientLog().right(6000);
        if (ended) {
            QVERIFY2(strEnd == QStringLiteral("signal %1").arg(ended), qPrintable(strContext));
            return;
        }
        QVERIFY2(strEnd == QLatin1String("exit 0"), qPrintable(strContext));
        // The signal read, the window closed (the camera's state manager let go), the event loop returned.
        const QString strLog = ClientLog();
        const qsizetype iSignal = strLog.indexOf(QLatin1String(": the open dialogs close, then the window"));
        const qsizetype iStopped = strLog.indexOf(QLatin1String("CLogicUpdate::Stop: enter"));
        QVERIFY2(iSignal >= 0 && iStopped > iSignal, qPrintable(strContext));
        QVERIFY2(strLog.lastIndexOf(QLatin1String("CPBaseCameraStateMgr::UnInit: enter"), iStopped) > iSignal,
                 qPrintable(strContext));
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
