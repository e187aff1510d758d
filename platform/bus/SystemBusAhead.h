#pragma once
// The system bus, joined on a thread of its own that the program's end waits for (thread/JoinedAtExit.h), as
// the session bus is (SessionBusAhead.h). Qt joins every bus on one thread of its own and under one lock: a
// system bus that takes the connection and never answers (the D-Bus library waits for the answer to its
// authentication without end, and for the answer to the bus's Hello 25 s) would hold them, and with them every
// D-Bus call of the process, the accessibility's on the GUI thread among them. So the bus is first asked over
// a socket of the thread's own, as far as its Hello, and handed to Qt only once it has answered.

#include <QDBusConnection>
#include <QString>

#include <functional>

// How long a bus may take to answer a new connection; past it, it counts as silent.
inline constexpr int kBusAnswerMs = 5000;

// What a bus did when it was asked (globalAskBus).
struct BusAnswer {
    // It answered the authentication and Hello, or it cannot be asked so (reached otherwise than over a unix
    // socket, or named nowhere): the D-Bus library may connect to it.
    bool bAnswers = false;
    // When it did not answer: what happened, as the log says it ("closed the connection without answering").
    QString strWhat;
};

// Begins joining the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the system's socket): on a thread of its own,
// once the bus has answered within kBusAnswerMs, fnJoined runs there with the connection. A bus that is
// missing, silent or refuses the connection is logged, with what it did, and left alone. Called once.
void globalJoinSystemBusAhead(std::function<void(QDBusConnection&)> fnJoined);

// Asks the bus at these addresses (as a bus address variable gives them: "unix:path=..." and the like, ';'
// between them) on its first unix socket that takes the connection, as every client of a bus begins: the
// authentication by the user's id, then the bus's Hello, both answered within iTimeoutMs all told. Blocks:
// never on the GUI thread.
BusAnswer globalAskBus(const QString& strAddresses, int iTimeoutMs);
