/*
 * Checks the drawing of DRAW_SIZE distinct numbers from 1 to 80 into gs.drawList, that one seed
 * always gives one draw, and that RandomNumber spreads evenly after seeding.
 */
#include <gtest/gtest.h>

#include <bitset>

#include "game/draw.h"
#include "game/game_state.h"

namespace {

TEST(Draw, TwentyDistinctNumbersForEverySeed) {
  std::bitset<81> everSeen;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    // Each seed is multiplied by a fixed constant with unsigned wraparound, so the 3000 seeds
    // tried are spread out rather than consecutive.
    DrawNumbersFrom(seed * 2654435761u);
    std::bitset<81> seen;
    for (int i = 1; i <= DRAW_SIZE; ++i) {
      const int n = gs.drawList[i];
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 80);
      ASSERT_FALSE(seen[n]) << "seed " << seed << " repeats " << n;
      seen[n] = true;
    }
    everSeen |= seen;
  }
  // Across all seeds, each of the 80 numbers must turn up in some draw.
  EXPECT_EQ(everSeen.count(), 80u);  // every number can come up
}

TEST(Draw, SameSeedSameDrawDifferentSeedDifferentDraw) {
  DrawNumbersFrom(12345);
  const auto first = gs.drawList;
  DrawNumbersFrom(12345);
  EXPECT_EQ(gs.drawList, first);
  DrawNumbersFrom(12346);
  EXPECT_NE(gs.drawList, first);
}

TEST(Draw, RandomNumberIsRoughlyUniform) {
  DrawNumbersFrom(7);
  int counts[81] = {};
  // 80,000 draws expect 1000 of each number. Each count must fall within 850 to 1150, which is 15%
  // either way.
  const int draws = 80 * 1000;
  for (int i = 0; i < draws; ++i) {
    const int n = RandomNumber();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 80);
    ++counts[n];
  }
  for (int n = 1; n <= 80; ++n) {
    EXPECT_GT(counts[n], 850) << n;
    EXPECT_LT(counts[n], 1150) << n;
  }
}

}  // namespace
