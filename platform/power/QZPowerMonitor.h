#pragma once
// Tells the client that the machine is about to suspend (logind's PrepareForSleep on the system bus): one
// notice source for the process (GetInstance: created on first use on the GUI thread, never destroyed, as the
// bus delivers to it until the process ends). The system bus is joined, and the notice listened for, on a thread
// of its own and over a connection of its own, not Qt's (bus/SystemBusAhead.h): a system bus that takes the
// connection and never answers, or answers and then hangs, holds the GUI thread not at all, and the program's end
// no longer than the bus's bound for an answer. Without a system bus or logind nothing is ever reported.

#include <QObject>

class CQZPowerMonitor : public QObject {
    Q_OBJECT
public:
    static CQZPowerMonitor* GetInstance();

    // Begins joining the system bus and asking for the notice, on a thread of its own; once per process (later
    // calls do nothing). Called on the GUI thread once the application object exists.
    static void ListenAhead();

signals:
    void signal_systemSuspend();

private:
    // On the GUI thread, with the notice's value.
    void OnPrepareForSleep(bool bStart);

    CQZPowerMonitor() = default;
    Q_DISABLE_COPY_MOVE(CQZPowerMonitor)
};
