#include "VideoShowD3D.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <functional>

#include "GlobalSetting.h"
#include "RendererProbe.h"
#include "log/QZLog.h"

namespace videoshow {

namespace {

const std::wstring kLogName = L"VideoShow.log";

// More than this since the last forced draw and a pass draws even without news: an exposed or restacked
// window gets its picture back soon even when an expose was missed.
constexpr uint32_t kForcedRedrawMs = 180;

// Rows of the overlay below the picture's top: the shade takes 50, the information backdrop 100.
constexpr int kShadeRows = 50;
constexpr int kBackdropRows = 100;

// The shade behind the rate text: rows of black whose alpha falls from 180 at the top along a quarter
// circle to 0 at row 50, computed in 32-bit floats.
int shadeAlpha(int row) {
    const float d = float(row - 50);
    return int(180.0f - std::sqrt(180.0f * 180.0f * (1.0f - d * d / 2500.0f)));
}

const char* const kVertexShader = R"(
attribute vec2 position;
varying vec2 texCoord;
void main() {
    texCoord = vec2((position.x + 1.0) * 0.5, (1.0 - position.y) * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// The fixed-point BT.601 rule of the software converter in floats: the two paths agree to about a level.
// A chroma sample covers two luma samples each way; with an odd side the chroma plane has one sample more
// than half the luma plane, which chromaScale (luma side / (2 x chroma side)) leaves out of the picture.
const char* const kVideoShader = R"(
varying vec2 texCoord;
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform vec2 chromaScale;
void main() {
    float y = texture2D(planeY, texCoord).r * 255.0 - 16.0;
    float u = texture2D(planeU, texCoord * chromaScale).r * 255.0 - 128.0;
    float v = texture2D(planeV, texCoord * chromaScale).r * 255.0 - 128.0;
    float l = 1.16438293 * y;
    vec3 rgb = floor(vec3(l + 1.59602356 * v, l - 0.81297302 * v - 0.39176941 * u, l + 2.01720428 * u));
    gl_FragColor = vec4(clamp(rgb, 0.0, 255.0) / 255.0, 1.0);
}
)";

// The overlay image, premultiplied RGBA, blended over the picture.
const char* const kOverlayShader = R"(
varying vec2 texCoord;
uniform sampler2D overlay;
void main() {
    gl_FragColor = texture2D(overlay, texCoord);
}
)";

// On X11, the video window drops its drawing when it is resized: the server fills it with the background
// colour until the render thread has drawn it at its new size. (Qt's windows keep their drawing in the top
// left corner instead, so a grown window would show the picture laid out for its previous size, with bare
// bands beside it, until the next pass.)
void dropDrawingOnResize(QWindow* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        return;
    }
    const uint32_t values[] = {uint32_t(backgroundColor().rgb()), XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(x11->connection(), xcb_window_t(window->winId()),
                                 XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY, values);
}

}  // namespace

// The native child window the render thread draws into. It takes no input: clicks fall through to the
// owner widget under it.
class GLVideoWindow : public QWindow {
public:
    explicit GLVideoWindow(std::function<void()> onExposed) : m_onExposed(std::move(onExposed)) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);  // the render thread paces itself; a swap must never wait for a display
        setFormat(format);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) {
            m_onExposed();
        }
    }

private:
    std::function<void()> m_onExposed;
};

// A linked program of the vertex shader and one fragment shader, with its one attribute's location.
struct GLProgram {
    GLuint id = 0;
    GLint position = -1;
};

// The fragment shaders' samplers, bound to texture units 0 .. n-1 in this order.
const char* const kVideoSamplers[] = {"planeY", "planeU", "planeV"};
const char* const kOverlaySamplers[] = {"overlay"};

// Everything OpenGL, made, used and released on the render thread. Only the functions of the context
// (QOpenGLFunctions) are used, so that the program needs no OpenGL library of Qt's beyond Qt GUI.
struct GLResources : protected QOpenGLFunctions {
    std::unique_ptr<QOpenGLContext> context;
    GLProgram video;
    GLProgram overlay;
    GLint chromaScale = -1;  // the video program's uniform of the chroma planes' scale
    GLuint quad = 0;
    GLuint planes[3] = {0, 0, 0};
    GLuint overlayTexture = 0;
    GLint maxTextureSize = 0;
    int textureWidth = 0;  // the video surface's size; 0 while none
    int textureHeight = 0;
    bool uploaded = false;  // the surface holds a picture (a new surface holds undefined pixels)
    QImage overlayImage;    // what the overlay texture holds
    bool overlayDirty = true;

