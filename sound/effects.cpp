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

void PlaySoundEffect(SoundEffect effect) {
  if (soundEnabled == SOUND_OFF) return;
  switch (effect) {
    case SoundEffect::Hit:
      return PlayTone(1600, 0.5f);
    case SoundEffect::Refused:
      return PlayTone(1200, 1.0f);
    case SoundEffect::Drawn:
      return PlayTone(400, 0.3f);
    case SoundEffect::BadBetKey:
      return PlayTune("T120L16MLO3BF#");
    case SoundEffect::StatisticsClosed:
      return PlayTune("T240L64MLO4EGEGEGCFCFCFGEGEGE");
    case SoundEffect::NotEnoughHits:
      return PlaySweep();
    case SoundEffect::Fanfare:
      return PlayTune("T120L64MSO2E.A.>D.G.>C.F.B.");
    case SoundEffect::Coin:
      return PlayTone(2350, 0.25f);
    case SoundEffect::NoHits:
      return PlayTune("T255L64MLO4BAGFEDC<BAGFEDEC<BAGFEDC<BAGFEDC<BAGFEDC");
    case SoundEffect::Marked:
      return PlayTone(250, 0.25f);
    default:
      return;  // no such effect (6 has none)
  }
}
