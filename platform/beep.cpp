#include "platform/keyboard.h"
#include "platform/tone_queue.h"

namespace {
// The console's bell: the note of its usual timer divisor 1331, for a quarter of a second.
constexpr int BEEP_HZ = 896;
constexpr float BEEP_TICKS = 4.5f;
}  // namespace

void Beep() {
  PlayTone(BEEP_HZ, BEEP_TICKS);
}
