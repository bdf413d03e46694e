// Makes the game's five Windows raster font files from the Adobe Times and Helvetica bitmap
// fonts of the X11 75 dpi and 100 dpi font packages (xfonts-75dpi, xfonts-100dpi), read with
// FreeType. The same sources give the same bytes on every run.
//
//   make_fonts OUTPUT_DIR [X11_FONT_DIR]     (X11_FONT_DIR: /usr/share/fonts/X11)
//
// The sizes of each file are chosen for the places the game draws them (see data/README.md):
// every text stays inside its box, shadows and neighbours included.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/raster_font_file.h"
#include "tools/lib/font_file_writer.h"

namespace {
constexpr int FIRST_CHAR = 32, LAST_CHAR = 255;
constexpr int BOX_CHAR = 127;  // the default character: an outlined box
constexpr int RESOLUTION = 96;
const char* const COPYRIGHT = "Copyright 1984-1989, 1994 Adobe Systems Incorporated.";

struct SizeSource {
  const char* path;  // below the X11 font directory
  // The cell above and below the baseline; 0 keeps the source font's own. Small cells put the
  // same design higher up for tight places (only accents of capitals reach the rows cut off).
  int ascent = 0, descent = 0;
  // Extra blank columns before "(" and a narrower blank: they put the "D" of the centred
  // "(D) ISABLE SOUND" exactly where the sound screen redraws it in white.
  int parenLead = 0, spaceWidth = 0;
};

struct FileSpec {
  const char* fileName;
  const char* moduleName;
  const char* faceName;
  uint8_t pitchAndFamily;  // low bit: variable pitch; 0x10 roman, 0x20 swiss
  uint16_t weight;
  std::vector<SizeSource> sizes;  // rising pixel heights
};

const std::vector<FileSpec> FILES = {
    {"tmsre.fon",
     "TMSRE",
     "Tms Rmn",
     0x11,
     400,
     {{"75dpi/timR10-ISO8859-1.pcf.gz"},
      {"75dpi/timR14-ISO8859-1.pcf.gz"},  // 2: key hint in the message strip
      {"75dpi/timR18-ISO8859-1.pcf.gz"},  // 3: banner title
      {"100dpi/timR14-ISO8859-1.pcf.gz"},
      {"75dpi/timR24-ISO8859-1.pcf.gz"},  // 5: board numbers
      {"100dpi/timR24-ISO8859-1.pcf.gz"}}},
    {"helva.fon",
     "HELVA",
     "Helv",
     0x21,
     400,
     {{"75dpi/helvR10-ISO8859-1.pcf.gz", 8, 2},  // 1: pay-table footnote
      {"75dpi/helvR10-ISO8859-1.pcf.gz", 9, 2},  // 2: meter labels, statistics
      {"75dpi/helvR10-ISO8859-1.pcf.gz"},        // 3: pay table, spots and hits fields
      {"75dpi/helvR12-ISO8859-1.pcf.gz"},        // 4: sound screen captions
      {"75dpi/helvR14-ISO8859-1.pcf.gz"},        // 5: result message
      {"75dpi/helvR18-ISO8859-1.pcf.gz"}}},
    {"helvb.fon",
     "HELVB",
     "Helv",
     0x21,
     700,
     {{"75dpi/helvB08-ISO8859-1.pcf.gz"},
      {"75dpi/helvB10-ISO8859-1.pcf.gz"},
      {"75dpi/helvB14-ISO8859-1.pcf.gz"},              // 3: "(Enter=enabled)"
      {"75dpi/helvB18-ISO8859-1.pcf.gz", 0, 0, 2, 4},  // 4: sound screen choices
      {"75dpi/helvB24-ISO8859-1.pcf.gz"},
      {"100dpi/helvB24-ISO8859-1.pcf.gz"}}},
    {"smalle.fon",
     "SMALLE",
     "Small Fonts",
     0x21,
     400,
     {{"75dpi/helvR08-ISO8859-1.pcf.gz"},
      {"75dpi/helvR10-ISO8859-1.pcf.gz"},
      {"75dpi/helvR12-ISO8859-1.pcf.gz"}}},
    {"helve.fon",
     "HELVE",
     "Helv",
     0x21,
     400,
     {{"75dpi/helvR10-ISO8859-1.pcf.gz"},
      {"75dpi/helvR14-ISO8859-1.pcf.gz"},
      {"100dpi/helvR12-ISO8859-1.pcf.gz"},  // 3: key help bar
      {"75dpi/helvR18-ISO8859-1.pcf.gz"},
      {"75dpi/helvR24-ISO8859-1.pcf.gz"},
      {"100dpi/helvR24-ISO8859-1.pcf.gz"}}},
};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

// A glyph being built: its cell as rows of booleans, later packed into columns.
struct Cell {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;  // row-major
  void Set(int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) ink[size_t(y) * size_t(width) + size_t(x)] = 1;
  }
  FontFace::Glyph Pack() const {
    FontFace::Glyph g;
    g.width = static_cast<uint16_t>(width);
    for (int column = 0; column < (width + 7) / 8; ++column)
      for (int y = 0; y < height; ++y) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          int x = column * 8 + bit;
          if (x < width && ink[size_t(y) * size_t(width) + size_t(x)]) byte |= 0x80 >> bit;
        }
        g.columns.push_back(byte);
      }
    return g;
  }
};

