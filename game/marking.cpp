#include "game/marking.h"

#include "game/game_state.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/number_text.h"
#include "screen/blocks.h"
#include "screen/board.h"
#include "screen/text_renderer.h"
#include "sound/effects.h"

namespace {

constexpr int CURSOR_STYLE = 0xF0F0;
constexpr int TOP_ROW = 128, BOTTOM_ROW = 385, LEFT_COLUMN = 147, RIGHT_COLUMN = 462;
// The last row of the upper half and the first of the lower half: the rows between them are
// 53 pixels apart instead of 34, so a move across the gap first steps over the extra 19.
constexpr int UPPER_LAST_TOP = 230, LOWER_FIRST_TOP = 283;

bool MoveLeavesBoard(int keyCode) {
  switch (keyCode) {
    case KEY_UP:
      return gs.cursorTop == TOP_ROW;
    case KEY_DOWN:
      return gs.cursorTop == BOTTOM_ROW;
    case KEY_LEFT:
      return gs.cursorLeft == LEFT_COLUMN;
    case KEY_RIGHT:
      return gs.cursorLeft == RIGHT_COLUMN;
    default:
      return true;  // not an arrow: nothing to move
  }
}

void StepRow(int dy, int dn) {
  gs.cursorTop += dy;
  gs.cursorBottom = gs.cursorTop + 28;
  gs.cursorNumber += dn;
}

void StepColumn(int dx, int dn) {
  gs.cursorLeft += dx;
  gs.cursorRight += dx;
  gs.cursorNumber += dn;
}

}  // namespace

void DrawCursor() {
  DrawBoxOutline(gs.cursorLeft, gs.cursorTop, gs.cursorRight, gs.cursorBottom, 11, CURSOR_STYLE);
}

void EraseCursor() {
  DrawBoxOutline(gs.cursorLeft, gs.cursorTop, gs.cursorRight, gs.cursorBottom, 4);
}

void MoveCursor(int keyCode) {
  if (gs.spotCount == MAX_SPOTS) {
    PlaySoundEffect(SoundEffect::Refused);
    return;
  }
  if (MoveLeavesBoard(keyCode)) return;
  EraseCursor();
  switch (keyCode) {
    case KEY_UP:
      if (gs.cursorTop == LOWER_FIRST_TOP) gs.cursorTop = LOWER_FIRST_TOP - 19;
      StepRow(-34, -10);
      break;
    case KEY_DOWN:
      if (gs.cursorTop == UPPER_LAST_TOP) gs.cursorTop = UPPER_LAST_TOP + 19;
      StepRow(34, 10);
      break;
    case KEY_LEFT:
      StepColumn(-35, -1);
      break;
    case KEY_RIGHT:
      StepColumn(35, 1);
      break;
  }
  DrawCursor();
}

void ShowHitBoxCount(int left, int right, int count) {
  FillBox(left, 17, right, 25, 7);
  UseFontFile(2);
  SelectFont(3);
  SetTextInk(BLACK);
  DrawText(static_cast<float>(left + 1), 16, NumberText(count));
}

void MarkNumber() {
  if (!gs.hitBoxShown) {
    ShowHitBox();
    gs.hitBoxShown = true;
  }
  if (gs.spotCount >= MAX_SPOTS) {
    PlaySoundEffect(SoundEffect::Refused);
    return;
  }
  SelectFont(5);
  SetTextInk(LIGHT_RED);
  FillBox(gs.cursorLeft + 2, gs.cursorTop + 2, gs.cursorRight - 2, gs.cursorBottom - 2, 14);
  gs.spotCount += 1;
  gs.ticket[gs.spotCount] = gs.cursorNumber;
  DrawSquareLabel(gs.cursorNumber, 12);
  for (int j = 1; j < gs.spotCount; ++j) {
    if (gs.ticket[j] == gs.ticket[gs.spotCount]) {
      // Already on the ticket: the square looked marked before, so only the entry goes.
      gs.ticket[gs.spotCount] = 0;
      gs.spotCount -= 1;
      PlaySoundEffect(SoundEffect::Refused);
      return;
    }
  }
  ShowHitBoxCount(274, 294, gs.spotCount);
  PlaySoundEffect(SoundEffect::Marked);
  UseFontFile(1);
}
