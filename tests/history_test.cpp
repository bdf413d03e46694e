// The player's history: appending whole lines only (a torn line cut, a full disk undone, two
// copies at once, rotation at the cap), which history a window keeps, and the report read from
// it: its page for a fixed history, and bad or hostile histories and page names.
#include <gtest/gtest.h>

#include <cstdint>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/session.h"
#include "history/history_file.h"
#include "history/history_report.h"
#include "platform/file_faults.h"
#include "tests/test_support.h"
#include "tools/lib/history_maker.h"
#include "window/settings_file.h"

namespace {

const std::string HEADER = std::string(HISTORY_HEADER) + "\r\n";

std::string Lines(int64_t games, uint32_t seed = 1) {
  return MakeHistory(games, seed).substr(HEADER.size());
}

// The line without its "\r\n".
std::string Bare(const std::string& line) {
  return line.substr(0, line.size() - 2);
}

int64_t Count(const std::string& text, const std::string& what) {
  int64_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct HistoryFileTest : ::testing::Test {
  GameFolder folder{false};
  void TearDown() override { ClearFileFaults(); }
};

TEST_F(HistoryFileTest, AppendsWholeLinesUnderOneHeader) {
  const std::string lines = Lines(3);
  HistoryFile history("h.csv");
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    ASSERT_TRUE(history.AppendLine(line.substr(0, line.size() - 1)));
  }
  EXPECT_EQ(folder.Read("h.csv"), HEADER + lines);
  // A second copy of the program, later, goes on under the same header.
  HistoryFile later("h.csv");
  const std::string more = Lines(1, 9);
  ASSERT_TRUE(later.AppendLine(Bare(more)));
  EXPECT_EQ(folder.Read("h.csv"), HEADER + lines + more);
}

TEST_F(HistoryFileTest, TornLastLineIsCutNotCompleted) {
  const std::string whole = Lines(2);
  // A stop in the middle of writing "...,0,0,20": completed, it would read as cash 2.
  const std::string torn = Bare(Lines(3).substr(whole.size()));
  folder.Write("h.csv", HEADER + whole + torn.substr(0, torn.size() - 1));
  const std::string next = Lines(1, 5);
  ASSERT_TRUE(HistoryFile("h.csv").AppendLine(Bare(next)));
  EXPECT_EQ(folder.Read("h.csv"), HEADER + whole + next);
}

TEST_F(HistoryFileTest, AppendThatCannotBeWrittenWholeIsUndone) {
  const std::string before = HEADER + Lines(2);
  folder.Write("h.csv", before);
  testing::internal::CaptureStderr();
  HistoryFile history("h.csv");
  SetDiskSpace(30);  // a part of the line fits, then the disk is full
  EXPECT_FALSE(history.AppendLine(Bare(Lines(1, 4))));
  EXPECT_EQ(folder.Read("h.csv"), before);
  ClearFileFaults();
  // The history stops at its first failure, with one warning; the game goes on.
  EXPECT_FALSE(history.AppendLine(Bare(Lines(1, 4))));
  EXPECT_EQ(folder.Read("h.csv"), before);
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "cannot write the history file h.csv"),
            1);
}

TEST_F(HistoryFileTest, RotatesAtTheCapAndNeverGrowsPastIt) {
  const size_t cap = 1000;
  const std::string lines = Lines(40);
  HistoryFile history("h.csv", cap);
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    ASSERT_TRUE(history.AppendLine(line.substr(0, line.size() - 1)));
    EXPECT_LE(folder.Read("h.csv").size(), cap);
  }
  EXPECT_EQ(OlderHistoryPath("h.csv"), "h.1.csv");
  EXPECT_EQ(OlderHistoryPath("dir.d/mine"), "dir.d/mine.1");
  const std::string older = folder.Read("h.1.csv"), newer = folder.Read("h.csv");
  ASSERT_TRUE(older.starts_with(HEADER) && newer.starts_with(HEADER));
  // The two parts end the history exactly, with whole lines.
  EXPECT_TRUE(lines.ends_with(older.substr(HEADER.size()) + newer.substr(HEADER.size())));
  EXPECT_GT(older.size(), cap - 200);
}

