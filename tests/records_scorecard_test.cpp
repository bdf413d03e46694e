// The scorecard file: the record line, the one-pass ranking, the damaged files, and the
// rewrite that must never lose the kept runs, whatever the disk does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/file_faults.h"
#include "platform/video_modes.h"
#include "records/scorecard_file.h"
#include "records/statistics.h"
#include "tests/records_support.h"
#include "tests/test_support.h"

namespace {
const std::string SEP(1, FIELD_SEPARATOR);
const std::string PLACEHOLDER =
    " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP;

// A record line as the game writes it.
std::string Record(int64_t won, const std::string& date = "Mar 02, 2024", int64_t games = 3) {
  return " " + std::to_string(won) + SEP + " " + std::to_string(games) + SEP + " 9" + SEP + " 2" +
         SEP + " 15" + SEP + date;
}

std::string FileOf(const std::vector<std::string>& lines, int placeholders = 0) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  for (int i = 0; i < placeholders; ++i) text += PLACEHOLDER + "\r\n";
  return text;
}

// The error line at the bottom of the screen at each wait for a key.
struct WatchedQuit : WatchingHost {
  std::vector<std::string> errorLines;
  explicit WatchedQuit(const std::string& keys) : WatchingHost(keys) {
    onKeyWait = [this] { errorLines.push_back(CellsAt(0, 440, 31, 12)); };
  }
};

void PlayedRun(int64_t won) {
  gs.totalWon = won;
  gs.gamesPlayed = 12;
  gs.totalPicks = 54;
  gs.totalHits = 9;
  gs.totalBet = 60;
}

struct ScorecardTest : ::testing::Test {
  GameFolder folder{false};
  void TearDown() override { ClearFileFaults(); }
  std::string OnDisk() const { return folder.Read(SCORECARD_FILE); }
};

TEST_F(ScorecardTest, RecordLineAndFirstQuitWithoutAFile) {
  for (int64_t won : {150L, 0L}) {
    folder.Remove(SCORECARD_FILE);
    VirtualMachine vm;  // starts on 15 January 2026
    PlayedRun(won);
    AppendScorecardRecord(gs);
    const std::string line = " " + std::to_string(won) + SEP + " 12" + SEP + " 54" + SEP + " 9" +
                             SEP + " 60" + SEP + "Jan 15, 2026";
    EXPECT_EQ(gs.recordDateText, "Jan 15, 2026");
    EXPECT_EQ(OnDisk(), FileOf({}, 20) + line + "\r\n");
    ScorecardLines lines;
    LoadScorecard(lines);
    // A run that won nothing never displaces a placeholder.
    EXPECT_EQ(OnDisk(), won ? FileOf({line}, 19) : FileOf({}, 20));
    EXPECT_EQ(lines[1], won ? line : PLACEHOLDER);
    EXPECT_EQ(lines[20], PLACEHOLDER);
  }
}

// The whole program: a game, the statistics screen, and ESC. The quit records the run and
// removes the screen-save file.
TEST_F(ScorecardTest, QuitAfterAGameRecordsTheRun) {
  GameFolder game;  // with the data files
  // Two spots and one hit with 3 coins: the run won 3 dollars.
  VirtualMachine vm("ENTER 3 SPACE RIGHT SPACE ENTER F3 x ESC x");
  RunWholeGame(vm);
  EXPECT_EQ(game.Read(SCORECARD_FILE), FileOf({" 3" + SEP + " 1" + SEP + " 2" + SEP + " 1" + SEP +
                                               " 3" + SEP + "Jan 15, 2026"},
                                              19));
  EXPECT_FALSE(game.Exists(SCREEN_SAVE_FILE));
}

