// Makes the 8x16 glyphs of the graphics screen's character cells (platform/cell_font.cpp)
// from the public-domain misc-fixed 8x13 bold font of xfonts-base, read with FreeType (its
// 2-pixel strokes are the VGA's; characters it lacks come from the medium 8x13). The
// cells follow the display's own character set (code page 437); each 13-row glyph sits one
// row down in its 16-row cell, so capitals and digits take rows 2..11 as on the VGA, and the
// line-drawing and block characters are stretched to the cell's edges so that they join.
//
//   make_cell_font OUTPUT_CPP [X11_FONT_DIR]     (X11_FONT_DIR: /usr/share/fonts/X11)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {
constexpr int ROWS = 16;
constexpr int TOP_ROW = 1;  // where the source cell's first row goes

// Code page 437 as Unicode.
constexpr uint16_t CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool JoinsCellEdges(uint16_t unicode) {
  return unicode >= 0x2500 && unicode <= 0x259F;
}

// The 16 row bytes of one code; false when the font has no glyph for it.
bool CellGlyph(FT_Face face, int code, uint8_t rows[ROWS]) {
  for (int r = 0; r < ROWS; ++r) rows[r] = 0;
  const uint16_t unicode = CP437[code];
  if (unicode == 0) return true;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
  const FT_GlyphSlot slot = face->glyph;
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int sourceRows = ascent + static_cast<int>(-face->size->metrics.descender >> 6);
  uint8_t source[ROWS] = {};
  for (unsigned r = 0; r < slot->bitmap.rows; ++r)
    for (unsigned c = 0; c < slot->bitmap.width; ++c) {
      const int y = ascent - slot->bitmap_top + static_cast<int>(r);
      const int x = slot->bitmap_left + static_cast<int>(c);
      if (y < 0 || y >= sourceRows || x < 0 || x >= 8) continue;
      if (slot->bitmap.buffer[r * unsigned(slot->bitmap.pitch) + c / 8] & (0x80 >> (c % 8)))
        source[y] = static_cast<uint8_t>(source[y] | (0x80 >> x));
    }
  for (int y = 0; y < sourceRows && TOP_ROW + y < ROWS; ++y) rows[TOP_ROW + y] = source[y];
  if (JoinsCellEdges(unicode)) {
    for (int r = 0; r < TOP_ROW; ++r) rows[r] = source[0];
    for (int r = TOP_ROW + sourceRows; r < ROWS; ++r) rows[r] = source[sourceRows - 1];
  }
  return true;
}

std::string Hex(uint8_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", v);
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make_cell_font OUTPUT_CPP [X11_FONT_DIR]\n";
    return 2;
  }
  const std::string sourceDir = argc > 2 ? argv[2] : "/usr/share/fonts/X11";
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;
  FT_Face faces[2];
  const char* const SOURCES[2] = {"/misc/8x13B.pcf.gz", "/misc/8x13.pcf.gz"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = sourceDir + SOURCES[i];
    if (FT_New_Face(library, path.c_str(), 0, &faces[i]) || faces[i]->num_fixed_sizes < 1 ||
        FT_Select_Size(faces[i], 0)) {
      std::cerr << "make_cell_font: cannot read " << path << "\n";
      return 1;
    }
  }
  std::ostringstream out;
  out << "// Generated by tools/make_cell_font from the public-domain misc-fixed 8x13 bold font\n"
         "// of xfonts-base (see data/README.md). Do not edit; run the tool again.\n"
         "#include \"platform/cell_font.h\"\n\n"
         "// clang-format off\n"
         "const uint8_t CELL_FONT[256][16] = {\n";
  int missing = 0;
  for (int code = 0; code < 256; ++code) {
    uint8_t rows[ROWS];
    if (!CellGlyph(faces[0], code, rows) && !CellGlyph(faces[1], code, rows)) ++missing;
    out << "    {";
    for (int r = 0; r < ROWS; ++r) out << (r ? ", " : "") << Hex(rows[r]);
    out << "},  // " << code;
    // A backslash ending a comment would join the next line to it.
    if (code > 32 && code < 127 && code != '\\') out << " " << static_cast<char>(code);
    out << "\n";
  }
  out << "};\n// clang-format on\n";
  for (FT_Face face : faces) FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::ofstream file(argv[1], std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) {
    std::cerr << "make_cell_font: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << argv[1] << ": 256 cells, " << missing << " without a glyph in the font (blank)\n";
  return 0;
}
