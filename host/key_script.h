// The key script of headless runs: key names, single characters, wait:S and shot:NAME.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptItem {
  enum class Kind { Key, Shot } kind = Kind::Key;
  std::vector<uint8_t> chars;  // the key's characters (0 and a scan code for extended keys)
  bool timed = false;          // preceded by wait:S
  double delay = 0;            // S, seconds after the previous key press
  std::string name;            // shot name, or the token as written
};

struct KeyScript {
  std::vector<ScriptItem> items;
};

// The characters of a key name ("ENTER", "F1", "x", or for keys without a name chr:N, one
// character code, and ext:N, an extended key's scan code); nullopt for an unknown name.
std::optional<std::vector<uint8_t>> KeyChars(const std::string& name);
// The name a script gives a key's characters; "" for no key.
std::string KeyName(const std::vector<uint8_t>& chars);
// Parses a script; on a bad token returns nullopt and sets error to a message naming it.
std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error);
