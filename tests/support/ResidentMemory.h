#pragma once
// This process's memory figures from /proc/self/status: any "Vm...:" line, the resident memory (VmRSS) and
// its peak (VmHWM), which can be started afresh to see the highest point of one step; and how much of a
// reply the kernel can hold for one connection, which the TLS layer reads in before the client sees any of it.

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

// The largest receive buffer the kernel grows a TCP connection's to (the last of net.ipv4.tcp_rmem), in KiB;
// 6 MiB, Linux's default, when it cannot be read. Qt's TLS layer reads all a connection holds in one go, so
// a reply cut off as soon as the client sees it past its cap can still have had that much in memory.
inline qint64 globalSocketReadAheadKiB() {
    QFile rmem(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"));
    const QList<QByteArray> fields = rmem.open(QIODevice::ReadOnly) ? rmem.readAll().simplified().split(' ')
                                                                    : QList<QByteArray>();
    bool bOk = false;
    const qint64 i64Bytes = fields.size() == 3 ? fields[2].toLongLong(&bOk) : 0;
    return bOk && i64Bytes > 0 ? i64Bytes / 1024 : 6 * 1024;
}
