#include "SessionBusAhead.h"

#include <QDBusConnection>

#include "thread/JoinedAtExit.h"

void globalConnectSessionBusAhead() {
    globalRunJoinedAtExit("SessionBusAhead", [] { QDBusConnection::sessionBus(); });
}