    QOpenGLFunctions* gl() { return this; }

    bool init(QWindow* window, const char** reason) {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(window->requestedFormat());
        if (!context->create() || !context->makeCurrent(window)) {
            *reason = "no OpenGL context can be made";
            return false;
        }
        initializeOpenGLFunctions();
        const QByteArray prefix = context->isOpenGLES() ? "precision mediump float;\n" : "";
        if (!buildProgram(video, prefix + kVideoShader, kVideoSamplers) ||
            !buildProgram(overlay, prefix + kOverlayShader, kOverlaySamplers)) {
            *reason = "the video shaders cannot be built";
            return false;
        }
        chromaScale = glGetUniformLocation(video.id, "chromaScale");
        static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &quad);
        glBindBuffer(GL_ARRAY_BUFFER, quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glGenTextures(3, planes);
        glGenTextures(1, &overlayTexture);
        for (GLuint texture : {planes[0], planes[1], planes[2], overlayTexture}) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
        return true;
    }

    void release() {
        if (context && QOpenGLContext::currentContext() == context.get()) {
            glDeleteBuffers(1, &quad);
            glDeleteProgram(video.id);
            glDeleteProgram(overlay.id);
            glDeleteTextures(3, planes);
            glDeleteTextures(1, &overlayTexture);
            context->doneCurrent();
        }
        quad = 0;
        video = overlay = GLProgram{};
        chromaScale = -1;
        context.reset();
    }

