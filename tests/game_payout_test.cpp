#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "game/game_state.h"
#include "game/payout.h"

namespace {

// Win per coin for 0..10 hits, one line per spot count, as the pay table card prints it.
constexpr int EXPECTED_PAY[11][11] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},           {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0},           {0, 0, 2, 15, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 5, 35, 0, 0, 0, 0, 0, 0},          {0, 0, 1, 3, 10, 60, 0, 0, 0, 0, 0},
    {0, 0, 1, 3, 20, 80, 125, 0, 0, 0, 0},       {0, 0, 0, 2, 5, 20, 100, 300, 0, 0, 0},
    {0, 0, 0, 2, 5, 30, 80, 125, 600, 0, 0},     {0, 0, 0, 0, 2, 10, 50, 150, 400, 800, 0},
    {0, 0, 0, 0, 2, 5, 40, 100, 300, 600, 1000},
};

TEST(PayTable, EverySpotsAndHitsPair) {
  for (int spots = 0; spots <= 10; ++spots) {
    for (int hits = 0; hits <= 10; ++hits) {
      EXPECT_EQ(PayPerCoin(spots, hits), EXPECTED_PAY[spots][hits])
          << spots << " spots, " << hits << " hits";
    }
  }
  EXPECT_EQ(PayPerCoin(-1, 0), 0);
  EXPECT_EQ(PayPerCoin(11, 3), 0);
  EXPECT_EQ(PayPerCoin(10, 11), 0);
}

// The panel must list exactly the paying entries of its row, or it would promise a win the
// payout does not make.
TEST(PayTable, PanelRowsAreThePayingEntries) {
  for (int spots = 1; spots <= 10; ++spots) {
    std::set<int> listed, paying;
    for (const PayTableRow& row : PayTableRows(spots)) listed.insert(row.hits);
    for (int hits = 0; hits <= spots; ++hits) {
      if (PayPerCoin(spots, hits) != 0) paying.insert(hits);
    }
    EXPECT_EQ(listed, paying) << spots << " spots";
  }
  EXPECT_TRUE(PayTableRows(0).empty());
  EXPECT_TRUE(PayTableRows(11).empty());
}

TEST(PayTable, CountUpSteps) {
  struct Case {
    int spots, hits, coins;
    int64_t win;
    int step;
    int64_t steps;
  };
  const Case cases[] = {
      {3, 0, 5, 0, 1, 0},         // no hits: nothing to count
      {10, 3, 5, 0, 1, 0},        // hits but too few
      {1, 1, 5, 10, 1, 10},       //
      {5, 5, 1, 60, 1, 60},       // below 100 always single dollars
      {6, 6, 1, 125, 5, 25},      //
      {7, 6, 1, 100, 10, 10},     //
      {4, 4, 3, 105, 5, 21},      //
      {10, 10, 5, 5000, 10, 500}  // the top prize
  };
  for (const Case& c : cases) {
    const int64_t win = static_cast<int64_t>(PayPerCoin(c.spots, c.hits)) * c.coins;
    EXPECT_EQ(win, c.win);
    EXPECT_EQ(CountUpStep(win), c.step) << win;
    EXPECT_EQ(win / CountUpStep(win), c.steps) << win;
  }
  // A win of 100 or more that ends in neither 0 nor 5 counts single dollars.
  EXPECT_EQ(CountUpStep(101), 1);
  EXPECT_EQ(CountUpStep(99), 1);
}

}  // namespace
