// Files that are not what they claim, in place of each kind of file the game reads: a link to
// an endless device, a named pipe, a folder, a file far over its kind's cap, and one that
// cannot be read. Each must get its kind's handling of a damaged, a missing or an unreadable
// file at once: no hang on the pipe, no memory for the endless file, and nothing written in
// their place. Then the files of other people and of other modes that a save folder may hold:
// every file of the folder is checked to the byte afterwards.
#ifdef _WIN32
#include <gtest/gtest.h>

// Devices, named pipes, modes, owners and links in shared folders are POSIX's.
TEST(HostileFiles, PosixOnly) {
  GTEST_SKIP() << "devices, named pipes, modes, owners and planted links are POSIX's";
}
#else
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
  int64_t cash;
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
    for (Hostile h : {Hostile::EndlessDevice, Hostile::Pipe}) {
      EXPECT_EQ(Play(kind, h), damaged) << kind.file << " / " << NameOf(h);
    }
    // A scorecard of any length is read, by its two ends when it is long.
    if (kind.file != std::string(SCORECARD_FILE)) {
      EXPECT_EQ(Play(kind, Hostile::Huge), damaged) << kind.file << " / huge";
    }
    // A file that cannot be read: where the game goes on without a damaged file it goes on
    // without this one too; where it stops at a damaged one, it offers the retry of a disk
    // problem, as for every file that cannot be read (the sound screen's picture excepted:
    // the game counts it missing).
    const Handling unreadable = Play(kind, Hostile::Unreadable);
    if (damaged.errorClass == 0) {
      EXPECT_EQ(unreadable, damaged) << kind.file;
    } else if (kind.file != std::string("NOISE.BMR")) {
      EXPECT_EQ(unreadable.errorClass, 2) << kind.file;
    }
  }
}

// Everything a folder holds, by path below it: kind, mode, owner and bytes (a link's target).
struct Entry {
  char kind;
  unsigned mode, uid, gid;
  std::string content;
  bool operator==(const Entry&) const = default;
};
using Tree = std::map<std::string, Entry>;

Tree Snapshot(const std::string& root) {
  Tree tree;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    struct stat st;
    const std::string path = item.path().string();
    if (::lstat(path.c_str(), &st) != 0) continue;
    Entry e{'f', st.st_mode & 07777u, st.st_uid, st.st_gid, ""};
    if (S_ISLNK(st.st_mode)) {
      e.kind = 'l';
      e.content = fs::read_symlink(path).string();
    } else if (S_ISDIR(st.st_mode)) {
      e.kind = 'd';
    } else if (S_ISREG(st.st_mode)) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      char buf[65536];
      for (size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) e.content.append(buf, n);
      if (f) std::fclose(f);
    } else {
      e.kind = 'o';
    }
    tree[path.substr(root.size() + 1)] = e;
  }
  return tree;
}

// The entries where two trees differ, for the failure message.
std::string Differences(const Tree& got, const Tree& want) {
  std::string out;
  auto describe = [](const Tree& t, const std::string& name) {
    auto it = t.find(name);
    if (it == t.end()) return std::string("absent");
    const Entry& e = it->second;
    char head[64];
    std::snprintf(head, sizeof head, "%c %04o %u:%u ", e.kind, e.mode, e.uid, e.gid);
    return head + std::to_string(e.content.size()) + " bytes";
  };
  std::map<std::string, bool> names;
  for (const auto& [name, e] : got) names[name] = true;
  for (const auto& [name, e] : want) names[name] = true;
  for (const auto& [name, unused] : names) {
    auto g = got.find(name), w = want.find(name);
    if (g == got.end() || w == want.end() || !(g->second == w->second)) {
      out += "\n  " + name + ": got " + describe(got, name) + ", want " + describe(want, name);
    }
  }
  return out;
}

