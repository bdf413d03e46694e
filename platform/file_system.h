// Within the file layer: what its shared part (files.cpp) and each system's part
// (files_posix.cpp, files_windows.cpp) give each other. Nothing outside platform/files*
// includes this.
#pragma once

#include <string>

#include "platform/file_faults.h"
#include "platform/files.h"

// The DOS error numbers the game knows beyond those of run_time_error.h.
constexpr int ERR_FILE_ALREADY_EXISTS = 58;
constexpr int ERR_TOO_MANY_FILES = 67;
constexpr int ERR_DEVICE_UNAVAILABLE = 68;
constexpr int ERR_PATH_NOT_FOUND = 76;

// The C library's error number (errno, or an injected fault's) as the DOS error number the
// game's handler sorts into its classes.
int DosErrorOf(int err);
[[noreturn]] void Fail(int err);
// An injected fault stands in for the failure of the call it comes before.
void Check(FileCall call, bool changesDirectory);

// Each system's part. Whether a name has a folder in it, and so is a path as it stands.
bool NamesAFolder(const std::string& name);
// Replaces the file at `name` (see WriteFileAtomic), flushed to the disk or not.
void ReplaceWholeFile(const std::string& name, const Bytes& data, bool flush);
