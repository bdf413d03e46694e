// Pay tables and the payout.
#pragma once

#include <cstdint>
#include <span>

// Win per coin by spots (0..10) and hits (0..10); 0 outside the table.
int PayPerCoin(int spots, int hits);
// The dollars added per step when a win is counted onto the money meter.
int CountUpStep(int64_t win);
void PayOut(int spots, int coins, int hits);
void ShowPayTable(int spots);

// One row of the pay-table panel: where it stands and how many blanks part its two numbers.
struct PayTableRow {
  int hits, x, y, blanks;
};
// The panel's rows for a spot count (1..10); empty outside that range.
std::span<const PayTableRow> PayTableRows(int spots);
