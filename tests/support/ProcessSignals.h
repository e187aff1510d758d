#pragma once
// The signal masks of a running process, as /proc/<pid>/status gives them.

#include <QByteArray>
#include <QFile>
#include <QString>

// The mask of the field ("SigIgn": ignored, "SigCgt": caught, ...) of the process; 0 when it cannot be read.
inline quint64 globalProcessSignalMask(qint64 i64Pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(i64Pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
        }
    }
    return 0;
}

// The bit of a signal in such a mask.
inline quint64 globalSignalBit(int iSignal) {
    return quint64(1) << (iSignal - 1);
}

// Whether the signal waits to be taken by the process (sent to it or to one of its threads).
inline bool globalSignalPending(qint64 i64Pid, int iSignal) {
    return ((globalProcessSignalMask(i64Pid, "ShdPnd") | globalProcessSignalMask(i64Pid, "SigPnd")) &
            globalSignalBit(iSignal)) != 0;
}
