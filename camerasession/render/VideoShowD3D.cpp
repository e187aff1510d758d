#include "VideoShowD3D.h"

#include <QCoreApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPainter>
#include <QThread>

#include <cmath>
#include <cstring>
#include <mutex>

#include "log/QZLog.h"

namespace videoshow {

namespace {

const std::wstring kLogName = L"VideoShow.log";

// More than this since the last forced draw and a pass draws even without news: an exposed or restacked
// window gets its picture back soon without relying on expose events.
constexpr uint32_t kForcedRedrawMs = 180;

// The shade behind the rate text: rows of black whose alpha falls from 180 at the top along a quarter
// circle to 0 at row 50, computed in 32-bit floats.
QImage makeShade() {
    QImage shade(1, 50, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < 50; ++row) {
        const float d = float(row - 50);
        const float alpha = 180.0f - std::sqrt(180.0f * 180.0f * (1.0f - d * d / 2500.0f));
        shade.setPixel(0, row, qRgba(0, 0, 0, int(alpha)));
    }
    return shade;
}

// The fixed-point BT.601 rule of the software converter, in floats: the pictures of both paths agree to
// about one level.
const char* const kVertexShader = R"(
attribute vec2 position;
varying vec2 texCoord;
void main() {
    texCoord = vec2((position.x + 1.0) * 0.5, (1.0 - position.y) * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
varying vec2 texCoord;
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
void main() {
    float y = texture2D(planeY, texCoord).r * 255.0 - 16.0;
    float u = texture2D(planeU, texCoord).r * 255.0 - 128.0;
    float v = texture2D(planeV, texCoord).r * 255.0 - 128.0;
    float l = 1.16438293 * y;
    vec3 rgb = floor(vec3(l + 1.59602356 * v, l - 0.81297302 * v - 0.39176941 * u, l + 2.01720428 * u));
    gl_FragColor = vec4(clamp(rgb, 0.0, 255.0) / 255.0, 1.0);
}
)";

}  // namespace

// What the render thread hands to the window, and what the window reports back.
struct GLStage {
    std::mutex lock;
    // The video surface: the newest picture the render thread took, I420 of width x height.
    std::vector<unsigned char> picture;
    int width = 0;
    int height = 0;
    quint64 generation = 0;
    // What the next draw shows.
    bool hasPicture = false;
    QRect dest;
    bool overlay = true;
    bool info = false;
    QString rateText;
    QString infoTexts[3];
    // Set by the GUI thread when the window cannot draw; read by the render thread.
    std::atomic<const char*> failure{nullptr};
    std::atomic<bool> drawPending{false};

    void fail(const char* reason) {
        const char* none = nullptr;
        failure.compare_exchange_strong(none, reason);
    }
};

class GLVideoView : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    GLVideoView(std::shared_ptr<GLStage> stage, QWidget* parent)
        : QOpenGLWidget(parent), m_stage(std::move(stage)), m_shade(makeShade()) {
        // The video window lets every mouse event through to the widget under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    ~GLVideoView() override {
        if (!m_initialised) {
            return;
        }
        makeCurrent();
        m_vertices.destroy();
        delete m_program;
        glDeleteTextures(3, m_textures);
        doneCurrent();
    }

protected:
    void initializeGL() override {
        if (!context() || !context()->isValid()) {
            m_stage->fail("no OpenGL context for the video window");
            return;
        }
        initializeOpenGLFunctions();
        m_initialised = true;
        const bool es = context()->isOpenGLES();
        const QByteArray prefix = es ? "precision mediump float;\n" : "";
        m_program = new QOpenGLShaderProgram;
        if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
            !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, prefix + kFragmentShader) ||
            !m_program->link()) {
            m_stage->fail("the video shader cannot be built");
            return;
        }
        static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        m_vertices.create();
        m_vertices.bind();
        m_vertices.allocate(quad, sizeof(quad));
        m_vertices.release();
        glGenTextures(3, m_textures);
        for (GLuint texture : m_textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
        m_ready = true;
    }

