#include "SessionBusAhead.h"

#include <QDBusConnection>
#include <QThread>

void globalConnectSessionBusAhead() {
    QThread* pThread = QThread::create([] { QDBusConnection::sessionBus(); });
    pThread->setObjectName(QStringLiteral("SessionBusAhead"));
    QObject::connect(pThread, &QThread::finished, pThread, &QObject::deleteLater);
    pThread->start();
}
