// Figures for the readers of outside bytes: every file the game reads, fed 1 MiB of random and
// of hostile bytes, must be read or refused in under 100 ms with at most 64 MB of extra memory.
// Each case runs in a child process of its own, so its peak resident size is its own; the
// time is the median of five runs.
//
//   reader_bench [WORD]   (prints one line per case, or per case whose description holds
//                          WORD, and the worst figures; exit status 1 when a case breaks a
//                          limit)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "headless/headless_host.h"
#include "headless/key_script.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/run_time_error.h"
#include "records/scorecard_file.h"
#include "screen/blocks.h"
#include "screen/raster_font_file.h"
#include "screen/text_renderer.h"
#include "tools/lib/font_file_writer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t MIB = 1 << 20;
constexpr double LIMIT_MS = 100;
constexpr double LIMIT_MB = 64;
constexpr int RUNS = 5;

Bytes Random(uint32_t seed, size_t size = MIB) {
  std::mt19937 gen(seed);
  Bytes b(size);
  for (uint8_t& x : b) x = static_cast<uint8_t>(gen());
  return b;
}

Bytes Repeat(const std::string& piece, size_t size = MIB) {
  Bytes b;
  while (b.size() + piece.size() <= size) b.insert(b.end(), piece.begin(), piece.end());
  return b;
}

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A good one-font file, then bent: the file grows to 1 MiB, the font claims all of it, and
// every character is 65535 pixels wide and as tall as fits, all glyphs on the same bytes.
Bytes HostileFontFile() {
  FontFileContents contents;
  contents.moduleName = "BENCH";
  contents.description = "FONTRES 100,96,96 : bench";
  FontFace face;
  face.faceName = "Bench";
  face.pixelHeight = 1;
  face.firstChar = 0;
  face.lastChar = 255;
  face.glyphs.assign(256, FontFace::Glyph{8, Bytes(1, 0xFF)});
  contents.fonts.push_back(face);
  Bytes file = MakeFontFile(contents);
  std::vector<uint32_t> fonts = *FindRasterFonts(file);
  const uint32_t font = fonts.at(0);
  file.resize(MIB, 0x55);
  const uint32_t size = MIB - font;
  Put16(file, font + FONT_SIZE_FIELD, size & 0xFFFF);
  Put16(file, font + FONT_SIZE_FIELD + 2, size >> 16);
  const uint32_t height = (size - 0x2000) / 8192;
  Put16(file, font + FONT_HEIGHT_FIELD, height);
  for (int i = 0; i < 256; ++i) {
    Put16(file, font + FONT_HEADER_SIZE + 4 * i, 0xFFFF);
    Put16(file, font + FONT_HEADER_SIZE + 4 * i + 2, 0x1000);
  }
  return file;
}

