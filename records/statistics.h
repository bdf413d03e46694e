#pragma once

#include <cstdint>

constexpr char SCREEN_SAVE_FILE[] = "SAVESCN.BMR";

// The statistics panel over the board until a key; startTime is the clock reading at start-up.
void ShowStatistics(float startTime);
// The line under the figures, by dollars won against dollars bet.
const char* StatisticsVerdict(int64_t won, int64_t bet);
