#pragma once
// Work of the program's start on a thread of its own that the program's end waits for. The threads are
// joined when the application object goes, at exit in a process that ends by exit() without taking it down, or
// before the end at once that the X server's loss makes; the process never tears its libraries' state down
// under them. The end waits for
// them kJoinedAtExitLimitMs at most: a thread still at work then (a library call that never returns) is left
// to the process's end, which comes at once, with no teardown at all, and is logged.

#include <functional>

// How long the program's end waits for the threads, from the start of its wait: twice the longest bound of one
// wait of their work (a bus's answer, bus/SystemBusAhead.h). The looks at the session and accessibility buses,
// whose waits add up to more, have ended before the window is built (bus/SessionBusAhead.h).
inline constexpr int kJoinedAtExitLimitMs = 10000;

// Runs fn on a new thread named szName (at most 15 characters), joined at the program's end. fnAskToEnd, when
// given, runs on the ending thread as the end's wait begins, for work that would otherwise run to the end of
// the process (a listener's loop): it tells fn to return, and must not block.
void globalRunJoinedAtExit(const char* szName, std::function<void()> fn, std::function<void()> fnAskToEnd = {});
// The code a process ends with when a thread outlives the wait: main sets the event loop's result once the loop
// has returned; 1 before (the X server's loss ends the process so).
void globalSetJoinedAtExitCode(int iCode);
// Ends the process with iCode at once, after the wait for the threads that the program's end makes and with the
// log's last lines written, but without exit()'s teardown of the process's statics: for an end that Qt makes
// with exit() while threads of its libraries may still run (the X server's loss), whose teardown would pull
// their state from under them.
[[noreturn]] void globalEndAtOnceAfterJoinedThreads(int iCode);
