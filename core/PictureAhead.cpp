/*
 * Keeps one future per path between the call that begins a decoding and the call that collects it.
 */
#include "PictureAhead.h"

#include <QFuture>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include "MainThread.h"

namespace {

// The decodings begun and not taken yet, by path. Only the GUI thread uses it.
QHash<QString, QFuture<QImage>>& PicturesAhead() {
    static QHash<QString, QFuture<QImage>> s_pictures;
    return s_pictures;
}

}  // namespace

void globalDecodePictureAhead(const QString& strPath) {
    QZ_ASSERT_MAIN_THREAD();
    QHash<QString, QFuture<QImage>>& pictures = PicturesAhead();
    if (!pictures.contains(strPath)) {
        pictures.insert(strPath, QtConcurrent::run([strPath] { return QImage(strPath); }));
    }
}

QImage globalTakePicture(const QString& strPath) {
    QZ_ASSERT_MAIN_THREAD();
    QHash<QString, QFuture<QImage>>& pictures = PicturesAhead();
    if (!pictures.contains(strPath)) {
        return QImage(strPath);
    }
    // take() removes the entry before result() blocks, so a second call for the same path, with no
    // new decoding begun, decodes on the calling thread.
    return pictures.take(strPath).result();
}
