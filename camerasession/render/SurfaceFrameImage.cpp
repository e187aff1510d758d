/*
 * Checks the locked frame's reported size against its format, then converts or copies it into an
 * image that outlives the lock.
 */
#include "SurfaceFrameImage.h"

#include <cstring>

#include "I420ToRGB32.h"
#include "UICameraShowWidget.h"

QImage globalCopySurfaceFrame(CUICameraShowWidget* pSurface) {
    int iWidth = 0, iHeight = 0, iSize = 0;
    bool bI420 = false;
    QImage image;
    const unsigned char* pFrame = pSurface->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
    if (pFrame && iWidth > 0 && iHeight > 0) {
        // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, past a 32-bit int.
        const qint64 i64Pixels = static_cast<qint64>(iWidth) * iHeight;
        if (bI420 && iSize >= 0 && size_t(iSize) >= I420Picture::PackedSize(iWidth, iHeight)) {
            image = QImage(iWidth, iHeight, QImage::Format_RGB32);
            // Format_RGB32 rows are exactly width x 4 bytes, the unpadded layout the converter
            // writes.
            globalI420ToRGB32(I420Picture::Packed(pFrame, iWidth, iHeight), image.bits());
        } else if (!bI420 && iSize >= i64Pixels * 4) {
            image = QImage(iWidth, iHeight, QImage::Format_RGB32);
            for (int y = 0; y < iHeight; ++y) {
                std::memcpy(image.scanLine(y), pFrame + static_cast<size_t>(y) * iWidth * 4,
                            static_cast<size_t>(iWidth) * 4);
            }
        }
    }
    // Needed for a null frame too: LockCurrentFrame keeps the image lock whatever it returns.
    pSurface->UnlockCurrentFrame();
    return image;
}
