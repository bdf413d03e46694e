#include "window/audio_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
// The device may ask for two buffers in a row; rendering stays that far behind the clock
// plus a margin, so a tone queued to start now has never been rendered past yet.
constexpr double DELAY_MARGIN_SECONDS = 0.003;
// Longer than the timeline holds back a sound for a device that asks late.
constexpr double KEEP_PLAYED_SECONDS = AudioClock::LONGEST_HOLD_SECONDS + 0.5;
}  // namespace

AudioPlayer::AudioPlayer(std::function<double()> clock, std::unique_ptr<AudioDevice> device)
    : clock_(std::move(clock)), device_(std::move(device)), playout_(device_->PlayoutSeconds()) {}

AudioPlayer::~AudioPlayer() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AudioPlayer::Open() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void AudioPlayer::Suspend() {
  std::lock_guard lock(mutex_);
  events_.clear();
  if (!wantOpen_) return;
  wantOpen_ = false;
  wake_.notify_one();
}

void AudioPlayer::SetHidden(bool hidden) {
  std::lock_guard lock(mutex_);
  hidden_ = hidden;
}

double AudioPlayer::Idle(double now, bool waitingForKey) {
  double quietAt;
  {
    std::lock_guard lock(mutex_);
    if (!wantOpen_ || !(waitingForKey || hidden_)) return INFINITY;
    // The last sound's end, or when the device took it if it asked late, plus what the device
    // may still hold.
    quietAt = std::max(soundEnd_, soundTakenAt_) + playout_;
  }
  if (now < quietAt) return quietAt;
  Suspend();
  return INFINITY;
}

void AudioPlayer::CheckDevice() {
  std::lock_guard lock(mutex_);
  check_ = true;
  wake_.notify_one();
}

double AudioPlayer::SoundEnd() {
  std::lock_guard lock(mutex_);
  return soundEnd_;
}

void AudioPlayer::Schedule(const ToneEvent& event) {
  std::lock_guard lock(mutex_);
  if (lost_ || (hidden_ && event.frequency > 0)) return;
  // Played events go here too, so the list stays short even when no device pulls.
  double keepFrom = event.start - KEEP_PLAYED_SECONDS;
  std::erase_if(events_,
                [keepFrom](const ToneEvent& e) { return e.start + e.duration < keepFrom; });
  events_.push_back(event);
  if (event.frequency > 0) soundEnd_ = std::max(soundEnd_, event.start + event.duration);
  if (event.frequency > 0 && !wantOpen_) {
    wantOpen_ = true;
    wake_.notify_one();
  }
}

void AudioPlayer::Stop(double at) {
  std::lock_guard lock(mutex_);
  CutToneEvents(events_, at);
  soundEnd_ = std::min(soundEnd_, std::max(at, 0.0));
}

// The device thread: opens and closes the device as asked, and only here, so a device that
// takes its time holds up nobody but this thread.
void AudioPlayer::Run() {
  device_->Prepare();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || check_ || (!lost_ && wantOpen_ != open_); });
    if (quit_) break;
    bool check = std::exchange(check_, false);
    bool wantOpen = wantOpen_;
    lock.unlock();
    if (check && open_ && !device_->Alive()) {
      GiveUp("the audio device went away");
    } else if (wantOpen && !open_ && !lost_) {
      OpenDevice();
    } else if (!wantOpen && open_) {
      CloseDevice();
    }
    lock.lock();
  }
  lock.unlock();
  device_->LeaveThread();
  open_ = false;
}

void AudioPlayer::OpenDevice() {
  AudioDevice::Format format;
  std::string error;
  if (!device_->Open(format, error)) {
    GiveUp("no audio device (" + error + ")");
    return;
  }
  synth_ = std::make_unique<SquareSynth>(format.sampleRate);
  {
    std::lock_guard lock(mutex_);
    format_ = format;
    renderedUntil_ = -INFINITY;
  }
  timeline_ = std::make_unique<AudioClock>(
      2.0 * format.bufferSamples / format.sampleRate + DELAY_MARGIN_SECONDS, format.sampleRate);
  open_ = true;
  device_->Play([this](float* out, int count) { Fill(out, count); });
}

void AudioPlayer::CloseDevice() {
  device_->Close();
  open_ = false;
}

// One line for the whole run, and silence from then on.
void AudioPlayer::GiveUp(const std::string& why) {
  if (open_) CloseDevice();
  std::fprintf(stderr, "keno: %s; playing without sound\n", why.c_str());
  std::lock_guard lock(mutex_);
  lost_ = true;
  events_.clear();
}

void AudioPlayer::Fill(float* out, int count) {
  double now = clock_();
  std::lock_guard lock(mutex_);
  // The first sound the device has not been given in full; a device that asks late (a stream
  // the server has only just started asks for its second buffer up to a second after its
  // first) must not skip it.
  double keep = INFINITY;
  for (const ToneEvent& e : events_) {
    if (e.frequency > 0 && e.start + e.duration > renderedUntil_) {
      keep = std::min(keep, std::max(e.start, renderedUntil_));
    }
  }
  double start = timeline_->NextBuffer(now, static_cast<size_t>(count), keep);
  renderedUntil_ = start + static_cast<double>(count) / format_.sampleRate;
  if (keep < renderedUntil_) soundTakenAt_ = now;
  if (events_.empty()) {
    // Nothing to sound: the wave has ramped down already, so this is exactly what the
    // synthesiser would give, at no cost.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(count));
    return;
  }
  synth_->Render(events_, start, out, static_cast<size_t>(count));
  float gain = gain_;
  if (gain != 1.0f) {
    for (int i = 0; i < count; ++i) out[i] *= gain;
  }
  double keepFrom = start - KEEP_PLAYED_SECONDS;
  std::erase_if(events_,
                [keepFrom](const ToneEvent& e) { return e.start + e.duration < keepFrom; });
}
