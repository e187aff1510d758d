/*
 * A dialog that refuses to close until CloseDialog sets m_bCloseAllowed, which closeEvent checks.
 * Its hit test maps the point into the popup and asks the virtual IsPointOnControl, and each show
 * prepares the buttons and attaches the frameless filter.
 */
#include "UIDlgPopupParentOwner.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

CUIDlgPopupParentOwner::CUIDlgPopupParentOwner(QWidget* pParent, Qt::WindowFlags flags)
    : QDialog(pParent, flags), m_pFramelessFilter(new CQZFramelessWindowFilter(this, this)) {}

CUIDlgPopupParentOwner::~CUIDlgPopupParentOwner() = default;

bool CUIDlgPopupParentOwner::CloseDialog() {
    // Set before close(), since closeEvent runs inside that call; the flag is never reset.
    m_bCloseAllowed = true;
    return close();
}

bool CUIDlgPopupParentOwner::IsPointOnControl(const QPoint&) {
    return true;
}

int CUIDlgPopupParentOwner::NcHitTest(const QPoint& ptGlobal) {
    return globalPopupHitTest(IsPointOnControl(mapFromGlobal(ptGlobal)));
}

void CUIDlgPopupParentOwner::keyPressEvent(QKeyEvent* pEvent) {
    // QDialog would turn Esc into reject() and Return or Enter into a click on the default button,
    // so these keys must not reach it.
    switch (pEvent->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pEvent->ignore();
        return;
    default:
        QDialog::keyPressEvent(pEvent);
    }
}

void CUIDlgPopupParentOwner::closeEvent(QCloseEvent* pEvent) {
    if (m_bCloseAllowed) {
        QDialog::closeEvent(pEvent);
    } else {
        pEvent->ignore();
    }
}

void CUIDlgPopupParentOwner::showEvent(QShowEvent* pEvent) {
    // A push button of a dialog clicks itself on Return when it has the focus; in a popup only a click
    // or Space presses a button.
    for (QPushButton* pButton : findChildren<QPushButton*>()) {
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    m_pFramelessFilter->Attach();
    QDialog::showEvent(pEvent);
}
