// The PCX picture files: 8 bits per pixel, run-length encoded, the 256-colour palette behind a
// 0x0C marker at the end. Pure functions over bytes: nothing here touches the machine, so the
// reader can be fed any bytes at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_PALETTE_SIZE = 768;
constexpr uint8_t PCX_PALETTE_MARKER = 0x0C;

// Results of the header reading, as the picture library reports them.
constexpr int PCX_OK = 1;
constexpr int PCX_CANNOT_OPEN = 0;
constexpr int PCX_BAD_MAKER = -1;   // manufacturer or version byte wrong
constexpr int PCX_BAD_READ = -2;    // too short to read, or not run-length encoded
constexpr int PCX_NO_PALETTE = -3;  // no 0x0C marker before the last 768 bytes

using PcxPalette = std::array<uint8_t, PCX_PALETTE_SIZE>;

struct PcxInfo {
  int width = 0;   // Xmax - Xmin + 1; may be 0 or negative in a lying header
  int height = 0;  // Ymax - Ymin + 1
  int colourCount = 0;
};

// Checks the header and takes the palette from the end of the file. On a result other than
// PCX_OK the palette is left as it was.
int ReadPcxHeader(const uint8_t* file, size_t size, PcxInfo& info, PcxPalette& palette);

// Where decoded pixels go: a buffer of `width` x `height` bytes, `pitch` bytes per row. Rows and
// columns of the picture beyond it are decoded and dropped.
struct PixelTarget {
  uint8_t* pixels;
  int width, height, pitch;
};

// Decodes the image data (from byte 128 up to the palette marker) row by row into the target,
// clipped to it. Every row is exactly the picture's width long; a run that reaches the row end is
// cut there. Returns PCX_OK, or PCX_BAD_READ when the data ends before the last row (the rows
// decoded so far stay in the target), or the header's failure.
int DecodePcx(const uint8_t* file, size_t size, const PixelTarget& target);

// Writes a picture in the same format: runs of up to 63 within a row, bytes of 0xC0 and above
// always as a run, bytes per line equal to the width.
std::vector<uint8_t> EncodePcx(const uint8_t* pixels, int width, int height,
                               const PcxPalette& palette);
