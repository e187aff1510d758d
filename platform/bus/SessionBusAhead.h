#pragma once
// The session bus, connected on a thread of its own from the program's start. Qt's accessibility asks for
// the session bus as the first window's first texts are set, and the asking thread waits for the connection;
// where no session bus runs, the D-Bus library first runs a helper to start one (a child process) and waits
// for its answer. Begun ahead, that wait falls on the thread while the GUI thread builds the window, and
// every later asker (accessibility, the shell) gets the same connection. The program's end waits for the
// thread (thread/JoinedAtExit.h).

// Begins connecting to the session bus on a thread of its own. Called once, after the application object
// exists.
void globalConnectSessionBusAhead();
