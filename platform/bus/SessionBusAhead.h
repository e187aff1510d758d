#pragma once
// The session bus, connected on a thread of its own from the program's start. Qt's accessibility asks for
// the session bus as the first window's first texts are set, and the asking thread waits for the connection;
// where no session bus runs, the D-Bus library first runs a helper to start one (a child process) and waits
// for its answer. Begun ahead, that wait falls on the thread while the GUI thread builds the window, and
// every later asker (accessibility, the shell) gets the same connection. As the system bus is
// (SystemBusAhead.h), the bus is first asked over a socket of the thread's own, as far as its Hello: one that
// takes the connection and never answers would hold Qt's one bus lock, and with it every D-Bus call of the
// process. The program's end waits for the thread (thread/JoinedAtExit.h).

// Begins asking the session bus on a thread of its own, and connecting to it once it has answered within
// kBusAnswerMs. Called once, after the application object exists.
void globalConnectSessionBusAhead();

// Waits until the session bus has answered or counts as silent (kBusAnswerMs after it was asked at most). A
// silent bus is logged, with what it did, and left out of this run: the D-Bus library is given an address of it
// that it refuses at once, so that no D-Bus call of Qt or of the client waits on it; the programs the client
// starts keep the user's address. Called once on the GUI thread, once the log is open and before anything else
// asks for a bus (the D-Bus library reads the addresses of every bus at its first connection to one).
void globalSettleSessionBus();
