#include "records/statistics.h"

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/input_phase.h"
#include "platform/keyboard.h"
#include "platform/narration.h"
#include "platform/run_time_error.h"
#include "records/clock_texts.h"
#include "records/run_figures.h"
#include "screen/blocks.h"
#include "screen/board.h"
#include "screen/draw_macro.h"
#include "screen/shapes.h"
#include "screen/text_renderer.h"
#include "sound/effects.h"

namespace {
constexpr int PANEL_LEFT = 147, PANEL_TOP = 128, PANEL_RIGHT = 491, PANEL_BOTTOM = 413;
// Only the start of the block image goes to the screen-save file.
constexpr int SCREEN_SAVE_BYTES = 9000;
constexpr int VALUE_COLUMN = 49;
// A black rule to the right, ending in a filled wedge that points at the value box.
constexpr char WEDGE_MACRO[] = "c0r183h1l2h1l2h1l2h1l2h1l2h1l2d6br3bu2p0,0";
constexpr char CLOSING_HINT[] = "*   Any  KeyPress  returns  to  game   *";

void DrawCentred(float y, const std::string& text, int colour) {
  SetTextInk(colour);
  DrawText(CentredTextX(text), y, text);
}

// A green plate sunk into the panel, light green at its top and left edges.
void DrawPlate(int top, int bottom) {
  DrawShapes({
      {ShapeKind::Outline, 181, top, 458, bottom, 10},
      {ShapeKind::Outline, 181, top + 1, 457, bottom, 8},
      {ShapeKind::Filled, 182, top + 1, 457, bottom - 1, 2},
  });
}

// The black box around the eight text cells of one figure.
void DrawValueBox(int top) {
  DrawShapes({
      {ShapeKind::Outline, 380, top, 450, top + 18, 10},
      {ShapeKind::Outline, 381, top, 450, top + 17, 8},
      {ShapeKind::Filled, 381, top + 1, 449, top + 17, 0},
  });
}

void DrawWedge(int y) {
  PlacePen(192, y);
  RunDrawMacro(WEDGE_MACRO);
}

// The panel as words; the verdict loses the runs of blanks set for the eye.
void SayStatistics(int64_t bet, int64_t games, int64_t won) {
  if (!Narrating()) return;
  NarrateScreen("Statistics", "Statistics: any key returns to the game.");
  Narrate("Bet " + std::to_string(bet) + " dollars in " + std::to_string(games) +
          (games == 1 ? " game." : " games."));
  Narrate(won == 0 ? std::string("Won nothing.") : "Won " + std::to_string(won) + " dollars.");
  Narrate("Cash on hand " + std::to_string(won - bet + START_CASH) + " dollars.");
  std::string verdict;
  for (const char c : std::string(StatisticsVerdict(won, bet))) {
    if (c != ' ' || verdict.empty() || verdict.back() != ' ') verdict += c;
  }
  Narrate(verdict);
}

void PrintFigure(int row, const std::string& picture, int64_t value) {
  MoveTextCursor(row, VALUE_COLUMN);
  PrintNumber(picture, value);
}

void DrawPanel() {
  DrawShapes({
      {ShapeKind::Filled, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, 0},
      {ShapeKind::Outline, 149, 130, 489, 411, 10},
      {ShapeKind::Outline, 149, 131, 488, 411, 8},
      {ShapeKind::Filled, 150, 131, 488, 410, 2},
      {ShapeKind::Outline, 156, 135, 482, 396, 10},
      {ShapeKind::Outline, 157, 135, 482, 395, 8},
      {ShapeKind::Filled, 157, 136, 481, 395, 3},
  });
}

// Date, clock, playing time and the starting stake at the head of the panel.
void DrawHeading(float startTime) {
  UseFontFile(2);
  SelectFont(3);
  DrawCentred(138, "YOUR KENO GAME STATISTICS", 15);
  SelectFont(2);
  std::string date = SystemDateText();
  FormatDateText(date);
  DrawText(165, 151, date);
  std::string time = SystemTimeText();
  DrawShapes({
      {ShapeKind::Outline, 185, 164, 454, 198, 7},
      {ShapeKind::Outline, 186, 164, 454, 197, 8},
      {ShapeKind::Filled, 186, 165, 453, 197, 0},
  });
  ShowPlayingTime(time, startTime);
  SetTextInk(WHITE);
  DrawText(425, 151, time);
  DrawCentred(183, "Starting Cash Stake:  $ 200.00 Dollars.", 7);
}

// Dollars bet, games played, dollars won and cash on hand, each with its wedge and box.
void DrawFigures(int64_t& bet, int64_t& won) {
  DrawPlate(202, 294);
  DrawValueBox(206);
  for (int y = 223; y <= 287; y += 32) DrawWedge(y);
  DrawValueBox(238);
  DrawValueBox(270);
  SetTextInk(WHITE);
  int64_t games = 0;
  bet = 0;
  TallyBets(bet, games);
  DrawText(195, 214, "Total DOLLARS BET:");
  PrintFigure(14, "#####.##", bet);
  DrawText(195, 245, "Total GAMES PLAYED:");
  PrintFigure(16, "########", games);
  won = 0;
  TallyWins(won);
  DrawText(195, 277, "Total DOLLARS WON:");
  if (won == 0) {
    MoveTextCursor(18, VALUE_COLUMN);
    PrintText("     ZIP", false);
  } else {
    PrintFigure(18, "#####.##", won);
  }
  DrawPlate(346, 372);
  DrawWedge(367);
  DrawValueBox(350);
  DrawText(195, 357, "CASH ON HAND NOW:");
  PrintFigure(23, "#####.##", won - bet + START_CASH);
  SayStatistics(bet, games, won);
}
}  // namespace

const char* StatisticsVerdict(int64_t won, int64_t bet) {
  if (won < bet) return "Uh oh, methinks you're losing the battle.";
  if (won == bet) return "You're running dead even, not too bad, Dude.";
  return "Guess what?  You're ahead of the game!  Wow.";
}

void ShowStatistics(float startTime) {
  DrawKeyHint();  // the message strip back to its key hint
  BlockBuffer saved = MakeBlockBuffer(SCREEN_SAVE_WORDS);
  GetBlock(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, saved);
  RunStep([&] { SaveMemoryImage(SCREEN_SAVE_FILE, saved, SCREEN_SAVE_BYTES); });
  DrawPanel();
  DrawHeading(startTime);
  int64_t bet = 0, won = 0;
  DrawFigures(bet, won);
  DrawCentred(380, StatisticsVerdict(won, bet), 15);
  PlaySoundEffect(SoundEffect::Refused);
  const float x = CentredTextX(CLOSING_HINT);
  DrawCentred(400, CLOSING_HINT, 15);
  SetTextInk(BLACK);
  DrawText(x + 1, 399, CLOSING_HINT);
  {
    InputWait wait(InputPhase::AnyKey);
    WaitAnyKey();
  }
  PutBlock(PANEL_LEFT, PANEL_TOP, saved);
  UseFontFile(1);
}
