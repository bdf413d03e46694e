// Golden screens: every script in tests/golden/ runs the whole game headless in a fresh game
// folder; each screenshot it takes must equal, colour number for colour number and palette
// entry for palette entry, the committed PNG of the same name. KENO_UPDATE_GOLDENS=1 writes the
// new screenshots over the committed ones instead (make update-goldens).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/key_script.h"
#include "headless/png_writer.h"
#include "platform/file_faults.h"
#include "platform/picture.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {
// The goldens are found under the source tree named by KENO_SOURCE_DIR, so update mode writes
// straight over the files beside the scripts, not into a build folder.
std::string GoldenDir() {
  return std::string(KENO_SOURCE_DIR) + "/tests/golden";
}

// Returns script names without their ".keys" extension, sorted so that test order and generated
// test names stay the same between runs. A missing golden folder gives an empty list.
std::vector<std::string> GoldenScripts() {
  std::vector<std::string> names;
  if (!fs::exists(GoldenDir())) return names;
  for (const auto& entry : fs::directory_iterator(GoldenDir())) {
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line may set up the run: "// setup: --time 23:59:50 --remove NOISE.BMR ...".
struct RunSetup {
  HeadlessOptions options;
  std::vector<std::string> removals;
  int64_t diskSpace = -1;
  std::vector<std::pair<std::string, std::string>> copies;  // golden-dir file -> game folder name
};

// Only the first line is read, and it must begin with the tag at its very first character. Words
// are taken in pairs, so a last word with no value is dropped. For example, "--time 23:59:50"
// gives 23*3600 + 59*60 + 50 = 86390 seconds.
RunSetup ReadSetup(const std::string& script) {
  RunSetup setup;
  // With no newline, find gives npos and the whole script is taken as the first line.
  std::string first = script.substr(0, script.find('\n'));
  const std::string tag = "// setup:";
  if (first.rfind(tag, 0) != 0) return setup;
  std::istringstream words(first.substr(tag.size()));
  std::string word, value;
  while (words >> word >> value) {
    if (word == "--time") {
      int h = 0, m = 0, s = 0;
      // A field that sscanf cannot parse keeps its zero, so "--time 7" starts at 7*3600 = 25200.
      std::sscanf(value.c_str(), "%d:%d:%d", &h, &m, &s);
      setup.options.start.secondsSinceMidnight = h * 3600 + m * 60 + s;
    } else if (word == "--date") {
      std::sscanf(value.c_str(), "%d-%d-%d", &setup.options.start.year, &setup.options.start.month,
                  &setup.options.start.day);
    } else if (word == "--processor") {
      setup.options.facts.processorClass = std::atoi(value.c_str());
    } else if (word == "--adapter") {
      setup.options.facts.adapterId = std::atoi(value.c_str());
    } else if (word == "--video-memory") {
      setup.options.facts.displayMemoryKb = std::atoi(value.c_str());
    } else if (word == "--disk-space") {  // bytes the disk has room for
      setup.diskSpace = std::atol(value.c_str());
    } else if (word == "--remove") {
      setup.removals.push_back(value);
    } else if (word == "--copy") {  // --copy fixture=NAME puts a fixture under NAME
      // Without an '=', eq is npos, and both substr calls give the whole value, so the fixture is
      // copied under its own name.
      auto eq = value.find('=');
      setup.copies.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      ADD_FAILURE() << "unknown setup word " << word;
    }
  }
  return setup;
}

class Golden : public ::testing::TestWithParam<std::string> {};

// The removals and copies run before the machine starts, so the game sees the folder already
// changed. File faults are cleared after the run so they do not leak into later tests.
TEST_P(Golden, ScreensMatch) {
  const std::string name = GetParam();
  const std::string script = ReadText(fs::path(GoldenDir()) / (name + ".keys"));
  RunSetup setup = ReadSetup(script);
  GameFolder folder;
  for (const auto& r : setup.removals) folder.Remove(r);
  for (const auto& [from, to] : setup.copies)
    folder.Write(to, ReadText(fs::path(GoldenDir()) / from));
  fs::path shots = fs::path(folder.Path()) / "shots";
  fs::create_directory(shots);
  setup.options.outDir = shots.string();
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, error)) << error;
  VirtualMachine vm(script, setup.options);
  SetDiskSpace(setup.diskSpace);
  RunWholeGame(vm);
  ClearFileFaults();
  // Only the variable's presence counts: even KENO_UPDATE_GOLDENS=0 switches on update mode.
  const bool update = std::getenv("KENO_UPDATE_GOLDENS") != nullptr;
  int compared = 0;
  // The loop is driven by the shots the run wrote: each one is looked up under the same file name
  // in the golden folder.
  for (const auto& entry : fs::directory_iterator(shots)) {
    fs::path golden = fs::path(GoldenDir()) / entry.path().filename();
    if (update) {
      fs::copy_file(entry.path(), golden, fs::copy_options::overwrite_existing);
      continue;
    }
    IndexedImage want, got;
    ASSERT_TRUE(ReadPng(golden.string(), want)) << "no golden " << golden;
    ASSERT_TRUE(ReadPng(entry.path().string(), got));
    EXPECT_EQ(got.palette.size(), want.palette.size()) << golden;
    bool samePalette = got.palette.size() == want.palette.size();
    for (size_t i = 0; samePalette && i < got.palette.size(); ++i) {
      samePalette = got.palette[i].r == want.palette[i].r &&
                    got.palette[i].g == want.palette[i].g && got.palette[i].b == want.palette[i].b;
    }
    EXPECT_TRUE(samePalette) << "palette differs: " << golden;
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < got.indices.size() && i < want.indices.size(); ++i) {
      // The post-increment is compared before it counts, so only the first differing index is kept
      // in first.
      if (got.indices[i] != want.indices[i] && differ++ == 0) first = i;
    }
    // The index is split by a row width of 640: index 1285 is reported as (5,2).
    EXPECT_EQ(differ, 0u) << golden << ": first difference at (" << first % 640 << ","
                          << first / 640 << ")";
    ++compared;
  }
  if (!update) {
    // In update mode nothing is compared, so an empty shot folder is allowed there.
    EXPECT_GT(compared, 0) << "the script took no shot";
  }
}

