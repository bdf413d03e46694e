// Windows raster font files (.FON): a 16-bit Windows executable (MZ stub, NE header) whose
// resource table holds RT_FONT resources in the version-2 raster layout (118-byte header,
// 4-byte character table entries, glyphs as 8-pixel-wide columns of one byte per row).
// Reading never leaves the bytes it was given; writing makes the files we ship.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

constexpr uint16_t RT_FONTDIR = 0x8007;
constexpr uint16_t RT_FONT = 0x8008;
constexpr int FONT_HEADER_SIZE = 118;
constexpr uint16_t FONT_VERSION_2 = 0x0200;

// Offsets of the fields of the version-2 header that the reader relies on.
constexpr int FONT_SIZE_FIELD = 2;     // 32-bit length of the whole resource
constexpr int FONT_TYPE_FIELD = 66;    // 16-bit, 0 for a raster font
constexpr int FONT_HEIGHT_FIELD = 88;  // 16-bit pixel height of every cell
constexpr int FONT_FIRST_FIELD = 95;   // first, last and default character, one byte each
constexpr int FONT_LAST_FIELD = 96;
constexpr int FONT_DEFAULT_FIELD = 97;  // counted from the first character

// The file positions of the raster font resources in resource table order (fonts with a
// non-zero type field left out), or nullopt when the file is not a sound NE executable: the
// byte at offset 24 is not 64, a table runs past the end of the file or the resource table past
// the start of the resident names, the alignment shift is above 16 or a font resource's header
// does not lie wholly inside the file.
std::optional<std::vector<uint32_t>> FindRasterFonts(const Bytes& file);

// A loaded version-2 font: per character an advance width and its glyph columns.
struct RasterFont {
  int pixelHeight = 0;
  int firstChar = 0, lastChar = 0, defaultChar = 0;  // defaultChar is a code, first..last
  struct Glyph {
    int width = 0;
    uint32_t bits = 0;  // index of the first column byte in `bits`
  };
  std::vector<Glyph> glyphs;  // firstChar..lastChar
  Bytes bits;  // the resource's bytes; columns of pixelHeight bytes, top row first, MSB leftmost
  const Glyph& GlyphOf(int code) const;  // the default character outside first..last
};

// The font whose resource starts at `position`, or nullopt when it is not a version-2 raster
// font wholly inside the file (size, character table and every glyph checked).
std::optional<RasterFont> DecodeRasterFont(const Bytes& file, uint32_t position);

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
