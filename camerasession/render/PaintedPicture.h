#pragma once
// The painted mode of the video widgets: each picture is converted to 32-bit RGB on the delivering thread
// (under the image lock) into a QImage, and the widget paints it letterboxed on the background colour.
// Without an image nothing is painted (the widget shows its own background).
//
// A picture larger than its place on screen (a 1080p camera in a grid tile) is converted at the size it is
// shown at (globalI420ToRGB32Scaled: the nearest source pixel, as the painter's own scaling took), so
// only the pixels shown are converted and the painter only copies them; the picture itself is kept as it
// came (I420: a shared picture by holding it, any other as a packed copy), for a resize and for Lock, which
// converts it whole. A picture that fits is converted whole
// by globalI420ToRGB32 and scaled by the painter, as before.

#include <QImage>
#include <QRect>
#include <QSize>

#include <mutex>
#include <vector>

#include "I420Picture.h"

class QPainter;
class QWidget;

namespace videoshow {

class PaintedPicture {
public:
    // Converts one packed I420 picture; a size change makes a new buffer and image. A picture shorter than
    // its packed size (I420Picture::PackedSize), or with a zero side, is dropped. Asks the owner to repaint (queued, so
    // any thread may call this).
    void SetFrame(QWidget* owner, const unsigned char* data, int length, int width, int height);
    // The same for a picture given by its planes (a decoder's picture where it lies): converted from there;
    // when it is kept (scaled down), a shared picture (with an owner) is held, any other packed.
    void SetFrame(QWidget* owner, const I420Picture& picture);
    // The owner's size and its device pixel ratio (GUI thread, on resize): the destination rectangle and the
    // size pictures are converted at follow.
    void SetWindowSize(const QSize& size, qreal devicePixelRatio = 1.0);
    // Paints every pixel of the window (the picture and the bars beside it); false, painting nothing,
    // before the first picture.
    bool Paint(QPainter& painter);
    bool HasImage() const;
    // Blackens the picture (zeros the RGB buffer) without asking for a repaint.
    void Zero();
    // Forgets the picture: nothing is painted, and Lock hands out none, until the next one.
    void Clear();
    // The picture as RGB (width x height x 4, the picture's own size; null and 0 x 0 before the first
    // picture) with the lock held.
    unsigned char* Lock(int* width, int* height, int* size);
    void Unlock();
    // The destination rectangle, inclusive corners; null before the first picture.
    QRect DestRect() const;
    std::recursive_mutex& Mutex() { return m_lock; }

    // The size the image has (the converted size; the picture's own when it is not scaled down).
    QSize ImageSize() const;

private:
    // Under the lock: converts the kept or given picture for the current destination rectangle.
    void Convert(const I420Picture& picture);

    // A standard mutex, which ThreadSanitizer sees (Qt's own is not built with it).
    mutable std::recursive_mutex m_lock;
    std::vector<unsigned char> m_rgb;
    QImage m_image;  // wraps m_rgb
    int m_width = 0;
    int m_height = 0;
    // The picture as it came, kept while the image is scaled down (invalid otherwise): a shared picture held
    // through its owner, or the packed copy in m_picture.
    I420Picture m_kept;
    std::vector<unsigned char> m_picture;
    // The whole picture converted for Lock while the image is scaled down; freed by the next picture.
    std::vector<unsigned char> m_whole;
    QSize m_windowSize;
    qreal m_devicePixelRatio = 1.0;
    QRect m_dest;
};

}  // namespace videoshow
