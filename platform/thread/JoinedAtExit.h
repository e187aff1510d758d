#pragma once
// Work of the program's start on a thread of its own that the program's end waits for. The threads are
// joined when the application object goes, or, in a process that ends by exit() without taking it down (the
// X server's loss), at exit; the process never ends, nor tears its libraries' state down, under them.

#include <functional>

// Runs fn on a new thread named szName (at most 15 characters), joined at the program's end.
void globalRunJoinedAtExit(const char* szName, std::function<void()> fn);
