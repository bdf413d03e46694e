// Reads the command line, makes a host (the window or the headless runner), runs the game and
// turns the way it ended into the exit status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/folders.h"
#include "app/narration_outputs.h"
#include "app/options.h"
#include "app/session.h"
#include "app/throwaway_folder.h"
#include "game/game_state.h"
#include "game/main_loop.h"
#include "game/odds.h"
#include "game/quit.h"
#include "headless/headless_host.h"
#include "headless/key_script.h"
#include "history/history_file.h"
#include "history/history_report.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system.h"
#include "replay/paced_replay_host.h"
#include "replay/recording_host.h"
#include "sound/effects.h"
#include "window/program_entry.h"
#include "window/sdl_host.h"
#include "window/settings_file.h"

namespace {
// The page keno --report writes into the save folder.
constexpr char REPORT_FILE_NAME[] = "history-report.html";
constexpr int EXIT_QUIT = 0, EXIT_ERROR = 1, EXIT_USAGE = 2, EXIT_SCRIPT_END = 3, EXIT_DIVERGED = 4;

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

// A message as it may go to a terminal: a control byte of a value the player typed (an escape
// sequence, say) is shown as \xNN rather than sent to the terminal to act on.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// An output that is there but is no regular file (a named pipe, a device, a folder) would hold
// the run up or take what is written nowhere; it is refused before anything starts, as an input
// of that kind is.
void RefuseOddOutput(const char* option, const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(FsPath(path), error);
  if (path.empty() || error || !std::filesystem::exists(status) ||
      std::filesystem::is_regular_file(status)) {
    return;
  }
  throw UsageError(std::string(option) + " " + path + ": not a regular file", false);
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
  std::ofstream f(FsPath(path), std::ios::binary);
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

// Closing the window is quitting. A failure on the way out cannot be shown to a player who has
// gone, so it is said here and the run ends as an error rather than as a clean quit.
EndReason QuitAsClosed() {
  if (QuitAfterClose()) return EndReason::WindowClosed;
  const char* kind = errorHandler.errorClass == 1   ? "a damaged or missing file"
                     : errorHandler.errorClass == 2 ? "a disk problem"
                                                    : "an error of the program";
  std::cerr << "keno: quitting after the window closed stopped at run-time error "
            << errorHandler.number << " (" << kind
            << "); the files are whole, but this run may be missing from the scorecard\n";
  return EndReason::Error;
}

// The one line that ends a replay: how many games, and whether every draw matched.
std::string ReplayVerdict(const ScriptFile& file, const ReplayDiverged* diverged = nullptr) {
  const int64_t games = static_cast<int64_t>(file.draws.size());
  if (diverged != nullptr) {
    return "replay differed at game " + std::to_string(diverged->game) + " of " +
           std::to_string(games) +
           (diverged->played ? ": its draw is not the recorded one\n"
                             : ": the run ended before it was played\n");
  }
  return "replayed " + std::to_string(games) + (games == 1 ? " game" : " games") +
         ": every draw matched the recording\n";
}

// The headless runner's settings for a script file: a recording of a closed window closes it
// at the same moment.
HeadlessOptions ScriptSettings(const Options& o, const ScriptFile& file) {
  HeadlessOptions settings = HeadlessSettings(o);
  settings.closeInWait = file.closeInWait;
  return settings;
}

int RunHeadless(Options o, ScriptFile file) {
  TakeRecordedStart(file, o.machine);
  std::error_code made;
  std::filesystem::create_directories(FsPath(o.outDir), made);
  if (made)
    throw std::runtime_error("cannot make --out folder " + o.outDir + ": " + made.message());
  HeadlessHost headless(file.script, ScriptSettings(o, file));
  // The tones are written as they come; without a file to write them to they are not kept.
  std::string unwritten;
  if (!headless.Sound().StreamTo(o.soundLog, o.wav, unwritten)) {
    std::cerr << "keno: cannot write " << unwritten << "\n";
    return EXIT_ERROR;
  }
  NarrationOutputs narration;
  if (!o.narrate.empty() && !narration.WriteTo(o.narrate, unwritten)) {
    std::cerr << "keno: " << unwritten << "\n";
    return EXIT_ERROR;
  }
  std::unique_ptr<RecordingHost> recorder;
  if (!o.record.empty()) {
    recorder = std::make_unique<RecordingHost>(headless, RecordedStart(headless.StartTime()),
                                               o.record, true);
  }
  ScopedHost scope(recorder ? static_cast<Host&>(*recorder) : headless);
  SessionExtras extras(o.history, recorder.get(), file.draws);
  narration.Start();
  EndReason reason = EndReason::Quit;
  int status = EXIT_QUIT;
  try {
    reason = Play();
    // The recorded window was closed here: the window's quit path follows.
    if (reason == EndReason::WindowClosed) reason = QuitAsClosed();
    headless.FinishShots();
    status = ExitStatus(reason);
    extras.CheckAllPlayed();
    if (file.start) std::cout << ReplayVerdict(file) << std::flush;
  } catch (const ReplayDiverged& d) {
    std::cerr << "keno: " << ReplayVerdict(file, &d);
    status = EXIT_DIVERGED;
  } catch (const std::exception& e) {
    std::cerr << "keno: " << e.what() << "\n";
    return EXIT_ERROR;
  }
  if (!o.state.empty() && !WriteState(o.state, reason)) {
    std::cerr << "keno: cannot write " << o.state << "\n";
    status = EXIT_ERROR;
  }
  if (!headless.Sound().Finish(unwritten)) {
    std::cerr << "keno: cannot write " << unwritten << "\n";
    status = EXIT_ERROR;
  }
  return status;
}

// The window as the settings and the options make it; nullptr, after saying why, when there is
// no display.
std::unique_ptr<SdlWindow> OpenWindow(const Options& o, const Settings& saved,
                                      const std::string& title = "") {
  std::string error;
  WindowSettings settings = SettingsForRun(saved, o.window);
  settings.title = title;
  std::unique_ptr<SdlWindow> window = MakeSdlHost(error, o.machine, settings);
  if (!window) {
    std::cerr << "keno: no display available (" << error
              << "); to play without a window run: keno --headless --script FILE\n";
  }
  return window;
}

// The window's narration: the text file of --narrate, the speech of --speak or of the settings.
bool OpenNarration(const Options& o, const Settings& saved, NarrationOutputs& narration) {
  std::string error;
  if (!o.narrate.empty() && !narration.WriteTo(o.narrate, error)) {
    std::cerr << "keno: " << error << "\n";
    return false;
  }
  if (o.speak || saved.speak) narration.Speak();
  return true;
}

// A recording shown in the window (into a throwaway save folder, see Run).
int RunWindowReplay(Options o, const Settings& saved) {
  ScriptFile file = ReadScriptFile(o.replay);
  TakeRecordedStart(file, o.machine);
  NarrationOutputs narration;
  if (!OpenNarration(o, saved, narration)) return EXIT_ERROR;
  const size_t games = file.draws.size();
  std::unique_ptr<SdlWindow> window =
      OpenWindow(o, saved,
                 std::string(WINDOW_TITLE) + " - Replay of " + std::to_string(games) +
                     (games == 1 ? " game" : " games"));
  if (!window) return EXIT_ERROR;
  HeadlessHost replay(file.script, ScriptSettings(o, file));
  PacedReplayHost paced(replay, *window);
  ScopedHost scope(paced);
  SessionExtras extras("", nullptr, file.draws);
  narration.Start();
  try {
    const EndReason reason = Play();
    if (reason == EndReason::WindowClosed) return EXIT_QUIT;
    extras.CheckAllPlayed();
    return reason == EndReason::ScriptEnd ? EXIT_QUIT : ExitStatus(reason);
  } catch (const ReplayDiverged& d) {
    std::cerr << "keno: " << d.what() << "\n";
    return EXIT_DIVERGED;
  }
}

int RunWindow(const Options& o, const std::string& saveFolder) {
  std::string settingsPath = SettingsPath(), warning, error;
  Settings saved = LoadSettings(settingsPath, warning);
  if (!warning.empty()) std::cerr << "keno: " << warning << "\n";
  if (!o.replay.empty()) return RunWindowReplay(o, saved);
  NarrationOutputs narration;
  if (!OpenNarration(o, saved, narration)) return EXIT_ERROR;
  std::unique_ptr<SdlWindow> window = OpenWindow(o, saved);
  if (!window) return EXIT_ERROR;
  Settings atStart = window->Kept();
  EndReason reason;
  {
    std::unique_ptr<RecordingHost> recorder;
    if (!o.record.empty()) {
      recorder = std::make_unique<RecordingHost>(*window, RecordedStart(window->StartTime()),
                                                 o.record, false);
    }
    ScopedHost scope(recorder ? static_cast<Host&>(*recorder) : *window);
    SessionExtras extras(WindowHistoryPath(o.history, saved.keepHistory, saveFolder),
                         recorder.get(), {});
    narration.Start();
    reason = Play();
    if (reason == EndReason::WindowClosed) reason = QuitAsClosed();
  }
  Settings keep = SettingsToKeep(saved, atStart, window->Kept());
  if (!settingsPath.empty() && (keep != saved || !warning.empty() || !FileExists(settingsPath)) &&
      !SaveSettings(settingsPath, keep, error)) {
    std::cerr << "keno: settings not kept: " << error << "\n";
  }
  return ExitStatus(reason);
}

// keno --report HISTORY OUT.html, or with neither: the player's own history (with the older
// part it rotated into) into the save folder, and the page's path said.
int Report(const Options& o) {
  if (!o.reportHistory.empty()) {
    WriteHistoryReport({{o.reportHistory, false}}, o.reportPage);
    return EXIT_QUIT;
  }
  const Folders folders = FindFolders(FolderFactsOf(o.dataDir, o.saveDir));
  PrepareSaveFolder(folders);
  const std::string history = OwnHistoryPath(folders.save);
  const std::string page =
      (folders.save.empty() ? std::string() : folders.save + "/") + REPORT_FILE_NAME;
  WriteHistoryReport({{OlderHistoryPath(history), true}, {history, true}}, page);
  std::error_code error;
  const std::filesystem::path shown = std::filesystem::absolute(page, error);
  std::cout << (error ? page : shown.lexically_normal().string()) << "\n";
  return EXIT_QUIT;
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
    case Action::Odds:
      std::cout << (options.oddsCsv ? OddsCsv() : OddsText());
      return EXIT_QUIT;
    case Action::Report:
      return Report(options);
    case Action::Play:
      break;
  }
  RefuseOddOutput("--record", options.record);
  RefuseOddOutput("--history", options.history);
  // Settled before anything is drawn: a save folder that cannot be used ends the run here.
  Folders folders = FindFolders(FolderFactsOf(options.dataDir, options.saveDir));
  std::optional<ScriptFile> script;
  if (options.headless) script = ReadScriptFile(options.script);
  // A recording played back (in the window, or headless) writes its scorecard and screen-save
  // file into a folder that goes away afterwards, never into the player's, unless --save-dir
  // names one.
  const bool replaying = !options.replay.empty() || (script && script->start);
  std::optional<ThrowawayFolder> throwaway;
  if (replaying && options.saveDir.empty()) folders.save = throwaway.emplace().Path();
  PrepareSaveFolder(folders);
  if (!folders.saveNote.empty()) std::cerr << "keno: " << Printable(folders.saveNote) << "\n";
  std::string missing = MissingDataLine(folders);
  if (!missing.empty()) std::cerr << "keno: " << missing << "\n";
  SetFileFolders(folders.dataPaths, folders.save);
  return options.headless ? RunHeadless(options, std::move(*script))
                          : RunWindow(options, folders.save);
}
}  // namespace

// Nothing that goes wrong ends the program without a word: a bad command line gets one line
// and the pointer to --help, anything else one line and status 1.
int main(int argc, char** argv) {
  UseStartingConsole();
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "keno: " << Printable(e.what()) << "\n";
    if (e.hint) std::cerr << "Try 'keno --help'.\n";
    return EXIT_USAGE;
  } catch (const std::exception& e) {
    std::cerr << "keno: " << Printable(e.what()) << "\n";
  } catch (...) {
    std::cerr << "keno: stopped by an unexpected error\n";
  }
  return EXIT_ERROR;
}
