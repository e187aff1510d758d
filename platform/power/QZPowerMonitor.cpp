/*
 * Turns logind's PrepareForSleep into signal_systemSuspend. ListenAhead registers a callback that
 * only queues a call, so OnPrepareForSleep runs in the monitor's own thread.
 */
#include "power/QZPowerMonitor.h"

#include "bus/SystemBusAhead.h"

CQZPowerMonitor* CQZPowerMonitor::GetInstance() {
    static auto* s_pMonitor = new CQZPowerMonitor;
    return s_pMonitor;
}

void CQZPowerMonitor::ListenAhead() {
    static const bool s_bBegun = [] {
        // Fetched before the listening begins, so that a monitor first created here belongs to
        // ListenAhead's calling thread.
        CQZPowerMonitor* pMonitor = GetInstance();
        globalListenOnSystemBusAhead(
            {"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep"},
            [pMonitor](bool bStart) {
                QMetaObject::invokeMethod(
                    pMonitor, [pMonitor, bStart] { pMonitor->OnPrepareForSleep(bStart); }, Qt::QueuedConnection);
            });
        return true;
    }();
    Q_UNUSED(s_bBegun);
}

void CQZPowerMonitor::OnPrepareForSleep(bool bStart) {
    // The same signal reports the wake-up with false.
    if (bStart) {
        emit signal_systemSuspend();
    }
}
