#pragma once
// The client's message popup for notices, errors and yes/no questions, the installed implementation
// of globalShowCommonDlg, which shows it over the main window and returns the button that closed it, and
// the turns that the boxes of the start-up take (globalShowInTurn).

#include <QString>

#include <functional>

#include "UIDlgPopupParentOwner.h"
#include "interface/QZCommonDlg.h"

namespace Ui {
class CQZCommonShowDlg;
}

// Check-box states of the constructor.
#define DEF_COMMONDLG_CHECK_HIDDEN 0
#define DEF_COMMONDLG_CHECK_CHECKED 1
#define DEF_COMMONDLG_CHECK_UNCHECKED 2

class CQZCommonShowDlg : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    // iButtonMask: DEF_COMMONDLG_BUTTON_OK and/or DEF_COMMONDLG_BUTTON_CANCEL. Empty OK and Cancel texts
    // keep the buttons' own; bPlainText false shows the text as HTML (and a blank title row).
    CQZCommonShowDlg(const QString& strText, int iButtonMask, QWidget* pParent, const QString& strOKText,
                     const QString& strCancelText, const QString& strTitle, bool bPlainText, int iCheckState,
                     const QString& strCheckText);
    ~CQZCommonShowDlg() override;

    // DEF_COMMONDLG_RESULT_OK, _CANCEL, or _CLOSED (also before any button was pressed).
    int GetResult() const;
    // DEF_COMMONDLG_CHECK_CHECKED when the box is ticked, else DEF_COMMONDLG_CHECK_UNCHECKED.
    int GetCheckState() const;

    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickOK();
    void slot_btnClickCancel();
    void slot_btnClickClose();

private:
    // The step by which a plain text too long for the box widens it.
    static constexpr int kWidthStep = 48;

    // Sizes the box to show its whole plain text.
    void FitText();

    Ui::CQZCommonShowDlg* m_pUi;
    int m_iResult = DEF_COMMONDLG_RESULT_CLOSED;
};

// Makes globalShowCommonDlg show CQZCommonShowDlg, and globalShowCommonDlgInTurn show it in its turn
// (globalShowInTurn); called once at start-up.
void globalInstallCommonShowDlg();

// Runs show, which shows a box or question of the start-up that waits for the user (the notice of the client's
// folders this run does not use, the update's offer) and returns once it is closed: at once when no other such
// box is up, else once the boxes before it are closed, so that they come one after the other and none covers
// another. Main thread.
void globalShowInTurn(const std::function<void()>& show);
