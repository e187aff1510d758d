#pragma once
// Test equipment: runs lumadesk-sim-camera for one test program. It copies the build's client.conf
// (LUMADESK_CONFIG) into a private folder, so that the P2P directory file is the test's own, hands the
// RAZ keys of that file to the engine, writes the fixture, starts the simulator, points the PPPP layer at
// the directory and offers the simulator's control interface as blocking calls.
//
// The simulator is started with posix_spawn rather than QProcess: ThreadSanitizer (clang 14) stops the
// test program in its clone() handling when QProcess starts a child, so the tests could not run under
// scripts/tsan otherwise.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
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
        const QString ready =
            launch(program, {"--config", config, "--fixture", fixture.fileName(), "--talk-dir", talkDir()}).trimmed();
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
        bool ended = false;
        QElapsedTimer timer;
        timer.start();
        while (!ended && timer.elapsed() < 5000) {
            ended = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
            if (!ended) {
                QTest::qSleep(20);
            }
        }
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        if (m_output >= 0) {
            ::close(m_output);
            m_output = -1;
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
    // Starts the program with its standard output on a pipe; its first line ("" when none came in 10 s).
    QString launch(const QString& program, const QStringList& arguments) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            return QString();
        }
        std::vector<std::string> words{program.toStdString()};
        for (const QString& argument : arguments) {
            words.push_back(argument.toStdString());
        }
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(&word[0]);
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        const int spawned = ::posix_spawn(&m_pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        m_output = pipeFds[0];
        if (spawned != 0) {
            m_pid = -1;
            return QString();
        }
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        while (!line.endsWith('\n') && timer.elapsed() < 10000) {
            pollfd ready{m_output, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char byte = 0;
            if (::read(m_output, &byte, 1) != 1) {
                break;
            }
            line += byte;
        }
        return QString::fromUtf8(line);
    }

    QTemporaryDir m_dir;
    pid_t m_pid = -1;
    int m_output = -1;
    quint16 m_control = 0;
};
