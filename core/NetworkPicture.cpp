#include "NetworkPicture.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

QImage globalDecodeNetworkPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is told by the content alone: the service's pictures carry no trustworthy name.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The size the picture declares is checked before any pixel is decoded, so that a small file claiming a
    // huge picture allocates nothing.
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
