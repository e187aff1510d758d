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

namespace {
std::atomic<double> g_dTimerScale{1.0};
}

int globalTimerInterval(int iMilliseconds) {
    const double dScaled = iMilliseconds * g_dTimerScale.load();
    return dScaled < 1.0 ? 1 : static_cast<int>(dScaled);
}

void globalSetTimerScale(double dScale) {
    g_dTimerScale.store(dScale > 0.0 ? dScale : 1.0);
}
