#pragma once
// The processes a test started, found by a mark in their environment: the programs those processes start
// inherit it, daemons that leave their parent's session among them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The processes whose environment holds the entry given ("NAME=value"), each as its pid and command line.
// /proc/<pid>/environ is the environment the process was started with.
inline QStringList globalMarkedProcesses(const QByteArray& entry) {
    QStringList listProcesses;
    for (const QString& strPid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile environ("/proc/" + strPid + "/environ");
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry)) {
            QFile command("/proc/" + strPid + "/cmdline");
            command.open(QIODevice::ReadOnly);
            listProcesses << strPid + " " + QString::fromLocal8Bit(command.readAll().replace('\0', ' '));
        }
    }
    return listProcesses;
}
