#include "screen/banner.h"

#include <cstdint>

#include "platform/colours.h"
#include "platform/graphics.h"
#include "screen/draw_macro.h"
#include "screen/shapes.h"
#include "screen/text_renderer.h"

namespace {

constexpr const char* TITLE = "BRASSMOOR'S NEW GLIMRA KENO";

// The arrowheads are stroked from the bar's top corners; each blackens the bar's end column,
// fills its inside black and edges itself in the bar's two edge colours.
constexpr const char* LEFT_ARROWHEAD = "c0d21h11e10bd5bl2p0,0br2bu6c8g11c9f12";
constexpr const char* RIGHT_ARROWHEAD = "c0d21e11h10bd5br2p0,0bl2bu6c8f11c9g12";

}  // namespace

void DrawTitleBanner() {
  DrawShapes({
      {ShapeKind::Outline, 160, 11, 479, 32, 9},
      {ShapeKind::Outline, 161, 11, 479, 31, 8},
      {ShapeKind::Filled, 161, 12, 478, 31, 0},
  });
  PlacePen(160, 11);
  RunDrawMacro(LEFT_ARROWHEAD);
  PlacePen(479, 11);
  RunDrawMacro(RIGHT_ARROWHEAD);
  UseFontFile(1);
  SelectFont(3);
  SetTextInk(LIGHT_CYAN);
  DrawText(CentredTextX(TITLE), 13, TITLE);
  SetTextInk(BLUE);
  DrawText(CentredTextX(TITLE) + 1, 12, TITLE);
}

void DrawMeterBoxes() {
  // The game counter's box is the money meter's box moved 550 pixels to the right.
  for (int dx : {0, 550}) {
    DrawShapes({
        {ShapeKind::Outline, 10 + dx, 20, 80 + dx, 75, 12},
        {ShapeKind::Outline, 10 + dx, 21, 79 + dx, 75, 8},
        {ShapeKind::Filled, 11 + dx, 21, 79 + dx, 74, 4},
        {ShapeKind::Outline, 20 + dx, 44, 70 + dx, 65, 7},
        {ShapeKind::Outline, 21 + dx, 44, 70 + dx, 64, 8},
        {ShapeKind::Filled, 21 + dx, 45, 69 + dx, 64, 0},
    });
  }
  UseFontFile(2);
  SelectFont(2);
  DrawCaptions({
      {12, "MONEY", 22, 24},
      {12, "METER", 24, 33},
      {12, "GAME", 576, 24},
      {12, "COUNT", 573, 33},
      {0, "MONEY", 21, 25},
      {0, "METER", 23, 34},
      {0, "GAME", 575, 24},
      {0, "COUNT", 572, 33},
  });
}

void PrintCash(int64_t cash) {
  MoveTextCursor(4, 4);
  PrintNumber("#####", cash);
}

void PrintGameCount(int64_t gameNumber) {
  MoveTextCursor(4, 75);
  PrintNumber("###", gameNumber);
}
