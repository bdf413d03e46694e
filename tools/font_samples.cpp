// Pictures for looking at the font files: every font of every file with a sample line, and
// the board screen with the texts the game draws in them.
//
//   font_samples DATA_DIR OUTPUT_DIR      (writes font_sheet.png and font_board.png)
#include <unistd.h>

#include <iostream>
#include <string>

#include "game/game_state.h"
#include "game/payout.h"
#include "host/headless_host.h"
#include "host/png_writer.h"
#include "platform/graphics.h"
#include "platform/video_modes.h"
#include "screen/banner.h"
#include "screen/board.h"
#include "screen/messages.h"
#include "screen/raster_font_file.h"
#include "screen/text_renderer.h"

namespace {
int PixelHeight(int file, int n) {
  static const char* const NAMES[] = {"tmsre.fon", "helva.fon", "helvb.fon", "smalle.fon",
                                      "helve.fon"};
  std::optional<Bytes> bytes = ReadFileBytes(NAMES[file - 1]);
  if (!bytes) return 0;
  std::optional<std::vector<uint32_t>> fonts = FindRasterFonts(*bytes);
  if (!fonts || fonts->size() < size_t(n)) return 0;
  std::optional<RasterFont> font = DecodeRasterFont(*bytes, (*fonts)[size_t(n) - 1]);
  return font ? font->pixelHeight : 0;
}

// Each font's line on a dark grey band as tall as its cell.
void FontSheet() {
  FillBox(0, 0, 639, 479, 1);
  int y = 1;
  for (int file = 1; file <= 5; ++file) {
    UseFontFile(file);
    for (int n = 1; n <= 6; ++n) {
      const int height = PixelHeight(file, n);
      if (height == 0 || y + height > 480) continue;
      FillBox(0, y, 639, y + height - 1, 8);
      SelectFont(n);
      SetTextInk(file % 2 ? 15 : 14);
      DrawText(4, float(y),
               std::to_string(file) + "/" + std::to_string(n) +
                   " Keno 0123456789 ESCAPE KEY - QUITS (D) gjpqy");
      y += height + 1;
    }
    y += 2;
  }
}

void BoardScreen() {
  LoadBoardGeometry();
  DrawGameScreen();
  DrawTitleBanner();
  const int marked[] = {7, 10, 20, 30, 41, 55, 71, 80};
  gs.spotCount = 0;
  for (int n : marked) gs.ticket[size_t(++gs.spotCount)] = n;
  DrawBoardSquares(gs.spotCount);
  DrawBoardNumbers(gs.spotCount);
  ShowPayTable(gs.spotCount);
  ShowKeyHelp();
  DrawMeterBoxes();
  SetPrintColour(14);
  PrintCash(200);
  PrintGameCount(1);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: font_samples DATA_DIR OUTPUT_DIR\n";
    return 2;
  }
  const std::string out = argv[2];
  if (chdir(argv[1]) != 0) {
    std::cerr << "font_samples: no folder " << argv[1] << "\n";
    return 1;
  }
  std::string error;
  HeadlessHost host(*ParseKeyScript("", error), HeadlessOptions{});
  ScopedHost scope(host);
  EnterGraphicsMode();
  SetPaletteEntry(1, 0, 0, 25);
  FontSheet();
  WriteScreenPng(out + "/font_sheet.png");
  BoardScreen();
  WriteScreenPng(out + "/font_board.png");
  ShowResultMessage(60, 5);
  WriteScreenPng(out + "/font_result.png");
  return 0;
}
