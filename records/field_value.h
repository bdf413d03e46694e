// The decimal value of a text, read the way the game reads numbers back from its own texts:
// blanks anywhere are ignored, reading stops at the first character that cannot continue the
// number, and a text without a number is worth 0.
#pragma once

#include <cstdint>
#include <string>

double DecimalValue(const std::string& text);
// The value rounded to a whole number (halves to the even neighbour). Our figures are wider
// than the 16 bits of old, but a value beyond 15 digits still raises the overflow error.
int64_t RoundedValue(const std::string& text);
// Whether RoundedValue gives a value rather than raising the overflow error.
bool HasRoundedValue(const std::string& text);
