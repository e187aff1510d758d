#pragma once
// Test equipment: captures what is written to one of the process's standard streams while it lives.

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdio>

class CapturedOutput {
public:
    explicit CapturedOutput(FILE* stream) : m_stream(stream), m_fd(fileno(stream)) {
        m_file.open();
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~CapturedOutput() { restore(); }

    // What has been written so far; the capture goes on.
    QByteArray written() {
        std::fflush(m_stream);
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Ends the capture and returns what was written.
    QByteArray take() {
        restore();
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    void restore() {
        if (m_saved >= 0) {
            std::fflush(m_stream);
            ::dup2(m_saved, m_fd);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    FILE* m_stream;
    int m_fd;
    int m_saved = -1;
    QTemporaryFile m_file;
};
