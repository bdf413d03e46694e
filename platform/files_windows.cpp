// The file layer on Windows: the same promises as on POSIX systems, in Windows' own calls.
// Every file is binary (no newline becomes two bytes), names are UTF-8 made wide, a replace is
// MoveFileExW over the old file, and the lock between copies is LockFileEx.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <set>

#include "platform/file_reading.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/windows_text.h"

namespace {

[[noreturn]] void FailWindows(DWORD error) {
  Fail(ErrnoOfWindowsError(error));
}

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes on every way out; Close() reports the error of an explicit close.
class FileHandle {
 public:
  FileHandle(const std::string& name, DWORD access, DWORD creation, bool changesDirectory) {
    Check(FileCall::Open, changesDirectory);
    if (AccessDenied(name)) Fail(EACCES);
    // Others may read, replace or delete the file while it is open, as on POSIX systems, so a
    // reader never stops another copy's replace.
    handle_ = ::CreateFileW(WideOf(PathOf(name)).c_str(), access, SHARE_ALL, nullptr, creation,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) FailWindows(::GetLastError());
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HANDLE handle() const { return handle_; }
  void Close() {
    Check(FileCall::Close, false);
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) FailWindows(::GetLastError());
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

void WriteAll(const FileHandle& file, const Bytes& data) {
  size_t done = 0;
  while (done < data.size()) {
    size_t want = std::min<size_t>(data.size() - done, size_t{1} << 30);
    int err = FileFaultBefore(FileCall::Write, false, &want);
    if (err > 0) Fail(err);
    DWORD n = 0;
    if (!::WriteFile(file.handle(), data.data() + done, static_cast<DWORD>(want), &n, nullptr)) {
      FailWindows(::GetLastError());
    }
    done += n;
    if (err == STOP_AFTER_WRITE) throw SimulatedStop{FileStepsTaken()};
  }
}

void Sync(const FileHandle& file) {
  Check(FileCall::Fsync, false);
  if (!::FlushFileBuffers(file.handle())) FailWindows(::GetLastError());
}

// What the name leads to, seen through links; nullopt when nothing is there.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributesOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(WideOf(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return data;
}

bool IsFolderAttribute(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int64_t SizeOf(const FileHandle& file) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.handle(), &size)) FailWindows(::GetLastError());
  return size.QuadPart;
}

}  // namespace

bool NamesAFolder(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos;
}

bool FileExists(const std::string& name) {
  auto attributes = AttributesOf(PathOf(name));
  return attributes && !IsFolderAttribute(attributes->dwFileAttributes);
}

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  // Opened for nothing but its facts, so even a file open elsewhere for writing is seen.
  HANDLE handle = ::CreateFileW(WideOf(PathOf(name)).c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = ::GetFileInformationByHandle(handle, &info) != 0 &&
                  ::GetFileType(handle) == FILE_TYPE_DISK &&
                  !IsFolderAttribute(info.dwFileAttributes);
  ::CloseHandle(handle);
  if (!ok) return std::nullopt;
  // The volume's serial number and the file's index are what a device and an inode are on
  // POSIX systems; the time counts tenths of microseconds.
  const uint64_t ticks = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime;
  return FileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
      static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
      static_cast<int64_t>(ticks / 10'000'000), static_cast<int64_t>(ticks % 10'000'000) * 100};
}

struct ReadingFile::Handle {
  FileHandle file;
};

namespace {
// A folder is as missing as no file at all; the type of what was opened is checked after.
FileHandle OpenedToRead(const std::string& name, int unreadableError) {
  auto attributes = AttributesOf(PathOf(name));
  if (attributes && IsFolderAttribute(attributes->dwFileAttributes)) {
    RaiseRunTimeError(ERR_FILE_NOT_FOUND);
  }
  try {
    return FileHandle(name, GENERIC_READ, OPEN_EXISTING, false);
  } catch (const RunTimeError& e) {
    if (unreadableError != 0 && e.number != ERR_FILE_NOT_FOUND) RaiseRunTimeError(unreadableError);
    throw;
  }
}
}  // namespace

// Windows has no named pipes among files; what a FIFO is elsewhere is here a device name or a
// pipe (CON, NUL, \\.\pipe\...), which reports another file type than a disk's, and is refused.
ReadingFile::ReadingFile(const std::string& name, int refusedError, int unreadableError)
    : handle_(new Handle{OpenedToRead(name, unreadableError)}) {
  if (::GetFileType(handle_->file.handle()) != FILE_TYPE_DISK) RaiseRunTimeError(refusedError);
  size_ = SizeOf(handle_->file);
}

ReadingFile::~ReadingFile() = default;

int64_t ReadingFile::SizeNow() const {
  return SizeOf(handle_->file);
}

void ReadingFile::ReadAt(int64_t offset, size_t count, Bytes& into) const {
  uint8_t chunk[65536];
  size_t done = 0;
  while (done < count) {
    Check(FileCall::Read, false);
    const int64_t at = offset + static_cast<int64_t>(done);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    if (!::ReadFile(handle_->file.handle(), chunk,
                    static_cast<DWORD>(std::min(sizeof chunk, count - done)), &n, &where)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      FailWindows(error);
    }
    if (n == 0) break;
    into.insert(into.end(), chunk, chunk + n);
    done += n;
  }
}

void ReadingFile::Close() {
  handle_->file.Close();
}

