#include "window/settings_file.h"

#include <ini.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/system.h"

namespace {

// A settings file is a few lines; anything much larger is not one, and is not read whole.
constexpr std::uintmax_t MAX_SETTINGS_BYTES = 64 * 1024;
// A window side larger than any screen's is read as this, so a hand-edited size cannot make the
// program ask for gigabytes; the window is then fitted to the screen it opens on.
constexpr int MAX_WINDOW_SIDE = 8192;
constexpr int MAX_WINDOW_SIDE_WRITTEN = 999999;

bool ParseInt(std::string_view text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  if (text == "true" || text == "yes" || text == "1") {
    out = true;
  } else if (text == "false" || text == "no" || text == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

struct Parse {
  Settings settings;
  bool bad = false;
  bool widthSet = false, heightSet = false;
  bool capped = false;  // a side over MAX_WINDOW_SIDE was read as that
};

bool ParseSide(std::string_view text, Parse& p, int& side) {
  if (!ParseInt(text, 1, MAX_WINDOW_SIDE_WRITTEN, side)) return false;
  if (side > MAX_WINDOW_SIDE) {
    side = MAX_WINDOW_SIDE;
    p.capped = true;
  }
  return true;
}

// inih's callback: nonzero accepts the line. Keys the program does not know are passed over,
// so a file written by a later version still loads.
int TakeValue(void* user, const char* section, const char* name, const char* value) {
  Parse& p = *static_cast<Parse*>(user);
  std::string_view s = section, n = name, v = value;
  bool ok = true;
  if (s == "window" && n == "fullscreen") {
    ok = ParseBool(v, p.settings.fullscreen);
  } else if (s == "window" && n == "width") {
    ok = ParseSide(v, p, p.settings.width);
    p.widthSet = true;
  } else if (s == "window" && n == "height") {
    ok = ParseSide(v, p, p.settings.height);
    p.heightSet = true;
  } else if (s == "window" && n == "scale-mode") {
    ok = ParseScaleMode(v, p.settings.scaleMode);
  } else if (s == "sound" && n == "volume") {
    ok = ParseInt(v, 0, MAX_VOLUME, p.settings.volume);
  } else if (s == "speech" && n == "speak") {
    ok = ParseBool(v, p.settings.speak);
  } else if (s == "history" && n == "keep") {
    ok = ParseBool(v, p.settings.keepHistory);
  } else if (s == "sound" && n == "muted") {
    ok = ParseBool(v, p.settings.muted);
  }
  if (!ok) p.bad = true;
  return ok ? 1 : 0;
}

}  // namespace

std::string SettingsPath() {
  const std::string base = PlayerFilesFolder(PlayerFiles::Config);
  if (!IsAbsolutePath(base)) return "";
  return base + "/" + SETTINGS_FOLDER + "/" + SETTINGS_FILE;
}

bool ParseSettings(const std::string& text, Settings& settings, bool* capped) {
  // inih stops at a NUL; a file holding one is not text.
  if (text.find('\0') != std::string::npos) return false;
  Parse p;
  if (ini_parse_string(text.c_str(), TakeValue, &p) != 0 || p.bad) return false;
  if (p.widthSet != p.heightSet) return false;
  settings = p.settings;
  if (capped != nullptr) *capped = p.capped;
  return true;
}

Settings LoadSettings(const std::string& path, std::string& warning) {
  Settings settings;
  if (path.empty()) return settings;
  std::error_code ec;
  auto status = std::filesystem::status(FsPath(path), ec);
  if (status.type() == std::filesystem::file_type::not_found) return settings;
  std::optional<Bytes> bytes;
  if (std::filesystem::is_regular_file(status) &&
      std::filesystem::file_size(FsPath(path), ec) <= MAX_SETTINGS_BYTES && !ec) {
    bytes = ReadFileBytes(path, SETTINGS_FILE_CAP);
  }
  Settings parsed;
  bool capped = false;
  if (!bytes || !ParseSettings(std::string(bytes->begin(), bytes->end()), parsed, &capped)) {
    warning = "settings file " + path + " is damaged; using the defaults, rewritten at exit";
    return settings;
  }
  if (capped) {
    warning = "settings file " + path + ": a window side over " + std::to_string(MAX_WINDOW_SIDE) +
              " is read as " + std::to_string(MAX_WINDOW_SIDE);
  }
  return parsed;
}

std::string FormatSettings(const Settings& settings) {
  std::string text = "# The keno window as it was last left. Options on the command line win.\n";
  text += "[window]\n";
  text += std::string("fullscreen = ") + (settings.fullscreen ? "true" : "false") + "\n";
  if (settings.width > 0 && settings.height > 0) {
    text += "width = " + std::to_string(settings.width) + "\n";
    text += "height = " + std::to_string(settings.height) + "\n";
  }
  text += std::string("scale-mode = ") + ScaleModeName(settings.scaleMode) + "\n";
  text += "\n[sound]\n";
  text += "volume = " + std::to_string(settings.volume) + "\n";
  text += std::string("muted = ") + (settings.muted ? "true" : "false") + "\n";
  // Only a player who asked for speech finds the section, so other files stay as they were.
  if (settings.speak) text += "\n[speech]\nspeak = true\n";
  text += "\n# Every game played goes into history.csv in the save folder (keno --report).\n";
  text += "[history]\n";
  text += std::string("keep = ") + (settings.keepHistory ? "true" : "false") + "\n";
  return text;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string& error) {
  std::filesystem::path folder = FsPath(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + TextOf(folder) + ": " + ec.message();
    return false;
  }
  std::string text = FormatSettings(settings);
  try {
    WriteFileAtomic(path, Bytes(text.begin(), text.end()));
  } catch (const RunTimeError& e) {
    error = "cannot write " + path + " (error " + std::to_string(e.number) + ")";
    return false;
  }
  return true;
}
