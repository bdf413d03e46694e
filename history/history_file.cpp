#include "history/history_file.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/host.h"
#include "platform/plain_file.h"

const char HISTORY_HEADER[] = "date_time,game,coins,spots,ticket,draw,hits,win,cash";

namespace {
// "YYYY-MM-DD HH:MM:SS" of the emulated machine's clock, seconds cut, not rounded.
std::string DateTimeText() {
  const std::string mdy = SystemDateText();  // MM-DD-YYYY
  const double seconds = host->StartTime().secondsSinceMidnight + host->Now();
  const int64_t s = static_cast<int64_t>(std::floor(std::fmod(seconds, 86400.0)));
  char time[64];
  std::snprintf(time, sizeof time, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, s / 3600, s / 60 % 60,
                s % 60);
  return mdy.substr(6, 4) + "-" + mdy.substr(0, 5) + " " + time;
}

template <typename Array>
std::string Numbers(const Array& a, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += (i > 1 ? " " : "") + std::to_string(a[i]);
  return out;
}

// Where the last line end is, looking back from `size`: the length the file has without a torn
// last line. Reads back in small steps, so a huge torn tail costs no memory.
bool WholeLinesLength(const PlainFile& file, int64_t size, int64_t& length) {
  char buffer[4096];
  int64_t end = size;
  while (end > 0) {
    const int64_t start = end > static_cast<int64_t>(sizeof buffer) ? end - sizeof buffer : 0;
    const int64_t got = file.ReadAt(buffer, static_cast<size_t>(end - start), start);
    if (got != end - start) return false;
    for (int64_t i = got; i > 0; --i) {
      if (buffer[i - 1] == '\n') {
        length = start + i;
        return true;
      }
    }
    end = start;
  }
  length = 0;
  return true;
}

// Writes all of text at the end (the descriptor appends), through the file-fault layer so tests
// can fill the disk half way.
bool WriteAll(PlainFile& file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    size_t want = text.size() - done;
    const int err = FileFaultBefore(FileCall::Write, false, &want);
    if (err > 0) {
      errno = err;
      return false;
    }
    const int64_t n = file.Write(text.data() + done, want);
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::string HistoryLine(const PlayedGame& game, int64_t count) {
  return DateTimeText() + "," + std::to_string(count) + "," + std::to_string(game.coins) + "," +
         std::to_string(game.spots) + "," + Numbers(gs.ticket, game.spots) + "," +
         Numbers(gs.drawList, DRAW_SIZE) + "," + std::to_string(game.hits) + "," +
         std::to_string(game.win) + "," + std::to_string(gs.cash);
}

std::string OlderHistoryPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return path + ".1";
  }
  return path.substr(0, dot) + ".1" + path.substr(dot);
}

HistoryFile::HistoryFile(std::string path, size_t rotateBytes)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {}

void HistoryFile::Append(const PlayedGame& game, int64_t count) {
  AppendLine(HistoryLine(game, count));
}

bool HistoryFile::AppendLine(const std::string& line) {
  if (failed_) return false;
  std::string why;
  if (TryAppend(line, why)) return true;
  failed_ = true;
  std::cerr << "keno: cannot write the history file " << path_ << " (" << why
            << "); the game goes on without it\n";
  return false;
}

bool HistoryFile::TryAppend(const std::string& line, std::string& why) {
  auto fail = [&why](const std::string& reason) {
    why = reason;
    return false;
  };
  // Another copy may rotate the file between our open and our lock: then the name leads to a
  // new file, and the append starts again on that one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (FileFaultBefore(FileCall::Open, true) != 0 || AccessDenied(path_)) {
      return fail(std::strerror(EACCES));
    }
    PlainFile file;
    if (!file.Open(path_, PlainFile::Use::Append)) return fail(std::strerror(errno));
    if (!file.IsRegular()) return fail("not a regular file");
    if (!file.Lock()) return fail(std::strerror(errno));
    errno = 0;
    if (!file.IsNamedBy(path_)) {
      if (errno == 0 || errno == ENOENT) continue;
      return fail(std::strerror(errno));
    }
    // Reading back the tail needs a readable descriptor of the same file.
    int64_t size = file.Size();
    if (size < 0) return fail(std::strerror(errno));
    if (size > 0) {
      PlainFile reader;
      int64_t whole = size;
      if (!reader.Open(path_, PlainFile::Use::Read) || !WholeLinesLength(reader, size, whole)) {
        return fail(std::strerror(errno));
      }
      if (whole != size) {
        if (!file.Truncate(whole)) return fail(std::strerror(errno));
        size = whole;
      }
    }
    if (size > 0 && static_cast<size_t>(size) + line.size() + 2 > rotateBytes_) {
      // Under the lock, so no other copy writes into the file being renamed.
      if (FileFaultBefore(FileCall::Rename, true) != 0 ||
          !RenameReplacing(path_, OlderHistoryPath(path_))) {
        return fail("cannot rotate it: " + std::string(std::strerror(errno)));
      }
      continue;
    }
    const std::string text =
        (size == 0 ? std::string(HISTORY_HEADER) + "\r\n" : "") + line + "\r\n";
    if (!WriteAll(file, text)) {
      const std::string reason = std::strerror(errno);
      // Undone, so the file ends with a whole line as before.
      if (!file.Truncate(size)) return fail(reason + "; a torn line is left");
      return fail(reason);
    }
    return true;
  }
  return fail("it keeps being replaced");
}
