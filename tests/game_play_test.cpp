// One game step by step on the headless host: marking, the bet, the reveal, the payout and the
// result message, checked by state, screen pixels and the sound effects the speaker played.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/bet.h"
#include "game/draw.h"
#include "game/game_state.h"
#include "game/marking.h"
#include "game/payout.h"
#include "game/result_message.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "screen/blocks.h"
#include "screen/board.h"
#include "sound/effects.h"
#include "tests/test_support.h"

namespace {

int At(int x, int y) {
  return machine.pixels[static_cast<size_t>(y) * SCREEN_WIDTH + x];
}

std::vector<int> Frequencies(HeadlessHost& h) {
  std::vector<int> out;
  for (const ToneEvent& e : h.Sound().Events()) {
    if (e.frequency != 0) out.push_back(e.frequency);
  }
  return out;
}

// Each effect's tones, as it plays alone; an effect is recognised in a recording by them.
std::vector<std::vector<int>> EffectSignatures() {
  std::vector<std::vector<int>> signatures(12);
  for (int n = 1; n <= 11; ++n) {
    VirtualMachine vm;
    PlaySoundEffect(static_cast<SoundEffect>(n));
    signatures[n] = Frequencies(vm.Host());
  }
  return signatures;
}

class GamePlayTest : public testing::Test {
 protected:
  // Made before any test's machine exists: each signature is recorded on a machine of its own.
  static void SetUpTestSuite() { signatures_ = EffectSignatures(); }

  void SetUp() override { Start(""); }

  // A fresh machine whose keyboard will be given the script's keys when the game waits.
  void Start(const std::string& script) {
    vm_.reset();
    vm_.emplace(script);
    LoadBoardGeometry();
    // A plain black hit box, the size of the title strip it covers.
    hitBoxBlock = MakeBlockBuffer(BLOCK_WORDS);
    GetBlock(97, 11, 546, 32, hitBoxBlock);
  }

  // How many times effect n sounded, its tones in a row.
  int Effects(int n) {
    const std::vector<int>& sig = signatures_[n];
    const std::vector<int> heard = Frequencies(Host());
    int count = 0;
    for (size_t i = 0; !sig.empty() && i + sig.size() <= heard.size();) {
      if (std::equal(sig.begin(), sig.end(), heard.begin() + static_cast<int64_t>(i))) {
        ++count;
        i += sig.size();
      } else {
        ++i;
      }
    }
    return count;
  }

  void Mark(std::initializer_list<int> numbers) {
    for (int n : numbers) {
      PlaceCursor(n);
      MarkNumber();
    }
  }

  HeadlessHost& Host() { return vm_->Host(); }

