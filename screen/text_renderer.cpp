#include "screen/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "screen/raster_font_file.h"

namespace {
constexpr int DEFAULT_INK = 15;
constexpr size_t CACHED_FILES = 8;

// What went wrong last; kept for a debugger, the game never asks.
enum RendererError {
  NO_ERROR = 0,
  BAD_ARGUMENT,
  FILE_UNREADABLE,
  NOT_A_FONT_FILE,
  NO_FONT_REGISTERED,
  BAD_FONT,
  NO_FONT_LOADED,
};

// A font file as read from disk with its raster fonts found, and the fonts decoded so far.
// Kept between registrations: the board screen registers the same file for every text group.
struct FontFile {
  std::string name;
  FileIdentity identity;
  Bytes bytes;
  std::vector<uint32_t> fonts;
  std::map<uint32_t, std::shared_ptr<const RasterFont>> decoded;
};

struct RegisteredFont {
  std::shared_ptr<FontFile> file;
  uint32_t position = 0;
};

struct Renderer {
  size_t maxRegistered = 6;
  std::vector<RegisteredFont> registered;
  std::vector<std::shared_ptr<const RasterFont>> loaded;
  size_t current = 0;  // index into loaded
  int ink = DEFAULT_INK;
  RendererError error = NO_ERROR;
  std::vector<std::shared_ptr<FontFile>> cache;
};
Renderer renderer;

// Codes 128..255 of the game's character set (the DOS code page 437) as the ANSI character
// set of the fonts: letters with accents where ANSI has them, a plain look-alike otherwise;
// line-drawing characters become |, - , = and +, blocks and shades the default box (127).
constexpr uint8_t HIGH_CODES[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P',  'f',
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x7F, 0x7F, 0x7F, '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',
    '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '=',  '+',  '+',
    '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  0x7F, 0x7F, 0x7F, 0x7F, 0x7F,
    'a',  0xDF, 'G',  'p',  'S',  's',  0xB5, 't',  'F',  'T',  'O',  'd',  '8',  0xF8, 'e',  'n',
    '=',  0xB1, '>',  '<',  '(',  ')',  0xF7, '~',  0xB0, 0xB7, 0xB7, 'v',  'n',  0xB2, 0x7F, 0xA0,
};

int FontCode(unsigned char c) {
  return c < 128 ? c : HIGH_CODES[c - 128];
}

const RasterFont* CurrentFont() {
  if (renderer.loaded.empty()) return nullptr;
  return renderer.loaded[renderer.current].get();
}

// The file's bytes and fonts, read and parsed again only when the file changed since the last
// registration: the board screen registers the same file for every text group.
std::shared_ptr<FontFile> ReadFontFile(const std::string& name) {
  // Taken before the read: a change during the read shows as a new identity next time.
  std::optional<FileIdentity> identity = IdentityOf(name);
  auto& cache = renderer.cache;
  auto cached = std::find_if(cache.begin(), cache.end(),
                             [&name](const auto& file) { return file->name == name; });
  if (cached != cache.end()) {
    if (identity && (*cached)->identity == *identity) return *cached;
    cache.erase(cached);
  }
  std::optional<Bytes> bytes = identity ? ReadFileBytes(name, FONT_FILE_CAP) : std::nullopt;
  if (!bytes) {
    renderer.error = FILE_UNREADABLE;
    return nullptr;
  }
  std::optional<std::vector<uint32_t>> fonts = FindRasterFonts(*bytes);
  if (!fonts) {
    renderer.error = NOT_A_FONT_FILE;
    return nullptr;
  }
  auto file = std::make_shared<FontFile>();
  file->name = name;
  file->identity = *identity;
  file->bytes = std::move(*bytes);
  file->fonts = std::move(*fonts);
  if (cache.size() == CACHED_FILES) cache.erase(cache.begin());
  cache.push_back(file);
  return file;
}

std::shared_ptr<const RasterFont> FontAt(const RegisteredFont& font) {
  auto& decoded = font.file->decoded;
  auto found = decoded.find(font.position);
  if (found != decoded.end()) return found->second;
  std::optional<RasterFont> raster = DecodeRasterFont(font.file->bytes, font.position);
  if (!raster) return nullptr;
  auto shared = std::make_shared<const RasterFont>(std::move(*raster));
  decoded.emplace(font.position, shared);
  return shared;
}

// A pixel coordinate from a pen position, held far enough inside int that sums cannot wrap.
int64_t PixelOf(float v) {
  constexpr float LIMIT = 1e9f;
  if (!(v > -LIMIT)) return static_cast<int64_t>(-LIMIT);  // also NaN
  if (v > LIMIT) return static_cast<int64_t>(LIMIT);
  return static_cast<int64_t>(std::floor(v));
}

void DrawGlyph(const RasterFont& font, const RasterFont::Glyph& glyph, int64_t x, int64_t y) {
  const int columns = (glyph.width + 7) / 8;
  const uint8_t* bits = font.bits.data() + glyph.bits;
  for (int column = 0; column < columns; ++column, bits += font.pixelHeight) {
    int64_t left = x + column * 8;
    if (left >= SCREEN_WIDTH) break;
    if (left + 8 <= 0) continue;
    for (int row = 0; row < font.pixelHeight; ++row) {
      int64_t py = y + row;
      if (py < 0) continue;
      if (py >= SCREEN_HEIGHT) break;
      for (uint8_t b = bits[row], bit = 0; b != 0; b = static_cast<uint8_t>(b << 1), ++bit)
        if (b & 0x80) PutPixel(static_cast<int>(left + bit), static_cast<int>(py), renderer.ink);
    }
  }
}
}  // namespace

