// Reads the command line, makes a host (the window or the headless runner), runs the game and
// turns the way it ended into the exit status.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/folders.h"
#include "app/options.h"
#include "game/game_state.h"
#include "game/main_loop.h"
#include "game/quit.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/sdl_host.h"
#include "host/settings_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "sound/effects.h"

namespace {
constexpr int EXIT_QUIT = 0, EXIT_ERROR = 1, EXIT_USAGE = 2, EXIT_SCRIPT_END = 3;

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
    << ",\n  \"soundEnabled\": " << soundEnabled << ",\n  \"startTime\": " << gs.startTime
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
    << ",\n  \"savedVideoMode\": " << machine.savedVideoMode
    << ",\n  \"errorText\": " << JsonString(errorHandler.text)
    << ",\n  \"errorClass\": " << errorHandler.errorClass
    << ",\n  \"errorKey\": " << JsonString(errorHandler.key)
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
  if (!in) throw UsageError("cannot read script '" + o.script + "'");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = ParseKeyScript(text.str(), error);
  if (!script) throw UsageError(error);
  std::error_code made;
  std::filesystem::create_directories(o.outDir, made);
  if (made)
    throw std::runtime_error("cannot make --out folder " + o.outDir + ": " + made.message());
  HeadlessHost headless(*script, HeadlessSettings(o));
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

int RunWindow(const Options& o) {
  std::string settingsPath = SettingsPath(), warning;
  Settings saved = LoadSettings(settingsPath, warning);
  if (!warning.empty()) std::cerr << "keno: " << warning << "\n";
  std::string error;
  std::unique_ptr<SdlWindow> window =
      MakeSdlHost(error, o.machine, SettingsForRun(saved, o.window));
  if (!window) {
    std::cerr << "keno: no display available (" << error
              << "); to play without a window run: keno --headless --script FILE\n";
    return EXIT_ERROR;
  }
  Settings atStart = window->Kept();
  EndReason reason;
  {
    ScopedHost scope(*window);
    reason = Play();
    if (reason == EndReason::WindowClosed) {
      // Closing is quitting. The window has gone, so a step that would wait for the player
      // (an error prompt) ends this too; the files it leaves are whole either way.
      try {
        QuitProgram(QuitFrom::Outside);
      } catch (const ProgramEnded&) {
      }
    }
  }
  Settings keep = SettingsToKeep(saved, atStart, window->Kept());
  if (!settingsPath.empty() && (keep != saved || !warning.empty() || !FileExists(settingsPath)) &&
      !SaveSettings(settingsPath, keep, error)) {
    std::cerr << "keno: settings not kept: " << error << "\n";
  }
  return ExitStatus(reason);
}

int Run(int argc, char** argv) {
  Options options = ParseCommandLine(argc, argv);
  switch (options.action) {
    case Action::Help:
      std::cout << UsageText();
      return EXIT_QUIT;
    case Action::Version:
      std::cout << "keno " << KENO_VERSION << "\n";
      return EXIT_QUIT;
    case Action::Play:
      break;
  }
  // Settled before anything is drawn: a save folder that cannot be used ends the run here.
  Folders folders = FindFolders(FolderFactsOf(options.dataDir, options.saveDir));
  PrepareSaveFolder(folders);
  std::string missing = MissingDataLine(folders);
  if (!missing.empty()) std::cerr << "keno: " << missing << "\n";
  SetFileFolders(folders.dataPaths, folders.save);
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
}  // namespace

// Nothing that goes wrong ends the program without a word: a bad command line gets one line
// and the pointer to --help, anything else one line and status 1.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "keno: " << e.what() << "\n";
    if (e.hint) std::cerr << "Try 'keno --help'.\n";
    return EXIT_USAGE;
  } catch (const std::exception& e) {
    std::cerr << "keno: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "keno: stopped by an unexpected error\n";
  }
  return EXIT_ERROR;
}
