// The one record of the running game and the two tally accumulators.
#pragma once

#include <array>
#include <string>

constexpr int BOARD_NUMBERS = 80;
constexpr int DRAW_SIZE = 20;
constexpr int MAX_SPOTS = 10;
constexpr int START_CASH = 200;

// Money and tallies are held wider than the 16 bits of the original, so that a long lucky run
// can never wrap a figure to a negative number; the printed fields keep their widths.
struct GameState {
  long cash = 0;
  int coinsBet = 0;
  int soundEnabled = -1;  // -1 on, 0 off
  float startTime = 0;
  long gamesPlayed = 0, totalPicks = 0, totalHits = 0, totalBet = 0, totalWon = 0;
  bool scorecardDue = false;
  std::array<int, MAX_SPOTS + 1> ticket{};  // entries 1..10
  int spotCount = 0;
  std::array<int, DRAW_SIZE + 1> drawList{};  // entries 1..20
  int cursorLeft = 147, cursorTop = 128, cursorRight = 175, cursorBottom = 156;
  int cursorNumber = 1;
  int gameNumber = 1;
  bool ticketPlayed = false;
  bool hitBoxShown = false;
  int savedVideoMode = 0;
  std::string errorText;
  int errorClass = 0;
  std::string errorKey;
  std::string recordDateText;
};

extern GameState gs;

// Back to the state at program start, accumulators included.
void ResetGameState();

// A non-zero amount is added (and the arguments set to 0); amount 0 asks for the sums.
void TallyBets(long& amount, long& count);
void TallyWins(long& amount);
