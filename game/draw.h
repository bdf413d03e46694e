// The 20 numbers of a game and their reveal.
#pragma once

#include <cstdint>

int RandomNumber();
// The generator as it was at start-up.
void ResetGenerator();
// Re-seeds from the time of day and draws.
void DrawNumbers();
// The draw from a given seed; DrawNumbers passes DrawSeed(ClockSeconds()).
void DrawNumbersFrom(uint32_t seed);
// The seed taken from a reading of the time-of-day clock.
uint32_t DrawSeed(float clockSeconds);
void RevealDraw(int spots, int coins);
void ShowDrawnNumber(int n, int textColour, int squareColour);
