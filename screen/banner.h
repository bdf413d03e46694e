// Title banner and the money and game-count meters.
#pragma once

void DrawTitleBanner();
void DrawMeterBoxes();
void PrintCash(long cash);
void PrintGameCount(long gameNumber);
