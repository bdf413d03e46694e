// The file layer's part that is the same on every system; each system's own calls are in
// files_posix.cpp and files_windows.cpp.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_reading.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"

int DosErrorOf(int err) {
  switch (err) {
    case ENOENT:
      return ERR_FILE_NOT_FOUND;
    case ENOSPC:
#ifdef EDQUOT  // not every C library has the quota's own number
    case EDQUOT:
#endif
    case EFBIG:
      return ERR_DISK_FULL;
    case EROFS:
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
      return ERR_PERMISSION_DENIED;
    case EAGAIN:
    case ETIMEDOUT:
      return ERR_DISK_NOT_READY;
    case EIO:
      return ERR_DISK_MEDIA;
    case ENAMETOOLONG:
      return ERR_BAD_FILE_NAME;
    case EEXIST:
      return ERR_FILE_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE:
      return ERR_TOO_MANY_FILES;
    case ENXIO:
    case ENODEV:
      return ERR_DEVICE_UNAVAILABLE;
    case EISDIR:
      return ERR_PATH_FILE_ACCESS;
    case ENOTDIR:
      return ERR_PATH_NOT_FOUND;
    default:
      return ERR_DEVICE_IO;
  }
}

void Fail(int err) {
  RaiseRunTimeError(DosErrorOf(err));
}

void Check(FileCall call, bool changesDirectory) {
  if (int err = FileFaultBefore(call, changesDirectory)) Fail(err);
}

namespace {
struct Folders {
  std::map<std::string, std::string> dataPaths;
  std::string save;
} folders;
}  // namespace

void SetFileFolders(std::map<std::string, std::string> dataPaths, std::string saveFolder) {
  folders = {std::move(dataPaths), std::move(saveFolder)};
}

std::string PathOf(const std::string& name) {
  if (NamesAFolder(name)) return name;
  auto data = folders.dataPaths.find(name);
  if (data != folders.dataPaths.end()) return data->second;
  return folders.save.empty() ? name : folders.save + "/" + name;
}

Bytes ReadWholeFile(const std::string& name, size_t cap, int refusedError, int unreadableError) {
  ReadingFile file(name, refusedError, unreadableError);
  if (static_cast<uint64_t>(file.size()) > cap) RaiseRunTimeError(refusedError);
  Bytes data;
  data.reserve(static_cast<size_t>(file.size()));
  try {
    // One byte past the cap tells a file that grew while it was read.
    file.ReadAt(0, cap + 1, data);
  } catch (const RunTimeError&) {
    if (unreadableError != 0) RaiseRunTimeError(unreadableError);
    throw;
  }
  if (data.size() > cap) RaiseRunTimeError(refusedError);
  file.Close();
  return data;
}

FileEnds ReadFileEnds(const std::string& name, size_t head, size_t tail, int refusedError) {
  ReadingFile file(name, refusedError, 0);
  FileEnds ends;
  if (static_cast<uint64_t>(file.size()) <= head + tail) {
    // Read to the end, whatever the size said: a file that grew meanwhile keeps its new end.
    file.ReadAt(0, head + tail + 1, ends.head);
    ends.whole = ends.head.size() <= head + tail;
    if (ends.whole) {
      file.Close();
      return ends;
    }
    ends.head.resize(head);
  } else {
    file.ReadAt(0, head, ends.head);
    ends.whole = false;
  }
  const int64_t from =
      std::max<int64_t>(static_cast<int64_t>(head), file.SizeNow() - static_cast<int64_t>(tail));
  file.ReadAt(from, tail, ends.tail);
  file.Close();
  return ends;
}

std::optional<Bytes> ReadFileBytes(const std::string& name, size_t cap) {
  try {
    return ReadWholeFile(name, cap, ERR_BAD_FILE_MODE);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

void WriteFileAtomic(const std::string& name, const Bytes& data) {
  ReplaceWholeFile(name, data, true);
}

// Nothing reads the screen-save file back, and a flush costs more than the whole screen it
// serves.
void WriteScratchFile(const std::string& name, const Bytes& data) {
  ReplaceWholeFile(name, data, false);
}

void AppendFileBytes(const std::string& name, const Bytes& data, size_t cap, int refusedError) {
  // A copy with the new bytes replaces the file, so a failure halfway never leaves a part of
  // a line behind.
  Bytes whole = FileExists(name) ? ReadWholeFile(name, cap, refusedError) : Bytes{};
  whole.insert(whole.end(), data.begin(), data.end());
  WriteFileAtomic(name, whole);
}
