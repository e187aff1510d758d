#pragma once
// Hit testing of the client's frameless windows. Every window draws its own title bar, so the window
// decides for each point whether it drags the window, resizes it or belongs to a widget. The answers are
// pure functions of the point and the window's state; CQZFramelessWindowFilter turns them into the window
// system's move and resize.

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;
class QWindow;

enum enum_hit_test {
    enum_hit_test_transparent = -1,  // the point belongs to the window underneath (the parent window)
    enum_hit_test_default = 0,       // not answered: the default, which is the client area
    enum_hit_test_client = 1,
    enum_hit_test_caption = 2,
    enum_hit_test_left = 10,
    enum_hit_test_right = 11,
    enum_hit_test_top = 12,
    enum_hit_test_topleft = 13,
    enum_hit_test_topright = 14,
    enum_hit_test_bottom = 15,
    enum_hit_test_bottomleft = 16,
    enum_hit_test_bottomright = 17,
};

// Side of the square resize grip in the bottom-right corner.
#define DEF_HIT_TEST_GRIP_SIZE 9

// The main window (point in window coordinates, both bounds of the size inclusive). A maximised or
// minimised window is dragged by its title band (iTitleY < y < iTitleHeight) away from the title
// controls; a normal one has 3-px left and top borders, 2-px right and bottom borders, the grip, and the
// caption above iTitleHeight. Points outside the window get enum_hit_test_default.
int globalMainWindowHitTest(const QPoint& pt, const QSize& size, bool bMaximizedOrMinimized, int iTitleY,
                            int iTitleHeight, bool bOnTitleControl);
// A double click on the title bar away from its side borders and controls maximises or restores.
bool globalIsTitleDoubleClick(const QPoint& pt, const QSize& size, int iTitleHeight, bool bOnTitleControl);
// The main window's title bar: its controls stay clickable, everything else belongs to the window.
int globalMainTitleHitTest(bool bOnTitleControl);
// A widget that passes its bottom-right grip to its window (point in its own coordinates).
int globalBottomRightTransparentHitTest(const QPoint& pt, const QSize& size);
// A title bar with a list of interactive widgets; without such a list it is a plain widget.
int globalCommonTitleHitTest(bool bHasCallBack, bool bOnControl);
// A popup: dragged by every point that is not on one of its controls.
int globalPopupHitTest(bool bOnControl);

// The widget is visible and its geometry contains the point, given in pFrom's coordinates.
bool globalIsPointOnWidget(const QWidget* pWidget, const QWidget* pFrom, const QPoint& pt);

// A widget that answers the hit test for the area it covers: frameless top-level windows, and child
// widgets that are native windows of their own.
class IQZHitTestReceiver {
public:
    virtual ~IQZHitTestReceiver() = default;
    virtual int NcHitTest(const QPoint& ptGlobal) = 0;
};

// A frameless top-level window: it answers the hit test and hears about presses on its caption and edges.
class IQZFramelessWindow : public IQZHitTestReceiver {
public:
    virtual void OnNcLButtonDown() {}
    virtual void OnNcLButtonDblClk(const QPoint& ptGlobal) { (void)ptGlobal; }
};

// The answer for a point of a top-level window: the native windows under the point are asked innermost
// first; one that answers transparent passes the point to the next native window outwards, the top-level
// window answers last. Widgets that are not native windows are never asked.
int globalDispatchHitTest(QWidget* pTopLevel, const QPoint& ptGlobal);

// Watches a frameless top-level window's mouse input: a press on the caption starts the window system's
// move once the pointer moves, a press on an edge or the grip its resize; a double click on the caption
// goes to the window; hovering an edge shows the resize cursor. Everything else reaches the widgets.
class CQZFramelessWindowFilter : public QObject {
    Q_OBJECT
public:
    CQZFramelessWindowFilter(QWidget* pWindow, IQZFramelessWindow* pFrameless);
    // Starts watching once the window has its native window; call from the window's showEvent.
    void Attach();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void UpdateCursor(int iHitTest);

    QWidget* m_pWindow;
    IQZFramelessWindow* m_pFrameless;
    QWindow* m_pAttached = nullptr;
    bool m_bPressTaken = false;  // the left press went to the frame, so its release does too
    bool m_bMovePending = false;
    QPoint m_ptPress;
    bool m_bCursorSet = false;
};
