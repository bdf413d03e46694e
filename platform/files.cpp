#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_faults.h"
#include "platform/run_time_error.h"

namespace {
constexpr int ERR_FILE_ALREADY_EXISTS = 58;
constexpr int ERR_TOO_MANY_FILES = 67;
constexpr int ERR_DEVICE_UNAVAILABLE = 68;
constexpr int ERR_PATH_NOT_FOUND = 76;

// The system's error as the DOS error number the game's handler sorts into its classes.
int DosErrorOf(int err) {
  switch (err) {
    case ENOENT:
      return ERR_FILE_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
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

struct Folders {
  std::map<std::string, std::string> dataPaths;
  std::string save;
} folders;

[[noreturn]] void Fail(int err) {
  RaiseRunTimeError(DosErrorOf(err));
}

// An injected fault stands in for the failure of the call it comes before.
void Check(FileCall call, bool changesDirectory) {
  if (int err = FileFaultBefore(call, changesDirectory)) Fail(err);
}

// Closes on every way out; Close() reports the error of an explicit close.
class OpenFile {
 public:
  OpenFile(const std::string& name, int flags, bool changesDirectory) {
    Check(FileCall::Open, changesDirectory);
    fd_ = ::open(PathOf(name).c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(errno);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  void Close() {
    Check(FileCall::Close, false);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
  }

 private:
  int fd_ = -1;
};

void WriteAll(const OpenFile& file, const Bytes& data) {
  size_t done = 0;
  while (done < data.size()) {
    size_t want = data.size() - done;
    int err = FileFaultBefore(FileCall::Write, false, &want);
    if (err > 0) Fail(err);
    ssize_t n = ::write(file.fd(), data.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<size_t>(n);
    if (err == STOP_AFTER_WRITE) throw SimulatedStop{FileStepsTaken()};
  }
}

void Sync(const OpenFile& file) {
  Check(FileCall::Fsync, false);
  if (::fsync(file.fd()) != 0) Fail(errno);
}

}  // namespace

void SetFileFolders(std::map<std::string, std::string> dataPaths, std::string saveFolder) {
  folders = {std::move(dataPaths), std::move(saveFolder)};
}

std::string PathOf(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  auto data = folders.dataPaths.find(name);
  if (data != folders.dataPaths.end()) return data->second;
  return folders.save.empty() ? name : folders.save + "/" + name;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Bytes ReadWholeFile(const std::string& name) {
  OpenFile file(name, O_RDONLY, false);
  Bytes data;
  uint8_t chunk[65536];
  for (;;) {
    Check(FileCall::Read, false);
    ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  file.Close();
  return data;
}

std::optional<Bytes> ReadFileBytes(const std::string& name) {
  try {
    return ReadWholeFile(name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

namespace {
// A copy renamed over the old file, so at every moment the name holds the old file or the new
// one, never a part. With flush the copy is on the disk before its name replaces the old one,
// so this holds across a crash of the machine too; the directory itself is not flushed:
// losing the rename in a crash leaves the old file, which is whole.
void ReplaceFile(const std::string& name, const Bytes& data, bool flush) {
  const std::string temp = name + ".tmp";
  try {
    OpenFile file(temp, O_WRONLY | O_CREAT | O_TRUNC, true);
    WriteAll(file, data);
    if (flush) Sync(file);
    file.Close();
    Check(FileCall::Rename, true);
    if (::rename(PathOf(temp).c_str(), PathOf(name).c_str()) != 0) Fail(errno);
  } catch (const RunTimeError&) {
    // The old file is untouched; only the half-made copy goes.
    ::unlink(PathOf(temp).c_str());
    throw;
  }
}
}  // namespace

void WriteFileAtomic(const std::string& name, const Bytes& data) {
  ReplaceFile(name, data, true);
}

// Nothing reads the screen-save file back, and a flush costs more than the whole screen it
// serves.
void WriteScratchFile(const std::string& name, const Bytes& data) {
  ReplaceFile(name, data, false);
}

void AppendFileBytes(const std::string& name, const Bytes& data) {
  // A copy with the new bytes replaces the file, so a failure halfway never leaves a part of
  // a line behind.
  Bytes whole = FileExists(name) ? ReadWholeFile(name) : Bytes{};
  whole.insert(whole.end(), data.begin(), data.end());
  WriteFileAtomic(name, whole);
}

void DeleteFileIfExists(const std::string& name) {
  Check(FileCall::Unlink, true);
  if (::unlink(PathOf(name).c_str()) != 0 && errno != ENOENT) Fail(errno);
}
