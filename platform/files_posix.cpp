#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/file_reading.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/run_time_error.h"

namespace {
// Closes on every way out; Close() reports the error of an explicit close.
class FileHandle {
 public:
  FileHandle(const std::string& name, int flags, bool changesDirectory, mode_t mode = 0644) {
    Check(FileCall::Open, changesDirectory);
    if (AccessDenied(name)) Fail(EACCES);
    fd_ = ::open(PathOf(name).c_str(), flags | O_CLOEXEC, mode);
    if (fd_ < 0) Fail(errno);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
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

void WriteAll(const FileHandle& file, const Bytes& data) {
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

void Sync(const FileHandle& file) {
  Check(FileCall::Fsync, false);
  if (::fsync(file.fd()) != 0) Fail(errno);
}

}  // namespace

bool NamesAFolder(const std::string& name) {
  return name.find('/') != std::string::npos;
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

struct ReadingFile::Handle {
  FileHandle file;
};

namespace {
FileHandle OpenedToRead(const std::string& name, int unreadableError) {
  try {
    return FileHandle(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, false);
  } catch (const RunTimeError& e) {
    if (unreadableError != 0 && e.number != ERR_FILE_NOT_FOUND) RaiseRunTimeError(unreadableError);
    throw;
  }
}
}  // namespace

ReadingFile::ReadingFile(const std::string& name, int refusedError, int unreadableError)
    : handle_(new Handle{OpenedToRead(name, unreadableError)}) {
  struct stat st;
  if (::fstat(handle_->file.fd(), &st) != 0) Fail(errno);
  if (S_ISDIR(st.st_mode)) RaiseRunTimeError(ERR_FILE_NOT_FOUND);
  if (!S_ISREG(st.st_mode)) RaiseRunTimeError(refusedError);
  size_ = static_cast<int64_t>(st.st_size);
}

ReadingFile::~ReadingFile() = default;

int64_t ReadingFile::SizeNow() const {
  struct stat now;
  if (::fstat(handle_->file.fd(), &now) != 0) Fail(errno);
  return static_cast<int64_t>(now.st_size);
}

void ReadingFile::ReadAt(int64_t offset, size_t count, Bytes& into) const {
  uint8_t chunk[65536];
  size_t done = 0;
  while (done < count) {
    Check(FileCall::Read, false);
    ssize_t n = ::pread(handle_->file.fd(), chunk, std::min(sizeof chunk, count - done),
                        static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    into.insert(into.end(), chunk, chunk + n);
    done += static_cast<size_t>(n);
  }
}

void ReadingFile::Close() {
  handle_->file.Close();
}

namespace {
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOrHere(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), whether or not the
// kernel applies it: in a sticky, world-writable folder a link is followed only when it is
// the follower's own or the folder owner's. Anyone may plant a link in such a folder, and one
// left there by another user must not make the player write over that user's victim.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (::stat(FolderOrHere(link).c_str(), &folder) != 0) return true;
  const mode_t shared = S_ISVTX | S_IWOTH;
  return (folder.st_mode & shared) != shared || linkStat.st_uid == ::geteuid() ||
         linkStat.st_uid == folder.st_uid;
}

// Said once for each link: the error prompt cannot say which file or why.
void SayPlantedLink(const std::string& link) {
  static std::set<std::string> said;
  if (said.insert(link).second) {
    std::fprintf(stderr,
                 "keno: %s is a link in a shared folder that belongs neither to you nor to the "
                 "folder's owner; the game does not write through it\n",
                 link.c_str());
  }
}

// The file a name finally stands for, following symbolic links (a relative link from the
// link's own folder). A name that is no link stands for itself. A link the kernel's rule for
// shared folders would not follow is a bad file name.
std::string FinalTarget(const std::string& name) {
  constexpr int MAX_LINKS = 40;
  std::string path = name;
  for (int hop = 0; hop < MAX_LINKS; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!MayFollow(path, st)) {
      SayPlantedLink(path);
      RaiseRunTimeError(ERR_BAD_FILE_NAME);
    }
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

bool ProcessGone(int64_t pid) {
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
              ProcessGone(std::stoll(pid));
    }
    if (stale) ::unlink((folder + entryName).c_str());
  }
  ::closedir(dir);
}

}  // namespace

// A copy renamed over the old file, so at every moment the name holds the old file or the new
// one, never a part. With flush the copy is on the disk before its name replaces the old one,
// so this holds across a crash of the machine too; the directory itself is not flushed:
// losing the rename in a crash leaves the old file, which is whole.
void ReplaceWholeFile(const std::string& name, const Bytes& data, bool flush) {
  const std::string target = FinalTarget(PathOf(name));
  // Only a regular file is replaced: a name that stands for a folder, a pipe or a device (a
  // link to /dev/zero, say) is a bad file name, not a place to put a file.
  struct stat st;
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) RaiseRunTimeError(ERR_BAD_FILE_NAME);
  RemoveStaleTemporaries(target);
  const std::string temp = TemporaryName(target);
  try {
    // The copy of a file that exists is the owner's alone until it has the old file's owner
    // and mode, so a private file is never readable by others on the way.
    FileHandle file(temp, O_WRONLY | O_CREAT | O_EXCL, true, replacing ? 0600 : 0644);
    WriteAll(file, data);
    if (replacing) {
      // Another owner is kept where the system allows it (root, or a group of the player's);
      // the owner first, as a change of owner clears the set-id bits of the mode.
      if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
          ::fchown(file.fd(), st.st_uid, st.st_gid) != 0 &&
          ::fchown(file.fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither: the new file is the player's, with the old file's mode.
      }
      if (::fchmod(file.fd(), st.st_mode & 07777) != 0) Fail(errno);
    }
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

void DeleteFileIfExists(const std::string& name) {
  // A folder by the name is no file: there is none to delete.
  struct stat st;
  if (::lstat(PathOf(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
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
  // The lock is on the folder the file is in (the link's target's folder for a link): it
  // is there as long as the file can be, so no lock file is made or left behind, and every
  // copy that writes the file locks the same folder.
  const std::string target = FinalTarget(PathOf(name));
  // A folder in the file's place: the file can be neither read nor made, so there is nothing
  // to change under the lock.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    RaiseRunTimeError(ERR_BAD_FILE_NAME);
  }
  const std::string folder = FolderOrHere(target);
  lock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (lock_ < 0) return;
  // The other copy is a real process on the real clock, whatever clock this one runs on, so
  // this wait sleeps in real time, a little longer each try.
  const double limit = MonotonicSeconds() + LockWaitSeconds(LOCK_WAIT_SECONDS);
  long pauseNs = 1'000'000;
  while (::flock(static_cast<int>(lock_), LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK || errno == EINTR;
    if (!held || MonotonicSeconds() >= limit) {
      ::close(static_cast<int>(lock_));
      lock_ = -1;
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
  // Closing the folder would release the lock too; said outright, a lock that is not the
  // folder's own (the browser's, across its tabs) is released as well.
  if (lock_ >= 0) {
    ::flock(static_cast<int>(lock_), LOCK_UN);
    ::close(static_cast<int>(lock_));
  }
}
