// Where the data files are read from and the player's files written to, and the file layer
// following that choice.
#include "app/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/files.h"
#include "platform/system.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// A scratch tree: a game folder holding the data, an empty folder, an installed tree and the
// same tree moved elsewhere.
struct FoldersTest : ::testing::Test {
  GameFolder root{false};
  // Every folder and program path in these tests is built under R, and gtest makes a new fixture
  // object for each test, so no test sees another test's files.
  std::string R = root.Path();
  void SetUp() override {
    // "nowhere/bin" is a program location with no data anywhere, "empty" is a current folder
    // without data, and "home" is where the player's files folder sits.
    for (const char* dir : {"play", "empty", "usr/bin", "usr/share/glimra-keno", "moved/bin",
                            "moved/share/glimra-keno", "nowhere/bin", "home"}) {
      fs::create_directories(R + "/" + dir);
    }
    // The data is copied into three places: the "play" folder and the installed data folders of
    // both trees. "empty" and "nowhere" get none, so a test can pick where data is found by its
    // choice of cwd and program.
    for (const std::string& dir :
         {R + "/play", Installed("usr/bin/keno"), Installed("moved/bin/keno")}) {
      fs::create_directories(dir);
      // Only regular files are copied, so any subfolder of DataDir() is left out.
      for (const auto& entry : fs::directory_iterator(DataDir())) {
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
      }
    }
  }
  // Clears the file layer's folders after each test, so one that called SetFileFolders does not
  // leave later tests reading or writing into its tree.
  void TearDown() override { SetFileFolders({}, ""); }
  // Where the program at R/program finds installed data: R/usr/share/glimra-keno for
  // R/usr/bin/keno on POSIX systems, R/usr/bin on Windows.
  std::string Installed(const std::string& program) const {
    return InstalledDataFolder(R + "/" + program, "glimra-keno");
  }
  // Models a run started in R/cwd with the program at R/program and the player's files under
  // R/home. dataDir and saveDir keep their FolderFacts defaults unless a case sets them.
  FolderFacts Facts(const std::string& cwd, const std::string& program) const {
    FolderFacts f;
    f.currentDir = R + "/" + cwd;
    f.programPath = R + "/" + program;
    f.playerFiles = R + "/home/.local/share";
    return f;
  }
};

TEST_F(FoldersTest, DataAndSaveFoldersInSearchOrder) {
  // The save folder expected whenever the player's own folder is used: the player's files folder
  // plus the game's folder name.
  const std::string xdg = R + "/home/.local/share/glimra-keno";
  struct Case {
    const char* what;
    FolderFacts facts;
    std::string dataFolder, save;
  } cases[] = {
      {"data in the current folder", Facts("play", "usr/bin/keno"), R + "/play", ""},
      {"data installed", Facts("empty", "usr/bin/keno"), Installed("usr/bin/keno"), xdg},
      {"installed tree moved", Facts("empty", "moved/bin/keno"), Installed("moved/bin/keno"), xdg},
      {"--data-dir", Facts("empty", "usr/bin/keno"), Installed("moved/bin/keno"), xdg},
      {"--data-dir naming the current folder", Facts("play", "usr/bin/keno"), ".", ""},
      {"--save-dir", Facts("play", "usr/bin/keno"), R + "/play", R + "/saves"},
      {"another player's folder", Facts("empty", "usr/bin/keno"), Installed("usr/bin/keno"),
       R + "/xdg/glimra-keno"},
  };
  // Cases 3 to 6 start from the plain facts and change one field each, which the aggregate
  // initialiser above cannot express through Facts().
  cases[3].facts.dataDir = Installed("moved/bin/keno");
  cases[4].facts.dataDir = ".";
  cases[5].facts.saveDir = R + "/saves";
  cases[6].facts.playerFiles = R + "/xdg";
  // Case 4's "." is resolved against the process's working folder, so that must be the folder
  // holding the data.
  fs::current_path(R + "/play");  // for the "." of --data-dir
  for (const Case& c : cases) {
    Folders f = FindFolders(c.facts);
    // Every case finds all files, so nothing is missing and the missing-data line is empty.
    EXPECT_TRUE(f.missing.empty()) << c.what;
    EXPECT_EQ(MissingDataLine(f), "") << c.what;
    for (const std::string& name : DataFileNames()) {
      // Each path is the case's folder joined to the name; with --data-dir "." the "." is expected
      // as given, not made absolute.
      EXPECT_EQ(f.dataPaths[name], c.dataFolder + "/" + name) << c.what;
    }
    EXPECT_EQ(f.save, c.save) << c.what;
  }
}

// Played from inside the installed data folder (as root too, who could write there), the
// player's files go to the player's own folder, and one line says so.
TEST_F(FoldersTest, InstalledDataFolderAsCurrentFolderIsNotWrittenTo) {
  // The empty cwd is replaced on the next line by the installed data folder itself.
  FolderFacts facts = Facts("", "usr/bin/keno");
  facts.currentDir = Installed("usr/bin/keno");
  Folders f = FindFolders(facts);
  EXPECT_EQ(f.dataPaths["NOISE.BMR"], Installed("usr/bin/keno") + "/NOISE.BMR");
  EXPECT_EQ(f.save, R + "/home/.local/share/glimra-keno");
  EXPECT_NE(f.saveNote.find("installed data folder"), std::string::npos) << f.saveNote;
  EXPECT_NE(f.saveNote.find(f.save), std::string::npos) << f.saveNote;
  // A current folder that is not the installed data folder gives no note.
  EXPECT_EQ(FindFolders(Facts("play", "usr/bin/keno")).saveNote, "");
}

