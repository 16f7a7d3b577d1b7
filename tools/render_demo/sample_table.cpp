/*
 * Builds a complete pinball table in code and animates it as a function of time. The constructor
 * creates meshes, textures and materials through the renderer and fills one draw list with the
 * camera, draws, lights, sprites, a trail and a dot display; update then changes only the ball,
 * its trail and the lamps in that list. It finds them through stored indices, so entries must not
 * be removed or reordered after construction. Positions are written in flat table coordinates, x
 * across, y up and z towards the far end, and table_ tilts them into the world.
 */
#include "sample_table.h"

#include <algorithm>
#include <cmath>

namespace pl::tools {

using namespace pl::render;

namespace {

// Twice these two values are the 5.2 and 10.6 that playfieldArt writes out as literals, so a
// change here has to be made there too.
constexpr float kHalfWidth = 2.6f;   // playfield half width, scene units
constexpr float kHalfLength = 5.3f;  // playfield half length
constexpr float kBallRadius = 0.135f;

}  // namespace

// Playfield art: deep blue at the top fading to green at the flippers,
// light rings where the inserts sit, lane stripes and a starburst.
Image playfieldArt() {
  Image img;
  img.width = 512;
  img.height = 1024;
  img.pixels.resize(static_cast<size_t>(img.width * img.height * 4));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
      // Image rows run from the top while v grows towards the far end, hence the flip.
      float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);  // 1 at the far end
      Vec3 deep{0.015f, 0.04f, 0.22f}, green{0.02f, 0.16f, 0.09f};
      Vec3 c = lerp(green, deep, v);
      // Starburst rays from the centre of the bumper area.
      float dx = (u - 0.5f) * 5.2f, dz = (v - 0.74f) * 10.6f;
      float ang = std::atan2(dz, dx);
      // The absolute cosine of eight times the angle peaks 16 times around the circle. The power
      // of 24 narrows the peaks into rays, since even 0.9 drops to about 0.08, and the last factor
      // fades them out 3.5 units from the centre.
      float ray = std::pow(std::fabs(std::cos(ang * 8)), 24.0f) * clamp01(1 - std::sqrt(dx * dx + dz * dz) / 3.5f);
      c = lerp(c, Vec3{0.2f, 0.3f, 0.7f}, ray * 0.5f);
      // Lane stripes in the lower third.
      float lane = std::fabs(std::fmod(u * 5.2f + 100.0f, 1.3f) - 0.65f);
      // The pattern repeats every 1.3 units and each stripe is 0.05 wide. Adding 100 shifts it, as
      // 100 leaves 1.2 modulo 1.3, so the stripes fall at u × 5.2 = 0.75, 2.05, 3.35 and 4.65.
      if (v < 0.45f && v > 0.2f && lane < 0.025f) c = {0.95f, 0.8f, 0.2f};
      // Big yellow arc above the flippers.
      float arc = std::fabs(std::sqrt(dx * dx + (v - 0.25f) * 10.6f * (v - 0.25f) * 10.6f) - 1.9f);
      // The circle has radius 1.9 around v = 0.25; the second test keeps only its far half.
      if (arc < 0.05f && v > 0.25f) c = {0.95f, 0.75f, 0.15f};
      // Checker border near the walls.
      if (u < 0.035f || u > 0.965f) c = ((y / 16) % 2) ? Vec3{0.9f, 0.9f, 0.85f} : Vec3{0.05f, 0.05f, 0.08f};
      uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
      // Colours above are linear; the power of 1 / 2.2 encodes them for an 8-bit texture. A value
      // of 0.2 becomes about 0.48 and is stored as 123.
      auto toByte = [](float f) { return static_cast<uint8_t>(std::lround(std::pow(clamp01(f), 1 / 2.2f) * 255)); };
      p[0] = toByte(c.x);
      p[1] = toByte(c.y);
      p[2] = toByte(c.z);
      p[3] = 255;
    }
  return img;
}

