// The file layer: DOS error numbers for the system's failures, and replacing a file so that it
// is always the old one or the new one, whatever fails or stops halfway.
#include "platform/files.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_faults.h"
#include "platform/run_time_error.h"
#include "tests/test_support.h"

namespace {
constexpr size_t CAP = 1 << 20;

Bytes B(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Copies of F.DAT under construction: F.DAT.<pid>.tmp, or F.DAT.tmp of earlier versions.
int Temporaries() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("F.DAT.") && name.ends_with(".tmp")) ++n;
  }
  return n;
}

struct FilesTest : ::testing::Test {
  GameFolder folder{false};
  const std::string old = std::string(5000, 'o');
  const std::string fresh = std::string(7000, 'n');
  void SetUp() override { folder.Write("F.DAT", old); }
  void TearDown() override { ClearFileFaults(); }
  void ExpectOldAndNoTemporary(const char* what) {
    EXPECT_EQ(folder.Read("F.DAT"), old) << what;
    EXPECT_EQ(Temporaries(), 0) << what;
  }
};

TEST_F(FilesTest, SystemErrorsBecomeDosErrorNumbers) {
  const struct {
    int err, number;
  } cases[] = {
      {ENOSPC, 61}, {EROFS, 70}, {EACCES, 70},       {EPERM, 70},  {ENOENT, 53},
      {EIO, 72},    {EFBIG, 61}, {ENAMETOOLONG, 64}, {EAGAIN, 71}, {EPROTO, 57},
#ifdef EDQUOT  // not in every C library
      {EDQUOT, 61},
#endif
  };
  for (const auto& c : cases) {
    FailNthFileCall(FileCall::Open, 1, c.err);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic("F.DAT", B(fresh)); }), c.number) << c.err;
  }
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("MISSING.DAT", CAP, 54); }), 53);
  EXPECT_FALSE(ReadFileBytes("MISSING.DAT", CAP));
  EXPECT_EQ(ErrorOf([] { DeleteFileIfExists("MISSING.DAT"); }), 0);
  ExpectOldAndNoTemporary("after the failed opens");
}

TEST_F(FilesTest, AFailingStepLeavesTheOldFileAndNoTemporary) {
  for (FileCall call :
       {FileCall::Open, FileCall::Write, FileCall::Fsync, FileCall::Close, FileCall::Rename}) {
    FailNthFileCall(call, 1, EIO);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic("F.DAT", B(fresh)); }), 72);
    ExpectOldAndNoTemporary("a failing step");
  }
  SetDiskSpace(1000);  // the first part of the new contents is written, then the disk is full
  EXPECT_EQ(ErrorOf([&] { AppendFileBytes("F.DAT", B(fresh), CAP, 54); }), 61);
  ExpectOldAndNoTemporary("a full disk");
  ClearFileFaults();
  SetReadOnlyPlace(true);
  EXPECT_EQ(ErrorOf([&] { AppendFileBytes("F.DAT", B(fresh), CAP, 54); }), 70);
  EXPECT_EQ(ErrorOf([] { DeleteFileIfExists("F.DAT"); }), 70);
  ExpectOldAndNoTemporary("a read-only place");
  EXPECT_EQ(ReadWholeFile("F.DAT", CAP, 54), B(old));  // reading still works there
}

TEST_F(FilesTest, AStopAtEveryStepLeavesTheOldOrTheNewFile) {
  int stops = 0;
  for (int stop = 1; stop < 100; ++stop) {
    folder.Write("F.DAT", old);
    ClearFileFaults();
    StopAtFileStep(stop);
    try {
      WriteFileAtomic("F.DAT", B(fresh));
    } catch (const SimulatedStop&) {
      ++stops;
      const std::string now = folder.Read("F.DAT");
      EXPECT_TRUE(now == old || now == fresh) << "stop at step " << stop;
      continue;
    }
    EXPECT_EQ(folder.Read("F.DAT"), fresh);
    break;
  }
  EXPECT_EQ(stops, 5);  // open, write, flush, close, rename
}

