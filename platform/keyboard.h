// The keyboard buffer as the program sees it.
#pragma once

#include <string>

#include "platform/key_codes.h"

// Without waiting: "" when the buffer is empty, else one key: one character, or the character
// 0 and a scan code.
std::string PollKey();
// Waits for a character and takes one: an extended key arrives as two successive calls.
int ReadChar();
void FlushKeys();
// Waits without a time limit until a key is there and takes it.
std::string WaitAnyKey();
// Blocks until the buffer holds a character (the key is left there).
void WaitForKey();
bool KeyAvailable();
// The console's warning beep; sounds whatever the game's sound switch says.
void Beep();

// The BIOS keyboard buffer holds at most this many keys; a key pressed into a full buffer is
// lost (a held key's repeats cannot pile up during a long reveal).
constexpr int KEY_BUFFER_KEYS = 15;
// For the hosts: puts one key (its character, or 0 and a scan code) into the buffer; false
// when the buffer is full.
bool PushKey(const std::string& chars);

// Key code of a key text: its character, or minus the scan code of an extended key (the KEY_
// names of platform/key_codes.h).
int KeyCodeOf(const std::string& key);