void ResetFontTables(int maxRegistered, int maxLoaded) {
  if (maxRegistered < 1 || maxLoaded < 1) {
    renderer.error = BAD_ARGUMENT;
    return;
  }
  // Loading keeps a single font, so the loaded list never needs more than one place.
  renderer.maxRegistered = static_cast<size_t>(maxRegistered);
  renderer.registered.clear();
  renderer.loaded.clear();
  renderer.current = 0;
}

int RegisterFontFile(const std::string& fileName) {
  std::shared_ptr<FontFile> file = ReadFontFile(fileName);
  if (!file) return 0;
  int count = 0;
  for (uint32_t position : file->fonts) {
    if (renderer.registered.size() >= renderer.maxRegistered) break;
    renderer.registered.push_back({file, position});
    ++count;
  }
  return count;
}

int LoadFontsBySpec(const std::string& spec) {
  renderer.loaded.clear();
  renderer.current = 0;
  // "nN": the letter and a decimal number, which may carry a sign (below 1 means font 1).
  size_t i = 1;
  bool negative = false;
  if (spec.size() > 1 && (spec[1] == '-' || spec[1] == '+')) negative = spec[i++] == '-';
  if (spec.empty() || (spec[0] != 'n' && spec[0] != 'N') || i >= spec.size()) {
    renderer.error = BAD_ARGUMENT;
    return 0;
  }
  size_t n = 0;
  for (; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') {
      renderer.error = BAD_ARGUMENT;
      return 0;
    }
    n = std::min<size_t>(n * 10 + static_cast<size_t>(spec[i] - '0'), 100000);
  }
  if (negative) n = 0;
  if (renderer.registered.empty()) {
    renderer.error = NO_FONT_REGISTERED;
    return 0;
  }
  if (n < 1 || n > renderer.registered.size()) n = 1;
  std::shared_ptr<const RasterFont> font = FontAt(renderer.registered[n - 1]);
  if (!font) {
    renderer.error = BAD_FONT;
    return 0;
  }
  renderer.loaded.push_back(std::move(font));
  return static_cast<int>(renderer.loaded.size());
}

void PickLoadedFont(int n) {
  const int count = static_cast<int>(renderer.loaded.size());
  if (count == 0) {
    renderer.error = NO_FONT_LOADED;
    return;
  }
  renderer.current = n <= 0 ? 0 : static_cast<size_t>((n - 1) % count);
}

void SetTextInk(int colour) {
  // The colour is a 16-bit number; its absolute value is the ink.
  const int value = static_cast<int16_t>(colour);
  renderer.ink = value < 0 ? -value : value;
}

int DrawTextAt(float& x, float& y, const std::string& text) {
  const RasterFont* font = CurrentFont();
  if (!font) {
    renderer.error = NO_FONT_LOADED;
    return 0;
  }
  const int64_t top = PixelOf(y);
  int64_t pen = PixelOf(x), total = 0;
  for (unsigned char c : text) {
    const RasterFont::Glyph& glyph = font->GlyphOf(FontCode(c));
    DrawGlyph(*font, glyph, pen, top);
    pen += glyph.width;
    total += glyph.width;
  }
  x += static_cast<float>(total);
  return static_cast<int16_t>(total);
}

int MeasureText(const std::string& text) {
  const RasterFont* font = CurrentFont();
  if (!font) return -1;
  int64_t total = 0;
  for (unsigned char c : text) total += font->GlyphOf(FontCode(c)).width;
  return static_cast<int16_t>(total);
}

void ResetTextRenderer() {
  renderer = Renderer{};
}

void UseFontFile(int k) {
  static const char* const FILES[] = {"tmsre.fon", "helva.fon", "helvb.fon", "smalle.fon",
                                      "helve.fon"};
  ResetFontTables(6, 6);
  RegisterFontFile(k >= 1 && k <= 5 ? FILES[k - 1] : "helva.fon");
}

float CentredTextX(const std::string& text) {
  return static_cast<float>(320 - MeasureText(text) / 2);
}

void SelectFont(int n) {
  PickLoadedFont(LoadFontsBySpec("n" + std::to_string(n)));
}

void DrawText(float x, float y, const std::string& text) {
  DrawTextAt(x, y, text);
}
