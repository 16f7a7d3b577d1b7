#pragma once
// Painting helpers shared by the texture painters: float colours, a canvas
// with alpha, deterministic noise, signed distances of simple shapes, a
// playfield canvas in table units and text from the bundled TrueType fonts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art.h"

namespace pl::textures::paint {

constexpr float kPi = 3.14159265358979f;

/// A linear colour without alpha.
struct Col {
  float r = 0, g = 0, b = 0;
};
inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator*(Col a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Col mix(Col a, Col b, float t) { return a * (1 - t) + b * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

/// A hash of a lattice point, the same on every machine.
std::uint32_t hash(int x, int y, std::uint32_t seed);
/// The hash as a number in [0, 1].
float hash01(int x, int y, std::uint32_t seed);
/// Smooth value noise in [0, 1] with unit lattice spacing.
float valueNoise(float x, float y, std::uint32_t seed);
/// Fractal sum of `octaves` value noises, in [0, 1].
float fbm(float x, float y, std::uint32_t seed, int octaves = 4);

/// An RGBA canvas in float colour, rows from the top.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;  ///< r, g, b, a per pixel
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height * 4), 0.0f) {}
  /// The four floats of pixel (x, y).
  float* at(int x, int y) { return &px[static_cast<std::size_t>((y * w + x) * 4)]; }
  const float* at(int x, int y) const { return &px[static_cast<std::size_t>((y * w + x) * 4)]; }
  /// Blends `c` over the pixel with coverage `a` (alpha accumulates).
  void blend(int x, int y, Col c, float a);
  /// Adds `c` × `a` to the pixel's colour (light).
  void add(int x, int y, Col c, float a);
  /// The canvas as 8-bit RGBA.
  Image toImage() const;
};

/// A point or vector in the plane.
struct P2 {
  float x = 0, y = 0;
};
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline float len(P2 a) { return std::sqrt(dot(a, a)); }

/// Distance from p to the segment a–b.
float sdSegment(P2 p, P2 a, P2 b);
/// Signed distance to a polygon (negative inside).
float sdPolygon(P2 p, const std::vector<P2>& v);
/// An arrow pointing along +y, centred at c, `size` long.
std::vector<P2> arrowShape(P2 c, float size);
/// The points of `shape` turned by `degrees` (clockwise seen from above) about c.
std::vector<P2> turned(const std::vector<P2>& shape, P2 c, float degrees);

/// A canvas in table units (x right, y = table z up the playfield): `left`
/// and `top` are the units at the image's left and top edges, `s` the pixels
/// per unit.
struct Field {
  Canvas& cv;
  float s;     ///< pixels per unit
  float left;  ///< table x of the image's left edge
  float top;   ///< table z of the image's top edge
  /// The centre of pixel (x, y) in units.
  P2 toUnits(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) / s + left, top - (static_cast<float>(y) + 0.5f) / s};
  }
  /// Paints the shape `sdf` (units, negative inside) over the box [x0, x1] × [z0, z1], antialiased.
  template <class F>
  void fill(float x0, float z0, float x1, float z1, F sdf, Col c, float alpha = 1, bool additive = false) {
    const int px0 = std::max(0, static_cast<int>((x0 - left) * s) - 2);
    const int px1 = std::min(cv.w - 1, static_cast<int>((x1 - left) * s) + 2);
    const int py0 = std::max(0, static_cast<int>((top - z1) * s) - 2);
    const int py1 = std::min(cv.h - 1, static_cast<int>((top - z0) * s) + 2);
    for (int y = py0; y <= py1; ++y)
      for (int x = px0; x <= px1; ++x) {
        const float cover = clamp01(0.5f - sdf(toUnits(x, y)) * s) * alpha;
        if (additive) cv.add(x, y, c, cover);
        else cv.blend(x, y, c, cover);
      }
  }
  void disc(P2 c, float r, Col col, float alpha = 1);
  void ring(P2 c, float r0, float r1, Col col, float alpha = 1);
  void line(P2 a, P2 b, float halfWidth, Col col, float alpha = 1);
  void polygon(const std::vector<P2>& v, Col col, float alpha = 1, float grow = 0);
  /// A soft additive glow of radius r.
  void glow(P2 c, float r, Col col, float strength);
};

/// Text from a TrueType font file; a missing font leaves the texts out (with a message).
class Font {
 public:
  explicit Font(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  /// Draws `text` centred at c (units), cap height about `height` units, with an optional outline.
  void draw(Field& f, std::string_view text, P2 c, float height, Col col, float alpha = 1, float outline = 0,
            Col outlineCol = {});

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace pl::textures::paint