    // Makes the three plane textures for pictures of width x height (the video surface).
    bool makeSurface(int width, int height, const char** reason) {
        textureWidth = textureHeight = 0;
        uploaded = false;
        if (width > maxTextureSize || height > maxTextureSize) {
            *reason = "the picture is larger than the largest texture";
            return false;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        for (int i = 0; i < 3; ++i) {
            glBindTexture(GL_TEXTURE_2D, planes[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, i ? I420Picture::ChromaSide(width) : width,
                         i ? I420Picture::ChromaSide(height) : height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        if (glGetError() != GL_NO_ERROR) {
            *reason = "the video textures cannot be made";
            return false;
        }
        textureWidth = width;
        textureHeight = height;
        return true;
    }

    // Uploads one I420 picture of the surface's size.
    void upload(const unsigned char* picture) {
        const int width = textureWidth;
        const int height = textureHeight;
        const I420Picture packed = I420Picture::Packed(picture, width, height);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 3; ++i) {
            glBindTexture(GL_TEXTURE_2D, planes[i]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, packed.lineSizes[i], i ? I420Picture::ChromaSide(height) : height,
                            GL_LUMINANCE, GL_UNSIGNED_BYTE, packed.planes[i]);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        uploaded = true;
    }

    // Compiles one shader; 0 when it does not compile.
    GLuint compileShader(GLenum type, const QByteArray& source) {
        const GLuint shader = glCreateShader(type);
        const char* text = source.constData();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    // Links the vertex shader with `fragment` into `program` and binds its samplers to texture units 0 .. n-1
    // (they keep them for good); false when either shader does not compile or the two do not link.
    template <size_t N>
    bool buildProgram(GLProgram& program, const QByteArray& fragment, const char* const (&samplers)[N]) {
        const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fragmentShader = vertexShader ? compileShader(GL_FRAGMENT_SHADER, fragment) : 0;
        if (!fragmentShader) {
            glDeleteShader(vertexShader);
            return false;
        }
        program.id = glCreateProgram();
        glAttachShader(program.id, vertexShader);
        glAttachShader(program.id, fragmentShader);
        glLinkProgram(program.id);
        // The program keeps what it linked; the shaders go with it.
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        GLint linked = GL_FALSE;
        glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
        program.position = glGetAttribLocation(program.id, "position");
        if (linked != GL_TRUE || program.position < 0) {
            return false;
        }
        glUseProgram(program.id);
        for (size_t i = 0; i < N; ++i) {
            glUniform1i(glGetUniformLocation(program.id, samplers[i]), GLint(i));
        }
        glUseProgram(0);
        return true;
    }

    // Draws a quad with `program` into the window rectangle `rect` (top-left origin) of a window of
    // windowHeight rows, with `textures` bound to units 0 .. n-1.
    void drawQuad(const GLProgram& program, const QRect& rect, int windowHeight, const GLuint* textures,
                  int count) {
        glViewport(rect.x(), windowHeight - rect.y() - rect.height(), rect.width(), rect.height());
        glUseProgram(program.id);
        for (int i = 0; i < count; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
        }
        glBindBuffer(GL_ARRAY_BUFFER, quad);
        glEnableVertexAttribArray(GLuint(program.position));
        glVertexAttribPointer(GLuint(program.position), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(GLuint(program.position));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        for (int i = count - 1; i >= 0; --i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glUseProgram(0);
    }

    void drawPicture(const QRect& dest, int windowHeight) {
        glUseProgram(video.id);
        glUniform2f(chromaScale, float(textureWidth) / float(2 * I420Picture::ChromaSide(textureWidth)),
                    float(textureHeight) / float(2 * I420Picture::ChromaSide(textureHeight)));
        drawQuad(video, dest, windowHeight, planes, 3);
    }

    void drawOverlay(const QRect& area, int windowHeight) {
        if (overlayDirty) {
            const QImage rgba = overlayImage.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            glBindTexture(GL_TEXTURE_2D, overlayTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.constBits());
            glBindTexture(GL_TEXTURE_2D, 0);
            overlayDirty = false;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawQuad(overlay, area, windowHeight, &overlayTexture, 1);
        glDisable(GL_BLEND);
    }
};

bool isSoftwareRenderer(const QString& renderer) {
    static const char* const kSoftware[] = {"llvmpipe",
                                            "softpipe",
                                            "swrast",
                                            "software rasterizer",
                                            "swiftshader",
                                            "gdi generic",
                                            "microsoft basic render"};
    for (const char* name : kSoftware) {
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

SurfacePath chooseSurfacePath(bool contextUsable, const QString& renderer, const QString& forced) {
    if (!contextUsable || forced.compare(QLatin1String("painted"), Qt::CaseInsensitive) == 0) {
        return SurfacePath::Painted;
    }
    if (forced.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return SurfacePath::OpenGL;
    }
    return isSoftwareRenderer(renderer) ? SurfacePath::Painted : SurfacePath::OpenGL;
}

namespace {

// The process's choice, made once on the GUI thread.
struct SurfaceChoice {
    bool contextUsable = false;
    bool openGL = false;
};

const SurfaceChoice& surfaceChoice() {
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    static const SurfaceChoice choice = [] {
        bool probed = false;
        QString renderer = probeRendererInChild(&probed);
        if (!probed) {
            renderer = probeRendererHere();
        }
        QString forced;
        globalReadSetting(QStringLiteral(DEF_SETTING_KEY_LIVEVIDEOPATH), forced);
        SurfaceChoice made;
        made.contextUsable = !renderer.isNull();
        made.openGL = chooseSurfacePath(made.contextUsable, renderer, forced) == SurfacePath::OpenGL;
        QByteArray line = made.contextUsable ? "OpenGL renderer \"" + renderer.toUtf8() + "\""
                                             : QByteArray("no usable OpenGL context");
        if (!forced.isEmpty()) {
            line += ", Set.ini " DEF_SETTING_KEY_LIVEVIDEOPATH "=" + forced.toUtf8();
        }
        line += made.openGL ? ": the live surfaces draw with OpenGL" : ": the live surfaces paint their pictures";
        QZ_LOG(kLogName, enum_log_level_info, "videoshow::openGLAvailable", "%s", line.constData());
        return made;
    }();
    return choice;
}

}  // namespace

bool openGLAvailable() {
    return surfaceChoice().openGL;
}

}  // namespace videoshow

using namespace videoshow;

CVideoShowD3D::CVideoShowD3D() = default;

CVideoShowD3D::~CVideoShowD3D() {
    Destroy();
}

bool CVideoShowD3D::Create(QWidget* parent, const QRect& rect, IVideoShowD3DCallBack* callback) {
    if (m_window) {
        return true;
    }
    m_callback = callback;
    m_paintedByChoice = !openGLAvailable() && surfaceChoice().contextUsable;
    if (openGLAvailable() && parent) {
        m_glWindow = new GLVideoWindow([this] { SetFlags(kFlagPaint); });
        // Made native now, so that the render thread's first pass finds a window to draw into.
        m_glWindow->create();
        dropDrawingOnResize(m_glWindow);
        m_window = QWidget::createWindowContainer(m_glWindow, parent);
        m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    StopRenderThread();  // the thread releases its OpenGL objects as it ends
    const bool had = !m_window.isNull();
    delete m_window.data();  // and the video window with it
    m_glWindow = nullptr;
    FreeFrameBuffer(false);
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

void CVideoShowD3D::SetSpeedTextVisible(bool visible) {
    m_rateTextVisible.store(visible);
}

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

QWidget* CVideoShowD3D::Window() const {
    return m_window.data();
}

QString CVideoShowD3D::RateText() const {
    std::lock_guard<std::recursive_mutex> lock(const_cast<std::recursive_mutex&>(m_frameLock));
    return m_rateText;
}

void CVideoShowD3D::RenderThreadProc() {
    uint32_t remembered = tickCount();
    if (StopRequested()) {
        return;
    }
    const char* reason = nullptr;
    for (;;) {
        bool redraw = false;
        const uint32_t now = tickCount();
        if (now < remembered) {
            remembered = now;
        } else if (now - remembered > kForcedRedrawMs) {
            redraw = true;
            remembered = now;
        }
        if (TestFlag(kFlagInit)) {
            if (!InitD3D(&reason)) {
                break;
            }
            ClearFlags(kFlagInit);
            if (HasFrame()) {
                if (!CreateVideoSurface(&reason)) {
                    break;
                }
                CopyFrameToSurface();
            }
        }
        if (TakeFlag(kFlagSize)) {
            if (!CreateVideoSurface(&reason)) {
                SetFlags(kFlagSize);  // still owed, should the surface be shown again
                break;
            }
            redraw = true;
        }
        if (TakeFlag(kFlagResize)) {
            // The window's drawing buffer follows the window; only the picture's place changes.
            redraw = true;
        }
        if (TakeFlag(kFlagFrame)) {
            if (!CopyFrameToSurface()) {
                if (StopRequested()) {
                    break;
                }
                // The picture changed size meanwhile: the next pass remakes the surface and takes it then.
                SetFlags(kFlagFrame);
                continue;
            }
            redraw = true;
        }
        if (TakeFlag(kFlagPaint)) {
            redraw = true;
        }
        if (TakeFlag(kFlagRate)) {
            std::lock_guard<std::recursive_mutex> lock(m_frameLock);
            m_rateText = QString::number(m_rate.load()) + QStringLiteral("KB/s");
        }
        if (redraw) {
            DrawFrame();
        }
        PauseBetweenPasses();
        if (StopRequested()) {
            break;
        }
    }
    ReleaseD3D();
    if (reason) {
        ReportNotSupported(reason);
    }
}

bool CVideoShowD3D::InitD3D(const char** reason) {
    ReleaseD3D();
    if (!m_glWindow) {
        // Painting chosen over a usable context was logged once for the process: no line per surface.
        *reason = m_paintedByChoice ? "" : "no OpenGL context can be made";
        return false;
    }
    m_gl = std::make_unique<GLResources>();
    return m_gl->init(m_glWindow, reason);
}

void CVideoShowD3D::ReleaseD3D() {
    if (m_gl) {
        m_gl->release();
        m_gl.reset();
    }
}

bool CVideoShowD3D::CreateVideoSurface(const char** reason) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (m_frameWidth == 0 || m_frameHeight == 0) {
        return true;  // no picture yet: nothing to make
    }
    return m_gl->makeSurface(m_frameWidth, m_frameHeight, reason);
}

bool CVideoShowD3D::CopyFrameToSurface() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (m_frameBuffer.empty()) {
        return true;  // the buffer was freed: nothing waits
    }
    if (m_gl->textureWidth != m_frameWidth || m_gl->textureHeight != m_frameHeight) {
        return false;
    }
    m_gl->upload(m_frameBuffer.data());
    return true;
}

// The picture's place for the window size drawn now and for the picture the textures hold, so that a draw
// never places the picture for a size it is not drawn at.
void CVideoShowD3D::CalcDestRect(const QSize& window) {
    const QRect dest = letterboxRect(m_gl->textureWidth, m_gl->textureHeight, window.width(), window.height());
    if (dest != m_destRect) {
        m_destRect = dest;
        m_gl->overlayDirty = true;
        m_gl->overlayImage = QImage();
    }
}

// Paints the overlay (shade, backdrop, texts) into an image of the picture's width and top 100 rows when
// what it shows changed; the draw blends that image as a texture.
void CVideoShowD3D::UpdateOverlay() {
    QString rateText;
    QString infoTexts[3];
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        rateText = m_rateText;
        for (int i = 0; i < 3; ++i) {
            infoTexts[i] = m_infoTexts[i];
        }
    }
    const bool info = m_infoShown.load();
    const QString key =
        rateText + QChar(1) + (info ? infoTexts[0] + QChar(1) + infoTexts[1] + QChar(1) + infoTexts[2] : QString());
    const QSize size(m_destRect.width(), std::min(kBackdropRows, m_destRect.height()));
    if (!m_gl->overlayImage.isNull() && m_gl->overlayImage.size() == size && m_gl->overlayImage.text("key") == key) {
        return;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        for (int row = 0; row < kShadeRows && row < size.height(); ++row) {
            painter.fillRect(QRect(0, row, size.width(), 1), QColor(0, 0, 0, shadeAlpha(row)));
        }
        if (info) {
            painter.fillRect(QRect(0, 0, size.width(), kBackdropRows), QColor(0, 0, 0, 150));
        }
        QFont font(QStringLiteral("Arial"));
        // A cell height of 18 pixels, as the overlay font always had: about 16 pixels of em.
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int right = size.width();  // exclusive
        painter.drawText(QRect(QPoint(right - 85, 5), QPoint(right - 6, 34)), Qt::AlignRight | Qt::AlignTop, rateText);
        if (info) {
            for (int k = 0; k < 3; ++k) {
                painter.drawText(QRect(QPoint(0, 25 * k), QPoint(right - 1, 25 * k + 24)), Qt::AlignLeft | Qt::AlignTop,
                                 infoTexts[k]);
            }
        }
    }
    image.setText("key", key);
    m_gl->overlayImage = image;
    m_gl->overlayDirty = true;
}

void CVideoShowD3D::DrawFrame() {
    if (!m_gl || !m_gl->context || !m_gl->context->makeCurrent(m_glWindow)) {
        return;
    }
    QRect videoRect;
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        videoRect = m_videoRect;
    }
    CalcDestRect(videoRect.size());
    QOpenGLFunctions* gl = m_gl->gl();
    const QColor background = backgroundColor();
    gl->glViewport(0, 0, videoRect.width(), videoRect.height());
    gl->glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (HasFrame() && m_gl->uploaded && !m_destRect.isEmpty()) {
        m_gl->drawPicture(m_destRect, videoRect.height());
        if (m_rateTextVisible.load()) {
            UpdateOverlay();
            m_gl->drawOverlay(QRect(m_destRect.topLeft(), m_gl->overlayImage.size()), videoRect.height());
        }
    }
    m_gl->context->swapBuffers(m_glWindow);
}

void CVideoShowD3D::ReportNotSupported(const char* reason) {
    if (*reason) {
        QZ_LOG(kLogName, enum_log_level_error, "CVideoShowD3D::RenderThreadProc", "%s: the surface paints its pictures",
               reason);
    }
    if (m_callback) {
        m_callback->OnD3DNotSupport();
    }
}
