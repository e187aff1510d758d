#pragma once
// Test equipment: the picture a delivered video frame carries (the decoder's shared planes, or a packed
// payload), packed as Y, then U, then V without padding, to compare with reference pictures. Empty when the
// frame holds no picture.

#include <QByteArray>

#include <cstring>

#include "PBFrame.h"

inline QByteArray globalPackedPicture(const pbase::PBMediaFrame& frame) {
    const uint8_t* planes[3] = {};
    int lineSizes[3] = {};
    if (!frame.picturePlanes(planes, lineSizes)) {
        return QByteArray();
    }
    const int widths[3] = {frame.width, pbase::pbChromaSide(frame.width), pbase::pbChromaSide(frame.width)};
    const int rows[3] = {frame.height, pbase::pbChromaSide(frame.height), pbase::pbChromaSide(frame.height)};
    QByteArray packed;
    for (int plane = 0; plane < 3; ++plane) {
        for (int row = 0; row < rows[plane]; ++row) {
            packed.append(reinterpret_cast<const char*>(planes[plane]) + qsizetype(row) * lineSizes[plane],
                          widths[plane]);
        }
    }
    return packed;
}
