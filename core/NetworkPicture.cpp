#include "NetworkPicture.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

QImage globalDecodeNetworkPicture(const QByteArray& bytes) {
    static const QByteArray jpeg("\xFF\xD8\xFF", 3);
    static const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    const char* szFormat = bytes.startsWith(jpeg) ? "jpeg" : bytes.startsWith(png) ? "png" : nullptr;
    if (!szFormat) {
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, szFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > DEF_NETWORK_PICTURE_MAX_SIDE ||
        size.height() > DEF_NETWORK_PICTURE_MAX_SIDE) {
        return QImage();
    }
    return reader.read();
}

void globalDecodeNetworkPictureLater(QObject* pContext, const QByteArray& bytes,
                                     const std::function<void(const QImage&)>& done) {
    // The watcher is the context's child: gone with it, it calls nothing.
    auto* pWatcher = new QFutureWatcher<QImage>(pContext);
    QObject::connect(pWatcher, &QFutureWatcher<QImage>::finished, pContext, [pWatcher, done] {
        pWatcher->deleteLater();
        done(pWatcher->result());
    });
    pWatcher->setFuture(QtConcurrent::run(&globalDecodeNetworkPicture, bytes));
}
