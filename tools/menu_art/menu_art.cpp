/*
 * Paints the menu pictures from formulas and encodes them as PNG in memory. The catalogue pairs
 * each path with a painter function and an argument; the painter lays shapes, given as signed
 * distance functions, and captions onto a float canvas and then converts it to 8-bit RGBA. Later
 * fills cover earlier ones, so the order of calls inside a painter is the order of the layers. The
 * captions share one font that is loaded on first use; if it cannot be loaded, the pictures are
 * still painted without text.
 */
#include "menu_art.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace pl::menu_art {
namespace {

struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};

// Does not clamp t, so values outside 0 to 1 extrapolate; the final conversion to bytes clamps the
// channels.
Col mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A float canvas with straight (not premultiplied) colour; "over" blending.
class Canvas {
 public:
  // Starts fully transparent, so whatever no shape covers stays clear in the PNG.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Col{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void blend(int x, int y, Col c, float coverage) {
    // Pixels off the canvas are dropped, which lets glyphs and stars hang over an edge without
    // checks in the callers.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Col& d = px_[static_cast<std::size_t>(y * w_ + x)];
    // Dividing by the combined alpha keeps the colour straight. White at coverage 0.5 over opaque
    // black gives alpha 0.5 + 1 × 0.5 = 1 and a grey of 0.5; over an empty pixel the result is the
    // source colour itself, so soft edges get no dark fringe.
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
  }
  // Fills where `inside(x, y)` gives a signed distance (negative inside), anti-aliased over one pixel.
  template <class Sdf, class Paint>
  void fill(Sdf sdf, Paint paint) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Distances are sampled at pixel centres.
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float d = sdf(px, py);
        // A distance of -0.5 or less covers the pixel fully, 0 covers half of it and 0.5 or more
        // leaves it untouched.
        const float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cov > 0) blend(x, y, paint(px, py), cov);
      }
  }
  Image image() const {
    Image img{w_, h_, std::vector<std::uint8_t>(static_cast<std::size_t>(w_ * h_ * 4))};
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Col& c = px_[i];
      auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      img.pixels[i * 4 + 0] = q(c.r);
      img.pixels[i * 4 + 1] = q(c.g);
      img.pixels[i * 4 + 2] = q(c.b);
      img.pixels[i * 4 + 3] = q(c.a);
    }
    return img;
  }

 private:
  int w_, h_;
  std::vector<Col> px_;
};

// Signed distance to a box with half sizes hw and hh. The box is shrunk by r and the distance then
// reduced by r, which rounds the corners. For the button face (half size 60, r 22) the centre
// gives qx = qy = -38, so -38 - 22 = -60, the true distance to the edge. r must not exceed hw or
// hh.
float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Distance to the segment a-b minus half its thickness.
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
  // Clamping the projection to the two ends gives the line round caps. The ends must differ,
  // because the squared length is the divisor.
  const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(wx - vx * t, wy - vy * t) - halfWidth;
}

