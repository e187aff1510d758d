#pragma once
// The painted mode of the video widgets: each picture is converted to 32-bit RGB on the delivering thread
// (under the image lock) into a QImage, and the widget paints it letterboxed on the background colour.
// Without an image nothing is painted (the widget shows its own background).

#include <QImage>
#include <QRect>
#include <QSize>

#include <mutex>
#include <vector>

class QPainter;
class QWidget;

namespace videoshow {

class PaintedPicture {
public:
    // Converts one I420 picture; a size change makes a new buffer and image. A picture shorter than
    // width x height x 3 / 2 bytes, or with a zero side, is dropped. Asks the owner to repaint (queued, so
    // any thread may call this).
    void SetFrame(QWidget* owner, const unsigned char* data, int length, int width, int height);
    // The owner's size (GUI thread, on resize): the destination rectangle follows.
    void SetWindowSize(const QSize& size);
    void Paint(QPainter& painter);
    bool HasImage() const;
    // Blackens the picture (zeros the RGB buffer) without asking for a repaint.
    void Zero();
    // The RGB buffer (width x height x 4; null and 0 x 0 before the first picture) with the lock held.
    unsigned char* Lock(int* width, int* height, int* size);
    void Unlock();
    // The destination rectangle, inclusive corners; null before the first picture.
    QRect DestRect() const;
    std::recursive_mutex& Mutex() { return m_lock; }

private:
    // A standard mutex, which ThreadSanitizer sees (Qt's own is not built with it).
    mutable std::recursive_mutex m_lock;
    std::vector<unsigned char> m_rgb;
    QImage m_image;  // wraps m_rgb
    int m_width = 0;
    int m_height = 0;
    QSize m_windowSize;
    QRect m_dest;
};

}  // namespace videoshow
