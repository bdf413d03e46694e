// The drawing macro interpreter: the arrowhead trace, the shapes of the game's strings, bad
// strings.
#include "screen/draw_macro.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/video_modes.h"
#include "tests/test_support.h"

namespace {
class DrawMacro : public ::testing::Test {
 protected:
  VirtualMachine vm;
  void SetUp() override { EnterGraphicsMode(); }
};

TEST_F(DrawMacro, VerticalStrokeIncludesThePlacedPixel) {
  FillBox(0, 0, 639, 479, 4);
  PlacePen(160, 11);
  RunDrawMacro("c0d21");
  for (int y = 11; y <= 32; ++y) EXPECT_EQ(GetPixel(160, y), 0) << y;
  EXPECT_EQ(GetPixel(160, 33), 4);
  EXPECT_EQ(machine.penY, 32);
}

TEST_F(DrawMacro, LeftArrowheadAsTraced) {
  // The banner bar the arrowhead is drawn on.
  DrawBoxOutline(160, 11, 479, 32, 9);
  DrawBoxOutline(161, 11, 479, 31, 8);
  FillBox(161, 12, 478, 31, 0);
  FillBox(140, 5, 159, 40, 1);
  PlacePen(160, 11);
  RunDrawMacro("c0d21h11e10bd5bl2p0,0br2bu6c8g11c9f12");
  EXPECT_EQ(machine.penX, 160);
  EXPECT_EQ(machine.penY, 33);
  EXPECT_EQ(machine.macroColour, 9);
  EXPECT_EQ(GetPixel(157, 16), 0);  // painted inside
  EXPECT_EQ(GetPixel(150, 21), 0);
  for (int i = 0; i <= 11; ++i) EXPECT_EQ(GetPixel(159 - i, 10 + i), i == 11 ? 9 : 8) << i;
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(GetPixel(148 + i, 21 + i), 9) << i;
  EXPECT_EQ(GetPixel(146, 21), 1);  // outside the triangle untouched
}

TEST_F(DrawMacro, PaintOnBorderColourChangesNothing) {
  PlacePen(5, 5);
  RunDrawMacro("c0 d0 p1,0");  // the pen pixel now has the border colour
  for (uint8_t p : machine.pixels) ASSERT_EQ(p, 0);
}

TEST_F(DrawMacro, BlanksSemicolonsPrefixesAndImplicitOne) {
  PlacePen(100, 100);
  RunDrawMacro("c 1 2 r 1 0 ; bd5 bl2 u");
  EXPECT_EQ(GetPixel(110, 100), 12);
  EXPECT_EQ(machine.penX, 108);
  EXPECT_EQ(machine.penY, 104);  // bd5 then bl2 moved without drawing, u moved up by one
  EXPECT_EQ(GetPixel(110, 105), 0);
  EXPECT_EQ(GetPixel(108, 104), 12);  // "u" drew from (108,105) to (108,104)
  PlacePen(200, 200);
  RunDrawMacro("nr5 d2");
  EXPECT_EQ(GetPixel(205, 200), 12);
  EXPECT_EQ(GetPixel(200, 202), 12);  // the pen came back after the N move
}

TEST_F(DrawMacro, SoundPanelOutlineAndFill) {
  PlacePen(269, 91);
  RunDrawMacro("c7 l169 d260 r440 u264 l169 d2 f20 d52 l140 u50 e18 u2 bd10 bl50 p1,7");
  EXPECT_EQ(machine.penX, 219);
  EXPECT_EQ(machine.penY, 101);
  EXPECT_EQ(GetPixel(100, 91), 7);
  EXPECT_EQ(GetPixel(540, 351), 7);
  EXPECT_EQ(GetPixel(371, 87), 7);
  EXPECT_EQ(GetPixel(391, 161), 7);
  EXPECT_EQ(GetPixel(120, 300), 1);  // inside the frame
  EXPECT_EQ(GetPixel(320, 130), 0);  // inside the notch: not filled
  EXPECT_EQ(GetPixel(50, 50), 0);    // outside
}

TEST_F(DrawMacro, StatisticsWedgeFillsFortyPixels) {
  FillBox(0, 0, 639, 479, 2);
  PlacePen(192, 223);
  RunDrawMacro("c0r183h1l2h1l2h1l2h1l2h1l2h1l2d6br3bu2p0,0");
  int black = 0;
  for (uint8_t p : machine.pixels) black += p == 0;
  // The rule (184), the slanted edge (6 x 3), the back edge (5 more) and the 40 inside.
  EXPECT_EQ(black, 184 + 18 + 5 + 40);
  EXPECT_EQ(GetPixel(360, 221), 0);
}

TEST_F(DrawMacro, BadStringsRaiseIllegalFunctionCall) {
  for (const char* bad : {"c0x5", "c", "cq", "p1", "p1,", "p,1", "r123456", "c0 r5 z", "5"}) {
    PlacePen(10, 10);
    try {
      RunDrawMacro(bad);
      ADD_FAILURE() << bad;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, 5) << bad;
    }
  }
}
}  // namespace
