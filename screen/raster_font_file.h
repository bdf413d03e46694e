// Windows raster font files (.FON): a 16-bit Windows executable (MZ stub, NE header) whose
// resource table holds RT_FONT resources in the version-2 raster layout (118-byte header,
// 4-byte character table entries, glyphs as 8-pixel-wide columns of one byte per row).
// Reading never leaves the bytes it was given. (The writer, for the tools and tests that make
// font files, is tools/lib/font_file_writer.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

// MZ header: byte 24 is 64 (the relocation table offset of every new-style executable), the
// 32-bit offset of the NE header at 60.
constexpr size_t MZ_NEW_STYLE_FIELD = 24;
constexpr uint8_t MZ_NEW_STYLE = 64;
constexpr size_t MZ_NE_OFFSET_FIELD = 60;
constexpr size_t MZ_HEADER_SIZE = 64;
// NE header fields, relative to its start.
constexpr size_t NE_HEADER_SIZE = 64;
constexpr size_t NE_RESOURCE_TABLE_FIELD = 36;
constexpr size_t NE_RESIDENT_NAMES_FIELD = 38;  // the table after it: where it ends
// Resource table entries: a type information block, then a name information block per resource.
constexpr size_t TYPE_INFO_SIZE = 8;
constexpr size_t NAME_INFO_SIZE = 12;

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
