#pragma once
// The simulators' child process for the tests. Normally a QProcess. Under ThreadSanitizer, which cannot
// follow the clone() that QProcess starts children with, a small stand-in started with posix_spawn()
// offers the few QProcess operations the test support uses (start, state, standard output by lines,
// terminate, kill, wait).

#include <QProcess>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMADESK_TEST_SPAWN_CHILDREN 1
#endif
#endif

#ifndef LUMADESK_TEST_SPAWN_CHILDREN
typedef QProcess CSimChildProcess;
#else
#include <QByteArray>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

class CSimChildProcess {
public:
    ~CSimChildProcess() {
        if (m_iOut >= 0) {
            close(m_iOut);
        }
    }
    // Ignored: start() redirects standard output alone, so the child inherits standard error.
    void setProcessChannelMode(QProcess::ProcessChannelMode) {}
    void setChildProcessModifier(const std::function<void()>&) {}

    void start(const QString& strProgram, const QStringList& listArgs) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the child, except for the copy made as its
        // standard output.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> args{strProgram.toStdString()};
        for (const QString& arg : listArgs) {
            args.push_back(arg.toStdString());
        }
        // The pointers lead into args, which must not grow or go away before the spawn.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const int result = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end left open, reading would never meet the end of the output.
        close(fds[1]);
        m_iOut = fds[0];
        if (result != 0) {
            m_pid = 0;
        }
    }
    bool waitForStarted(int = 30000) { return m_pid > 0; }
    QProcess::ProcessState state() {
        if (m_pid <= 0) {
            return QProcess::NotRunning;
        }
        int iStatus = 0;
        if (waitpid(m_pid, &iStatus, WNOHANG) == m_pid) {
            // Once collected, the id may go to another process, so terminate() and kill() must not
            // use it again.
            m_pid = 0;
            return QProcess::NotRunning;
        }
        return QProcess::Running;
    }
    void terminate() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
        }
    }
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
        }
    }
    bool waitForFinished(int iMs = 30000) {
        const QDeadlineTimer deadline(iMs);
        while (state() == QProcess::Running) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }
    bool canReadLine() const { return m_buffer.contains('\n'); }
    // Does one read of at most 4096 bytes, which may end mid-line; false on timeout, end of output
    // or error alike.
    bool waitForReadyRead(int iMs) {
        pollfd fd{m_iOut, POLLIN, 0};
        if (m_iOut < 0 || poll(&fd, 1, iMs) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = read(m_iOut, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        m_buffer.append(chunk, int(n));
        return true;
    }
    QByteArray readLine() {
        const int iEnd = m_buffer.indexOf('\n');
        // Without a newline everything buffered is handed out: "a\nbc" gives "a\n", then "bc".
        const QByteArray line = iEnd < 0 ? m_buffer : m_buffer.left(iEnd + 1);
        m_buffer.remove(0, line.size());
        return line;
    }

private:
    pid_t m_pid = 0;
    int m_iOut = -1;
    QByteArray m_buffer;
};
#endif