// Compares the screen with a golden PNG, or writes it in update mode.
void ExpectScreenMatches(const std::string& name) {
  fs::path golden = fs::path(GoldenDir()) / (name + ".png");
  if (std::getenv("KENO_UPDATE_GOLDENS")) {
    ASSERT_TRUE(WriteScreenPng(golden.string()));
    return;
  }
  IndexedImage want;
  ASSERT_TRUE(ReadPng(golden.string(), want)) << "no golden " << golden;
  IndexedImage got = CaptureScreen();
  // Comparing the vectors with == also fails when the two images differ in pixel count.
  EXPECT_TRUE(got.indices == want.indices) << golden;
  ASSERT_EQ(got.palette.size(), want.palette.size()) << golden;
  for (size_t i = 0; i < got.palette.size(); ++i) {
    EXPECT_TRUE(got.palette[i].r == want.palette[i].r && got.palette[i].g == want.palette[i].g &&
                got.palette[i].b == want.palette[i].b)
        << golden << " palette entry " << i;
  }
}

// The full-screen pictures are only ever shown during timed pauses, where a script takes no
// shot, so they are compared here directly.
TEST(GoldenPictures, TitleAndExit) {
  GameFolder folder;
  for (const char* file : {"BKBANDS2.BMR", "EFX-0004.BMR"}) {
    VirtualMachine vm;
    // A name starting with 'B' gives picture_title.png, and the other one gives picture_exit.png.
    // Each picture gets a fresh machine of its own.
    ShowPicture(file);
    ExpectScreenMatches(std::string("picture_") + (file[0] == 'B' ? "title" : "exit"));
  }
}

// Test names may only hold letters, digits and underscores, so "bet-max.v2" becomes "bet_max_v2".
// The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(GoldenScripts()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });
// Lets the suite pass when the golden folder has no scripts and the parameter list is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);
}  // namespace
