// The figures of a run that the scorecard records and the statistics screen shows.
#pragma once

#include <cstdint>
#include <string>

// Every run starts with this stake; the statistics count the cash on hand from it.
constexpr int START_CASH = 200;

// Money and tallies are held wider than the 16 bits of the original, so that a long lucky run
// can never wrap a figure to a negative number; the printed fields keep their widths.
struct RunFigures {
  float startTime = 0;  // the clock reading at start-up, in seconds after midnight
  int64_t gamesPlayed = 0, totalPicks = 0, totalHits = 0, totalBet = 0, totalWon = 0;
  std::string recordDateText;  // the date of the last record added to the scorecard
};

// A non-zero amount is added (and the arguments set to 0); amount 0 asks for the sums.
void TallyBets(int64_t& amount, int64_t& count);
void TallyWins(int64_t& amount);
void ResetTallies();
