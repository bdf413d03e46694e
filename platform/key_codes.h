// The keys the program reads, by scan code and by key code: the one place their numbers stand.
#pragma once

// Scan codes of the extended keys: the keyboard buffer holds 0 and then the scan code.
constexpr int SCAN_F1 = 59, SCAN_F2 = 60, SCAN_F3 = 61, SCAN_F10 = 68;
constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77;
constexpr int SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81, SCAN_INS = 82, SCAN_DEL = 83;
constexpr int SCAN_F11 = 133, SCAN_F12 = 134;

// Key codes (KeyCodeOf): an ordinary key is its character, as ReadChar also returns it...
constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32;
// ...and an extended key is minus its scan code.
constexpr int KEY_F1 = -SCAN_F1, KEY_F2 = -SCAN_F2, KEY_F3 = -SCAN_F3;
constexpr int KEY_HOME = -SCAN_HOME, KEY_END = -SCAN_END;
constexpr int KEY_UP = -SCAN_UP, KEY_DOWN = -SCAN_DOWN, KEY_LEFT = -SCAN_LEFT,
              KEY_RIGHT = -SCAN_RIGHT;
