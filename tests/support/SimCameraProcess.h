#pragma once
// Test equipment: runs lumadesk-sim-camera for one test program. It copies the build's client.conf
// (LUMADESK_CONFIG) into a private folder, so that the P2P directory file is the test's own, hands the
// RAZ keys of that file to the engine, writes the fixture, starts the simulator, points the PPPP layer at
// the directory and offers the simulator's control interface as blocking calls.

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <vector>

#include "PBAuth.h"
#include "pppp/PPPP_API.h"

class SimCameraProcess {
public:
    ~SimCameraProcess() { stop(); }

    // Empty on success, else what went wrong.
    QString start(const QString& program, const QByteArray& fixtureJson) {
        if (!m_dir.isValid()) {
            return "no temporary folder";
        }
        const QString config = m_dir.filePath("client.conf");
        if (!QFile::copy(qEnvironmentVariable("LUMADESK_CONFIG"), config)) {
            return "cannot copy LUMADESK_CONFIG";
        }
        const QSettings settings(config, QSettings::IniFormat);
        keys.digestText = settings.value("Keys/RazDigestText").toString().toStdString();
        keys.mediaKeySuffix = settings.value("Keys/MediaKeySuffix").toString().toStdString();
        keys.defaultP2PKey = settings.value("Keys/DefaultP2PKey").toString().toStdString();
        pbase::setEngineKeys(keys);
        QFile fixture(m_dir.filePath("cameras.json"));
        if (!fixture.open(QIODevice::WriteOnly) || fixture.write(fixtureJson) != fixtureJson.size()) {
            return "cannot write the fixture";
        }
        fixture.close();
        const QString ready = spawn(program, {"--config", config, "--fixture", fixture.fileName(), "--talk-dir", talkDir()});
        if (m_pid <= 0) {
            return "the simulator did not start";
        }
        m_control = static_cast<quint16>(ready.section("control=", 1).toUInt());
        if (!ready.startsWith("ready ") || m_control == 0) {
            return "the simulator said: " + ready;
        }
        pppp::setDirectoryFile(directoryFile().toStdString());
        return QString();
    }

    // Ends the simulator through its control interface; false when it did not end in time.
    bool stop() {
        if (m_pid <= 0) {
            return true;
        }
        control("quit");
        const bool ended = reap(5000);
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            reap(-1);
        }
        return ended;
    }

    // One control command; its answer line, or "" when the simulator did not answer.
    QString control(const QString& line) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_control);
        if (!socket.waitForConnected(3000)) {
            return QString();
        }
        socket.write((line + "\n").toUtf8());
        while (!socket.canReadLine() && socket.waitForReadyRead(3000)) {
        }
        return QString::fromUtf8(socket.readLine()).trimmed();
    }

    // A counter of "stats DID", or -1.
    int counter(const QString& did, const QString& name) {
        const QStringList words = control(QStringLiteral("stats %1").arg(did)).split(' ');
        for (const QString& word : words) {
            if (word.startsWith(name + "=")) {
                return word.mid(name.size() + 1).toInt();
            }
        }
        return -1;
    }

    QString directoryFile() const { return m_dir.filePath("p2p-directory.txt"); }
    QString talkDir() const { return m_dir.filePath("talk"); }

    pbase::PBEngineKeys keys;  // as read from the configuration

private:
    // Starts the program with its standard output on a pipe (its errors go to ours) and returns the first
    // line it prints within 10 s. posix_spawn rather than QProcess: ThreadSanitizer's runtime aborts in the
    // child of QProcess's clone, and the tests run under it too.
    QString spawn(const QString& program, const QStringList& arguments) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return QString();
        }
        std::vector<QByteArray> texts{QFile::encodeName(program)};
        for (const QString& argument : arguments) {
            texts.push_back(argument.toLocal8Bit());
        }
        std::vector<char*> argv;
        for (QByteArray& text : texts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            return QString();
        }
        m_pid = pid;
        m_stdout = fds[0];
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        while (!line.endsWith('\n') && timer.elapsed() < 10000) {
            pollfd poll{m_stdout, POLLIN, 0};
            if (::poll(&poll, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (::read(m_stdout, &c, 1) != 1) {
                break;
            }
            line.append(c);
        }
        return QString::fromUtf8(line).trimmed();
    }

    // Waits up to timeoutMs (-1: without limit) for the program's end.
    bool reap(int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const pid_t done = ::waitpid(m_pid, nullptr, timeoutMs < 0 ? 0 : WNOHANG);
            if (done == m_pid || (done < 0 && errno != EINTR)) {
                m_pid = 0;
                ::close(m_stdout);
                m_stdout = -1;
                return true;
            }
            if (timeoutMs >= 0 && timer.elapsed() >= timeoutMs) {
                return false;
            }
            QThread::msleep(10);
        }
    }

    QTemporaryDir m_dir;
    pid_t m_pid = 0;
    int m_stdout = -1;
    quint16 m_control = 0;
};
