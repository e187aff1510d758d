#pragma once
// The resident memory of this process (VmRSS in /proc/self/status), in KiB; 0 when it cannot be read.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>

inline qint64 globalResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}
