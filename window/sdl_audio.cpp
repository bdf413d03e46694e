#include "window/sdl_audio.h"

#include <SDL.h>

#include "host/square_synth.h"
#include "window/desktop.h"

namespace {
constexpr int WANTED_SAMPLES = 256;  // 5.3 ms at 48 kHz
// SDL cannot ask the server how far behind it plays. PulseAudio lets a sink run up to 2 s
// behind (a null sink whose monitor is recorded at the default latency, a sink saving power);
// PipeWire's longest quantum is far shorter. Half a second more covers a loaded machine.
constexpr double SERVER_PLAYOUT_SECONDS = 2.5;

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    Close();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Prepare() override {
    if (subsystemOpen_) return;
    QuietenSoundLibrary();
    subsystemOpen_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }

  bool Open(Format& format, std::string& error) override {
    Prepare();
    if (!subsystemOpen_) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = SYNTH_SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = WANTED_SAMPLES;
    want.callback = [](void* self, Uint8* stream, int bytes) {
      static_cast<SdlAudioDevice*>(self)->pull_(reinterpret_cast<float*>(stream),
                                                bytes / static_cast<int>(sizeof(float)));
    };
    want.userdata = this;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    format.sampleRate = have.freq;
    format.bufferSamples = have.samples;
    return true;
  }

  void Play(Pull pull) override {
    pull_ = std::move(pull);
    SDL_PauseAudioDevice(device_, 0);
  }

  double PlayoutSeconds() const override { return SERVER_PLAYOUT_SECONDS; }

  bool Alive() override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING; }

  void Close() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  void LeaveThread() override {
    Close();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    // SDL keeps its error text per thread, and frees it only for threads it made itself.
    SDL_TLSCleanup();
  }

 private:
  bool subsystemOpen_ = false;
  SDL_AudioDeviceID device_ = 0;
  Pull pull_;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() {
  return std::make_unique<SdlAudioDevice>();
}
