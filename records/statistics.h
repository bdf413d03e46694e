#pragma once

constexpr char SCREEN_SAVE_FILE[] = "SAVESCN.BMR";

void ShowStatistics();
