#pragma once

// The player's answer to the sound question; every effect is silent while it is SOUND_OFF.
constexpr int SOUND_ON = -1, SOUND_OFF = 0;
extern int soundEnabled;

void PlaySoundEffect(int number);
