#include "platform/tone_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/run_time_error.h"

// The queue keeps its entries on a grid of queue-clock steps counted from the moment the
// speaker last started from silence. Each entry's end is the exact end (all durations summed
// without rounding) rounded to the nearest step, so no entry boundary is ever more than half
// a step (0.86 ms) away from its exact time and a long tune does not drift, although a single
// entry may come out a step longer or shorter than its own length rounded.

namespace {
constexpr double STEPS_PER_TICK = TICK_SECONDS / QUEUE_STEP_SECONDS;  // 32
constexpr size_t QUEUE_CAPACITY = 32;
constexpr int LOWEST_TONE_HZ = 37;
constexpr int HIGHEST_TONE_HZ = 32767;
constexpr float TICK_LIMIT = 65536.0f;

struct Entry {
  double start, end;
};

struct ToneQueue {
  double epoch = 0;       // host time of step 0
  double exactSteps = 0;  // end of the queued sound in exact steps from the epoch
  int64_t endStep = 0;    // the same, rounded to the grid
  std::deque<Entry> entries;
  bool foreground = true;

  double End() const { return epoch + static_cast<double>(endStep) * QUEUE_STEP_SECONDS; }
  void Restart(double now) {
    epoch = now;
    exactSteps = 0;
    endStep = 0;
    entries.clear();
  }
  void DropPlayed(double now) {
    while (!entries.empty() && entries.front().end <= now) entries.pop_front();
  }
};

ToneQueue queue;

void Append(int frequency, double steps) {
  queue.DropPlayed(host->Now());
  while (queue.entries.size() >= QUEUE_CAPACITY) {
    WaitUntilHostTime(queue.entries.front().end, false);
    queue.DropPlayed(host->Now());
  }
  double now = host->Now();
  // The queue clock takes the next entry at its next step: an entry that comes less than a
  // step after the queue ran out still follows on without a gap, so a wait that woke a little
  // late does not tear a tune apart.
  if (queue.End() + QUEUE_STEP_SECONDS <= now) queue.Restart(now);
  double start = queue.End();
  queue.exactSteps += steps;
  queue.endStep = std::llround(queue.exactSteps);
  double end = queue.End();
  if (end <= start) return;
  queue.entries.push_back({start, end});
  host->ScheduleTone(ToneEvent{start, frequency, end - start});
}
}  // namespace

void PlayTone(int frequency, float durationTicks) {
  bool badFrequency =
      frequency < 0 || (frequency > 0 && frequency < LOWEST_TONE_HZ) || frequency > HIGHEST_TONE_HZ;
  bool badDuration = !(durationTicks >= 0.0f && durationTicks < TICK_LIMIT);
  if (badFrequency || badDuration) RaiseRunTimeError(ERR_ILLEGAL_FUNCTION_CALL);
  if (durationTicks == 0.0f) {
    double now = host->Now();
    host->StopSound(now);
    queue.Restart(now);
    return;
  }
  if (queue.foreground) WaitUntilHostTime(queue.End() - QUEUE_STEP_SECONDS, false);
  Append(frequency, static_cast<double>(durationTicks) * STEPS_PER_TICK);
}

void QueueSound(int frequency, double seconds) {
  Append(frequency, seconds / QUEUE_STEP_SECONDS);
}

void WaitForQueueToDrain() {
  queue.DropPlayed(host->Now());
  if (queue.entries.empty()) return;
  // The entry that is playing once at most one is left unstarted; it may end a step early.
  Entry last = queue.entries[queue.entries.size() >= 2 ? queue.entries.size() - 2 : 0];
  WaitUntilHostTime(std::max(last.end - QUEUE_STEP_SECONDS, last.start), false);
}

void SetForegroundPlaying(bool foreground) {
  queue.foreground = foreground;
}

double SoundQueueEnd() {
  return queue.End();
}

void ResetToneQueue() {
  queue = ToneQueue{};
}