    void paintGL() override {
        m_stage->drawPending.store(false);
        const QColor background = backgroundColor();
        glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!m_ready || m_stage->failure.load()) {
            return;
        }
        bool hasPicture = false;
        QRect dest;
        bool overlay = false;
        bool info = false;
        QString rateText;
        QString infoTexts[3];
        {
            std::lock_guard<std::mutex> lock(m_stage->lock);
            hasPicture = m_stage->hasPicture && m_stage->width > 0 && m_stage->height > 0 && !m_stage->dest.isEmpty();
            if (hasPicture && !upload()) {
                return;
            }
            dest = m_stage->dest;
            overlay = m_stage->overlay;
            info = m_stage->info;
            rateText = m_stage->rateText;
            for (int i = 0; i < 3; ++i) {
                infoTexts[i] = m_stage->infoTexts[i];
            }
        }
        if (!hasPicture) {
            return;
        }
        drawPicture(dest);
        if (overlay) {
            drawOverlay(dest, info, rateText, infoTexts);
        }
    }

private:
    // Uploads the staged picture into the three plane textures when it is new (stage lock held).
    bool upload() {
        const int width = m_stage->width;
        const int height = m_stage->height;
        if (m_uploadedGeneration == m_stage->generation && m_textureWidth == width && m_textureHeight == height) {
            return true;
        }
        if (width > m_maxTextureSize || height > m_maxTextureSize) {
            m_stage->fail("the picture is larger than the largest texture");
            return false;
        }
        const int chromaWidth = std::max(1, width / 2);
        const int chromaHeight = std::max(1, height / 2);
        const unsigned char* planes[3] = {m_stage->picture.data(), m_stage->picture.data() + width * height,
                                          m_stage->picture.data() + width * height * 5 / 4};
        const bool reallocate = m_textureWidth != width || m_textureHeight != height;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        while (glGetError() != GL_NO_ERROR) {
        }
        for (int i = 0; i < 3; ++i) {
            const int w = i == 0 ? width : chromaWidth;
            const int h = i == 0 ? height : chromaHeight;
            // A picture too small for chroma (a side of 1) is shown grey.
            static const unsigned char grey = 128;
            const unsigned char* data = (i > 0 && (width < 2 || height < 2)) ? &grey : planes[i];
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            if (reallocate) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
            }
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // Back to the default: the painter's glyph cache uploads with it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (glGetError() != GL_NO_ERROR) {
            m_stage->fail("the video textures cannot be made");
            m_textureWidth = m_textureHeight = 0;
            return false;
        }
        m_textureWidth = width;
        m_textureHeight = height;
        m_uploadedGeneration = m_stage->generation;
        return true;
    }

    void drawPicture(const QRect& dest) {
        const qreal ratio = devicePixelRatioF();
        glViewport(int(dest.x() * ratio), int((height() - dest.y() - dest.height()) * ratio),
                   int(dest.width() * ratio), int(dest.height() * ratio));
        m_program->bind();
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        }
        m_program->setUniformValue("planeY", 0);
        m_program->setUniformValue("planeU", 1);
        m_program->setUniformValue("planeV", 2);
        m_vertices.bind();
        m_program->enableAttributeArray("position");
        m_program->setAttributeBuffer("position", GL_FLOAT, 0, 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m_program->disableAttributeArray("position");
        m_vertices.release();
        for (int i = 2; i >= 0; --i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        m_program->release();
        glViewport(0, 0, int(width() * ratio), int(height() * ratio));
    }

    void drawOverlay(const QRect& dest, bool info, const QString& rateText, const QString (&infoTexts)[3]) {
        QPainter painter(this);
        const int left = dest.left();
        const int top = dest.top();
        const int right = dest.left() + dest.width();  // exclusive
        painter.drawImage(QRect(left, top, dest.width(), 50), m_shade);
        if (info) {
            painter.fillRect(QRect(left, top, dest.width(), 100), QColor(0, 0, 0, 150));
        }
        QFont font(QStringLiteral("Arial"));
        // A cell height of 18 pixels, as the overlay font always had: about 16 pixels of em.
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(right - 85, top + 5), QPoint(right - 6, top + 34)), Qt::AlignRight | Qt::AlignTop,
                         rateText);
        if (info) {
            for (int k = 0; k < 3; ++k) {
                painter.drawText(QRect(QPoint(left, top + 25 * k), QPoint(right - 1, top + 25 * k + 24)),
                                 Qt::AlignLeft | Qt::AlignTop, infoTexts[k]);
            }
        }
    }

    std::shared_ptr<GLStage> m_stage;
    QImage m_shade;
    QOpenGLShaderProgram* m_program = nullptr;
    QOpenGLBuffer m_vertices{QOpenGLBuffer::VertexBuffer};
    GLuint m_textures[3] = {0, 0, 0};
    GLint m_maxTextureSize = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    quint64 m_uploadedGeneration = 0;
    bool m_initialised = false;
    bool m_ready = false;
};

