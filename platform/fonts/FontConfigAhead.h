#pragma once
// The system's font configuration, loaded on a thread of its own from the program's start. The first font
// the client sets up makes Qt load it (the configuration files parsed, the font caches of every font folder
// read) on the GUI thread; loaded ahead, that work runs while the application object starts, and Qt finds it
// done. Fontconfig keeps one configuration per process and loads it safely from any thread. The program's
// end waits for the thread (thread/JoinedAtExit.h).

// Begins loading the font configuration on a thread of its own. Called once.
void globalLoadFontConfigAhead();
