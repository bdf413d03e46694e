#include "screen/board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "game/result_message.h"
#include "platform/cell_font.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "screen/banner.h"
#include "screen/messages.h"
#include "screen/text_renderer.h"
#include "tests/test_support.h"

namespace {

int At(int x, int y) {
  return machine.pixels[static_cast<size_t>(y) * SCREEN_WIDTH + x];
}

struct Expect {
  int x, y, colour;
};

void ExpectPixels(std::initializer_list<Expect> expects) {
  for (const Expect& e : expects) {
    EXPECT_EQ(At(e.x, e.y), e.colour) << "at (" << e.x << "," << e.y << ")";
  }
}

class BoardTest : public testing::Test {
 protected:
  void SetUp() override { LoadBoardGeometry(); }
  VirtualMachine vm_;  // a fresh machine and game state on the virtual clock
};

TEST_F(BoardTest, GeometryFollowsTheBoardSpacing) {
  for (int n = 1; n <= 80; ++n) {
    const int c = (n - 1) % 10, r = (n - 1) / 10;
    const int x1 = 149 + 35 * c, y1 = r < 4 ? 130 + 34 * r : 285 + 34 * (r - 4);
    const SquareGeometry& g = boardGeometry[n];
    EXPECT_EQ(g.x1, x1) << n;
    EXPECT_EQ(g.y1, y1) << n;
    EXPECT_EQ(g.x2, x1 + 24) << n;
    EXPECT_EQ(g.y2, y1 + 24) << n;
  }
  // The label positions are hand-set: spot-check the irregular ones.
  const struct {
    int n, x, y;
  } labels[] = {{1, 154, 130},  {5, 295, 130},  {10, 463, 130}, {11, 150, 163},
                {20, 464, 163}, {30, 465, 197}, {41, 151, 284}, {80, 465, 386}};
  for (const auto& l : labels) {
    EXPECT_EQ(boardGeometry[l.n].labelX, l.x) << l.n;
    EXPECT_EQ(boardGeometry[l.n].labelY, l.y) << l.n;
  }
}

// The cursor's frame sits two pixels outside each face, and a point maps back to the square
// whose frame holds it: corners of both halves, and the gaps between squares and halves.
TEST_F(BoardTest, CursorBoxesAndThePointsOnThem) {
  for (int n = 1; n <= 80; ++n) {
    const SquareBox b = CursorBox(n);
    const SquareGeometry& g = boardGeometry[n];
    EXPECT_EQ(b.left, g.x1 - 2) << n;
    EXPECT_EQ(b.top, g.y1 - 2) << n;
    EXPECT_EQ(b.right, b.left + 28) << n;
    EXPECT_EQ(b.bottom, b.top + 28) << n;
    EXPECT_EQ(SquareAt(b.left, b.top), n);
    EXPECT_EQ(SquareAt(b.right, b.bottom), n);
  }
  const struct {
    int x, y, square;
  } points[] = {{147, 128, 1},  {175, 156, 1}, {176, 140, 0},  {182, 140, 2}, {480, 128, 10},
                {160, 157, 0},  {160, 161, 0}, {160, 162, 11}, {160, 260, 0}, {160, 283, 41},
                {490, 413, 80}, {491, 413, 0}, {0, 0, 0},      {639, 479, 0}};
  for (const auto& p : points) EXPECT_EQ(SquareAt(p.x, p.y), p.square) << p.x << "," << p.y;
}

// FillSquare reads the digit entries; each must paint exactly its 25x25 face.
TEST_F(BoardTest, FillSquarePaintsExactlyTheFace) {
  for (int n = 1; n <= 80; ++n) {
    const SquareGeometry& g = boardGeometry[n];
    FillSquare(n, 5);
    ExpectPixels({{g.x1, g.y1, 5},
                  {g.x2, g.y2, 5},
                  {g.x1 - 1, g.y1, 0},
                  {g.x2 + 1, g.y2, 0},
                  {g.x1, g.y1 - 1, 0},
                  {g.x2, g.y2 + 1, 0}});
  }
  FillSquare(0, 5);  // out of range: nothing
  FillSquare(81, 5);
  EXPECT_EQ(At(149, 266), 0);  // not a face: the lower half starts at 285
}

TEST_F(BoardTest, GameScreenPanelFramesAndStrip) {
  DrawGameScreen();
  ExpectPixels({
      {0, 0, 1},
      {639, 479, 1},  // background
      {300, 119, 12},
      {500, 300, 12},  // panel: light red top and right
      {137, 300, 8},
      {300, 422, 8},  // dark grey left and bottom
      {140, 122, 4},
      {498, 420, 4},  // red inside
      {140, 268, 1},
      {140, 273, 1},  // the divider between the halves
      {140, 267, 8},
      {140, 274, 12},  //
      {180, 260, 4},
      {459, 281, 4},  // red band about the message strip
      {185, 270, 12},
      {300, 279, 12},  // strip frame: light red left and bottom
      {300, 262, 8},
      {454, 270, 8},  // dark grey top and right
      {186, 263, 1},
      {453, 278, 1},  // the strip itself
      // square 1 (face 149,130): light red left and bottom edges, dark grey top and right
      {148, 140, 12},
      {160, 155, 12},
      {160, 129, 8},
      {174, 140, 8},
      // square 80 (face 464,387)
      {463, 400, 12},
      {470, 412, 12},
      {470, 386, 8},
      {489, 400, 8},
  });
}

TEST_F(BoardTest, SquaresShowOnlyTheFirstSpotsOfTheTicketAsMarked) {
  gs.ticket = {0, 7, 41, 80, 3};
  DrawBoardSquares(gs.ticket, 3);
  ExpectPixels({{359, 130, 14},
                {173, 309, 14},
                {488, 411, 14},  // 7, 41, 80
                {219, 130, 9},
                {149, 130, 9}});  // 3 lies beyond 3 spots
  DrawBoardSquares(gs.ticket, 0);
  ExpectPixels({{359, 130, 9}, {173, 309, 9}, {488, 411, 9}});
}

TEST_F(BoardTest, StripsClearToDarkBlue) {
  ClearTitleStrip();
  ClearBottomStrip();
  ExpectPixels({{97, 11, 1},
                {546, 32, 1},
                {96, 11, 0},
                {547, 32, 0},
                {9, 434, 1},
                {632, 475, 1},
                {8, 434, 0},
                {632, 476, 0}});
}

TEST_F(BoardTest, BannerBarAndArrowheads) {
  ClearTitleStrip();
  DrawTitleBanner();
  ExpectPixels({
      {170, 32, 9}, {170, 11, 8}, {165, 20, 0},                // bar edges and inside
      {160, 11, 0}, {160, 32, 0}, {479, 11, 0}, {479, 32, 0},  // end columns blackened
      {149, 21, 0}, {155, 21, 0}, {157, 16, 0},                // left triangle, filled
      {159, 10, 8}, {148, 21, 9}, {160, 33, 9},                // its edges
      {490, 21, 0}, {484, 21, 0}, {482, 16, 0},                // right triangle
      {480, 10, 8}, {491, 21, 9}, {479, 33, 9},                //
      {147, 21, 1}, {492, 21, 1},                              // strip outside untouched
  });
}

TEST_F(BoardTest, MeterBoxesAreTheSamePlateTwice) {
  DrawMeterBoxes();
  for (int dx : {0, 550}) {
    ExpectPixels({
        {40 + dx, 20, 12},
        {80 + dx, 50, 12},
        {80 + dx, 75, 12},  // plate: light red top, right
        {10 + dx, 50, 8},
        {40 + dx, 75, 8},  // dark grey left, bottom
        {15 + dx, 70, 4},
        {75 + dx, 40, 4},  // red plate
        {20 + dx, 50, 7},
        {40 + dx, 65, 7},  // window: light grey left, bottom
        {40 + dx, 44, 8},
        {70 + dx, 50, 8},  // dark grey top, right
        {30 + dx, 55, 0},
        {69 + dx, 64, 0},  // black inside
    });
  }
}

// The cell at text row 4, column c shows character ch in colour 14 on black.
void ExpectCell(int column, char ch) {
  const int x0 = (column - 1) * 8, y0 = 3 * 16;
  for (int row = 0; row < 16; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = CELL_FONT[static_cast<uint8_t>(ch)][row] & (0x80 >> bit);
      ASSERT_EQ(At(x0 + bit, y0 + row), set ? 14 : 0)
          << "column " << column << " '" << ch << "' pixel " << bit << "," << row;
    }
  }
}