// Soft round halo for lamp glows on the playfield.
Image haloImage() {
  Image img;
  img.width = img.height = 64;
  img.pixels.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // Squared falloff: 1 in the middle, 0.25 halfway out and 0 from the inscribed circle on, so
      // the square edge of the sprite never shows.
      float a = clamp01(1 - r) * clamp01(1 - r);
      uint8_t* p = &img.pixels[static_cast<size_t>((y * 64 + x) * 4)];
      // Plain white, so the colour comes from the sprite that uses the texture; only alpha carries
      // the shape.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  return img;
}

namespace {

// Flipper outline (pivot at the origin, pointing along +X) in the XZ plane.
std::vector<Vec2> flipperOutline(float length, float r0, float r1) {
  // Two half circles of 11 points each: the first turns from 90° to 270° around the pivot, the
  // second from -90° to 90° around the tip. The polygon edges that join them form the long sides.
  std::vector<Vec2> p;
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * 0.5f + kPi * static_cast<float>(i) / 10;
    p.push_back({std::cos(a) * r0, std::sin(a) * r0});
  }
  for (int i = 0; i <= 10; ++i) {
    float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 10;
    p.push_back({length + std::cos(a) * r1, std::sin(a) * r1});
  }
  return p;
}

// Vertical prism over a polygon given in the table's XZ plane.
MeshData prism(const std::vector<Vec2>& xz, float height) {
  std::vector<Vec2> section;
  // Sweeping straight up puts section x on +X and section y on −Z.
  for (Vec2 p : xz) section.push_back({p.x, -p.y});
  const Vec3 path[2] = {{0, 0, 0}, {0, height, 0}};
  return primitives::extrude(path, CrossSection::polygon(section, true), Vec3::up(), true);
}

Material makeMaterial(Color base, float metallic, float roughness, Color emission = Color::black()) {
  Material m;
  m.baseColor = base;
  m.metallic = metallic;
  m.roughness = roughness;
  m.emission = emission;
  return m;
}

}  // namespace

// Stores a copy on the heap and returns a raw pointer that this object owns. The pointer stays
// valid when materials_ grows, because only the unique_ptrs move. Each call makes a separate
// material, so changing one lamp's emission leaves the others alone.
Material* SampleTable::material(const Material& m) {
  materials_.push_back(std::make_unique<Material>(m));
  return materials_.back().get();
}

// Takes a transform in table coordinates and applies the tilt here, so table_ must be set before
// the first call. Items are appended, so the list size before a call is the index of the new item.
void SampleTable::draw(MeshId mesh, Material* mat, const Mat4& local, bool castShadows) {
  DrawItem d;
  d.mesh = mesh;
  d.material = mat;
  d.world = table_ * local;
  d.castShadows = castShadows;
  list_.draws.push_back(d);
}

