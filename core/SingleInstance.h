#pragma once
// One running client per data folder. The first start takes the instance lock of its data folder for the life
// of the process; its main window listens for later starts (CQZWakeUpServer on DEF_QZ_MAINWND_WAKEUP_NAME) and
// comes to the front when one asks. A later start asks and ends.

// Name of the instance lock in the data folder.
#define DEF_QZ_MAINPROCESS_LOCK_NAME "__QZClient__MainProcess__Nimbo_Intl__"
// Name of the socket the running main window listens on (short: socket paths are limited to 107 bytes).
#define DEF_QZ_MAINWND_WAKEUP_NAME "mainwnd"

// False when this is the first instance (the lock is then held until the process ends). True when another
// instance runs: its window has been asked to come to the front, or, when no window answered in three
// attempts 2000 ms apart, nothing was. A run that keeps nothing, or whose lock file cannot be written, runs
// without the single-instance rule and the answer is false.
bool globalIsAnotherInstanceRunning();
