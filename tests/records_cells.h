// Reading the 8x16 character cells back from the screen, for the records tests.
#pragma once

#include <string>

// The characters of `count` cells from pixel (x, y), glyph pixels in colour fg; '?' for a cell
// that shows no glyph of the cell font in that colour.
std::string CellsAt(int x, int y, int count, int fg);
// The same for text row r, column c.
std::string CellText(int row, int column, int count, int fg);
