// The whole program on the virtual machine: start-up checks, the key dispatch of both phases,
// the game counters, and the quits from the main loop and from outside.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/quit.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "tests/test_support.h"

namespace {
int Count(VirtualMachine& vm, int frequency) {
  int n = 0;
  for (const ToneEvent& e : vm.Host().Sound().Events()) n += e.frequency == frequency;
  return n;
}
constexpr int REFUSAL_TONE = 1200;  // sound effect 2

TEST(Spine, RefusedAndIgnoredKeysInBothPhases) {
  GameFolder folder;
  // Sound on; bet 1; marking: ENTER with an empty ticket, HOME, END, a letter, a digit; mark
  // number 1 and play; game over: SPACE, ENTER, the four arrows; then F3 is not pressed.
  VirtualMachine vm("ENTER 1 ENTER HOME END a 7 SPACE ENTER SPACE ENTER UP DOWN LEFT RIGHT");
  auto outcome = RunWholeGame(vm);
  EXPECT_EQ(outcome.reason, EndReason::ScriptEnd);
  EXPECT_EQ(Count(vm, REFUSAL_TONE), 3 + 6);
  EXPECT_TRUE(gs.ticketPlayed);
  EXPECT_EQ(gs.spotCount, 1);
  EXPECT_EQ(gs.ticket[1], 1);
  EXPECT_EQ(gs.totalPicks, 1);
}

TEST(Spine, ReplaysAndNewNumbersKeepTheirCounters) {
  GameFolder folder;
  // Two marks and ENTER; F1 twice (bets of 2 and 3); F2 (bet 4) and F1 straight away.
  VirtualMachine vm("d 1 SPACE RIGHT SPACE ENTER F1 2 F1 3 F2 4 F1 5");
  RunWholeGame(vm);
  EXPECT_EQ(gs.totalPicks, 2);  // only ENTER adds the spots
  EXPECT_EQ(gs.gameNumber, 2);  // F2 set it back to 1, F1 raised it
  EXPECT_EQ(gs.gamesPlayed, 5);
  EXPECT_EQ(gs.totalBet, 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(gs.spotCount, 0);  // F1 after F2 plays an empty ticket
  EXPECT_TRUE(gs.ticketPlayed);
  EXPECT_EQ(gs.cash, START_CASH - 15 + gs.totalWon);
}

TEST(Spine, QuitFromTheMainLoopRecordsTheRunAndCleansUp) {
  GameFolder folder;
  // A game, the statistics (which write the screen-save file), then ESC, a key after the
  // scorecard, and the exit picture's pause runs out.
  VirtualMachine vm("d 5 SPACE ENTER F3 x ESC x");
  auto outcome = RunWholeGame(vm);
  EXPECT_EQ(outcome.reason, EndReason::Quit);
  EXPECT_TRUE(folder.Exists("SCORECRD.BMR"));
  EXPECT_FALSE(folder.Exists("SAVESCN.BMR"));
  EXPECT_EQ(machine.mode, MODE_TEXT_80);
}

TEST(Spine, QuitFromOutsideRecordsTheRunWithoutScreensOrWaits) {
  // The scorecard as ESC in the main loop leaves it after the same game.
  std::string rankedByEsc;
  {
    GameFolder folder;
    VirtualMachine vm("d 5 SPACE ENTER F3 x ESC x x");
    ASSERT_EQ(RunWholeGame(vm).reason, EndReason::Quit);
    rankedByEsc = folder.Read("SCORECRD.BMR");
  }
  GameFolder folder;
  // A game and the statistics, then the script runs out with the board showing.
  VirtualMachine vm("d 5 SPACE ENTER F3 x");
  ASSERT_EQ(RunWholeGame(vm).reason, EndReason::ScriptEnd);
  ASSERT_TRUE(folder.Exists("SAVESCN.BMR"));
  const double before = vm.Host().Now();
  // A wait for a key would end the used-up script; the outside quit must not wait at all.
  auto outcome = vm.Run([] { QuitProgram(QuitFrom::Outside); });
  EXPECT_EQ(outcome.reason, EndReason::Quit);
  EXPECT_EQ(vm.Host().Now(), before);
  EXPECT_EQ(machine.mode, MODE_GRAPHICS);  // the board stays: no scorecard, no exit picture
  EXPECT_FALSE(gs.recordDateText.empty());
  // The run was added and ranked in, exactly as the scorecard screen would have done.
  EXPECT_EQ(folder.Read("SCORECRD.BMR"), rankedByEsc);
  EXPECT_FALSE(folder.Exists("SAVESCN.BMR"));
}

// After a close nobody can answer the disk-error prompt: the quit stops there and says it failed,
// and no half-written scorecard is left.
TEST(Spine, QuitAfterCloseOnAFullDiskReportsTheFailureAndKeepsTheScorecard) {
  GameFolder folder;
  VirtualMachine vm("d 5 SPACE ENTER");
  ASSERT_EQ(RunWholeGame(vm).reason, EndReason::ScriptEnd);
  SetDiskSpace(0);
  bool finished = true;
  vm.Run([&] { finished = QuitAfterClose(); });
  ClearFileFaults();
  EXPECT_FALSE(finished);
  EXPECT_FALSE(folder.Exists("SCORECRD.BMR"));

  VirtualMachine again("d 5 SPACE ENTER");
  ASSERT_EQ(RunWholeGame(again).reason, EndReason::ScriptEnd);
  again.Run([&] { finished = QuitAfterClose(); });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(folder.Exists("SCORECRD.BMR"));
}

TEST(Spine, StartupChecksRefuseInOrder) {
  struct Case {
    int processor, adapter, memory;
    bool adapterAsked;
  } cases[] = {
      {286, 1, 1024, false},
      {134, 0, 0, false},
      {386, 0, 1024, true},
      {486, 1, 256, true},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    HeadlessOptions options;
    options.facts.processorClass = c.processor;
    options.facts.adapterId = c.adapter;
    options.facts.displayMemoryKb = c.memory;
    VirtualMachine vm("ENTER", options);
    auto outcome = RunWholeGame(vm);
    EXPECT_EQ(outcome.reason, EndReason::Error) << c.processor;
    EXPECT_EQ(machine.mode, MODE_GRAPHICS);  // no mode is switched
    EXPECT_EQ(machine.textRow, 3);           // the message and "Program Terminated." lines
    EXPECT_EQ(machine.identifiedAdapter >= 0, c.adapterAsked) << c.processor;
  }
  // Exactly 386 and 512 KB pass.
  GameFolder folder;
  HeadlessOptions options;
  options.facts.processorClass = 386;
  options.facts.displayMemoryKb = 512;
  VirtualMachine vm("ENTER", options);
  EXPECT_EQ(RunWholeGame(vm).reason, EndReason::ScriptEnd);
}
}  // namespace
