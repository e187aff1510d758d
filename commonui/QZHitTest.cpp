/*
 * Lets frameless windows be moved and resized by deciding what each point of them stands for. The
 * first functions turn a point or a state into a hit-test answer. globalDispatchHitTest asks the
 * native windows under a point, from the innermost outwards, until one gives an answer other than
 * transparent. CQZFramelessWindowFilter watches the window's mouse events, sends their positions
 * through that dispatch and turns caption and edge answers into system moves, resizes and cursor
 * shapes. It does nothing until Attach has found a native window handle.
 */
#include "QZHitTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// The order of the checks decides where zones overlap: left border, bottom right grip, the strip
// beside the right border, right border, top, bottom, then title or client area. The point is
// relative to the window, and x equal to the width or y equal to the height still counts as
// inside.
int globalMainWindowHitTest(const QPoint& pt, const QSize& size, bool bMaximizedOrMinimized, int iTitleY,
                            int iTitleHeight, bool bOnTitleControl) {
    const int x = pt.x();
    const int y = pt.y();
    const int w = size.width();
    const int h = size.height();
    if (x < 0 || y < 0 || x > w || y > h) {
        return enum_hit_test_default;
    }
    const int title = bOnTitleControl ? enum_hit_test_client : enum_hit_test_caption;
    // No border answers in this state, so the window cannot be resized by its edges. The title
    // band excludes both of its limits.
    if (bMaximizedOrMinimized) {
        return (iTitleY < y && y < iTitleHeight) ? title : enum_hit_test_client;
    }
    const int grip = DEF_HIT_TEST_GRIP_SIZE;
    // The left border is 3 pixels wide, 0 to 2. In a window 600 high, (1, 1) is the top left
    // corner, (1, 598) the bottom left one and (1, 300) the left edge.
    if (x <= 2) {
        if (y <= 2) {
            return enum_hit_test_topleft;
        }
        return y >= h - 2 ? enum_hit_test_bottomleft : enum_hit_test_left;
    }
    // Must come before the next two checks, which would otherwise claim the lower part of this
    // square for the strip or the right edge.
    if (x >= w - grip && y >= h - grip) {
        return enum_hit_test_bottomright;
    }
    if (x >= w - grip && x <= w - 3) {
        return enum_hit_test_default;
    }
    if (x >= w - 2) {
        return y <= 2 ? enum_hit_test_topright : enum_hit_test_right;
    }
    if (y <= 2) {
        return enum_hit_test_top;
    }
    if (y >= h - 2) {
        return enum_hit_test_bottom;
    }
    return y < iTitleHeight ? title : enum_hit_test_client;
}

bool globalIsTitleDoubleClick(const QPoint& pt, const QSize& size, int iTitleHeight, bool bOnTitleControl) {
    // The 3 pixels at each side belong to resizing: at a width of 800, x from 3 to 797 counts.
    return pt.y() < iTitleHeight && pt.x() >= 3 && pt.x() <= size.width() - 3 && !bOnTitleControl;
}

int globalMainTitleHitTest(bool bOnTitleControl) {
    // Transparent hands the question to the native window around this one, which can then answer
    // caption.
    return bOnTitleControl ? enum_hit_test_client : enum_hit_test_transparent;
}

int globalBottomRightTransparentHitTest(const QPoint& pt, const QSize& size) {
    const bool grip =
        pt.x() >= size.width() - DEF_HIT_TEST_GRIP_SIZE && pt.y() >= size.height() - DEF_HIT_TEST_GRIP_SIZE;
    return grip ? enum_hit_test_transparent : enum_hit_test_default;
}

int globalCommonTitleHitTest(bool bHasCallBack, bool bOnControl) {
    if (!bHasCallBack || bOnControl) {
        return enum_hit_test_default;
    }
    return enum_hit_test_transparent;
}

int globalPopupHitTest(bool bOnControl) {
    // A popup can be dragged by any spot that is not a control.
    return bOnControl ? enum_hit_test_client : enum_hit_test_caption;
}

bool globalIsPointOnWidget(const QWidget* pWidget, const QWidget* pFrom, const QPoint& pt) {
    if (!pWidget || !pWidget->isVisible()) {
        return false;
    }
    const QWidget* pParent = pWidget->parentWidget();
    // geometry() is relative to the parent, or to the screen for a top-level widget, so the point
    // travels through global coordinates into that same system.
    const QPoint inParent = pParent ? pParent->mapFromGlobal(pFrom->mapToGlobal(pt)) : pFrom->mapToGlobal(pt);
    return pWidget->geometry().contains(inParent);
}

namespace {

// The innermost native window at or around the widget, up to the top-level.
QWidget* NativeWindowOf(QWidget* pWidget, QWidget* pTopLevel) {
    // internalWinId only reads the id, where winId would create a native window. The widget must
    // be pTopLevel or lie inside it, or the walk would run past the last parent.
    while (pWidget != pTopLevel && !pWidget->internalWinId()) {
        pWidget = pWidget->parentWidget();
    }
    return pWidget;
}

Qt::Edges EdgesOf(int iHitTest) {
    switch (iHitTest) {
    case enum_hit_test_left:
        return Qt::LeftEdge;
    case enum_hit_test_right:
        return Qt::RightEdge;
    case enum_hit_test_top:
        return Qt::TopEdge;
    case enum_hit_test_topleft:
        return Qt::TopEdge | Qt::LeftEdge;
    case enum_hit_test_topright:
        return Qt::TopEdge | Qt::RightEdge;
    case enum_hit_test_bottom:
        return Qt::BottomEdge;
    case enum_hit_test_bottomleft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case enum_hit_test_bottomright:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        // No edges tells the filter that the answer is not a resize zone.
        return {};
    }
}

}  // namespace

