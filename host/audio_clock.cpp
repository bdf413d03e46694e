#include "host/audio_clock.h"

#include <algorithm>
#include <cmath>

namespace {
// The share of the difference between the two clocks taken back with every buffer, and the
// difference (a stall, a suspended machine) that is taken back at once.
constexpr double DRIFT_CORRECTION = 0.02;
constexpr double RESYNC_SECONDS = 0.05;
}  // namespace

double AudioClock::NextBuffer(double now, size_t count, double keep) {
  double target = now - delay_;
  double drift = target - next_;
  // How far forward the timeline may go: to now, or to the first sound not yet played.
  double ahead = std::max(std::min(target, keep), target - LONGEST_HOLD_SECONDS);
  if (!started_) {
    next_ = ahead;
    started_ = true;
  } else if (drift > RESYNC_SECONDS) {
    next_ = std::max(next_, ahead);
  } else if (drift < -RESYNC_SECONDS) {
    next_ = target;
  } else {
    next_ += DRIFT_CORRECTION * drift;
  }
  double start = next_;
  next_ += static_cast<double>(count) / sampleRate_;
  return start;
}
