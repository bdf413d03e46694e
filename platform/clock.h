// The time-of-day tick clock, the system date and time, and the program's one way to wait.
#pragma once

#include <cstdint>
#include <string>

// The machine's time is a count of cycles of the 1193180 Hz timer crystal, in 64 bits; a tick
// of the time-of-day clock is 65536 cycles. Counting in whole cycles keeps every comparison
// exact however long the program runs (a signed 64-bit count lasts 245,000 years). Host time is
// seconds (a double); CyclesAt and HostSecondsAt are the only conversions between the two, and
// they are exact inverses: the host time HostSecondsAt(c) reads as cycle c, never one short.
constexpr int64_t CYCLES_PER_SECOND = 1193180;
constexpr int64_t CYCLES_PER_TICK = 65536;
constexpr double TICK_SECONDS = static_cast<double>(CYCLES_PER_TICK) / CYCLES_PER_SECOND;
constexpr int64_t TICKS_PER_DAY = 0x1800B0;

// The cycle a host time falls in: the last cycle whose start is not after it.
int64_t CyclesAt(double hostSeconds);
// The host time at which the cycle starts.
double HostSecondsAt(int64_t cycles);

// Ticks since the midnight before the run started; does not wrap at midnight.
int64_t TickCount();
// Seconds since midnight, in whole ticks, single precision; restarts at 0 at midnight.
float ClockSeconds();
// What ClockSeconds reads at the given tick of the day.
float ClockReading(int64_t dayTick);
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
