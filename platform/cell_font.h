// Glyphs of the 8x16 character cells: 16 row bytes per code, the top bit the leftmost pixel.
#pragma once

#include <cstdint>

extern const uint8_t CELL_FONT[256][16];