TEST_F(FilesTest, AppendAndScratchFiles) {
  AppendFileBytes("NEW.DAT", B("ab\n"), CAP, 54);
  AppendFileBytes("NEW.DAT", B("cd\r\n"), CAP, 54);
  // Byte for byte: a newline is never written as two bytes, nor a pair read as one.
  EXPECT_EQ(std::filesystem::file_size("NEW.DAT"), 7u);
  EXPECT_EQ(ReadWholeFile("NEW.DAT", CAP, 54), B("ab\ncd\r\n"));
  WriteScratchFile("NEW.DAT", B("xyz"));  // a shorter file written over a longer one
  EXPECT_EQ(folder.Read("NEW.DAT"), "xyz");
  DeleteFileIfExists("NEW.DAT");
  EXPECT_FALSE(FileExists("NEW.DAT"));
}

TEST_F(FilesTest, StaleTemporariesGoAtTheNextWrite) {
  // A copy killed before its rename, the unnumbered copy of an earlier version, and this
  // process's own copy left by a stop; a copy of a process that still runs stays.
  const std::string live = "F.DAT." + std::to_string(OtherLiveProcessId()) + ".tmp";
  for (const char* stale : {"F.DAT.999999999.tmp", "F.DAT.tmp"}) folder.Write(stale, "x");
  folder.Write("F.DAT." + std::to_string(OwnProcessId()) + ".tmp", "x");
  folder.Write(live, "x");
  folder.Write("G.DAT.tmp", "x");  // another file's
  WriteFileAtomic("F.DAT", B(fresh));
  EXPECT_EQ(Temporaries(), 1);
  EXPECT_TRUE(folder.Exists(live));
  EXPECT_TRUE(folder.Exists("G.DAT.tmp"));
  EXPECT_EQ(folder.Read("F.DAT"), fresh);
}

// Making a symbolic link on Windows takes a privilege players do not have.
TEST_F(FilesTest, WritingThroughALinkReplacesItsTargetInItsFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links are POSIX's";
#else
  std::filesystem::create_directory("elsewhere");
  folder.Write("elsewhere/REAL.DAT", old);
  std::filesystem::create_symlink("elsewhere/REAL.DAT", "HOP.DAT");
  std::filesystem::create_symlink("HOP.DAT", "LINK.DAT");  // a chain of two, both relative
  AppendFileBytes("LINK.DAT", B("+"), CAP, 54);
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink("HOP.DAT"));
  EXPECT_EQ(folder.Read("elsewhere/REAL.DAT"), old + "+");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::create_symlink("LOOP.DAT", "LOOP.DAT");
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomic("LOOP.DAT", B(fresh)); }), 57);
#endif
}

// Every kind of file the program reads is refused at once with the kind's error when it is no
// regular file or is over the kind's cap; nothing is read from it.
// Windows has no named pipes among files: what stands for one there is a device's name, which
// every folder has (NUL).
TEST_F(FilesTest, ReadsTakeOnlyRegularFilesUnderTheCap) {
#ifdef _WIN32
  const std::vector<std::string> refused = {"NUL", "BIG.DAT"};
#else
  std::filesystem::create_symlink("/dev/zero", "ZERO.DAT");
  ASSERT_EQ(mkfifo("PIPE.DAT", 0644), 0);
  const std::vector<std::string> refused = {"ZERO.DAT", "PIPE.DAT", "BIG.DAT"};
#endif
  std::filesystem::create_directory("FOLDER.DAT");
  folder.Write("BIG.DAT", std::string(CAP + 1, 'b'));
  folder.Write("FULL.DAT", std::string(CAP, 'f'));
  for (const std::string& name : refused) {
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(name, CAP, 54); }), 54) << name;
    EXPECT_FALSE(ReadFileBytes(name, CAP)) << name;
  }
  // A folder is as missing as no file at all.
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile("FOLDER.DAT", CAP, 54); }), 53);
  EXPECT_FALSE(ReadFileBytes("FOLDER.DAT", CAP));
  EXPECT_EQ(ReadWholeFile("FULL.DAT", CAP, 54).size(), CAP);
  // Tests run as root, which every permission lets in: the refusal is injected.
  FailNthFileCall(FileCall::Open, 1, EACCES);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile("F.DAT", CAP, 54); }), 70);
}

