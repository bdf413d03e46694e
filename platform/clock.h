// The time-of-day tick clock, the system date and time, and the program's one way to wait.
#pragma once

#include <cstdint>
#include <string>

constexpr double TICK_SECONDS = 65536.0 / 1193180.0;
constexpr int64_t TICKS_PER_DAY = 0x1800B0;

// Ticks since the midnight before the run started; does not wrap at midnight.
int64_t TickCount();
// Seconds since midnight, in whole ticks, single precision; restarts at 0 at midnight.
float ClockSeconds();
// Busy-wait semantics of the original on the tick clock: ends at the first tick whose reading
// is at least the reading at the call plus d. Ends across midnight too.
void WaitSeconds(float d);
// Waits until the given tick, or until a key is in the buffer when wakeOnKey is set.
void WaitForTick(int64_t tick, bool wakeOnKey);
// Waits until the given host time (seconds of host->Now()), or a key when wakeOnKey is set.
void WaitUntilHostTime(double deadline, bool wakeOnKey);
// "MM-DD-YYYY" and "HH:MM:SS" (seconds rounded, hours may read 24 just before midnight).
std::string SystemDateText();
std::string SystemTimeText();
