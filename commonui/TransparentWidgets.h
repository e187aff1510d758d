#pragma once
// Widgets that hand parts of their area to their top-level window's hit test, so that the window's
// caption, edges and resize grip keep working where such a widget covers them as a native window of its
// own. Each paints its style-sheet background and border image.

#include <QList>
#include <QStackedWidget>
#include <QWidget>

#include "QZHitTest.h"

// Implemented by windows with a CCommonTitleContrl title bar: the title widgets that must stay clickable.
class IComonTitleContrlCallBack {
public:
    virtual ~IComonTitleContrlCallBack() = default;
    virtual void GetTitleControls(QList<QWidget*>& listControls) = 0;
};

// A title bar: with a callback, every point off the callback's controls belongs to the window (which
// drags it); without one, a plain widget.
class CCommonTitleContrl : public QWidget, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CCommonTitleContrl(QWidget* pParent = nullptr);
    void SetTitleCallBack(IComonTitleContrlCallBack* pCallBack);
    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    IComonTitleContrlCallBack* m_pCallBack = nullptr;  // not owned
};

// Passes its bottom-right 9 x 9 px to the window, which resizes there.
class CWidgetBottomRightTransparent : public QWidget, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CWidgetBottomRightTransparent(QWidget* pParent = nullptr);
    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

class CStackedWidgetBottomRightTransparent : public QStackedWidget, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CStackedWidgetBottomRightTransparent(QWidget* pParent = nullptr);
    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

// Draws the widget's style-sheet background and border image (PE_Widget).
void globalPaintStyledWidget(QWidget* pWidget);