// Each child appends its own numbered lines; afterwards every line of each is there, whole,
// once. With a small cap the rotation runs between them too: then lines go with the older parts
// replaced, but none is torn or doubled.
// Each copy appends its own numbered lines: two processes, or on Windows, which has no fork, two
// threads with a handle of the file each, whose locks exclude each other as two processes' do.
void RunTwoCopies(size_t cap, int64_t each, const std::string& line) {
  auto copy = [&](int c) {
    HistoryFile history("h.csv", cap);
    for (int64_t i = 0; i < each; ++i) {
      if (!history.AppendLine(line + "#" + std::to_string(c) + "-" + std::to_string(i)))
        return false;
    }
    return true;
  };
#ifdef _WIN32
  bool ok[2] = {false, false};
  std::thread copies[2];
  for (int c = 0; c < 2; ++c) copies[c] = std::thread([&, c] { ok[c] = copy(c); });
  for (int c = 0; c < 2; ++c) {
    copies[c].join();
    EXPECT_TRUE(ok[c]) << c;
  }
#else
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] == 0) _exit(copy(c) ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
#endif
}

void AppendAtOnce(size_t cap, int64_t each, bool expectAll) {
  const std::string line = Bare(Lines(1));
  RunTwoCopies(cap, each, line);
  std::string all;
  for (const char* name : {"h.1.csv", "h.csv"}) {
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.empty()) continue;
    ASSERT_TRUE(text.starts_with(HEADER)) << name;
    all += text.substr(HEADER.size());
  }
  std::istringstream in(all);
  int64_t lines = 0;
  for (std::string got; std::getline(in, got); ++lines) {
    ASSERT_TRUE(got.starts_with(line + "#") && got.ends_with("\r")) << got;
    EXPECT_EQ(Count(all, got.substr(line.size()) + "\n"), 1) << got;
  }
  if (expectAll) {
    EXPECT_EQ(lines, 2 * each);
  }
}

TEST_F(HistoryFileTest, TwoCopiesAppendingAtOnceLoseAndTearNoLine) {
  AppendAtOnce(HISTORY_ROTATE_BYTES, 400, true);
}

TEST_F(HistoryFileTest, TwoCopiesRotatingAtOnceTearNoLine) {
  AppendAtOnce(4000, 400, false);
}

TEST(WindowHistory, KeptByDefaultOffBySettingChosenByOption) {
  Settings s;
  EXPECT_TRUE(s.keepHistory);
  EXPECT_EQ(WindowHistoryPath("", true, "/save"), "/save/history.csv");
  EXPECT_EQ(WindowHistoryPath("", true, ""), "history.csv");
  EXPECT_EQ(WindowHistoryPath("", false, "/save"), "");
  EXPECT_EQ(WindowHistoryPath("mine.csv", false, "/save"), "mine.csv");
  ASSERT_TRUE(ParseSettings("[history]\nkeep = false\n", s));
  EXPECT_FALSE(s.keepHistory);
  Settings back;
  ASSERT_TRUE(ParseSettings(FormatSettings(s), back));
  EXPECT_EQ(back, s);
  EXPECT_FALSE(ParseSettings("[history]\nkeep = sometimes\n", s));
}

// ---- The report

struct ReportTest : ::testing::Test {
  GameFolder folder{false};
  std::string Page(const std::string& history, ReportLimits limits = {}) {
    folder.Write("h.csv", history);
    return HistoryReportPage({{"h.csv", false}}, limits);
  }
};

