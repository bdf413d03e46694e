// Title banner and the money and game-count meters.
#pragma once

#include <cstdint>

void DrawTitleBanner();
void DrawMeterBoxes();
void PrintCash(int64_t cash);
void PrintGameCount(int64_t gameNumber);
