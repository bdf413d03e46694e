#include "host/dom_keys.h"

#include <cctype>

namespace {

struct CodeName {
  std::string_view code;
  SDL_Keycode sym;
};

// Keys named by their position on a US keyboard, as the game's keyboard had no driver for
// another layout. Letters and digits are worked out from their names below.
constexpr CodeName CODES[] = {
    {"Enter", SDLK_RETURN},
    {"Escape", SDLK_ESCAPE},
    {"Backspace", SDLK_BACKSPACE},
    {"Tab", SDLK_TAB},
    {"Space", SDLK_SPACE},
    {"Minus", SDLK_MINUS},
    {"Equal", SDLK_EQUALS},
    {"BracketLeft", SDLK_LEFTBRACKET},
    {"BracketRight", SDLK_RIGHTBRACKET},
    {"Backslash", SDLK_BACKSLASH},
    {"Semicolon", SDLK_SEMICOLON},
    {"Quote", SDLK_QUOTE},
    {"Backquote", SDLK_BACKQUOTE},
    {"Comma", SDLK_COMMA},
    {"Period", SDLK_PERIOD},
    {"Slash", SDLK_SLASH},
    {"ArrowUp", SDLK_UP},
    {"ArrowDown", SDLK_DOWN},
    {"ArrowLeft", SDLK_LEFT},
    {"ArrowRight", SDLK_RIGHT},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP},
    {"PageDown", SDLK_PAGEDOWN},
    {"Insert", SDLK_INSERT},
    {"Delete", SDLK_DELETE},
    {"PrintScreen", SDLK_PRINTSCREEN},
    {"NumpadEnter", SDLK_KP_ENTER},
    {"NumpadDivide", SDLK_KP_DIVIDE},
    {"NumpadMultiply", SDLK_KP_MULTIPLY},
    {"NumpadSubtract", SDLK_KP_MINUS},
    {"NumpadAdd", SDLK_KP_PLUS},
    {"NumpadDecimal", SDLK_KP_PERIOD},
    {"Numpad0", SDLK_KP_0},
};

constexpr SDL_Keycode FUNCTION_KEYS[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
constexpr SDL_Keycode KEYPAD_DIGITS[] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                                         SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// The number after a prefix ("F12" -> 12), or 0.
int NumberAfter(std::string_view code, std::string_view prefix) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return 0;
  int n = 0;
  for (char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9' || n > 99) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

SDL_Keycode SymOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return SDLK_a + (code[3] - 'A');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return SDLK_0 + (code[5] - '0');
  }
  if (int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return FUNCTION_KEYS[f - 1];
  if (int d = NumberAfter(code, "Numpad"); d >= 1 && d <= 9) return KEYPAD_DIGITS[d - 1];
  for (const CodeName& entry : CODES) {
    if (entry.code == code) return entry.sym;
  }
  return SDLK_UNKNOWN;
}

bool IsKeypadDigitOrPoint(SDL_Keycode sym) {
  return sym == SDLK_KP_0 || sym == SDLK_KP_PERIOD || (sym >= SDLK_KP_1 && sym <= SDLK_KP_9);
}

}  // namespace

SdlKeyPress SdlKeyOf(const DomKey& key) {
  SdlKeyPress press;
  press.sym = SymOf(key.code);
  if (press.sym == SDLK_UNKNOWN) return press;
  Uint16 mod = KMOD_NONE;
  if (key.shift) mod |= KMOD_LSHIFT;
  if (key.ctrl) mod |= KMOD_LCTRL;
  if (key.alt) mod |= KMOD_LALT;
  // The page sees no lock keys, only what they did to the key typed: a letter typed upper case
  // without Shift (or lower case with it) means Caps Lock; a keypad key typing a digit without
  // Shift (or a cursor key with it) means Num Lock.
  bool typedOne = key.key.size() == 1;
  unsigned char typed = typedOne ? static_cast<unsigned char>(key.key[0]) : 0;
  if (press.sym >= SDLK_a && press.sym <= SDLK_z && typedOne && std::isalpha(typed) &&
      (std::isupper(typed) != 0) != key.shift) {
    mod |= KMOD_CAPS;
  }
  if (IsKeypadDigitOrPoint(press.sym)) {
    bool typesDigit = typedOne && (std::isdigit(typed) || typed == '.' || typed == ',');
    if (typesDigit != key.shift) mod |= KMOD_NUM;
  }
  press.mod = mod;
  return press;
}