int globalDispatchHitTest(QWidget* pTopLevel, const QPoint& ptGlobal) {
    QWidget* pWidget = pTopLevel->childAt(pTopLevel->mapFromGlobal(ptGlobal));
    // childAt gives null where no child lies under the point; the top-level itself is then asked.
    pWidget = NativeWindowOf(pWidget ? pWidget : pTopLevel, pTopLevel);
    for (;;) {
        IQZHitTestReceiver* pReceiver = dynamic_cast<IQZHitTestReceiver*>(pWidget);
        // A native window that is no receiver answers default, which ends the search just as a
        // real answer does.
        const int answer = pReceiver ? pReceiver->NcHitTest(ptGlobal) : enum_hit_test_default;
        if (answer != enum_hit_test_transparent) {
            return answer;
        }
        if (pWidget == pTopLevel) {
            return enum_hit_test_default;
        }
        pWidget = NativeWindowOf(pWidget->parentWidget(), pTopLevel);
    }
}

CQZFramelessWindowFilter::CQZFramelessWindowFilter(QWidget* pWindow, IQZFramelessWindow* pFrameless)
    : QObject(pWindow), m_pWindow(pWindow), m_pFrameless(pFrameless) {}

void CQZFramelessWindowFilter::Attach() {
    QWindow* pWindow = m_pWindow->windowHandle();
    // The handle exists only once the native window has been created, so an earlier call has no
    // effect and a later one is needed. Repeated calls for the same handle change nothing.
    if (pWindow && pWindow != m_pAttached) {
        pWindow->installEventFilter(this);
        m_pAttached = pWindow;
    }
}

bool CQZFramelessWindowFilter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != m_pAttached) {
        return false;
    }
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        const QMouseEvent* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton) {
            return false;
        }
        const QPoint ptGlobal = pMouse->globalPosition().toPoint();
        const int answer = globalDispatchHitTest(m_pWindow, ptGlobal);
        const Qt::Edges edges = EdgesOf(answer);
        // Anything but a caption or an edge goes on to the widgets as a normal press.
        if (answer != enum_hit_test_caption && !edges) {
            return false;
        }
        m_pFrameless->OnNcLButtonDown();
        // Remembered so that the matching release is swallowed too; the widgets never saw this
        // press.
        m_bPressTaken = true;
        if (edges) {
            m_pAttached->startSystemResize(edges);
        } else {
            // The move starts with the first drag, so that a double click stays a double click.
            m_bMovePending = true;
            m_ptPress = ptGlobal;
        }
        return true;
    }
    case QEvent::MouseMove: {
        const QMouseEvent* pMouse = static_cast<QMouseEvent*>(pEvent);
        const QPoint ptGlobal = pMouse->globalPosition().toPoint();
        if (m_bMovePending) {
            // Both distances are added: with a drag distance of 10, going from (100, 100) to (106,
            // 104) starts the move. Shorter moves are swallowed.
            if ((pMouse->buttons() & Qt::LeftButton) &&
                (ptGlobal - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
                m_bMovePending = false;
                m_pAttached->startSystemMove();
            }
            return true;
        }
        // With a button held the cursor stays as it is, so a drag begun inside a widget does not
        // change it at the borders.
        if (pMouse->buttons() == Qt::NoButton) {
            UpdateCursor(globalDispatchHitTest(m_pWindow, ptGlobal));
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton && m_bPressTaken) {
            m_bPressTaken = false;
            m_bMovePending = false;
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick: {
        const QMouseEvent* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton) {
            return false;
        }
        const QPoint ptGlobal = pMouse->globalPosition().toPoint();
        if (globalDispatchHitTest(m_pWindow, ptGlobal) != enum_hit_test_caption) {
            return false;
        }
        // Drops a move left waiting by a press of this double click, so that the next mouse move
        // cannot start it.
        m_bMovePending = false;
        m_pFrameless->OnNcLButtonDblClk(ptGlobal);
        return true;
    }
    case QEvent::Leave:
        UpdateCursor(enum_hit_test_default);
        return false;
    default:
        return false;
    }
}

void CQZFramelessWindowFilter::UpdateCursor(int iHitTest) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (iHitTest) {
    case enum_hit_test_left:
    case enum_hit_test_right:
        shape = Qt::SizeHorCursor;
        break;
    case enum_hit_test_top:
    case enum_hit_test_bottom:
        shape = Qt::SizeVerCursor;
        break;
    case enum_hit_test_topleft:
    case enum_hit_test_bottomright:
        shape = Qt::SizeFDiagCursor;
        break;
    case enum_hit_test_topright:
    case enum_hit_test_bottomleft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        // Only a cursor set by this filter is taken back; one that other code gave the window
        // stays.
        if (m_bCursorSet) {
            m_pWindow->unsetCursor();
            m_bCursorSet = false;
        }
        return;
    }
    m_pWindow->setCursor(shape);
    m_bCursorSet = true;
}
