#include "PaintedPicture.h"

#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <mutex>

#include "I420ToRGB32.h"
#include "VideoShowBase.h"

namespace videoshow {

void PaintedPicture::SetFrame(QWidget* owner, const unsigned char* data, int length, int width, int height) {
    if (!data || width <= 0 || height <= 0 || int64_t(length) < int64_t(width) * height * 3 / 2) {
        return;
    }
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (width != m_width || height != m_height) {
        m_image = QImage();
        m_rgb.assign(size_t(width) * size_t(height) * 4, 0);
        m_width = width;
        m_height = height;
        m_image = QImage(m_rgb.data(), width, height, width * 4, QImage::Format_RGB32);
        m_dest = letterboxRect(width, height, m_windowSize.width(), m_windowSize.height());
    }
    globalI420ToRGB32(data, data + width * height, data + width * height * 5 / 4, m_rgb.data(), width, height);
    QMetaObject::invokeMethod(owner, "update", Qt::QueuedConnection);
}

void PaintedPicture::SetWindowSize(const QSize& size) {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    m_windowSize = size;
    if (!m_image.isNull()) {
        m_dest = letterboxRect(m_width, m_height, size.width(), size.height());
    }
}

void PaintedPicture::Paint(QPainter& painter) {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (m_image.isNull()) {
        return;
    }
    painter.fillRect(QRect(QPoint(0, 0), m_windowSize), backgroundColor());
    painter.drawImage(m_dest, m_image);
}

bool PaintedPicture::HasImage() const {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return !m_image.isNull();
}

void PaintedPicture::Zero() {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    std::fill(m_rgb.begin(), m_rgb.end(), 0);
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
    return m_rgb.empty() ? nullptr : m_rgb.data();
}

void PaintedPicture::Unlock() {
    m_lock.unlock();
}

QRect PaintedPicture::DestRect() const {
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_dest;
}

}  // namespace videoshow
