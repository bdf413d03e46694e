#include "records/scorecard_screen.h"

#include <cstdint>
#include <initializer_list>

#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/narration.h"
#include "platform/run_time_error.h"
#include "records/field_value.h"
#include "records/scorecard_file.h"
#include "screen/shapes.h"

namespace {
constexpr int FIRST_ROW = 7;
constexpr int TOTALS_ROW = 28;
constexpr char PLACEHOLDER_DATE[] = "Jan 01, 2001";
// Columns of the figures in a row: games, picks, hits; the two "$" signs and their values.
constexpr int COUNT_COLUMNS[3] = {21, 32, 42};
constexpr int BETS_SIGN_COLUMN = 51, BETS_COLUMN = 53, WINS_SIGN_COLUMN = 65, WINS_COLUMN = 67;
constexpr int DIVIDER_XS[5] = {145, 230, 305, 380, 493};

// White and red-grey bricks: a white face shaded red, a grey sill and a dark grey mortar line.
constexpr Tile BRICK_TILE = {{
    {8, 15, 15, 15, 15, 15, 15, 15},
    {8, 15, 4, 12, 12, 12, 12, 15},
    {8, 15, 4, 4, 12, 12, 12, 15},
    {8, 15, 4, 4, 12, 12, 12, 15},
    {8, 15, 4, 4, 4, 12, 12, 15},
    {8, 15, 4, 4, 4, 12, 12, 15},
    {8, 15, 4, 4, 4, 4, 12, 15},
    {8, 15, 4, 4, 4, 4, 4, 15},
    {8, 7, 7, 7, 7, 7, 7, 15},
    {8, 8, 8, 8, 8, 8, 8, 8},
}};

struct Sums {
  int64_t games = 0, picks = 0, hits = 0, bets = 0, wins = 0;
};

std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One row read out: the counts, then the money.
std::string Figures(int64_t games, int64_t picks, int64_t hits, int64_t bets, int64_t wins) {
  return Count(games, "game", "games") + ", " + Count(picks, "pick", "picks") + ", " +
         Count(hits, "hit", "hits") + ", bet " + std::to_string(bets) + ", won " +
         std::to_string(wins) + ".";
}

void PrintAt(int row, int column, const std::string& text) {
  MoveTextCursor(row, column);
  PrintText(text, false);
}

void PrintNumberAt(int row, int column, const std::string& picture, int64_t value) {
  MoveTextCursor(row, column);
  PrintNumber(picture, value);
}

// The figures of one row or of the totals, in the colour already set.
void PrintFigures(int row, int64_t games, int64_t picks, int64_t hits, int64_t bets, int64_t wins) {
  const int64_t counts[3] = {games, picks, hits};
  for (int k = 0; k < 3; ++k) PrintNumberAt(row, COUNT_COLUMNS[k], "#####", counts[k]);
  PrintAt(row, BETS_SIGN_COLUMN, "$");
  PrintNumberAt(row, BETS_COLUMN, "#####,.##", bets);
  PrintAt(row, WINS_SIGN_COLUMN, "$");
  PrintNumberAt(row, WINS_COLUMN, "#####,.##", wins);
}

void DrawBackground() {
  SetPaletteEntry(0, 0, 0, 25);
  ClearScreen();
  TileFill(0, 0, BRICK_TILE, 15);
  DrawShapes({
      {ShapeKind::Outline, 8, 10, 631, 469, 15},
      {ShapeKind::Outline, 8, 11, 631, 469, 8},
      {ShapeKind::Filled, 9, 11, 632, 468, 7},
      {ShapeKind::Outline, 19, 37, 620, 459, 15},
      {ShapeKind::Outline, 20, 37, 620, 458, 8},
      {ShapeKind::Filled, 20, 38, 619, 458, 0},
      {ShapeKind::Outline, 117, 15, 506, 33, 15},
      {ShapeKind::Outline, 118, 15, 506, 32, 8},
      {ShapeKind::Filled, 118, 16, 505, 32, 1},
  });
}

void DrawHeadings() {
  SetPrintColour(LIGHT_RED);
  PrintAt(2, 16, " Brassmoor's  Glimra Keno Countwell Scorecard ");
  DrawShapes({
      {ShapeKind::Outline, 211, 37, 412, 52, 15},
      {ShapeKind::Outline, 211, 36, 411, 52, 8},
      {ShapeKind::Filled, 212, 36, 411, 51, 7},
      {ShapeKind::Outline, 217, 33, 406, 48, 15},
      {ShapeKind::Outline, 218, 33, 406, 47, 8},
      {ShapeKind::Filled, 218, 32, 405, 47, 0},
  });
  SetPrintColour(LIGHT_GREY);
  PrintAt(3, 32, "Any Key - Quits");
  SetPrintColour(YELLOW);
  PrintAt(5, 10, "DATE");
  PrintAt(5, 22, "GAMES");
  PrintAt(5, 32, "PICKS");
  PrintAt(5, 42, "HITS");
  PrintAt(5, 51, "CASH BETS");
  PrintAt(5, 64, "CASH  WINS");
}

// One scorecard line on its row; gives whether it was the first line of an empty scorecard.
bool PrintRow(int i, const std::string& line, Sums& sums) {
  ScorecardFields f;
  RunStep([&] { f = SplitScorecardLine(line); });
  const int row = FIRST_ROW + i - 1;
  std::string date = f.date;
  if (date == std::string("0") + FIELD_SEPARATOR) date = PLACEHOLDER_DATE;
  // A placeholder, or a run dated on the placeholder's day, is shown in grey.
  SetPrintColour(date == PLACEHOLDER_DATE ? LIGHT_GREY : WHITE);
  PrintAt(row, 6, date);
  int64_t games = 0, picks = 0, hits = 0, bets = 0, wins = 0;
  RunStep([&] {
    games = RoundedValue(f.games);
    picks = RoundedValue(f.picks);
    hits = RoundedValue(f.hits);
    bets = RoundedValue(f.cashBets);
    wins = RoundedValue(f.cashWins);
  });
  sums.games += games;
  sums.picks += picks;
  sums.hits += hits;
  sums.bets += bets;
  sums.wins += wins;
  PrintFigures(row, games, picks, hits, bets, wins);
  // Placeholder rows (no games) are the empty table, not runs worth reading out.
  if (Narrating() && games != 0)
    Narrate(std::to_string(i) + ". " + date + ": " + Figures(games, picks, hits, bets, wins));
  return i == 1 && f.games == "0";
}

void DrawRules() {
  DrawBoxOutline(35, 56, 604, 86, 14);
  DrawBoxOutline(34, 93, 605, 417, 7);
  for (int x : DIVIDER_XS) DrawLine(x, 57, x, 414, 7);
}

void PrintTotals(const Sums& sums) {
  SetPrintColour(LIGHT_CYAN);
  PrintAt(TOTALS_ROW, 12, "TOTALS");
  PrintFigures(TOTALS_ROW, sums.games, sums.picks, sums.hits, sums.bets, sums.wins);
}

// A rule along the bottom pixel row of each table row, over its glyphs, and the totals frame.
void DrawRowRules() {
  for (int y = 95; y <= 415; y += 16) DrawLine(35, y, 604, y, 7);
  DrawBoxOutline(75, 425, 604, 450, 14);
  for (int x : DIVIDER_XS) DrawLine(x, 426, x, 449, 14);
}

void DrawNothingToTally() {
  DrawShapes({
      {ShapeKind::Outline, 193, 172, 432, 227, 12},
      {ShapeKind::Outline, 193, 173, 431, 227, 8},
      {ShapeKind::Filled, 194, 173, 431, 226, 4},
      {ShapeKind::Outline, 202, 179, 423, 220, 12},
      {ShapeKind::Outline, 203, 179, 423, 219, 8},
      {ShapeKind::Filled, 203, 180, 422, 219, 1},
  });
  SetPrintColour(YELLOW);
  PrintAt(13, 29, "Nothing to TALLY, man!");
}
}  // namespace

void ShowScorecard() {
  ScorecardLines lines;
  LoadScorecard(lines);
  DrawBackground();
  DrawHeadings();
  if (Narrating()) NarrateScreen("Scorecard", "Scorecard: any key goes on.");
  Sums sums;
  bool empty = false;
  for (int i = 1; i <= 20; ++i) empty = PrintRow(i, lines[i], sums) || empty;
  DrawRules();
  PrintTotals(sums);
  DrawRowRules();
  if (Narrating()) {
    Narrate(empty ? std::string("Nothing to tally.")
                  : "Totals: " + Figures(sums.games, sums.picks, sums.hits, sums.bets, sums.wins));
  }
  if (empty) DrawNothingToTally();
}
