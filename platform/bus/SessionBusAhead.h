#pragma once
// The session bus, connected on a thread of its own from the program's start. Qt's accessibility asks for
// the session bus as the first window's first texts are set, and the asking thread waits for the connection;
// where no session bus runs, the D-Bus library first runs a helper to start one (a child process) and waits
// for its answer. Begun ahead, that wait falls on the thread while the GUI thread builds the window, and
// every later asker (accessibility, the shell) gets the same connection. As the system bus is
// (SystemBusAhead.h), the bus is first asked over a socket of the thread's own, as far as its Hello: one that
// takes the connection and never answers would hold Qt's one bus lock, and with it every D-Bus call of the
// process. The bus asked is the one the D-Bus library would join (globalSessionBusAddress). So is the
// accessibility bus, on a thread of its own: the one its variable (AT_SPI_BUS_ADDRESS) or else the X server's
// root window names, which Qt's accessibility joins on the GUI thread as it is made, whether or not a screen
// reader runs. Where the variable names none, Qt's accessibility also asks org.a11y.Bus on the session bus
// whether accessibility is on, and then for the bus's address, from the GUI thread and waiting up to 25 s for
// each answer: the thread asks it first, on a connection of its own, and the bus it names. The program's end
// waits for the threads (thread/JoinedAtExit.h).

#include <QString>

#include "SystemBusAhead.h"

// The most waits of the look at org.a11y.Bus (globalAskAccessibilityBusOf), each up to its own bound: the session
// bus joined, whether org.a11y.Bus runs, its two properties, the accessibility bus's address, and that bus.
inline constexpr int kA11yLookWaits = 6;

// A bus's address (or where it was to be found), and what the bus did when it was asked there.
struct AskedBus {
    QString strAddress;
    BusAnswer answer;
};

// Begins asking the session bus and the accessibility bus, each on a thread of its own, and connecting to the
// session bus once it has answered within kBusAnswerMs. Called once, after the application object exists.
void globalConnectSessionBusAhead();

// Waits until both buses have answered or count as silent: the session bus and the bus the root window names
// kBusAnswerMs after they were asked at most (side by side), then org.a11y.Bus and the bus it names, each of
// their waits up to kBusAnswerMs. A launcher that answers every call, however slowly within that, is kept, and
// the wait ends kBusAnswerMs * (1 + kA11yLookWaits) (35 s) after globalConnectSessionBusAhead at the latest; one
// that leaves a call unanswered is given up at that call. A silent bus is logged, with what it did, and left out
// of this run: the D-Bus library (for the session bus), or Qt's accessibility as it is made here (for the
// accessibility bus), is given an address of it that the library refuses at once, so that no D-Bus call of Qt or
// of the client waits on it; the programs the client starts keep the user's addresses. Called once on the GUI
// thread, once the log is open and before anything else asks for a bus (the D-Bus library reads the addresses of
// every bus at its first connection to one) or sets a widget's accessible text.
void globalSettleSessionBus();

// Asks org.a11y.Bus on the session bus at strSessionBus (one that has answered globalAskBus) as Qt's
// accessibility does, over a connection of its own: whether it runs (without starting it), then whether
// accessibility is on (org.a11y.Status's ScreenReaderEnabled, IsEnabled), then the accessibility bus's address
// (GetAddress), and that bus as far as its Hello (globalAskBus). Each wait (kA11yLookWaits at most, the joining
// of the session bus the first) has iTimeoutMs of its own: the first that is not answered within it ends the
// look, however long the others took. No call starts org.a11y.Bus: where it has ended since it was found running,
// the session bus answers with an error, which counts as no. Answers, with no bus to join, where org.a11y.Bus does
// not run, or says accessibility is off, or answers with an error or no address (Qt's accessibility then joins
// none); otherwise strAddress is the address it named, where it named one. Blocks: never on the GUI thread.
AskedBus globalAskAccessibilityBusOf(const QString& strSessionBus, int iTimeoutMs);
