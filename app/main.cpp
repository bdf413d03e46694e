// Reads the command line, makes a host (the window or the headless runner), runs the game and
// turns the way it ended into the exit status.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "game/game_state.h"
#include "game/main_loop.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/sdl_host.h"
#include "platform/run_time_error.h"

namespace {
constexpr int EXIT_QUIT = 0, EXIT_ERROR = 1, EXIT_USAGE = 2, EXIT_SCRIPT_END = 3;

const char USAGE[] =
    "Usage: keno [options]\n"
    "Plays keno in a window. The data files are read from, and the scorecard written to,\n"
    "the current directory.\n"
    "\n"
    "Options:\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --headless             run without a window or audio device, on a virtual clock\n"
    "  --script FILE          headless: the key script to play\n"
    "  --out DIR              headless: where shot:NAME screenshots go (default .)\n"
    "  --state FILE           headless: write the game state as JSON when the run ends\n"
    "  --time HH:MM:SS        headless: virtual start time (default 12:00:00)\n"
    "  --date YYYY-MM-DD      headless: virtual start date (default 2026-01-15)\n"
    "  --sound-log FILE       headless: write every tone and silence, one per line\n"
    "  --wav FILE             headless: render the sound to a WAV file\n"
    "  --processor N          headless: processor class the machine check sees (386, 486...)\n"
    "  --adapter N            headless: display adapter id (0: none found)\n"
    "  --video-memory KB      headless: display memory in KB\n"
    "\n"
    "Exit status: 0 quit, 1 ended by an error or a failed machine check, 2 bad command line\n"
    "or script, 3 the script was used up.\n";

struct Options {
  bool headless = false;
  std::string script, out = ".", state, soundLog, wav;
  HeadlessOptions hostOptions;
};

[[noreturn]] void Usage(const std::string& message) {
  std::cerr << "keno: " << message << "\nTry 'keno --help'.\n";
  std::exit(EXIT_USAGE);
}

int ParseInt(const std::string& option, const std::string& text, int lo, int hi) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || v < lo || v > hi)
    Usage("bad value for " + option + ": '" + text + "'");
  return static_cast<int>(v);
}

void ParseTime(const std::string& text, CivilTime& t) {
  int h, m, s;
  char extra;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &extra) != 3 || h > 23 || m > 59 ||
      s > 59 || h < 0 || m < 0 || s < 0) {
    Usage("bad value for --time: '" + text + "'");
  }
  t.secondsSinceMidnight = h * 3600.0 + m * 60.0 + s;
}

void ParseDate(const std::string& text, CivilTime& t) {
  int y, m, d;
  char extra;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1980 || y > 9999 ||
      m < 1 || m > 12 || d < 1 || d > 31) {
    Usage("bad value for --date: '" + text + "'");
  }
  t.year = y;
  t.month = m;
  t.day = d;
}

Options ParseCommandLine(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage("option " + arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::cout << USAGE;
      std::exit(EXIT_QUIT);
    } else if (arg == "--version") {
      std::cout << "keno " << KENO_VERSION << "\n";
      std::exit(EXIT_QUIT);
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--script") {
      o.script = value();
    } else if (arg == "--out") {
      o.hostOptions.outDir = value();
    } else if (arg == "--state") {
      o.state = value();
    } else if (arg == "--time") {
      ParseTime(value(), o.hostOptions.start);
    } else if (arg == "--date") {
      ParseDate(value(), o.hostOptions.start);
    } else if (arg == "--sound-log") {
      o.soundLog = value();
    } else if (arg == "--wav") {
      o.wav = value();
    } else if (arg == "--processor") {
      o.hostOptions.facts.processorClass = ParseInt(arg, value(), 0, 32767);
    } else if (arg == "--adapter") {
      o.hostOptions.facts.adapterId = ParseInt(arg, value(), 0, 32767);
    } else if (arg == "--video-memory") {
      o.hostOptions.facts.displayMemoryKb = ParseInt(arg, value(), 0, 1 << 20);
    } else {
      Usage("unknown option '" + arg + "'");
    }
  }
  if (!o.headless &&
      (!o.script.empty() || !o.state.empty() || !o.soundLog.empty() || !o.wav.empty())) {
    Usage("--script, --state, --sound-log and --wav need --headless");
  }
  if (o.headless && o.script.empty()) Usage("--headless needs --script FILE");
  return o;
}

const char* ExitName(EndReason reason) {
  switch (reason) {
    case EndReason::Quit:
      return "quit";
    case EndReason::Error:
      return "error";
    case EndReason::ScriptEnd:
      return "script-end";
    case EndReason::WindowClosed:
      return "window-closed";
  }
  return "quit";
}

