// Painting tools for the art files: an RGB canvas with smooth shapes, masks taken from the
// game's raster fonts, and the reduction of a painting to the 16 colours of the game screen or
// to a 256-colour palette of its own. Everything is deterministic: the same fonts give the same
// bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "screen/text_renderer.h"

namespace art {

struct Colour {
  float r = 0, g = 0, b = 0;  // 0..1
};

inline Colour operator+(Colour a, Colour b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator*(Colour a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Colour Mix(Colour a, Colour b, float t) {
  return a * (1 - t) + b * t;
}
inline Colour Rgb8(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

// Hue 0..1 around the colour wheel, full saturation scaled by s, value v.
inline Colour Hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float k[3] = {5, 3, 1};
  float c[3];
  for (int i = 0; i < 3; ++i) {
    float t = std::fmod(k[i] + h * 6, 6.0f);
    c[i] = v - v * s * std::clamp(std::min(t, 4 - t), 0.0f, 1.0f);
  }
  return {c[0], c[1], c[2]};
}

inline float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A plane of floats: coverage, light, distances.
struct Field {
  int width = 0, height = 0;
  std::vector<float> v;
  Field() = default;
  Field(int w, int h, float fill = 0) : width(w), height(h), v(static_cast<size_t>(w) * h, fill) {}
  float& At(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
  float Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return v[static_cast<size_t>(y) * width + x];
  }
};

struct Canvas {
  int width, height;
  std::vector<Colour> px;
  Canvas(int w, int h, Colour fill = {})
      : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  Colour& At(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
  void Blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    Colour& p = At(x, y);
    p = Mix(p, c, std::min(alpha, 1.0f));
  }
  // Paints colour(x, y) through a coverage field placed at the canvas origin.
  template <typename Shade>
  void Paint(const Field& coverage, Shade shade, float opacity = 1) {
    for (int y = 0; y < std::min(height, coverage.height); ++y)
      for (int x = 0; x < std::min(width, coverage.width); ++x) {
        float a = coverage.Get(x, y) * opacity;
        if (a > 0) Blend(x, y, shade(x, y), a);
      }
  }
};

// Coverage of a shape by 4 x 4 samples per pixel inside the box (x0, y0)-(x1, y1).
template <typename Inside>
Field Rasterise(int w, int h, int x0, int y0, int x1, int y1, Inside inside) {
  Field f(w, h);
  for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
      f.At(x, y) = hits / 16.0f;
    }
  return f;
}

// Largest value within a disc of the given radius: grows a coverage outwards.
inline Field Dilate(const Field& in, float radius) {
  Field out(in.width, in.height);
  const int r = static_cast<int>(std::ceil(radius));
  std::vector<std::pair<int, int>> disc;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= radius * radius) disc.emplace_back(dx, dy);
  // Only the box around the coverage can change.
  int x0 = in.width, y0 = in.height, x1 = -1, y1 = -1;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      if (in.Get(x, y) > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  for (int y = std::max(0, y0 - r); y <= std::min(in.height - 1, y1 + r); ++y)
    for (int x = std::max(0, x0 - r); x <= std::min(in.width - 1, x1 + r); ++x) {
      float m = 0;
      for (auto [dx, dy] : disc) {
        m = std::max(m, in.Get(x + dx, y + dy));
        if (m >= 1) break;
      }
      out.At(x, y) = m;
    }
  return out;
}

inline Field BoxBlur(const Field& in, int r) {
  Field tmp(in.width, in.height), out(in.width, in.height);
  const float n = 2.0f * r + 1;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      float s = 0;
      for (int d = -r; d <= r; ++d) s += in.Get(x + d, y);
      tmp.At(x, y) = s / n;
    }
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      float s = 0;
      for (int d = -r; d <= r; ++d) s += tmp.Get(x, y + d);
      out.At(x, y) = s / n;
    }
  return out;
}

inline Field Shifted(const Field& in, int dx, int dy) {
  Field out(in.width, in.height);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) out.At(x, y) = in.Get(x - dx, y - dy);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text from the game's own raster fonts.

struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  float Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return bits[static_cast<size_t>(y) * width + x];
  }
};

