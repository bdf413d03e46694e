// A browser key press as the window's keyboard would report it: the page's KeyboardEvent
// (its layout-free `code`, its `key` and the modifier flags) turned into the SDL key and
// modifiers, so that one table (DosKeyChars) decides what the game receives in both hosts.
#pragma once

#include <SDL_keycode.h>

#include <string_view>

struct DomKey {
  std::string_view code;  // KeyboardEvent.code: "KeyA", "ArrowUp", "Numpad7", ...
  std::string_view key;   // KeyboardEvent.key: what the key types now ("a", "A", "Home", ...)
  bool shift = false, ctrl = false, alt = false;
};

struct SdlKeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
};

// SDLK_UNKNOWN for keys the window would not see either (media keys, OS keys).
SdlKeyPress SdlKeyOf(const DomKey& key);
