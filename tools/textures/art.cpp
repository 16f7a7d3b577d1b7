/*
 * Paints the textures of a pinball table in code and lists them by file name with the function
 * that paints each. A painter fills a float RGBA Canvas, either pixel by pixel or through a Field
 * that maps table units to pixels, and returns it as an Image. Painting order matters, because
 * later shapes cover earlier ones. The lamp positions in cometInserts() are also read by the
 * playfield painter, so the painted sockets follow that list. encodePng() turns a finished Image
 * into PNG bytes in memory.
 */
#include "art.h"

#include "paint.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pl::textures {

namespace {

using namespace paint;

// Half the width and length of the field in table units, with the origin in the middle: x runs
// from -2.6 to 2.6 and y from -5.3 to 5.3, the top being positive.
constexpr float kHalfW = 2.6f, kHalfL = 5.3f;
// Mirrored art is placed around this axis and not around x = 0.
constexpr float kXc = -0.21f;  // centre of the play area (left of the plunger lane)

std::vector<P2> chevron(P2 c, float w, float h, float t) {
  return {{c.x, c.y + h * 0.5f}, {c.x + w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f - t, c.y - h * 0.5f},
          {c.x, c.y + h * 0.5f - t * 1.4f}, {c.x - w * 0.5f + t, c.y - h * 0.5f}, {c.x - w * 0.5f, c.y - h * 0.5f}};
}

// ---- Comet playfield ----
const Col kWhite{0.96f, 0.95f, 0.9f}, kDark{0.03f, 0.03f, 0.06f}, kYellow{0.98f, 0.78f, 0.12f}, kOrange{0.95f, 0.42f, 0.08f},
    kRed{0.82f, 0.1f, 0.12f}, kCyan{0.1f, 0.75f, 0.9f}, kMagenta{0.8f, 0.15f, 0.7f};

// Works from back to front: sky, comet, lane art, lamp sockets, then lettering. Moving a step
// changes what hides what.
Image paintPlayfield() {
  constexpr int W = 1024;
  // Pixels per table unit, 1024 / 5.2 = about 196.9. The height uses the same scale, so circles
  // stay round: 10.6 units become 2087 rows.
  const float s = static_cast<float>(W) / (2 * kHalfW);
  const int H = static_cast<int>(std::lround(2 * kHalfL * s));
  Canvas cv(W, H);
  // The field is anchored at its top left corner. Rows count downwards while y in table units
  // grows upwards.
  Field f{cv, s, -kHalfW, kHalfL};

  // Night sky: gradient, two nebulae and a dusting of stars.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const P2 p = f.toUnits(x, y);
      const float t = (p.y + kHalfL) / (2 * kHalfL);
      // Both halves of the gradient meet in the same purple at t = 0.5, so no band shows across
      // the middle.
      Col c = t < 0.5f ? mix(Col{0.03f, 0.06f, 0.17f}, Col{0.1f, 0.035f, 0.22f}, t * 2) : mix(Col{0.1f, 0.035f, 0.22f}, Col{0.02f, 0.025f, 0.11f}, t * 2 - 1);
      const float n = fbm(p.x * 0.9f, p.y * 0.9f, 7);
      // Each nebula is a Gaussian spot multiplied by thresholded noise, which tears holes in the
      // cloud. The second one samples shifted coordinates with another seed, so the two do not
      // share a pattern.
      const float neb1 = std::exp(-((p.x + 1.0f) * (p.x + 1.0f) + (p.y - 1.3f) * (p.y - 1.3f)) / 2.2f) * smoothstep(0.35f, 0.75f, n);
      const float neb2 = std::exp(-((p.x - 1.2f) * (p.x - 1.2f) + (p.y + 0.7f) * (p.y + 0.7f)) / 2.5f) * smoothstep(0.3f, 0.8f, fbm(p.x * 1.1f + 9, p.y * 1.1f, 11));
      c = c + Col{0.55f, 0.1f, 0.5f} * (neb1 * 0.55f) + Col{0.05f, 0.38f, 0.55f} * (neb2 * 0.5f);
      // Vignette towards the walls and the top.
      const float edge = std::min({p.x + kHalfW, kHalfW - p.x, kHalfL - p.y, p.y + kHalfL});
      // edge is the distance to the nearest side. Brightness is 55% at the border and reaches 100%
      // half a unit inside.
      c = c * (0.55f + 0.45f * smoothstep(0.0f, 0.5f, edge));
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
    }
  // Each property of a star takes its own second argument to hash01, so that position, brightness
  // and tint do not follow one another.
  for (int i = 0; i < 900; ++i) {
    const P2 p{(hash01(i, 1, 3) * 2 - 1) * kHalfW, (hash01(i, 2, 3) * 2 - 1) * kHalfL};
    const float b = hash01(i, 3, 3);
    // Squaring b keeps the middling stars small: b = 0.5 gives a radius of 0.725 pixels, b = 1
    // gives 1.7. Dividing by s turns pixels into table units.
    const float r = (0.4f + 1.3f * b * b) / s;
    f.disc(p, r, mix(Col{0.7f, 0.8f, 1.0f}, Col{1.0f, 0.95f, 0.8f}, hash01(i, 4, 3)), 0.35f + 0.65f * b);
  }

