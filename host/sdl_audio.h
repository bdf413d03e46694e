// The speaker through the real audio device: the tone timeline rendered as a band-limited
// square wave by the audio thread, on a sample clock tied to the host's clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/audio_clock.h"
#include "host/square_synth.h"
#include "platform/host.h"

class SdlAudio {
 public:
  // clock gives host seconds (the host's Now()); the audio thread calls it too.
  explicit SdlAudio(std::function<double()> clock);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output device. Without one, writes one warning line to stderr and
  // stays silent; the game goes on either way.
  bool Open();
  // Before SDL_Quit; the destructor calls it too.
  void Close();
  void Schedule(const ToneEvent& event);
  void Stop(double at);
  // Scales the output (0 silent, 1 as rendered); the timeline goes on unchanged.
  void SetGain(float gain) { gain_ = gain; }
  // An open device costs the audio thread's wake-up for every buffer, even in silence. While
  // the program waits for a key the device is closed once its sound has ended, and opened
  // again when the key arrives, before the program can queue the key's sound.
  void Suspend();
  void Resume();
  bool Suspended() const { return suspended_; }
  // Host time at which the last scheduled sound ends (0 without any).
  double SoundEnd();
  // How far behind the host clock the wave is rendered, in seconds (0 while closed).
  double RenderDelay() const { return timeline_ ? timeline_->Delay() : 0; }
  int SampleRate() const { return synth_ ? synth_->SampleRate() : 0; }

 private:
  bool OpenDevice();
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Fill(float* out, int count);

  std::function<double()> clock_;
  std::atomic<float> gain_ = 1.0f;
  uint32_t device_ = 0;
  bool subsystemOpen_ = false;
  bool suspended_ = false;
  std::unique_ptr<SquareSynth> synth_;
  std::vector<ToneEvent> events_;  // shared with the audio thread under the device lock
  std::unique_ptr<AudioClock> timeline_;
};