namespace {
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a name finally stands for. A symbolic link or junction (a reparse point) stays a
// link: its final target is replaced, in the target's folder, as on POSIX systems. Windows
// lets only administrators and developers make links, and has no folder that anyone may
// plant one in for another user, so every link is followed.
std::string FinalTarget(const std::string& path) {
  auto attributes = AttributesOf(path);
  if (!attributes || (attributes->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  HANDLE handle = ::CreateFileW(WideOf(path).c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A link to nothing: the link itself is replaced, as a name of nothing is made.
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring final(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(
      handle, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  ::CloseHandle(handle);
  if (n == 0 || n >= final.size()) Fail(ENAMETOOLONG);
  final.resize(n);
  return Utf8Of(final);
}

// Each writer makes its copy under a name of its own, so two copies of the program never write
// through one temporary file.
std::string TemporaryName(const std::string& target) {
  return target + "." + std::to_string(::GetCurrentProcessId()) + ".tmp";
}

// A process that has ended, or was never there. Its exit code is STILL_ACTIVE while it runs.
bool ProcessGone(DWORD pid) {
  if (pid == ::GetCurrentProcessId()) return true;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return ended;
}

// Copies left behind by writers that were stopped dead (killed, a power cut) before their
// replace: those of processes that no longer run, and the unnumbered name of earlier versions.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string base = target.substr(folder.size()) + ".";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(WideOf(target + ".*tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string entryName = Utf8Of(found.cFileName);
    bool stale = entryName == base + "tmp";
    if (entryName.size() > base.size() + 4 && entryName.compare(0, base.size(), base) == 0 &&
        entryName.compare(entryName.size() - 4, 4, ".tmp") == 0) {
      const std::string pid = entryName.substr(base.size(), entryName.size() - base.size() - 4);
      stale = pid.size() < 10 && pid.find_first_not_of("0123456789") == std::string::npos &&
              ProcessGone(static_cast<DWORD>(std::stoull(pid)));
    }
    if (stale) ::DeleteFileW(WideOf(folder + entryName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}
}  // namespace

// A copy moved over the old file, so at every moment the name holds the old file or the new
// one, never a part. With flush the copy is on the disk before it replaces the old one, and
// the move itself is written through before it returns.
void ReplaceWholeFile(const std::string& name, const Bytes& data, bool flush) {
  const std::string target = FinalTarget(PathOf(name));
  // Only a file is replaced: a name that stands for a folder or a device is a bad file name.
  auto attributes = AttributesOf(target);
  if (attributes && IsFolderAttribute(attributes->dwFileAttributes)) {
    RaiseRunTimeError(ERR_BAD_FILE_NAME);
  }
  RemoveStaleTemporaries(target);
  const std::string temp = TemporaryName(target);
  try {
    FileHandle file(temp, GENERIC_WRITE, CREATE_NEW, true);
    if (::GetFileType(file.handle()) != FILE_TYPE_DISK) RaiseRunTimeError(ERR_BAD_FILE_NAME);
    WriteAll(file, data);
    if (flush) Sync(file);
    file.Close();
    Check(FileCall::Rename, true);
    if (!::MoveFileExW(WideOf(temp).c_str(), WideOf(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      FailWindows(::GetLastError());
    }
  } catch (const RunTimeError&) {
    // The old file is untouched; only the half-made copy goes.
    ::DeleteFileW(WideOf(temp).c_str());
    throw;
  }
}

void DeleteFileIfExists(const std::string& name) {
  // A folder by the name is no file: there is none to delete.
  const std::string path = PathOf(name);
  auto attributes = AttributesOf(path);
  if (attributes && IsFolderAttribute(attributes->dwFileAttributes)) return;
  Check(FileCall::Unlink, true);
  if (!::DeleteFileW(WideOf(path).c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    FailWindows(::GetLastError());
  }
}

namespace {
// How long a copy waits for another copy's read-change-write of a file: far longer than one
// takes, short enough that a copy stuck at an error prompt with the lock soon gets this copy
// its own prompt.
constexpr double LOCK_WAIT_SECONDS = 10;
// Windows locks ranges of files, not folders: the lock is on an empty hidden file in the
// folder, made by the first copy that locks it and left there, as a lock file that came and went
// could be locked by one copy while another made it anew.
constexpr char LOCK_FILE[] = "keno.lock";
}  // namespace

FileLock::FileLock(const std::string& name) {
  const std::string target = FinalTarget(PathOf(name));
  // A folder in the file's place: the file can be neither read nor made, so there is nothing
  // to change under the lock.
  auto attributes = AttributesOf(target);
  if (attributes && IsFolderAttribute(attributes->dwFileAttributes)) {
    RaiseRunTimeError(ERR_BAD_FILE_NAME);
  }
  const std::wstring lockFile = WideOf(FolderOf(target) + LOCK_FILE);
  // The other copy is a real process on the real clock, whatever clock this one runs on, so
  // this wait sleeps in real time, a little longer each try.
  const ULONGLONG limit =
      ::GetTickCount64() + static_cast<ULONGLONG>(LockWaitSeconds(LOCK_WAIT_SECONDS) * 1000);
  HANDLE handle = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  // A folder where no file can be made leaves the copies to their own care: the file's own
  // writes there report the problem.
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD pauseMs = 1;
  OVERLAPPED first{};
  while (
      !::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
    const bool held = ::GetLastError() == ERROR_LOCK_VIOLATION;
    if (!held || ::GetTickCount64() >= limit) {
      ::CloseHandle(handle);
      if (!held) return;
      RaiseRunTimeError(ERR_DISK_NOT_READY);
    }
    ::Sleep(pauseMs);
    pauseMs = std::min<DWORD>(pauseMs * 2, 50);
  }
  lock_ = reinterpret_cast<intptr_t>(handle);
}

FileLock::~FileLock() {
  if (lock_ != -1) {
    HANDLE handle = reinterpret_cast<HANDLE>(lock_);
    OVERLAPPED whole{};
    ::UnlockFileEx(handle, 0, 1, 0, &whole);
    ::CloseHandle(handle);
  }
}
