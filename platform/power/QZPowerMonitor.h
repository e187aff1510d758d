#pragma once
// Tells the client that the machine is about to suspend (logind's PrepareForSleep on the system bus), from
// Start() on. Without a system bus or logind nothing is ever reported.

#include <QObject>

class CQZPowerMonitor : public QObject {
    Q_OBJECT
public:
    explicit CQZPowerMonitor(QObject* pParent = nullptr);

    // Connects to the system bus and listens; called once.
    void Start();

signals:
    void signal_systemSuspend();

private slots:
    void slot_prepareForSleep(bool bStart);
};
