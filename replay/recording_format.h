// The text of a session recording: a key script with a header comment that gives the format
// and the moment the session started, and a comment after each game with its draw.
//
//   // keno recording 1, started 2026-01-15 12:00:00.000000
//   wait:0.812345 ENTER
//   ...
//   // game 1 drawn: 17 4 80 ...
//   // window closed in wait 1234       (only when the window was closed)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/host.h"

constexpr int RECORDING_VERSION = 1;

// "HH:MM:SS.ffffff", to the nearest microsecond (at most 23:59:59.999999).
std::string TimeOfDayText(double secondsSinceMidnight);
std::string RecordingHeader(const CivilTime& start);

// What a recording's first line says; nullopt when the text does not start with a header.
struct RecordingStart {
  int version = 0;
  std::string date;  // YYYY-MM-DD
  std::string time;  // HH:MM:SS.ffffff
};
std::optional<RecordingStart> ReadRecordingHeader(const std::string& text);

// The last line of a session whose window was closed (or that was told to stop) during the
// program's Nth wait: "// window closed in wait N".
std::string ClosedComment(int64_t wait);
// N from that line; 0 when the recording has none.
int64_t ClosedInWait(const std::string& text);

using Draw = std::array<int, DRAW_SIZE>;
std::string DrawComment(int64_t game, const Draw& draw);
// The recorded draws in game order (game 1 first). A draw line that does not read as one is
// reported through error with its line number.
std::optional<std::vector<Draw>> ReadRecordedDraws(const std::string& text, std::string& error);
// The draw of the game in the game state.
Draw CurrentDraw();
