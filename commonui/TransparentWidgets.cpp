/*
 * Widgets answer the window's hit test here by mapping the global point into their own coordinates
 * and leaving the decision to the functions of QZHitTest.h. The title bar first asks its callback
 * which widgets are controls, while the two grip widgets need only their size. Painting is shared
 * through globalPaintStyledWidget, which each of them calls from its paintEvent.
 */
#include "TransparentWidgets.h"

#include <QPainter>
#include <QStyleOption>

void globalPaintStyledWidget(QWidget* pWidget) {
    QStyleOption option;
    option.initFrom(pWidget);
    QPainter painter(pWidget);
    pWidget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, pWidget);
}

CCommonTitleContrl::CCommonTitleContrl(QWidget* pParent) : QWidget(pParent) {}

void CCommonTitleContrl::SetTitleCallBack(IComonTitleContrlCallBack* pCallBack) {
    m_pCallBack = pCallBack;
}

int CCommonTitleContrl::NcHitTest(const QPoint& ptGlobal) {
    bool onControl = false;
    // The controls are asked for afresh on each hit test, so the callback must outlive the title
    // bar or be reset with nullptr first.
    if (m_pCallBack) {
        QList<QWidget*> controls;
        m_pCallBack->GetTitleControls(controls);
        const QPoint pt = mapFromGlobal(ptGlobal);
        for (const QWidget* pControl : controls) {
            if (globalIsPointOnWidget(pControl, this, pt)) {
                onControl = true;
                break;
            }
        }
    }
    return globalCommonTitleHitTest(m_pCallBack != nullptr, onControl);
}

void CCommonTitleContrl::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}

CWidgetBottomRightTransparent::CWidgetBottomRightTransparent(QWidget* pParent) : QWidget(pParent) {}

int CWidgetBottomRightTransparent::NcHitTest(const QPoint& ptGlobal) {
    return globalBottomRightTransparentHitTest(mapFromGlobal(ptGlobal), size());
}

void CWidgetBottomRightTransparent::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}

CStackedWidgetBottomRightTransparent::CStackedWidgetBottomRightTransparent(QWidget* pParent)
    : QStackedWidget(pParent) {}

int CStackedWidgetBottomRightTransparent::NcHitTest(const QPoint& ptGlobal) {
    return globalBottomRightTransparentHitTest(mapFromGlobal(ptGlobal), size());
}

void CStackedWidgetBottomRightTransparent::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}
