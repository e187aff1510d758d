/*
 * Routes message boxes through two installed function pointers. Passing null to a setter
 * uninstalls its function and brings the fallback back.
 */
#include "QZCommonDlg.h"

namespace {
typeShowCommonDlgFunc g_pShowCommonDlgFunc = nullptr;
typeShowCommonDlgInTurnFunc g_pShowCommonDlgInTurnFunc = nullptr;
}  // namespace

int globalShowCommonDlg(const QString& strText, int iButtonMask) {
    return g_pShowCommonDlgFunc ? g_pShowCommonDlgFunc(strText, iButtonMask) : DEF_COMMONDLG_RESULT_CLOSED;
}

void globalSetShowCommonDlgFunc(typeShowCommonDlgFunc pFunc) {
    g_pShowCommonDlgFunc = pFunc;
}

void globalShowCommonDlgInTurn(const QString& strText, int iButtonMask) {
    if (g_pShowCommonDlgInTurnFunc) {
        g_pShowCommonDlgInTurnFunc(strText, iButtonMask);
    } else {
        // The box's result is dropped, as this function has none to return; with no dialog
        // installed either, the message is not shown.
        globalShowCommonDlg(strText, iButtonMask);
    }
}

void globalSetShowCommonDlgInTurnFunc(typeShowCommonDlgInTurnFunc pFunc) {
    g_pShowCommonDlgInTurnFunc = pFunc;
}
