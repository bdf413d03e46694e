// Records a session as a key script that replays it exactly.
//
// The program is shown a clock that moves only while it waits, the way the headless runner's
// clock does: a wait ends at its deadline or at the moment given to the key that ends it, never
// at whatever the real clock says once the program looks again. Every key is given a moment
// the script can state exactly (a wait since the previous key, in microseconds where that is
// exact), and is put into the keyboard buffer at that moment and no other. So the replay sees
// the same keys at the same clock readings, in the same ticks, on the same side of every draw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/host.h"

class RecordingHost : public Host {
 public:
  // The live host (window or headless runner) supplies the real time, the keys, the display
  // and the sound. start: the start as the recording's header gives it (whole microseconds).
  // exactTimes: keep each key's time exactly as the live host gives it (a headless run on a
  // virtual clock) instead of to the microsecond (the window). Throws std::runtime_error when
  // the file cannot be created.
  RecordingHost(Host& live, CivilTime start, const std::string& path, bool exactTimes);
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  double Now() override { return now_; }
  void WaitUntil(double deadline, bool wakeOnKey) override;
  CivilTime StartTime() override { return start_; }
  MachineFacts Facts() override { return live_.Facts(); }
  void ScheduleTone(const ToneEvent& event) override { live_.ScheduleTone(event); }
  void StopSound(double at) override { live_.StopSound(at); }

  // After each game: the comment with its draw.
  void NoteDraw(int64_t game);

 private:
  struct Arrival {
    std::string chars;
    double at;  // live host time
  };
  // The wait text that puts the head key at the time nearest its arrival that the replay can
  // reach exactly, later than now.
  std::string WaitText(double& at) const;
  // An empty wait text writes the key without a wait.
  void Press(const std::string& waitText, double at);
  void WriteLine(const std::string& line);

  Host& live_;
  CivilTime start_;
  std::string path_;
  bool exactTimes_;
  std::FILE* file_ = nullptr;
  std::deque<Arrival> arrivals_;
  double now_ = 0;
  double lastPress_ = 0;
  int64_t waits_ = 0;  // the program's waits so far, for the moment the window closes
};
