#include "power/QZPowerMonitor.h"

#include <QDBusConnection>

#include "bus/SystemBusAhead.h"

CQZPowerMonitor* CQZPowerMonitor::GetInstance() {
    static auto* s_pMonitor = new CQZPowerMonitor;
    return s_pMonitor;
}

void CQZPowerMonitor::ListenAhead() {
    static const bool s_bBegun = [] {
        CQZPowerMonitor* pMonitor = GetInstance();
        globalJoinSystemBusAhead([pMonitor](QDBusConnection& bus) {
            bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                        "PrepareForSleep", pMonitor, SLOT(slot_prepareForSleep(bool)));
        });
        return true;
    }();
    Q_UNUSED(s_bBegun);
}

void CQZPowerMonitor::slot_prepareForSleep(bool bStart) {
    // The same signal reports the wake-up with false.
    if (bStart) {
        emit signal_systemSuspend();
    }
}
