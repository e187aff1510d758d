/*
 * Both functions write through QSaveFile, so the target changes only in commit(), and each earlier
 * return leaves it untouched.
 */
#include "ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

bool globalSaveImageReplacing(const QImage& image, const QString& strTarget) {
    if (image.isNull()) {
        return false;
    }
    QSaveFile file(strTarget);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Only the text after the last dot counts: "a.b.png" is written as "png".
    const QByteArray format = QFileInfo(strTarget).suffix().toLatin1();
    if (!image.save(&file, format.isEmpty() ? nullptr : format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool globalCopyFileReplacing(const QString& strSource, const QString& strTarget) {
    QFile source(strSource);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile file(strTarget);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray buffer;
    while (!source.atEnd()) {
        buffer = source.read(1 << 20);
        // An empty read is a failure only when the source reports an error. An empty source skips
        // the loop and still commits an empty target.
        if (buffer.isEmpty() && source.error() != QFileDevice::NoError) {
            file.cancelWriting();
            return false;
        }
        if (file.write(buffer) != buffer.size()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}
