#pragma once
// A copy of a video surface's current frame as a 32-bit RGB image (I420 frames converted), taken under the
// surface's lock; null when the surface holds no whole frame. The surface's own frame is never changed.

#include <QImage>

class CUICameraShowWidget;

QImage globalCopySurfaceFrame(CUICameraShowWidget* pSurface);
