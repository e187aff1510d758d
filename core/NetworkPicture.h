#pragma once
// Pictures received from the network (photos, banners, captchas, alert and cloud thumbnails): decoded in
// any format the image reader reads (JPEG, PNG, GIF, BMP, ...), told by their content, and only when the
// size the picture declares has neither side above DEF_NETWORK_PICTURE_MAX_SIDE pixels (checked before
// any pixel is decoded). Decoding a large picture takes long: callers on the GUI thread decode on a worker
// thread (globalDecodeNetworkPictureLater).

#include <QByteArray>
#include <QImage>

#include <functional>

class QObject;

#define DEF_NETWORK_PICTURE_MAX_SIDE 8192

// The picture, or a null image when the bytes are no such picture. Any thread.
QImage globalDecodeNetworkPicture(const QByteArray& bytes);
// The same on a worker thread; done(image) runs afterwards on pContext's thread, unless pContext is gone.
void globalDecodeNetworkPictureLater(QObject* pContext, const QByteArray& bytes,
                                     const std::function<void(const QImage&)>& done);
