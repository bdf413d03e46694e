// The speaker through an audio device: the tone timeline rendered as a band-limited square wave
// on the device's thread, on a sample clock tied to the host's clock. The device is opened and
// closed by a thread of the player's own, so none of these calls waits for the device.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/audio_clock.h"
#include "host/square_synth.h"
#include "platform/host.h"
#include "window/audio_device.h"

class AudioPlayer {
 public:
  // clock gives host seconds (the host's Now()); the device's thread calls it too.
  AudioPlayer(std::function<double()> clock, std::unique_ptr<AudioDevice> device);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Starts the device's thread. The device itself opens with the first sound; without one,
  // one warning line goes to stderr and the game stays silent; it goes on either way.
  void Open();
  // A sound (frequency above 0) opens the device when it is closed; while the window is hidden
  // sounds are dropped.
  void Schedule(const ToneEvent& event);
  void Stop(double at);
  // Scales the output (0 silent, 1 as rendered); the timeline goes on unchanged.
  void SetGain(float gain) { gain_ = gain; }
  // A hidden (minimised) window plays nothing: what it already gave the device is played out,
  // then the device closes, whatever the program waits for; showing it again lets the next
  // sound open the device.
  void SetHidden(bool hidden);
  // Called by every wait with the host's time: an open device wakes for every buffer, even in
  // silence, so while the program waits for a key (or the window is hidden) the device is
  // closed once the last sound has been played out by the device, and not before: closing
  // throws away what a slow server still holds. Returns the host time at which to ask again
  // (infinity: nothing to do). A key with no sound of its own (most keys) never opens the
  // device: a sound server can take seconds to close a stream that never got going, and a
  // sound that came meanwhile would wait for it.
  double Idle(double now, bool waitingForKey);
  // Closes the device when it is open (the sounds asked for are dropped).
  void Suspend();
  // The system says an output device went away: if it was this one, the game goes on silently.
  void CheckDevice();
  // Host time at which the last sound asked for ends (0 without any).
  double SoundEnd();

 private:
  void Run();
  void OpenDevice();
  void CloseDevice();
  void GiveUp(const std::string& why);
  void Fill(float* out, int count);

  std::function<double()> clock_;
  std::unique_ptr<AudioDevice> device_;  // used by the device thread alone
  std::atomic<float> gain_ = 1.0f;
  const double playout_;  // the device's longest play-out

  std::mutex mutex_;  // guards what follows, shared with the device thread and the device
  std::condition_variable wake_;
  bool wantOpen_ = false;
  bool quit_ = false;
  bool check_ = false;
  bool hidden_ = false;
  std::vector<ToneEvent> events_;  // what the device has yet to render, and a little before
  double soundEnd_ = 0;            // host time at which the last sound asked for ends
  double soundTakenAt_ = 0;        // host time at which the device last took sound
  double renderedUntil_ = 0;       // the timeline's host time the device has been given up to
  AudioDevice::Format format_;

  // The device thread's own; the device reads them while it plays.
  bool open_ = false;
  bool lost_ = false;
  std::unique_ptr<SquareSynth> synth_;
  std::unique_ptr<AudioClock> timeline_;
  std::thread thread_;
};
