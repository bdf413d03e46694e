// The message strip after a draw: what it says, its colour and its sound; a win adds its hits
// to the run's tally.
#pragma once

void ShowResultMessage(long payout, int hits);