  std::optional<VirtualMachine> vm_;
  static inline std::vector<std::vector<int>> signatures_;
};

TEST_F(GamePlayTest, CursorMovesAcrossTheGapButNeverWraps) {
  const struct {
    int from, key, to, top, left;
  } cases[] = {
      {31, KEY_DOWN, 41, 283, 147},  {41, KEY_UP, 31, 230, 147},    {35, KEY_DOWN, 45, 283, 287},
      {55, KEY_UP, 45, 283, 287},    {45, KEY_RIGHT, 46, 283, 322}, {46, KEY_LEFT, 45, 283, 287},
      {10, KEY_RIGHT, 10, 128, 462}, {11, KEY_LEFT, 11, 162, 147},  {1, KEY_UP, 1, 128, 147},
      {75, KEY_DOWN, 75, 385, 287},
  };
  for (const auto& c : cases) {
    PlaceCursor(c.from);
    FillBox(0, 0, 639, 479, 4);
    DrawCursor();
    const int oldLeft = gs.cursorLeft, oldTop = gs.cursorTop;
    MoveCursor(c.key);
    EXPECT_EQ(gs.cursorNumber, c.to) << c.from << " key " << c.key;
    EXPECT_EQ(gs.cursorTop, c.top) << c.from;
    EXPECT_EQ(gs.cursorLeft, c.left) << c.from;
    EXPECT_EQ(gs.cursorBottom, gs.cursorTop + 28);
    EXPECT_EQ(gs.cursorRight, gs.cursorLeft + 28);
    // The old box is erased to the board's red and the new one drawn dashed in light cyan.
    const bool moved = c.to != c.from;
    int cyanOld = 0, cyanNew = 0;
    for (int d = 0; d <= 28; ++d) {
      cyanOld += At(oldLeft + d, oldTop) == 11;
      cyanNew += At(gs.cursorLeft + d, gs.cursorTop) == 11;
    }
    EXPECT_EQ(cyanOld == 0, moved) << c.from;
    EXPECT_GT(cyanNew, 8) << c.from;
    EXPECT_LT(cyanNew, 29) << c.from;  // dashed, not solid
  }
  EXPECT_EQ(Effects(2), 0);  // the board's edge refuses silently
}

TEST_F(GamePlayTest, MarkingFillsTheSquareAndCountsSpots) {
  Mark({7});
  EXPECT_TRUE(gs.hitBoxShown);
  EXPECT_EQ(gs.spotCount, 1);
  EXPECT_EQ(gs.ticket[1], 7);
  EXPECT_EQ(At(359, 130), 14);  // square 7's face
  EXPECT_EQ(At(383, 154), 14);
  EXPECT_EQ(Effects(11), 1);
  EXPECT_EQ(At(274, 17), 7);  // spots field cleared to light grey
  EXPECT_EQ(At(273, 17), 0);  // the hit box, put once
  FillBox(97, 11, 546, 32, 9);
  Mark({8});
  EXPECT_EQ(At(97, 11), 9);
}

TEST_F(GamePlayTest, MarkingTheSameNumberTwiceIsRefused) {
  Mark({5, 9, 5});
  EXPECT_EQ(gs.spotCount, 2);
  EXPECT_EQ(gs.ticket[1], 5);
  EXPECT_EQ(gs.ticket[2], 9);
  EXPECT_EQ(gs.ticket[3], 0);
  EXPECT_EQ(Effects(11), 2);
  EXPECT_EQ(Effects(2), 1);
}

TEST_F(GamePlayTest, FullTicketFreezesCursorAndRefusesMarks) {
  Mark({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_EQ(gs.spotCount, 10);
  PlaceCursor(45);
  for (int key : {KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN}) MoveCursor(key);
  MarkNumber();
  EXPECT_EQ(gs.cursorNumber, 45);
  EXPECT_EQ(gs.spotCount, 10);
  EXPECT_EQ(Effects(2), 5);
}

TEST_F(GamePlayTest, BetRefusesOtherKeysOneCharacterAtATime) {
  Start("x UP 3");
  gs.cash = 200;
  const double t0 = Host().Now();
  PlaceBet();
  EXPECT_EQ(gs.coinsBet, 3);
  EXPECT_EQ(Effects(4), 3);  // "x", then the NUL and the scan code of the arrow
  EXPECT_EQ(Effects(9), 3);
  EXPECT_EQ(gs.cash, 197);
  EXPECT_EQ(gs.totalBet, 3);
  EXPECT_EQ(gs.gamesPlayed, 1);
  EXPECT_TRUE(gs.scorecardDue);
  int64_t amount = 0, count = 0;
  TallyBets(amount, count);
  EXPECT_EQ(amount, 3);
  EXPECT_EQ(count, 1);
  EXPECT_GE(Host().Now() - t0, 3 * 0.15);
}

TEST_F(GamePlayTest, BetDiscardsKeysPressedBeforeThePrompt) {
  Start("ENTER");
  machine.keyBuffer = {'2', 0, 72};
  gs.cash = 2;
  PlaceBet();
  EXPECT_EQ(gs.coinsBet, 5);  // ENTER is the largest bet
  EXPECT_EQ(gs.cash, -3);     // betting is never refused for want of money
  EXPECT_EQ(Effects(4), 0);
}

TEST_F(GamePlayTest, EscapeAtTheFirstBetEndsWithoutAScorecard) {
  GameFolder folder(false);
  Start("ESC");
  EndReason reason = EndReason::ScriptEnd;
  try {
    PlaceBet();
  } catch (const ProgramEnded& e) {
    reason = e.reason;
  }
  EXPECT_EQ(reason, EndReason::Quit);
  EXPECT_FALSE(folder.Exists("SCORECRD.BMR"));
  EXPECT_EQ(gs.coinsBet, 0);
}

// ESC at the bet after F2: the run had a bet, so it is recorded and shown; this quit leaves
// the display in the picture's mode rather than going back to text.
TEST(GameQuitAtBet, LaterBetPromptRecordsTheRun) {
  GameFolder folder;
  folder.Write("SAVESCN.BMR", "kept");
  VirtualMachine vm("ENTER 2 SPACE ENTER F2 ESC x");
  const VirtualMachine::Outcome outcome = RunWholeGame(vm);
  EXPECT_FALSE(outcome.returned);
  EXPECT_EQ(outcome.reason, EndReason::Quit);
  EXPECT_EQ(gs.gamesPlayed, 1);
  EXPECT_TRUE(folder.Exists("SCORECRD.BMR"));
  EXPECT_TRUE(folder.Exists("SAVESCN.BMR"));
  EXPECT_NE(machine.mode, MODE_TEXT_80);
}

// A ticket of 1..8 against a draw holding 1..6: six hits, two marked numbers left unmatched.
TEST_F(GamePlayTest, RevealPaintsHitsAndMissesThenPays) {
  Mark({1, 2, 3, 4, 5, 6, 7, 8});
  gs.cash = 100;
  const int drawn[20] = {41, 1, 2, 42, 3, 4, 5, 6, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
  for (int i = 0; i < 20; ++i) gs.drawList[i + 1] = drawn[i];
  const double t0 = Host().Now();
  RevealDraw(8, 2);
  EXPECT_EQ(At(149, 130), 12);  // 1: hit
  EXPECT_EQ(At(149, 285), 1);   // 41: drawn, not marked
  EXPECT_EQ(At(394, 130), 14);  // 8: marked, not drawn
  EXPECT_EQ(At(499, 17), 7);    // the hits field was written
  EXPECT_EQ(Effects(1), 6);
  EXPECT_EQ(Effects(3), 20);
  const int64_t win = 80 * 2;  // 8 spots, 6 hits, 2 coins
  EXPECT_EQ(gs.cash, 100 + win);
  EXPECT_EQ(gs.totalWon, win);
  EXPECT_EQ(gs.totalHits, 6);
  EXPECT_EQ(Effects(9), 16);  // counted up in tens
  int64_t won = 0;
  TallyWins(won);
  EXPECT_EQ(won, win);
  EXPECT_GE(Host().Now() - t0, 20 * 0.25 + 16 * 0.15);
}

TEST_F(GamePlayTest, PayoutOfNothingCountsNothing) {
  gs.cash = 50;
  PayOut(10, 5, 3);
  EXPECT_EQ(gs.cash, 50);
  EXPECT_EQ(gs.totalWon, 0);
  EXPECT_EQ(gs.totalHits, 0);
  EXPECT_EQ(Effects(9), 0);
  EXPECT_EQ(Effects(7), 1);
}

TEST_F(GamePlayTest, ResultMessageOutcomes) {
  const struct {
    int64_t payout;
    int hits, strip, effect;
    int64_t hitsAdded;
  } cases[] = {
      {0, 0, 2, 10, 0},
      {0, 3, 12, 7, 0},
      {60, 5, 14, 8, 5},
      {50, 0, 2, 10, 0},
  };
  for (const auto& c : cases) {
    Start("");
    FillBox(179, 259, 460, 282, 9);
    ShowResultMessage(c.payout, c.hits);
    EXPECT_EQ(At(187, 264), c.strip) << c.payout << "/" << c.hits;
    EXPECT_EQ(At(179, 259), 4);  // the band about the strip is repainted
    EXPECT_EQ(At(185, 270), 12);
    EXPECT_EQ(gs.totalHits, c.hitsAdded);
    EXPECT_EQ(Effects(c.effect), 1) << c.payout << "/" << c.hits;
  }
}

}  // namespace
