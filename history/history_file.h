// The game history: one CSV line per game, appended as its payout ends, so a stop loses at most
// the game in progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game_observer.h"

// The header line of a history file (without its line end).
extern const char HISTORY_HEADER[];

// The player's own history in the save folder, and the older part it rotates into.
constexpr char HISTORY_FILE_NAME[] = "history.csv";
constexpr char OLDER_HISTORY_FILE_NAME[] = "history.1.csv";
// Where a history is rotated: about 300,000 games. The file and its older part together never
// pass twice this, and both stay well under what the report reads.
constexpr size_t HISTORY_ROTATE_BYTES = size_t{32} << 20;

// The history line of the game just played (without its line end): the moment, the game's
// count in the run, the bet, the ticket and the draw as space-separated numbers, hits, win and the
// cash after the payout.
std::string HistoryLine(const PlayedGame& game, int64_t count);

// The older part a history rotates into: "history.csv" gives "history.1.csv", "mine" "mine.1".
std::string OlderHistoryPath(const std::string& path);

class HistoryFile {
 public:
  // Nothing is opened until the first game. rotateBytes: the size past which the file is
  // renamed to its older part (replacing the one before) and started again.
  explicit HistoryFile(std::string path, size_t rotateBytes = HISTORY_ROTATE_BYTES);

  void Append(const PlayedGame& game, int64_t count);
  // Appends one line (given without its line end) whole or not at all: the file is locked
  // while it is written, a last line torn by an earlier stop is cut off first (no reader counts
  // it), and a write that fails part way (a full disk) is cut back off. On the first failure
  // one warning line goes to stderr and the history stops there; the game goes on.
  bool AppendLine(const std::string& line);

 private:
  bool TryAppend(const std::string& line, std::string& why);

  std::string path_;
  size_t rotateBytes_;
  bool failed_ = false;
};
