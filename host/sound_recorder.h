// Headless speaker: keeps every scheduled tone and silence, and writes them as a sound log
// (one line per entry: start seconds, frequency Hz, duration seconds) or as a WAV file.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

class SoundRecorder {
 public:
  void Schedule(const ToneEvent& event);
  // A tone of duration 0: whatever sounds is cut at this moment.
  void Stop(double at);
  const std::vector<ToneEvent>& Events() const { return events_; }
  bool WriteLog(const std::string& path) const;
  bool WriteWav(const std::string& path) const;

 private:
  std::vector<ToneEvent> events_;
};