constexpr char KEYS[] = "d ENTER 1 SPACE ENTER ESC x x x x x ESC";
// Uids of two other people: B, who plants links, and the shared folder's owner.
constexpr unsigned OTHER_USER = 4343, FOLDER_OWNER = 4242;
const std::string NOTES = "A's private notes\n";
// A scorecard of 20 records that any run outranks.
std::string LowScorecard(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "-1\xfe 1\xfe 1\xfe 0\xfe 1\xfeJan 01, 2026\r\n";
  return text;
}

// The scorecard that ordinary files give for the same keys: made anew, or from `before`.
std::string ScorecardAfterOrdinaryRun(const std::string& before) {
  GameFolder folder;
  if (!before.empty()) folder.Write(SCORECARD_FILE, before);
  VirtualMachine vm(KEYS);
  RunWholeGame(vm);
  return folder.Read(SCORECARD_FILE);
}

struct Outcome {
  EndReason reason;
  int errorNumber;
  Tree tree;
};

Outcome PlayIn(GameFolder& folder, const std::function<void(const std::string&)>& plant,
               const std::string& keys = KEYS) {
  plant(folder.Path());
  VirtualMachine vm(keys);
  const VirtualMachine::Outcome outcome = RunWholeGame(vm);
  ClearFileFaults();
  return {outcome.reason, errorHandler.number, Snapshot(folder.Path())};
}

void Chown(const std::string& path, unsigned uid, unsigned gid) {
  ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
}

// A shared, sticky, world-writable save folder of another owner, a private file (mode 0600)
// in a folder of its own inside it, and SCORECRD.BMR a link to that file owned by `linkOwner`.
void PlantLink(const std::string& dir, unsigned linkOwner, const std::string& target) {
  ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
  Chown(dir, FOLDER_OWNER, FOLDER_OWNER);
  fs::create_directory(dir + "/a");
  std::FILE* f = std::fopen((dir + "/a/target").c_str(), "wb");
  std::fwrite(target.data(), 1, target.size(), f);
  std::fclose(f);
  ASSERT_EQ(::chmod((dir + "/a/target").c_str(), 0600), 0);
  fs::create_symlink("a/target", dir + "/" + SCORECARD_FILE);
  Chown(dir + "/" + SCORECARD_FILE, linkOwner, linkOwner);
}

TEST(HostileFiles, OtherPeoplesFilesAndModesAreKept) {
  const std::string ranked = ScorecardAfterOrdinaryRun(LowScorecard(20));
  ASSERT_NE(ranked, LowScorecard(20));
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    // What changes in the folder's tree, from the tree before the run.
    std::function<void(Tree&)> change;
    int errorNumber;  // the error the player last saw; 0: none
  };
  auto setContent = [](const std::string& name, const std::string& bytes) {
    return [name, bytes](Tree& t) { t[name].content = bytes; };
  };
  auto withScorecard = [](const std::string& text, unsigned mode, unsigned uid, unsigned gid) {
    return [=](const std::string& dir) {
      std::FILE* f = std::fopen((dir + "/" + SCORECARD_FILE).c_str(), "wb");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
      ASSERT_EQ(::chmod((dir + "/" + SCORECARD_FILE).c_str(), mode), 0);
      Chown(dir + "/" + SCORECARD_FILE, uid, gid);
    };
  };
  const Case cases[] = {
      {"a link planted by another user in a shared folder: the notes stay A's, unchanged",
       [](const std::string& dir) { PlantLink(dir, OTHER_USER, NOTES); }, [](Tree&) {},
       ERR_BAD_FILE_NAME},
      {"a link of the shared folder's owner is followed, the target's mode kept",
       [](const std::string& dir) { PlantLink(dir, FOLDER_OWNER, LowScorecard(20)); },
       setContent("a/target", ranked), 0},
      {"a link of the player's own is followed",
       [](const std::string& dir) { PlantLink(dir, ::geteuid(), LowScorecard(20)); },
       setContent("a/target", ranked), 0},
      {"a private scorecard of another owner keeps its mode and owner",
       withScorecard(LowScorecard(20), 0600, FOLDER_OWNER, OTHER_USER),
       setContent(SCORECARD_FILE, ranked), 0},
      {"a read-only scorecard stays read-only", withScorecard(LowScorecard(20), 0444, 0, 0),
       setContent(SCORECARD_FILE, ranked), 0},
      {"a scorecard of 40,000 records is read by its ends and rewritten to its 20",
       withScorecard(LowScorecard(40000), 0644, 0, 0), setContent(SCORECARD_FILE, ranked), 0},
      {"a folder in the scorecard's place is left, with one prompt",
       [](const std::string& dir) { fs::create_directory(dir + "/" + SCORECARD_FILE); },
       [](Tree&) {}, ERR_BAD_FILE_NAME},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    Tree want;
    const Outcome got = PlayIn(folder, [&](const std::string& dir) {
      c.plant(dir);
      want = Snapshot(dir);
    });
    c.change(want);
    EXPECT_EQ(got.reason, EndReason::Quit) << c.what;
    EXPECT_EQ(got.errorNumber, c.errorNumber) << c.what;
    // Every file as it should be, nothing left beside them (no lock file, no temporary copy).
    EXPECT_TRUE(got.tree == want) << c.what << Differences(got.tree, want);
  }
}

