#include "power/QZPowerMonitor.h"

#include <QDBusConnection>

CQZPowerMonitor::CQZPowerMonitor(QObject* pParent) : QObject(pParent) {}

void CQZPowerMonitor::Start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                    "PrepareForSleep", this, SLOT(slot_prepareForSleep(bool)));
    }
}

void CQZPowerMonitor::slot_prepareForSleep(bool bStart) {
    // The same signal reports the wake-up with false.
    if (bStart) {
        emit signal_systemSuspend();
    }
}
