#pragma once
// CVideoShowD3D: the renderer of the live video surface (CUICameraShowWidget). It keeps the Direct3D
// renderer's name and contract, and draws with OpenGL: a native child window over the owner's whole area,
// drawn by a render thread in its own context, takes the three I420 planes as textures and converts and
// scales them in a fragment shader (the context's own functions only, no Qt OpenGL classes).
//
// Contract (see VideoShowBase.h for the frame store):
// - Create(parent, rect, callback) / Destroy() on the GUI thread. Create makes the child window (a native
//   window inside the owner, transparent for input so that clicks reach the owner) and starts the render
//   thread; Destroy stops and joins the thread, frees the picture and deletes the window. Create while it
//   exists does nothing.
// - SetFrame from any thread (only a copy under the frame lock); LockFrame/UnlockFrame for snapshots.
// - Cadence: the render thread makes a pass every 50 ms. A pass uploads the newest picture when one waits
//   (earlier ones were overwritten; the upload holds the frame lock) and draws on a new picture, a resize,
//   a size change, an expose, or when more than 180 ms passed since the last forced draw. Every OpenGL call
//   happens on the render thread, in its own context: the GUI thread does no video work.
// - Picture: background (32, 28, 23), the picture stretched linearly into the letterbox rectangle
//   (videoshow::letterboxRect) of the size each pass draws at. Without a picture (before the first, after
//   ClearFrame) only the background. On X11 a resized video window shows the background until the next
//   pass has drawn at its new size, never the picture laid out for the previous size.
// - Overlay, drawn only with a picture and while the rate text is visible: a 50-row shade across the
//   picture's top, the rate right-aligned at its top right ("0k/s" until the first SetSpeed with a new
//   value, then "NNNKB/s"), and while the information is shown a 100-row backdrop with the three
//   information lines, 25 rows apart, from the picture's top left.
// - No OpenGL: when no context can be made, or the shader or a texture of the picture's size cannot be
//   made, the render thread logs one line, calls IVideoShowD3DCallBack::OnD3DNotSupport once and ends;
//   nothing is shown to the user from any thread. The owner then paints the pictures itself. The same
//   happens, without a line per surface, when the process chose painting (videoshow::openGLAvailable: a
//   software renderer, or Set.ini says so).

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

#include "VideoShowBase.h"

class QWidget;

class IVideoShowD3DCallBack {
public:
    virtual ~IVideoShowD3DCallBack() = default;
    // Render thread: the renderer cannot draw here; called once, then the render thread ends.
    virtual void OnD3DNotSupport() = 0;
};

namespace videoshow {
struct GLResources;
class GLVideoWindow;
// The Set.ini key that forces the live surfaces' path: "opengl" or "painted" (tests, benchmarks).
#define DEF_SETTING_KEY_LIVEVIDEOPATH "LiveVideoPath"
// The two ways a live surface draws: the OpenGL renderer's shader, or painting the converted picture.
enum class SurfacePath { OpenGL, Painted };
// True when an OpenGL renderer's name (GL_RENDERER) is one that runs on the CPU (Mesa's llvmpipe, softpipe
// and swrast, SwiftShader, Windows' software renderers): there the shader costs more than painting.
bool isSoftwareRenderer(const QString& renderer);
// The live surfaces' path: painted when no usable context can be made; otherwise painted on a software
// renderer and OpenGL on a hardware one. `forced` is the Set.ini value of DEF_SETTING_KEY_LIVEVIDEOPATH:
// "opengl" or "painted" (any case) take that path whatever the renderer (OpenGL still needs a usable
// context); any other value leaves the choice to the renderer.
SurfacePath chooseSurfacePath(bool contextUsable, const QString& renderer, const QString& forced);
// Whether the live surfaces of this process draw with OpenGL: the context is probed and the choice made
// once, on the GUI thread, and written once to VideoShow.log with the renderer's name; then cached.
bool openGLAvailable();
}  // namespace videoshow

class CVideoShowD3D : public CVideoShowBase {
public:
    CVideoShowD3D();
    ~CVideoShowD3D() override;

    bool Create(QWidget* parent, const QRect& rect, IVideoShowD3DCallBack* callback);
    bool Destroy();
    void ShowWindow(bool show);
    // Moves the child window to rect (the owner's area) and has the next pass redraw at that size.
    void SetWindowRect(const QRect& rect);

    // The overlay. SetSpeed changes the rate text only when the value differs from the last one.
    void SetSpeed(int kbPerSecond);
    void SetSpeedTextVisible(bool visible);
    // Shows or hides the information lines; returns the new state.
    bool ToggleCameraInfo();
    void SetCameraInfoTexts(const QString& first, const QString& second, const QString& third);

    // The child window (null while none exists) and the texts as the overlay shows them now.
    QWidget* Window() const;
    QString RateText() const;

private:
    void RenderThreadProc() override;
    bool InitD3D(const char** reason);
    void ReleaseD3D();
    bool CreateVideoSurface(const char** reason);
    bool CopyFrameToSurface();
    void CalcDestRect(const QSize& window);
    void DrawFrame();
    void UpdateOverlay();
    void ReportNotSupported(const char* reason);

    QPointer<QWidget> m_window;                      // the container of the video window
    videoshow::GLVideoWindow* m_glWindow = nullptr;  // owned by the container
    std::unique_ptr<videoshow::GLResources> m_gl;    // render thread only
    IVideoShowD3DCallBack* m_callback = nullptr;
    bool m_paintedByChoice = false;  // set by Create before the render thread starts
    std::atomic<int> m_rate{0};
    std::atomic<bool> m_rateTextVisible{true};
    std::atomic<bool> m_infoShown{false};
    // Guarded by the frame lock, as the information texts.
    QString m_rateText;
    QString m_infoTexts[3];
    QRect m_videoRect;  // guarded by the frame lock
    QRect m_destRect;   // render thread only
};
