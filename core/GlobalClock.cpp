/*
 * Keeps a replaceable clock and a timer scale in two atomics, so that they can be changed while
 * other threads read them.
 */
#include "GlobalClock.h"

#include <QDateTime>

#include <atomic>
#include <limits>

namespace {
std::atomic<typeClockFunc> g_pClockFunc{nullptr};
}

qint64 globalGetCurrentMSecsSinceEpoch() {
    // One load serves both the null test and the call, so a concurrent reset cannot slip between
    // them.
    const typeClockFunc func = g_pClockFunc.load();
    return func ? func() : QDateTime::currentMSecsSinceEpoch();
}

void globalSetClockFunc(typeClockFunc pFunc) {
    g_pClockFunc.store(pFunc);
}

namespace {
std::atomic<double> g_dTimerScale{1.0};
}

int globalTimerInterval(qint64 llMilliseconds) {
    // At scale 0.25, 60000 ms becomes 15000, and 3 ms becomes 0.75, raised to 1. Limits are tested
    // in double, before a conversion that could overflow int.
    const double dScaled = double(llMilliseconds) * g_dTimerScale.load();
    if (dScaled < 1.0) {
        return 1;
    }
    return dScaled >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                              : static_cast<int>(dScaled);
}

void globalSetTimerScale(double dScale) {
    g_dTimerScale.store(dScale > 0.0 ? dScale : 1.0);
}