SampleTable::SampleTable(Renderer& r, int width, int height, const SampleOptions& o) {
  // Set first, because every draw, light and sprite position below is multiplied by this tilt.
  table_ = Mat4::trs({0, 0, 0}, Quat::euler(-6.5f, 0, 0), Vec3::one());
  materials_.reserve(512);

  // CameraView at the player's end, looking up the table.
  CameraView cam;
  cam.position = {0, 5.6f, -9.6f};
  cam.rotation = Quat::lookRotation(Vec3{0, 0, 0.4f} - cam.position);
  cam.fieldOfView = 46;
  cam.nearClip = 0.5f;
  cam.farClip = 60;
  cam.clearColor = {0.01f, 0.01f, 0.015f, 1};
  if (height > width) {  // portrait: step back so the whole table fits
    cam.fieldOfView = 62;
    cam.position = {0, 10.5f, -12.0f};
    cam.rotation = Quat::lookRotation(Vec3{0, 0, 0.8f} - cam.position);
  }
  list_.cameras.push_back(cam);

  Environment& env = list_.environment;
  env.ambient = {0.03f, 0.035f, 0.05f, 1};
  env.skyColor = {0.9f, 0.85f, 0.8f, 1};
  env.horizonColor = {0.12f, 0.1f, 0.09f, 1};
  env.groundColor = {0.03f, 0.08f, 0.12f, 1};
  env.bloomThreshold = 1.0f;
  env.bloomIntensity = 1.0f;
  env.exposure = 1.0f;

  // Meshes.
  const MeshId tile = r.createMesh(primitives::box({1, 1, 1}));
  const MeshId field = r.createMesh(primitives::plane({1, 1}));
  const MeshId ball = r.createMesh(primitives::sphere(kBallRadius, 48, 24));
  const MeshId post = r.createMesh(primitives::cylinder(0.05f, 0.38f, 20));
  const MeshId rubber = r.createMesh(primitives::cylinder(0.095f, 0.07f, 24));
  const MeshId insert = r.createMesh(primitives::cylinder(0.16f, 0.02f, 32));
  const MeshId bumperBase = r.createMesh(primitives::cylinder(0.34f, 0.08f, 32));
  const MeshId bumperBody = r.createMesh(primitives::cylinder(0.25f, 0.3f, 32));
  const MeshId bumperCap = r.createMesh(primitives::cylinder(0.31f, 0.07f, 32));
  const MeshId flipper = r.createMesh(prism(flipperOutline(0.85f, 0.13f, 0.06f), 0.16f));
  // Same length as the flipper but with both radii 0.015 larger, so the band stands out evenly
  // around it.
  const MeshId flipperRubber = r.createMesh(prism(flipperOutline(0.85f, 0.145f, 0.075f), 0.06f));
  const MeshId sling = r.createMesh(prism({{0, 0}, {0.55f, -0.9f}, {0, -1.25f}}, 0.32f));
  const MeshId capsuleMesh = r.createMesh(primitives::capsule(0.07f, 0.6f, 16, 8));
  const MeshId wedgeMesh = r.createMesh(primitives::wedge({0.7f, 0.25f, 0.6f}));
  std::vector<Vec3> arc;
  for (int i = 0; i <= 40; ++i) {
    float a = kPi * static_cast<float>(i) / 40;
    // Half an ellipse from one side to the other: i = 0 gives x = -2.52, z = 2.7, i = 20 gives x =
    // 0, z = 5.25, and i = 40 gives x = 2.52, z = 2.7.
    arc.push_back({-std::cos(a) * (kHalfWidth - 0.08f), 0, 2.7f + std::sin(a) * 2.55f});
  }
  const Vec2 wallSection[] = {{-0.06f, 0}, {0.06f, 0}, {0.06f, 0.5f}, {-0.06f, 0.5f}};
  const MeshId arcWall = r.createMesh(primitives::extrude(arc, CrossSection::polygon(wallSection, true)));
  std::vector<Vec3> arcRail = arc;
  // Reuses the wall's outline, raised to run just above its 0.5 high top.
  for (Vec3& p : arcRail) p.y = 0.56f;
  const MeshId arcRailMesh = r.createMesh(primitives::rail(arcRail, 0.035f, 10));
  std::vector<Vec3> rampPath, leftRail, rightRail;
  for (int i = 0; i <= 30; ++i) {
    float t = static_cast<float>(i) / 30;
    Vec3 p{-1.7f + 0.9f * std::sin(t * 2.2f), 0.05f + 0.9f * std::sin(t * kPi * 0.5f), -0.6f + 4.6f * t};
    rampPath.push_back(p);
  }
  for (size_t i = 0; i < rampPath.size(); ++i) {
    // The direction comes from the neighbours on both sides. At the two ends the index is clamped,
    // so the point itself stands in for the missing neighbour and the difference is not zero.
    Vec3 t = (rampPath[std::min(i + 1, rampPath.size() - 1)] - rampPath[i == 0 ? 0 : i - 1]).normalized();
    // Horizontal and square to the path, so the two rails stay level with each other and 0.34
    // apart.
    Vec3 side = cross(Vec3::up(), t).normalized();
    leftRail.push_back(rampPath[i] - side * 0.17f + Vec3{0, 0.06f, 0});
    rightRail.push_back(rampPath[i] + side * 0.17f + Vec3{0, 0.06f, 0});
  }
  const MeshId railL = r.createMesh(primitives::rail(leftRail, 0.022f, 8));
  const MeshId railR = r.createMesh(primitives::rail(rightRail, 0.022f, 8));
  std::vector<Vec3> plasticPath;
  for (int i = 0; i <= 24; ++i) {
    float t = static_cast<float>(i) / 24;
    // The height grows with t², so the ramp leaves the playfield almost flat: 0.02 at the start,
    // about 0.16 halfway and 0.57 at the end.
    plasticPath.push_back({1.55f - 0.3f * t, 0.02f + 0.55f * t * t, 0.2f + 3.6f * t});
  }
  const MeshId plasticRamp = r.createMesh(primitives::rampStrip(plasticPath, 0.46f, 0.03f, 0.16f));

  // Materials.
  Material fieldBase = makeMaterial({1, 1, 1, 1}, 0, 0.32f);
  fieldBase.baseTexture = r.createTexture(playfieldArt());
  fieldBase.reflection = 0.6f;
  Material* wood = material(makeMaterial({0.22f, 0.06f, 0.03f, 1}, 0, 0.35f));
  Material* chrome = material(makeMaterial({0.92f, 0.92f, 0.95f, 1}, 1, 0.1f));
  Material* steel = material(makeMaterial({0.8f, 0.8f, 0.82f, 1}, 1, 0.22f));
  Material* whitePlastic = material(makeMaterial({0.85f, 0.85f, 0.82f, 1}, 0, 0.25f));
  Material* redRubber = material(makeMaterial({0.55f, 0.04f, 0.03f, 1}, 0, 0.6f));
  Material* blackRubber = material(makeMaterial({0.03f, 0.03f, 0.03f, 1}, 0, 0.7f));
  Material* yellowPlastic = material(makeMaterial({0.9f, 0.65f, 0.08f, 1}, 0, 0.3f));
  Material* blueRamp = material(makeMaterial({0.2f, 0.45f, 0.95f, 0.55f}, 0, 0.1f));
  blueRamp->blend = BlendMode::Alpha;
  blueRamp->doubleSided = true;

  // Playfield in 4 × 8 tiles: each tile is culled and lit on its own and
  // shows its part of the art through its material's UV scale and offset.
  const int tx = 4, tz = 8;
  for (int i = 0; i < tx; ++i)
    for (int j = 0; j < tz; ++j) {
      Material* m = material(fieldBase);
      m->textureScale = {1.0f / tx, 1.0f / tz};
      // Tile (0, 0) shows the art from (0, 0) and tile (3, 7) from (0.75, 0.875). These offsets
      // must follow the same i and j as the centre below, or the picture comes apart at the seams.
      m->textureOffset = {static_cast<float>(i) / tx, static_cast<float>(j) / tz};
      float w = 2 * kHalfWidth / tx, l = 2 * kHalfLength / tz;
      Vec3 c{-kHalfWidth + w * (static_cast<float>(i) + 0.5f), 0, -kHalfLength + l * (static_cast<float>(j) + 0.5f)};
      draw(field, m, Mat4::trs(c, Quat::identity(), {w, 1, l}), false);
    }

  // Cabinet walls and apron.
  draw(tile, wood, Mat4::trs({-kHalfWidth - 0.12f, 0.25f, 0}, {}, {0.24f, 0.7f, 2 * kHalfLength + 0.24f}));
  draw(tile, wood, Mat4::trs({kHalfWidth + 0.12f, 0.25f, 0}, {}, {0.24f, 0.7f, 2 * kHalfLength + 0.24f}));
  draw(tile, wood, Mat4::trs({0, 0.25f, kHalfLength + 0.12f}, {}, {2 * kHalfWidth + 0.48f, 0.7f, 0.24f}));
  draw(tile, steel, Mat4::trs({0, 0.12f, -kHalfLength + 0.25f}, {}, {2 * kHalfWidth, 0.24f, 0.5f}));
  // The wall and rail points are already table coordinates, so they need no placement of their
  // own.
  draw(arcWall, whitePlastic, Mat4::identity());
  draw(arcRailMesh, chrome, Mat4::identity());
  draw(tile, whitePlastic, Mat4::trs({2.15f, 0.2f, -1.2f}, {}, {0.08f, 0.4f, 6.4f}));  // plunger lane wall

  // Flippers and slingshots.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 pivot{side * 0.98f, 0, -4.05f};
    // The outline points along +X. The left flipper turns by 28° and the right one by 152°, which
    // makes it point along -X with the same droop.
    Quat rot = Quat::euler(0, side < 0 ? 28.0f : 180.0f - 28.0f, 0);
    draw(flipper, whitePlastic, Mat4::trs(pivot, rot, Vec3::one()));
    draw(flipperRubber, redRubber, Mat4::trs(pivot + Vec3{0, 0.05f, 0}, rot, Vec3::one()));
    draw(post, chrome, Mat4::trs(pivot + Vec3{0, 0.19f, 0}, {}, {0.8f, 1.0f, 0.8f}));
    // The right slingshot is the left one with x scaled by -1, so both have their tip towards the
    // middle.
    Mat4 slingM = side < 0 ? Mat4::trs({-1.55f, 0, -1.85f}, {}, Vec3::one())
                           : Mat4::trs({1.55f, 0, -1.85f}, {}, {-1, 1, 1});
    draw(sling, whitePlastic, slingM);
    // Inlane guides.
    draw(capsuleMesh, steel, Mat4::trs({side * 1.75f, 0.12f, -3.1f}, Quat::euler(90, side * 33.0f, 0), Vec3::one()));
  }
  // Wedges at the top lanes.
  for (int i = 0; i < 3; ++i)
    draw(wedgeMesh, yellowPlastic, Mat4::trs({-0.9f + 0.9f * static_cast<float>(i), 0.12f, 4.55f}, {}, Vec3::one()));

  // Posts with rubber rings.
  std::vector<Vec3> posts = {{-1.55f, 0, -0.6f}, {-0.95f, 0, -3.05f}, {1.55f, 0, -0.6f}, {0.95f, 0, -3.05f},
                             {-1.0f, 0, 4.2f},   {0.0f, 0, 4.2f},     {1.0f, 0, 4.2f},   {-2.2f, 0, 1.4f},
                             {1.9f, 0, 1.9f},    {-0.7f, 0, 0.8f},    {0.7f, 0, 0.8f}};
  for (int i = 0; i < o.extraPosts; ++i) {
    // A turn of 2.399 radians, about 137°, per post keeps neighbours from lining up in spokes, and
    // the square root spreads them evenly over the area. The fraction stays below 1, so rr stays
    // under 2.4.
    float a = static_cast<float>(i) * 2.399f, rr = 0.5f + 1.9f * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(o.extraPosts + 1));
    posts.push_back({std::cos(a) * rr * 0.9f, 0, 0.5f + std::sin(a) * rr * 1.6f});
  }
  // Adds two draw items per post, which the filling loop near the end relies on.
  auto addPost = [&](Vec3 p) {
    draw(post, chrome, Mat4::trs(p + Vec3{0, 0.19f, 0}, {}, Vec3::one()));
    draw(rubber, blackRubber, Mat4::trs(p + Vec3{0, 0.16f, 0}, {}, Vec3::one()));
  };
  for (Vec3 p : posts) addPost(p);

  // Pop bumpers with glowing caps and their own lights.
  const Vec3 bumpers[] = {{-0.75f, 0, 2.6f}, {0.75f, 0, 2.6f}, {0, 0, 1.75f}};
  for (Vec3 b : bumpers) {
    draw(bumperBase, blackRubber, Mat4::trs(b + Vec3{0, 0.04f, 0}, {}, Vec3::one()));
    draw(bumperBody, whitePlastic, Mat4::trs(b + Vec3{0, 0.23f, 0}, {}, Vec3::one()));
    Material* cap = material(makeMaterial({0.9f, 0.15f, 0.1f, 1}, 0, 0.2f, {2.4f, 0.35f, 0.2f, 1}));
    draw(bumperCap, cap, Mat4::trs(b + Vec3{0, 0.41f, 0}, {}, Vec3::one()));
    LightSource l;
    l.type = LightType::Point;
    // Lights do not pass through draw, so the tilt has to be applied by hand.
    l.position = table_.transformPoint(b + Vec3{0, 0.6f, 0});
    l.color = {1, 0.45f, 0.3f, 1};
    l.intensity = 1.6f;
    l.range = 1.6f;
    list_.lights.push_back(l);
  }

  // Ramps.
  draw(railL, chrome, Mat4::identity());
  draw(railR, chrome, Mat4::identity());
  // The translucent ramp casts no shadow.
  draw(plasticRamp, blueRamp, Mat4::identity(), false);

  // Lamp inserts: rows and arcs of coloured discs, about half lit.
  const Color palette[] = {{1, 0.12f, 0.08f, 1}, {1, 0.75f, 0.1f, 1}, {0.15f, 1, 0.25f, 1},
                           {0.2f, 0.45f, 1, 1},  {1, 0.45f, 0.05f, 1}, {1, 1, 1, 1}};
  const TextureId halo = r.createTexture(haloImage(), false);
  std::vector<Vec3> lampPos;
  for (int i = 0; i < 5; ++i) lampPos.push_back({-0.8f + 0.4f * static_cast<float>(i), 0, -1.9f});
  for (int i = 0; i < 7; ++i) {
    float a = kPi * (0.15f + 0.7f * static_cast<float>(i) / 6);
    lampPos.push_back({-std::cos(a) * 1.25f, 0, -0.15f + std::sin(a) * 0.55f});
  }
  for (int i = 0; i < 3; ++i) lampPos.push_back({-0.9f + 0.9f * static_cast<float>(i), 0, 3.7f});
  for (int i = 0; i < 4; ++i) lampPos.push_back({-2.05f, 0, -1.2f + 0.45f * static_cast<float>(i)});
  for (int i = 0; i < 4; ++i) lampPos.push_back({1.75f, 0, -2.2f + 0.45f * static_cast<float>(i)});
  lampPos.push_back({0, 0, -3.3f});
  lampPos.push_back({-0.5f, 0, 0.9f});
  lampPos.push_back({0.5f, 0, 0.9f});
  // The fixed positions above number 26; further lamps follow a spiral until the requested count
  // is reached.
  for (int i = 0; static_cast<int>(lampPos.size()) < o.lamps; ++i) {
    float a = static_cast<float>(i) * 2.399f;
    lampPos.push_back({std::cos(a) * 1.6f, 0, 1.0f + std::sin(a) * 2.6f});
  }
  // Cuts the list when fewer than 26 lamps are wanted. A negative count is treated as 0.
  lampPos.resize(static_cast<size_t>(std::max(0, o.lamps)));
  for (size_t i = 0; i < lampPos.size(); ++i) {
    Color c = palette[i % 6];
    // Over any 11 consecutive lamps, i × 7 modulo 11 takes each value once, so 6 of them are lit
    // without a visible pattern: 0, 2, 5, 7, 8 and 10 in the first run.
    bool lit = (i * 7 % 11) < 6;
    Material* m = material(makeMaterial(c * 0.35f + Color{0, 0, 0, 0.65f}, 0, 0.15f));
    draw(insert, m, Mat4::trs(lampPos[i] + Vec3{0, 0.002f, 0}, {}, Vec3::one()), false);
    // An index of -1 means no light or sprite, and update skips those. The phase step of 0.37 s
    // keeps the lamps from blinking together.
    Lamp lamp{m, c, -1, -1, lit, static_cast<float>(i) * 0.37f};
    // Only lit lamps with an even index get a real light, which keeps the light count down: among
    // the first 11 they are 0, 2, 8 and 10.
    if (lit && i % 2 == 0) {
      LightSource l;
      l.type = LightType::Point;
      l.position = table_.transformPoint(lampPos[i] + Vec3{0, 0.25f, 0});
      l.color = c;
      l.intensity = 1.2f;
      l.range = 1.1f;
      // Read before the push, so it is the index of the new light. An index stays valid when the
      // vector reallocates; a pointer would not.
      lamp.light = static_cast<int>(list_.lights.size());
      list_.lights.push_back(l);
    }
    SpriteItem s;
    s.texture = halo;
    // Turned by 90° to lie flat. At 0.015 it sits just above the insert, whose top is at 0.002 +
    // 0.01 = 0.012, so the two surfaces do not fight for depth.
    s.world = table_ * Mat4::trs(lampPos[i] + Vec3{0, 0.015f, 0}, Quat::euler(90, 0, 0), Vec3::one());
    s.size = {0.75f, 0.75f};
    s.blend = BlendMode::Additive;
    lamp.sprite = static_cast<int>(list_.sprites.size());
    list_.sprites.push_back(s);
    lamps_.push_back(lamp);
  }

  // The ball.
  ballDraw_ = static_cast<int>(list_.draws.size());
  draw(ball, chrome, Mat4::translation({0.55f, kBallRadius, -1.2f}));
  trail_.lifetime = 0.35f;
  trail_.startWidth = 0.2f;
  trail_.endWidth = 0.02f;
  trail_.startColor = {0.6f, 0.8f, 1.6f, 0.8f};
  trail_.endColor = {0.2f, 0.3f, 1.0f, 0};
  // The list keeps the address of trail_, and below that of dmd_, so it is valid only while this
  // object stays where it is.
  list_.trails.push_back({&trail_, 0, {}, BlendMode::Additive, 1});

  // Dot-matrix display above the far end of the table.
  dmd_.drawTextCentered(2, "PINLIGHT");
  dmd_.drawTextCentered(12, "1,250,000");
  dmd_.drawText(2, 24, "BALL 1", 0.6f);
  // Right-aligned: the text ends 2 dots before the edge of the 128 wide display.
  dmd_.drawText(128 - 2 - DotMatrix::textWidth("x2"), 24, "x2", 0.6f);
  DotDisplayItem dd;
  dd.matrix = &dmd_;
  dd.world = table_ * Mat4::trs({0, 1.25f, kHalfLength + 0.3f}, Quat::euler(-20, 0, 0), Vec3::one());
  dd.size = {3.2f, 0.8f};
  list_.dotDisplays.push_back(dd);
  draw(tile, blackRubber, Mat4::trs({0, 1.25f, kHalfLength + 0.42f}, Quat::euler(-20, 0, 0), {3.5f, 1.05f, 0.2f}));

  // Lights: the main light, and spot floods under the backbox and along the
  // sides; the first `shadowLights` of them cast shadows.
  LightSource sun;
  sun.type = LightType::Directional;
  sun.direction = Vec3{0.3f, -1, 0.55f}.normalized();
  sun.color = {1, 0.95f, 0.88f, 1};
  sun.intensity = 1.1f;
  sun.castShadows = o.shadowLights > 0;
  sun.shadowStrength = 0.85f;
  list_.lights.push_back(sun);
  const Vec3 spots[] = {{-2.2f, 4.2f, -3.5f}, {2.2f, 4.2f, -3.5f}, {0, 4.8f, 5.8f}};
  const Vec3 aims[] = {{0.6f, 0, 1.5f}, {-0.6f, 0, 1.5f}, {0, 0, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    LightSource l;
    l.type = LightType::Spot;
    l.position = table_.transformPoint(spots[i]);
    // Both points are tilted before subtracting, so each spot still hits its target on the sloping
    // field.
    l.direction = (table_.transformPoint(aims[i]) - l.position).normalized();
    l.color = i == 2 ? Color{0.7f, 0.8f, 1, 1} : Color{1, 0.85f, 0.7f, 1};
    l.intensity = 1.0f;
    l.range = 14;
    l.spotAngle = 75;
    // The directional light counts as the first. With shadowLights = 2 it and spot 0 cast shadows;
    // 4 is needed for all three spots.
    l.castShadows = i + 1 < o.shadowLights;
    l.shadowStrength = 0.6f;
    list_.lights.push_back(l);
  }

  // Extra posts until the requested number of draw items.
  for (int i = 0; o.targetDraws > 0 && static_cast<int>(list_.draws.size()) + 1 < o.targetDraws; ++i) {
    float a = static_cast<float>(i) * 2.399f;
    float rr = 0.3f + 0.07f * std::sqrt(static_cast<float>(i));
    // Clamping holds the widening spiral inside the playfield.
    addPost({std::clamp(std::cos(a) * rr, -2.3f, 2.3f), 0, std::clamp(0.8f + std::sin(a) * rr * 1.8f, -3.5f, 4.8f)});
  }
  if (o.targetDraws > 0 && static_cast<int>(list_.draws.size()) < o.targetDraws)
    draw(post, chrome, Mat4::trs({2.35f, 0.19f, -4.6f}, {}, Vec3::one()));
  // Needs the ball, trail and lamp entries in place, so it comes last. It leaves the list ready to
  // render without a further call.
  update(0);
}

