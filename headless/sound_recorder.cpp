#include "headless/sound_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "host/square_synth.h"
#include "platform/system.h"

namespace {
// Long enough for the last tone's edge ramp to close.
constexpr double WAV_TAIL_SECONDS = 0.01;
constexpr size_t CHUNK_SAMPLES = 4096;
// A tone that follows on at the queue's end may start a little before the clock, and a stop
// cuts at the clock: tones over this long before the clock can no longer change.
constexpr double SETTLED_SECONDS = 1.0;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> WavHeader(uint32_t samples, uint32_t rate) {
  uint32_t dataBytes = samples * 2;
  std::vector<uint8_t> h;
  auto tag = [&h](const char* t) {
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  PutLe(h, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(h, 16, 4);        // size of the format block
  PutLe(h, 1, 2);         // PCM
  PutLe(h, 1, 2);         // mono
  PutLe(h, rate, 4);      // samples per second
  PutLe(h, rate * 2, 4);  // bytes per second
  PutLe(h, 2, 2);         // bytes per sample frame
  PutLe(h, 16, 2);        // bits per sample
  tag("data");
  PutLe(h, dataBytes, 4);
  return h;
}

bool Write(std::FILE* file, const std::vector<uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}
}  // namespace

// The sound log, a line per tone as each is settled.
class SoundLogFile {
 public:
  bool Open(const std::string& path) {
    file_.reset(OpenStdioFile(path, "wb"));
    return file_ != nullptr;
  }
  void Add(const ToneEvent& e) {
    ok_ = ok_ && std::fprintf(file_.get(), "%.6f %d %.6f\n", e.start, e.frequency, e.duration) >= 0;
  }
  bool Finish() { return std::fclose(file_.release()) == 0 && ok_; }

 private:
  File file_;
  bool ok_ = true;
};

// The WAV file, rendered in whole chunks from the start as the tones settle; the header, which
// holds the length, is written again at the end.
class WavFile {
 public:
  bool Open(const std::string& path) {
    file_.reset(OpenStdioFile(path, "wb"));
    if (!file_) return false;
    ok_ = Write(file_.get(), WavHeader(0, Rate()));
    return true;
  }
  // Renders every whole chunk before until; events hold every tone not over by then.
  // Returns the time rendered up to.
  double RenderBefore(const std::vector<ToneEvent>& events, double until) {
    auto limit = static_cast<uint64_t>(std::max(until, 0.0) * Rate());
    while (done_ + CHUNK_SAMPLES <= limit) RenderChunk(events, CHUNK_SAMPLES);
    return static_cast<double>(done_) / synth_.SampleRate();
  }
  bool Finish(const std::vector<ToneEvent>& events, double end) {
    auto total = static_cast<uint64_t>(std::ceil((end + WAV_TAIL_SECONDS) * Rate()));
    while (done_ < total) RenderChunk(events, std::min<uint64_t>(CHUNK_SAMPLES, total - done_));
    ok_ = ok_ && std::fseek(file_.get(), 0, SEEK_SET) == 0 &&
          Write(file_.get(), WavHeader(static_cast<uint32_t>(done_), Rate()));
    return std::fclose(file_.release()) == 0 && ok_;
  }

 private:
  uint32_t Rate() const { return static_cast<uint32_t>(synth_.SampleRate()); }
  void RenderChunk(const std::vector<ToneEvent>& events, uint64_t count) {
    synth_.Render(events, static_cast<double>(done_) / synth_.SampleRate(), wave_.data(), count);
    bytes_.clear();
    for (size_t i = 0; i < count; ++i) {
      float clipped = std::clamp(wave_[i], -1.0f, 1.0f);
      auto sample = static_cast<int16_t>(std::lround(clipped * 32767.0f));
      PutLe(bytes_, static_cast<uint16_t>(sample), 2);
    }
    ok_ = ok_ && Write(file_.get(), bytes_);
    done_ += count;
  }

  File file_;
  bool ok_ = true;
  SquareSynth synth_;
  uint64_t done_ = 0;  // samples written
  std::vector<float> wave_ = std::vector<float>(CHUNK_SAMPLES);
  std::vector<uint8_t> bytes_;
};

SoundRecorder::SoundRecorder() = default;
SoundRecorder::~SoundRecorder() = default;

bool SoundRecorder::StreamTo(const std::string& logPath, const std::string& wavPath,
                             std::string& error) {
  streaming_ = true;
  logPath_ = logPath;
  wavPath_ = wavPath;
  if (!logPath.empty()) {
    log_ = std::make_unique<SoundLogFile>();
    if (!log_->Open(logPath)) {
      error = logPath;
      return false;
    }
  }
  if (!wavPath.empty()) {
    wav_ = std::make_unique<WavFile>();
    if (!wav_->Open(wavPath)) {
      error = wavPath;
      return false;
    }
  }
  return true;
}

void SoundRecorder::Schedule(const ToneEvent& event) {
  events_.push_back(event);
}

void SoundRecorder::Stop(double at) {
  CutToneEvents(events_, at);
}

void SoundRecorder::Settle(double now) {
  if (!streaming_) return;
  double before = now - SETTLED_SECONDS;
  auto endsBefore = [&before](const ToneEvent& e) { return e.start + e.duration <= before; };
  if (events_.empty() || !endsBefore(events_.front())) return;
  // A tone goes once the wave has been rendered past it.
  if (wav_) before = wav_->RenderBefore(events_, before);
  auto over = std::find_if_not(events_.begin(), events_.end(), endsBefore);
  for (auto e = events_.begin(); e != over; ++e) {
    if (log_) log_->Add(*e);
    settledEnd_ = std::max(settledEnd_, e->start + e->duration);
  }
  events_.erase(events_.begin(), over);
}

bool SoundRecorder::Finish(std::string& error) {
  if (log_) {
    for (const ToneEvent& e : events_) log_->Add(e);
    if (!log_->Finish()) error = logPath_;
  }
  if (wav_ && !wav_->Finish(events_, std::max(settledEnd_, ToneEventsEnd(events_)))) {
    error = error.empty() ? wavPath_ : error + " and " + wavPath_;
  }
  log_.reset();
  wav_.reset();
  return error.empty();
}

bool SoundRecorder::WriteLog(const std::string& path) const {
  SoundLogFile log;
  if (!log.Open(path)) return false;
  for (const ToneEvent& e : events_) log.Add(e);
  return log.Finish();
}

bool SoundRecorder::WriteWav(const std::string& path) const {
  WavFile wav;
  return wav.Open(path) && wav.Finish(events_, ToneEventsEnd(events_));
}
