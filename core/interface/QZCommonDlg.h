#pragma once
// The common message box, reachable from every library. The widgets' library installs the dialog, and its
// turn among the boxes of the start-up, at start-up (globalInstallCommonShowDlg of commonui/QZCommonShowDlg.h);
// the core cannot link the widgets itself.

#include <QString>

#define DEF_COMMONDLG_BUTTON_OK 0x1
#define DEF_COMMONDLG_BUTTON_CANCEL 0x2

#define DEF_COMMONDLG_RESULT_OK 0
#define DEF_COMMONDLG_RESULT_CANCEL 1
#define DEF_COMMONDLG_RESULT_CLOSED 2

typedef int (*typeShowCommonDlgFunc)(const QString& strText, int iButtonMask);
typedef void (*typeShowCommonDlgInTurnFunc)(const QString& strText, int iButtonMask);

// Shows the message over the main window, modally; returns 0 OK, 1 Cancel, 2 closed.
// Returns 2 without showing anything while no dialog is installed.
int globalShowCommonDlg(const QString& strText, int iButtonMask);
void globalSetShowCommonDlgFunc(typeShowCommonDlgFunc pFunc);

// Shows the message as globalShowCommonDlg does, as a box of the start-up that waits for the user: in its turn
// with the other such boxes (globalShowInTurn of commonui/QZCommonShowDlg.h), so it may return before the box
// is shown; at once while no turn is installed. Main thread.
void globalShowCommonDlgInTurn(const QString& strText, int iButtonMask);
void globalSetShowCommonDlgInTurnFunc(typeShowCommonDlgInTurnFunc pFunc);
