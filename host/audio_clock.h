// The audio device's sample clock tied to the host's clock: which host time each buffer the
// device asks for should sound. Rendering runs a fixed delay behind the host clock, so a tone
// queued to start now is never in a buffer already rendered; device and host clocks that run
// at slightly different speeds are pulled together a little with every buffer. A device that
// asks late (a stream a sound server has only just started, a stalled machine) skips the
// silence it missed but not a sound: such a sound is played late, and whole.
#pragma once

#include <cmath>
#include <cstddef>

class AudioClock {
 public:
  // delay: how far behind the host clock buffers are rendered, in seconds.
  AudioClock(double delay, int sampleRate) : delay_(delay), sampleRate_(sampleRate) {}
  // The longest a sound is held back for a device that asks late; one older is given up.
  static constexpr double LONGEST_HOLD_SECONDS = 2.5;

  // The host time of the first sample of a buffer of count samples asked for at host time now;
  // the next buffer follows on from its end. keep: the host time from which the timeline
  // still holds sound not yet rendered (infinity: none); the timeline never jumps past it.
  double NextBuffer(double now, size_t count, double keep = INFINITY);
  double Delay() const { return delay_; }

 private:
  double delay_;
  int sampleRate_;
  double next_ = 0;
  bool started_ = false;
};
