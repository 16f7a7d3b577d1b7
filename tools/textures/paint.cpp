/*
 * Builds images in float colour and converts them to 8 bits only at the end. The Field shapes hand
 * a signed distance to the header's fill, which turns it into edge coverage and calls
 * Canvas::blend; glow skips the distance step and adds light straight to the canvas. Text takes
 * glyph coverage from stb_truetype and blends it into the same canvas. All of these paint at once,
 * so call order is layer order. The noise functions keep no state and depend only on their
 * arguments.
 */
#include "paint.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace pl::textures::paint {

// Unsigned arithmetic wraps by definition, so negative lattice coordinates and overflowing
// products still give a repeatable result.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly; 0xffffff gives exactly 1.
float hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xffffffu) / 16777215.0f; }

float valueNoise(float x, float y, std::uint32_t seed) {
  // Floor rather than a plain cast keeps fx and fy from going negative left of or below zero: x =
  // -0.25 gives ix = -1, fx = 0.75.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // These weights have zero slope at 0 and 1, so neighbouring cells join without a crease.
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * ux) * (1 - uy) + (c + (d - c) * ux) * uy;
}

// Needs at least one octave, or norm stays 0. Four octaves add up to a norm of 0.9375, and
// dividing by it restores the full range.
float fbm(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 17u);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

void Canvas::blend(int x, int y, Col c, float a) {
  // Pixels off the canvas are dropped here, so callers such as Font::draw need no clipping of
  // their own.
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  float* p = at(x, y);
  a = clamp01(a);
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
  // Two blends at 0.5 leave alpha at 0.75, never above 1.
  p[3] += (1 - p[3]) * a;
}

// Leaves alpha alone and doesn't clamp, so colour can pass 1 until toImage cuts it off.
void Canvas::add(int x, int y, Col c, float a) {
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  float* p = at(x, y);
  p[0] += c.r * a;
  p[1] += c.g * a;
  p[2] += c.b * a;
}

Image Canvas::toImage() const {
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>(std::lround(clamp01(px[i]) * 255.0f));
  return img;
}

float sdSegment(P2 p, P2 a, P2 b) {
  const P2 pa = p - a, ba = b - a;
  // The floor on the divisor covers a == b: h becomes 0 and the result is the distance to a.
  const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-12f));
  return len({pa.x - ba.x * h, pa.y - ba.y * h});
}

// Needs at least one point and no two equal neighbours, since each edge is divided by its squared
// length. d stays squared until the return.
float sdPolygon(P2 p, const std::vector<P2>& v) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const P2 e = v[j] - v[i], w = p - v[i];
    const float h = clamp01(dot(w, e) / dot(e, e));
    const P2 b{w.x - e.x * h, w.y - e.y * h};
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Each edge crossed by a sideways ray from p flips the sign, so winding doesn't matter and
    // concave outlines work. The >= and < pair counts a vertex level with p only once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<P2> arrowShape(P2 c, float size) {
  const float w = size * 0.62f, sw = size * 0.22f;
  return {{c.x, c.y + size * 0.5f}, {c.x + w * 0.5f, c.y + size * 0.02f}, {c.x + sw * 0.5f, c.y + size * 0.02f},
          {c.x + sw * 0.5f, c.y - size * 0.5f}, {c.x - sw * 0.5f, c.y - size * 0.5f}, {c.x - sw * 0.5f, c.y + size * 0.02f},
          {c.x - w * 0.5f, c.y + size * 0.02f}};
}

std::vector<P2> turned(const std::vector<P2>& shape, P2 c, float degrees) {
  // Clockwise seen from above: a turn of +90 points an arrow along +y to +x.
  const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  std::vector<P2> out;
  out.reserve(shape.size());
  for (P2 p : shape) {
    const P2 d = p - c;
    out.push_back({c.x + d.x * cs + d.y * sn, c.y - d.x * sn + d.y * cs});
  }
  return out;
}

void Field::disc(P2 c, float r, Col col, float alpha) {
  fill(c.x - r, c.y - r, c.x + r, c.y + r, [&](P2 p) { return len(p - c) - r; }, col, alpha);
}

void Field::ring(P2 c, float r0, float r1, Col col, float alpha) {
  // The larger of the two distances is negative only between the radii: for 1 and 2, d = 1.5 gives
  // -0.5 and d = 0.5 gives 0.5.
  fill(c.x - r1, c.y - r1, c.x + r1, c.y + r1, [&](P2 p) {
    const float d = len(p - c);
    return std::max(r0 - d, d - r1);
  }, col, alpha);
}

void Field::line(P2 a, P2 b, float halfWidth, Col col, float alpha) {
  // Subtracting halfWidth from the segment distance gives the line round ends.
  fill(std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
       std::max(a.y, b.y) + halfWidth, [&](P2 p) { return sdSegment(p, a, b) - halfWidth; }, col, alpha);
}

