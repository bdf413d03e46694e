#include "host/audio_clock.h"

#include <algorithm>
#include <cmath>

namespace {
// The share of the difference between the two clocks taken back with every buffer, and the
// difference (a stall, a suspended machine) that is taken back at once.
constexpr double DRIFT_CORRECTION = 0.02;
constexpr double RESYNC_SECONDS = 0.05;
// The silence left before a sound held back when the silence before it is skipped.
constexpr double HELD_APART_SECONDS = 0.1;
}  // namespace

double AudioClock::NextBuffer(double now, size_t count, double keep) {
  double target = now - delay_;
  double drift = target - next_;
  // A sound held back longer than this is given up.
  double limit = target - LONGEST_HOLD_SECONDS;
  if (!started_) {
    next_ = std::max(std::min(target, keep), limit);
    started_ = true;
  } else if (drift > RESYNC_SECONDS) {
    // Behind: skip the silence up to now, or up to a moment before the first sound not yet
    // played, so sounds held back together stay apart instead of running into one.
    next_ = std::max(next_, std::max(std::min(target, keep - HELD_APART_SECONDS), limit));
  } else if (drift < -RESYNC_SECONDS) {
    next_ = target;
  } else {
    next_ += DRIFT_CORRECTION * drift;
  }
  double start = next_;
  next_ += static_cast<double>(count) / sampleRate_;
  return start;
}
