#include "power/QZPowerMonitor.h"

#include <QDBusConnection>

#include "bus/SystemBusAhead.h"

namespace {

// The receiver of the bus's notices for the whole process, on the GUI thread: never destroyed, as the bus
// thread hands it to the bus whenever the bus answers, and the bus delivers to it until the process ends.
CQZPowerMonitor* ProcessNotices() {
    static auto* s_pNotices = new CQZPowerMonitor;
    return s_pNotices;
}

}  // namespace

CQZPowerMonitor::CQZPowerMonitor(QObject* pParent) : QObject(pParent) {}

void CQZPowerMonitor::ListenAhead() {
    static const bool s_bBegun = [] {
        CQZPowerMonitor* pNotices = ProcessNotices();
        globalJoinSystemBusAhead([pNotices](QDBusConnection& bus) {
            bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                        "PrepareForSleep", pNotices, SLOT(slot_prepareForSleep(bool)));
        });
        return true;
    }();
    Q_UNUSED(s_bBegun);
}

void CQZPowerMonitor::Start() {
    ListenAhead();
    connect(ProcessNotices(), &CQZPowerMonitor::signal_systemSuspend, this, &CQZPowerMonitor::signal_systemSuspend);
}

void CQZPowerMonitor::slot_prepareForSleep(bool bStart) {
    // The same signal reports the wake-up with false.
    if (bStart) {
        emit signal_systemSuspend();
    }
}
