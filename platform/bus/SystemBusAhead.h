#pragma once
// The system bus, listened to on a thread of its own that the program's end waits for (thread/JoinedAtExit.h),
// over a connection of that thread's own. Qt joins every bus on one thread of its own and under one lock, and
// the GUI thread's D-Bus calls (the accessibility's, the session bus's) wait for that thread: a system bus that
// takes Qt's connection and then never answers (the D-Bus library waits for the answer to its authentication
// without end, and 25 s for each call's answer, Hello's and the name lookup of a signal's sender among them)
// would hold them. So the system bus never goes through Qt: it is first asked over a socket of the thread's own,
// as far as its Hello, and then joined by the D-Bus library directly on the thread (JoinBus.h), each call
// bounded.

#include <QString>

#include <functional>

// How long a bus may take to answer a new connection; past it, it counts as silent.
inline constexpr int kBusAnswerMs = 5000;

// What a bus did when it was asked (globalAskBus).
struct BusAnswer {
    // It answered the authentication and Hello, or it cannot be asked so (named nowhere, or reached only through
    // a helper the D-Bus library starts): the D-Bus library may connect to it.
    bool bAnswers = false;
    // When it did not answer: what happened, as the log says it ("closed the connection without answering").
    QString strWhat;
};

// A signal on the system bus that carries one boolean, and who sends it.
struct SystemBusSignal {
    const char* szSender;  // the bus name of the service that sends it
    const char* szPath;
    const char* szInterface;
    const char* szMember;
};

// Begins listening on the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the system's socket) for the signal: on a
// thread of its own, once the bus has answered within kBusAnswerMs, fnReceived runs there with the signal's
// boolean each time the sender broadcasts it. A bus that is missing, silent or refuses the connection is logged,
// with what it did, and left alone. The thread ends as the program ends. Called once.
void globalListenOnSystemBusAhead(const SystemBusSignal& signal, std::function<void(bool)> fnReceived);

// The address the D-Bus library connects to for the session bus: DBUS_SESSION_BUS_ADDRESS when it is set;
// otherwise the user's bus at $XDG_RUNTIME_DIR/bus when that is a socket of the user's (a systemd user session's
// bus); otherwise "autolaunch:", a bus the library has a helper find or start.
QString globalSessionBusAddress();

// Asks the bus at these addresses (as a bus address variable gives them: "unix:path=...", "tcp:host=...,port=..."
// and the like, ';' between them) on the first that takes the connection, in their order, as the D-Bus library
// connects: the authentication (by the user's id first, then as the bus offers, as the library goes on), then
// the bus's Hello, all answered within iTimeoutMs all told. Blocks: never on the GUI thread.
BusAnswer globalAskBus(const QString& strAddresses, int iTimeoutMs);
