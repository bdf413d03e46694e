#include "host/square_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double RAMP_SECONDS = 0.0005;

// The correction that rounds off a jump of the naive square wave (polynomial band-limited
// step): t is the phase since the jump, dt the phase advance of one sample.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

SquareSynth::SquareSynth(int sampleRate)
    : sampleRate_(sampleRate), rampStep_(static_cast<float>(1.0 / (RAMP_SECONDS * sampleRate))) {}

float SquareSynth::Wave(double dt) {
  double value;
  if (3.0 * dt >= 0.5) {
    // Only the fundamental of the square lies below half the sample rate.
    value = 4.0 / std::numbers::pi * std::sin(2.0 * std::numbers::pi * phase_);
  } else {
    // The phase since the falling edge. It may come to exactly 1 when the sum rounds up,
    // which the correction reads as the edge itself, as it is; wrapping it to 0 would not be.
    double fall = phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5;
    value = (phase_ < 0.5 ? 1.0 : -1.0) + Blep(phase_, dt) - Blep(fall, dt);
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(value);
}

float SquareSynth::NextSample(int frequency) {
  // A tone above half the sample rate cannot be heard, and is not rendered.
  bool audible = frequency > 0 && 2 * frequency < sampleRate_;
  if (audible) {
    sounding_ = frequency;
    gain_ = std::min(gain_ + rampStep_, 1.0f);
  } else {
    gain_ = std::max(gain_ - rampStep_, 0.0f);
  }
  if (gain_ <= 0.0f) {
    // Every tone after a silence starts its wave afresh.
    phase_ = 0;
    sounding_ = 0;
    return 0.0f;
  }
  return LEVEL * gain_ * Wave(static_cast<double>(sounding_) / sampleRate_);
}

void SquareSynth::Render(const std::vector<ToneEvent>& events, double start, float* out,
                         size_t count) {
  auto endOf = [](const ToneEvent& e) { return e.start + e.duration; };
  // The first event not yet over at the start; the ends rise with the starts.
  size_t next = static_cast<size_t>(
      std::partition_point(events.begin(), events.end(),
                           [&](const ToneEvent& e) { return endOf(e) <= start; }) -
      events.begin());
  for (size_t i = 0; i < count; ++i) {
    double t = start + static_cast<double>(i) / sampleRate_;
    while (next < events.size() && endOf(events[next]) <= t) ++next;
    int frequency = next < events.size() && events[next].start <= t ? events[next].frequency : 0;
    out[i] = NextSample(frequency);
  }
}

void CutToneEvents(std::vector<ToneEvent>& events, double at) {
  std::erase_if(events, [at](const ToneEvent& e) { return e.start >= at; });
  for (ToneEvent& e : events) e.duration = std::min(e.duration, at - e.start);
}

double ToneEventsEnd(const std::vector<ToneEvent>& events) {
  double end = 0;
  for (const ToneEvent& e : events) end = std::max(end, e.start + e.duration);
  return end;
}
