#include "QZCommonDlg.h"

namespace {
typeShowCommonDlgFunc g_pShowCommonDlgFunc = nullptr;
}

int globalShowCommonDlg(const QString& strText, int iButtonMask) {
    return g_pShowCommonDlgFunc ? g_pShowCommonDlgFunc(strText, iButtonMask) : DEF_COMMONDLG_RESULT_CLOSED;
}

void globalSetShowCommonDlgFunc(typeShowCommonDlgFunc pFunc) {
    g_pShowCommonDlgFunc = pFunc;
}
