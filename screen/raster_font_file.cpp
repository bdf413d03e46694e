#include "screen/raster_font_file.h"

#include <algorithm>

namespace {
constexpr uint32_t MAX_ALIGN_SHIFT = 16;

uint32_t U16(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
uint32_t U32(const Bytes& b, size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}
// True when `length` bytes from `at` lie inside the file; all in 64 bits, so no sum wraps.
bool Inside(const Bytes& b, uint64_t at, uint64_t length) {
  return at <= b.size() && length <= b.size() - at;
}
}  // namespace

std::optional<std::vector<uint32_t>> FindRasterFonts(const Bytes& file) {
  if (!Inside(file, 0, MZ_HEADER_SIZE) || file[MZ_NEW_STYLE_FIELD] != MZ_NEW_STYLE) return {};
  uint64_t ne = U32(file, MZ_NE_OFFSET_FIELD);
  if (!Inside(file, ne, NE_HEADER_SIZE) || file[ne] != 'N' || file[ne + 1] != 'E') return {};
  uint64_t at = ne + U16(file, ne + NE_RESOURCE_TABLE_FIELD);
  const uint64_t end = ne + U16(file, ne + NE_RESIDENT_NAMES_FIELD);
  // The resource table lies wholly inside the file and before the table that follows it.
  auto inTable = [&](uint64_t from, uint64_t length) {
    return Inside(file, from, length) && from + length <= end;
  };
  if (!inTable(at, 2)) return {};
  uint32_t shift = U16(file, at);
  if (shift > MAX_ALIGN_SHIFT) return {};
  at += 2;
  std::vector<uint32_t> fonts;
  for (;;) {
    if (!inTable(at, 2)) return {};
    uint32_t type = U16(file, at);
    if (type == 0) break;
    if (!inTable(at, TYPE_INFO_SIZE)) return {};
    uint64_t count = U16(file, at + 2);
    at += TYPE_INFO_SIZE;
    if (!inTable(at, count * NAME_INFO_SIZE)) return {};
    for (uint64_t i = 0; i < count; ++i, at += NAME_INFO_SIZE) {
      if (type != RT_FONT) continue;
      uint64_t position = uint64_t{U16(file, at)} << shift;
      if (!Inside(file, position, FONT_HEADER_SIZE)) return {};
      if (U16(file, position + FONT_TYPE_FIELD) != 0) continue;  // vector or device font
      fonts.push_back(static_cast<uint32_t>(position));
    }
  }
  return fonts;
}

const RasterFont::Glyph& RasterFont::GlyphOf(int code) const {
  if (code < firstChar || code > lastChar) code = defaultChar;
  return glyphs[code - firstChar];
}

std::optional<RasterFont> DecodeRasterFont(const Bytes& file, uint32_t position) {
  if (!Inside(file, position, FONT_HEADER_SIZE)) return {};
  uint64_t size = U32(file, position + FONT_SIZE_FIELD);
  if (U16(file, position) != FONT_VERSION_2 || size < FONT_HEADER_SIZE ||
      !Inside(file, position, size))
    return {};
  RasterFont font;
  font.pixelHeight = static_cast<int>(U16(file, position + FONT_HEIGHT_FIELD));
  font.firstChar = file[position + FONT_FIRST_FIELD];
  font.lastChar = file[position + FONT_LAST_FIELD];
  font.defaultChar = font.firstChar + file[position + FONT_DEFAULT_FIELD];
  if (font.pixelHeight == 0 || font.lastChar < font.firstChar || font.defaultChar > font.lastChar)
    return {};
  int count = font.lastChar - font.firstChar + 1;
  if (FONT_HEADER_SIZE + uint64_t(count) * 4 > size) return {};
  // Everything after the header is the character table and the glyphs it points into. The
  // glyphs point into one copy of the resource: glyphs may share or overlap their columns, and
  // a copy each would let a small file claim hundreds of megabytes.
  const uint64_t height = static_cast<uint64_t>(font.pixelHeight);
  for (int i = 0; i < count; ++i) {
    uint64_t entry = position + FONT_HEADER_SIZE + uint64_t(i) * 4;
    uint32_t width = U16(file, entry);
    uint64_t offset = U16(file, entry + 2);
    uint64_t length = (width + 7) / 8 * height;
    if (offset > size || length > size - offset) return {};
    font.glyphs.push_back({static_cast<int>(width), static_cast<uint32_t>(offset)});
  }
  font.bits.assign(file.begin() + static_cast<ptrdiff_t>(position),
                   file.begin() + static_cast<ptrdiff_t>(position + size));
  return font;
}
