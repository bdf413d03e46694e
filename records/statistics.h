#pragma once

constexpr char SCREEN_SAVE_FILE[] = "SAVESCN.BMR";

void ShowStatistics();
// The line under the figures, by dollars won against dollars bet.
const char* StatisticsVerdict(long won, long bet);
