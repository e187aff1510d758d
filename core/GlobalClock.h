#pragma once
// The client's wall clock in milliseconds since the epoch. Code that measures gaps between user actions or
// ages of cached data reads it here, so that tests can step time instead of waiting for it.

#include <QtGlobal>

typedef qint64 (*typeClockFunc)();

qint64 globalGetCurrentMSecsSinceEpoch();
// Replaces the clock (tests); null restores the system clock.
void globalSetClockFunc(typeClockFunc pFunc);
