/*
 * Answers hit tests for the main window's title bar and central widget, and paints both through
 * one shared helper.
 */
#include "MainTitle.h"

#include "QZClient.h"
#include "TransparentWidgets.h"

CMainTitle::CMainTitle(QWidget* pParent) : QWidget(pParent) {}

int CMainTitle::NcHitTest(const QPoint& ptGlobal) {
    // IsOnTitleControl expects window coordinates; while there is no main window, the point counts
    // as off the controls.
    const bool onControl = g_pMainWindow && g_pMainWindow->IsOnTitleControl(g_pMainWindow->mapFromGlobal(ptGlobal));
    return globalMainTitleHitTest(onControl);
}

void CMainTitle::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}

CMainCentralWidget::CMainCentralWidget(QWidget* pParent) : QWidget(pParent) {}

int CMainCentralWidget::NcHitTest(const QPoint&) {
    return enum_hit_test_transparent;
}

void CMainCentralWidget::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}
