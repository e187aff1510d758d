#pragma once
// Base of every popup dialog of the client: frameless, dragged by any point that is not on one of its
// controls, deaf to the keys that would close a dialog (Esc, Return, Enter) and to close requests of the
// window system; it closes only through its own buttons, which end it with CloseDialog.

#include <QDialog>

#include "QZHitTest.h"

class CUIDlgPopupParentOwner : public QDialog, public IQZFramelessWindow {
    Q_OBJECT
public:
    CUIDlgPopupParentOwner(QWidget* pParent, Qt::WindowFlags flags);
    ~CUIDlgPopupParentOwner() override;

    // Allows closing from now on and closes the popup; the result of QWidget::close.
    bool CloseDialog();
    // True when the point (popup coordinates) lies on a widget that must stay clickable. The base answers
    // true everywhere, so a popup that does not override it cannot be dragged.
    virtual bool IsPointOnControl(const QPoint& pt);

    int NcHitTest(const QPoint& ptGlobal) override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    bool m_bCloseAllowed = false;
    CQZFramelessWindowFilter* m_pFramelessFilter;
};