class Font {
 public:
  Font() {
    std::ifstream in(std::string(PL_FONT_DIR) + "/DejaVuSans-Bold.ttf", std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into the file bytes instead of copying them, so data_ must live
    // as long as info_ and must not change after this call.
    ok_ = !data_.empty() && stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()), 0) != 0;
    if (!ok_) std::fprintf(stderr, "DejaVuSans-Bold.ttf missing; captions are left out\n");
  }
  // Draws one line centred at (cx, baseline-centre cy) with the given pixel height.
  void line(Canvas& cv, std::string_view text, float cx, float cy, float height, Col col) const {
    if (!ok_) return;
    const float scale = stbtt_ScaleForPixelHeight(&info_, height);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    float width = 0;
    // The first pass only measures, with the same advances and kerning as the drawing pass, so
    // that the line can be centred. Each char is taken as one codepoint, which holds for ASCII
    // captions.
    for (std::size_t i = 0; i < text.size(); ++i) {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, text[i], &adv, &lsb);
      width += static_cast<float>(adv) * scale;
      if (i + 1 < text.size()) width += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1])) * scale;
    }
    // Cap height is about 0.73 of the em: centre the capitals on cy.
    const float baseline = cy + height * 0.36f;
    // The pen stays fractional: its fraction goes to the rasterizer and its floor to the pixel
    // position, so letter spacing does not suffer from rounding.
    float pen = cx - width * 0.5f;
    for (std::size_t i = 0; i < text.size(); ++i) {
      int w = 0, h = 0, xo = 0, yo = 0;
      unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&info_, scale, scale, pen - std::floor(pen), 0, text[i], &w, &h,
                                                            &xo, &yo);
      const int gx = static_cast<int>(std::floor(pen)) + xo, gy = static_cast<int>(std::lround(baseline)) + yo;
      // A glyph without an outline, such as a space, yields no bitmap, but the pen still advances
      // below.
      if (bmp) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) cv.blend(gx + x, gy + y, col, static_cast<float>(bmp[y * w + x]) / 255.0f);
        stbtt_FreeBitmap(bmp, nullptr);
      }
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, text[i], &adv, &lsb);
      pen += static_cast<float>(adv) * scale;
      if (i + 1 < text.size()) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1])) * scale;
    }
  }

 private:
  std::string data_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// Built on the first call and shared afterwards. Handing out a reference also avoids copying the
// object, whose info_ points into its own data_.
const Font& font() {
  static const Font f;
  return f;
}

const Col kWhite{1, 1, 1, 1};

// A 128 × 128 button face: a rounded square with a vertical gradient and a light rim.
Canvas buttonFace(Col top, Col bottom) {
  // The box spans 4 to 124 on both axes, leaving a transparent margin of 4 pixels.
  Canvas cv(128, 128);
  cv.fill([](float x, float y) { return roundedBox(x, y, 64, 64, 60, 60, 22); },
          [&](float, float y) { return mix(top, bottom, y / 128.0f); });
  cv.fill(
      [](float x, float y) {
        // The maximum of two distances is their intersection. At d = -2 the result is max(-2, -2)
        // = -2, inside the ring; at d = -6 it is max(-6, 2) = 2, outside.
        const float d = roundedBox(x, y, 64, 64, 60, 60, 22);
        return std::max(d, -(d + 4));  // a 4 px ring inside the edge
      },
      [](float, float) { return Col{1, 1, 1, 0.35f}; });
  return cv;
}

// Coordinates assume the 128 pixel button. With an empty second line the first one moves to the
// middle and grows slightly.
void twoLines(Canvas& cv, std::string_view big, std::string_view small, Col col) {
  font().line(cv, big, 64, small.empty() ? 64 : 54, small.empty() ? 46 : 44, col);
  if (!small.empty()) font().line(cv, small, 64, 96, 20, col);
}

// Any argument other than "on" gives the grey, struck-out version.
Image paintMusic(const PictureDef& def) {
  const bool on = def.arg == "on";
  Canvas cv = on ? buttonFace({0.25f, 0.55f, 1.0f}, {0.08f, 0.2f, 0.55f}) : buttonFace({0.4f, 0.44f, 0.52f}, {0.16f, 0.18f, 0.24f});
  const Col note = on ? kWhite : Col{0.8f, 0.82f, 0.86f, 1};
  // The minimum of two distances is the union of the shapes, so both note heads are painted in one
  // fill.
  cv.fill([](float x, float y) { return std::min(circle(x, y, 48, 86, 13), circle(x, y, 84, 78, 13)); },
          [&](float, float) { return note; });
  cv.fill([](float x, float y) { return std::min(segment(x, y, 58, 86, 58, 34, 3.5f), segment(x, y, 94, 78, 94, 26, 3.5f)); },
          [&](float, float) { return note; });
  cv.fill([](float x, float y) { return segment(x, y, 58, 36, 94, 28, 6); }, [&](float, float) { return note; });
  // Painted last so that the red bar crosses over the finished note.
  if (!on)
    cv.fill([](float x, float y) { return segment(x, y, 28, 100, 100, 28, 6); },
            [](float, float) { return Col{0.95f, 0.25f, 0.2f, 1}; });
  return cv.image();
}