void ExpectCells(int column, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) ExpectCell(column + static_cast<int>(i), text[i]);
}

TEST_F(BoardTest, MetersPrintRightAlignedWithSignAndOverflow) {
  SetPrintColour(14);
  const struct {
    int64_t value;
    bool cash;
    int column;
    std::string cells;
  } cases[] = {
      {200, true, 4, "  200"},      {7, true, 4, "    7"},      {-45, true, 4, "  -45"},
      {-10000, true, 4, "%-10000"}, {40000, true, 4, "40000"},  {123456, true, 4, "%123456"},
      {1, false, 75, "  1"},        {1000, false, 75, "%1000"},
  };
  for (const auto& c : cases) {
    // Ink the cells first: a new number must overwrite the old one whole.
    FillBox(0, 48, 639, 63, 9);
    c.cash ? PrintCash(c.value) : PrintGameCount(c.value);
    ExpectCells(c.column, c.cells);
  }
}

TEST_F(BoardTest, KeyHelpBarPanelReachesPastItsEdge) {
  ShowKeyHelp();
  ExpectPixels({{300, 434, 15},
                {632, 450, 15},
                {9, 450, 8},
                {300, 475, 8},
                {20, 440, 7},
                {37, 450, 11},
                {300, 465, 11},
                {300, 444, 8},
                {601, 444, 8},
                {602, 450, 9},
                {603, 450, 7},
                {40, 460, 9}});
}

