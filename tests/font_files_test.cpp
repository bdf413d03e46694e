// The shipped font files: a second reader agrees with ours, the game's texts fit their places,
// and the tools make the same files again.
#include <ft2build.h>

#include <cstdint>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "screen/board.h"
#include "screen/raster_font_file.h"
#include "screen/text_renderer.h"
#include "tests/test_support.h"

namespace {

// The font files checked by both the FreeType comparison and the byte-for-byte rebuild.
const char* const FONT_FILES[] = {"tmsre.fon", "helva.fon", "helvb.fon", "smalle.fon", "helve.fon"};

// The whole file read as raw bytes. Binary mode keeps line endings unchanged for the byte
// comparisons.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Bytes ReadBytes(const std::string& path) {
  std::string s = ReadAll(path);
  return Bytes(s.begin(), s.end());
}

// Cross-checks our font reader against FreeType, file by file. Both must report the same number of
// fonts, the same single height per font and identical glyph bits.
TEST(FontFilesTest, FreeTypeReadsTheSameFacesHeightsAndGlyphs) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* name : FONT_FILES) {
    SCOPED_TRACE(name);
    const std::string path = DataDir() + "/" + name;
    const Bytes bytes = ReadBytes(path);
    std::optional<std::vector<uint32_t>> ours = FindRasterFonts(bytes);
    ASSERT_TRUE(ours);
    FT_Face probe;
    // Face index -1 asks FreeType only for the number of faces, which must equal the number of
    // fonts FindRasterFonts found.
    ASSERT_EQ(FT_New_Face(library, path.c_str(), -1, &probe), 0);
    const int64_t faces = probe->num_faces;
    FT_Done_Face(probe);
    ASSERT_EQ(faces, static_cast<int64_t>(ours->size()));
    int previousHeight = 0;
    for (int64_t i = 0; i < faces; ++i) {
      SCOPED_TRACE("font " + std::to_string(i + 1));
      // The i-th entry found by FindRasterFonts is matched with FreeType face i.
      std::optional<RasterFont> font = DecodeRasterFont(bytes, (*ours)[size_t(i)]);
      ASSERT_TRUE(font);
      // Heights must rise strictly from font to font. The pairing of our font i with FreeType face
      // i relies on both listing the fonts in the same order.
      EXPECT_GT(font->pixelHeight, previousHeight);  // sizes rise
      previousHeight = font->pixelHeight;
      FT_Face face;
      ASSERT_EQ(FT_New_Face(library, path.c_str(), i, &face), 0);
      ASSERT_EQ(face->num_fixed_sizes, 1);
      EXPECT_EQ(face->available_sizes[0].height, font->pixelHeight);
      for (int code = font->firstChar; code <= font->lastChar; ++code) {
        // The driver's glyph n + 1 is the font's character first + n (glyph 0: the default).
        ASSERT_EQ(FT_Load_Glyph(face, FT_UInt(code - font->firstChar + 1), FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const RasterFont::Glyph& glyph = font->GlyphOf(code);
        ASSERT_EQ(int(bitmap.width), glyph.width) << code;
        ASSERT_EQ(int(bitmap.rows), font->pixelHeight) << code;
        // FreeType keeps a bitmap row by row with `pitch` bytes per row, while our bits are stored
        // one 8-pixel byte column after another, each pixelHeight bytes long. For width 10 and
        // height 16 there are (10+7)/8 = 2 byte columns, so row 3 of column 1 is bits[glyph.bits +
        // 1*16 + 3] = bits[glyph.bits + 19].
        for (int row = 0; row < font->pixelHeight; ++row)
          for (int column = 0; column < (glyph.width + 7) / 8; ++column)
            ASSERT_EQ(bitmap.buffer[row * bitmap.pitch + column],
                      font->bits[glyph.bits + size_t(column * font->pixelHeight + row)])
                << "code " << code << " row " << row;
      }
      FT_Done_Face(face);
    }
  }
  FT_Done_FreeType(library);
}

// ---- The game's texts in their places ----

struct Box {
  // The box starts inverted, so the first inked pixel sets all four edges. Until then x1 > x2,
  // which Empty() reports.
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  bool Empty() const { return x1 > x2; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// A marker x far off screen. Any x below CENTRED/2 = -500 means "centred plus offset": CENTRED + 1
// = -999 gives CentredTextX(text) + 1, and CENTRED - 1 gives one pixel left of centre.
constexpr float CENTRED = -1000;

struct Draw {
  std::string text;
  float x;  // CENTRED + offset for CentredTextX(text) + offset
  float y;
};

// The ink of the texts drawn together on a clear screen in the current font.
Box InkOf(const std::vector<Draw>& draws) {
  // The screen is cleared and the ink is set to 15, so every non-zero pixel afterwards is ink from
  // these draws.
  machine.pixels.fill(0);
  SetTextInk(15);
  for (const Draw& d : draws) {
    float x = d.x < CENTRED / 2 ? CentredTextX(d.text) + (d.x - CENTRED) : d.x;
    DrawText(x, d.y, d.text);
  }
  Box box;
  // A full-screen scan for the smallest box holding every inked pixel, with all edges inclusive.
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (machine.pixels[size_t(y) * SCREEN_WIDTH + size_t(x)]) {
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x);
        box.y2 = std::max(box.y2, y);
      }
  return box;
}

// A text's place on a screen: which font file and font draw it, the draws themselves, and the box
// its ink must stay inside.
struct Place {
  const char* what;
  int file, font;
  std::vector<Draw> draws;
  Box limits;  // inclusive
};

class FontFitTest : public testing::Test {
 protected:
  // Each test starts with a blank machine and renderer, and TearDown resets the renderer, so a
  // font chosen here does not carry into other tests.
  void SetUp() override {
    ResetMachine();
    ResetTextRenderer();
  }
  void TearDown() override { ResetTextRenderer(); }
  Box Ink(int file, int font, const std::vector<Draw>& draws) {
    UseFontFile(file);
    SelectFont(font);
    return InkOf(draws);
  }
  GameFolder folder;
};

// Runs of blanks as wide as the game's padded pay-table lines.
std::string Blanks(int n) {
  return std::string(size_t(n), ' ');
}

TEST_F(FontFitTest, EveryTextStaysInsideItsPlace) {
  // Where a place has two draws one pixel apart, the combined ink of both must fit.
  const std::vector<Place> places = {
      {"banner title",
       1,
       3,
       {{"BRASSMOOR'S NEW GLIMRA KENO", CENTRED, 13},
        {"BRASSMOOR'S NEW GLIMRA KENO", CENTRED + 1, 12}},
       {161, 12, 478, 31}},
      {"key hint",
       1,
       2,
       {{"ESCAPE KEY - QUITS", CENTRED - 1, 263}, {"ESCAPE KEY - QUITS", CENTRED, 262}},
       {186, 263, 453, 278}},
      {"no hits", 2, 5, {{"BUMMER  -  NO HITS", CENTRED, 263}}, {186, 263, 453, 278}},
      {"too few hits", 2, 5, {{"NOT ENOUGH HITS", CENTRED, 263}}, {186, 263, 453, 278}},
      {"winner", 2, 5, {{"WINNER, PAYS  5000", CENTRED, 263}}, {186, 263, 453, 278}},
      {"left pay-table head",
       2,
       3,
       {{"HIT" + Blanks(11) + "-" + Blanks(10) + "WIN", 140, 37}},
       {125, 37, 340, 47}},
      {"right pay-table head",
       2,
       3,
       {{"HIT" + Blanks(10) + "-" + Blanks(10) + "WIN", 365, 37}},
       {350, 37, 518, 47}},
      {"pay-table row", 2, 3, {{"1" + Blanks(27) + "2", 150, 49}}, {125, 49, 340, 59}},
      {"lowest pay-table row", 2, 3, {{"7" + Blanks(25) + "100", 150, 82}}, {125, 82, 340, 92}},
      {"widest pay-table row", 2, 3, {{"10" + Blanks(20) + "1000", 372, 71}}, {350, 71, 518, 81}},
      {"spots field", 2, 3, {{" 10", 275, 16}}, {274, 17, 294, 25}},
      {"hits field", 2, 3, {{" 10", 500, 16}}, {499, 17, 530, 25}},
      {"pay-table footnote",
       2,
       1,
       {{"ALL  WINS  ARE  TIMES  COINS  BET", 225, 98}},
       {125, 98, 518, 109}},
      {"MONEY", 2, 2, {{"MONEY", 22, 24}, {"MONEY", 21, 25}}, {11, 21, 79, 43}},
      {"METER", 2, 2, {{"METER", 24, 33}, {"METER", 23, 34}}, {11, 21, 79, 43}},
      {"GAME", 2, 2, {{"GAME", 576, 24}, {"GAME", 575, 24}}, {561, 21, 629, 43}},
      {"COUNT", 2, 2, {{"COUNT", 573, 33}, {"COUNT", 572, 33}}, {561, 21, 629, 43}},
      {"statistics title",
       2,
       3,
       {{"YOUR KENO GAME STATISTICS", CENTRED, 138}},
       {157, 136, 481, 150}},
      {"playing time",
       2,
       2,
       {{"You have been playing for:  1440 minutes.", CENTRED, 171}},
       {186, 165, 453, 182}},
      {"stake",
       2,
       2,
       {{"Starting Cash Stake:  $ 200.00 Dollars.", CENTRED, 183}},
       {186, 165, 453, 197}},
      {"bet line", 2, 2, {{"Total DOLLARS BET:", 195, 214}}, {182, 203, 356, 222}},
      {"games line", 2, 2, {{"Total GAMES PLAYED:", 195, 245}}, {182, 235, 356, 254}},
      {"won line", 2, 2, {{"Total DOLLARS WON:", 195, 277}}, {182, 267, 356, 286}},
      {"cash line", 2, 2, {{"CASH ON HAND NOW:", 195, 357}}, {182, 347, 356, 366}},
      {"ahead verdict",
       2,
       2,
       {{"Guess what?  You're ahead of the game!  Wow.", CENTRED, 380}},
       {157, 380, 481, 395}},
      {"even verdict",
       2,
       2,
       {{"You're running dead even, not too bad, Dude.", CENTRED, 380}},
       {157, 380, 481, 395}},
      {"any key",
       2,
       2,
       {{"*   Any  KeyPress  returns  to  game   *", CENTRED, 400},
        {"*   Any  KeyPress  returns  to  game   *", CENTRED + 1, 399}},
       {150, 396, 488, 410}},
      {"sound caption",
       2,
       4,
       {{"AAAAWE...some, that feels soooooo...", CENTRED, 35}},
       {100, 35, 540, 86}},
      {"sound remark",
       2,
       4,
       {{"( Don't you just hate it when it does that? )", CENTRED, 165}},
       {100, 162, 540, 209}},
      {"press enter", 3, 4, {{"PRESS  ENTER, OR", CENTRED, 230}}, {213, 221, 426, 252}},
      {"disable sound", 3, 4, {{"(D) ISABLE SOUND", CENTRED, 253}}, {213, 253, 426, 274}},
      {"enter enabled", 3, 3, {{"(Enter=enabled)", CENTRED, 275}}, {213, 275, 426, 299}},
      {"F1 help", 5, 3, {{"F1 Play Same Numbers", 45, 445}}, {38, 445, 239, 464}},
      {"F2 help", 5, 3, {{"F2 Choose New Numbers", 240, 445}}, {240, 445, 449, 464}},
      {"F3 help", 5, 3, {{"F3 View Game Stats", 450, 445}}, {450, 445, 602, 464}},
  };
  for (const Place& p : places) {
    const Box ink = Ink(p.file, p.font, p.draws);
    // An empty box would pass the limit check trivially, so some ink is required first.
    EXPECT_FALSE(ink.Empty()) << p.what;
    EXPECT_TRUE(ink.x1 >= p.limits.x1 && ink.y1 >= p.limits.y1 && ink.x2 <= p.limits.x2 &&
                ink.y2 <= p.limits.y2)
        << p.what << ": ink " << ink << " outside " << p.limits;
  }
}

TEST_F(FontFitTest, BoardNumbersStayInsideTheirFaces) {
  LoadBoardGeometry();
  UseFontFile(1);
  SelectFont(5);
  for (int n = 1; n <= 80; ++n) {
    const SquareGeometry& g = boardGeometry[n];
    // Each label " n" starts 6 pixels left of labelX, so the blank's width (checked below) puts
    // the digits at labelX. Its ink must stay inside the square's face.
    const Box ink = InkOf({{" " + std::to_string(n), float(g.labelX - 6), float(g.labelY)}});
    EXPECT_TRUE(ink.x1 >= g.x1 && ink.y1 >= g.y1 && ink.x2 <= g.x2 && ink.y2 <= g.y2)
        << "square " << n << ": ink " << ink;
  }
  // The blank before the digits is about 6 pixels wide.
  EXPECT_EQ(MeasureText(" "), 6);
}

TEST_F(FontFitTest, StackedLabelsDoNotTouch) {
  UseFontFile(2);
  SelectFont(2);
  // The lower edge of the upper label's ink must sit strictly above the upper edge of the label
  // drawn below it. The same holds for two pay-table rows drawn at y 49 and 60.
  EXPECT_LT(InkOf({{"MONEY", 22, 24}, {"MONEY", 21, 25}}).y2,
            InkOf({{"METER", 24, 33}, {"METER", 23, 34}}).y1);
  EXPECT_LT(InkOf({{"GAME", 576, 24}, {"GAME", 575, 24}}).y2,
            InkOf({{"COUNT", 573, 33}, {"COUNT", 572, 33}}).y1);
  SelectFont(3);
  EXPECT_LT(InkOf({{"1" + Blanks(27) + "2", 150, 49}}).y2,
            InkOf({{"2" + Blanks(27) + "1", 150, 60}}).y1);
}

// The sound screen redraws the "D" of the centred "(D) ISABLE SOUND" at (243,253) in white:
// the two must cover the same pixels.
TEST_F(FontFitTest, SoundKeyLetterLinesUp) {
  UseFontFile(3);
  SelectFont(4);
  const Box letter = InkOf({{"D", 243, 253}});
  // A copy of the screen is taken, since the next InkOf clears the pixels before drawing.
  const auto alone = machine.pixels;
  InkOf({{"(D) ISABLE SOUND", CENTRED, 253}});
  // Within the letter's box, the full text must ink exactly the pixels the lone "D" inked.
  for (int y = letter.y1; y <= letter.y2; ++y)
    for (int x = letter.x1; x <= letter.x2; ++x) {
      size_t i = size_t(y) * SCREEN_WIDTH + size_t(x);
      ASSERT_EQ(machine.pixels[i], alone[i]) << x << "," << y;
    }
}

// ---- The tools make the committed files again, byte for byte ----

std::string ToolPath(const std::string& tool) {
  // The tools are looked for next to the running test program, found through /proc/self/exe, which
  // exists only on Linux.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/" + tool;
}

TEST(FontToolsTest, RerunningTheToolsGivesTheSameBytes) {
  // Skipped rather than failed where the source font or either tool is absent.
  if (!std::filesystem::exists("/usr/share/fonts/X11/75dpi/timR24-ISO8859-1.pcf.gz") ||
      !std::filesystem::exists(ToolPath("make_fonts")) ||
      !std::filesystem::exists(ToolPath("make_cell_font")))
    GTEST_SKIP() << "the tools or the X11 fonts are not here";
  GameFolder out(false);
  const std::string run =
      ToolPath("make_fonts") + " " + out.Path() + " > " + out.Path() + "/log.txt 2>&1";
  // The tool writes into a scratch folder with its output logged to a file. A non-zero status
  // fails at once, since its output could not be compared.
  ASSERT_EQ(std::system(run.c_str()), 0);
  for (const char* name : FONT_FILES)
    EXPECT_TRUE(ReadAll(out.Path() + "/" + name) == ReadAll(DataDir() + "/" + name)) << name;
  const std::string cell = ToolPath("make_cell_font") + " " + out.Path() + "/cell_font.cpp > " +
                           out.Path() + "/log.txt 2>&1";
  ASSERT_EQ(std::system(cell.c_str()), 0);
  EXPECT_TRUE(ReadAll(out.Path() + "/cell_font.cpp") ==
              ReadAll(std::string(KENO_SOURCE_DIR) + "/platform/cell_font.cpp"));
}

}  // namespace
