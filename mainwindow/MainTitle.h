#pragma once
// The main window's title bar and central widget: both hand their area to the main window's hit test,
// the title bar everywhere except on its controls.

#include <QWidget>

#include "QZHitTest.h"

class CMainTitle : public QWidget, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CMainTitle(QWidget* pParent = nullptr);
    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

class CMainCentralWidget : public QWidget, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CMainCentralWidget(QWidget* pParent = nullptr);
    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