bool openGLAvailable() {
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    static const bool available = [] {
        QOpenGLContext context;
        if (!context.create()) {
            return false;
        }
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface)) {
            return false;
        }
        const bool shaders = context.functions()->hasOpenGLFeature(QOpenGLFunctions::Shaders);
        context.doneCurrent();
        return shaders;
    }();
    return available;
}

}  // namespace videoshow

using namespace videoshow;

CVideoShowD3D::CVideoShowD3D() : m_stage(std::make_shared<GLStage>()) {}

CVideoShowD3D::~CVideoShowD3D() { Destroy(); }

bool CVideoShowD3D::Create(QWidget* parent, const QRect& rect, IVideoShowD3DCallBack* callback) {
    if (m_window) {
        return true;
    }
    m_callback = callback;
    m_stage = std::make_shared<GLStage>();
    if (openGLAvailable()) {
        m_window = new GLVideoView(m_stage, parent);
        m_window->setGeometry(rect);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_rateText = QString::number(m_rate.load()) + QStringLiteral("k/s");
        m_videoRect = QRect(0, 0, rect.width(), rect.height());
    }
    SetFlags(kFlagInit);
    StartRenderThread("VIDEO_RENDER");
    return true;
}

bool CVideoShowD3D::Destroy() {
    StopRenderThread();
    const bool had = !m_window.isNull();
    delete m_window.data();
    FreeFrameBuffer(false);
    {
        std::lock_guard<std::mutex> lock(m_stage->lock);
        std::vector<unsigned char>().swap(m_stage->picture);
        m_stage->width = m_stage->height = 0;
    }
    return had;
}

void CVideoShowD3D::ShowWindow(bool show) {
    if (m_window) {
        m_window->setVisible(show);
    }
}

void CVideoShowD3D::SetWindowRect(const QRect& rect) {
    if (m_window) {
        m_window->setGeometry(rect);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_videoRect = QRect(0, 0, rect.width(), rect.height());
    }
    SetFlags(kFlagResize);
}

void CVideoShowD3D::SetSpeed(int kbPerSecond) {
    if (m_rate.exchange(kbPerSecond) != kbPerSecond) {
        SetFlags(kFlagRate);
    }
}

void CVideoShowD3D::SetSpeedTextVisible(bool visible) { m_rateTextVisible.store(visible); }

bool CVideoShowD3D::ToggleCameraInfo() {
    const bool shown = !m_infoShown.load();
    m_infoShown.store(shown);
    return shown;
}

void CVideoShowD3D::SetCameraInfoTexts(const QString& first, const QString& second, const QString& third) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_infoTexts[0] = first;
    m_infoTexts[1] = second;
    m_infoTexts[2] = third;
}

QWidget* CVideoShowD3D::Window() const { return m_window.data(); }

QString CVideoShowD3D::RateText() const {
    std::lock_guard<std::recursive_mutex> lock(const_cast<std::recursive_mutex&>(m_frameLock));
    return m_rateText;
}

