#include "sound/effects.h"

#include <cmath>

#include "platform/tone_queue.h"
#include "sound/music.h"

int soundEnabled = SOUND_ON;

namespace {
// The working string a tune effect is copied into before it is played.
constexpr const char* TUNE_STRING = "TUNE$";

void PlayTune(const char* tune) {
  SetMusicString(TUNE_STRING, tune);
  PlayMusic(std::string("X") + TUNE_STRING + ";");
}

// A falling sweep of 61 tones, each followed by a silence of its length. The loop variable is
// single precision on purpose: its drift decides the count and the last frequency.
void PlaySweep() {
  for (float c = 9.0f; c >= 3.0f; c = c + -0.1f) {
    long double x = c;
    auto frequency = static_cast<int>(std::nearbyint(x * x * x * x + 120.0L));
    PlayTone(frequency, 0.1f);
    PlayTone(0, 0.1f);
  }
}
}  // namespace

void PlaySoundEffect(int number) {
  if (soundEnabled == SOUND_OFF) return;
  switch (number) {
    case 1:
      return PlayTone(1600, 0.5f);
    case 2:
      return PlayTone(1200, 1.0f);
    case 3:
      return PlayTone(400, 0.3f);
    case 4:
      return PlayTune("T120L16MLO3BF#");
    case 5:
      return PlayTune("T240L64MLO4EGEGEGCFCFCFGEGEGE");
    case 7:
      return PlaySweep();
    case 8:
      return PlayTune("T120L64MSO2E.A.>D.G.>C.F.B.");
    case 9:
      return PlayTone(2350, 0.25f);
    case 10:
      return PlayTune("T255L64MLO4BAGFEDC<BAGFEDEC<BAGFEDC<BAGFEDC<BAGFEDC");
    case 11:
      return PlayTone(250, 0.25f);
    default:
      return;  // no such effect (6 has no sound)
  }
}
