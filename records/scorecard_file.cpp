#include "records/scorecard_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/run_time_error.h"
#include "records/clock_texts.h"
#include "records/field_value.h"

namespace {
constexpr int KEPT_LINES = 20;
constexpr int READ_LINES = 21;
constexpr int FIELD_COUNT = 6;

Bytes AsBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::string PlaceholderLine() {
  std::string line;
  for (int f = 0; f < FIELD_COUNT; ++f) line += std::string(" 0") + FIELD_SEPARATOR;
  return line;
}

bool IsLineEnd(uint8_t c) {
  return c == '\r' || c == '\n';
}

// A scorecard that is no regular file counts as a damaged one (a folder as a missing one). One
// grown past its first megabyte (by many quits stopped before their rewrite) is read as the
// whole lines of its first megabyte followed by those of its last 64 KB, which hold the line
// just added: the rewrite keeps the best of these, and the read costs no more for a larger file.
Bytes ReadScorecardBytes() {
  FileEnds ends =
      ReadFileEnds(SCORECARD_FILE, SCORECARD_FILE_CAP, SCORECARD_TAIL, ERR_INPUT_PAST_END);
  if (ends.whole) return std::move(ends.head);
  auto headEnd = std::find_if(ends.head.rbegin(), ends.head.rend(), IsLineEnd).base();
  // The tail's first line is a part of a line: it starts after the first line end.
  auto tailStart = std::find_if(ends.tail.begin(), ends.tail.end(), IsLineEnd);
  if (tailStart != ends.tail.end() && *tailStart++ == '\r' && tailStart != ends.tail.end() &&
      *tailStart == '\n') {
    ++tailStart;
  }
  Bytes bytes(ends.head.begin(), headEnd);
  bytes.insert(bytes.end(), tailStart, ends.tail.end());
  return bytes;
}

// The file's lines without their ends. A CR ends a line (an LF right after it belongs to the
// same line end); a lone LF ends one too. Text after the last line end is a last line.
std::vector<std::string> SplitLines(const Bytes& data) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Reads the file and puts its first `count` lines into entries 1..count. Each line is a step
// of its own: a line past the end of the file is reported, and its entry keeps what it held
// when the player goes on. Gives all the lines of the file.
std::vector<std::string> ReadScorecardLines(ScorecardLines& lines, int count) {
  std::vector<std::string> fileLines;
  RunStep([&] { fileLines = SplitLines(ReadScorecardBytes()); });
  for (int i = 1; i <= count; ++i) {
    RunStep([&] {
      if (static_cast<size_t>(i) > fileLines.size()) RaiseRunTimeError(ERR_INPUT_PAST_END);
      lines[i] = fileLines[i - 1];
    });
  }
  return fileLines;
}

// The dollars won of a line: the value of the text before its first separator. A line
// without one has no key.
int64_t KeyOf(const std::string& line) {
  size_t separator = line.find(FIELD_SEPARATOR);
  if (separator == std::string::npos) RaiseRunTimeError(ERR_ILLEGAL_FUNCTION_CALL);
  return RoundedValue(line.substr(0, separator));
}

// KeyOf without raising: a file may hold a great many lines that have no key.
bool HasKey(const std::string& line) {
  size_t separator = line.find(FIELD_SEPARATOR);
  return separator != std::string::npos && HasRoundedValue(line.substr(0, separator));
}

// One pass: each entry trades places with the first entry below it that won more. On a table
// already in order this inserts entry 21 and leaves the weakest line in entry 21. The keys are
// taken once, in table order, so a line without a key stops the pass before anything moves.
void RankPass(ScorecardLines& lines) {
  std::array<int64_t, READ_LINES + 1> keys{};
  for (int i = 1; i <= READ_LINES; ++i) keys[i] = KeyOf(lines[i]);
  for (int i = 1; i <= KEPT_LINES; ++i) {
    for (int j = i + 1; j <= READ_LINES; ++j) {
      if (keys[j] > keys[i]) {
        std::swap(lines[i], lines[j]);
        std::swap(keys[i], keys[j]);
        break;
      }
    }
  }
}

void WriteScorecard(const ScorecardLines& lines) {
  std::string text;
  for (int i = 1; i <= KEPT_LINES; ++i) text += lines[i] + "\r\n";
  WriteFileAtomic(SCORECARD_FILE, AsBytes(text));
}

std::string RecordLine(const RunFigures& run) {
  std::string line = NumberText(run.totalWon);
  for (int64_t figure : {run.gamesPlayed, run.totalPicks, run.totalHits, run.totalBet}) {
    line += FIELD_SEPARATOR + NumberText(figure);
  }
  return line + FIELD_SEPARATOR + run.recordDateText;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The next field: the text before the first separator, without leading blanks. The rest of
// the line after that separator is left in `rest`.
std::string TakeField(std::string& rest) {
  size_t separator = rest.find(FIELD_SEPARATOR);
  if (separator == std::string::npos) RaiseRunTimeError(ERR_ILLEGAL_FUNCTION_CALL);
  std::string field = WithoutLeadingBlanks(rest.substr(0, separator));
  rest.erase(0, separator + 1);
  return field;
}
}  // namespace

void AppendScorecardRecord(RunFigures& run) {
  RunStep([] {
    if (!FileExists(SCORECARD_FILE)) {
      std::string text;
      for (int i = 0; i < KEPT_LINES; ++i) text += PlaceholderLine() + "\r\n";
      WriteFileAtomic(SCORECARD_FILE, AsBytes(text));
    }
  });
  std::string date = SystemDateText();
  FormatDateText(date);
  run.recordDateText = date;
  RunStep([&run] {
    // A copy with the new line replaces the file, so a failure halfway never leaves a part of
    // a line behind.
    Bytes whole = FileExists(SCORECARD_FILE) ? ReadScorecardBytes() : Bytes{};
    const std::string line = RecordLine(run) + "\r\n";
    whole.insert(whole.end(), line.begin(), line.end());
    WriteFileAtomic(SCORECARD_FILE, whole);
  });
}

void LoadScorecard(ScorecardLines& lines) {
  lines.fill("");
  std::vector<std::string> fileLines = ReadScorecardLines(lines, READ_LINES);
  // Lines after the 21st are runs recorded by quits that stopped before their rewrite; each
  // takes its turn as the new line, so none of them is lost. Any other text there (a blank
  // line at the end, say) was never read before and is left out rather than stopping the game.
  for (size_t extra = READ_LINES; extra < fileLines.size(); ++extra) {
    if (!HasKey(fileLines[extra])) continue;
    RunStep([&] { RankPass(lines); });
    lines[READ_LINES] = fileLines[extra];
  }
  RankScorecard(lines);
  ReadScorecardLines(lines, KEPT_LINES);
}

void RankScorecard(ScorecardLines& lines) {
  // The file is only replaced once the whole table has its keys, so a damaged line leaves it
  // as it was on disk.
  RunStep([&] { RankPass(lines); });
  RunStep([&] { WriteScorecard(lines); });
}

ScorecardFields SplitScorecardLine(const std::string& line) {
  std::string rest = line;
  ScorecardFields f;
  f.cashWins = TakeField(rest);
  f.games = TakeField(rest);
  f.picks = TakeField(rest);
  f.hits = TakeField(rest);
  f.cashBets = TakeField(rest);
  f.date = WithoutLeadingBlanks(rest);
  return f;
}