TEST_F(ScorecardTest, OnePassRanking) {
  struct Case {
    const char* what;
    std::vector<std::string> kept;  // followed by placeholders up to 20 lines
    std::string added;
    std::vector<std::string> expected;
  };
  const std::string a = Record(4, "A"), b = Record(4, "B"), c = Record(4, "C");
  std::vector<std::string> full;
  for (int k = 20; k >= 1; --k) full.push_back(Record(k * 10));
  std::vector<std::string> fullWithNew = full;
  fullWithNew.insert(fullWithNew.begin() + 5, Record(155));
  fullWithNew.pop_back();
  const Case cases[] = {
      {"equal keys change order",
       {Record(10), a, b, c},
       Record(5),
       {Record(10), Record(5), b, c, a}},
      {"new best", {Record(10), Record(7)}, Record(99), {Record(99), Record(10), Record(7)}},
      {"equal to the last kept is dropped", full, Record(10, "new"), full},
      {"below the last kept is dropped", full, Record(3), full},
      {"in the middle of a full file", full, Record(155), fullWithNew},
      {"won nothing keeps the placeholders", {Record(10)}, Record(0), {Record(10)}},
  };
  for (const Case& t : cases) {
    ScorecardLines lines;
    lines.fill("");
    for (size_t i = 0; i < 20; ++i) lines[i + 1] = i < t.kept.size() ? t.kept[i] : PLACEHOLDER;
    lines[21] = t.added;
    RankScorecard(lines);
    EXPECT_EQ(OnDisk(), FileOf(t.expected, 20 - static_cast<int>(t.expected.size()))) << t.what;
  }
}

TEST_F(ScorecardTest, SplitLine) {
  ScorecardFields r = SplitScorecardLine(" 150" + SEP + " 12" + SEP + " 54" + SEP + " 9" + SEP +
                                         " 60" + SEP + "Dec 25, 2001");
  EXPECT_EQ(r.cashWins, "150");
  EXPECT_EQ(r.games, "12");
  EXPECT_EQ(r.picks, "54");
  EXPECT_EQ(r.hits, "9");
  EXPECT_EQ(r.cashBets, "60");
  EXPECT_EQ(r.date, "Dec 25, 2001");
  ScorecardFields p = SplitScorecardLine(PLACEHOLDER);
  EXPECT_EQ(p.games, "0");
  EXPECT_EQ(p.date, "0" + SEP);
  try {
    SplitScorecardLine(" 1" + SEP + " 2" + SEP + " 3" + SEP + " 4");
    ADD_FAILURE() << "a line with four separators was split";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 5);
  }
}

// A file cut short: each missing line is a file error the player can go on from; the
// missing lines have no key, so the ranking then ends the program with error 5. The file on
// disk is left as it was.
TEST_F(ScorecardTest, ShortFileReportsEachMissingLineAndKeepsTheFile) {
  folder.Write(SCORECARD_FILE, FileOf({Record(30), Record(20)}, 8));
  WatchedQuit quit("a b c d e f g h i j k");  // 10 missing lines, then the key of error 5
  PlayedRun(25);
  EXPECT_TRUE(quit.Ends([] {
    AppendScorecardRecord(gs);
    ScorecardLines lines;
    LoadScorecard(lines);
  }));
  EXPECT_EQ(OnDisk(), FileOf({Record(30), Record(20)}, 8) + " 25" + SEP + " 12" + SEP + " 54" +
                          SEP + " 9" + SEP + " 60" + SEP + "Jan 15, 2026\r\n");
  ASSERT_EQ(quit.errorLines.size(), 11u);
  EXPECT_EQ(quit.errorLines[0], "ERROR: Corrupt File, Missing Fi");
  EXPECT_EQ(quit.errorLines[9], "ERROR: Corrupt File, Missing Fi");
  EXPECT_EQ(quit.errorLines[10], "ERROR: Run Time Error Number  5");
}

TEST_F(ScorecardTest, LineWithoutSeparatorEndsWithError5AndLeavesTheFile) {
  for (const std::string& bad : {std::string("garbage"), std::string()}) {
    std::vector<std::string> kept = {Record(30), Record(20), bad};
    folder.Write(SCORECARD_FILE, FileOf(kept, 17) + Record(10) + "\r\n");
    const std::string before = OnDisk();
    WatchedQuit quit("x");
    EXPECT_TRUE(quit.Ends([] {
      ScorecardLines lines;
      LoadScorecard(lines);
    }));
    EXPECT_EQ(quit.errorLines, std::vector<std::string>{"ERROR: Run Time Error Number  5"});
    EXPECT_EQ(OnDisk(), before);
  }
}

// Lines after the 21st come from quits stopped before their rewrite: they are ranked too. Text
// there that is no record (a blank line at the end) is left out.
TEST_F(ScorecardTest, LinesAfterThe21stAreRankedToo) {
  folder.Write(SCORECARD_FILE, FileOf({Record(50), Record(40)}, 18) + Record(45, "stray") +
                                   "\r\n\r\n" + Record(60, "latest") + "\r\n\r\n");
  VirtualMachine vm;
  ScorecardLines lines;
  LoadScorecard(lines);
  EXPECT_EQ(OnDisk(),
            FileOf({Record(60, "latest"), Record(50), Record(45, "stray"), Record(40)}, 16));
}

