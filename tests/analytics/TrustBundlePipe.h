#pragma once
// A named pipe as the client's extra CA bundle: the trust's reading opens it and then stays open until the
// test writes the authority into it, so a test decides when the reading ends and sees when it starts.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "SimService.h"

// Makes the pipe in dir and points the client's configuration, written by sim, at it; the pipe's path or
// an empty text. The requests keep the shipped transfer timeout: a report's TLS connection on a busy machine
// can take several seconds, and a shorter timeout would drop the report the tests wait for.
inline QString globalUsePipeAsTrustBundle(CSimService& sim, const QTemporaryDir& dir) {
    const QString strPipe = dir.filePath(QStringLiteral("bundle.pem"));
    if (mkfifo(QFile::encodeName(strPipe).constData(), 0600) != 0) {
        return QString();
    }
    const QString strConfig = sim.WriteClientConfig();
    QFile file(strConfig);
    if (strConfig.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    QString strText = QString::fromUtf8(file.readAll());
    file.close();
    strText.replace(QRegularExpression(QStringLiteral("^ExtraCaBundle=.*$"), QRegularExpression::MultilineOption),
                    QStringLiteral("ExtraCaBundle=") + strPipe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(strText.toUtf8()) <= 0) {
        return QString();
    }
    return strPipe;
}

// Writes the simulated service's authority into the pipe, ending the reading; the authority or an empty
// text.
inline QByteArray globalFeedTrustPipe(const QString& strPipe) {
    QFile ca(CSimService::CaPath());
    QFile pipe(strPipe);
    if (!ca.open(QIODevice::ReadOnly) || !pipe.open(QIODevice::WriteOnly)) {
        return QByteArray();
    }
    const QByteArray pem = ca.readAll();
    return pipe.write(pem) == pem.size() ? pem : QByteArray();
}
