#pragma once
// An advert of a slot as the client keeps it after a good download: a PNG of one colour (green, 120 x 40
// unless given), a shop address, valid from yesterday to tomorrow. The advert widgets load it from the
// cache as they would at start-up.

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include "cache/ADSImageCache.h"

inline void globalKeepTestAdvert(int iSlot, QSize size = QSize(120, 40), QColor colour = Qt::green) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QDateTime now = QDateTime::currentDateTime();
    STRU_QZLOGIC_ADS_IMAGE_INFO info;
    info.id = 700 + iSlot;
    info.slot = iSlot;
    info.imgUrl = QStringLiteral("https://img.example/a.png");
    info.adsUrl = QStringLiteral("https://shop.example/offer");
    info.startDate = now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
    info.expireDate = now.addDays(1).toString("yyyy-MM-dd hh:mm:ss");
    info.imageData = bytes;
    CADSImageCache::GetInstance()->SetADSImageInfo(iSlot, info);
}