Cell NewCell(int width, int height) {
  return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 0)};
}

struct Counts {
  int widened = 0, clippedPixels = 0, clippedAscii = 0, missing = 0;
};

// The glyph of the source face for one code, placed in a cell of the given ascent; the cell
// is widened where the ink reaches beyond the advance (a raster glyph has no bearings).
Cell SourceGlyph(FT_Face face, FT_UInt index, int code, int ascent, int height,
                 const SizeSource& source, Counts& counts) {
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
    Fail("cannot render glyph " + std::to_string(code));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  int advance = static_cast<int>(slot->advance.x >> 6);
  int left = slot->bitmap_left;
  if (code == '(') {
    left += source.parenLead;
    advance += source.parenLead;
  }
  if (code == ' ' && source.spaceWidth) advance = source.spaceWidth;
  const int shift = std::max(0, -left);
  const int width = std::max(advance + shift, left + shift + static_cast<int>(bitmap.width));
  if (width != advance) ++counts.widened;
  Cell cell = NewCell(std::max(width, 1), height);
  for (unsigned r = 0; r < bitmap.rows; ++r)
    for (unsigned c = 0; c < bitmap.width; ++c) {
      if (!(bitmap.buffer[r * unsigned(bitmap.pitch) + c / 8] & (0x80 >> (c % 8)))) continue;
      int y = ascent - slot->bitmap_top + static_cast<int>(r);
      if (y < 0 || y >= height) {
        ++counts.clippedPixels;
        if (code < 127) ++counts.clippedAscii;
      }
      cell.Set(left + shift + static_cast<int>(c), y);
    }
  return cell;
}

// The default character: an outlined box the height of a capital letter.
Cell BoxGlyph(int ascent, int height, int capHeight) {
  const int boxWidth = std::max(3, capHeight / 2 + 1);
  Cell cell = NewCell(boxWidth + 2, height);
  const int top = ascent - capHeight, bottom = ascent - 1;
  for (int x = 1; x <= boxWidth; ++x) {
    cell.Set(x, top);
    cell.Set(x, bottom);
  }
  for (int y = top; y <= bottom; ++y) {
    cell.Set(1, y);
    cell.Set(boxWidth, y);
  }
  return cell;
}

