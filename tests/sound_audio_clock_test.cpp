#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "host/audio_clock.h"

namespace {

constexpr int RATE = 48000;
constexpr size_t BUFFER = 256;

struct DeviceRun {
  double spread;      // how much the time a sample is heard minus its host time varies
  double worstAhead;  // how far a rendered buffer ever reached past the moment it was asked for
};

// A device whose crystal runs ppm fast, asking for each buffer up to jitter seconds late and
// now and then two at once, for the given number of seconds.
DeviceRun RunDevice(double ppm, double jitter, double seconds) {
  const double deviceRate = RATE * (1 + ppm * 1e-6);
  const double delay = 2.0 * BUFFER / RATE + 0.003;
  AudioClock clock(delay, RATE);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> late(0, jitter);
  std::bernoulli_distribution burst(0.02);
  double lowest = 1e9, highest = -1e9, worstAhead = -1e9;
  const auto buffers = static_cast<int64_t>(seconds * deviceRate / BUFFER);
  for (int64_t k = 0; k < buffers; ++k) {
    double due = static_cast<double>(k) * BUFFER / deviceRate;
    // A burst: this buffer is asked for together with the next one.
    double asked = burst(random) ? due + BUFFER / deviceRate : due + late(random);
    double start = clock.NextBuffer(asked, BUFFER);
    double heard = due + 0.010;  // the device's own output latency
    lowest = std::min(lowest, heard - start);
    highest = std::max(highest, heard - start);
    worstAhead = std::max(worstAhead, start + static_cast<double>(BUFFER) / RATE - asked);
  }
  return {highest - lowest, worstAhead};
}

TEST(SoundAudioClockTest, TonesKeepTheirTimesOnADeviceOfItsOwnClock) {
  struct Case {
    double ppm, jitter;
  } cases[] = {{0, 0}, {100, 0.002}, {-300, 0.003}, {1000, 0.001}};
  for (const Case& c : cases) {
    DeviceRun run = RunDevice(c.ppm, c.jitter, 600);
    // Every sample sounds within 2 ms of where the timeline puts it, relative to the rest.
    EXPECT_LT(run.spread, 0.002) << c.ppm << " ppm, jitter " << c.jitter;
    // No buffer is rendered past the moment it is asked for, so a tone queued to start now
    // always reaches the device whole.
    EXPECT_LE(run.worstAhead, 0.0) << c.ppm << " ppm, jitter " << c.jitter;
  }
}

TEST(SoundAudioClockTest, AStallIsTakenBackAtOnce) {
  AudioClock clock(0.01, RATE);
  EXPECT_DOUBLE_EQ(clock.NextBuffer(1.0, BUFFER), 0.99);
  EXPECT_DOUBLE_EQ(clock.NextBuffer(1.0 + 256.0 / RATE, BUFFER), 0.99 + 256.0 / RATE);
  EXPECT_DOUBLE_EQ(clock.NextBuffer(5.0, BUFFER), 4.99);
}

// A device that asks late skips silence, never a sound it has not been given: a sound server
// that has just started a stream asks for its second buffer up to a second after its first.
TEST(SoundAudioClockTest, ALateDeviceSkipsOnlySilence) {
  constexpr double STEP = 256.0 / RATE;
  struct Case {
    const char* what;
    double firstKeep, firstStart;  // the first buffer, asked for at 1.0
    double laterKeep, laterStart;  // the next one, asked for at 2.0
  } cases[] = {
      {"nothing to play: both on time", INFINITY, 0.99, INFINITY, 1.99},
      {"a sound after the first buffer is rendered, after a moment of the silence before it",
       INFINITY, 0.99, 1.2, 1.1},
      {"a sound under way is not cut", INFINITY, 0.99, 0.99 + STEP, 0.99 + STEP},
      {"a device opened after a sound began starts with it", 0.9, 0.9, 0.9 + STEP, 0.9 + STEP},
      {"a sound due after now leaves the device on time", INFINITY, 0.99, 3.0, 1.99},
      {"a sound held back too long is given up", -5.0, 0.99 - AudioClock::LONGEST_HOLD_SECONDS,
       INFINITY, 1.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClock clock(0.01, RATE);
    EXPECT_DOUBLE_EQ(clock.NextBuffer(1.0, BUFFER, c.firstKeep), c.firstStart);
    EXPECT_DOUBLE_EQ(clock.NextBuffer(2.0, BUFFER, c.laterKeep), c.laterStart);
  }
}

}  // namespace
