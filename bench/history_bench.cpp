// Figures for the player's history: the report of 10,000 and of 1,000,000 games (time, peak
// memory, page size), a history with a 100 MB line in it, and the cost of appending one game.
// Each report runs in a child process of its own, so its peak memory is its own.
//
//   history_bench [GAMES...]     (default: 10000 1000000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "history/history_report.h"
#include "tools/lib/history_maker.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct Run {
  double seconds = 0;
  int64_t peakKb = 0;
  bool ok = false;
};

// The report of history into page, in a child; its wall time and peak resident memory.
Run Report(const std::string& history, const std::string& page) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    try {
      WriteHistoryReport({{history, false}}, page);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {Seconds(Clock::now() - start), usage.ru_maxrss,
          WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

void Write(const std::string& path, int64_t games, uint32_t seed) {
  std::ofstream out(path, std::ios::binary);
  out << HISTORY_HEADER << "\r\n";
  HistoryMaker maker(seed);
  for (int64_t i = 0; i < games; ++i) out << maker.NextLine();
}

void Figures(const std::string& what, const std::string& history, const std::string& page) {
  std::vector<Run> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(Report(history, page));
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  const Run& median = runs[1];
  int64_t peak = 0;
  for (const Run& r : runs) peak = std::max(peak, r.peakKb);
  std::printf(
      "report of %s (%.1f MB): %.3f s median (%.3f..%.3f), peak memory %.1f MB, page %.0f KB%s\n",
      what.c_str(), static_cast<double>(fs::file_size(history)) / 1e6, median.seconds,
      runs.front().seconds, runs.back().seconds, static_cast<double>(peak) / 1024,
      static_cast<double>(fs::file_size(page)) / 1024, median.ok ? "" : " (FAILED)");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {10'000, 1'000'000};
  const fs::path folder = fs::temp_directory_path() / ("history_bench." + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string history = (folder / "h.csv").string(), page = (folder / "r.html").string();
  for (int64_t games : sizes) {
    Write(history, games, 1);
    Figures(std::to_string(games) + " games", history, page);
  }
  // A line of 100 MB among 1,000 games: passed over without being kept.
  {
    std::ofstream out(history, std::ios::binary);
    out << HISTORY_HEADER << "\r\n" << std::string(100 << 20, '7') << "\r\n";
    HistoryMaker maker(2);
    for (int i = 0; i < 1000; ++i) out << maker.NextLine();
  }
  Figures("1,000 games and a 100 MB line", history, page);

  // Appending: open, lock, check the tail, write, close, for each game, as the game does.
  fs::remove(history);
  HistoryMaker maker(3);
  std::vector<std::string> lines;
  for (int i = 0; i < 10'000; ++i) {
    std::string line = maker.NextLine();
    lines.push_back(line.substr(0, line.size() - 2));
  }
  HistoryFile file(history);
  const Clock::time_point start = Clock::now();
  for (const std::string& line : lines) file.AppendLine(line);
  const double each = Seconds(Clock::now() - start) / static_cast<double>(lines.size());
  std::printf(
      "appending a game to the history: %.1f us per game (10,000 games, no flush to disk)\n",
      each * 1e6);
  fs::remove_all(folder);
  return 0;
}
