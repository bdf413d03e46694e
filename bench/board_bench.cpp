// Figures for the game screen and for play: how long drawing the whole board screen takes
// (fonts read from their files as the game reads them), and how long 100 headless games with
// F1 take in wall time while the virtual clock runs through all their pacing.
//
//   board_bench [GAME_DIR]     (GAME_DIR: the folder with the data files; default the build's)
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "game/game_state.h"
#include "game/main_loop.h"
#include "headless/headless_host.h"
#include "headless/key_script.h"
#include "platform/graphics.h"
#include "platform/run_time_error.h"
#include "platform/video_modes.h"
#include "screen/blocks.h"
#include "screen/board.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double BoardScreenMs() {
  HeadlessHost h(KeyScript{}, HeadlessOptions{});
  ScopedHost scoped(h);
  MakeBlockBuffers();
  LoadBoardGeometry();
  LoadBlockFiles();
  EnterGraphicsMode();
  DrawBoardScreen();  // warm the file cache
  const int rounds = 200;
  const auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) DrawBoardScreen();  // the game's own operation
  return Seconds(Clock::now() - t0) * 1000.0 / rounds;
}

// Sound on, a bet of 5, ten numbers along the top row, ENTER, then F1 with a bet of 5 again
// and again, and ESC at the end.
std::string HundredGamesScript() {
  std::string s = "ENTER ENTER";
  for (int i = 0; i < 10; ++i) s += i == 0 ? " SPACE" : " RIGHT SPACE";
  s += " ENTER";
  for (int i = 1; i < 100; ++i) s += " F1 ENTER";
  return s + " ESC x";
}

struct PlayFigures {
  double wallSeconds, virtualSeconds;
  int64_t games;
};

PlayFigures HundredGames() {
  std::string error;
  HeadlessHost h(*ParseKeyScript(HundredGamesScript(), error), HeadlessOptions{});
  ScopedHost scoped(h);
  int64_t games = 0;
  const auto t0 = Clock::now();
  try {
    RunProgram();
  } catch (const ProgramEnded&) {
    games = gs.gamesPlayed;
  }
  return {Seconds(Clock::now() - t0), h.Now(), games};
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path gameDir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(KENO_GAME_DIR));
  const fs::path work = fs::temp_directory_path() / "keno-board-bench";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(gameDir)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }
  fs::current_path(work);

  const double boardMs = BoardScreenMs();
  std::cout << "board screen: " << boardMs << " ms per drawing (target < 2 ms)\n";
  const PlayFigures play = HundredGames();
  std::cout << "100 games with F1: " << play.games << " bets, " << play.wallSeconds << " s wall, "
            << play.virtualSeconds << " s virtual, "
            << static_cast<int64_t>(play.games / play.wallSeconds)
            << " games/s (target >= 5000 games/s)\n";

  fs::current_path(gameDir);
  fs::remove_all(work);
  return boardMs < 2.0 && play.wallSeconds < 1.0 && play.games == 100 ? 0 : 1;
}
