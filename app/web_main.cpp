// The browser's entry: options from the page's address (keno.html?--date=2001-12-25), the
// browser host, the game; the way the game ended goes to the page.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "browser/web_host.h"
#include "browser/web_narration.h"
#include "game/game_observer.h"
#include "game/game_state.h"
#include "game/main_loop.h"
#include "game/program_state.h"
#include "history/history_file.h"
#include "history/history_report.h"
#include "platform/run_time_error.h"

namespace {

// The page's options: --date=YYYY-MM-DD and --time=HH:MM:SS set the start (both or either;
// the rest is the browser's), --virtual-clock runs on the headless runner's clock. Anything
// else is reported on the console and ignored: a visitor cannot fix a page's address.
WebOptions ParseOptions(int argc, char** argv) {
  WebOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    int a = 0, b = 0, c = 0;
    char extra = 0;
    if (arg == "--virtual-clock") {
      options.virtualClock = true;
    } else if (std::sscanf(arg.c_str(), "--date=%4d-%2d-%2d%c", &a, &b, &c, &extra) == 3 &&
               a >= 1980 && a <= 9999 && b >= 1 && b <= 12 && c >= 1 && c <= 31) {
      options.start.year = a;
      options.start.month = b;
      options.start.day = c;
      options.startGiven = true;
    } else if (std::sscanf(arg.c_str(), "--time=%2d:%2d:%2d%c", &a, &b, &c, &extra) == 3 &&
               a >= 0 && a <= 23 && b >= 0 && b <= 59 && c >= 0 && c <= 59) {
      options.start.secondsSinceMidnight = a * 3600.0 + b * 60.0 + c;
      options.startGiven = true;
    } else {
      std::fprintf(stderr, "keno: ignoring the page option '%s'\n", arg.c_str());
    }
  }
  return options;
}

EM_JS(void, ShowEnded, (int error), {
  if (Module.kenoEnded) Module.kenoEnded(Boolean(error));
});

// The history is copied whole into the browser's storage after each game, so it is rotated
// sooner than on a disk: about 9,000 games, and as many again in its older part.
constexpr size_t PAGE_HISTORY_ROTATE_BYTES = size_t{1} << 20;

// Merged into the stored history, which other tabs of the site append to as well.
EM_ASYNC_JS(int, KeepHistory, (const char* path),
            { return await Module.kenoStorage.keepHistory(UTF8ToString(path)); });

}  // namespace

// For the page's history button: the report of the history as one HTML page (the text lives
// until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* KenoHistoryReport() {
  static std::string page;
  try {
    page =
        HistoryReportPage({{OlderHistoryPath(HISTORY_FILE_NAME), true}, {HISTORY_FILE_NAME, true}});
  } catch (const std::exception& e) {
    page = std::string("<!DOCTYPE html><p>The history cannot be read: ") + e.what() + "</p>";
  }
  return page.c_str();
}

int main(int argc, char** argv) {
  WebOptions options = ParseOptions(argc, argv);
  std::unique_ptr<Host> web = MakeWebHost(options);
  host = web.get();
  // The player's history, kept beside the scorecard in the browser's storage.
  HistoryFile history(HISTORY_FILE_NAME, PAGE_HISTORY_ROTATE_BYTES);
  int64_t games = 0;
  AddGameObserver([&](const PlayedGame& game) {
    if (history.AppendLine(HistoryLine(game, ++games))) KeepHistory(HISTORY_FILE_NAME);
  });
  ResetProgram();
  StartPageNarration();
  EndReason reason = EndReason::Quit;
  try {
    RunProgram();
  } catch (const ProgramEnded& end) {
    reason = end.reason;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keno: %s\n", e.what());
    reason = EndReason::Error;
  }
  host = nullptr;
  ShowEnded(reason == EndReason::Error);
  return reason == EndReason::Error ? 1 : 0;
}
