// What a run does besides playing: the game history, the recording, and a replay's check of
// every draw against its recording.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"
#include "history/history_file.h"
#include "replay/recording_format.h"
#include "replay/recording_host.h"

// A replay whose game came out differently from the recording.
struct ReplayDiverged : std::runtime_error {
  // played: the game drew other numbers; else the run ended before it.
  explicit ReplayDiverged(int64_t g, bool wasPlayed = true)
      : std::runtime_error("replay diverged at game " + std::to_string(g)),
        game(g),
        played(wasPlayed) {}
  int64_t game;
  bool played;
};

// A key script as read from its file: the keys, and when it is a recording, its start and draws.
struct ScriptFile {
  KeyScript script;
  std::optional<RecordingStart> start;
  std::vector<Draw> draws;
  int64_t closeInWait = 0;
};
// Throws UsageError for a file that cannot be read or does not parse.
ScriptFile ReadScriptFile(const std::string& path);
// The recording's start date and time, where the command line did not give its own.
void TakeRecordedStart(const ScriptFile& file, MachineOverrides& machine);
// The live host's start as a recording's header states it: whole microseconds.
CivilTime RecordedStart(CivilTime live);

// The player's own history in the save folder (empty: the current folder).
std::string OwnHistoryPath(const std::string& saveFolder);
// The history a window run keeps: --history's file when given, else the player's own unless
// the settings turn it off (then none: empty).
std::string WindowHistoryPath(const std::string& option, bool keepHistory,
                              const std::string& saveFolder);

class SessionExtras {
 public:
  // Each part is optional: an empty history path, no recorder, no draws to check.
  SessionExtras(const std::string& historyPath, RecordingHost* recorder,
                std::vector<Draw> expected);
  ~SessionExtras();
  SessionExtras(const SessionExtras&) = delete;
  SessionExtras& operator=(const SessionExtras&) = delete;
  // When the run has ended: throws ReplayDiverged when recorded games were never played.
  void CheckAllPlayed() const;

 private:
  void Played(const PlayedGame& game);

  std::unique_ptr<HistoryFile> history_;
  RecordingHost* recorder_;
  std::vector<Draw> expected_;
  int64_t games_ = 0;
};
