// The headless host: no window, no audio device; a virtual clock that jumps instead of
// sleeping, keys from a script, screenshots as PNG files, the speaker recorded.
#pragma once

#include <cstdint>
#include <string>

#include "headless/key_script.h"
#include "headless/sound_recorder.h"
#include "platform/host.h"

struct HeadlessOptions {
  std::string outDir = ".";
  CivilTime start;
  MachineFacts facts;
  // A recording of a window closed during the program's Nth wait closes it there too, once
  // its keys are all in (0: never).
  int64_t closeInWait = 0;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost(KeyScript script, HeadlessOptions options);

  double Now() override { return now_; }
  void WaitUntil(double deadline, bool wakeOnKey) override;
  CivilTime StartTime() override { return options_.start; }
  MachineFacts Facts() override { return options_.facts; }
  void ScheduleTone(const ToneEvent& event) override {
    sound_.Settle(now_);
    sound_.Schedule(event);
  }
  void StopSound(double at) override { sound_.Stop(at); }

  SoundRecorder& Sound() { return sound_; }
  // When the next scripted key falls due: its wait after the last press, now for a key without
  // a wait or a shot, NO_DEADLINE when the script is used up.
  double NextKeyDue() const;
  // At the end of the run: shots still waiting for a key wait show the screen as it ended.
  void FinishShots() { TakeShots(); }

 private:
  bool HeadIsDueKey(double limit) const;
  void PressHead();
  void TakeShots();
  void CloseIfDue() const;

  KeyScript script_;
  HeadlessOptions options_;
  size_t next_ = 0;
  double now_ = 0;
  double lastPress_ = 0;
  int64_t waits_ = 0;
  SoundRecorder sound_;
};

// Installs a host as the machine's host for the lifetime of this object, starting from a
// fresh machine and game state.
class ScopedHost {
 public:
  explicit ScopedHost(Host& h);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;
};