void CVideoShowD3D::RenderThreadProc() {
    uint32_t remembered = tickCount();
    if (StopRequested()) {
        return;
    }
    for (;;) {
        bool redraw = false;
        const uint32_t now = tickCount();
        if (now < remembered) {
            remembered = now;
        } else if (now - remembered > kForcedRedrawMs) {
            redraw = true;
            remembered = now;
        }
        if (const char* reason = m_stage->failure.load()) {
            ReportNotSupported(reason);
            return;
        }
        if (TestFlag(kFlagInit)) {
            if (!InitD3D()) {
                ReportNotSupported("no OpenGL context can be made");
                return;
            }
            ClearFlags(kFlagInit);
            if (HasFrame() && CreateVideoSurface()) {
                CopyFrameToSurface();
            }
            CalcDestRect();
        }
        if (TestFlag(kFlagSize)) {
            if (CreateVideoSurface()) {
                ClearFlags(kFlagSize);
            }
            CalcDestRect();
            redraw = true;
        }
        if (TestFlag(kFlagResize)) {
            // The window resizes its own drawing buffer; only the picture's place changes.
            ClearFlags(kFlagResize);
            CalcDestRect();
            redraw = true;
        }
        if (TestFlag(kFlagFrame)) {
            if (!CopyFrameToSurface()) {
                if (StopRequested()) {
                    return;
                }
                continue;  // the picture changed size meanwhile: the next pass remakes the surface
            }
            ClearFlags(kFlagFrame);
            redraw = true;
        }
        if (TestFlag(kFlagPaint)) {
            ClearFlags(kFlagPaint);
            redraw = true;
        }
        if (TestFlag(kFlagRate)) {
            ClearFlags(kFlagRate);
            std::lock_guard<std::recursive_mutex> lock(m_frameLock);
            m_rateText = QString::number(m_rate.load()) + QStringLiteral("KB/s");
        }
        if (redraw) {
            DrawFrame();
        }
        PauseBetweenPasses();
        if (StopRequested()) {
            return;
        }
    }
}

bool CVideoShowD3D::InitD3D() { return !m_window.isNull() && !m_stage->failure.load(); }

bool CVideoShowD3D::CreateVideoSurface() {
    std::lock_guard<std::recursive_mutex> frameLock(m_frameLock);
    if (m_frameWidth == 0 || m_frameHeight == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_stage->lock);
    m_stage->width = m_frameWidth;
    m_stage->height = m_frameHeight;
    m_stage->picture.assign(size_t(m_frameSize), 0);
    return true;
}

bool CVideoShowD3D::CopyFrameToSurface() {
    std::lock_guard<std::recursive_mutex> frameLock(m_frameLock);
    if (m_frameBuffer.empty()) {
        // Nothing to take (the buffer was freed): the waiting picture is gone, not pending.
        return true;
    }
    std::lock_guard<std::mutex> lock(m_stage->lock);
    if (m_stage->width != m_frameWidth || m_stage->height != m_frameHeight ||
        m_stage->picture.size() != m_frameBuffer.size()) {
        return false;
    }
    std::memcpy(m_stage->picture.data(), m_frameBuffer.data(), m_frameBuffer.size());
    ++m_stage->generation;
    return true;
}

void CVideoShowD3D::CalcDestRect() {
    std::lock_guard<std::recursive_mutex> frameLock(m_frameLock);
    m_destRect = letterboxRect(m_frameWidth, m_frameHeight, m_videoRect.width(), m_videoRect.height());
}

void CVideoShowD3D::DrawFrame() {
    {
        std::lock_guard<std::recursive_mutex> frameLock(m_frameLock);
        std::lock_guard<std::mutex> lock(m_stage->lock);
        m_stage->hasPicture = HasFrame() && m_stage->width > 0;
        m_stage->dest = m_destRect;
        m_stage->overlay = m_rateTextVisible.load();
        m_stage->info = m_infoShown.load();
        m_stage->rateText = m_rateText;
        for (int i = 0; i < 3; ++i) {
            m_stage->infoTexts[i] = m_infoTexts[i];
        }
    }
    // One draw request at a time: a GUI thread that falls behind gets the newest state, not a backlog.
    if (!m_stage->drawPending.exchange(true)) {
        GLVideoView* window = m_window.data();
        QMetaObject::invokeMethod(window, [window] { window->update(); }, Qt::QueuedConnection);
    }
}

void CVideoShowD3D::ReportNotSupported(const char* reason) {
    QZ_LOG(kLogName, enum_log_level_error, "CVideoShowD3D::RenderThreadProc", "%s: the surface paints its pictures",
           reason);
    if (m_callback) {
        m_callback->OnD3DNotSupport();
    }
}
