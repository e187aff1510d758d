#pragma once
// The client's message popup for notices, errors and yes/no questions, and the installed implementation
// of globalShowCommonDlg, which shows it over the main window and returns the button that closed it.

#include <QString>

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
    Ui::CQZCommonShowDlg* m_pUi;
    int m_iResult = DEF_COMMONDLG_RESULT_CLOSED;
};

// Makes globalShowCommonDlg show CQZCommonShowDlg; called once at start-up.
void globalInstallCommonShowDlg();
