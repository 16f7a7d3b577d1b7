// The window icon: a chrome ball with an amber comet tail over a pair of
// flippers, on a dark blue rounded square.

#include <algorithm>
#include <cmath>

#include "art.h"

namespace pl::textures {

namespace {

constexpr int kSize = 64;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from p to the segment a-b.
float segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

// Signed distance to a square of half-size h with corners rounded by r (negative inside).
float roundedSquare(float px, float py, float h, float r) {
  const float qx = std::fabs(px) - h + r, qy = std::fabs(py) - h + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Paints `c` with coverage `a` over `dst`.
void over(Rgba& dst, float r, float g, float b, float a) {
  a = clamp01(a);
  dst.r += (r - dst.r) * a;
  dst.g += (g - dst.g) * a;
  dst.b += (b - dst.b) * a;
  dst.a += (1 - dst.a) * a;
}

}  // namespace

Image paintIcon() {
  Image img;
  img.width = img.height = kSize;
  img.pixels.resize(static_cast<std::size_t>(kSize * kSize * 4));
  constexpr float ballX = 40, ballY = 23, ballR = 12.5f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      Rgba c;
      // Background tile with a light rim.
      const float d = roundedSquare(px - kSize / 2.0f, py - kSize / 2.0f, kSize / 2.0f - 1, 12);
      const float v = py / kSize;
      over(c, 0.05f + 0.06f * v, 0.06f + 0.04f * v, 0.22f + 0.16f * v, 0.5f - d);
      over(c, 0.35f, 0.45f, 0.9f, (0.5f - std::fabs(d + 1.0f)) * 0.8f);
      // Comet tail: widest and brightest at the ball, fading down to the left.
      const float tailX0 = 8, tailY0 = 50;
      const float tx = ballX - tailX0, ty = ballY - tailY0;
      const float along = clamp01(((px - tailX0) * tx + (py - tailY0) * ty) / (tx * tx + ty * ty));
      const float off = segment(px, py, tailX0, tailY0, ballX, ballY);
      const float width = 1.5f + along * 9.0f;
      const float tail = clamp01(1 - off / width) * along;
      over(c, 1.0f, 0.62f + 0.3f * along, 0.15f + 0.3f * along, tail * (d < 0 ? 1.0f : 0.0f));
      // Flippers: two white bats with red rubber, hinged at the outer ends.
      for (int side = 0; side < 2; ++side) {
        const float hx = side == 0 ? 13.0f : 51.0f, tipX = side == 0 ? 27.0f : 37.0f;
        const float fd = segment(px, py, hx, 51, tipX, 56) - (2.6f - 0.9f * std::fabs(px - hx) / 14.0f);
        over(c, 0.85f, 0.1f, 0.12f, 0.5f - fd);
        over(c, 0.97f, 0.95f, 0.92f, 0.5f - (fd + 1.0f));
      }
      // Chrome ball lit from the upper left: sky above, dark floor below, a sharp highlight.
      const float bx = (px - ballX) / ballR, by = (py - ballY) / ballR;
      const float rr = bx * bx + by * by;
      if (rr < 1.2f) {
        const float nz = std::sqrt(std::max(0.0f, 1 - rr));
        const float sky = clamp01(0.5f - 0.5f * by);
        const float lit = clamp01(-0.55f * bx - 0.6f * by + 0.58f * nz);
        const float shine = std::pow(clamp01(-0.35f * bx - 0.45f * by + 0.82f * nz), 40.0f);
        const float base = 0.18f + 0.55f * sky * sky + 0.35f * lit;
        const float cover = clamp01((1 - std::sqrt(rr)) * ballR + 0.5f);
        over(c, clamp01(base * 0.95f + shine), clamp01(base * 0.97f + shine), clamp01(base + 0.05f + shine), cover);
      }
      std::uint8_t* out = &img.pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      out[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
      out[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
      out[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
      out[3] = static_cast<std::uint8_t>(std::lround(clamp01(c.a) * 255));
    }
  return img;
}

}  // namespace pl::textures