Bytes PcxHeader(int width, int height) {
  Bytes b(128, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
  Put16(b, 8, static_cast<uint32_t>(width - 1));
  Put16(b, 10, static_cast<uint32_t>(height - 1));
  return b;
}

// A header, data to fill the file (repeated, or random when empty), and the palette behind
// its marker.
Bytes Pcx(int width, int height, const std::string& data) {
  Bytes b = PcxHeader(width, height);
  const size_t dataSize = MIB - b.size() - 769;
  Bytes body = data.empty() ? Random(3, dataSize) : Repeat(data, dataSize);
  body.resize(dataSize, 0);
  b.insert(b.end(), body.begin(), body.end());
  b.push_back(0x0C);
  b.resize(MIB, 0x3F);
  return b;
}

Bytes MemoryImage(uint32_t length) {
  Bytes b = Random(7);
  b[0] = 0xFD;
  Put16(b, 5, length);
  return b;
}

std::string Record(int64_t won) {
  const std::string sep(1, FIELD_SEPARATOR);
  return " " + std::to_string(won) + sep + " 3" + sep + " 9" + sep + " 2" + sep + " 15" + sep +
         "Mar 02, 2024\r\n";
}

// Every line a good record, each new one the best so far: the ranking works hardest.
Bytes ManyRecords() {
  Bytes b;
  for (int64_t won = 1; b.size() < MIB - 64; ++won) {
    std::string line = Record(won);
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

Bytes TwentyOneThenJunk() {
  Bytes b;
  for (int64_t won = 21; won >= 1; --won) {
    std::string line = Record(won);
    b.insert(b.end(), line.begin(), line.end());
  }
  Bytes junk = Repeat("x", MIB - b.size());
  b.insert(b.end(), junk.begin(), junk.end());
  return b;
}

// Keys that go on after every file error of the scorecard read.
std::string GoOnKeys() {
  std::string keys;
  for (int i = 0; i < 30; ++i) keys += "SPACE ";
  return keys;
}

void OnMachine(const std::string& keys, const std::function<void()>& step) {
  std::string error;
  HeadlessHost h(*ParseKeyScript(keys, error), HeadlessOptions{});
  ScopedHost scoped(h);
  try {
    step();
  } catch (const RunTimeError&) {
  } catch (const ProgramEnded&) {
  }
}

struct Reader {
  const char* name;
  const char* file;
  std::function<void()> read;  // as the game reads the file
};

const Reader READERS[] = {
    {"font file", "BENCH.FON",
     [] {
       OnMachine("", [] {
         ResetTextRenderer();  // nothing kept from the run before
         ResetFontTables(6, 6);
         RegisterFontFile("BENCH.FON");
         for (int n = 1; n <= 6; ++n) SelectFont(n);
       });
     }},
    {"PCX picture", "BENCH.BMR", [] { OnMachine("", [] { ShowPicture("BENCH.BMR"); }); }},
    {"memory image", "BENCH.GRP",
     [] {
       OnMachine("", [] {
         BlockBuffer buffer = MakeBlockBuffer(BLOCK_WORDS);
         LoadMemoryImage("BENCH.GRP", buffer);
       });
     }},
    {"scorecard", SCORECARD_FILE,
     [] {
       OnMachine(GoOnKeys(), [] {
         ScorecardLines lines;
         LoadScorecard(lines);
         for (int i = 1; i <= 20; ++i) RunStep([&] { SplitScorecardLine(lines[i]); });
       });
     }},
    {"key script", "BENCH.KEYS",
     [] {
       std::string error;
       Bytes text = ReadWholeFile("BENCH.KEYS", KEY_SCRIPT_CAP, ERR_BAD_FILE_MODE);
       ParseKeyScript(std::string(text.begin(), text.end()), error);
     }},
};

struct Case {
  const Reader* reader;
  const char* what;
  Bytes bytes;
};

struct Figures {
  double ms = 0, mb = 0;
};

int64_t PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// In a child: write the file, note the peak size, read it RUNS times; report the median time
// and the growth of the peak.
Figures Measure(const Case& c) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, -1};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    WriteFileAtomic(c.reader->file, c.bytes);
    const int64_t before = PeakKb();
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) {
      WriteFileAtomic(c.reader->file, c.bytes);  // a reader may have rewritten it
      const auto t0 = Clock::now();
      c.reader->read();
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    Figures f{times[RUNS / 2], (PeakKb() - before) / 1024.0};
    ssize_t ignored = write(fds[1], &f, sizeof f);
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  Figures f{-1, -1};
  if (read(fds[0], &f, sizeof f) != sizeof f) f = {-1, -1};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = (fs::temp_directory_path() / "keno-reader-bench").string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::current_path(folder);

  std::vector<Case> cases;
  for (const Reader& r : READERS) cases.push_back({&r, "random bytes", Random(1)});
  cases.push_back(
      {&READERS[0], "one font, 256 glyphs of 1 MB on the same bytes", HostileFontFile()});
  cases.push_back({&READERS[1], "65535 x 65535, runs of 63", Pcx(65536, 65536, "\xFF\x07")});
  cases.push_back({&READERS[1], "1 x 65535, one byte per row", Pcx(1, 65536, "\x07")});
  cases.push_back({&READERS[1], "0 x 65535, empty rows", Pcx(0, 65536, "\x07")});
  cases.push_back({&READERS[1], "640 x 480, single pixels", Pcx(640, 480, "\x01\x02")});
  cases.push_back({&READERS[1], "640 x 480, random data", Pcx(640, 480, "")});
  cases.push_back({&READERS[2], "length 65535", MemoryImage(0xFFFF)});
  cases.push_back({&READERS[2], "length 11000, the whole buffer", MemoryImage(11000)});
  cases.push_back({&READERS[3], "26,000 good records, each a new best", ManyRecords()});
  cases.push_back({&READERS[3], "21 records, then one line of 1 MiB", TwentyOneThenJunk()});
  cases.push_back({&READERS[3], "empty lines", Repeat("\r\n")});
  cases.push_back({&READERS[3], "21 records, then keys too large to hold", [] {
                     Bytes b = ManyRecords();
                     b.resize(21 * Record(1).size());
                     Bytes rest = Repeat("1234567890123456\xFE\r\n", MIB - b.size());
                     b.insert(b.end(), rest.begin(), rest.end());
                     return b;
                   }()});
  cases.push_back({&READERS[4], "timed keys", Repeat("wait:0.25 F1 ")});
  cases.push_back({&READERS[4], "one token of 1 MiB", Repeat("x")});

  std::printf("%-13s %-48s %10s %10s\n", "reader", "input (1 MiB)", "median ms", "peak +MB");
  Figures worst;
  bool ok = true;
  for (const Case& c : cases) {
    if (argc > 1 && std::strstr(c.what, argv[1]) == nullptr) continue;
    Figures f = Measure(c);
    std::printf("%-13s %-48s %10.1f %10.1f\n", c.reader->name, c.what, f.ms, f.mb);
    worst.ms = std::max(worst.ms, f.ms);
    worst.mb = std::max(worst.mb, f.mb);
    ok = ok && f.ms >= 0 && f.ms < LIMIT_MS && f.mb <= LIMIT_MB;
  }
  std::printf("worst: %.1f ms (limit %.0f), +%.1f MB (limit %.0f): %s\n", worst.ms, LIMIT_MS,
              worst.mb, LIMIT_MB, ok ? "within the limits" : "OVER A LIMIT");
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  return ok ? 0 : 1;
}
