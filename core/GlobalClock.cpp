#include "GlobalClock.h"

#include <QDateTime>

#include <atomic>

namespace {
std::atomic<typeClockFunc> g_pClockFunc{nullptr};
}

qint64 globalGetCurrentMSecsSinceEpoch() {
    const typeClockFunc func = g_pClockFunc.load();
    return func ? func() : QDateTime::currentMSecsSinceEpoch();
}

void globalSetClockFunc(typeClockFunc pFunc) {
    g_pClockFunc.store(pFunc);
}
