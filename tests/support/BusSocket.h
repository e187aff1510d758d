#pragma once
// The socket file of a test's own bus daemon, which the daemon removes when it ends by itself.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// Removes the socket file of a bus's first "unix:path=" address, as a daemon that ends by itself does: for a
// daemon that had to be killed.
inline void globalTestRemoveBusSocketFile(const QString& strAddresses) {
    static const QRegularExpression path(QStringLiteral("(?:^|;)unix:(?:[^;]*,)?path=([^,;]*)"));
    const QRegularExpressionMatch match = path.match(strAddresses);
    if (match.hasMatch() && !match.captured(1).isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(QByteArray::fromPercentEncoding(match.captured(1).toLatin1())));
    }
}