void Field::polygon(const std::vector<P2>& v, Col col, float alpha, float grow) {
  float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
  for (P2 p : v) {
    x0 = std::min(x0, p.x), z0 = std::min(z0, p.y), x1 = std::max(x1, p.x), z1 = std::max(z1, p.y);
  }
  // A positive grow pushes the outline outwards and rounds its corners, so the box must widen with
  // it.
  fill(x0 - grow, z0 - grow, x1 + grow, z1 + grow, [&](P2 p) { return sdPolygon(p, v) - grow; }, col, alpha);
}

void Field::glow(P2 c, float r, Col col, float strength) {
  const int px0 = std::max(0, static_cast<int>((c.x - r - left) * s));
  const int px1 = std::min(cv.w - 1, static_cast<int>((c.x + r - left) * s));
  const int py0 = std::max(0, static_cast<int>((top - c.y - r) * s));
  const int py1 = std::min(cv.h - 1, static_cast<int>((top - c.y + r) * s));
  for (int y = py0; y <= py1; ++y)
    for (int x = px0; x <= px1; ++x) {
      const float d = len(toUnits(x, y) - c) / r;
      // Falls to a quarter strength at half the radius and to zero at the rim, leaving no visible
      // edge.
      if (d < 1) cv.add(x, y, col, strength * (1 - d) * (1 - d));
    }
}

// info points into data, so data must stay unchanged for as long as info is used.
struct Font::Impl {
  std::string data;
  stbtt_fontinfo info{};
  bool ok = false;
};

Font::Font(const std::string& file) : impl_(new Impl) {
  std::ifstream in(file, std::ios::binary);
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  impl_->ok = !impl_->data.empty() &&
              stbtt_InitFont(&impl_->info, reinterpret_cast<const unsigned char*>(impl_->data.data()), 0) != 0;
  if (!impl_->ok) std::fprintf(stderr, "%s: font missing or unreadable; texts are left out\n", file.c_str());
}

Font::~Font() { delete impl_; }

void Font::draw(Field& f, std::string_view text, P2 c, float height, Col col, float alpha, float outline, Col outlineCol) {
  if (!impl_->ok) return;
  stbtt_fontinfo* info = &impl_->info;
  // stb_truetype scales the whole ascent-to-descent span to the given height; the 1.35 brings
  // capitals up to about `height`.
  const float scale = stbtt_ScaleForPixelHeight(info, height * f.s * 1.35f);
  // Sums the same advances and kerning as the pen below, in unscaled font units; the two must
  // agree or the text drifts off centre.
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, text[i], &adv, &lsb);
    width += adv;
    if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(info, text[i], text[i + 1]);
  }
  const float startX = (c.x - f.left) * f.s - static_cast<float>(width) * scale * 0.5f;
  // Rows run downwards, so adding half the height puts the baseline below the centre.
  const float baseY = (f.top - c.y) * f.s + height * f.s * 0.5f;
  float pen = 0;
  const int o = static_cast<int>(std::lround(outline * f.s));
  for (std::size_t i = 0; i < text.size(); ++i) {
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* bmp = stbtt_GetCodepointBitmap(info, 0, scale, text[i], &w, &h, &xo, &yo);
    // Only the drawn position is rounded; pen keeps its fraction, so rounding errors don't build
    // up along the text.
    const int gx = static_cast<int>(std::lround(startX + pen)) + xo, gy = static_cast<int>(std::lround(baseY)) + yo;
    if (bmp) {
      // Pass 0 paints the outline over a box widened by o, pass 1 the glyph on top. An outline
      // that rounds to 0 pixels skips pass 0.
      for (int pass = (o > 0 ? 0 : 1); pass < 2; ++pass)
        for (int y = -o * (1 - pass); y < h + o * (1 - pass); ++y)
          for (int x = -o * (1 - pass); x < w + o * (1 - pass); ++x) {
            float a = 0;
            if (pass == 0) {  // outline: the glyph's coverage dilated by o pixels
              // Steps of o / 2 save samples: o = 4 tests 25 offsets instead of 81.
              for (int dy = -o; dy <= o; dy += std::max(1, o / 2))
                for (int dx = -o; dx <= o; dx += std::max(1, o / 2)) {
                  const int sx = x + dx, sy = y + dy;
                  if (sx >= 0 && sy >= 0 && sx < w && sy < h) a = std::max(a, static_cast<float>(bmp[sy * w + sx]) / 255.0f);
                }
              f.cv.blend(gx + x, gy + y, outlineCol, a * alpha);
            } else if (x >= 0 && y >= 0 && x < w && y < h) {
              a = static_cast<float>(bmp[y * w + x]) / 255.0f;
              f.cv.blend(gx + x, gy + y, col, a * alpha);
            }
          }
      stbtt_FreeBitmap(bmp, nullptr);
    }
    // Outside the bitmap check, so a blank glyph such as a space still moves the pen.
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, text[i], &adv, &lsb);
    pen += static_cast<float>(adv) * scale;
    if (i + 1 < text.size()) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(info, text[i], text[i + 1])) * scale;
  }
}

}  // namespace pl::textures::paint
