#pragma once
// The common message box, reachable from every library. The main window's library installs the
// dialog at start-up (globalSetShowCommonDlgFunc); the core cannot link the widgets itself.

#include <QString>

#include <functional>

#define DEF_COMMONDLG_BUTTON_OK 0x1
#define DEF_COMMONDLG_BUTTON_CANCEL 0x2

#define DEF_COMMONDLG_RESULT_OK 0
#define DEF_COMMONDLG_RESULT_CANCEL 1
#define DEF_COMMONDLG_RESULT_CLOSED 2

typedef int (*typeShowCommonDlgFunc)(const QString& strText, int iButtonMask);

// Shows the message over the main window, modally; returns 0 OK, 1 Cancel, 2 closed.
// Returns 2 without showing anything while no dialog is installed.
int globalShowCommonDlg(const QString& strText, int iButtonMask);
void globalSetShowCommonDlgFunc(typeShowCommonDlgFunc pFunc);

// Runs show, which shows a box or question of the start-up that waits for the user (the notice of folders out
// of reach, the update's offer) and returns once it is closed: at once when no other such box is up, else once
// the boxes before it are closed, so that they come one after the other and none covers another. Main thread.
void globalShowInTurn(const std::function<void()>& show);
