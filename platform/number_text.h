// Numbers as texts: the number text with its sign position, the single-precision form and the
// numeric pictures of the printed fields.
#pragma once

#include <cstdint>
#include <string>

// " 42" for 42, "-7" for -7.
std::string NumberText(int64_t value);
// Single precision: 7 significant digits, no trailing zeros, ".5" for one half, exponent form
// when the plain form would need more than 7 digits; with the sign position in front.
std::string NumberTextSingle(float value);
// Formats a whole value by a numeric picture ("#####", "###", "########", "#####.##",
// "#####,.##"); a value too wide for its field is given in full behind "%".
std::string FormatPicture(const std::string& picture, int64_t value);
