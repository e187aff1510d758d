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
// reader runs. The program's end waits for the threads (thread/JoinedAtExit.h).

// Begins asking the session bus and the accessibility bus, each on a thread of its own, and connecting to the
// session bus once it has answered within kBusAnswerMs. Called once, after the application object exists.
void globalConnectSessionBusAhead();

// Waits until both buses have answered or count as silent (kBusAnswerMs after they were asked at most). A silent
// bus is logged, with what it did, and left out of this run: the D-Bus library (for the session bus), or Qt's
// accessibility as it is made here (for the accessibility bus), is given an address of it that the library
// refuses at once, so that no D-Bus call of Qt or of the client waits on it; the programs the client starts keep
// the user's addresses. Called once on the GUI thread, once the log is open and before anything else asks for a
// bus (the D-Bus library reads the addresses of every bus at its first connection to one) or sets a widget's
// accessible text.
void globalSettleSessionBus();