// The result depends only on t and not on earlier calls, so any moment can be shown directly and
// times may go backwards.
void SampleTable::update(float t) {
  // The ball comes down from the upper right towards the left flipper; the
  // trail is replayed over the last 0.4 s so that it exists on any frame.
  auto ballAt = [](float s) {
    // One run down the table takes 4 s and then starts again. At t = 0 the ball is already 1.3 s
    // along, at u = 0.325.
    float u = std::fmod(s * 0.25f, 1.0f);
    return Vec3{1.2f - 1.1f * u + 0.35f * std::sin(u * 7), kBallRadius, 2.0f - 3.4f * u};
  };
  trail_.clear();
  // Goes from oldest to newest so that the time stamps rise. The 24 steps of 0.016 s span 0.384 s,
  // a little more than the trail's lifetime of 0.35 s, so the trail has its full length.
  for (int i = 24; i >= 0; --i) {
    float s = t + 1.3f - static_cast<float>(i) * 0.016f;
    trail_.update(table_.transformPoint(ballAt(s)), s);
  }
  // Must use the same 1.3 s shift as the points above, or their ages would come out wrong.
  list_.trails[0].now = t + 1.3f;
  list_.draws[static_cast<size_t>(ballDraw_)].world = table_ * Mat4::translation(ballAt(t + 1.3f));

  for (Lamp& l : lamps_) {
    // Lit lamps are on for 1.6 s out of every 2 s. Lamp 5 has phase 1.85, so it is off at t = 0
    // and on at t = 0.2, where the sum wraps to 0.05.
    bool on = l.lit && std::fmod(t + l.blinkPhase, 2.0f) < 1.6f;
    // Five times the colour exceeds the bloom threshold of 1, while the off state keeps a faint
    // tint.
    l.material->setColor("_EmissionColor", on ? l.color * 5.0f : l.color * 0.02f);
    // Switched off instead of removed, because removal would shift the indices held by other
    // lamps.
    if (l.light >= 0) list_.lights[static_cast<size_t>(l.light)].enabled = on;
    if (l.sprite >= 0) list_.sprites[static_cast<size_t>(l.sprite)].color = on ? l.color * 0.9f : Color::clear();
  }
}

}  // namespace pl::tools