// The glyph pixels of a text drawn with font `font` of font file `fontFile`, cropped to the rows
// that carry ink. Draws on the machine's screen, which it clears.
inline Mask TextMask(int fontFile, int font, const std::string& text) {
  ClearScreen();
  UseFontFile(fontFile);
  SelectFont(font);
  SetTextInk(15);
  DrawText(0, 0, text);
  Mask m;
  m.width = std::min(MeasureText(text), SCREEN_WIDTH);
  int top = SCREEN_HEIGHT, bottom = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < m.width; ++x)
      if (machine.pixels[static_cast<size_t>(y) * SCREEN_WIDTH + x] != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (bottom < 0) return {};
  m.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < m.width; ++x)
      m.bits.push_back(machine.pixels[static_cast<size_t>(y) * SCREEN_WIDTH + x] != 0 ? 1 : 0);
  ClearScreen();
  return m;
}

// The mask enlarged by `scale` with its stair steps smoothed away: the bitmap is softened by a
// small blur, interpolated between pixel centres and cut just below one half, then sampled
// 4 x 4 per pixel.
inline Field ScaledText(int w, int h, const Mask& m, int left, int top, float scale) {
  const int pad = 2;
  Field soft(m.width + 2 * pad, m.height + 2 * pad);
  for (int y = 0; y < soft.height; ++y)
    for (int x = 0; x < soft.width; ++x) {
      float s = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          s += m.Get(x - pad + dx, y - pad + dy) * (2 - std::abs(dx)) * (2 - std::abs(dy));
      soft.At(x, y) = s / 16;
    }
  auto field = [&](float u, float v) {
    u += pad;
    v += pad;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    const float a = soft.Get(x0, y0) * (1 - fx) + soft.Get(x0 + 1, y0) * fx;
    const float b = soft.Get(x0, y0 + 1) * (1 - fx) + soft.Get(x0 + 1, y0 + 1) * fx;
    return a * (1 - fy) + b * fy;
  };
  return Rasterise(w, h, left - 4, top - 4, left + static_cast<int>(m.width * scale) + 4,
                   top + static_cast<int>(m.height * scale) + 4, [&](float x, float y) {
                     return field((x - left) / scale - 0.5f, (y - top) / scale - 0.5f) > 0.42f;
                   });
}

// Light falling from the upper left on a shape of the given coverage: > 0 on lit slopes.
inline Field Relief(const Field& coverage, int softness) {
  Field soft = BoxBlur(coverage, softness);
  Field light(coverage.width, coverage.height);
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x)
      light.At(x, y) = (soft.Get(x - 1, y - 1) - soft.Get(x + 1, y + 1)) * 2.5f;
  return light;
}

// ---------------------------------------------------------------------------------------------
// Reduction to palettes.

constexpr int BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

inline float Dither(int x, int y) {
  return (BAYER4[y & 3][x & 3] + 0.5f) / 16 - 0.5f;
}

inline int Level6(float v) {
  return std::clamp(static_cast<int>(std::lround(v * 63)), 0, 63);
}

// Nearest colour of a palette given on the 0..63 scale, by distance weighted for the eye.
inline int Nearest(const std::vector<std::array<int, 3>>& palette, int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = r - palette[i][0], dg = g - palette[i][1], db = b - palette[i][2];
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The 16 colours of the game screen as the player sees them (colour 1 the dark blue).
inline std::vector<std::array<int, 3>> GamePalette() {
  std::vector<std::array<int, 3>> p;
  for (const Rgb& c : machine.palette16) p.push_back({c.r, c.g, c.b});
  return p;
}

// Plots a painting on the 16-colour screen at (left, top), ordered dithering between colours;
// the dark blue of colour 1 is left out, so that nothing of the picture reads as background.
inline void PlotDithered(const Canvas& c, int left, int top, float spread) {
  auto palette = GamePalette();
  palette[1] = palette[0];
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const Colour p = c.px[static_cast<size_t>(y) * c.width + x];
      const float d = Dither(x, y) * spread;
      PutPixel(left + x, top + y,
               Nearest(palette, Level6(p.r + d), Level6(p.g + d), Level6(p.b + d)));
    }
}

struct Indexed {
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};  // 0..255 scale
};

