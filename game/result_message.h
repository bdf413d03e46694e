// The message strip after a draw: what it says, its colour and its sound; a win adds its hits
// to the run's tally.
#pragma once

#include <cstdint>

void ShowResultMessage(int64_t payout, int hits);
