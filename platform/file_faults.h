// Faults of the file layer, for tests: a full disk, a read-only place, a failing call, or the
// program stopped at a chosen step. Tests run as root, where file permissions refuse nothing,
// so the faults are injected here, at the system calls of platform/files.cpp.
#pragma once

#include <cstdint>
#include <string>

// The system calls the file layer makes, each counted as one step.
enum class FileCall { Open, Read, Write, Truncate, Fsync, Close, Rename, Unlink };

// The program stopped dead at a step (power cut, killed): thrown before the step runs. A stop
// at a write first writes half of that write's bytes, as a cut in the middle of it would.
struct SimulatedStop {
  int step;
};

// The nth call of the kind from now fails with errno err (nth = 1: the next one).
void FailNthFileCall(FileCall call, int nth, int err);
// Every call that would change the directory (open for writing, rename, unlink) fails with
// EROFS, as on a read-only mount.
void SetReadOnlyPlace(bool on);
// Writes beyond this many further bytes fail with ENOSPC, a write that crosses the limit
// writing only what fits. A negative value means unlimited.
void SetDiskSpace(int64_t bytes);
// Throws SimulatedStop at the nth step from now (nth = 1: the next call).
void StopAtFileStep(int nth);
// A copy waits this long for another copy's lock of a file, in place of the usual wait.
void SetLockWait(double seconds);
// Every open of the file fails with EACCES, as a file without read permission does for
// anyone but root.
void DenyAccessTo(const std::string& name);
// Steps taken since the last ClearFileFaults.
int FileStepsTaken();
// Back to a healthy disk; the step count starts again at 0.
void ClearFileFaults();

// For the file layer: called before each system call; 0 to go on, else the errno to fail
// with, or STOP_AFTER_WRITE: write the (halved) bytes, then throw SimulatedStop. `bytes` is
// the size of a write, and is cut to what the disk has room for.
constexpr int STOP_AFTER_WRITE = -1;
int FileFaultBefore(FileCall call, bool changesDirectory, size_t* bytes = nullptr);
// For the file layer: the wait for a lock, `normal` unless a test set another.
double LockWaitSeconds(double normal);
bool AccessDenied(const std::string& name);