  // The comet: a glowing head and a streaked tail sweeping up to the left.
  const P2 head{1.05f, 2.2f}, tailEnd{-2.2f, 4.9f};
  {
    // u is the unit vector from the head to the tail's end. Positions are measured along it and
    // across it, so the tail can be turned by moving its two end points. The row limits below are
    // fixed, though, and cover only y from 1.4 to 5.3.
    const P2 axis = tailEnd - head;
    const float L = len(axis);
    const P2 u{axis.x / L, axis.y / L};
    const int px0 = 0, px1 = W - 1;
    const int py0 = std::max(0, static_cast<int>((kHalfL - 5.3f) * s)), py1 = std::min(H - 1, static_cast<int>((kHalfL - 1.4f) * s));
    for (int y = py0; y <= py1; ++y)
      for (int x = px0; x <= px1; ++x) {
        const P2 p = f.toUnits(x, y);
        const P2 d = p - head;
        // Runs from 0 at the head to 1 at the tail's end. The small negative margin lets the
        // streaks begin just behind the head's centre.
        const float along = dot(d, u) / L;
        if (along < -0.05f || along > 1) continue;
        // Distance from the tail's axis, found by projecting d on the perpendicular of u.
        const float across = std::fabs(d.x * -u.y + d.y * u.x);
        // The tail widens from 0.06 at the head to 0.76 at its end. The max keeps the width from
        // shrinking below 0.06 for negative values of along; the next line divides by it.
        const float width = 0.06f + 0.7f * std::max(along, 0.0f);
        // Dividing across by the width makes the streaks fan out with the tail instead of running
        // parallel.
        const float streak = 0.6f + 0.4f * fbm(along * 6, across / width * 3 + 4, 21);
        // The smoothstep edges are reversed on purpose: the result is 1 on the axis and 0 at the
        // tail's side. Lengthwise the light fades too, to 0.5^1.5 = about 0.35 halfway.
        const float k = std::pow(1 - clamp01(along), 1.5f) * smoothstep(width, 0.0f, across) * streak;
        cv.add(x, y, mix(Col{0.75f, 0.95f, 1.0f}, Col{0.35f, 0.2f, 0.85f}, clamp01(along * 1.3f)), k * 0.85f);
      }
    f.glow(head, 0.55f, Col{0.6f, 0.9f, 1.0f}, 0.9f);
    f.disc(head, 0.09f, Col{1, 1, 1});
  }

  // Flipper zone: a sunburst fan of alternating wedges under a yellow arc.
  const P2 fanC{kXc, -4.25f};
  // Two passes with opposite signs: the red wedges of the second fill exactly the gaps the orange
  // ones leave.
  for (int i = 0; i < 2; ++i)
    f.fill(kXc - 2.0f, -3.7f, kXc + 2.0f, -2.2f, [&](P2 p) {
      // The shape function returns a signed distance, negative inside.
      const P2 d = p - fanC;
      const float r = len(d);
      // The sine changes sign every 180 / 14 = about 12.9 degrees. Multiplying by r offsets the
      // spreading of the wedges, so their edges are equally sharp near the hub and at the rim.
      const float wedge = std::sin(std::atan2(d.y, d.x) * 14) * r * 0.2f * (i == 0 ? 1.0f : -1.0f);
      // Taking the maximum intersects the shapes: a point must lie within the radius, in a wedge
      // and above y = -3.65.
      return std::max({r - 1.85f, wedge, -3.65f - p.y});
    }, i == 0 ? kOrange : kRed, 0.35f);
  // The arc starts at radius 1.85, where the fan stops, and is 0.08 thick.
  f.fill(kXc - 2.0f, -3.7f, kXc + 2.0f, -2.2f, [&](P2 p) {
    const float d = len(p - fanC);
    return std::max({1.85f - d, d - 1.93f, -3.6f - p.y});
  }, kYellow);

