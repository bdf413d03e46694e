// The game's files, by the names the game gives them. Every read, write and delete of the
// program goes through here so that faults (a full disk, a read-only place, a stop halfway)
// can be injected. Failures raise run-time errors with the DOS error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Where names lead: each data file to the path it was found at, every other name (the files
// the game writes) into the save folder. Until this is called, and for a name with a '/' in
// it, a name is a path as it stands (in the current folder).
void SetFileFolders(std::map<std::string, std::string> dataPaths, std::string saveFolder);
std::string PathOf(const std::string& name);

// Size caps of the files read from outside, each far above any real file of its kind. A file
// over its cap, or one that is not a regular file (a folder, a pipe, a device), is refused at
// once, so no read costs more memory than the cap or waits on a writer that never comes.
constexpr size_t FONT_FILE_CAP = size_t{4} << 20;
constexpr size_t BLOCK_FILE_CAP = size_t{1} << 20;
constexpr size_t PICTURE_FILE_CAP = size_t{16} << 20;
// A scorecard is read by its first megabyte and its last 64 KB (where a quit's new line is),
// however long it grew.
constexpr size_t SCORECARD_FILE_CAP = size_t{1} << 20;
constexpr size_t SCORECARD_TAIL = size_t{64} << 10;
constexpr size_t KEY_SCRIPT_CAP = size_t{16} << 20;
constexpr size_t SETTINGS_FILE_CAP = size_t{1} << 20;
// A history grows by a line of about 110 bytes a game: two million games.
constexpr size_t HISTORY_FILE_CAP = size_t{256} << 20;

bool FileExists(const std::string& name);
// What tells one version of a file from another without reading it: a rewrite changes the
// modification time (to the nanosecond) or the size, a replacement the device or inode.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of a regular file; nullopt when there is none by that name.
std::optional<FileIdentity> IdentityOf(const std::string& name);
// The whole file; raises the error of a failing step (53 when it does not exist or is a
// folder), or `refusedError` when it is not a regular file of at most `cap` bytes. With an
// `unreadableError`, a file that is there but cannot be opened or read raises that instead.
Bytes ReadWholeFile(const std::string& name, size_t cap, int refusedError, int unreadableError = 0);
// A file read at its two ends: the first `head` bytes and, when it is longer than both ends
// together, its last `tail` bytes as well (`whole` false). Errors as ReadWholeFile's.
struct FileEnds {
  Bytes head, tail;
  bool whole = true;
};
FileEnds ReadFileEnds(const std::string& name, size_t head, size_t tail, int refusedError);
// The whole file, or nullopt when it does not exist, cannot be read, or is refused as above.
std::optional<Bytes> ReadFileBytes(const std::string& name, size_t cap);
// Replaces the file's contents so that at every moment the file on disk is the old one or
// the new one: temporary file, flush, rename. The new file keeps the old one's mode and, where
// the system allows, its owner. A symbolic link stays a link: its target is replaced, in the
// target's folder, except a link that the kernel's rule for sticky, world-writable folders
// would not follow (one line on standard error, then ERR_BAD_FILE_NAME). Raises the error of
// a failing step.
void WriteFileAtomic(const std::string& name, const Bytes& data);
// For a file nothing reads back (the screen-save file): replaced like WriteFileAtomic, so a
// stop never leaves it half-written, but not flushed to the disk.
void WriteScratchFile(const std::string& name, const Bytes& data);
// Appends; creates the file when missing. All or nothing, like WriteFileAtomic.
void AppendFileBytes(const std::string& name, const Bytes& data, size_t cap, int refusedError);
// Deletes the file when it exists; a folder by the name is left alone, as no file.
void DeleteFileIfExists(const std::string& name);

// An advisory lock on the folder of the file, or of a link's target: copies of the
// program that hold it take turns at a read-change-write of the file, and nothing is left on
// disk. Waits a bounded time for another copy, then raises ERR_DISK_NOT_READY; raises
// ERR_BAD_FILE_NAME for a link the file may not be written through or a folder in its place. Where
// the folder cannot be locked the file's own writes report any problem, so the lock is then left
// out.
class FileLock {
 public:
  explicit FileLock(const std::string& name);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // The system's own: a file descriptor, or a handle (-1: no lock taken).
  intptr_t lock_ = -1;
};
