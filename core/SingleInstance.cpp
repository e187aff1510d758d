#include "SingleInstance.h"

#include <QThread>

#include "instance/QZSingleInstance.h"
#include "log/QZLog.h"

namespace {
const int kWakeUpAttempts = 3;
const int kWakeUpRetryMs = 2000;
const int kWakeUpStepTimeoutMs = 1000;
}  // namespace

bool globalIsAnotherInstanceRunning() {
    // Static: the lock is released only when the process ends.
    static CQZSingleInstanceLock s_lock(QStringLiteral(DEF_QZ_MAINPROCESS_LOCK_NAME));
    switch (s_lock.TryLock()) {
    case CQZSingleInstanceLock::enum_lock_acquired:
        return false;
    case CQZSingleInstanceLock::enum_lock_unavailable:
        QZ_LOG(L"SingleInstance.log", enum_log_level_error, "globalIsAnotherInstanceRunning",
               "instance lock unavailable, running without it");
        return false;
    case CQZSingleInstanceLock::enum_lock_held_elsewhere:
        break;
    }
    for (int attempt = 0; attempt < kWakeUpAttempts; ++attempt) {
        if (qzSendWakeUp(QStringLiteral(DEF_QZ_MAINWND_WAKEUP_NAME), kWakeUpStepTimeoutMs)) {
            return true;
        }
        // The running instance may still be starting and have no window yet.
        QThread::msleep(kWakeUpRetryMs);
    }
    return true;
}
