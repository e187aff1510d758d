#include "UICameraShowWidgetDDraw.h"

#include <QMouseEvent>
#include <QPainter>

#include <mutex>

CUICameraShowWidgetDDraw::CUICameraShowWidgetDDraw(QWidget* parent) : QWidget(parent) {
    connect(this, &CUICameraShowWidgetDDraw::signal_OnDDrawNotSupport, this,
            &CUICameraShowWidgetDDraw::slot_OnDDrawNotSupport);
    m_painted.SetWindowSize(size());
}

CUICameraShowWidgetDDraw::~CUICameraShowWidgetDDraw() {
    m_videoWindowShown = false;
    m_renderer.Destroy();
}

void CUICameraShowWidgetDDraw::ShowVideoWindow() {
    {
        std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
        m_useDDraw.store(true);  // every showing tries the renderer again
    }
    // The widget paints nothing itself while the renderer draws.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_renderer.Create(this, QRect(0, 0, width(), height()), this);
    m_renderer.ShowWindow(true);
    m_videoWindowShown = true;
}

void CUICameraShowWidgetDDraw::HideVideoWindow() {
    m_videoWindowShown = false;
    m_renderer.Destroy();
}

bool CUICameraShowWidgetDDraw::IsVideoWindowShown() const {
    return m_videoWindowShown;
}

void CUICameraShowWidgetDDraw::SetFrame(const unsigned char* data, int length, int width, int height) {
    // The mode is read under the image lock, which the switch to painted mode holds: a picture never goes
    // to a renderer that is about to be destroyed.
    std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
    if (m_useDDraw.load()) {
        m_renderer.SetFrame(data, unsigned(std::max(length, 0)), width, height);
        return;
    }
    m_painted.SetFrame(this, data, length, width, height);
}

void CUICameraShowWidgetDDraw::ClearFrame() {
    if (m_useDDraw.load()) {
        m_renderer.ClearFrame();
    } else {
        m_painted.Zero();
    }
}

bool CUICameraShowWidgetDDraw::HasFrame() const {
    return m_useDDraw.load() ? m_renderer.HasFrame() : m_painted.HasImage();
}

unsigned char* CUICameraShowWidgetDDraw::LockCurrentFrame(int* width, int* height, int* size, bool* isI420) {
    m_painted.Mutex().lock();
    if (m_useDDraw.load()) {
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
    m_painted.Unlock();
    return pixels;
}

void CUICameraShowWidgetDDraw::UnlockCurrentFrame() {
    if (m_rendererLocks > 0) {
        --m_rendererLocks;
        m_renderer.UnlockFrame();
    }
    m_painted.Mutex().unlock();
}

void CUICameraShowWidgetDDraw::OnDDrawNotSupport() {
    emit signal_OnDDrawNotSupport();
}

void CUICameraShowWidgetDDraw::slot_OnDDrawNotSupport() {
    {
        std::lock_guard<std::recursive_mutex> locker(m_painted.Mutex());
        m_videoWindowShown = false;
        m_useDDraw.store(false);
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

void CUICameraShowWidgetDDraw::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit signal_videoshowDoubleClick();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CUICameraShowWidgetDDraw::paintEvent(QPaintEvent*) {
    if (m_useDDraw.load()) {
        return;
    }
    QPainter painter(this);
    if (m_painted.Paint(painter) && !testAttribute(Qt::WA_OpaquePaintEvent)) {
        // While it paints a picture the surface paints all its pixels: what lies beneath it need not be
        // painted first each time a picture comes.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void CUICameraShowWidgetDDraw::resizeEvent(QResizeEvent* event) {
    m_painted.SetWindowSize(size(), devicePixelRatioF());
    if (m_useDDraw.load()) {
        m_renderer.SetWindowRect(QRect(0, 0, width(), height()));
    }
    QWidget::resizeEvent(event);
}