// Every file step of a quit (create, append, rewrite) stopped dead in turn: the file on disk
// is always one of the whole states a quit goes through, never a mixture or empty.
TEST_F(ScorecardTest, StopAtEveryStepLeavesAWholeFile) {
  const std::string old = FileOf({Record(50), Record(10)}, 18);
  const std::string appended =
      old + " 25" + SEP + " 12" + SEP + " 54" + SEP + " 9" + SEP + " 60" + SEP + "Jan 15, 2026\r\n";
  const std::string ranked =
      FileOf({Record(50),
              " 25" + SEP + " 12" + SEP + " 54" + SEP + " 9" + SEP + " 60" + SEP + "Jan 15, 2026",
              Record(10)},
             17);
  const std::set<std::string> whole = {old, appended, ranked};
  int steps = 0;
  for (int stop = 1;; ++stop) {
    folder.Write(SCORECARD_FILE, old);
    VirtualMachine vm;
    PlayedRun(25);
    ClearFileFaults();
    StopAtFileStep(stop);
    bool stopped = false;
    try {
      AppendScorecardRecord(gs);
      ScorecardLines lines;
      LoadScorecard(lines);
    } catch (const SimulatedStop&) {
      stopped = true;
    }
    EXPECT_TRUE(whole.count(OnDisk())) << "stopped at step " << stop;
    if (!stopped) {
      EXPECT_EQ(OnDisk(), ranked);
      steps = stop - 1;
      break;
    }
  }
  EXPECT_GE(steps, 10);  // reads, the append's copy and the rewrite were all stopped in turn
}

TEST_F(ScorecardTest, FullDiskIsRetriedAfterAKey) {
  folder.Write(SCORECARD_FILE, FileOf({Record(50)}, 19));
  VirtualMachine vm("a");
  PlayedRun(70);
  FailNthFileCall(FileCall::Write, 1, ENOSPC);
  auto outcome = vm.Run([] {
    AppendScorecardRecord(gs);
    ScorecardLines lines;
    LoadScorecard(lines);
  });
  EXPECT_TRUE(outcome.returned);
  EXPECT_EQ(errorHandler.errorClass, 2);
  EXPECT_EQ(OnDisk().substr(0, 4), " 70" + SEP);
}

TEST_F(ScorecardTest, ReadOnlyPlaceAndFullDiskKeepTheOldFileWhenThePlayerGivesUp) {
  const std::string old = FileOf({Record(50)}, 19);
  for (bool readOnly : {true, false}) {
    folder.Write(SCORECARD_FILE, old);
    VirtualMachine vm("x y ESC");  // two retries, then the player ends the program
    PlayedRun(70);
    ClearFileFaults();
    if (readOnly) {
      SetReadOnlyPlace(true);
    } else {
      SetDiskSpace(300);  // room for a part of the copy only
    }
    auto outcome = vm.Run([] { AppendScorecardRecord(gs); });
    EXPECT_EQ(outcome.reason, EndReason::Error);
    EXPECT_EQ(errorHandler.errorClass, 2);
    EXPECT_EQ(OnDisk(), old);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
  }
}

// A scorecard kept elsewhere through a link: the record lands in the file the link names, next
// to it, and the link stays a link.
TEST_F(ScorecardTest, ALinkedScorecardIsUpdatedWhereItLies) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links are POSIX's";
#endif
  std::filesystem::create_directory("kept");
  folder.Write("kept/SCORES", FileOf({Record(50)}, 19));
  std::filesystem::create_symlink("kept/SCORES", SCORECARD_FILE);
  VirtualMachine vm;
  PlayedRun(70);
  AppendScorecardRecord(gs);
  ScorecardLines lines;
  LoadScorecard(lines);
  EXPECT_TRUE(std::filesystem::is_symlink(SCORECARD_FILE));
  EXPECT_EQ(folder.Read("kept/SCORES"), FileOf({lines[1], Record(50)}, 18));
  EXPECT_EQ(lines[1].substr(0, 4), " 70" + SEP);
}
}  // namespace
