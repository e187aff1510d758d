#pragma once
// CUICameraShowWidgetDDraw: the video surface of the alert clip viewer. The clip player's video thread
// hands it each I420 picture through SetFrame (any thread; only a copy or a conversion under a lock).
// It draws through its software renderer CVideoShowDDraw (render thread, 50 ms passes); when that renderer
// cannot draw, the widget converts and paints the pictures itself until the next ShowVideoWindow, which
// tries the renderer again. No overlay. Locking and snapshots as CUICameraShowWidget (UICameraShowWidget.h).

#include <QWidget>

#include "PaintedPicture.h"
#include "VideoShowDDraw.h"

class CUICameraShowWidgetDDraw : public QWidget, public IVideoShowDDrawCallBack {
    Q_OBJECT

public:
    explicit CUICameraShowWidgetDDraw(QWidget* parent = nullptr);
    ~CUICameraShowWidgetDDraw() override;

    void ShowVideoWindow();
    void HideVideoWindow();
    bool IsVideoWindowShown() const;

    void SetFrame(const unsigned char* data, int length, int width, int height);
    void ClearFrame();
    bool HasFrame() const;
    unsigned char* LockCurrentFrame(int* width, int* height, int* size, bool* isI420);
    void UnlockCurrentFrame();

    // True while the renderer draws, false while the widget paints the pictures itself.
    bool IsUsingDDraw() const { return m_useDDraw.load(); }
    const CVideoShowDDraw& Renderer() const { return m_renderer; }

    // Render thread: the renderer cannot draw.
    void OnDDrawNotSupport() override;

signals:
    void signal_videoshowDoubleClick();
    void signal_OnDDrawNotSupport();

public slots:
    void slot_OnDDrawNotSupport();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CVideoShowDDraw m_renderer;
    bool m_videoWindowShown = false;
    std::atomic<bool> m_useDDraw{true};
    videoshow::PaintedPicture m_painted;
    int m_rendererLocks = 0;  // guarded by the image lock
};
