#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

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
    if (AccessDenied(name)) Fail(EACCES);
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

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  struct stat st;
  if (::stat(PathOf(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                      static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                      static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

Bytes ReadWholeFile(const std::string& name, size_t cap, int refusedError) {
  // Without blocking: opening a named pipe would otherwise wait for a writer.
  OpenFile file(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, false);
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) Fail(errno);
  if (!S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > cap) {
    RaiseRunTimeError(refusedError);
  }
  Bytes data;
  data.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    Check(FileCall::Read, false);
    ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the cap too.
    if (static_cast<size_t>(n) > cap - data.size()) RaiseRunTimeError(refusedError);
    data.insert(data.end(), chunk, chunk + n);
  }
  file.Close();
  return data;
}

std::optional<Bytes> ReadFileBytes(const std::string& name, size_t cap) {
  try {
    return ReadWholeFile(name, cap, ERR_BAD_FILE_MODE);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

namespace {
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a name finally stands for, following symbolic links (a relative link from the
// link's own folder). A name that is no link stands for itself.
std::string FinalTarget(const std::string& name) {
  constexpr int MAX_LINKS = 40;
  std::string path = name;
  for (int hop = 0; hop < MAX_LINKS; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) Fail(errno);
    if (static_cast<size_t>(n) >= target.size()) Fail(ENAMETOOLONG);
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' ? target : FolderOf(path) + target;
  }
  Fail(ELOOP);
}

// Each writer makes its copy under a name of its own, so two copies of the program never write
// through one temporary file.
std::string TemporaryName(const std::string& target) {
  return target + "." + std::to_string(::getpid()) + ".tmp";
}

bool ProcessGone(long pid) {
  return pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Copies left behind by writers that were stopped dead (killed, a power cut) before their
// rename: those of processes that no longer run, and the unnumbered name of earlier versions.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string base = target.substr(folder.size()) + ".";
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    bool stale = entryName == base + "tmp";
    if (entryName.size() > base.size() + 4 && entryName.compare(0, base.size(), base) == 0 &&
        entryName.compare(entryName.size() - 4, 4, ".tmp") == 0) {
      const std::string pid = entryName.substr(base.size(), entryName.size() - base.size() - 4);
      stale = pid.size() < 10 && pid.find_first_not_of("0123456789") == std::string::npos &&
              ProcessGone(std::stol(pid));
    }
    if (stale) ::unlink((folder + entryName).c_str());
  }
  ::closedir(dir);
}

// A copy renamed over the old file, so at every moment the name holds the old file or the new
// one, never a part. With flush the copy is on the disk before its name replaces the old one,
// so this holds across a crash of the machine too; the directory itself is not flushed:
// losing the rename in a crash leaves the old file, which is whole.
void ReplaceFile(const std::string& name, const Bytes& data, bool flush) {
  const std::string target = FinalTarget(PathOf(name));
  // Only a regular file is replaced: a name that stands for a folder, a pipe or a device (a
  // link to /dev/zero, say) is a bad file name, not a place to put a file.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    RaiseRunTimeError(ERR_BAD_FILE_NAME);
  }
  RemoveStaleTemporaries(target);
  const std::string temp = TemporaryName(target);
  try {
    OpenFile file(temp, O_WRONLY | O_CREAT | O_EXCL, true);
    WriteAll(file, data);
    if (flush) Sync(file);
    file.Close();
    Check(FileCall::Rename, true);
    if (::rename(temp.c_str(), target.c_str()) != 0) Fail(errno);
  } catch (const RunTimeError&) {
    // The old file is untouched; only the half-made copy goes.
    ::unlink(temp.c_str());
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

void AppendFileBytes(const std::string& name, const Bytes& data, size_t cap, int refusedError) {
  // A copy with the new bytes replaces the file, so a failure halfway never leaves a part of
  // a line behind.
  Bytes whole = FileExists(name) ? ReadWholeFile(name, cap, refusedError) : Bytes{};
  whole.insert(whole.end(), data.begin(), data.end());
  WriteFileAtomic(name, whole);
}

void DeleteFileIfExists(const std::string& name) {
  Check(FileCall::Unlink, true);
  if (::unlink(PathOf(name).c_str()) != 0 && errno != ENOENT) Fail(errno);
}

namespace {
// How long a copy waits for another copy's read-change-write of a file: far longer than one
// takes, short enough that a copy stuck at an error prompt with the lock soon gets this copy
// its own prompt.
constexpr double LOCK_WAIT_SECONDS = 10;

double MonotonicSeconds() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

FileLock::FileLock(const std::string& name) {
  const std::string lockName = FinalTarget(PathOf(name)) + ".lock";
  fd_ = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) return;
  // The other copy is a real process on the real clock, whatever clock this one runs on, so
  // this wait sleeps in real time, a little longer each try.
  const double limit = MonotonicSeconds() + LockWaitSeconds(LOCK_WAIT_SECONDS);
  long pauseNs = 1'000'000;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK || errno == EINTR;
    if (!held || MonotonicSeconds() >= limit) {
      ::close(fd_);
      fd_ = -1;
      // A file system without locks leaves the copies to their own care, as before.
      if (!held) return;
      RaiseRunTimeError(ERR_DISK_NOT_READY);
    }
    timespec pause{0, pauseNs};
    ::nanosleep(&pause, nullptr);
    pauseNs = std::min(pauseNs * 2, 50'000'000L);
  }
}

FileLock::~FileLock() {
  // Closing the file releases the lock. The lock file stays: removing it would let a copy that
  // just opened it lock a name that another copy has made anew.
  if (fd_ >= 0) ::close(fd_);
}
