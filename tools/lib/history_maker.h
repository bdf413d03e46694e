// Histories made up for the tests and benchmarks of the report: lines as the game writes them,
// from a fixed seed, without playing the games.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The lines (each ended by "\r\n", no header) of `games` games in runs of `runLength` games,
// from the seed; each game's figures agree with the pay table and the cash runs on from
// START_CASH in each run.
class HistoryMaker {
 public:
  explicit HistoryMaker(uint32_t seed, int64_t runLength = 40)
      : state_(seed), runLength_(runLength) {}
  std::string NextLine();

 private:
  uint32_t Next();
  uint32_t state_;
  int64_t runLength_, game_ = 0, cash_ = 0, second_ = 0;
};

// A whole history file: the header, then the games.
std::string MakeHistory(int64_t games, uint32_t seed, int64_t runLength = 40);
