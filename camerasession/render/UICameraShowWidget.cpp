#include "UICameraShowWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <mutex>

CUICameraShowWidget::CUICameraShowWidget(QWidget* parent) : QWidget(parent) {
    connect(this, &CUICameraShowWidget::signal_onD3DNotSupport, this, &CUICameraShowWidget::slot_onD3DNotSupport);
    m_painted.SetWindowSize(size());
}

CUICameraShowWidget::~CUICameraShowWidget() {
    m_videoWindowShown = false;
    m_renderer.Destroy();
}

void CUICameraShowWidget::ShowVideoWindow() {
    // Painted mode is final: a renderer made now would only cover the painted pictures with its background.
    if (m_useD3D.load()) {
        m_renderer.Create(this, QRect(0, 0, width(), height()), this);
        m_renderer.ShowWindow(true);
    }
    m_videoWindowShown = true;
}

void CUICameraShowWidget::HideVideoWindow() {
    m_videoWindowShown = false;
    m_renderer.Destroy();
}

bool CUICameraShowWidget::IsVideoWindowShown() const {
    return m_videoWindowShown;
}

void CUICameraShowWidget::SetFrame(const unsigned char* data, int length, int width, int height) {
    // The mode is read under the image lock, which the switch to painted mode holds: a picture never goes
    // to a renderer that is about to be destroyed.
    std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
    if (m_useD3D.load()) {
        m_renderer.SetFrame(data, unsigned(std::max(length, 0)), width, height);
        return;
    }
    m_painted.SetFrame(this, data, length, width, height);
}

void CUICameraShowWidget::SetFrame(const I420Picture& picture) {
    std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
    if (m_useD3D.load()) {
        m_renderer.SetFrame(picture);
        return;
    }
    m_painted.SetFrame(this, picture);
}

void CUICameraShowWidget::ClearFrame() {
    // Both keepers of the last picture forget it (the painted one may hold the renderer's last picture), so
    // that neither painting nor LockCurrentFrame hands it out again.
    std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
    if (m_useD3D.load()) {
        m_renderer.ClearFrame();
    }
    m_painted.Clear();
    // Without a picture the surface paints nothing: what lies beneath it shows again, as before the first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

bool CUICameraShowWidget::HasFrame() const {
    return m_useD3D.load() ? m_renderer.HasFrame() : m_painted.HasImage();
}

unsigned char* CUICameraShowWidget::LockCurrentFrame(int* width, int* height, int* size, bool* isI420) {
    // The image lock first, always: the switch to painted mode takes it, so the mode cannot change until
    // the matching unlock.
    m_painted.Mutex().lock();
    if (m_useD3D.load()) {
        ++m_rendererLocks;
        if (isI420) {
            *isI420 = true;
        }
        return m_renderer.LockFrame(width, height, size);
    }
    if (isI420) {
        *isI420 = false;
    }
    unsigned char* pixels = m_painted.Lock(width, height, size);
    m_painted.Unlock();  // still held once, by the lock taken above
    return pixels;
}

void CUICameraShowWidget::UnlockCurrentFrame() {
    if (m_rendererLocks > 0) {
        --m_rendererLocks;
        m_renderer.UnlockFrame();
    }
    m_painted.Mutex().unlock();
}

void CUICameraShowWidget::SetSpeed(int kbPerSecond) {
    if (m_useD3D.load()) {
        m_renderer.SetSpeed(kbPerSecond);
    }
}

void CUICameraShowWidget::SetSpeedTextVisible(bool visible) {
    m_renderer.SetSpeedTextVisible(visible);
}

void CUICameraShowWidget::SetCameraInfoTexts(const QString& first, const QString& second, const QString& third) {
    m_renderer.SetCameraInfoTexts(first, second, third);
}

bool CUICameraShowWidget::ToggleCameraInfo() {
    return m_renderer.ToggleCameraInfo();
}

void CUICameraShowWidget::OnD3DNotSupport() {
    emit signal_onD3DNotSupport();
}

void CUICameraShowWidget::slot_onD3DNotSupport() {
    {
        std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
        m_videoWindowShown = false;
        m_useD3D.store(false);
        // The renderer's last picture is painted from now on, not lost until the next one arrives.
        int width = 0;
        int height = 0;
        int size = 0;
        if (const unsigned char* picture = m_renderer.LockFrame(&width, &height, &size)) {
            m_painted.SetFrame(this, picture, size, width, height);
        }
        m_renderer.UnlockFrame();
    }
    m_renderer.Destroy();
    update();
}

void CUICameraShowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit signal_videoshowDoubleClick();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CUICameraShowWidget::paintEvent(QPaintEvent*) {
    if (m_useD3D.load()) {
        return;
    }
    QPainter painter(this);
    if (m_painted.Paint(painter) && !testAttribute(Qt::WA_OpaquePaintEvent)) {
        // From its first picture on the surface paints all its pixels: what lies beneath it need not be
        // painted first each time a picture comes.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void CUICameraShowWidget::resizeEvent(QResizeEvent* event) {
    m_painted.SetWindowSize(size(), devicePixelRatioF());
    if (m_useD3D.load()) {
        m_renderer.SetWindowRect(QRect(0, 0, width(), height()));
    }
    QWidget::resizeEvent(event);
}