TEST_F(FoldersTest, EachFileFromTheFirstFolderHoldingIt) {
  // With one file gone from "play", only that file falls back to the installed folder. The save
  // folder stays empty because the rest still come from the current folder.
  fs::remove(R + "/play/NOISE.BMR");
  Folders f = FindFolders(Facts("play", "usr/bin/keno"));
  EXPECT_EQ(f.dataPaths["NOISE.BMR"], Installed("usr/bin/keno") + "/NOISE.BMR");
  EXPECT_EQ(f.dataPaths["HITBOX.GRP"], R + "/play/HITBOX.GRP");
  EXPECT_EQ(f.save, "");
}

TEST_F(FoldersTest, NothingFoundNamesEveryFileAndFolder) {
  // Neither the "empty" cwd nor the data folder of R/nowhere/bin/keno holds data, so every name is
  // missing.
  Folders f = FindFolders(Facts("empty", "nowhere/bin/keno"));
  EXPECT_EQ(f.missing, DataFileNames());
  EXPECT_EQ(f.save, R + "/home/.local/share/glimra-keno");
  std::string line = MissingDataLine(f);
  for (const std::string& name : DataFileNames()) EXPECT_NE(line.find(name), std::string::npos);
  // The line names the folders searched in order, current folder first, joined by ", ".
  EXPECT_NE(line.find(R + "/empty, " + Installed("nowhere/bin/keno")), std::string::npos) << line;
  // The game still starts and reports the file itself, reading where it looked first.
  EXPECT_EQ(f.dataPaths["NOISE.BMR"], R + "/empty/NOISE.BMR");
}

TEST_F(FoldersTest, BadDataDirOrNoHomeRefused) {
  FolderFacts f = Facts("play", "usr/bin/keno");
  // A folder that does not exist, a folder with no data, and a path naming a file are each refused
  // as a usage error.
  for (std::string dir : {R + "/absent", R + "/empty", R + "/play/NOISE.BMR"}) {
    f.dataDir = dir;
    EXPECT_THROW(FindFolders(f), UsageError) << dir;
  }
  f = Facts("empty", "usr/bin/keno");
  // With no data in the current folder, an empty player's files folder leaves nowhere to save,
  // which is an error.
  f.playerFiles = "";
  EXPECT_THROW(FindFolders(f), std::runtime_error);
}

TEST_F(FoldersTest, SaveFolderMadeOnFirstUseOrRefusedWithItsName) {
  Folders f;
  f.save = R + "/home/.local/share/glimra-keno";
  PrepareSaveFolder(f);
  struct stat st;
  ASSERT_EQ(::stat(f.save.c_str(), &st), 0);
#ifndef _WIN32  // modes are POSIX's
  // The save folder is made readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
  PrepareSaveFolder(f);  // already there
  // This folder cannot be made, because its parent is a file. The error must name the folder.
  f.save = R + "/play/NOISE.BMR/saves";
  try {
    PrepareSaveFolder(f);
    ADD_FAILURE() << "a folder under a file was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(f.save), std::string::npos) << e.what();
  }
}

TEST_F(FoldersTest, FileLayerReadsDataAndWritesTheSaveFolder) {
  // An end-to-end run from a folder without data. The file layer must read from the installed
  // folder and write only to the save folder.
  fs::current_path(R + "/empty");
  Folders f = FindFolders(Facts("empty", "usr/bin/keno"));
  PrepareSaveFolder(f);
  SetFileFolders(f.dataPaths, f.save);
  EXPECT_TRUE(FileExists("NOISE.BMR"));
  EXPECT_TRUE(ReadFileBytes("BKBANDS2.BMR", PICTURE_FILE_CAP));
  AppendFileBytes("SCORECRD.BMR", Bytes{'x'}, SCORECARD_FILE_CAP, 62);
  EXPECT_TRUE(fs::exists(f.save + "/SCORECRD.BMR"));
  EXPECT_TRUE(FileExists("SCORECRD.BMR"));
  DeleteFileIfExists("SCORECRD.BMR");
  EXPECT_FALSE(fs::exists(f.save + "/SCORECRD.BMR"));
  // Writing and deleting left nothing in the folder the game was started from.
  EXPECT_TRUE(fs::is_empty(R + "/empty"));
}

TEST(DataFiles, TheListIsWhatShips) {
  std::vector<std::string> shipped, listed = DataFileNames();
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    std::string ext = entry.path().extension().string();
    if (ext != ".md") shipped.push_back(entry.path().filename().string());
  }
  // Both lists are sorted because directory_iterator gives no order. Every shipped file except .md
  // must be listed, and nothing more.
  std::sort(shipped.begin(), shipped.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, shipped);
}

}  // namespace
