#include "platform/machine.h"

Machine machine;

void ResetMachine() {
  machine = Machine{};
}

namespace {
uint32_t Scale(const Rgb& c) {
  // 6-bit DAC values to 8 bits the way the VGA DAC's output levels spread over the range.
  auto up = [](uint8_t v) { return static_cast<uint32_t>((v & 63) * 255 / 63); };
  return (up(c.r) << 16) | (up(c.g) << 8) | up(c.b);
}
}  // namespace

void RenderScreenRgb(uint32_t* out) {
  const int count = SCREEN_WIDTH * SCREEN_HEIGHT;
  const bool graphics = machine.mode == MODE_GRAPHICS;
  const bool picture = machine.mode == MODE_PICTURE;
  if (!machine.displayOn || (!graphics && !picture)) {
    for (int i = 0; i < count; ++i) out[i] = 0;
    return;
  }
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    lut[i] = graphics ? Scale(machine.palette16[i & 15]) : Scale(machine.palette256[i]);
  }
  for (int i = 0; i < count; ++i) out[i] = lut[machine.pixels[i]];
}

#include "platform/host.h"

Host* host = nullptr;
