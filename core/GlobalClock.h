#pragma once
// The client's wall clock in milliseconds since the epoch. Code that measures gaps between user actions or
// ages of cached data reads it here, so that tests can step time instead of waiting for it.

#include <QtGlobal>

typedef qint64 (*typeClockFunc)();

qint64 globalGetCurrentMSecsSinceEpoch();
// Replaces the clock (tests); null restores the system clock.
void globalSetClockFunc(typeClockFunc pFunc);

// The client's long timers (watchdogs, inactivity pauses, refreshes, messages that hide themselves, time
// limits) take their periods through this, so that tests can run minutes in seconds. The scale starts at 1;
// the result is never below 1 ms nor above the largest int.
int globalTimerInterval(qint64 llMilliseconds);
// Tests: multiplies every period given by globalTimerInterval from now on (0 or less restores 1).
void globalSetTimerScale(double dScale);
