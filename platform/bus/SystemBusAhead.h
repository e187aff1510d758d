#pragma once
// The system bus, joined on a thread of its own that the program's end waits for (thread/JoinedAtExit.h), as
// the session bus is (SessionBusAhead.h). Qt joins every bus on one thread of its own and under one lock: a
// system bus that takes the connection and never answers its authentication (the D-Bus library waits for
// that answer without end) would hold them for good, and with them every D-Bus call of the process, the
// accessibility's on the GUI thread among them. So the bus is first asked over a socket of the thread's own,
// and handed to Qt only once it has answered.

#include <QDBusConnection>
#include <QString>

#include <functional>

// How long a bus may take to answer a new connection; past it, it counts as silent.
inline constexpr int kBusAnswerMs = 5000;

// Begins joining the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the system's socket): on a thread of its own,
// once the bus has answered within kBusAnswerMs, fnJoined runs there with the connection. A bus that is
// missing, silent or refuses the connection is logged and left alone. Called once.
void globalJoinSystemBusAhead(std::function<void(QDBusConnection&)> fnJoined);

// Whether the bus at these addresses (as a bus address variable gives them: "unix:path=..." and the like,
// ';' between them) answers a new connection's authentication within iTimeoutMs, asked on its first unix
// socket; a bus reached otherwise cannot be asked so and counts as answering. Blocks: never on the GUI thread.
bool globalBusAnswers(const QString& strAddresses, int iTimeoutMs);
