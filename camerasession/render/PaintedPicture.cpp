#include "PaintedPicture.h"

#include <QMetaObject>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <mutex>

#include "I420ToRGB32.h"
#include "VideoShowBase.h"

namespace videoshow {

namespace {

// The size a picture is converted at for its destination rectangle: the rectangle in device pixels when
// that is smaller in both sides than the picture, the picture's own size otherwise.
QSize convertedSize(int width, int height, const QRect& dest, qreal devicePixelRatio) {
    const int shownWidth = qRound(dest.width() * devicePixelRatio);
    const int shownHeight = qRound(dest.height() * devicePixelRatio);
    if (shownWidth > 0 && shownHeight > 0 && shownWidth < width && shownHeight < height) {
        return QSize(shownWidth, shownHeight);
    }
    return QSize(width, height);
}

}  // namespace

void PaintedPicture::SetFrame(QWidget* owner, const unsigned char* data, int length, int width, int height) {
    if (!data || width <= 0 || height <= 0 || length < 0 || size_t(length) < I420Picture::PackedSize(width, height)) {
        return;
    }
    SetFrame(owner, I420Picture::Packed(data, width, height));
}

void PaintedPicture::SetFrame(QWidget* owner, const I420Picture& picture) {
    if (!picture.IsValid()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (picture.width != m_width || picture.height != m_height) {
        m_width = picture.width;
        m_height = picture.height;
        m_dest = letterboxRect(m_width, m_height, m_windowSize.width(), m_windowSize.height());
    }
    Convert(picture);
    QMetaObject::invokeMethod(owner, "update", Qt::QueuedConnection);
}

void PaintedPicture::Convert(const I420Picture& picture) {
    if (!m_whole.empty()) {
        m_whole = std::vector<unsigned char>();
    }
    const QSize size = convertedSize(m_width, m_height, m_dest, m_devicePixelRatio);
    if (m_image.isNull() || m_image.size() != size) {
        m_image = QImage();
        m_rgb.assign(size_t(size.width()) * size_t(size.height()) * 4, 0);
        m_image = QImage(m_rgb.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
    }
    if (size == QSize(m_width, m_height)) {
        globalI420ToRGB32(picture, m_rgb.data());
        // After the conversion: the picture may be the kept one.
        m_kept = I420Picture();
        m_picture = std::vector<unsigned char>();
        return;
    }
    if (picture.owner) {
        // A shared picture (the decoder's) is kept by holding it, never copied.
        m_kept = picture;
        m_picture = std::vector<unsigned char>();
    } else if (picture.planes[0] != m_picture.data()) {
        m_picture.resize(I420Picture::PackedSize(m_width, m_height));
        picture.PackTo(m_picture.data());
        m_kept = I420Picture::Packed(m_picture.data(), m_width, m_height);
    }
    globalI420ToRGB32Scaled(picture, m_rgb.data(), size.width(), size.height());
}

void PaintedPicture::SetWindowSize(const QSize& size, qreal devicePixelRatio) {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    m_windowSize = size;
    m_devicePixelRatio = devicePixelRatio;
    if (!m_image.isNull()) {
        m_dest = letterboxRect(m_width, m_height, size.width(), size.height());
        // A scaled-down picture is converted again for its new place; a whole one is scaled by the painter
        // until the next picture comes.
        if (m_kept.IsValid()) {
            const I420Picture kept = m_kept;
            Convert(kept);
        }
    }
}

bool PaintedPicture::Paint(QPainter& painter) {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (m_image.isNull()) {
        return false;
    }
    // The bars beside the picture, then the picture: every pixel once.
    for (const QRect& bar : QRegion(QRect(QPoint(0, 0), m_windowSize)).subtracted(m_dest)) {
        painter.fillRect(bar, backgroundColor());
    }
    painter.drawImage(m_dest, m_image);
    return true;
}

bool PaintedPicture::HasImage() const {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return !m_image.isNull();
}

void PaintedPicture::Zero() {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    std::fill(m_rgb.begin(), m_rgb.end(), 0);
    m_whole = std::vector<unsigned char>();
    if (m_kept.IsValid()) {
        // Black in I420, so that Lock's whole picture is black too; in a buffer of its own, as a shared
        // picture is never written.
        const size_t luma = size_t(m_width) * size_t(m_height);
        m_picture.resize(I420Picture::PackedSize(m_width, m_height));
        std::fill(m_picture.begin(), m_picture.begin() + ptrdiff_t(luma), 16);
        std::fill(m_picture.begin() + ptrdiff_t(luma), m_picture.end(), 128);
        m_kept = I420Picture::Packed(m_picture.data(), m_width, m_height);
    }
}

void PaintedPicture::Clear() {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    m_image = QImage();
    std::vector<unsigned char>().swap(m_rgb);
    std::vector<unsigned char>().swap(m_whole);
    std::vector<unsigned char>().swap(m_picture);
    m_kept = I420Picture();
    m_width = 0;
    m_height = 0;
    m_dest = QRect();
}

unsigned char* PaintedPicture::Lock(int* width, int* height, int* size) {
    m_lock.lock();
    if (width) {
        *width = m_width;
    }
    if (height) {
        *height = m_height;
    }
    if (size) {
        *size = m_width * m_height * 4;
    }
    if (m_kept.IsValid()) {
        // The image is scaled down: the whole picture is converted for the caller.
        if (m_whole.empty()) {
            m_whole.assign(size_t(m_width) * size_t(m_height) * 4, 0);
            globalI420ToRGB32(m_kept, m_whole.data());
        }
        return m_whole.data();
    }
    return m_rgb.empty() ? nullptr : m_rgb.data();
}

void PaintedPicture::Unlock() {
    m_lock.unlock();
}

QRect PaintedPicture::DestRect() const {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_dest;
}

QSize PaintedPicture::ImageSize() const {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_image.size();
}

}  // namespace videoshow
