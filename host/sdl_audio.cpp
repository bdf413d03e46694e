#include "host/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int WANTED_SAMPLES = 256;  // 5.3 ms at 48 kHz
// The device may ask for two buffers in a row; rendering stays that far behind the clock
// plus a margin, so a tone queued to start now has never been rendered past yet.
constexpr double DELAY_MARGIN_SECONDS = 0.003;
constexpr double KEEP_PLAYED_SECONDS = 1.0;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library, which SDL tries on its way, writes a screenful of
// messages of its own; the game says the one line that matters itself.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaMessage);
  }
  // The library stays loaded, so SDL meets the same one with the handler in place.
}
}  // namespace

SdlAudio::SdlAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open() {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "keno: no audio (%s); playing without sound\n", SDL_GetError());
    return false;
  }
  subsystemOpen_ = true;
  if (!OpenDevice()) {
    std::fprintf(stderr, "keno: no audio device (%s); playing without sound\n", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlAudio::OpenDevice() {
  SDL_AudioSpec want{}, have{};
  want.freq = SYNTH_SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = WANTED_SAMPLES;
  want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return false;
  synth_ = std::make_unique<SquareSynth>(have.freq);
  timeline_ = std::make_unique<AudioClock>(2.0 * have.samples / have.freq + DELAY_MARGIN_SECONDS,
                                           have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Suspend() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  events_.clear();
  suspended_ = true;
}

void SdlAudio::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  OpenDevice();  // a device that went away leaves the game silent, as without one
}

double SdlAudio::SoundEnd() {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  double end = ToneEventsEnd(events_);
  SDL_UnlockAudioDevice(device_);
  return end;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  suspended_ = false;
  if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemOpen_ = false;
}

void SdlAudio::Schedule(const ToneEvent& event) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  events_.push_back(event);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Stop(double at) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  CutToneEvents(events_, at);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<float*>(stream),
                                     bytes / static_cast<int>(sizeof(float)));
}

void SdlAudio::Fill(float* out, int count) {
  double start = timeline_->NextBuffer(clock_(), static_cast<size_t>(count));
  synth_->Render(events_, start, out, static_cast<size_t>(count));
  float gain = gain_;
  if (gain != 1.0f) {
    for (int i = 0; i < count; ++i) out[i] *= gain;
  }
  double keepFrom = start - KEEP_PLAYED_SECONDS;
  std::erase_if(events_,
                [keepFrom](const ToneEvent& e) { return e.start + e.duration < keepFrom; });
}
