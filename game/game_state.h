// The one record of the running game.
#pragma once

#include <array>
#include <cstdint>

#include "records/run_figures.h"
#include "screen/board.h"

constexpr int DRAW_SIZE = 20;
constexpr int MAX_COINS = 5;

// The run's figures (the base) and where the game stands.
struct GameState : RunFigures {
  int64_t cash = 0;
  int coinsBet = 0;
  bool scorecardDue = false;
  Ticket ticket{};  // entries 1..10
  int spotCount = 0;
  std::array<int, DRAW_SIZE + 1> drawList{};  // entries 1..20
  int cursorLeft = 147, cursorTop = 128, cursorRight = 175, cursorBottom = 156;
  int cursorNumber = 1;
  int gameNumber = 1;
  bool ticketPlayed = false;
  bool hitBoxShown = false;
};

extern GameState gs;
