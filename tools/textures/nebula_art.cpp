// The Nebula table's playfield: deep space with gas clouds and stars, the
// lane floors, the lower playfield's lane colours, glows under the bumpers,
// an insert under every lamp of the scene and the painted words. The places
// come from nebula_layout.h, which the scene's generator writes.

#include <cmath>
#include <string>

#include "art.h"
#include "nebula_layout.h"
#include "paint.h"

namespace pl::textures {

namespace {

using namespace paint;
using namespace nebula;

const Col kWhite{0.96f, 0.95f, 0.92f}, kDark{0.025f, 0.02f, 0.05f}, kYellow{0.98f, 0.8f, 0.15f}, kRed{0.85f, 0.12f, 0.16f},
    kCyan{0.1f, 0.75f, 0.9f}, kViolet{0.5f, 0.22f, 0.95f}, kMagenta{0.85f, 0.18f, 0.7f}, kSteel{0.13f, 0.14f, 0.17f};

P2 comet(float x, float z) { return {x + kDx, z + kDz}; }

// Space: a violet-to-indigo gradient, three gas clouds warped by noise, and a
// dusting of stars, the brightest with four-point flares.
void paintSpace(Canvas& cv, Field& f) {
  struct Cloud {
    P2 c;
    float rx, rz;
    Col col;
    float k;
    std::uint32_t seed;
  };
  const Cloud clouds[] = {{{-0.9f, 1.2f}, 1.9f, 2.6f, {0.75f, 0.12f, 0.62f}, 0.75f, 5},
                          {{1.2f, -0.6f}, 1.6f, 2.2f, {0.05f, 0.5f, 0.62f}, 0.6f, 9},
                          {{0.3f, 3.6f}, 1.5f, 1.3f, {0.95f, 0.42f, 0.12f}, 0.4f, 13},
                          {{-1.3f, -2.6f}, 1.4f, 1.4f, {0.35f, 0.15f, 0.8f}, 0.45f, 17}};
  for (int y = 0; y < cv.h; ++y)
    for (int x = 0; x < cv.w; ++x) {
      const P2 p = f.toUnits(x, y);
      const float t = (p.y + kHalfL) / (2 * kHalfL);
      Col c = mix(Col{0.05f, 0.03f, 0.14f}, Col{0.015f, 0.01f, 0.06f}, t);
      // Domain warp: the clouds' edges curl.
      const float wx = p.x + 0.6f * (fbm(p.x * 0.7f, p.y * 0.7f, 3) - 0.5f);
      const float wz = p.y + 0.6f * (fbm(p.x * 0.7f + 5, p.y * 0.7f, 4) - 0.5f);
      for (const Cloud& cl : clouds) {
        const float dx = (wx - cl.c.x) / cl.rx, dz = (wz - cl.c.y) / cl.rz;
        const float body = std::exp(-(dx * dx + dz * dz) * 1.6f);
        const float n = fbm(wx * 1.3f + static_cast<float>(cl.seed), wz * 1.3f, cl.seed, 5);
        const float density = body * smoothstep(0.35f, 0.8f, n);
        c = c + cl.col * (density * cl.k);
        // Bright filaments inside the clouds.
        const float fil = std::pow(1 - std::fabs(fbm(wx * 2.4f, wz * 2.4f, cl.seed + 40, 4) * 2 - 1), 6.0f);
        c = c + mix(cl.col, Col{1, 1, 1}, 0.4f) * (fil * body * 0.25f * cl.k);
      }
      const float edge = std::min({p.x + kHalfW, kHalfW - p.x, kHalfL - p.y, p.y + kHalfL});
      c = c * (0.6f + 0.4f * smoothstep(0.0f, 0.45f, edge));
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
    }
  for (int i = 0; i < 1300; ++i) {
    const P2 p{(hash01(i, 1, 7) * 2 - 1) * kHalfW, (hash01(i, 2, 7) * 2 - 1) * kHalfL};
    const float b = hash01(i, 3, 7);
    const Col col = mix(Col{0.7f, 0.8f, 1.0f}, Col{1.0f, 0.9f, 0.8f}, hash01(i, 4, 7));
    f.disc(p, (0.35f + 1.2f * b * b) / f.s, col, 0.3f + 0.7f * b);
    if (b > 0.985f) {
      const float r = 0.09f + 0.06f * hash01(i, 5, 7);
      f.line({p.x - r, p.y}, {p.x + r, p.y}, 0.4f / f.s, col, 0.7f);
      f.line({p.x, p.y - r}, {p.x, p.y + r}, 0.4f / f.s, col, 0.7f);
      f.glow(p, r * 0.8f, col, 0.35f);
    }
  }
}

// A ringed planet in the upper left, lit from the right.
void paintPlanet(Field& f, P2 c, float r) {
  const P2 tilt{0.94f, 0.34f};
  auto ringDist = [&](P2 p) {
    const P2 d = p - c;
    const float u = d.x * tilt.x + d.y * tilt.y, v = -d.x * tilt.y + d.y * tilt.x;
    return std::sqrt(u * u + (v * 3.2f) * (v * 3.2f));
  };
  auto behind = [&](P2 p) {
    const P2 d = p - c;
    return -d.x * tilt.y + d.y * tilt.x > 0;  // the far half of the ring
  };
  auto paintRing = [&](bool far) {
    f.fill(c.x - r * 2, c.y - r * 2, c.x + r * 2, c.y + r * 2, [&](P2 p) {
      if (behind(p) != far) return 1.0f;
      const float d = ringDist(p);
      return std::max(r * 1.3f - d, d - r * 1.85f);
    }, Col{0.85f, 0.7f, 0.5f}, 0.75f);
  };
  paintRing(true);
  f.fill(c.x - r, c.y - r, c.x + r, c.y + r, [&](P2 p) { return len(p - c) - r; }, Col{0.3f, 0.18f, 0.45f});
  f.fill(c.x - r, c.y - r, c.x + r, c.y + r, [&](P2 p) {
    const float band = std::sin((p.y - c.y) / r * 7.0f + fbm(p.x * 4, p.y * 4, 23) * 2) * 0.5f + 0.5f;
    return std::max(len(p - c) - r, band - 0.45f);
  }, Col{0.55f, 0.32f, 0.62f}, 0.6f);
  // Shade: dark on the left, a rim light on the right.
  f.fill(c.x - r, c.y - r, c.x + r, c.y + r, [&](P2 p) { return std::max(len(p - c) - r, len(p - (c + P2{r * 0.55f, r * 0.2f})) - r * 0.95f); },
         Col{0.9f, 0.75f, 0.95f}, 0.25f);
  f.fill(c.x - r, c.y - r, c.x + r, c.y + r, [&](P2 p) { return std::max(len(p - c) - r, r * 1.05f - len(p - (c + P2{r * 0.5f, 0.1f * r}))); },
         kDark, 0.55f);
  paintRing(false);
}

// The lower playfield: Comet's inlane and outlane colours and slingshot
// outlines, in Nebula's violet and cyan, and a fan of rays above the flippers.
void paintLower(Field& f) {
  const P2 fanC{kCx, kFlipperZ - 0.15f};
  for (int i = 0; i < 2; ++i)
    f.fill(kCx - 2.0f, kFlipperZ + 0.6f, kCx + 2.0f, kFlipperZ + 2.1f, [&](P2 p) {
      const P2 d = p - fanC;
      const float rr = len(d);
      const float wedge = std::sin(std::atan2(d.y, d.x) * 16) * rr * 0.2f * (i == 0 ? 1.0f : -1.0f);
      return std::max({rr - 1.85f, wedge, kFlipperZ + 0.65f - p.y});
    }, i == 0 ? kViolet : Col{0.12f, 0.35f, 0.7f}, 0.32f);
  f.fill(kCx - 2.0f, kFlipperZ + 0.6f, kCx + 2.0f, kFlipperZ + 2.1f, [&](P2 p) {
    const float d = len(p - fanC);
    return std::max({1.85f - d, d - 1.92f, kFlipperZ + 0.7f - p.y});
  }, kCyan);
  for (int side : {-1, 1}) {
    const auto X = [&](float u) { return -0.21f + kDx + static_cast<float>(side) * u; };
    const float outer = side < 0 ? comet(-2.6f, 0).x : comet(2.15f, 0).x;
    const float z0 = comet(0, -3.4f).y, z1 = comet(0, -2.4f).y;
    f.polygon({{std::min(outer, X(2.02f)), z0}, {std::max(outer, X(2.02f)), z0}, {std::max(outer, X(2.02f)), z1},
               {std::min(outer, X(2.02f)), z1}}, kRed, 0.6f);
    f.polygon({{std::min(X(1.98f), X(1.64f)), z0 - 0.05f}, {std::max(X(1.98f), X(1.64f)), z0 - 0.05f},
               {std::max(X(1.98f), X(1.64f)), z1}, {std::min(X(1.98f), X(1.64f)), z1}}, kCyan, 0.55f);
    f.line({X(2.0f), comet(0, -2.5f).y}, {X(2.0f), comet(0, -3.33f).y}, 0.035f, kWhite);
    f.line({X(2.0f), comet(0, -3.33f).y}, {X(0.8f), comet(0, -3.967f).y}, 0.035f, kWhite);
    const std::vector<P2> sling{{X(1.62f), comet(0, -2.5f).y}, {X(1.62f), comet(0, -3.05f).y}, {X(1.05f), comet(0, -3.35f).y}};
    f.polygon(sling, kDark, 1, 0.06f);
    f.polygon(sling, kMagenta, 1, 0.0f);
  }
}

// Lane floors: the plunger lane and both orbits in steel, the top lanes
// dark with a light edge, the ramp's mouth in violet.
void paintLanes(Field& f) {
  f.fill(kLaneWallX, -kHalfL, kHalfW, kLaneTop + 0.3f, [&](P2 p) { return std::max(kLaneWallX - p.x, p.x - kHalfW); }, kSteel, 0.92f);
  for (int i = 0; i < 13; ++i) {
    const float z = kFlipperZ + 0.5f + 0.5f * static_cast<float>(i);
    f.line({kLaneX, z}, {kLaneX, z + 0.2f}, 0.03f, kYellow, 0.75f);
  }
  f.fill(-kHalfW, -0.1f, kOrbitLeftX, 2.7f, [&](P2 p) { return std::max(-kHalfW - p.x, p.x - kOrbitLeftX); }, kSteel, 0.7f);
  f.fill(kOrbitRightX, 0.2f, kLaneWallX, kOrbitRightTop + 0.05f, [&](P2 p) {
    return std::max({kOrbitRightX - p.x, p.x - kLaneWallX, p.y - kOrbitRightTop - 0.05f});
  }, kSteel, 0.7f);
  for (int i = 0; i < 3; ++i) f.polygon(arrowShape({(-kHalfW + kOrbitLeftX) / 2, 0.15f + 0.32f * static_cast<float>(i)}, 0.22f), kWhite, 0.35f);
  for (int i = 0; i < 4; ++i) {
    const float z = 1.2f + 0.45f * static_cast<float>(i);
    f.polygon(turned(arrowShape({(kOrbitRightX + kLaneWallX) / 2 + 0.04f, z}, 0.22f), {(kOrbitRightX + kLaneWallX) / 2 + 0.04f, z}, 180),
              kWhite, 0.3f);
  }
  for (int i = 0; i < 4; ++i) {
    const float x0 = kCx + 0.6f * static_cast<float>(i - 2), x1 = x0 + 0.6f;
    f.fill(x0, kTopLaneZ - 0.05f, x1, kTopLaneZ + 0.55f, [&](P2 p) {
      return std::max({x0 + 0.04f - p.x, p.x - x1 + 0.04f, kTopLaneZ - 0.05f - p.y, p.y - kTopLaneZ - 0.5f});
    }, Col{0.08f, 0.05f, 0.18f}, 0.8f);
  }
}

// Glows and outlines round the parts: the bumpers, the target banks, the
// kickout hole and the kickback.
void paintParts(Field& f) {
  for (const Part& part : kParts) {
    const std::string name = part.name;
    const P2 c{part.x, part.z};
    if (name.rfind("Bumper", 0) == 0) {
      f.glow(c, 0.75f, Col{0.6f, 0.25f, 1.0f}, 0.5f);
      f.ring(c, 0.4f, 0.44f, kCyan, 0.9f);
    } else if (name.rfind("Target_B", 0) == 0) {
      f.fill(c.x - 0.19f, c.y - 0.12f, c.x + 0.19f, c.y + 0.12f, [&](P2 p) {
        const float stripe = std::sin((p.x + p.y) * 40.0f);
        return std::max({std::fabs(p.x - c.x) - 0.18f, std::fabs(p.y - c.y) - 0.11f, stripe * 0.01f});
      }, kYellow, 0.8f);
    } else if (name == "Kickout_Hole") {
      f.glow(c, 0.5f, kYellow, 0.4f);
      f.ring(c, 0.2f, 0.24f, kYellow);
    } else if (name == "Kickback") {
      f.fill(c.x - 0.16f, c.y - 0.16f, c.x + 0.16f, c.y + 0.16f, [&](P2 p) {
        return std::max(std::fabs(p.x - c.x) - 0.15f, std::fabs(p.y - c.y) - 0.15f);
      }, kRed, 0.5f);
    } else if (name == "Ramp_Entry") {
      f.glow({c.x - 0.1f, c.y - 0.3f}, 0.6f, kViolet, 0.45f);
    }
  }
}

// Inserts: a white ring round a dark socket for the lamp sprite to sit in.
void paintInserts(Field& f) {
  for (const LampSpot& l : kLamps) {
    const P2 c{l.x, l.z};
    const Col tint{l.r, l.g, l.b};
    const float r = l.size * 0.5f;
    if (l.arrow) {
      const std::vector<P2> shape = turned(arrowShape(c, l.size * 1.05f), c, l.yaw);
      f.polygon(shape, kWhite, 1, 0.03f);
      f.polygon(shape, tint * 0.22f, 1, 0.0f);
    } else {
      f.ring(c, r, r + 0.03f, kWhite);
      f.disc(c, r, tint * 0.22f);
    }
  }
}

void paintWords(Field& f) {
  Font bold(std::string(PL_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  for (const Label& l : kLabels) {
    const Col col{l.r, l.g, l.b};
    if (l.height > 0.3f) {  // the title: a glow, an outline and a second, offset copy for depth
      f.glow({l.x, l.z}, l.height * 4.0f, Col{0.6f, 0.2f, 0.9f}, 0.35f);
      bold.draw(f, l.text, {l.x + 0.03f, l.z - 0.03f}, l.height, Col{0.2f, 0.05f, 0.35f}, 0.9f);
      bold.draw(f, l.text, {l.x, l.z}, l.height, col, 1, 0.045f, Col{0.45f, 0.08f, 0.6f});
    } else {
      bold.draw(f, l.text, {l.x, l.z}, l.height, col, 0.95f);
    }
  }
}

Image paintNebulaPlayfield() {
  constexpr int W = 1024;
  const float s = static_cast<float>(W) / (2 * kHalfW);
  const int H = static_cast<int>(std::lround(2 * kHalfL * s));
  Canvas cv(W, H);
  Field f{cv, s, -kHalfW, kHalfL};
  paintSpace(cv, f);
  paintPlanet(f, {-1.95f, 4.05f}, 0.26f);
  paintLower(f);
  paintLanes(f);
  paintParts(f);
  paintInserts(f);
  paintWords(f);
  return cv.toImage();
}

// The plastic over a left slingshot, spanning its bounding box (mirrored for
// the right one): violet with a bright rim and a four-pointed star.
Image paintNebulaSling() {
  constexpr int W = 128, H = 192;
  Canvas cv(W, H);
  const std::vector<P2> tri{{0.06f, 0.96f}, {0.06f, 0.37f}, {0.95f, 0.04f}};
  const P2 star{0.3f, 0.47f};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const P2 p{(static_cast<float>(x) + 0.5f) / W, 1 - (static_cast<float>(y) + 0.5f) / H};
      const float d = sdPolygon(p, tri) * W;  // pixels, negative inside
      const float rim = smoothstep(-6.0f, -4.0f, d);
      const float depth = clamp01(-d / 40.0f);
      Col c = mix(mix(Col{0.85f, 0.45f, 1.0f}, Col{0.35f, 0.1f, 0.7f}, depth), kCyan, rim);
      const P2 q = p - star;
      const float ray = std::min(std::fabs(q.x) * 6 + std::fabs(q.y), std::fabs(q.y) * 6 + std::fabs(q.x) * 1.5f);
      if (ray < 0.11f) c = mix(c, kWhite, smoothstep(0.11f, 0.06f, ray));
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = clamp01(0.5f - d) * 0.95f;
    }
  return cv.toImage();
}

// The apron: a dark plate with the rules card on the left and the scoring
// card on the right of the drain, in the table's violet and cyan.
Image paintNebulaApron() {
  constexpr int W = 1024, H = 128;
  constexpr float kW = 5.1f, kH = 0.6f;  // the apron's size, units
  Canvas cv(W, H);
  Field f{cv, static_cast<float>(W) / kW, -kW / 2, kH / 2};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const P2 p = f.toUnits(x, y);
      const Col c = mix(Col{0.09f, 0.03f, 0.16f}, Col{0.03f, 0.01f, 0.06f}, clamp01(0.5f - p.y / kH));
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
    }
  Font bold(std::string(PL_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  Font plain(std::string(PL_FONT_DIR) + "/DejaVuSans.ttf");
  for (float cx : {-1.75f, 1.75f}) {
    f.fill(cx - 0.78f, -0.25f, cx + 0.78f, 0.25f, [&](P2 p) {
      return std::max(std::fabs(p.x - cx) - 0.76f, std::fabs(p.y) - 0.23f) - 0.02f;
    }, Col{0.92f, 0.9f, 0.86f});
    f.fill(cx - 0.78f, -0.25f, cx + 0.78f, 0.25f, [&](P2 p) {
      return std::max(std::fabs(p.x - cx) - 0.73f, std::fabs(p.y) - 0.2f);
    }, Col{0.12f, 0.05f, 0.22f});
  }
  bold.draw(f, "NEBULA RULES", {-1.75f, 0.13f}, 0.06f, kYellow);
  plain.draw(f, "LIGHT S-T-A-R: MULTIPLIER     ORBITS, THEN SPIN: EXTRA BALL", {-1.75f, 0.02f}, 0.035f, kWhite);
  plain.draw(f, "BANKS A AND B: BALL SAVE     POWER + LOCK: KICKBACK", {-1.75f, -0.07f}, 0.035f, kWhite);
  plain.draw(f, "RAMP x3: SUPERNOVA MULTIBALL     STAND-UPS x2: RESCUE", {-1.75f, -0.16f}, 0.035f, kWhite);
  bold.draw(f, "SCORING", {1.75f, 0.13f}, 0.06f, kCyan);
  plain.draw(f, "SKILL SHOT: FULL PULL, LEFT ORBIT   500,000", {1.75f, 0.02f}, 0.035f, kWhite);
  plain.draw(f, "JACKPOT: RAMP OR ORBITS IN MULTIBALL   75,000", {1.75f, -0.07f}, 0.035f, kWhite);
  plain.draw(f, "BONUS x MULTIPLIER AT THE END OF EACH BALL", {1.75f, -0.16f}, 0.035f, kWhite);
  return cv.toImage();
}

}  // namespace

const std::vector<TextureDef>& nebulaTextures() {
  static const std::vector<TextureDef> defs = {{"nebula_playfield.png", paintNebulaPlayfield},
                                               {"nebula_sling_plastic.png", paintNebulaSling},
                                               {"nebula_apron.png", paintNebulaApron}};
  return defs;
}

}  // namespace pl::textures
