#include "VideoShowDDraw.h"

#include <QPainter>
#include <QWidget>

#include <mutex>

#include "I420ToRGB32.h"
#include "log/QZLog.h"

namespace videoshow {

namespace {
// A forced draw after this long without news, so an exposed window gets its picture back soon.
constexpr uint32_t kForcedRedrawMs = 181;
}  // namespace

// The finished picture the render thread hands to the window.
struct PaintedStage {
    std::mutex lock;
    QImage shown;
    std::atomic<bool> drawPending{false};
};

class PaintedVideoView : public QWidget {
public:
    PaintedVideoView(std::shared_ptr<PaintedStage> stage, QWidget* parent)
        : QWidget(parent), m_stage(std::move(stage)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        m_stage->drawPending.store(false);
        QPainter painter(this);
        std::lock_guard<std::mutex> lock(m_stage->lock);
        if (m_stage->shown.isNull()) {
            painter.fillRect(rect(), backgroundColor());
            return;
        }
        painter.drawImage(0, 0, m_stage->shown);
    }

private:
    std::shared_ptr<PaintedStage> m_stage;
};

}  // namespace videoshow

using namespace videoshow;

CVideoShowDDraw::CVideoShowDDraw() : m_stage(std::make_shared<PaintedStage>()) {}

CVideoShowDDraw::~CVideoShowDDraw() {
    Destroy();
}

bool CVideoShowDDraw::Create(QWidget* parent, const QRect& rect, IVideoShowDDrawCallBack* callback) {
    if (m_window) {
        return true;
    }
    m_callback = callback;
    m_stage = std::make_shared<PaintedStage>();
    if (parent) {
        m_window = new PaintedVideoView(m_stage, parent);
        m_window->setGeometry(rect);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_videoRect = QRect(0, 0, rect.width(), rect.height());
    }
    SetFlags(kFlagInit);
    StartRenderThread("VIDEO_RENDER");
    return true;
}

bool CVideoShowDDraw::Destroy() {
    StopRenderThread();
    const bool had = !m_window.isNull();
    delete m_window.data();
    FreeFrameBuffer(true);
    m_videoSurface = QImage();
    m_backSurface = QImage();
    return had;
}

void CVideoShowDDraw::ShowWindow(bool show) {
    if (m_window) {
        m_window->setVisible(show);
    }
}

void CVideoShowDDraw::SetWindowRect(const QRect& rect) {
    if (m_window) {
        m_window->setGeometry(rect);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_videoRect = QRect(0, 0, rect.width(), rect.height());
    }
    SetFlags(kFlagResize);
}

QWidget* CVideoShowDDraw::Window() const {
    return m_window.data();
}

void CVideoShowDDraw::RenderThreadProc() {
    uint32_t remembered = tickCount();
    while (!StopRequested()) {
        bool redraw = false;
        const uint32_t now = tickCount();
        if (now < remembered) {
            remembered = now;
        } else if (now - remembered >= kForcedRedrawMs) {
            remembered = now;
            redraw = true;
        }
        if (TestFlag(kFlagInit)) {
            if (!InitDDraw()) {
                ReportNotSupported("no video window");
                return;
            }
            ClearFlags(kFlagInit);
            if (HasFrame()) {
                if (!CreateVideoSurface()) {
                    ReportNotSupported("no video surface of the picture's size can be made");
                    return;
                }
                CopyFrameToSurface();
                CalcDestRect();
            }
            CreateBackSurface();
        }
        if (TakeFlag(kFlagSize)) {
            if (!CreateVideoSurface()) {
                // Trying again on every pass would only spin: the widget paints the pictures instead.
                ReportNotSupported("no video surface of the picture's size can be made");
                return;
            }
            CalcDestRect();
            redraw = true;
        }
        if (TakeFlag(kFlagResize)) {
            CreateBackSurface();
            CalcDestRect();
            redraw = true;
        }
        if (TakeFlag(kFlagFrame)) {
            if (!CopyFrameToSurface()) {
                // The surface is not of the picture's size yet: the size bit is set, the picture waits a pass.
                SetFlags(kFlagFrame);
                continue;
            }
            redraw = true;
        }
        if (TakeFlag(kFlagPaint)) {
            redraw = true;
        }
        if (redraw) {
            DrawFrame();
        }
        PauseBetweenPasses();
    }
}

bool CVideoShowDDraw::InitDDraw() {
    return !m_window.isNull();
}

void CVideoShowDDraw::ReportNotSupported(const char* reason) {
    QZ_LOG(L"VideoShow.log", enum_log_level_error, "CVideoShowDDraw::RenderThreadProc",
           "%s: the surface paints its pictures", reason);
    if (m_callback) {
        m_callback->OnDDrawNotSupport();
    }
}

bool CVideoShowDDraw::CreateVideoSurface() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    const bool sized = m_frameWidth > 0 && m_frameHeight > 0;
    // A picture too large for the memory left gets a null image.
    m_videoSurface = sized ? QImage(m_frameWidth, m_frameHeight, QImage::Format_RGB32) : QImage();
    // Black until the first picture is converted into it, never whatever the memory held.
    m_videoSurface.fill(Qt::black);
    return !sized || !m_videoSurface.isNull();
}

bool CVideoShowDDraw::CreateBackSurface() {
    QRect videoRect;
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        videoRect = m_videoRect;
    }
    m_backSurface = videoRect.isEmpty() ? QImage() : QImage(videoRect.size(), QImage::Format_RGB32);
    return !m_backSurface.isNull();
}

bool CVideoShowDDraw::CopyFrameToSurface() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (m_frameBuffer.empty()) {
        return true;  // nothing to take
    }
    // A surface not made yet (null) counts as one of another size.
    if (m_videoSurface.width() != m_frameWidth || m_videoSurface.height() != m_frameHeight) {
        SetFlags(kFlagSize);
        return false;
    }
    const int w = m_frameWidth;
    const int h = m_frameHeight;
    // QImage rows of RGB32 have no padding (width x 4 is a multiple of 4), so the converter writes directly.
    globalI420ToRGB32(I420Picture::Packed(m_frameBuffer.data(), w, h), m_videoSurface.bits());
    return true;
}

void CVideoShowDDraw::CalcDestRect() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_destRect = letterboxRect(m_frameWidth, m_frameHeight, m_videoRect.width(), m_videoRect.height());
}

void CVideoShowDDraw::DrawFrame() {
    if (m_backSurface.isNull()) {
        return;
    }
    {
        QPainter painter(&m_backSurface);
        painter.fillRect(m_backSurface.rect(), backgroundColor());
        if (HasFrame() && !m_videoSurface.isNull() && !m_destRect.isEmpty()) {
            painter.drawImage(m_destRect, m_videoSurface);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_stage->lock);
        // Swap, not copy: the window keeps drawing the previous picture until this one is in.
        m_stage->shown.swap(m_backSurface);
    }
    if (m_backSurface.size() != m_stage->shown.size()) {
        CreateBackSurface();
    }
    if (!m_stage->drawPending.exchange(true)) {
        PaintedVideoView* window = m_window.data();
        QMetaObject::invokeMethod(
            window, [window] { window->update(); }, Qt::QueuedConnection);
    }
}
