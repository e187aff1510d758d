#pragma once
// The picture a video surface holds now, copied: the I420 bytes (OpenGL mode) or the RGB32 pixels (painted
// mode), empty before the first picture. Two copies that differ show that new pictures reached the surface.

#include <QByteArray>

#include "UICameraShowWidget.h"

inline QByteArray globalSurfacePicture(CUICameraShowWidget* pSurface) {
    int iWidth = 0, iHeight = 0, iSize = 0;
    bool bI420 = false;
    const unsigned char* pData = pSurface->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
    QByteArray bytes = pData ? QByteArray(reinterpret_cast<const char*>(pData), iSize) : QByteArray();
    pSurface->UnlockCurrentFrame();
    return bytes;
}