// Two locks of one folder exclude each other, whoever holds them; a folder in the file's place
// has nothing to lock.
TEST_F(FilesTest, LocksOfOneFolderTakeTurns) {
  std::filesystem::create_directory("sub");
  {
    FileLock held("F.DAT");
    SetLockWait(0.05);
    EXPECT_EQ(ErrorOf([] { FileLock lock("G.DAT"); }), 71);
    EXPECT_EQ(ErrorOf([] { FileLock lock("sub/F.DAT"); }), 0);
  }
  EXPECT_EQ(ErrorOf([] { FileLock lock("F.DAT"); }), 0);
  EXPECT_EQ(ErrorOf([] { FileLock lock("sub"); }), 64);
}

TEST_F(FilesTest, ALockHeldByAnotherCopyIsWaitedForThenReported) {
#ifdef _WIN32
  GTEST_SKIP() << "flock and symbolic links are POSIX's";
#else
  // The lock is the folder's: another copy holds it on the folder it writes in.
  const int other = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  SetLockWait(0.05);
  EXPECT_EQ(ErrorOf([] { FileLock lock("F.DAT"); }), 71);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    close(other);
  });
  SetLockWait(5);
  EXPECT_EQ(ErrorOf([] { FileLock lock("F.DAT"); }), 0);
  release.join();
  // The lock of a link is its target's folder's.
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("sub/F.DAT", "LINK.DAT");
  {
    FileLock held("LINK.DAT");
    SetLockWait(0);
    EXPECT_EQ(ErrorOf([] { FileLock lock("sub/F.DAT"); }), 71);
    EXPECT_EQ(ErrorOf([] { FileLock lock("F.DAT"); }), 0);
  }
  // Nothing is left behind, and a folder in the file's place has nothing to lock.
  EXPECT_FALSE(std::filesystem::exists("F.DAT.lock"));
  EXPECT_FALSE(std::filesystem::exists("sub/F.DAT.lock"));
  EXPECT_EQ(ErrorOf([] { FileLock lock("sub"); }), 64);
#endif
}

// A rewrite keeps the mode and the owner of the file it replaces; a new file gets the usual.
TEST_F(FilesTest, ReplacedFilesKeepTheirModeAndOwner) {
#ifdef _WIN32
  GTEST_SKIP() << "modes and owners are POSIX's";
#else
  for (unsigned mode : {0600u, 0444u, 0640u}) {
    folder.Write("M.DAT", "old");
    ASSERT_EQ(chmod("M.DAT", mode), 0);
    ASSERT_EQ(chown("M.DAT", 4242, 4343), 0);
    WriteFileAtomic("M.DAT", Bytes{'n', 'e', 'w'});
    struct stat st;
    ASSERT_EQ(stat("M.DAT", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(folder.Read("M.DAT"), "new");
  }
#endif
}

// Folder names are UTF-8 on every system: a player's folder named in any script holds the
// files, under that name.
TEST_F(FilesTest, AFolderNamedInAnyScript) {
  const std::string name = "Spieler \xC3\x9C \xE3\x83\x95\xE3\x82\xA9";  // Ü and katakana
  std::filesystem::create_directory(std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size())));
  SetFileFolders({}, name);
  WriteFileAtomic("S.DAT", B("one"));
  AppendFileBytes("S.DAT", B("+two"), CAP, 54);
  {
    FileLock lock("S.DAT");
    EXPECT_TRUE(FileExists("S.DAT"));
    EXPECT_TRUE(IdentityOf("S.DAT"));
  }
  EXPECT_EQ(ReadWholeFile("S.DAT", CAP, 54), B("one+two"));
  DeleteFileIfExists("S.DAT");
  EXPECT_FALSE(FileExists("S.DAT"));
  SetFileFolders({}, "");
}
}  // namespace