// A data file that is a folder, and the sound screen's picture unreadable, are missing files
// to the game: the same prompts, the same play, the same files afterwards.
TEST(HostileFiles, AFolderIsAMissingFile) {
  struct Case {
    const char* file;
    Hostile hostile;
    const char* keys;
  } cases[] = {
      {"HITBOX.GRP", Hostile::Folder, KEYS},
      {"NOISE.BMR", Hostile::Folder, KEYS},
      {"NOISE.BMR", Hostile::Unreadable, KEYS},
      {"BKBANDS2.BMR", Hostile::Folder, KEYS},
      // The statistics page's screen-save file, and its delete at the quit.
      {"SAVESCN.BMR", Hostile::Folder, "d ENTER 1 SPACE ENTER F3 x x x ESC x x x x x ESC"},
  };
  for (const auto& c : cases) {
    Outcome missing, hostile;
    {
      GameFolder folder;
      missing = PlayIn(
          folder, [&](const std::string&) { fs::remove(c.file); }, c.keys);
    }
    const Handling missingHandling{
        false, missing.reason, errorHandler.errorClass, errorHandler.text, gs.cash, 0};
    {
      GameFolder folder;
      hostile = PlayIn(
          folder, [&](const std::string&) { MakeHostile(c.file, c.hostile, 0); }, c.keys);
    }
    const std::string what = std::string(c.file) + " / " + NameOf(c.hostile);
    const Handling hostileHandling{
        false, hostile.reason, errorHandler.errorClass, errorHandler.text, gs.cash, 0};
    if (std::string(c.file) == "SAVESCN.BMR") {
      // Nothing reads it back, but it cannot be written in a folder's place: one file-problem
      // prompt at the statistics page, and the quit finds no file to delete.
      EXPECT_EQ(hostile.reason, EndReason::Quit) << what;
      EXPECT_EQ(hostile.errorNumber, ERR_BAD_FILE_NAME) << what;
      EXPECT_EQ(hostile.tree.at("SAVESCN.BMR").kind, 'd') << what;
    } else {
      EXPECT_EQ(hostileHandling, missingHandling) << what;
      EXPECT_EQ(hostile.errorNumber, missing.errorNumber) << what;
    }
    // The same files afterwards, the hostile one as it was planted.
    missing.tree.erase(c.file);
    hostile.tree.erase(c.file);
    EXPECT_TRUE(hostile.tree == missing.tree) << what << Differences(hostile.tree, missing.tree);
  }
}
}  // namespace
#endif
