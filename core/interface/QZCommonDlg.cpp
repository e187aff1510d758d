#include "QZCommonDlg.h"

#include <deque>

namespace {
typeShowCommonDlgFunc g_pShowCommonDlgFunc = nullptr;
// The boxes waiting for their turn, and whether one is up (its loop runs the events that bring the others).
std::deque<std::function<void()>> g_waitingBoxes;
bool g_bBoxUp = false;
}  // namespace

int globalShowCommonDlg(const QString& strText, int iButtonMask) {
    return g_pShowCommonDlgFunc ? g_pShowCommonDlgFunc(strText, iButtonMask) : DEF_COMMONDLG_RESULT_CLOSED;
}

void globalSetShowCommonDlgFunc(typeShowCommonDlgFunc pFunc) {
    g_pShowCommonDlgFunc = pFunc;
}

void globalShowInTurn(const std::function<void()>& show) {
    g_waitingBoxes.push_back(show);
    if (g_bBoxUp) {
        return;
    }
    g_bBoxUp = true;
    while (!g_waitingBoxes.empty()) {
        const std::function<void()> next = g_waitingBoxes.front();
        g_waitingBoxes.pop_front();
        next();
    }
    g_bBoxUp = false;
}
