// The statistics screen: its figures in their fields, the verdict, the board restored on
// closing, and the screen-save file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/file_faults.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "records/statistics.h"
#include "tests/records_support.h"
#include "tests/test_support.h"

namespace {
struct Figures {
  std::string bet, games, won, cash;
};

struct StatisticsTest : ::testing::Test {
  GameFolder folder;
  void TearDown() override { ClearFileFaults(); }

  // Opens the screen after the given bets and wins; the figures as shown while it waits.
  Figures Show(const std::vector<int64_t>& bets, const std::vector<int64_t>& wins) {
    WatchingHost vm("x");
    SetPrintColour(14);  // the print colour of the game
    for (int64_t b : bets) {
      int64_t count = 0;
      TallyBets(b, count);
    }
    for (int64_t w : wins) TallyWins(w);
    Figures f;
    vm.onKeyWait = [&f] {
      f = {CellText(14, 49, 8, 14), CellText(16, 49, 8, 14), CellText(18, 49, 8, 14),
           CellText(23, 49, 8, 14)};
    };
    ShowStatistics(gs.startTime);
    return f;
  }
};

TEST_F(StatisticsTest, FiguresAndVerdicts) {
  const struct {
    const char* what;
    std::vector<int64_t> bets, wins;
    Figures shown;
    const char* verdict;
  } cases[] = {
      {"no game yet",
       {},
       {},
       {"    0.00", "       0", "     ZIP", "  200.00"},
       "You're running dead even, not too bad, Dude."},
      {"nothing won",
       {3, 5},
       {},
       {"    8.00", "       2", "     ZIP", "  192.00"},
       "Uh oh, methinks you're losing the battle."},
      {"won what was bet",
       {5, 5},
       {4, 6},
       {"   10.00", "       2", "   10.00", "  200.00"},
       "You're running dead even, not too bad, Dude."},
      {"ahead",
       {1},
       {12},
       {"    1.00", "       1", "   12.00", "  211.00"},
       "Guess what?  You're ahead of the game!  Wow."},
      {"cash below zero",
       {250, 250},
       {},
       {"  500.00", "       2", "     ZIP", " -300.00"},
       "Uh oh, methinks you're losing the battle."},
      // Too wide for the field: given in full behind "%", running on to the right.
      {"a huge win",
       {1},
       {250000},
       {"    1.00", "       1", "%250000.", "%250199."},
       "Guess what?  You're ahead of the game!  Wow."},
  };
  for (const auto& c : cases) {
    Figures f = Show(c.bets, c.wins);
    EXPECT_EQ(f.bet, c.shown.bet) << c.what;
    EXPECT_EQ(f.games, c.shown.games) << c.what;
    EXPECT_EQ(f.won, c.shown.won) << c.what;
    EXPECT_EQ(f.cash, c.shown.cash) << c.what;
    int64_t won = 0, bet = 0, games = 0;
    TallyWins(won);
    TallyBets(bet, games);
    EXPECT_STREQ(StatisticsVerdict(won, bet), c.verdict) << c.what;
  }
}

// Closing brings the board back as it was, but for the message strip, which shows the key
// hint again; an extended key closes it and leaves nothing in the keyboard buffer.
TEST_F(StatisticsTest, ClosingRestoresTheBoardAndTheSaveFileIsRewritten) {
  WatchingHost vm("F1 x");
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) PutPixel(x, y, (x / 7 + y / 5) % 16);
  }
  const auto before = machine.pixels;
  for (int round = 0; round < 2; ++round) {
    ShowStatistics(gs.startTime);
    EXPECT_TRUE(machine.keyBuffer.empty());
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const bool strip = x >= 186 && x <= 453 && y >= 263 && y <= 278;
        if (!strip) {
          ASSERT_EQ(GetPixel(x, y), before[y * SCREEN_WIDTH + x]) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(GetPixel(186, 263), 1);
    EXPECT_EQ(folder.Read(SCREEN_SAVE_FILE).size(), 7u + 9000u);
  }
}

TEST_F(StatisticsTest, FullDiskForTheSaveFileIsRetriedAfterAKey) {
  WatchingHost vm("a x");
  FailNthFileCall(FileCall::Write, 1, ENOSPC);
  ShowStatistics(gs.startTime);
  EXPECT_EQ(errorHandler.errorClass, 2);
  EXPECT_EQ(folder.Read(SCREEN_SAVE_FILE).size(), 7u + 9000u);
}
}  // namespace
