// Writing Windows raster font files (.FON): the files we ship and the ones the tests and
// benchmarks feed the reader. Only tools, tests and benchmarks link it; the game reads fonts only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// What the writer needs to make one font resource.
struct FontFace {
  std::string faceName;
  std::string copyright;  // at most 59 characters
  uint16_t type = 0;      // 0 raster; anything else marks a vector or device font
  uint16_t points = 0, resolution = 96;
  uint16_t pixelHeight = 0, ascent = 0, internalLeading = 0;
  uint16_t weight = 400;
  uint8_t pitchAndFamily = 0;
  uint8_t firstChar = 32, lastChar = 32, defaultChar = 0, breakChar = 0;
  struct Glyph {
    uint16_t width = 0;
    Bytes columns;  // ceil(width / 8) columns of pixelHeight bytes
  };
  std::vector<Glyph> glyphs;  // lastChar - firstChar + 1
};

struct FontFileContents {
  std::string moduleName;   // the resident name, upper case
  std::string description;  // the "FONTRES ..." line of the non-resident names
  std::vector<FontFace> fonts;
};

// A complete .FON file: MZ stub, NE header, resource table with a font directory and one
// RT_FONT resource per face, resident and non-resident names. Throws std::invalid_argument
// when a face cannot be stored in the version-2 layout (a glyph offset past 64 KB).
Bytes MakeFontFile(const FontFileContents& contents);
