#include "replay/recording_host.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "headless/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system.h"
#include "replay/live_keys.h"
#include "replay/recording_format.h"

namespace {
std::string Fixed(double seconds, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
  return text;
}

// The time the replay reaches from `from` after the written wait: the very sum it computes.
double After(double from, const std::string& text) {
  return from + std::strtod(text.c_str(), nullptr);
}
}  // namespace

RecordingHost::RecordingHost(Host& live, CivilTime start, const std::string& path, bool exactTimes)
    : live_(live), start_(start), path_(path), exactTimes_(exactTimes) {
  file_ = OpenStdioFile(path, "wb");
  if (file_ == nullptr) {
    throw std::runtime_error("cannot create the recording " + path + " (" + std::strerror(errno) +
                             ")");
  }
  WriteLine(RecordingHeader(start_));
}

RecordingHost::~RecordingHost() {
  if (file_ != nullptr) std::fclose(file_);
}

void RecordingHost::WriteLine(const std::string& line) {
  if (file_ == nullptr) return;
  const std::string text = line + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    const std::string why = std::strerror(errno);
    std::cerr << "keno: cannot write the recording " << path_ << " (" << why
              << "); the game goes on without it\n";
    std::fclose(file_);
    file_ = nullptr;
  }
}

void RecordingHost::NoteDraw(int64_t game) {
  WriteLine(DrawComment(game, CurrentDraw()));
}

std::string RecordingHost::WaitText(double& at) const {
  const double arrival = arrivals_.front().at;
  auto acceptable = [&](double t) { return t > now_; };
  // The arrival itself when the script can say it, in as few decimals as that takes.
  double target = arrival;
  if (!exactTimes_) target = After(lastPress_, Fixed(arrival - lastPress_, 6));
  if (acceptable(target)) {
    for (int decimals = 6; decimals <= 17; ++decimals) {
      std::string text = Fixed(target - lastPress_, decimals);
      if (After(lastPress_, text) == target) {
        at = target;
        return text;
      }
    }
  }
  // A key that came while the program was busy, or a time no decimal reaches: the first
  // microsecond the replay reaches after now.
  int64_t micros = static_cast<int64_t>(std::ceil((now_ - lastPress_) * 1e6));
  std::string text;
  for (micros = micros < 0 ? 0 : micros;; ++micros) {
    text = Fixed(static_cast<double>(micros) / 1e6, 6);
    if (acceptable(After(lastPress_, text))) break;
  }
  at = After(lastPress_, text);
  return text;
}

void RecordingHost::Press(const std::string& waitText, double at) {
  const std::string chars = arrivals_.front().chars;
  arrivals_.pop_front();
  now_ = at;
  lastPress_ = at;
  // A key the full buffer refuses changes nothing, in the replay as here; it is left out.
  if (!PushKey(chars)) return;
  const std::string name = KeyName(std::vector<uint8_t>(chars.begin(), chars.end()));
  WriteLine(waitText.empty() ? name : "wait:" + waitText + " " + name);
}

// The same steps, in the same order, as the headless runner's wait, with the keys as they
// come from the live host in place of the script's.
void RecordingHost::WaitUntil(double deadline, bool wakeOnKey) {
  ++waits_;
  bool pressed = false;  // a key went in at now_ during this wait
  double pressedArrival = 0;
  for (;;) {
    // Keys that came with the one just pressed go in at the same moment.
    while (pressed && !arrivals_.empty() && arrivals_.front().at == pressedArrival) {
      Press("0.000000", now_);
    }
    if (wakeOnKey && !machine.keyBuffer.empty()) return;
    if (deadline <= now_) return;
    if (!arrivals_.empty() && std::isinf(deadline) && arrivals_.front().at == now_) {
      // A key the live host gave at once to a wait for a key: the headless runner does that
      // only for a scripted key without a wait, and so does its replay.
      pressedArrival = now_;
      Press("", now_);
      pressed = true;
      continue;
    }
    if (!arrivals_.empty()) {
      double at;
      std::string text = WaitText(at);
      if (at <= deadline) {
        pressedArrival = arrivals_.front().at;
        Press(text, at);
        pressed = true;
        continue;
      }
      now_ = deadline;
      return;
    }
    std::vector<std::string> keys;
    try {
      keys = WaitForLiveKeys(live_, deadline);
    } catch (const ProgramEnded& end) {
      if (end.reason == EndReason::WindowClosed) WriteLine(ClosedComment(waits_));
      throw;
    }
    for (const std::string& chars : keys) arrivals_.push_back({chars, live_.Now()});
    if (arrivals_.empty()) {
      now_ = deadline;
      return;
    }
  }
}
