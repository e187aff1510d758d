#pragma once
// CVideoShowDDraw: the renderer of the alert clip viewer's surface (CUICameraShowWidgetDDraw). It keeps the
// DirectDraw renderer's name and contract and draws in software: its render thread converts the newest
// picture with globalI420ToRGB32 (the video surface), paints it letterboxed with QPainter into a back
// image of the window's size, and hands that image to a child window that only copies it to the screen.
//
// Contract: as CVideoShowD3D (VideoShowD3D.h) without the overlay: Create/Destroy/ShowWindow/SetWindowRect
// on the GUI thread, SetFrame from any thread, LockFrame/UnlockFrame for snapshots, the 50 ms pass that
// draws on news or at least every 181 ms, background (32, 28, 23). Destroy also forgets the picture's
// size. When the child window, or a video surface of the picture's size (a picture too large for the memory
// left), cannot be made, the render thread writes one line to "VideoShow.log", calls
// IVideoShowDDrawCallBack::OnDDrawNotSupport once and ends.

#include <QImage>
#include <QPointer>
#include <QRect>

#include <memory>

#include "VideoShowBase.h"

class QWidget;

class IVideoShowDDrawCallBack {
public:
    virtual ~IVideoShowDDrawCallBack() = default;
    // Render thread: the renderer cannot draw; called once, then the render thread ends.
    virtual void OnDDrawNotSupport() = 0;
};

namespace videoshow {
struct PaintedStage;
class PaintedVideoView;
}  // namespace videoshow

class CVideoShowDDraw : public CVideoShowBase {
public:
    CVideoShowDDraw();
    ~CVideoShowDDraw() override;

    bool Create(QWidget* parent, const QRect& rect, IVideoShowDDrawCallBack* callback);
    bool Destroy();
    void ShowWindow(bool show);
    void SetWindowRect(const QRect& rect);

    QWidget* Window() const;

private:
    void RenderThreadProc() override;
    bool InitDDraw();
    // One line in the log, then the callback: the widget paints the pictures itself.
    void ReportNotSupported(const char* reason);
    // False when the picture has a size but no surface of that size can be made.
    bool CreateVideoSurface();
    bool CreateBackSurface();
    bool CopyFrameToSurface();
    void CalcDestRect();
    void DrawFrame();

    QPointer<videoshow::PaintedVideoView> m_window;
    std::shared_ptr<videoshow::PaintedStage> m_stage;
    IVideoShowDDrawCallBack* m_callback = nullptr;
    QRect m_videoRect;  // guarded by the frame lock
    // Render thread only.
    QImage m_videoSurface;  // the picture in RGB32, frame size
    QImage m_backSurface;   // what the window shows next, window size
    QRect m_destRect;
};
