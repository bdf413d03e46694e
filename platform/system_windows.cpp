#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>

#include "platform/system.h"
#include "platform/windows_text.h"

namespace {
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.')) {
    wide.pop_back();
  }
  return wide.empty() ? "Windows error " + std::to_string(error) : Utf8Of(wide);
}

// A folder opened for its facts alone (no access to its contents).
HANDLE OpenForFacts(const std::string& path) {
  return ::CreateFileW(WideOf(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
}  // namespace

std::string PlayerFilesFolder(PlayerFiles) {
  // Windows keeps the settings and the saves of programs in one folder, which follows the
  // player from machine to machine in a domain.
  wchar_t* known = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
    folder = Utf8Of(known);
  }
  ::CoTaskMemFree(known);
  if (folder.empty()) {
    if (const wchar_t* variable = ::_wgetenv(L"APPDATA")) folder = Utf8Of(variable);
  }
  return IsAbsolutePath(folder) ? folder : std::string();
}

const char* PlayerFolderVariable() {
  return "APPDATA";
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "";
    if (n < path.size()) {
      path.resize(n);
      return Utf8Of(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string InstalledDataFolder(const std::string& programPath, const std::string&) {
  const size_t separator = programPath.find_last_of("/\\");
  return separator == std::string::npos ? std::string(".") : programPath.substr(0, separator);
}

std::string CurrentFolder() {
  const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::wstring path(n, L'\0');
  const DWORD got = ::GetCurrentDirectoryW(n, path.data());
  if (got == 0 || got >= n) return "";
  path.resize(got);
  return Utf8Of(path);
}

const char FOLDER_SEPARATORS[] = "/\\";

bool IsAbsolutePath(const std::string& path) {
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  // C:\... or a network share's \\server\...
  return (path.size() >= 3 && path[1] == ':' && separator(path[2])) ||
         (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideOf(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReadableFile(const std::string& path) {
  HANDLE file = ::CreateFileW(WideOf(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return disk && !IsFolder(path);
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Windows has no inode numbers in stat (st_ino is always 0): a file's index on its volume,
  // with the volume's serial number, is its identity.
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    HANDLE folder = OpenForFacts(*paths[i]);
    if (folder == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(folder, &info[i]) != 0;
    ::CloseHandle(folder);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool MayWriteInFolder(const std::string& path) {
  // Windows' access rules are lists that only an attempt reads right: a file made and gone.
  const std::wstring probe =
      WideOf(path + "\\keno-" + std::to_string(::GetCurrentProcessId()) + ".probe");
  HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool MakePrivateFolder(const std::string& path, std::string& why) {
  // The new folder takes the access list of the one it is in: under the player's application
  // data, the player's alone.
  if (::CreateDirectoryW(WideOf(path).c_str(), nullptr) ||
      ::GetLastError() == ERROR_ALREADY_EXISTS) {
    return true;
  }
  why = ErrorText(::GetLastError());
  return false;
}

std::FILE* OpenStdioFile(const std::string& path, const char* mode) {
  return ::_wfopen(WideOf(path).c_str(), WideOf(mode).c_str());
}

std::string MakeTemporaryFolder(const std::string& prefix) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return "";
  const std::string base = Utf8Of(std::wstring(temp, n)) + prefix;
  // No mkdtemp: a name made of the process and the moment, tried until one is free.
  const unsigned long long seed = ::GetTickCount64() ^ ::GetCurrentProcessId();
  for (unsigned long long attempt = 0; attempt < 100; ++attempt) {
    const std::string path = base + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string((seed + attempt * 7919) % 1000000);
    if (::CreateDirectoryW(WideOf(path).c_str(), nullptr)) return path;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

std::tm LocalCalendarOf(std::time_t moment) {
  std::tm local{};
  ::localtime_s(&local, &moment);
  return local;
}

void UseStartingConsole() {
  // An output already sent to a file or a pipe keeps going there.
  auto sent = [](DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
  };
  const bool outSent = sent(STD_OUTPUT_HANDLE), errorSent = sent(STD_ERROR_HANDLE);
  if ((!outSent || !errorSent) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!outSent) std::freopen("CONOUT$", "w", stdout);
    if (!errorSent) std::freopen("CONOUT$", "w", stderr);
  }
  // The same bytes as on every other system, whether read on the console (which ends a line at
  // a newline alone) or sent to a file.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}
