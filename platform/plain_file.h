// An open file of the system's, for the code that streams through a file, appends to it in place
// or truncates it (the history and its report), where the whole-file calls of files.h do not
// fit. Binary on every system. Failures return false (or -1) with errno set, so the caller can
// say why in words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PlainFile {
 public:
  // Read: an existing file. Append: every write goes at the end; made when missing. CreateNew:
  // made, and refused when the name is taken.
  enum class Use { Read, Append, CreateNew };

  PlainFile() = default;
  ~PlainFile();
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  // Never waits on a pipe or a device: such a file opens at once and IsRegular tells it.
  bool Open(const std::string& path, Use use);
  bool IsOpen() const { return handle_ != -1; }
  bool IsRegular() const;
  // An exclusive lock of the whole file between copies of the program; waits for the holder.
  // It goes with the file's close.
  bool Lock();
  // Whether the name now leads to this open file (another copy may have renamed it away); when
  // it leads to another, errno is left as it was.
  bool IsNamedBy(const std::string& path) const;
  int64_t Size() const;  // -1 on failure
  // The next bytes (0 at the end), or those at an offset.
  int64_t Read(void* into, size_t count);
  int64_t ReadAt(void* into, size_t count, int64_t offset) const;
  int64_t Write(const void* from, size_t count);
  bool Truncate(int64_t size);
  bool Close();

 private:
  intptr_t handle_ = -1;  // a file descriptor or a handle
  bool append_ = false;
};

// Renames over whatever the new name held.
bool RenameReplacing(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
