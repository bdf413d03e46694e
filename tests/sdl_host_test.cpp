// The window host's wait and input path, run on SDL's offscreen display so no X server is
// needed: key events pushed into SDL's queue must come out of WaitUntil as DOS characters.
#include "window/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/pointer.h"
#include "platform/input_phase.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "tests/test_support.h"

namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    SetEnvironment("SDL_VIDEODRIVER", "offscreen");
    SetEnvironment("SDL_AUDIODRIVER", "dummy");
    std::string error;
    window = MakeSdlHost(error);
    SetEnvironment("SDL_VIDEODRIVER", nullptr);
    if (!window) GTEST_SKIP() << "no offscreen display: " << error;
  }
  void TearDown() override {
    window.reset();
    // The audio device opens on a thread of its own, after the window is up.
    SetEnvironment("SDL_AUDIODRIVER", nullptr);
    ResetMachine();
  }

  static void PushKey(SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }

  static std::vector<int> TakeBuffer() {
    std::vector<int> keys(machine.keyBuffer.begin(), machine.keyBuffer.end());
    machine.keyBuffer.clear();
    return keys;
  }

  std::unique_ptr<Host> window;
};

TEST_F(SdlHostTest, KeyPressesReachTheBufferAndWakeTheWait) {
  PushKey(SDLK_d, KMOD_LSHIFT);
  PushKey(SDLK_F3, 0);
  window->WaitUntil(NO_DEADLINE, true);
  EXPECT_EQ(TakeBuffer(), (std::vector<int>{'D', 0, 61}));

  // A wait without wakeOnKey still collects keys, and returns at its deadline, not before.
  double deadline = window->Now() + 0.05;
  PushKey(SDLK_RETURN, 0);
  window->WaitUntil(deadline, false);
  EXPECT_GE(window->Now(), deadline);
  EXPECT_EQ(TakeBuffer(), (std::vector<int>{13}));
}

TEST_F(SdlHostTest, HotkeysStayOutOfTheBuffer) {
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_RETURN, KMOD_LALT);  // back out of fullscreen
  PushKey(SDLK_x, 0);
  window->WaitUntil(NO_DEADLINE, true);
  EXPECT_EQ(TakeBuffer(), (std::vector<int>{'x'}));
}

TEST_F(SdlHostTest, AKeyAlreadyWaitingEndsTheWaitAtOnce) {
  machine.keyBuffer.push_back('3');
  double before = window->Now();
  window->WaitUntil(before + 3600, true);
  EXPECT_LT(window->Now() - before, 60.0);
  EXPECT_EQ(TakeBuffer(), (std::vector<int>{'3'}));
}

TEST_F(SdlHostTest, ClosingTheWindowEndsTheProgram) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    window->WaitUntil(NO_DEADLINE, true);
    FAIL() << "the wait went on after the window was closed";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.reason, EndReason::WindowClosed);
  }
  // On the way out nothing waits for the player who left: any wait ends the program again.
  machine.keyBuffer.push_back('x');
  EXPECT_THROW(window->WaitUntil(window->Now(), false), ProgramEnded);
  // A second termination request ends the program at once, not through SDL's queue.
#ifdef _WIN32
  for (int signal : {SIGINT, SIGTERM}) {
    EXPECT_EQ(std::signal(signal, SIG_DFL), SIG_DFL) << signal;
  }
#else
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
#endif
}

TEST_F(SdlHostTest, MachineFactsPassTheStartupChecks) {
  MachineFacts facts = window->Facts();
  EXPECT_GE(facts.processorClass, 386);
  EXPECT_EQ(facts.processorClass % 100, 86);
  EXPECT_NE(facts.adapterId, 0);
  EXPECT_GE(facts.displayMemoryKb, 512);
  CivilTime start = window->StartTime();
  EXPECT_GE(start.year, 2024);
  EXPECT_GE(start.secondsSinceMidnight, 0.0);
  EXPECT_LT(start.secondsSinceMidnight, 86400.0);
}

// A pad through SDL's game controller API: SDL's virtual joystick, plugged in while the window
// is up, its buttons pressed one at a time.
TEST_F(SdlHostTest, PadButtonsArriveAsTheirKeys) {
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  window->WaitUntil(window->Now() + 0.05, false);  // the pad is found
  struct PadCase {
    InputPhase phase;
    SDL_GameControllerButton button;
    std::vector<int> keys;
  };
  const PadCase cases[] = {
      {InputPhase::Marking, SDL_CONTROLLER_BUTTON_A, {' '}},
      {InputPhase::BetPrompt, SDL_CONTROLLER_BUTTON_A, {13}},
      {InputPhase::Marking, SDL_CONTROLLER_BUTTON_START, {13}},
      {InputPhase::Marking, SDL_CONTROLLER_BUTTON_B, {27}},
      {InputPhase::Marking, SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 72}},
      {InputPhase::Marking, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {0, 77}},
      {InputPhase::BetweenGames, SDL_CONTROLLER_BUTTON_X, {0, 59}},
      {InputPhase::BetweenGames, SDL_CONTROLLER_BUTTON_Y, {0, 60}},
      {InputPhase::BetweenGames, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {0, 61}},
      {InputPhase::BetweenGames, SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
  };
  for (const PadCase& c : cases) {
    InputWait wait(c.phase);
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_PRESSED);
    window->WaitUntil(window->Now() + 0.05, false);
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_RELEASED);
    window->WaitUntil(window->Now() + 0.05, false);
    EXPECT_EQ(TakeBuffer(), c.keys) << c.button;
  }
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
