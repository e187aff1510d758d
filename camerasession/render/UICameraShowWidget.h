#pragma once
// CUICameraShowWidget: the video surface of every live-view tile and of the cloud playback page.
//
// Contract for the code that feeds it (the camera-show manager, the clip players):
// - SetFrame(data, length, width, height) from any thread: a packed I420 picture (Y, then U, then V;
//   I420Picture::PackedSize bytes, chroma planes of (width + 1) / 2 x (height + 1) / 2). Call it while
//   holding your own lock if you have one; lock order is yours, then this widget's image lock, then its
//   renderer's frame lock (both recursive; neither calls out while held).
//   The call only copies (OpenGL mode) or converts (painted mode) and returns; it never waits for the GUI
//   thread (in OpenGL mode it may wait up to one texture upload, about a millisecond for 1080p, while the
//   render thread takes the previous picture). Pictures with a zero side are ignored; a picture longer
//   (OpenGL mode) or shorter (painted mode) than its packed size is dropped. SetFrame(picture)
//   takes a picture by its planes (a decoder's picture where it lies, valid for the call): the widget
//   packs what it keeps itself, the one copy the picture needs.
// - ShowVideoWindow()/HideVideoWindow() on the GUI thread start and stop the renderer (its child window and
//   render thread). Pictures set while hidden are kept and shown by the next ShowVideoWindow.
// - LockCurrentFrame(&w, &h, &size, &isI420) / UnlockCurrentFrame() for snapshots and saved frames: OpenGL
//   mode gives the I420 picture (isI420 true); painted mode gives the RGB32 pixels (isI420 false; null and
//   0 x 0 before the first picture). The lock is held between the two calls; always call Unlock.
// - Letterbox: the picture keeps its aspect inside the widget (videoshow::letterboxRect) on the background
//   colour (32, 28, 23).
// - Overlay (OpenGL mode only): SetSpeed(kbps) shows the rate ("0k/s" until the first changed value,
//   then "NNNKB/s"), SetSpeedTextVisible hides or shows the whole overlay, ToggleCameraInfo shows the three
//   lines of SetCameraInfoTexts and returns the new state. Painted mode shows no overlay.
// - Cadence (OpenGL mode): at most one picture per 50 ms reaches the screen (the newest), and the surface
//   redraws at least every 180 ms. Painted mode repaints on each picture.
// - A left double-click emits signal_videoshowDoubleClick().
// - When no OpenGL context can be made (or the picture cannot be uploaded), the widget switches to painted
//   mode for good, with one log line; IsUsingD3D() tells which mode draws.

#include <QWidget>

#include "PaintedPicture.h"
#include "VideoShowD3D.h"

class CUICameraShowWidget : public QWidget, public IVideoShowD3DCallBack {
    Q_OBJECT

public:
    explicit CUICameraShowWidget(QWidget* parent = nullptr);
    ~CUICameraShowWidget() override;

    void ShowVideoWindow();
    void HideVideoWindow();
    bool IsVideoWindowShown() const;

    void SetFrame(const unsigned char* data, int length, int width, int height);
    void SetFrame(const I420Picture& picture);
    // GUI thread: forgets the last picture in either mode (nothing of it is painted or handed out by
    // LockCurrentFrame again) until the next one.
    void ClearFrame();
    bool HasFrame() const;
    unsigned char* LockCurrentFrame(int* width, int* height, int* size, bool* isI420);
    void UnlockCurrentFrame();

    void SetSpeed(int kbPerSecond);
    void SetSpeedTextVisible(bool visible);
    void SetCameraInfoTexts(const QString& first, const QString& second, const QString& third);
    bool ToggleCameraInfo();

    // True while the OpenGL renderer draws, false once the widget paints the pictures itself.
    bool IsUsingD3D() const { return m_useD3D.load(); }
    // The renderer (its child window and overlay texts), for code that inspects what is shown.
    const CVideoShowD3D& Renderer() const { return m_renderer; }
    // Painted mode's destination rectangle (inclusive corners); null before the first picture.
    QRect PaintedDestRect() const { return m_painted.DestRect(); }

signals:
    void signal_videoshowDoubleClick();
    void signal_onD3DNotSupport();

public slots:
    void slot_onD3DNotSupport();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnD3DNotSupport() override;

    CVideoShowD3D m_renderer;
    std::atomic<bool> m_useD3D{true};
    bool m_videoWindowShown = false;
    videoshow::PaintedPicture m_painted;
    // Renderer frame locks taken by LockCurrentFrame and not yet released (guarded by the image lock).
    int m_rendererLocks = 0;
};