  // Inlanes (cyan) and outlanes (red), with painted lane guides.
  for (int side : {-1, 1}) {
    // Mirrors a distance from the centre line to the left (-1) or the right (1), so one set of
    // numbers draws both sides.
    const auto X = [&](float u) { return kXc + static_cast<float>(side) * u; };
    // On the left the outlane reaches the edge of the field. On the right it must stop at 2.15,
    // before the plunger lane's strip at 2.21.
    const float outer = side < 0 ? -kHalfW : 2.15f;
    // Mirroring swaps which x is smaller; min and max keep the corners in the same order on both
    // sides.
    f.polygon({{std::min(outer, X(2.02f)), -3.4f}, {std::max(outer, X(2.02f)), -3.4f}, {std::max(outer, X(2.02f)), -2.4f}, {std::min(outer, X(2.02f)), -2.4f}}, kRed, 0.7f);
    f.polygon({{std::min(X(1.98f), X(1.64f)), -3.45f}, {std::max(X(1.98f), X(1.64f)), -3.45f}, {std::max(X(1.98f), X(1.64f)), -2.4f},
               {std::min(X(1.98f), X(1.64f)), -2.4f}}, kCyan, 0.6f);
    f.line({X(2.0f), -2.5f}, {X(2.0f), -3.33f}, 0.035f, kWhite);
    // Starts where the vertical guide ends, so the two strokes join into one bent rail.
    f.line({X(2.0f), -3.33f}, {X(0.8f), -3.967f}, 0.035f, kWhite);
    // Slingshot area.
    const std::vector<P2> sling{{X(1.62f), -2.5f}, {X(1.62f), -3.05f}, {X(1.05f), -3.35f}};
    // The enlarged dark triangle goes first. The yellow one of true size then covers its middle
    // and leaves a dark outline.
    f.polygon(sling, kDark, 1, 0.06f);
    f.polygon(sling, kYellow, 1, 0.0f);
    f.polygon({{X(1.52f), -2.75f}, {X(1.52f), -2.98f}, {X(1.25f), -3.13f}}, kRed);
  }

  // Centre chevrons leading up the middle, orbit arrows in both orbit lanes.
  for (int i = 0; i < 2; ++i) f.polygon(chevron({kXc, -0.45f + 0.37f * static_cast<float>(i)}, 0.9f, 0.42f, 0.14f), mix(kYellow, kOrange, 0.4f * static_cast<float>(i)), 0.85f);
  // These sit around the smaller arrow inserts at the same x, painted later, so the magenta
  // remains as a surround.
  for (P2 c : {P2{-2.31f, 0.45f}, P2{1.95f, 0.45f}}) f.polygon(arrowShape(c, 0.7f), kMagenta, 0.75f, 0.02f);

  // Pop bumpers: a soft glow under each; the drop target bank's slot.
  for (P2 c : {P2{kXc - 0.6f, 3.15f}, P2{kXc + 0.6f, 3.15f}, P2{kXc, 2.3f}}) {
    // The same three centres serve glow and ring; the ring comes second to stay crisp on top of
    // the glow.
    f.glow(c, 0.75f, Col{1.0f, 0.45f, 0.2f}, 0.3f);
    f.ring(c, 0.42f, 0.45f, kYellow, 0.8f);
  }
  {
    // u runs along the bank, which slopes down to the right by about 20 degrees, and n points out
    // of it towards the lower left, where the Lamp_Drop inserts lie. at(a, b) goes a units along
    // and b units out from the middle: at(0.55, 0.06) is about (1.80, 1.30).
    const P2 u{0.94f, -0.35f}, n{-0.35f, -0.94f}, mid{1.3f, 1.55f};
    const auto at = [&](float a, float b) { return P2{mid.x + u.x * a + n.x * b, mid.y + u.y * a + n.y * b}; };
    f.polygon({at(-0.55f, -0.06f), at(0.55f, -0.06f), at(0.55f, 0.06f), at(-0.55f, 0.06f)}, kDark, 0.9f, 0.01f);
    f.polygon({at(-0.6f, 0.1f), at(0.6f, 0.1f), at(0.6f, 0.13f), at(-0.6f, 0.13f)}, kYellow, 0.8f);
  }

  // Plunger lane: brushed steel strip.
  f.fill(2.21f, -kHalfL, kHalfW, 2.6f, [&](P2 p) { return std::max(2.21f - p.x, p.x - kHalfW); }, Col{0.12f, 0.13f, 0.16f}, 0.9f);
  // Twelve dashes, each 0.2 long and 0.5 apart, from y = -3.9 up to 1.8. Their x, 2.405, is the
  // middle of the strip.
  for (int i = 0; i < 12; ++i) f.line({2.405f, -3.9f + 0.5f * static_cast<float>(i)}, {2.405f, -3.7f + 0.5f * static_cast<float>(i)}, 0.03f, kYellow, 0.7f);

