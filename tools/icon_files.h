// The game's icons: the red "7" ball of the title picture, drawn by the title's own painter at
// each size and cut out along its round edge. MakeIcons writes one RGBA PNG per size and the
// pixels of the window's icon as a C array the window code includes.
#pragma once

#include <png.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art_files.h"

namespace art {

inline const std::vector<int> ICON_SIZES = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int WINDOW_ICON_SIZE = 32;

// size x size RGBA pixels. Painted at four times the size over black and reduced by averaging,
// so the edge is smooth; the colours are divided by the coverage to undo the black.
inline std::vector<uint8_t> IconPixels(int size) {
  const int n = 4 * size;
  const float cx = n / 2.0f, cy = n / 2.0f, r = n * 0.47f;
  Canvas c(n, n);
  // The title's ball has a radius of 37; small icons get a bolder number so it still reads.
  const float textScale = r / 37 * (size <= 24 ? 1.45f : size <= 48 ? 1.2f : 1.0f);
  KenoBall(c, cx, cy, r, Hsv(0.0f, 0.85f, 1), "7", textScale);
  const Field cover = Rasterise(n, n, 0, 0, n - 1, n - 1, [&](float x, float y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
  });
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float a = 0;
      Colour sum;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          a += cover.Get(4 * x + sx, 4 * y + sy);
          sum = sum + c.At(4 * x + sx, 4 * y + sy);
        }
      uint8_t* p = &out[(static_cast<size_t>(y) * size + x) * 4];
      const float k = a > 0 ? 1 / a : 0;
      auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      p[0] = channel(sum.r * k);
      p[1] = channel(sum.g * k);
      p[2] = channel(sum.b * k);
      p[3] = channel(a / 16);
    }
  return out;
}

inline void WriteRgbaPng(const std::string& path, int size, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path);
  }
}

// The fonts are read from the current folder (a data folder). Writes OUT_DIR/SIZE.png for
// every size and, when windowIcon is not empty, the window icon's pixels there.
inline void MakeIcons(const std::string& outDir, const std::string& windowIcon) {
  GameScreen();
  for (int size : ICON_SIZES) {
    WriteRgbaPng(outDir + "/" + std::to_string(size) + ".png", size, IconPixels(size));
  }
  if (windowIcon.empty()) return;
  const std::vector<uint8_t> pixels = IconPixels(WINDOW_ICON_SIZE);
  std::ofstream out(windowIcon, std::ios::binary);
  out << "// Made by tools/make_icons: the window icon, " << WINDOW_ICON_SIZE << " x "
      << WINDOW_ICON_SIZE << " RGBA.\n";
  for (size_t i = 0; i < pixels.size(); ++i) {
    out << static_cast<int>(pixels[i]) << (i % 16 == 15 ? ",\n" : ",");
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + windowIcon);
}

}  // namespace art
