// Result message in the middle strip and the key help bar.
#pragma once

void ShowResultMessage(long payout, int hits);
void ShowKeyHelp();
