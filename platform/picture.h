// Full-screen 256-colour PCX pictures and the pause after them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

extern std::array<uint8_t, 768> picturePalette;

void ShowPicture(const std::string& fileName);
// Waits up to n seconds (18n + round(n/5) ticks) or until a key is in the buffer; the key
// stays there. n = 0 waits for a key only.
void PauseForKey(int seconds);