Image paintOut(const PictureDef&) {
  Canvas cv = buttonFace({0.3f, 0.3f, 0.33f}, {0.14f, 0.14f, 0.16f});
  twoLines(cv, "OUT", "", {0.6f, 0.6f, 0.62f, 1});
  return cv.image();
}

Image paintExtraBall(const PictureDef&) {
  Canvas cv = buttonFace({0.3f, 0.8f, 0.4f}, {0.08f, 0.38f, 0.16f});
  // A steel ball with a highlight above the caption.
  cv.fill([](float x, float y) { return circle(x, y, 64, 46, 22); },
          [](float x, float y) {
            // The highlight centre sits 8 pixels up and left of the ball's centre. The farthest
            // rim point is about 11.3 + 22 = 33.3 pixels away, so dividing by 34 spreads the whole
            // gradient over the ball.
            const float t = std::clamp(std::hypot(x - 56, y - 38) / 34.0f, 0.0f, 1.0f);
            return mix(Col{1, 1, 1, 1}, Col{0.35f, 0.38f, 0.42f, 1}, t);
          });
  font().line(cv, "EXTRA", 64, 86, 22, kWhite);
  font().line(cv, "BALL", 64, 106, 22, kWhite);
  return cv.image();
}

Image paintExtraLife(const PictureDef& def) {
  Canvas cv = buttonFace({1.0f, 0.62f, 0.2f}, {0.6f, 0.26f, 0.05f});
  // An argument of "3" gives "+3" over "LIVES"; only "1" takes the singular.
  twoLines(cv, "+" + def.arg, def.arg == "1" ? "LIFE" : "LIVES", kWhite);
  return cv.image();
}

Image paintMultiplier(const PictureDef& def) {
  Canvas cv = buttonFace({0.75f, 0.4f, 1.0f}, {0.34f, 0.1f, 0.55f});
  twoLines(cv, "x" + def.arg, "SCORE", kWhite);
  return cv.image();
}

Image paintBallSaver(const PictureDef&) {
  Canvas cv = buttonFace({0.2f, 0.8f, 0.85f}, {0.05f, 0.35f, 0.42f});
  // A shield.
  cv.fill([](float x, float y) {
            const float top = roundedBox(x, y, 64, 34, 26, 14, 6);
            // Below it the sides close in to a point at y = 74.
            const float side = (std::fabs(x - 64) - 26 * (74 - y) / 40) * 0.85f;
            // The half width shrinks from 26 at y = 34 to 13 at y = 54 and 0 at y = 74. The factor
            // 0.85 roughly turns the horizontal distance into one perpendicular to the slanted
            // side, and 34 - y cuts off the taper above, where it would keep widening.
            return std::min(top, std::max(side, 34 - y));
          },
          [](float, float y) { return mix(Col{1, 1, 1, 1}, Col{0.7f, 0.95f, 1, 1}, y / 80.0f); });
  font().line(cv, "BALL", 64, 92, 20, kWhite);
  font().line(cv, "SAVER", 64, 111, 20, kWhite);
  return cv.image();
}

Image paintLock(const PictureDef&) {
  Canvas cv(256, 256);
  // A dark disc behind the padlock so it reads over any thumbnail.
  cv.fill([](float x, float y) { return circle(x, y, 128, 128, 120); }, [](float, float) { return Col{0.02f, 0.02f, 0.05f, 0.72f}; });
  // Taking the absolute distance to a circle of radius 42 and subtracting 12 leaves a ring from
  // radius 30 to 54. Below y = 104 the added term grows by 10 per pixel and soon exceeds the 12,
  // so only the upper arch remains.
  cv.fill([](float x, float y) { return std::fabs(circle(x, y, 128, 104, 42)) - 12 + std::max(0.0f, y - 104) * 10; },
          [](float, float) { return Col{0.78f, 0.8f, 0.85f, 1}; });
  // The body runs from y = 110 to 206, exactly the span of the gradient.
  cv.fill([](float x, float y) { return roundedBox(x, y, 128, 158, 62, 48, 12); },
          [](float, float y) { return mix(Col{1.0f, 0.85f, 0.35f, 1}, Col{0.72f, 0.5f, 0.1f, 1}, (y - 110) / 96.0f); });
  cv.fill([](float x, float y) { return std::min(circle(x, y, 128, 150, 11), segment(x, y, 128, 150, 128, 178, 5)); },
          [](float, float) { return Col{0.2f, 0.12f, 0.02f, 1}; });
  return cv.image();
}

