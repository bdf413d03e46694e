// The speaker's sound: a band-limited square wave rendered from the tone timeline. The window's
// audio device and the headless WAV writer both render through it, so they sound the same.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/host.h"

constexpr int SYNTH_SAMPLE_RATE = 48000;

class SquareSynth {
 public:
  explicit SquareSynth(int sampleRate = SYNTH_SAMPLE_RATE);
  // Renders count samples, sample i at host time start + i / sampleRate, from the events
  // (sorted by start, not overlapping). Calls must follow each other in time: the wave's phase
  // and the edge ramps carry over from one call to the next.
  void Render(const std::vector<ToneEvent>& events, double start, float* out, size_t count);
  int SampleRate() const { return sampleRate_; }
  // The level of a tone's wave, of full scale.
  static constexpr float LEVEL = 0.3f;

 private:
  float NextSample(int frequency);
  float Wave(double cyclesPerSample);

  int sampleRate_;
  double phase_ = 0;  // 0..1 through one period
  float gain_ = 0;    // ramps between 0 and 1 at the edges of a tone, so no edge clicks
  float rampStep_;
  int sounding_ = 0;  // frequency of the wave now heard, kept while it ramps down
};

// What a stop at the given moment leaves of a timeline: later entries go, a sounding one is cut.
void CutToneEvents(std::vector<ToneEvent>& events, double at);
// Host time at which the last event ends (0 without events).
double ToneEventsEnd(const std::vector<ToneEvent>& events);