FontFace MakeFace(FT_Library library, const std::string& sourceDir, const FileSpec& file,
                  const SizeSource& source) {
  const std::string path = sourceDir + "/" + source.path;
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) Fail("cannot open " + path);
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0)) Fail("not a bitmap font: " + path);
  const int ascent = source.ascent ? source.ascent : int(face->size->metrics.ascender >> 6);
  const int descent = source.descent ? source.descent : int(-face->size->metrics.descender >> 6);
  const int height = ascent + descent;
  const int pixelSize = static_cast<int>((face->available_sizes[0].y_ppem + 32) >> 6);

  FT_UInt capIndex = FT_Get_Char_Index(face, 'H');
  if (!capIndex || FT_Load_Glyph(face, capIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
    Fail("no capital H in " + path);
  const int capHeight = face->glyph->bitmap_top;

  FontFace out;
  out.faceName = file.faceName;
  out.copyright = COPYRIGHT;
  out.points = static_cast<uint16_t>((pixelSize * 72 + RESOLUTION / 2) / RESOLUTION);
  out.resolution = RESOLUTION;
  out.pixelHeight = static_cast<uint16_t>(height);
  out.ascent = static_cast<uint16_t>(ascent);
  out.internalLeading = static_cast<uint16_t>(std::max(0, height - pixelSize));
  out.weight = file.weight;
  out.pitchAndFamily = file.pitchAndFamily;
  out.firstChar = FIRST_CHAR;
  out.lastChar = LAST_CHAR;
  out.defaultChar = BOX_CHAR - FIRST_CHAR;
  out.breakChar = 0;
  Counts counts;
  for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
    // The fonts are ISO 8859-1, so each code is its own Unicode character.
    FT_UInt index = code == BOX_CHAR ? 0 : FT_Get_Char_Index(face, FT_ULong(code));
    if (!index) ++counts.missing;
    Cell cell = index ? SourceGlyph(face, index, code, ascent, height, source, counts)
                      : BoxGlyph(ascent, height, capHeight);
    out.glyphs.push_back(cell.Pack());
  }
  FT_Done_Face(face);
  if (counts.clippedAscii) Fail(path + ": a printable ASCII glyph does not fit its cell");
  std::cout << "  " << source.path << ": height " << height << " (ascent " << ascent
            << "), widened " << counts.widened << ", boxes " << counts.missing
            << ", accent pixels cut " << counts.clippedPixels << "\n";
  return out;
}

std::string Description(const FileSpec& file, const std::vector<FontFace>& faces) {
  std::string d = "FONTRES 100,96,96 : " + std::string(file.faceName);
  for (size_t i = 0; i < faces.size(); ++i) d += (i ? "," : " ") + std::to_string(faces[i].points);
  return d;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make_fonts OUTPUT_DIR [X11_FONT_DIR]\n";
    return 2;
  }
  const std::string outputDir = argv[1];
  const std::string sourceDir = argc > 2 ? argv[2] : "/usr/share/fonts/X11";
  FT_Library library;
  if (FT_Init_FreeType(&library)) {
    std::cerr << "make_fonts: FreeType does not start\n";
    return 1;
  }
  try {
    for (const FileSpec& file : FILES) {
      std::cout << file.fileName << "\n";
      FontFileContents contents;
      contents.moduleName = file.moduleName;
      for (const SizeSource& source : file.sizes)
        contents.fonts.push_back(MakeFace(library, sourceDir, file, source));
      for (size_t i = 1; i < contents.fonts.size(); ++i)
        if (contents.fonts[i].pixelHeight <= contents.fonts[i - 1].pixelHeight)
          Fail(std::string(file.fileName) + ": sizes are not in rising order");
      contents.description = Description(file, contents.fonts);
      const Bytes bytes = MakeFontFile(contents);
      const std::string path = outputDir + "/" + file.fileName;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      out.close();
      if (!out) Fail("cannot write " + path);
      std::cout << "  -> " << path << " (" << bytes.size() << " bytes)\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "make_fonts: " << e.what() << "\n";
    FT_Done_FreeType(library);
    return 1;
  }
  FT_Done_FreeType(library);
  return 0;
}
