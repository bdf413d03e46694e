// Drawing primitives, character cells and numeric pictures.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "platform/video_modes.h"
#include "tests/test_support.h"

namespace {
class Graphics : public ::testing::Test {
 protected:
  VirtualMachine vm;
  void SetUp() override { EnterGraphicsMode(); }
  int Count(int colour) const {
    int n = 0;
    for (uint8_t p : machine.pixels) n += p == colour;
    return n;
  }
};

TEST_F(Graphics, FillBoxTakesCornersInAnyOrderAndClips) {
  FillBox(30, 20, 10, 5, 4);
  EXPECT_EQ(Count(4), 21 * 16);
  EXPECT_EQ(GetPixel(10, 5), 4);
  EXPECT_EQ(GetPixel(30, 20), 4);
  FillBox(-5, -5, 700, 2, 9);  // clipped, never written outside
  EXPECT_EQ(Count(9), 640 * 3);
}

TEST_F(Graphics, StyledOutlineStartsAtLeftEndOfBottomSide) {
  DrawBoxOutline(147, 128, 175, 156, 11, 0xF0F0);
  // Bottom side first: 4 drawn, 4 skipped, from the left end.
  for (int x = 147; x < 175; ++x) EXPECT_EQ(GetPixel(x, 156) == 11, ((x - 147) / 4) % 2 == 0) << x;
  // The bottom side used 29 bits; the top side continues the sequence at bit 29.
  for (int x = 147; x <= 175; ++x) {
    int bit = (29 + (x - 147)) % 16;
    EXPECT_EQ(GetPixel(x, 128) == 11, (0xF0F0 >> (15 - bit)) & 1) << x;
  }
}

TEST_F(Graphics, StyledSidesRunFromFirstCornerToSecond) {
  // Corners given bottom to top: the vertical sides run upwards from y 20.
  DrawBoxOutline(0, 20, 3, 0, 2, 0x8000);
  // Bits used: bottom 4, top 4, right 21, left 21 = 50; bit 0 falls on positions 0, 16, 32, 48.
  EXPECT_EQ(GetPixel(0, 20), 2);  // position 0: bottom side, left end
  int right = 16 - 8;             // position 16 is the 9th pixel of the right side
  EXPECT_EQ(GetPixel(3, 20 - right), 2);
  EXPECT_EQ(GetPixel(3, 20 - right + 1), 0);
}

TEST_F(Graphics, FloodFillStopsAtDiagonalBorderAndOnBorderStart) {
  // A diamond drawn with diagonal steps only.
  DrawLine(50, 10, 60, 20, 4);
  DrawLine(60, 20, 50, 30, 4);
  DrawLine(50, 30, 40, 20, 4);
  DrawLine(40, 20, 50, 10, 4);
  FloodFill(50, 20, 14, 4);
  EXPECT_EQ(GetPixel(50, 20), 14);
  EXPECT_EQ(GetPixel(0, 0), 0);  // the outside is untouched
  EXPECT_EQ(GetPixel(45, 14), 0);
  int inside = Count(14);
  EXPECT_EQ(inside, 181);   // rows of 1, 3, ... 17, 19, 17, ... 1 pixels
  FloodFill(50, 10, 9, 4);  // started on the border colour: nothing
  EXPECT_EQ(Count(9), 0);
}

TEST_F(Graphics, FloodFillOfWholeScreenUsesNoRecursion) {
  FloodFill(320, 240, 7, 15);
  EXPECT_EQ(Count(7), 640 * 480);
}

TEST_F(Graphics, TileFillTakesTileColourByScreenPosition) {
  Tile tile{};
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; ++c) tile.colours[r][c] = static_cast<uint8_t>((r + c) % 16);
  TileFill(0, 0, tile, 15);
  EXPECT_EQ(GetPixel(13, 27), (7 + 5) % 16);
  EXPECT_EQ(GetPixel(639, 479), (9 + 7) % 16);
}

TEST_F(Graphics, PrintedCellsCoverExactlyTheirPixels) {
  MoveTextCursor(14, 49);
  SetPrintColour(14);
  machine.pixels.fill(3);
  PrintText("88888888", false);
  for (int y = 200; y < 232; ++y)
    for (int x = 376; x < 456; ++x) {
      bool inside = x >= 384 && x <= 447 && y >= 208 && y <= 223;
      int p = GetPixel(x, y);
      if (inside) {
        EXPECT_TRUE(p == 0 || p == 14) << x << "," << y;
      } else {
        EXPECT_EQ(p, 3) << x << "," << y;
      }
    }
}

TEST(NumericPicture, FormatsAsPrinted) {
  struct Case {
    const char* picture;
    int64_t value;
    const char* text;
  } cases[] = {
      {"#####", 200, "  200"},
      {"#####", 7, "    7"},
      {"#####", -45, "  -45"},
      {"#####", -10000, "%-10000"},
      {"###", 1000, "%1000"},
      {"###", 1, "  1"},
      {"#####.##", 0, "    0.00"},
      {"#####.##", 150, "  150.00"},
      {"#####.##", -20, "  -20.00"},
      {"########", 12, "      12"},
      {"#####,.##", 0, "     0.00"},
      {"#####,.##", 150, "   150.00"},
      {"#####,.##", 1234, " 1,234.00"},
      {"#####,.##", 32767, "32,767.00"},
      {"#####,.##", 1234567, "%1,234,567.00"},
      {"#####.##", 123456, "%123456.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

TEST(NumberText, IntegersAndSinglePrecision) {
  EXPECT_EQ(NumberText(9), " 9");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-14), "-14");
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, " .5"},
      {12.25f, " 12.25"},
      {3.0f, " 3"},
      {0.25f, " .25"},
      {1.25f, " 1.25"},
      {-0.5f, "-.5"},
      {125.0833f, " 125.0833"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {1.0f / 3.0f, " .3333333"},
      {0.0f, " 0"},
      {1e-8f, " 1E-08"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberTextSingle(c.value), c.text) << c.value;
}
}  // namespace
