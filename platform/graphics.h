// Drawing on the 640x480 display and printing into its 8x16 character cells.
#pragma once

#include <cstdint>
#include <string>

// Plots one pixel when it lies on the screen; every drawing operation ends here.
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the screen

void ClearScreen();
void PlotPoint(int x, int y);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
constexpr int SOLID_LINE = -1;
// style: a 16-bit pattern (bottom side first, then top, right, left) or SOLID_LINE.
void DrawBoxOutline(int x1, int y1, int x2, int y2, int colour, int style = SOLID_LINE);
void FillBox(int x1, int y1, int x2, int y2, int colour);
void FloodFill(int x, int y, int fillColour, int borderColour);

// An 8-pixel-wide, 10-row pattern of colour numbers; pixel (x, y) takes tile[y % 10][x % 8].
struct Tile {
  uint8_t colours[10][8];
};
void TileFill(int x, int y, const Tile& tile, int borderColour);
void SetPaletteEntry(int entry, int red, int green, int blue);

// Character cells: 80 columns by 30 rows of 8x16 pixels.
void SetPrintColour(int colour);
void MoveTextCursor(int row, int column);
void PrintText(const std::string& text, bool lineEnd);
// Picture such as "#####", "#####.##" or "#####,.##".
void PrintNumber(const std::string& picture, int64_t value);
// One 8x16 cell at pixel (x, y): glyph pixels in fg, the rest in bg.
void DrawCellGlyph(int x, int y, uint8_t ch, int fg, int bg);