Image paintBackdrop(const PictureDef&) {
  Canvas cv(1280, 720);
  // A constant distance of -1 means full coverage everywhere, so this fill paints the whole
  // canvas.
  cv.fill([](float, float) { return -1.0f; },
          [](float x, float y) {
            Col c = mix(Col{0.02f, 0.03f, 0.09f, 1}, Col{0.06f, 0.03f, 0.12f, 1}, y / 720.0f);
            // A soft glow behind the carousel.
            const float g = std::exp(-std::pow(std::hypot((x - 640) / 520.0f, (y - 330) / 300.0f), 2.0f) * 1.6f);
            return mix(c, Col{0.12f, 0.16f, 0.38f, 1}, g * 0.8f);
          });
  // Stars from a fixed linear congruential sequence.
  std::uint32_t s = 12345;
  auto next = [&s] {
    // Unsigned arithmetic wraps by definition, so the sequence, and with it the picture, is the
    // same on each run.
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 260; ++i) {
    // The declarators are evaluated from left to right, so reordering them changes the star field.
    // The radius lies between 0.6 and 2.0.
    const float x = next() * 1280, y = next() * 720, r = 0.6f + next() * 1.4f, a = 0.35f + next() * 0.65f;
    // Three pixels each way are enough, since the largest star fades out at 2.0 + 0.5 = 2.5.
    for (int py = static_cast<int>(y - 3); py <= static_cast<int>(y + 3); ++py)
      for (int px = static_cast<int>(x - 3); px <= static_cast<int>(x + 3); ++px) {
        const float d = std::hypot(static_cast<float>(px) + 0.5f - x, static_cast<float>(py) + 0.5f - y);
        cv.blend(px, py, Col{0.9f, 0.92f, 1, 1}, a * std::clamp(r + 0.5f - d, 0.0f, 1.0f));
      }
  }
  return cv.image();
}

// The encoder's write callback: context is the string owned by encodePng, and appending keeps the
// bytes right however many pieces they arrive in.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

const std::vector<PictureDef>& catalogue() {
  static const std::vector<PictureDef> defs = [] {
    std::vector<PictureDef> d = {
        {"Sprites/Music_On.png", paintMusic, "on"},      {"Sprites/Music_Off.png", paintMusic, "off"},
        {"Sprites/OUT.png", paintOut, ""},               {"Sprites/EXTRABALL1.png", paintExtraBall, ""},
        {"Sprites/BALLSAVER1.png", paintBallSaver, ""},  {"textures/menu_lock.png", paintLock, ""},
        {"textures/menu_backdrop.png", paintBackdrop, ""},
    };
    for (int n = 1; n <= 5; ++n)
      d.push_back({"Sprites/EXTRALIFEX" + std::to_string(n) + ".png", paintExtraLife, std::to_string(n)});
    // Gives the factors 2, 4, 6, 8 and 10.
    for (int n = 2; n <= 10; n += 2)
      d.push_back({"Sprites/MULTIPLIERX" + std::to_string(n) + ".png", paintMultiplier, std::to_string(n)});
    return d;
  }();
  return defs;
}

std::string encodePng(const Image& image) {
  std::string out;
  // The last argument is the row stride in bytes; rows are packed without padding.
  stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  return out;
}

}  // namespace pl::menu_art
