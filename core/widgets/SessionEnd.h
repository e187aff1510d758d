#pragma once
// The end of the desktop session (SIGTERM), a closed terminal (SIGHUP) and Ctrl-C on it (SIGINT) quit the
// client in order, asking nothing: the signal handler only writes a byte to a pipe, which the main thread's
// event loop reads (QSocketNotifier); then the dialogs that wait for an answer are closed, and once every
// nested event loop has returned, the quit action runs (the main window's close: a running recording ends
// whole, the exit reports go, the shutdown runs in its order). globalIsSessionEnding() tells the close path to
// ask nothing.

#include <functional>

// Installs the handlers for SIGTERM, SIGHUP and SIGINT; quit runs on the main thread once a signal came.
// Called once, on the main thread, just before the event loop runs: until the loop reads the pipe, a signal
// keeps its default action and ends the process (a start can wait before its loop, for a session bus that
// takes the connection and does not answer, until it counts as silent). A signal the process was started to
// ignore (nohup; Ctrl-C for a background job of a shell) stays ignored. A second Ctrl-C ends the process at
// once; SIGTERM and SIGHUP again change nothing.
void globalQuitOnTerminationSignals(const std::function<void()>& quit);
// Whether a termination signal asked the client to quit.
bool globalIsSessionEnding();