int ExitStatus(EndReason reason) {
  switch (reason) {
    case EndReason::Error:
      return EXIT_ERROR;
    case EndReason::ScriptEnd:
      return EXIT_SCRIPT_END;
    default:
      return EXIT_QUIT;
  }
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

template <typename Array>
std::string JsonArray(const Array& a) {
  std::string out = "[";
  for (size_t i = 1; i < a.size(); ++i) out += (i > 1 ? ", " : "") + std::to_string(a[i]);
  return out + "]";
}

bool WriteState(const std::string& path, EndReason reason) {
  std::ostringstream j;
  j << "{\n"
    << "  \"cash\": " << gs.cash << ",\n  \"coinsBet\": " << gs.coinsBet
    << ",\n  \"soundEnabled\": " << gs.soundEnabled << ",\n  \"startTime\": " << gs.startTime
    << ",\n  \"gamesPlayed\": " << gs.gamesPlayed << ",\n  \"totalPicks\": " << gs.totalPicks
    << ",\n  \"totalHits\": " << gs.totalHits << ",\n  \"totalBet\": " << gs.totalBet
    << ",\n  \"totalWon\": " << gs.totalWon
    << ",\n  \"scorecardDue\": " << (gs.scorecardDue ? "true" : "false")
    << ",\n  \"ticket\": " << JsonArray(gs.ticket) << ",\n  \"spotCount\": " << gs.spotCount
    << ",\n  \"drawList\": " << JsonArray(gs.drawList) << ",\n  \"cursorBox\": [" << gs.cursorLeft
    << ", " << gs.cursorTop << ", " << gs.cursorRight << ", " << gs.cursorBottom << "]"
    << ",\n  \"cursorNumber\": " << gs.cursorNumber << ",\n  \"gameNumber\": " << gs.gameNumber
    << ",\n  \"ticketPlayed\": " << (gs.ticketPlayed ? "true" : "false")
    << ",\n  \"hitBoxShown\": " << (gs.hitBoxShown ? "true" : "false")
    << ",\n  \"savedVideoMode\": " << gs.savedVideoMode
    << ",\n  \"errorText\": " << JsonString(gs.errorText)
    << ",\n  \"errorClass\": " << gs.errorClass << ",\n  \"errorKey\": " << JsonString(gs.errorKey)
    << ",\n  \"recordDateText\": " << JsonString(gs.recordDateText)
    << ",\n  \"exit\": " << JsonString(ExitName(reason)) << "\n}\n";
  std::ofstream f(path, std::ios::binary);
  f << j.str();
  return static_cast<bool>(f.flush());
}

EndReason Play() {
  try {
    RunProgram();
  } catch (const ProgramEnded& end) {
    return end.reason;
  }
  return EndReason::Quit;
}

int RunHeadless(const Options& o) {
  std::ifstream in(o.script, std::ios::binary);
  if (!in) Usage("cannot read script '" + o.script + "'");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = ParseKeyScript(text.str(), error);
  if (!script) Usage(error);
  HeadlessHost headless(*script, o.hostOptions);
  ScopedHost scope(headless);
  EndReason reason;
  try {
    reason = Play();
    headless.FinishShots();
  } catch (const std::exception& e) {
    std::cerr << "keno: " << e.what() << "\n";
    return EXIT_ERROR;
  }
  int status = ExitStatus(reason);
  if (!o.state.empty() && !WriteState(o.state, reason)) {
    std::cerr << "keno: cannot write " << o.state << "\n";
    status = EXIT_ERROR;
  }
  if (!o.soundLog.empty() && !headless.Sound().WriteLog(o.soundLog)) {
    std::cerr << "keno: cannot write " << o.soundLog << "\n";
    status = EXIT_ERROR;
  }
  if (!o.wav.empty() && !headless.Sound().WriteWav(o.wav)) {
    std::cerr << "keno: cannot write " << o.wav << "\n";
    status = EXIT_ERROR;
  }
  return status;
}

int RunWindow() {
  std::string error;
  std::unique_ptr<Host> window = MakeSdlHost(error);
  if (!window) {
    std::cerr << "keno: no display available (" << error
              << "); to play without a window run: keno --headless --script FILE\n";
    return EXIT_ERROR;
  }
  ScopedHost scope(*window);
  return ExitStatus(Play());
}
}  // namespace

int main(int argc, char** argv) {
  Options options = ParseCommandLine(argc, argv);
  return options.headless ? RunHeadless(options) : RunWindow();
}
