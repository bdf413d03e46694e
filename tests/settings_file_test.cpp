// The window's remembered settings: written and read back, damaged files, where they live.
#include "window/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "test_support.h"
#include "window/window_settings.h"

namespace {

TEST(SettingsFile, RoundTripThroughAFolderMadeOnTheWay) {
  GameFolder folder(false);
  std::string path = folder.Path() + "/config/glimra-keno/settings.ini";
  Settings saved;
  saved.fullscreen = true;
  saved.width = 1067;
  saved.height = 800;
  saved.scaleMode = ScaleMode::Integer;
  saved.volume = 35;
  saved.speak = true;
  std::string error, warning;
  ASSERT_TRUE(SaveSettings(path, saved, error)) << error;
  EXPECT_EQ(LoadSettings(path, warning), saved);
  EXPECT_EQ(warning, "");
  // Missing: the defaults, quietly.
  EXPECT_EQ(LoadSettings(folder.Path() + "/none.ini", warning), Settings{});
  EXPECT_EQ(warning, "");
}

TEST(SettingsFile, DamagedTextsGiveTheDefaults) {
  const char* damaged[] = {
      "[window\nfullscreen = true\n",          // not INI
      "[window]\nfullscreen = maybe\n",        // a value out of its set
      "[window]\nwidth = 800\n",               // a width without a height
      "[window]\nwidth = -5\nheight = 600\n",  // a side out of range
      "[window]\nwidth = 99999999\nheight = 600\n",
      "[sound]\nvolume = 101\n",
      "[sound]\nvolume = 5O\n",
      "[window]\nscale-mode = blurry\n",
      "[speech]\nspeak = loudly\n",
  };
  for (const char* text : damaged) {
    Settings s;
    s.volume = 7;
    EXPECT_FALSE(ParseSettings(text, s)) << text;
    EXPECT_EQ(s.volume, 7) << "a damaged file changed the settings: " << text;
  }
  std::string withNul("[sound]\nvolume = 5\n\0\n", 21);  // a NUL: not text
  Settings s;
  EXPECT_FALSE(ParseSettings(withNul, s));

  // Comments, blank lines, other sections and keys of later versions are fine.
  ASSERT_TRUE(ParseSettings("; mine\n\n[sound]\nvolume=40\nreverb = lots\n[later]\nx = 1\n", s));
  EXPECT_EQ(s.volume, 40);
  EXPECT_FALSE(s.fullscreen);

  // Speech is written only for a player who asked for it, so other files keep their bytes.
  EXPECT_EQ(FormatSettings(Settings{}).find("speech"), std::string::npos);
}

// A size no screen has is read as the largest kept, and said so: the window is fitted to the
// screen afterwards, and nothing is allocated for the size written.
TEST(SettingsFile, AHugeWindowSizeIsCappedAndSaid) {
  GameFolder folder(false);
  folder.Write("settings.ini", "[window]\nwidth = 16384\nheight = 600\n[sound]\nvolume = 30\n");
  std::string warning;
  Settings s = LoadSettings(folder.Path() + "/settings.ini", warning);
  EXPECT_EQ(s.width, 8192);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.volume, 30);
  EXPECT_NE(warning.find("settings.ini: a window side over 8192"), std::string::npos) << warning;
}

