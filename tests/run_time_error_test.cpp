// The run-time error handler: classes, lines, and what each key does at the prompt.
#include "platform/run_time_error.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/video_modes.h"
#include "tests/test_support.h"

namespace {
TEST(RunTimeError, Classes) {
  for (int n : {53, 62, 64}) EXPECT_EQ(ErrorClassOf(n), 1) << n;
  for (int n : {61, 70, 71, 72}) EXPECT_EQ(ErrorClassOf(n), 2) << n;
  for (int n : {5, 6, 7, 13, 52, 54, 57, 75, 76}) EXPECT_EQ(ErrorClassOf(n), 3) << n;
}

// Runs a step that fails `failures` times with the error, under RunStep, answering the prompts
// with the script's keys.
struct StepRun {
  int attempts = 0;
  bool after = false;
  VirtualMachine::Outcome outcome;
};
StepRun FailingStep(const std::string& keys, int error, int failures) {
  VirtualMachine vm(keys);
  EnterGraphicsMode();
  machine.savedVideoMode = MODE_GRAPHICS;
  StepRun run;
  run.outcome = vm.Run([&] {
    RunStep([&] {
      if (++run.attempts <= failures) RaiseRunTimeError(error);
    });
    run.after = true;
  });
  return run;
}

TEST(RunTimeError, DiskErrorRetriesUntilItSucceeds) {
  StepRun run = FailingStep("x y", 61, 2);
  EXPECT_TRUE(run.after);
  EXPECT_EQ(run.attempts, 3);
}

TEST(RunTimeError, FileErrorSkipsTheStep) {
  StepRun run = FailingStep("F1", 53, 5);  // an extended key counts as any key
  EXPECT_TRUE(run.after);
  EXPECT_EQ(run.attempts, 1);
}

TEST(RunTimeError, EscEndsTheProgramAndOtherErrorsEndAfterAKey) {
  for (auto [keys, error] : {std::pair{"ESC", 61}, {"ESC", 53}, {"x", 5}, {"ESC", 54}}) {
    StepRun run = FailingStep(keys, error, 1);
    EXPECT_FALSE(run.after) << error;
    EXPECT_EQ(run.outcome.reason, EndReason::Error) << error;
    EXPECT_EQ(machine.mode, MODE_GRAPHICS);  // TerminateProgram sets the saved mode
  }
}

TEST(RunTimeError, LinesAndBlanking) {
  VirtualMachine vm("a");
  EnterGraphicsMode();
  FillBox(0, 430, 639, 479, 4);
  errorHandler.key = "";
  // Draw the prompt and stop at the key to look at the lines.
  bool sawLines = false;
  vm.Run([&] {
    RunStep([&] {
      if (!sawLines) {
        sawLines = true;
        RaiseRunTimeError(53);
      }
    });
  });
  EXPECT_EQ(errorHandler.errorClass, 1);
  EXPECT_EQ(errorHandler.key, "a");
  EXPECT_EQ(errorHandler.text, std::string(79, ' '));
  // The lines are black bands from x 0 to 631; the rest of the bottom strip stays.
  for (int y : {440, 455, 460, 475}) {
    EXPECT_EQ(GetPixel(0, y), 0);
    EXPECT_EQ(GetPixel(631, y), 0);
    EXPECT_EQ(GetPixel(632, y), 4);
  }
  EXPECT_EQ(GetPixel(100, 458), 4);
}

TEST(RunTimeError, NumberLineOfOtherErrors) {
  VirtualMachine vm("a");
  EnterGraphicsMode();
  vm.Run([] { RunStep([] { RaiseRunTimeError(5); }); });
  EXPECT_EQ(errorHandler.text, "Program Will Terminate...Press A Key...");
  EXPECT_EQ(errorHandler.errorClass, 3);
}
}  // namespace
