/*
 * Shrinks RGBA8 pictures by averaging 2×2 blocks, one level per call, so a full chain feeds each
 * result into the next call. Colour stored as sRGB passes through two lookup tables, to linear
 * light and back, which spares a power function per pixel.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pl::render {

namespace {

// sRGB byte -> linear light, and linear light (in 1/kEncodeSteps) -> sRGB byte.
constexpr int kEncodeSteps = 4096;

struct SrgbTables {
  std::array<float, 256> decode{};
  std::array<uint8_t, kEncodeSteps + 1> encode{};
  SrgbTables() {
    for (int i = 0; i < 256; ++i) {
      const float c = static_cast<float>(i) / 255.0f;
      decode[static_cast<size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    // Both ends are included, so full white has its own entry at 4096. Where the curve is
    // steepest, in the dark, one step moves the byte by about 0.8 (12.92 * 255 / 4096), so no byte
    // value is skipped.
    for (int i = 0; i <= kEncodeSteps; ++i) {
      const float l = static_cast<float>(i) / kEncodeSteps;
      const float s = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
      encode[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f));
    }
  }
};

const SrgbTables& srgbTables() {
  static const SrgbTables tables;
  return tables;
}

}  // namespace

int mipLevelCount(int w, int h) {
  int levels = 1;
  // Halves the longer side rounding down, as halveMipLevel does: 5 × 3 goes 5, 2, 1 and has 3
  // levels.
  for (int s = std::max(w, h); s > 1; s /= 2) ++levels;
  return levels;
}

// `rgba` must not point into `out`, whose resize can move the storage.
void halveMipLevel(const uint8_t* rgba, int w, int h, bool srgb, std::vector<uint8_t>& out) {
  const int ow = std::max(1, w / 2), oh = std::max(1, h / 2);
  out.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4);
  const SrgbTables& t = srgbTables();
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < oh; ++y) {
    const uint8_t* r0 = rgba + static_cast<size_t>(std::min(2 * y, h - 1)) * stride;
    // The clamp matters only for a picture one pixel high, whose single row is then read twice;
    // the columns below work alike.
    const uint8_t* r1 = rgba + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * stride;
    uint8_t* o = &out[static_cast<size_t>(y) * static_cast<size_t>(ow) * 4];
    for (int x = 0; x < ow; ++x, o += 4) {
      const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
      const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
      for (size_t c = 0; c < 3; ++c) {
        if (srgb) {
          const float l = (t.decode[r0[a + c]] + t.decode[r0[b + c]] + t.decode[r1[a + c]] + t.decode[r1[b + c]]) * 0.25f;
          // Two black and two white pixels average to 0.5, index 2048, which is stored as 188;
          // averaging the bytes would give 128 and darken the picture.
          o[c] = t.encode[static_cast<size_t>(std::lround(l * kEncodeSteps))];
        } else {
          o[c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
      }
      o[3] = static_cast<uint8_t>((r0[a + 3] + r0[b + 3] + r1[a + 3] + r1[b + 3] + 2) / 4);
    }
  }
}

}  // namespace pl::render
