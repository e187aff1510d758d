#pragma once
// Multimedia timers: one timer thread serves every timer of the process. A timer fires once after its delay
// (one-shot) or every period (periodic); its expiry either calls a function on the timer thread or acts
// directly on an event (a one-shot sets it, a periodic timer pulses it).
//
// A timer may be killed from any thread, also from inside its own callback. Killed from another thread,
// KillMMTimer returns only when the timer's callback is not running, so that what the callback uses may be
// freed right after.

#include "thread/Event.h"

namespace platform {

using MMTimerProc = void (*)(unsigned timerId, void* user);

// Both return the timer's id (never 0), or 0 when no timer could be started (a zero delay).
unsigned StartMMTimer(unsigned delayMs, bool periodic, MMTimerProc proc, void* user);
unsigned StartMMEventTimer(unsigned delayMs, bool periodic, CEvent* event);

// False when no such timer is pending (it never existed, a one-shot has fired, or it was killed).
bool KillMMTimer(unsigned timerId);

}  // namespace platform
