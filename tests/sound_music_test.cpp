#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sound/music_parser.h"

namespace {

struct Heard {
  int frequency, units;
  bool operator==(const Heard&) const = default;
};

struct Reading {
  std::vector<Heard> heard;
  int error = 0;
  MusicState state;
};

// Reads a macro from the given state with a table of working strings.
Reading Read(const std::string& macro, MusicState state = {},
             std::map<std::string, std::string> strings = {}) {
  Reading r;
  MusicSink sink{[&r](int f, int u) { r.heard.push_back({f, u}); }, {}};
  MusicStrings lookup = [&strings](const std::string& name) { return strings[name]; };
  r.error = ReadMusic(macro, state, lookup, sink);
  r.state = state;
  return r;
}

TEST(SoundMusicTest, NoteLengthsInUnitsOfA400thSecond) {
  struct Case {
    int tempo, length, dots, units;
  } cases[] = {
      {120, 4, 0, 200},                    // a quarter at 120 is half a second
      {120, 64, 0, 12}, {120, 64, 1, 18},  // dotted sixty-fourth: 12 + 6
      {120, 64, 2, 21}, {120, 16, 0, 50}, {240, 64, 0, 6},
      {255, 64, 0, 5},  {32, 1, 0, 3000}, {120, 4, 3, 375},  // 200 + 100 + 50 + 25
      {255, 64, 9, 8},                                       // 5 + 2 + 1, then the additions are 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoteUnits(c.tempo, c.length, c.dots), c.units)
        << "T" << c.tempo << " L" << c.length << " dots " << c.dots;
  }
}

TEST(SoundMusicTest, PitchTableRoundsHalvesUp) {
  struct Case {
    int octave, semitone, hz;
  } cases[] = {
      {2, 9, 440}, {4, 9, 1760}, {0, 0, 65},   {6, 11, 7902}, {3, 11, 988},  // 987.75
      {3, 6, 740}, {4, 4, 1319}, {4, 7, 1568}, {0, 5, 87},    {1, 1, 139},   // 138.59
      {0, 3, 78},  {5, 0, 2093},                                             // 2093 exactly
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoteFrequency(c.octave, c.semitone), c.hz) << c.octave << "/" << c.semitone;
  }
}

TEST(SoundMusicTest, ArticulationSplitsANoteIntoSoundAndSilence) {
  EXPECT_EQ(Read("MN T120 L4 O2 A").heard, (std::vector<Heard>{{440, 175}, {0, 25}}));
  EXPECT_EQ(Read("MS T120 L4 O2 A").heard, (std::vector<Heard>{{440, 150}, {0, 50}}));
  EXPECT_EQ(Read("ML T120 L4 O2 A").heard, (std::vector<Heard>{{440, 200}}));
  // A dotted sixty-fourth staccato: 13 units sounding, 4 silent.
  EXPECT_EQ(Read("T120L64MSO2E.").heard, (std::vector<Heard>{{330, 13}, {0, 4}}));
  // One unit normal still sounds for one unit, and has no silence.
  EXPECT_EQ(Read("T255 L64 MN A..").heard.size(), 2u);
  // Rests are silent for their whole length whatever the articulation.
  EXPECT_EQ(Read("MS T120 P4.").heard, (std::vector<Heard>{{0, 300}}));
  EXPECT_EQ(Read("T120 L8 N0").heard, (std::vector<Heard>{{0, 100}}));
  EXPECT_TRUE(Read("P0").heard.empty());
}

TEST(SoundMusicTest, NotesSharpsFlatsAndNumbers) {
  auto r = Read("ML T120 L4 O2 A A# A+ B- C64 N34 N1 N84 C-- ", {}, {});
  // "C--": a flat on C is refused after the notes before it were heard.
  EXPECT_EQ(r.error, 5);
  std::vector<Heard> want = {{440, 200}, {466, 200}, {466, 200}, {466, 200},
                             {262, 12},  {440, 200}, {65, 200},  {7902, 200}};
  EXPECT_EQ(r.heard, want);
}

TEST(SoundMusicTest, OctaveStepsStopAtTheEnds) {
  EXPECT_EQ(Read("O0 < < C").state.octave, 0);
  EXPECT_EQ(Read("O0 < C", {}).heard[0].frequency, 65);
  EXPECT_EQ(Read("O6 >> C").state.octave, 6);
  EXPECT_EQ(Read("O6 > ML B").heard[0].frequency, 7902);
  EXPECT_EQ(Read("O3 > > <").state.octave, 4);
}

TEST(SoundMusicTest, LowerCaseAndBlanksReadAsTheCommands) {
  Reading lower = Read("t200 l8\tml o3 c d#. p16 n13", {}, {});
  Reading upper = Read("T200L8MLO3CD#.P16N13", {}, {});
  EXPECT_EQ(lower.error, 0);
  EXPECT_EQ(lower.heard, upper.heard);
  EXPECT_EQ(lower.state.articulation, Articulation::Legato);
  EXPECT_EQ(lower.state.tempo, 200);
  EXPECT_EQ(lower.state.length, 8);
}

TEST(SoundMusicTest, SettingsCarryOverAndFaultsKeepWhatCameBefore) {
  MusicState state;
  EXPECT_EQ(ReadMusic("T60 L2 O1 MS MB", state, {}, {}), 0);
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.length, 2);
  EXPECT_EQ(state.octave, 1);
  EXPECT_EQ(state.articulation, Articulation::Staccato);
  EXPECT_FALSE(state.foreground);
  EXPECT_EQ(ReadMusic("O5 T999", state, {}, {}), 5);
  EXPECT_EQ(state.octave, 5);
  EXPECT_EQ(state.tempo, 60);
}

TEST(SoundMusicTest, RefusesBadCommandsAndArguments) {
  const char* bad[] = {
      "H",   "T31", "T256", "T",   "L0",    "L65",     "O7", "O",  "N85", "N", "P65",
      "P",   "A0",  "A65",  "B#",  "E+",    "C-",      "F-", "MX", "M",   "!", "T000120",
      "L4;", "X",   "X1$;", "XA$", "XA$ C", "T 120 0", "=",  "A,", "Z",
  };
  for (const char* macro : bad) EXPECT_EQ(Read(macro).error, 5) << macro;
  // Five digits are the most a number has.
  EXPECT_EQ(Read("T00120").error, 0);
}

TEST(SoundMusicTest, SubstringsPlayInPlace) {
  std::map<std::string, std::string> strings = {{"TUNE$", "O2 A"}, {"OUTER$", "C XTUNE$; D"}};
  Reading r = Read("ML T120 L4 O3 Xouter$; E", {}, strings);
  EXPECT_EQ(r.error, 0);
  std::vector<Heard> want = {{523, 200}, {440, 200}, {294, 200}, {330, 200}};
  EXPECT_EQ(r.heard, want);
  // An unset string plays nothing; a number cannot be played.
  EXPECT_EQ(Read("XNEVER$;").error, 0);
  EXPECT_EQ(Read("XCOUNT;").error, 13);
  // A string that calls itself runs out of string positions.
  EXPECT_EQ(Read("XLOOP$;", {}, {{"LOOP$", "A XLOOP$;"}}).error, 7);
  EXPECT_EQ(Read("XLOOP$;", {}, {{"LOOP$", "A XLOOP$;"}}).heard.size(), 2u * MUSIC_NESTING_LIMIT);
}

}  // namespace
