// The file layer: DOS error numbers for the system's failures, and replacing a file so that it
// is always the old one or the new one, whatever fails or stops halfway.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_faults.h"
#include "platform/run_time_error.h"
#include "tests/test_support.h"

namespace {
Bytes B(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

struct FilesTest : ::testing::Test {
  GameFolder folder{false};
  const std::string old = std::string(5000, 'o');
  const std::string fresh = std::string(7000, 'n');
  void SetUp() override { folder.Write("F.DAT", old); }
  void TearDown() override { ClearFileFaults(); }
  void ExpectOldAndNoTemporary(const char* what) {
    EXPECT_EQ(folder.Read("F.DAT"), old) << what;
    EXPECT_FALSE(folder.Exists("F.DAT.tmp")) << what;
  }
};

TEST_F(FilesTest, SystemErrorsBecomeDosErrorNumbers) {
  const struct {
    int err, number;
  } cases[] = {
      {ENOSPC, 61}, {EDQUOT, 61}, {EROFS, 70},        {EACCES, 70}, {EPERM, 70},
      {ENOENT, 53}, {EIO, 72},    {ENAMETOOLONG, 64}, {EAGAIN, 71}, {EPROTO, 57},
  };
  for (const auto& c : cases) {
    FailNthFileCall(FileCall::Open, 1, c.err);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic("F.DAT", B(fresh)); }), c.number) << c.err;
  }
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("MISSING.DAT"); }), 53);
  EXPECT_FALSE(ReadFileBytes("MISSING.DAT"));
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
  EXPECT_EQ(ErrorOf([&] { AppendFileBytes("F.DAT", B(fresh)); }), 61);
  ExpectOldAndNoTemporary("a full disk");
  ClearFileFaults();
  SetReadOnlyPlace(true);
  EXPECT_EQ(ErrorOf([&] { AppendFileBytes("F.DAT", B(fresh)); }), 70);
  EXPECT_EQ(ErrorOf([] { DeleteFileIfExists("F.DAT"); }), 70);
  ExpectOldAndNoTemporary("a read-only place");
  EXPECT_EQ(ReadWholeFile("F.DAT"), B(old));  // reading still works there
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
  AppendFileBytes("NEW.DAT", B("ab"));
  AppendFileBytes("NEW.DAT", B("cd"));
  EXPECT_EQ(folder.Read("NEW.DAT"), "abcd");
  WriteScratchFile("NEW.DAT", B("xyz"));  // a shorter file written over a longer one
  EXPECT_EQ(folder.Read("NEW.DAT"), "xyz");
  DeleteFileIfExists("NEW.DAT");
  EXPECT_FALSE(FileExists("NEW.DAT"));
}
}  // namespace
