// Files that are not what they claim, in place of each kind of file the game reads: a link to
// an endless device, a named pipe, a folder, a file far over its kind's cap, and one that
// cannot be read. Each must get its kind's handling of a damaged or an unreadable file at
// once: no hang on the pipe, no memory for the endless file, and nothing written in their place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/game_state.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/run_time_error.h"
#include "records/scorecard_file.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {
enum class Hostile { Damaged, EndlessDevice, Pipe, Folder, Huge, Unreadable };
const char* NameOf(Hostile h) {
  static const char* const names[] = {"damaged", "link to /dev/zero", "named pipe",
                                      "folder",  "huge file",         "permission denied"};
  return names[static_cast<int>(h)];
}

struct Kind {
  const char* file;
  size_t cap;
};

struct Handling {
  bool returned;
  EndReason reason;
  int errorClass;
  std::string errorText;
  long cash;
  size_t tones;
  bool operator==(const Handling&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Handling& h) {
  return out << "returned " << h.returned << " reason " << static_cast<int>(h.reason) << " class "
             << h.errorClass << " '" << h.errorText << "' cash " << h.cash << ", " << h.tones
             << " tones";
}

void MakeHostile(const std::string& name, Hostile hostile, size_t cap) {
  fs::remove(name);
  switch (hostile) {
    case Hostile::Damaged: {
      std::FILE* f = std::fopen(name.c_str(), "wb");
      std::fputs("junk", f);
      std::fclose(f);
      break;
    }
    case Hostile::EndlessDevice:
      fs::create_symlink("/dev/zero", name);
      break;
    case Hostile::Pipe:
      ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
      break;
    case Hostile::Folder:
      fs::create_directory(name);
      break;
    case Hostile::Huge: {
      std::FILE* f = std::fopen(name.c_str(), "wb");
      std::fclose(f);
      fs::resize_file(name, cap + 1);  // sparse: no disk space taken
      break;
    }
    case Hostile::Unreadable:
      // Tests run as root, whom no permission stops: the refusal is injected at the open.
      DenyAccessTo(name);
      break;
  }
}

// One game with the sound option screen on the way in, then a quit with the scorecard; spare
// keys for whatever prompts a file's handling brings, and ESC for a prompt that stays.
Handling Play(const Kind& kind, Hostile hostile) {
  GameFolder folder;
  MakeHostile(kind.file, hostile, kind.cap);
  VirtualMachine vm("d ENTER 1 SPACE ENTER ESC x x x x x ESC");
  const VirtualMachine::Outcome outcome = RunWholeGame(vm);
  ClearFileFaults();
  // Nothing was written in their place, nor through the link into /dev.
  const std::string what = std::string(kind.file) + " / " + NameOf(hostile);
  if (hostile == Hostile::EndlessDevice) {
    EXPECT_TRUE(fs::is_symlink(kind.file)) << what;
  } else if (hostile == Hostile::Pipe) {
    EXPECT_TRUE(fs::is_fifo(kind.file)) << what;
  } else if (hostile == Hostile::Folder) {
    EXPECT_TRUE(fs::is_empty(kind.file)) << what;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
  return {outcome.returned,  outcome.reason, errorHandler.errorClass,
          errorHandler.text, gs.cash,        vm.Host().Sound().Events().size()};
}

TEST(HostileFiles, EachGetsItsKindsHandlingOfADamagedFile) {
  const Kind kinds[] = {{"helvb.fon", FONT_FILE_CAP},       {"HITBOX.GRP", BLOCK_FILE_CAP},
                        {"NOISE.BMR", BLOCK_FILE_CAP},      {"BKBANDS2.BMR", PICTURE_FILE_CAP},
                        {"EFX-0004.BMR", PICTURE_FILE_CAP}, {SCORECARD_FILE, SCORECARD_FILE_CAP}};
  for (const Kind& kind : kinds) {
    const Handling damaged = Play(kind, Hostile::Damaged);
    for (Hostile h : {Hostile::EndlessDevice, Hostile::Pipe, Hostile::Folder, Hostile::Huge}) {
      EXPECT_EQ(Play(kind, h), damaged) << kind.file << " / " << NameOf(h);
    }
    // A file that cannot be read: where the game goes on without a damaged file it goes on
    // without this one too; where it stops at a damaged one, it offers the retry of a disk
    // problem, as for every file that cannot be read.
    const Handling unreadable = Play(kind, Hostile::Unreadable);
    if (damaged.errorClass == 0) {
      EXPECT_EQ(unreadable, damaged) << kind.file;
    } else {
      EXPECT_EQ(unreadable.errorClass, 2) << kind.file;
    }
  }
}
}  // namespace
