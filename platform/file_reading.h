// Each system's side of reading a file, under the readers every system shares (files.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

class ReadingFile {
 public:
  // Opened without waiting on anything (a named pipe would wait for a writer) and checked: a
  // folder is as missing as no file at all (53), anything else that is no regular file raises
  // `refusedError`, and with an `unreadableError` a file that is there but cannot be opened
  // raises that instead of the system's error.
  ReadingFile(const std::string& name, int refusedError, int unreadableError);
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;
  ~ReadingFile();

  // The size when it was opened.
  int64_t size() const { return size_; }
  int64_t SizeNow() const;
  // Appends up to `count` bytes read from `offset`; fewer only at the end of the file.
  void ReadAt(int64_t offset, size_t count, Bytes& into) const;
  // Reports the error of the close.
  void Close();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  int64_t size_ = 0;
};