std::string Golden(const std::string& name, const std::string& made) {
  const std::string path = std::string(KENO_SOURCE_DIR) + "/tests/data/" + name;
  if (std::getenv("KENO_UPDATE_GOLDENS") != nullptr) std::ofstream(path, std::ios::binary) << made;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Thirty games in three runs, a torn last line and a line whose win disagrees with the pay
// table; the list cut at five games.
TEST_F(ReportTest, PageOfAFixedHistoryMatchesItsGolden) {
  std::string history = MakeHistory(30, 3, 10);
  std::string wrongWin = Bare(Lines(1, 3));
  wrongWin.insert(wrongWin.rfind(','), "0");  // the win ten times what it pays
  history += wrongWin + "\r\n" + Bare(Lines(1, 11)).substr(0, 60);
  const std::string page = Page(history, {5});
  EXPECT_EQ(page, Golden("history_report.html", page));
  EXPECT_NE(page.find("<td>30 in 3 runs</td>"), std::string::npos);
  EXPECT_NE(page.find("2 lines left out"), std::string::npos);
  EXPECT_NE(page.find("Only the newest 5 of 30 games are listed"), std::string::npos);
  EXPECT_EQ(Count(page, "<tr class=\"win\">") + Count(page, "<tr><td>2026-"), 5);
  EXPECT_NE(page.find("no more and no less likely next time"), std::string::npos);
  EXPECT_EQ(Count(page, "</b><br>"), 80);  // the frequency board
  EXPECT_NE(page.find(">-$"), std::string::npos);
  // Money as "$41" and "-$16", never "41 $".
  EXPECT_FALSE(std::regex_search(page, std::regex("[0-9] ?\\$")));
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

// Histories made to break the report: each gives a page of bounded size, quickly, counting
// only the games that are whole and agree.
TEST_F(ReportTest, HostileHistoriesGiveBoundedPages) {
  const std::string game = Bare(Lines(1));
  // One game of 2 spots with 1 hit (the stake back) and cash far off: the chart's grid steps
  // are tiny against the figures. As game 1 its cash cannot follow from the start.
  const std::string draw = "1 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21";
  const std::string bigCash = "2026-01-15 12:00:00,2,5,2,1 2," + draw + ",1,5,10000000";
  const struct {
    const char* what;
    std::string history;
    int64_t games, skipped;
  } cases[] = {
      {"cash 10,000,000", HEADER + bigCash + "\r\n", 1, 0},
      {"cash 10,000,000 as game 1", HEADER + "2026-01-15 12:00:00,1" + bigCash.substr(21) + "\r\n",
       0, 1},
      {"a 20 MB date",
       HEADER + std::string(20 << 20, '7') + game.substr(19) + "\r\n" + game + "\r\n", 1, 1},
      {"a 20 MB last line without its end", HEADER + game + "\r\n" + std::string(20 << 20, ','), 1,
       1},
      {"a tenth field", HEADER + game + ",5\r\n", 0, 1},
      {"hits that disagree", HEADER + "2026-01-15 12:00:00,2,1,1,2," + draw + ",1,0,100\r\n", 0, 1},
      {"a number drawn twice",
       HEADER + "2026-01-15 12:00:00,2,1,1,5,5 5 4 6 7 8 9 10 11 12 13 14 "
                "15 16 17 18 19 20 21 22,1,0,100\r\n",
       0, 1},
      {"the line that agrees", HEADER + "2026-01-15 12:00:00,2,1,1,2," + draw + ",0,0,100\r\n", 1,
       0},
      {"blank lines and CRs", HEADER + "\r\n\n" + game + "\n", 1, 0},
  };
  for (const auto& c : cases) {
    const std::string page = Page(c.history);
    EXPECT_LT(page.size(), 200u * 1024) << c.what;
    EXPECT_NE(page.find(": " + std::to_string(c.games) + (c.games == 1 ? " game" : " games")),
              std::string::npos)
        << c.what;
    if (c.skipped > 0) {
      EXPECT_NE(page.find(std::to_string(c.skipped) + (c.skipped == 1 ? " line" : " lines") +
                          " left out"),
                std::string::npos)
          << c.what;
    }
    EXPECT_LE(Count(page, "class=\"grid\""), 4 * 25) << c.what;
  }
  EXPECT_THROW(Page("not,a,history\r\n"), std::runtime_error);
  EXPECT_NO_THROW(Page(""));  // an empty file: no games yet
}

// The page never replaces its own history, nor any file that is not a report.
TEST_F(ReportTest, RefusesToWriteOverWhatIsNotAReport) {
  const std::string history = MakeHistory(30, 2);
  folder.Write("h.csv", history);
  folder.Write("notes.txt", "mine");
  std::vector<std::string> pages = {"h.csv", "./h.csv", "notes.txt", "folder.html"};
#ifndef _WIN32  // symbolic links are POSIX's
  std::filesystem::create_symlink("h.csv", "link.html");
  pages.push_back("link.html");
#endif
  std::filesystem::create_directory("folder.html");
  for (const std::string& page : pages) {
    EXPECT_THROW(WriteHistoryReport({{"h.csv", false}}, page), std::runtime_error) << page;
  }
  EXPECT_EQ(folder.Read("h.csv"), history);
  EXPECT_EQ(folder.Read("notes.txt"), "mine");
  // A report it wrote is replaced.
  WriteHistoryReport({{"h.csv", false}}, "r.html");
  folder.Write("h.csv", MakeHistory(31, 2));
  WriteHistoryReport({{"h.csv", false}}, "r.html");
  EXPECT_NE(folder.Read("r.html").find("31 games"), std::string::npos);
  // h.csv, notes.txt, folder.html, r.html and any link: no temporary
  const bool linked = std::filesystem::is_symlink("link.html");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), linked ? 5 : 4);
  // The player's own history with its older part, either of them missing.
  EXPECT_NO_THROW(WriteHistoryReport({{"old.csv", true}, {"h.csv", true}}, "own.html"));
  EXPECT_THROW(WriteHistoryReport({{"missing.csv", false}}, "m.html"), std::runtime_error);
}

}  // namespace
