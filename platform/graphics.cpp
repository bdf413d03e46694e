#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/cell_font.h"
#include "platform/machine.h"
#include "platform/number_text.h"

namespace {
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 30;

inline bool OnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT;
}
inline uint8_t& Pixel(int x, int y) {
  return machine.pixels[y * SCREEN_WIDTH + x];
}

void SetPen(int x, int y) {
  machine.penX = x;
  machine.penY = y;
}

// Scanline fill with an explicit stack, so the depth of the call stack stays constant however
// large the area. colourAt gives the new colour of a reached pixel.
template <typename ColourAt>
void FillRegion(int x, int y, int borderColour, ColourAt colourAt) {
  if (!OnScreen(x, y) || Pixel(x, y) == borderColour) return;
  std::vector<uint8_t> seen(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  auto open = [&](int px, int py) {
    return !seen[py * SCREEN_WIDTH + px] && Pixel(px, py) != borderColour;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < SCREEN_WIDTH - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[sy * SCREEN_WIDTH + px] = 1;
      Pixel(px, sy) = static_cast<uint8_t>(colourAt(px, sy));
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= SCREEN_HEIGHT) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        bool o = open(px, ny);
        if (o && !inRun) stack.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  MarkScreenChanged();
}
}  // namespace

void PutPixel(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  Pixel(x, y) = static_cast<uint8_t>(colour);
  MarkScreenChanged();
}

int GetPixel(int x, int y) {
  return OnScreen(x, y) ? Pixel(x, y) : 0;
}

void ClearScreen() {
  machine.pixels.fill(0);
  machine.textRow = 1;
  machine.textCol = 1;
  MarkScreenChanged();
}

void PlotPoint(int x, int y) {
  PutPixel(x, y, machine.printColour);
  SetPen(x, y);
}

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  // Bresenham's walk along the major axis, started with err = major / 2. Only the steps whose
  // major coordinate lies on the screen are taken: the drawing macros may place the ends far
  // outside it. After i steps the minor coordinate has moved k times, k the least with
  // major / 2 - i * minor + k * major >= 0. All in 64 bits: int ends give steps below 2^32.
  const uint64_t dx = static_cast<uint64_t>(std::abs(int64_t{x2} - x1));
  const uint64_t dy = static_cast<uint64_t>(std::abs(int64_t{y2} - y1));
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const uint64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  const int majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
  const int64_t majorEnd = (xMajor ? SCREEN_WIDTH : SCREEN_HEIGHT) - 1;
  // Steps first..last put the major coordinate inside 0..majorEnd.
  int64_t first = 0, last = static_cast<int64_t>(major);
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorEnd - majorStart);
  } else {
    first = std::max(first, majorStart - majorEnd);
    last = std::min(last, majorStart);
  }
  for (int64_t i = first; i <= last; ++i) {
    const uint64_t walked = static_cast<uint64_t>(i) * minor, half = major / 2;
    const uint64_t k = walked <= half ? 0 : (walked - half - 1) / major + 1;
    const int64_t a = majorStart + majorStep * i;
    const int64_t b = minorStart + minorStep * static_cast<int64_t>(k);
    if (b < 0 || b >= (xMajor ? SCREEN_HEIGHT : SCREEN_WIDTH)) continue;
    PutPixel(static_cast<int>(xMajor ? a : b), static_cast<int>(xMajor ? b : a), colour);
  }
  SetPen(x2, y2);
}

void DrawBoxOutline(int x1, int y1, int x2, int y2, int colour, int style) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  int bit = 0;
  auto plot = [&](int x, int y) {
    if (style == SOLID_LINE || (style & (0x8000 >> bit))) PutPixel(x, y, colour);
    bit = (bit + 1) & 15;
  };
  // The styled order: bottom, top (left to right), then right and left from the first corner's
  // y to the second's; corners are met twice and each meeting uses a bit of the style.
  for (int x = left; x <= right; ++x) plot(x, bottom);
  for (int x = left; x <= right; ++x) plot(x, top);
  int step = y1 <= y2 ? 1 : -1;
  for (int y = y1;; y += step) {
    plot(right, y);
    if (y == y2) break;
  }
  for (int y = y1;; y += step) {
    plot(left, y);
    if (y == y2) break;
  }
  SetPen(x2, y2);
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), SCREEN_WIDTH - 1);
  int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), SCREEN_HEIGHT - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) Pixel(x, y) = static_cast<uint8_t>(colour);
  }
  MarkScreenChanged();
  SetPen(x2, y2);
}

void FloodFill(int x, int y, int fillColour, int borderColour) {
  FillRegion(x, y, borderColour, [&](int, int) { return fillColour; });
}

void TileFill(int x, int y, const Tile& tile, int borderColour) {
  FillRegion(x, y, borderColour, [&](int px, int py) { return tile.colours[py % 10][px % 8]; });
}

void SetPaletteEntry(int entry, int red, int green, int blue) {
  if (entry < 0 || entry > 15) return;
  machine.palette16[entry] = Rgb{static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                                 static_cast<uint8_t>(blue & 63)};
  MarkScreenChanged();
}

void SetPrintColour(int colour) {
  machine.printColour = colour & 15;
}

void MoveTextCursor(int row, int column) {
  machine.textRow = std::clamp(row, 1, TEXT_ROWS);
  machine.textCol = std::clamp(column, 1, TEXT_COLUMNS);
}

void DrawCellGlyph(int x, int y, uint8_t ch, int fg, int bg) {
  for (int row = 0; row < 16; ++row) {
    uint8_t bits = CELL_FONT[ch][row];
    for (int col = 0; col < 8; ++col) PutPixel(x + col, y + row, (bits & (0x80 >> col)) ? fg : bg);
  }
}

void PrintText(const std::string& text, bool lineEnd) {
  for (unsigned char ch : text) {
    if (machine.textCol > TEXT_COLUMNS) {
      machine.textCol = 1;
      ++machine.textRow;
    }
    if (machine.textRow <= TEXT_ROWS) {
      DrawCellGlyph((machine.textCol - 1) * 8, (machine.textRow - 1) * 16, ch, machine.printColour,
                    0);
    }
    ++machine.textCol;
  }
  if (lineEnd) {
    machine.textCol = 1;
    ++machine.textRow;
  }
}

void PrintNumber(const std::string& picture, int64_t value) {
  PrintText(FormatPicture(picture, value), false);
}
