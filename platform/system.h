// What differs between the systems the game is built for, below the file layer's own (files.h):
// the player's folders, the program's place, folders and the calendar. One implementation per
// system (system_posix.cpp, system_windows.cpp), chosen by the build. Paths are UTF-8 text on
// every system.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

// A path of the standard library from the game's UTF-8 text, and back: a plain string would be
// read in the system's narrow code page, which on Windows is not UTF-8.
inline std::filesystem::path FsPath(const std::string& text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}
inline std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// The folder where the player's own files of programs go, without the game's folder: saves
// (Data) and settings (Config). POSIX: $XDG_DATA_HOME or ~/.local/share, $XDG_CONFIG_HOME or
// ~/.config (a relative XDG folder is ignored, as the XDG rules say); Windows: the roaming
// application data folder for both. Empty when none can be named.
enum class PlayerFiles { Data, Config };
std::string PlayerFilesFolder(PlayerFiles kind);
// The variable a player sets when PlayerFilesFolder has none, for the message that says so.
const char* PlayerFolderVariable();

// The running program's real path; empty when unknown.
std::string ProgramPath();
// Where an installed copy of the program keeps its data, from the program's path: on POSIX
// systems PREFIX/share/PACKAGE for PREFIX/bin/keno, wherever the tree was put; on Windows the
// program's own folder, as the game is unpacked there with its data.
std::string InstalledDataFolder(const std::string& programPath, const std::string& package);
// The current folder, absolute; empty when unknown.
std::string CurrentFolder();
// The characters that end a folder's name in a path: '/', and '\\' too on Windows.
extern const char FOLDER_SEPARATORS[];
// Whether the path is absolute on this system.
bool IsAbsolutePath(const std::string& path);

bool IsFolder(const std::string& path);
// A regular file the player may read.
bool IsReadableFile(const std::string& path);
// Whether two names lead to one folder (links and other spellings seen through).
bool SameFolder(const std::string& a, const std::string& b);
// Whether the player may make and replace files in the folder.
bool MayWriteInFolder(const std::string& path);
// Makes one folder for the player alone; false with the reason in `why` when it cannot.
bool MakePrivateFolder(const std::string& path, std::string& why);

// std::fopen of a UTF-8 path. Every file of the game is opened in binary mode, so that a
// newline is one byte on every system.
std::FILE* OpenStdioFile(const std::string& path, const char* mode);

// A new empty folder among the system's temporary files, its name starting with `prefix`;
// empty when none can be made.
std::string MakeTemporaryFolder(const std::string& prefix);

// Standard output and error to the console the program was started from. A program built for
// Windows' desktop has no console of its own (a double-click opens none), so it borrows its
// parent's, where it has one and the output was not sent elsewhere; elsewhere nothing changes.
void UseStartingConsole();

// The calendar and clock of the time zone the player is in, at that moment.
std::tm LocalCalendarOf(std::time_t moment);