TEST(SettingsFile, ADamagedFileWarnsOnceAndIsReplacedWhole) {
  GameFolder folder(false);
  std::string path = folder.Path() + "/settings.ini";
  folder.Write("settings.ini", "[window]\nfullscreen = true\nwidth = 1280\n[sound\n");
  std::string warning;
  EXPECT_EQ(LoadSettings(path, warning), Settings{});
  EXPECT_NE(warning.find("damaged"), std::string::npos);
  EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";

  std::string error;
  ASSERT_TRUE(SaveSettings(path, Settings{}, error)) << error;
  EXPECT_EQ(folder.Read("settings.ini"), FormatSettings(Settings{}));
  EXPECT_FALSE(folder.Exists("settings.ini.tmp"));

  // A folder where the file should be is damaged too, and cannot be replaced.
  std::filesystem::create_directory(folder.Path() + "/d");
  warning.clear();
  EXPECT_EQ(LoadSettings(folder.Path() + "/d", warning), Settings{});
  EXPECT_NE(warning, "");
  EXPECT_FALSE(SaveSettings(folder.Path() + "/d", Settings{}, error));
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// What is not a settings file (a link to an endless device, a pipe, a file far over the cap, one
// that cannot be read) is damaged: the defaults at once, one warning line; and the save at exit
// refuses to put a file in place of a device or a pipe.
TEST(SettingsFile, HostileFilesGiveTheDefaultsAndAreNotReplaced) {
  GameFolder folder(false);
  const std::string path = folder.Path() + "/settings.ini";
#ifdef _WIN32
  constexpr int SPECIAL_FILES = 0;
#else
  constexpr int SPECIAL_FILES = 2;
#endif
  const std::function<void()> make[] = {
#ifndef _WIN32  // an endless device and a named pipe by a file's name are POSIX's
      [&] { std::filesystem::create_symlink("/dev/zero", path); },
      [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
#endif
      [&] {
        folder.Write("settings.ini", "");
        std::filesystem::resize_file(path, SETTINGS_FILE_CAP + 1);  // sparse
      },
      [&] {
        folder.Write("settings.ini", "[sound]\nvolume = 40\n");
        DenyAccessTo(path);
      },
  };
  for (size_t i = 0; i < std::size(make); ++i) {
    std::filesystem::remove(path);
    make[i]();
    std::string warning, error;
    EXPECT_EQ(LoadSettings(path, warning), Settings{}) << "case " << i;
    EXPECT_NE(warning.find("damaged"), std::string::npos) << "case " << i;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << "case " << i;
    ClearFileFaults();
    if (static_cast<int>(i) < SPECIAL_FILES) {
      EXPECT_FALSE(SaveSettings(path, Settings{}, error)) << "case " << i;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "case " << i;
      EXPECT_TRUE(i == 0 ? std::filesystem::is_symlink(path) : std::filesystem::is_fifo(path));
    }
  }
}

TEST(SettingsFile, PathFollowsTheConfigFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "the XDG folders are POSIX's; Windows keeps settings in the known folder";
#else
  std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/p", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(SettingsPath(), "/cfg/glimra-keno/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(SettingsPath(), "/home/p/.config/glimra-keno/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsPath(), "");
  setenv("HOME", oldHome.c_str(), 1);
  if (!oldConfig.empty()) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
#endif
}

// The command line wins for its run; the file keeps what the player changed while playing.
TEST(SettingsFile, OptionsLastOneRunAndThePlayersChangesAreKept) {
  Settings saved;
  saved.width = 1280;
  saved.height = 960;
  saved.volume = 60;
  WindowChoices choices;
  choices.fullscreen = true;
  choices.scale = 1;
  choices.volume = 10;
  choices.muted = true;
  WindowSettings run = SettingsForRun(saved, choices);
  EXPECT_TRUE(run.kept.fullscreen);
  EXPECT_EQ(run.kept.width, 640);
  EXPECT_EQ(run.kept.height, 480);
  EXPECT_EQ(run.kept.volume, 10);
  EXPECT_EQ(run.kept.scaleMode, ScaleMode::Sharp);
  EXPECT_TRUE(run.muted);

  // Nothing changed while playing: the file stays as it was.
  EXPECT_EQ(SettingsToKeep(saved, run.kept, run.kept), saved);
  // The player left fullscreen and resized the window: both kept, the volume option not.
  Settings atEnd = run.kept;
  atEnd.fullscreen = false;
  atEnd.width = 1000;
  atEnd.height = 700;
  Settings kept = SettingsToKeep(saved, run.kept, atEnd);
  EXPECT_FALSE(kept.fullscreen);
  EXPECT_EQ(kept.width, 1000);
  EXPECT_EQ(kept.height, 700);
  EXPECT_EQ(kept.volume, 60);
  // Without choices the run starts as the file says.
  EXPECT_EQ(SettingsForRun(saved, {}).kept, saved);
}

}  // namespace
