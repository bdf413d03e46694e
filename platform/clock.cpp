#include "platform/clock.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace {
double StartSeconds() {
  return host->StartTime().secondsSinceMidnight;
}
// Local seconds since the midnight before the run started.
double AbsoluteSeconds() {
  return StartSeconds() + host->Now();
}
int64_t StartCycles() {
  return CyclesAt(StartSeconds());
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Host seconds at which TickCount() reaches the given tick.
double TickDeadline(int64_t tick) {
  return HostSecondsAt(tick * CYCLES_PER_TICK - StartCycles());
}
}  // namespace

int64_t CyclesAt(double hostSeconds) {
  // Far beyond any run; keeps the product inside 64 bits.
  constexpr double LIMIT = 1e12;
  hostSeconds = std::clamp(hostSeconds, -LIMIT, LIMIT);
  auto c = static_cast<int64_t>(std::floor(hostSeconds * CYCLES_PER_SECOND));
  // The product can round across a cycle's start; settle on the inverse of HostSecondsAt.
  while (HostSecondsAt(c + 1) <= hostSeconds) ++c;
  while (HostSecondsAt(c) > hostSeconds) --c;
  return c;
}

double HostSecondsAt(int64_t cycles) {
  return static_cast<double>(cycles) / CYCLES_PER_SECOND;
}

int64_t TickCount() {
  return (StartCycles() + CyclesAt(host->Now())) / CYCLES_PER_TICK;
}

float ClockSeconds() {
  return ClockReading(TickCount() % TICKS_PER_DAY);
}

float ClockReading(int64_t dayTick) {
  return static_cast<float>(static_cast<double>(dayTick) * TICK_SECONDS);
}

void WaitUntilHostTime(double deadline, bool wakeOnKey) {
  while (host->Now() < deadline) {
    if (wakeOnKey && KeyAvailable()) return;
    host->WaitUntil(deadline, wakeOnKey);
  }
}

void WaitForTick(int64_t tick, bool wakeOnKey) {
  while (TickCount() < tick) {
    if (wakeOnKey && KeyAvailable()) return;
    host->WaitUntil(TickDeadline(tick), wakeOnKey);
  }
}

void WaitSeconds(float d) {
  // The same comparison as reading the clock again and again, but on a count that goes on
  // past midnight, so the wait always ends.
  int64_t tick0 = TickCount();
  float t0 = ClockSeconds();
  float target = t0 + d;
  int64_t dayTick = tick0 % TICKS_PER_DAY;
  int64_t k = 0;
  while (ClockReading(dayTick + k) < target) ++k;
  WaitForTick(tick0 + k, false);
}

std::string SystemDateText() {
  CivilTime start = host->StartTime();
  int y = start.year, m = start.month, d = start.day;
  int64_t days = static_cast<int64_t>(std::floor(AbsoluteSeconds() / 86400.0));
  for (int64_t i = 0; i < days; ++i) {
    // The date's year has four digits: the calendar ends on 31 December 9999 and a run
    // that passes its midnight stays on that day rather than wrapping to the year 0000.
    if (y == 9999 && m == 12 && d == 31) break;
    if (++d > DaysIn(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y % 10000);
  return buf;
}

std::string SystemTimeText() {
  double secs = std::fmod(AbsoluteSeconds(), 86400.0);
  int64_t whole = static_cast<int64_t>(secs);
  // Hundredths of 50 or more round the seconds up, carrying into the hour without a wrap.
  if (static_cast<int64_t>((secs - whole) * 100) >= 50) ++whole;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, whole / 3600,
                whole / 60 % 60, whole % 60);
  return buf;
}
