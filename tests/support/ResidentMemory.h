#pragma once
// This process's memory figures from /proc/self/status: any "Vm...:" line, the resident memory (VmRSS) and
// its peak (VmHWM), which can be started afresh to see the highest point of one step.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>

// A "Vm...:" line of /proc/self/status (field with its colon, e.g. "VmSize:") in KiB; 0 when it cannot be read.
inline qint64 globalProcessStatusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

inline qint64 globalResidentKiB() {
    return globalProcessStatusKiB("VmRSS:");
}

// The highest resident memory since the process started or the peak was last reset.
inline qint64 globalPeakResidentKiB() {
    return globalProcessStatusKiB("VmHWM:");
}

// Starts the peak afresh at the current resident memory; false when the kernel refused.
inline bool globalResetPeakResident() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clearRefs.write("5") == 1;
}
