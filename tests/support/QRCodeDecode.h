#pragma once
// Reads a QR code the way a phone would, with zbarimg (Debian zbar-tools): the picture is saved as PNG in a
// temporary folder and the decoded text returned, "" when nothing was decoded.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

inline QByteArray globalTestDecodeQRCode(const QImage& image) {
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("code.png"));
    if (!dir.isValid() || !image.save(strPath)) {
        return QByteArray();
    }
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), strPath});
    if (!zbar.waitForFinished(20000) || zbar.exitCode() != 0) {
        return QByteArray();
    }
    QByteArray text = zbar.readAllStandardOutput();
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    return text;
}
