#pragma once

// The player's answer to the sound question; every effect is silent while it is SOUND_OFF.
constexpr int SOUND_ON = -1, SOUND_OFF = 0;
extern int soundEnabled;

// The game's sound effects, by the game's own numbers (6 has no sound).
enum class SoundEffect {
  Hit = 1,               // a drawn number that is on the ticket, before its square turns red
  Refused = 2,           // a key that does nothing where it is pressed; the statistics panel opens
  Drawn = 3,             // each of the 20 drawn numbers as it is shown
  BadBetKey = 4,         // a key the bet prompt does not take (a short falling tune)
  StatisticsClosed = 5,  // back on the board after the statistics panel (a trill)
  NotEnoughHits = 7,     // hits, but too few to pay (a falling sweep of 61 tones)
  Fanfare = 8,           // a win, and the start of a game by F1 or F2 (a rising run)
  Coin = 9,              // each coin bet, and each step of a win counted onto the money meter
  NoHits = 10,           // no number on the ticket was drawn (a long falling run)
  Marked = 11,           // a number marked on the ticket
};

// Silent while soundEnabled is SOUND_OFF; a number without an effect plays nothing.
void PlaySoundEffect(SoundEffect effect);
