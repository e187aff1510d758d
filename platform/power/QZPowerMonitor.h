#pragma once
// Tells the client that the machine is about to suspend (logind's PrepareForSleep on the system bus), from
// Start() on. The system bus is joined, and the notice asked for, on a thread of its own from the program's
// start (bus/SystemBusAhead.h): a system bus that takes the connection and never answers holds the GUI thread
// not at all, and the program's end no longer than kSystemBusAnswerMs. Without a system bus or logind nothing
// is ever reported.

#include <QObject>

class CQZPowerMonitor : public QObject {
    Q_OBJECT
public:
    explicit CQZPowerMonitor(QObject* pParent = nullptr);

    // Begins joining the system bus and asking for the notice, on a thread of its own; once per process (later
    // calls do nothing). Called on the GUI thread once the application object exists.
    static void ListenAhead();
    // Reports the notices from now on (begins listening when nothing has yet); called once.
    void Start();

signals:
    void signal_systemSuspend();

private slots:
    void slot_prepareForSleep(bool bStart);
};
