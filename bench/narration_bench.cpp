// The narration's cost headless: the same 200 games (a ticket of ten numbers marked with the
// cursor, then F1 again and again) played with no one listening and with every line composed
// and written out as --narrate writes it (to /dev/null), in wall time per game. Medians of
// five rounds each, taken in turns.
//
//   narration_bench [GAME_DIR]     (GAME_DIR: the folder with the data files; default the build's)
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/main_loop.h"
#include "headless/headless_host.h"
#include "headless/key_script.h"
#include "host/narration_log.h"
#include "platform/narration.h"
#include "platform/run_time_error.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int GAMES = 200, ROUNDS = 5;

std::string GamesScript() {
  std::string s = "ENTER ENTER";
  for (int i = 0; i < 10; ++i) s += i == 0 ? " SPACE" : " RIGHT SPACE";
  s += " ENTER";
  for (int i = 1; i < GAMES; ++i) s += " F1 ENTER";
  return s + " ESC x";
}

struct Round {
  double seconds;
  int64_t games, lines;
};

Round Play(FILE* out) {
  std::string error;
  HeadlessHost h(*ParseKeyScript(GamesScript(), error), HeadlessOptions{});
  ScopedHost scoped(h);
  int64_t lines = 0;
  if (out != nullptr) {
    SetNarrator([&](const NarrationLine& line) {
      const std::string text = NarrationLogLine(h.Now(), line) + "\n";
      std::fwrite(text.data(), 1, text.size(), out);
      std::fflush(out);
      ++lines;
    });
  }
  const auto t0 = Clock::now();
  int64_t games = 0;
  try {
    RunProgram();
  } catch (const ProgramEnded&) {
    games = gs.gamesPlayed;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  SetNarrator({});
  fs::remove("SCORECRD.BMR");
  return {seconds, games, lines};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path gameDir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(KENO_GAME_DIR));
  const fs::path work = fs::temp_directory_path() / "keno-narration-bench";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(gameDir)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }
  fs::current_path(work);
  FILE* sink = std::fopen("/dev/null", "w");
  std::vector<double> quiet, narrated;
  int64_t games = 0, lines = 0;
  Play(nullptr);  // the files into the cache
  for (int r = 0; r < ROUNDS; ++r) {
    const Round q = Play(nullptr), n = Play(sink);
    quiet.push_back(q.seconds * 1e6 / q.games);
    narrated.push_back(n.seconds * 1e6 / n.games);
    games = n.games;
    lines = n.lines;
  }
  std::fclose(sink);
  const double off = Median(quiet), on = Median(narrated);
  std::printf("narration headless: %" PRId64 " games, %" PRId64
              " lines (%.1f a game); %.1f us a game without narration, "
              "%.1f us with it written out: %+.1f us a game (%+.1f %%) (target < 10 %%)\n",
              games, lines, static_cast<double>(lines) / games, off, on, on - off,
              100.0 * (on - off) / off);
  fs::current_path(gameDir);
  fs::remove_all(work);
  return games == GAMES ? 0 : 1;
}