// How many pixels of a colour lie in a rectangle (corners inclusive).
int CountColour(int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += At(x, y) == colour;
  }
  return count;
}

// With the shipped fonts: the labels and the key hint as the player sees them.
TEST_F(BoardTest, LabelsAndKeyHintWithTheShippedFonts) {
  GameFolder folder;
  gs.ticket = {0, 7, 80, 8};
  DrawBoardSquares(gs.ticket, 2);
  DrawBoardNumbers(gs.ticket, 2);
  for (int n : {7, 80, 8, 1}) {
    const SquareGeometry& g = boardGeometry[n];
    const bool marked = n != 8 && n != 1;
    // The digits stand inside the face, in light red when marked and white otherwise.
    EXPECT_GT(CountColour(g.x1, g.y1, g.x2, g.y2, marked ? 12 : 15), 10) << n;
    EXPECT_EQ(CountColour(g.x1, g.y1, g.x2, g.y2, marked ? 15 : 12), 0) << n;
    EXPECT_EQ(CountColour(g.x1 - 6, g.y1 - 1, g.x1 - 2, g.y2, marked ? 12 : 15), 0) << n;
  }
  // A result message leaves no trace once the squares are repainted.
  ShowResultMessage(60, 5);
  ASSERT_GT(CountColour(186, 263, 453, 278, 14), 100);
  DrawBoardSquares(gs.ticket, 2);
  EXPECT_EQ(CountColour(186, 263, 453, 278, 14), 0);
  EXPECT_GT(CountColour(186, 263, 453, 278, 0), 20);  // the hint in black
  EXPECT_GT(CountColour(186, 263, 453, 278, 7), 20);  // and its light grey copy
}

}  // namespace
