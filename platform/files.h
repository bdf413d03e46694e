// The game's files, by the names the game gives them. Every read, write and delete of the
// program goes through here so that faults (a full disk, a read-only place, a stop halfway)
// can be injected. Failures raise run-time errors with the DOS error numbers.
#pragma once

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

bool FileExists(const std::string& name);
// The whole file; raises the error of a failing step (53 when it does not exist).
Bytes ReadWholeFile(const std::string& name);
// The whole file, or nullopt when it does not exist or cannot be read.
std::optional<Bytes> ReadFileBytes(const std::string& name);
// Replaces the file's contents so that at every moment the file on disk is the old one or
// the new one: temporary file, flush, rename. Raises the error of a failing step.
void WriteFileAtomic(const std::string& name, const Bytes& data);
// For a file nothing reads back (the screen-save file): replaced like WriteFileAtomic, so a
// stop never leaves it half-written, but not flushed to the disk.
void WriteScratchFile(const std::string& name, const Bytes& data);
// Appends; creates the file when missing. All or nothing, like WriteFileAtomic.
void AppendFileBytes(const std::string& name, const Bytes& data);
// Deletes the file when it exists.
void DeleteFileIfExists(const std::string& name);