// Median cut over the colours of the painting on the 0..63 scale of the colour registers,
// then each pixel to its nearest palette colour. Ordered dithering of half a register step
// hides the steps of the 6-bit scale in gradients.
inline Indexed Reduce256(const Canvas& c) {
  struct Entry {
    int rgb[3];
    long count;
  };
  std::vector<long> histogram(1 << 18, 0);
  std::vector<uint32_t> keys(c.px.size());
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const size_t i = static_cast<size_t>(y) * c.width + x;
      const float d = Dither(x, y) / 63;
      const uint32_t key = static_cast<uint32_t>(
          (Level6(c.px[i].r + d) << 12) | (Level6(c.px[i].g + d) << 6) | Level6(c.px[i].b + d));
      keys[i] = key;
      ++histogram[key];
    }
  std::vector<Entry> entries;
  for (uint32_t k = 0; k < histogram.size(); ++k)
    if (histogram[k] > 0)
      entries.push_back(
          {{static_cast<int>(k >> 12), static_cast<int>((k >> 6) & 63), static_cast<int>(k & 63)},
           histogram[k]});
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, entries.size()}};
  auto extent = [&](const Box& b, int axis) {
    int lo = 63, hi = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      lo = std::min(lo, entries[i].rgb[axis]);
      hi = std::max(hi, entries[i].rgb[axis]);
    }
    return hi - lo;
  };
  const int weight[3] = {3, 4, 2};
  while (boxes.size() < 256) {
    // Split the box where the most pixels lie far apart.
    double bestScore = 0;
    size_t best = boxes.size();
    int bestAxis = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      long count = 0;
      for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) count += entries[i].count;
      for (int axis = 0; axis < 3; ++axis) {
        const double score =
            std::sqrt(static_cast<double>(count)) * extent(boxes[b], axis) * weight[axis];
        if (score > bestScore) {
          bestScore = score;
          best = b;
          bestAxis = axis;
        }
      }
    }
    if (best == boxes.size()) break;
    Box box = boxes[best];
    std::sort(entries.begin() + static_cast<long>(box.begin),
              entries.begin() + static_cast<long>(box.end), [&](const Entry& a, const Entry& b) {
                if (a.rgb[bestAxis] != b.rgb[bestAxis]) return a.rgb[bestAxis] < b.rgb[bestAxis];
                return (a.rgb[0] << 12 | a.rgb[1] << 6 | a.rgb[2]) <
                       (b.rgb[0] << 12 | b.rgb[1] << 6 | b.rgb[2]);
              });
    long total = 0, half = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      half += entries[i].count;
      cut = i + 1;
      if (2 * half >= total) break;
    }
    boxes[best] = {box.begin, cut};
    boxes.push_back({cut, box.end});
  }
  std::vector<std::array<int, 3>> palette;
  for (const Box& b : boxes) {
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      for (int a = 0; a < 3; ++a)
        sum[a] += static_cast<double>(entries[i].rgb[a]) * entries[i].count;
      count += entries[i].count;
    }
    palette.push_back({static_cast<int>(std::lround(sum[0] / count)),
                       static_cast<int>(std::lround(sum[1] / count)),
                       static_cast<int>(std::lround(sum[2] / count))});
  }
  std::sort(palette.begin(), palette.end(), [](const auto& a, const auto& b) {
    return a[0] + a[1] + a[2] < b[0] + b[1] + b[2] ||
           (a[0] + a[1] + a[2] == b[0] + b[1] + b[2] && a < b);
  });
  Indexed out;
  for (size_t i = 0; i < palette.size(); ++i)
    for (int a = 0; a < 3; ++a)
      out.palette[3 * i + a] = static_cast<uint8_t>((palette[i][a] * 255 + 31) / 63);
  std::vector<int16_t> lookup(1 << 18, -1);
  out.pixels.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    int16_t& l = lookup[keys[i]];
    if (l < 0)
      l = static_cast<int16_t>(Nearest(palette, static_cast<int>(keys[i] >> 12),
                                       static_cast<int>((keys[i] >> 6) & 63),
                                       static_cast<int>(keys[i] & 63)));
    out.pixels[i] = static_cast<uint8_t>(l);
  }
  return out;
}

}  // namespace art