  // Inserts: a white ring round a dark socket for the lamp to sit in.
  for (const Insert& in : cometInserts()) {
    // The insert's z on the table is the y of the painting.
    const P2 c{in.x, in.z};
    const Col tint{in.r, in.g, in.b};
    if (in.arrow) {
      f.polygon(arrowShape(c, 0.42f), kWhite, 1, 0.035f);
      // A quarter of the lamp's colour makes a dark socket that still hints at its tint. It has to
      // follow the larger white shape, which would otherwise cover it.
      f.polygon(arrowShape(c, 0.42f), tint * 0.25f, 1, 0.0f);
    } else {
      f.ring(c, in.radius, in.radius + 0.035f, kWhite);
      f.disc(c, in.radius, tint * 0.25f);
    }
  }

  // Texts.
  Font bold(std::string(PL_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  // Painted before the title so that the light stays behind the letters.
  f.glow({kXc, 0.95f}, 1.4f, Col{0.3f, 0.5f, 1.0f}, 0.35f);
  bold.draw(f, "COMET", {kXc, 0.95f}, 0.4f, Col{1.0f, 0.92f, 0.55f}, 1, 0.04f, Col{0.5f, 0.08f, 0.15f});
  const char* mult[] = {"2X", "4X", "6X", "8X", "10X"};
  // i - 2 centres the five labels on kXc, from -0.9 to +0.9, matching the x of Lamp_x2 to
  // Lamp_x10. Label positions are typed in here, so moving a lamp in cometInserts() does not move
  // its text.
  for (int i = 0; i < 5; ++i) bold.draw(f, mult[i], {kXc + 0.45f * static_cast<float>(i - 2), -1.88f}, 0.11f, kWhite, 0.95f);
  bold.draw(f, "EXTRA BALL", {kXc, -2.77f}, 0.1f, kWhite, 0.95f);
  bold.draw(f, "BALL SAVE", {kXc, -3.29f}, 0.1f, kWhite, 0.95f);
  bold.draw(f, "SHOOT AGAIN", {kXc, -3.84f}, 0.1f, kYellow, 0.95f);
  bold.draw(f, "ORBIT", {-2.31f, 0.02f}, 0.08f, kWhite, 0.9f);
  bold.draw(f, "ORBIT", {1.95f, 0.02f}, 0.08f, kWhite, 0.9f);
  bold.draw(f, "SPINNER", {-2.31f, 1.15f}, 0.06f, kWhite, 0.85f);
  bold.draw(f, "MULTIBALL", {-1.6f, 0.45f}, 0.09f, kWhite, 0.9f);
  // Top-lane numbers above their lamps, under the arch: the camera sees both over the bumpers.
  for (int i = 0; i < 3; ++i) bold.draw(f, std::string(1, "123"[i]), {kXc + 0.6f * static_cast<float>(i - 1), 4.98f}, 0.1f, kWhite, 0.9f);
  bold.draw(f, "SKILL", {0.99f, 4.98f}, 0.07f, kWhite, 0.9f);
  bold.draw(f, "HOLE", {kXc, 3.2f}, 0.07f, kWhite, 0.9f);
  bold.draw(f, "KICKBACK", {-2.42f, -1.66f}, 0.05f, kWhite, 0.9f);
  // "SHOOT" down the right half of the plunger lane, one letter under the
  // other, where the lane wall does not hide it from the table's camera.
  for (int i = 0; i < 5; ++i) bold.draw(f, std::string(1, "SHOOT"[i]), {2.5f, -1.75f - 0.17f * static_cast<float>(i)}, 0.11f, kWhite, 0.85f);
  return cv.toImage();
}

// ---- Comet apron: the rules card on the left, the score card on the right ----
Image paintApron() {
  constexpr int W = 1024;
  // One scale for both directions, taken from the width. The cards and texts below can therefore
  // use table coordinates, as on the playfield.
  const float s = static_cast<float>(W) / (kApronRight - kApronLeft);
  const int H = static_cast<int>(std::lround((kApronTop - kApronBottom) * s));
  Canvas cv(W, H);
  Field f{cv, s, kApronLeft, kApronTop};
  // Black enamel with a thin chrome edge along the top.
  f.fill(kApronLeft, kApronBottom, kApronRight, kApronTop, [&](P2 p) { return std::max(kApronLeft - p.x, p.x - kApronRight); },
         Col{0.05f, 0.04f, 0.07f});
  f.fill(kApronLeft, kApronTop - 0.025f, kApronRight, kApronTop, [&](P2 p) { return kApronTop - 0.025f - p.y; }, Col{0.7f, 0.7f, 0.75f});
  const auto card = [&](float x0, float x1) {
    const float z0 = kApronBottom + 0.06f, z1 = kApronTop - 0.07f, r = 0.04f;
    f.fill(x0, z0, x1, z1, [&](P2 p) {
      // Measures how far p lies outside the rectangle shrunk by r; subtracting r afterwards rounds
      // the corners. At a square corner both parts are 0.04, giving 0.057 - 0.04 > 0, so that
      // point is left out.
      const float dx = std::max({x0 + r - p.x, p.x - x1 + r, 0.0f}), dz = std::max({z0 + r - p.y, p.y - z1 + r, 0.0f});
      return std::sqrt(dx * dx + dz * dz) - r;
    }, Col{0.96f, 0.92f, 0.8f});
  };
  Font bold(std::string(PL_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  Font plain(std::string(PL_FONT_DIR) + "/DejaVuSans.ttf");
  const Col ink{0.12f, 0.08f, 0.2f}, red{0.7f, 0.08f, 0.1f};
  // Rules card.
  card(-2.5f, -0.78f);
  // Text is centred by hand: -1.64 is the middle of the card from -2.5 to -0.78. Resizing a card
  // means moving its texts too.
  bold.draw(f, "COMET  RULES", {-1.64f, -4.87f}, 0.065f, red);
  const char* rules[] = {"3 BALLS PER GAME", "BALL SAVE LIT FOR 10 S AT EVERY BALL", "EVERY HIT ADDS 100 BONUS,",
                         "PAID AT THE END OF THE BALL x MULTIPLIER"};
  for (int i = 0; i < 4; ++i) plain.draw(f, rules[i], {-1.64f, -4.97f - 0.075f * static_cast<float>(i)}, 0.045f, ink);
  // Score card: two columns.
  card(0.36f, 2.08f);
  bold.draw(f, "SCORES", {1.22f, -4.87f}, 0.065f, red);
  // The scores are only painted text. A change to the game's scoring does not reach them.
  const char* left[] = {"POP BUMPER  1,000", "DROP TARGET  5,000", "TOP LANE  3,000", "OUTLANE  5,000"};
  const char* right[] = {"SLINGSHOT  100", "STAND-UP  2,000", "INLANE  1,000", "SPINNER  200 / TURN"};
  for (int i = 0; i < 4; ++i) {
    // The columns stand 0.42 to either side of the card's middle at 1.22, with rows 0.075 apart.
    plain.draw(f, left[i], {0.8f, -4.97f - 0.075f * static_cast<float>(i)}, 0.045f, ink);
    plain.draw(f, right[i], {1.64f, -4.97f - 0.075f * static_cast<float>(i)}, 0.045f, ink);
  }
  // Between the cards, over the drain: the table's name and its line.
  bold.draw(f, "COMET", {-0.21f, -4.95f}, 0.11f, Col{1.0f, 0.92f, 0.55f}, 1, 0.012f, Col{0.5f, 0.08f, 0.15f});
  plain.draw(f, "CATCH THE TAIL", {-0.21f, -5.14f}, 0.045f, kWhite, 0.9f);
  return cv.toImage();
}

// ---- pop bumper cap: a star on clear plastic, drawn over the lit cap ----
Image paintBumperCap() {
  constexpr int N = 128;
  Canvas cv(N, N);
  std::vector<P2> star;
  // Ten corners, 36 degrees apart from the top, alternate between the outer and the inner radius
  // to form a five-pointed star.
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? 0.62f : 0.26f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Maps pixel centres to -1..1 with y upwards: column 0 gives 0.5 / 64 - 1 = -0.992.
      const P2 p{(static_cast<float>(x) + 0.5f) / (N / 2) - 1, 1 - (static_cast<float>(y) + 0.5f) / (N / 2)};
      const float px1 = 2.0f / N;  // one pixel in these units
      // Negative only between the radii 0.8 and 0.92.
      const float ringD = std::max(0.8f - len(p), len(p) - 0.92f);
      // Turns a distance into coverage over a one-pixel ramp: 1 from half a pixel inside, 0.5 on
      // the boundary, 0 from half a pixel outside. The star uses the same ramp.
      const float ring = clamp01(0.5f - ringD / px1);
      const float starD = sdPolygon(p, star);
      const float fillA = clamp01(0.5f - starD / px1);
      // The absolute value makes a band of 0.03 on both sides of the star's edge, its dark
      // outline.
      const float edge = clamp01(0.5f - (std::fabs(starD) - 0.03f) / px1);
      Col c = mix(kYellow, kDark, edge);
      // Pixels outside the star and ring get alpha 0, so the lit cap shows through there.
      float a = std::max(fillA, edge) * 0.95f;
      if (ring > 0) {
        c = mix(c, kWhite, ring);
        a = std::max(a, ring * 0.9f);
      }
      float* o = cv.at(x, y);
      o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = a;
    }
  return cv.toImage();
}

// ---- lamp inserts: grey, so the renderer's colour tint gives their colour ----
constexpr int kInsert = 128;

// sdf gives the outline and lit only the brightness. The on and off sprites of a shape thus have
// identical alpha and can be swapped without the edge moving.
template <class Sdf>
Image paintInsert(Sdf sdf, bool lit) {
  Canvas cv(kInsert, kInsert);
  for (int y = 0; y < kInsert; ++y)
    for (int x = 0; x < kInsert; ++x) {
      const P2 p{(static_cast<float>(x) + 0.5f) / (kInsert / 2) - 1, 1 - (static_cast<float>(y) + 0.5f) / (kInsert / 2)};
      const float d = sdf(p);                      // units of half the sprite
      // One unit is 64 pixels here, so d is scaled to pixels before the one-pixel edge ramp.
      const float cover = clamp01(0.5f - d * kInsert / 2);
      const float depth = clamp01(-d / 0.35f);     // 0 at the edge, 1 deep inside
      const float shine = std::exp(-((p.x + 0.3f) * (p.x + 0.3f) + (p.y - 0.35f) * (p.y - 0.35f)) / 0.05f);
      // A lit insert goes from 0.72 at the rim to 1.0 inside, an unlit one from 0.2 to 0.34. The
      // highlight can lift the lit value to 1.25, hence the clamp when it is stored.
      float v = lit ? 0.72f + 0.28f * depth : 0.2f + 0.14f * depth;
      v += shine * (lit ? 0.25f : 0.35f);
      float* px = cv.at(x, y);
      px[0] = px[1] = px[2] = clamp01(v);
      px[3] = cover;
    }
  return cv.toImage();
}
// The remaining 0.06 is a margin of nearly four pixels, which keeps the smoothed edge off the
// sprite's border.
float insertRound(P2 p) { return len(p) - 0.94f; }
float insertArrow(P2 p) {
  // Built once, because the function runs for every pixel of the sprite.
  static const std::vector<P2> shape = arrowShape({0, 0}, 1.8f);
  // Subtracting 0.04 grows the arrow a little and softens its corners.
  return sdPolygon(p, shape) - 0.04f;
}
// Wrappers without arguments, in the form the catalogue's entries take.
Image paintRoundOn() { return paintInsert(insertRound, true); }
Image paintRoundOff() { return paintInsert(insertRound, false); }
Image paintArrowOn() { return paintInsert(insertArrow, true); }
Image paintArrowOff() { return paintInsert(insertArrow, false); }

// A soft white halo drawn additively over a lit lamp.
Image paintGlow() {
  Canvas cv(kInsert, kInsert);
  for (int y = 0; y < kInsert; ++y)
    for (int x = 0; x < kInsert; ++x) {
      const P2 p{(static_cast<float>(x) + 0.5f) / (kInsert / 2) - 1, 1 - (static_cast<float>(y) + 0.5f) / (kInsert / 2)};
      // 1 in the centre and 0 from the inscribed circle outwards, so the corners stay empty.
      const float r = clamp01(1 - len(p));
      float* px = cv.at(x, y);
      px[0] = px[1] = px[2] = 1;
      // Only alpha falls off, the colour stays white. Halfway out it is 0.25 * 0.7 = 0.175, which
      // gives a bright core and a faint skirt.
      px[3] = r * r * (0.4f + 0.6f * r);
    }
  return cv.toImage();
}

// ---- slingshot plastic: the cover over a left slingshot (mirror it for the right) ----
// The sprite spans the slingshot's bounding box; the triangle's corners are
// the top post (left, top), the lower left post and the right post (bottom).
Image paintSlingPlastic() {
  constexpr int W = 128, H = 192;
  Canvas cv(W, H);
  const std::vector<P2> tri{{0.06f, 0.96f}, {0.06f, 0.37f}, {0.95f, 0.04f}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Both axes run from 0 to 1 with the origin at the lower left, whatever the image's
      // proportions.
      const P2 p{(static_cast<float>(x) + 0.5f) / W, 1 - (static_cast<float>(y) + 0.5f) / H};
      const float d = sdPolygon(p, tri) * W;  // pixels, negative inside
      const float cover = clamp01(0.5f - d);
      // Dark from the edge to 5 pixels inside, yellow from 7 pixels inward, blended between.
      const float rim = smoothstep(-7.0f, -5.0f, d);
      Col c = mix(kYellow, kDark, rim);
      // |sin(2.5 a)| repeats every 72 degrees, giving five lobes with a radius from 0.05 to 0.11.
      const float star = std::fabs(std::sin(std::atan2(p.y - 0.45f, p.x - 0.3f) * 2.5f)) * 0.06f + 0.05f;
      if (len(p - P2{0.3f, 0.45f}) < star) c = kRed;
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = cover * 0.95f;
    }
  return cv.toImage();
}

// ---- cabinet materials ----
Image paintWood() {
  constexpr int N = 512;
  Canvas cv(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Four planks of 128 pixels. The index shifts the noise, the grain's phase and the tone, so
      // neighbouring planks do not look alike.
      const int plank = x / 128;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Grain runs along the plank (down the image) and wanders a little.
      const float warp = fbm(fx * 0.01f, fy * 0.004f + static_cast<float>(plank) * 13, 31) * 28;
      const float grain = 0.5f + 0.5f * std::sin((fx + warp) * 0.45f + static_cast<float>(plank) * 2.1f);
      const float fine = fbm(fx * 0.3f, fy * 0.02f, 37);
      // Brightness factor per plank, from 0.85 to 1.15.
      const float tone = 0.85f + 0.3f * hash01(plank, 0, 41);
      Col c = mix(Col{0.3f, 0.16f, 0.07f}, Col{0.55f, 0.32f, 0.15f}, clamp01(0.35f * grain + 0.65f * fine)) * tone;
      if (x % 128 < 2) c = c * 0.55f;  // plank joint
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
    }
  return cv.toImage();
}

// Wood for rails and cabinet boards: the grain runs along the image (u) with
// no plank joints, and the left and right edges meet, so a long rail shows
// one continuous board.
Image paintWoodRail() {
  constexpr int W = 512, H = 128;
  Canvas cv(W, H);
  const auto grainAt = [](float fx, float fy) {
    // Low frequencies in x and higher ones in y stretch the pattern along the rail.
    const float warp = fbm(fx * 0.004f, fy * 0.01f, 61) * 30;
    const float grain = 0.5f + 0.5f * std::sin((fy + warp) * 0.5f);
    const float fine = fbm(fx * 0.02f, fy * 0.3f, 67);
    return clamp01(0.35f * grain + 0.65f * fine);
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float t = fx / W;  // blend towards the copy one period to the left: the edges meet
      // Column 0 is purely grainAt(0, y). Towards x = 512 the weight moves to grainAt(x - 512, y),
      // which arrives at that same value, so the last column runs on into the first.
      const float g = grainAt(fx, fy) * (1 - t) + grainAt(fx - W, fy) * t;
      const Col c = mix(Col{0.3f, 0.16f, 0.07f}, Col{0.55f, 0.32f, 0.15f}, g) * 0.95f;
      float* px = cv.at(x, y);
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
    }
  return cv.toImage();
}

Image paintMetal() {
  constexpr int N = 256;
  Canvas cv(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Brushed along x: streaks long in x, thin in y; tiles seamlessly at 256.
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float streak = valueNoise(fx * 0.02f, fy * 0.9f, 51) * 0.6f + valueNoise(fx * 0.06f, fy * 2.1f, 53) * 0.4f;
      // Noise of 0..1 is centred first, so the grey stays between 0.52 and 0.80.
      const float v = 0.66f + 0.14f * (streak - 0.5f) * 2;
      float* px = cv.at(x, y);
      px[0] = v * 0.98f, px[1] = v * 0.99f, px[2] = v, px[3] = 1;
    }
  // Fold the edges together so the texture repeats without a seam.
  Canvas out = cv;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float t = static_cast<float>(x) / N;
      const float* a = cv.at(x, y);
      // The second sample lies half an image away in both directions and wraps round. It is read
      // from cv while results go to out, since each source pixel is used twice and must not be
      // changed in between.
      const float* b = cv.at((x + N / 2) % N, (y + N / 2) % N);
      const float wgt = std::fabs(t - 0.5f) * 2;  // 1 at the edges: take the shifted copy there
      const float ty = static_cast<float>(y) / N;
      const float w2 = std::max(wgt, std::fabs(ty - 0.5f) * 2);
      float* o = out.at(x, y);
      // In the centre only a counts; on the border a and b weigh half each. Alpha keeps the value
      // copied from cv.
      for (int k = 0; k < 3; ++k) o[k] = a[k] * (1 - w2 * 0.5f) + b[k] * (w2 * 0.5f);
    }
  return out.toImage();
}

// Callback for stb_image_write. context must be the std::string passed in by encodePng().
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// Each row holds name, x, z, arrow flag, colour and optionally a radius; rows without the last
// value use Insert's default. The list is built on the first call, and the returned reference
// stays valid afterwards.
const std::vector<Insert>& cometInserts() {
  static const std::vector<Insert> inserts = {
      {"Lamp_ShootAgain", kXc, -3.6f, false, 1.0f, 0.2f, 0.15f},
      {"Lamp_BallSaver", kXc, -3.05f, false, 0.25f, 0.55f, 1.0f},
      {"Lamp_ExtraBall", kXc, -2.52f, false, 1.0f, 0.55f, 0.1f},
      {"Lamp_x2", kXc - 0.9f, -1.6f, false, 1.0f, 0.85f, 0.2f},
      {"Lamp_x4", kXc - 0.45f, -1.6f, false, 1.0f, 0.85f, 0.2f},
      {"Lamp_x6", kXc, -1.6f, false, 1.0f, 0.85f, 0.2f},
      {"Lamp_x8", kXc + 0.45f, -1.6f, false, 1.0f, 0.85f, 0.2f},
      {"Lamp_x10", kXc + 0.9f, -1.6f, false, 1.0f, 0.85f, 0.2f},
      {"Lamp_Arrow_Centre_1", kXc, -0.85f, true, 0.2f, 0.9f, 1.0f},
      {"Lamp_Arrow_Centre_2", kXc, 0.38f, true, 0.2f, 0.9f, 1.0f},
      {"Lamp_Arrow_Left", -2.31f, 0.5f, true, 1.0f, 0.3f, 0.9f},
      {"Lamp_Arrow_Right", 1.95f, 0.5f, true, 1.0f, 0.3f, 0.9f},
      {"Lamp_Kicker", -1.6f, 0.75f, false, 0.9f, 0.3f, 1.0f},
      {"Lamp_TopLane_1", kXc - 0.6f, 4.74f, false, 0.3f, 1.0f, 0.4f, 0.1f},
      {"Lamp_TopLane_2", kXc, 4.74f, false, 0.3f, 1.0f, 0.4f, 0.1f},
      {"Lamp_TopLane_3", kXc + 0.6f, 4.74f, false, 0.3f, 1.0f, 0.4f, 0.1f},
      {"Lamp_Outlane_Left", -2.415f, -2.7f, false, 1.0f, 0.25f, 0.2f, 0.1f},
      {"Lamp_Inlane_Left", -2.02f, -2.7f, false, 0.2f, 0.9f, 1.0f, 0.1f},
      {"Lamp_Inlane_Right", 1.6f, -2.7f, false, 0.2f, 0.9f, 1.0f, 0.1f},
      {"Lamp_Outlane_Right", 1.97f, -2.7f, false, 1.0f, 0.25f, 0.2f, 0.1f},
      {"Lamp_Drop_1", 0.90f, 1.40f, false, 1.0f, 0.75f, 0.15f, 0.1f},
      {"Lamp_Drop_2", 1.20f, 1.29f, false, 1.0f, 0.75f, 0.15f, 0.1f},
      {"Lamp_Drop_3", 1.50f, 1.18f, false, 1.0f, 0.75f, 0.15f, 0.1f},
      {"Lamp_Standup_Left", -0.75f, 1.45f, false, 0.3f, 1.0f, 0.5f, 0.1f},
      {"Lamp_Standup_Right", 0.33f, 1.45f, false, 0.3f, 1.0f, 0.5f, 0.1f},
      {"Lamp_Hole_1", -0.53f, 3.62f, false, 1.0f, 0.8f, 0.2f, 0.1f},
      {"Lamp_Hole_2", 0.11f, 3.62f, false, 1.0f, 0.8f, 0.2f, 0.1f},
      {"Lamp_Skill", 0.99f, 4.74f, false, 0.3f, 1.0f, 0.4f, 0.1f},
      {"Lamp_Kickback", -2.42f, -1.88f, false, 1.0f, 0.25f, 0.2f, 0.1f},
  };
  return inserts;
}

const std::vector<TextureDef>& catalogue() {
  static const std::vector<TextureDef> defs = {
      {"comet_playfield.png", paintPlayfield},       {"insert_round_on.png", paintRoundOn}, {"insert_round_off.png", paintRoundOff},
      {"insert_arrow_on.png", paintArrowOn},   {"insert_arrow_off.png", paintArrowOff}, {"lamp_glow.png", paintGlow},
      {"wood.png", paintWood},                 {"metal.png", paintMetal},             {"sling_plastic.png", paintSlingPlastic},
      {"comet_apron.png", paintApron},         {"bumper_cap.png", paintBumperCap},    {"wood_rail.png", paintWoodRail},
      {"icon.png", paintIcon},
  };
  // Appends the nebula textures to those above. The lambda can read defs without a capture because
  // it is static, and defs must be declared first. begin() and end() come from two separate calls,
  // so nebulaTextures() has to return the same container both times.
  static const std::vector<TextureDef> all = [] {
    std::vector<TextureDef> v = defs;
    v.insert(v.end(), nebulaTextures().begin(), nebulaTextures().end());
    return v;
  }();
  return all;
}

// Expects tightly packed 8-bit RGBA, as the row stride is width * 4. If the encoder fails before
// delivering bytes, the returned string is empty.
std::string encodePng(const Image& image) {
  std::string out;
  stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  return out;
}

}  // namespace pl::textures
