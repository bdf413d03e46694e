// The 20 numbers of a game and their reveal.
#pragma once

#include <cstdint>

int RandomNumber();
// The generator as it was at start-up.
void ResetGenerator();
// Re-seeds from the time of day and draws.
void DrawNumbers();
// The draw from a given seed; DrawNumbers passes the clock.
void DrawNumbersFrom(uint32_t seed);
void RevealDraw(int spots, int coins);
void ShowDrawnNumber(int n, int textColour, int squareColour);
