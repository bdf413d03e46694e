// The music macro language, read without playing: the reader turns a macro string into timed
// notes and rests and hands each to a sink, so the queue, the tests and the fuzzer share it.
#pragma once

#include <functional>
#include <string>

enum class Articulation { Normal, Legato, Staccato };

// The player's settings; they carry over from one macro string to the next.
struct MusicState {
  int tempo = 120;  // quarter notes per minute, 32..255
  int length = 4;   // default note length, 1..64
  int octave = 4;   // 0..6
  Articulation articulation = Articulation::Normal;
  bool foreground = true;
};

// Durations are counted in units of 1/400 s.
constexpr int MUSIC_UNITS_PER_SECOND = 400;
constexpr int HIGHEST_OCTAVE = 6;
// Substring calls ("X") may nest this deep; deeper is "Out of memory".
constexpr int MUSIC_NESTING_LIMIT = 8;

// "X" NAME ";" plays a working string in place. A NAME is a letter and then letters and
// digits, taken in upper case; with a "$" at its end it names a string, without one a number
// (which "X" refuses). The lookup gives a string's text ("" for one never set).
using MusicStrings = std::function<std::string(const std::string& name)>;

struct MusicSink {
  // A tone (frequency > 0) or a silence (frequency 0) of units / 400 s.
  std::function<void(int frequency, int units)> sound;
  // The playing mode changed (MF / MB).
  std::function<void(bool foreground)> mode;
};

// Frequency in Hz of semitone 0..11 (C = 0) of octave 0..6.
int NoteFrequency(int octave, int semitone);
// Length in units of a note of length 1..64 at the tempo, with its dots.
int NoteUnits(int tempo, int length, int dots);

// Reads the macro string, updating state and calling the sink in order. Returns 0, or the
// error number that stopped it (5 bad command or argument, 7 nested too deep, 13 not a
// string); what came before the fault has been passed to the sink and stays in the state.
int ReadMusic(const std::string& macro, MusicState& state, const MusicStrings& strings,
              const MusicSink& sink);
