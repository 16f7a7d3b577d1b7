/*
 * Builds triangle meshes: basic solids, cross-sections swept along a path, and merged copies of
 * other meshes. The builders add vertices with outward normals and pass the corners to
 * addTriangle, which settles the winding from those normals, so corner order matters little to
 * them. Sweeps go through extrude, which places a CrossSection at each path point, joins
 * neighbouring rings and can close the ends with ear-clipped caps. Bounds are not kept up to date
 * while vertices are added, so computeBounds has to run after the last one.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace pl::render {

void MeshData::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3{};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                 std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                 std::max(boundsMax.z, v.position.z)};
  }
}

// `other` must be a different mesh, because its vertices are read while this one's array grows.
void MeshData::append(const MeshData& other, const Mat4& transform) {
  // Taken before any vertex is added, this shifts the incoming indices: with 4 vertices already
  // present, index 2 becomes 6.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them.
  Mat4 normalMatrix = transform.inverse().transposed();
  // A mirroring transform flips the winding; swap two corners to keep it.
  const Vec3 c0{transform.m[0][0], transform.m[0][1], transform.m[0][2]};
  const Vec3 c1{transform.m[1][0], transform.m[1][1], transform.m[1][2]};
  const Vec3 c2{transform.m[2][0], transform.m[2][1], transform.m[2][2]};
  // This is the determinant of the three axes; a scale of (-1, 1, 1) gives -1, hence mirrored.
  const bool mirrored = dot(cross(c0, c1), c2) < 0;
  for (const Vertex& v : other.vertices)
    vertices.push_back({transform.transformPoint(v.position), normalMatrix.transformVector(v.normal).normalized(), v.uv});
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
  computeBounds();
}

namespace {

// Adds a triangle wound so that its face normal agrees with its vertex normals.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  const Vec3 face = cross(pb - pa, pc - pa);
  // The cross product is twice the triangle's area, so this drops triangles below an area of about
  // 5e-11, whose direction would be unreliable.
  if (face.sqrLength() < 1e-20f) return;  // degenerate (a pole of a sphere)
  const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline, since the quad is split along the diagonal from a to c.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Flat quad face: centre `c`, normal `n`, half extents along `u` and `v`.
void addFace(MeshData& m, Vec3 c, Vec3 n, Vec3 u, Vec3 v) {
  uint32_t a = addVertex(m, c - u - v, n, {0, 0});
  uint32_t b = addVertex(m, c + u - v, n, {1, 0});
  uint32_t cc = addVertex(m, c + u + v, n, {1, 1});
  uint32_t d = addVertex(m, c - u + v, n, {0, 1});
  addQuad(m, a, b, cc, d);
}

// Latitude/longitude sphere of `radius`; rows above the equator are lifted
// by `lift`, rows below lowered by it (a capsule when lift > 0).
MeshData roundBody(float radius, float lift, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  // With an even ring count this is the equator's row: 4 rings give half = 2 and a latitude of 90°
  // - 2 · 45° = 0.
  const int half = (rings + 1) / 2;
  // Row list: latitudes from the north pole to the south pole; with a lift
  // the equator appears twice (top and bottom of the straight part).
  std::vector<std::pair<float, float>> rows;  // (latitude radians, y offset)
  for (int r = 0; r <= rings; ++r) {
    float lat = kPi * 0.5f - kPi * static_cast<float>(r) / static_cast<float>(rings);
    // With 4 rings and a lift there are six rows, the two at latitude 0 spanning the straight
    // side. Without the doubled row the side would slant between rows of different latitude.
    if (lift > 0 && r == half && rings % 2 == 0) {
      rows.push_back({lat, lift});
      rows.push_back({lat, -lift});
      continue;
    }
    rows.push_back({lat, lat >= 0 ? lift : -lift});
  }
  const float totalHeight = 2 * (radius + lift);
  for (const auto& [lat, off] : rows) {
    // The first column is repeated at the end so that the texture's u can reach 1 at the seam;
    // hence the stride of segments + 1 below.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      Vec3 p = n * radius + Vec3{0, off, 0};
      // The v coordinate follows height, not latitude. With radius 1 and lift 1 the total height
      // is 4, and the top of the straight part, at y = 1, gets 3/4.
      addVertex(m, p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + radius + lift) / totalHeight});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rows.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
      addQuad(m, a, b, c, d);
    }
  m.computeBounds();
  return m;
}

// Shoelace formula: positive for counter-clockwise points, negative for clockwise ones. The unit
// square taken counter-clockwise sums to 2 and returns 1.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Ear clipping of a simple polygon; returns index triples into `p`.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& p) {
  std::vector<uint32_t> out;
  std::vector<uint32_t> idx(p.size());
  for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Multiplying the corner tests by this sign lets one set of comparisons serve both directions of
  // travel.
  const float orient = signedArea(p) >= 0 ? 1.0f : -1.0f;
  auto crossZ = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      // Corners that are straight within the tolerance are passed over too, as they would give a
      // triangle without area.
      if (crossZ(p[ia], p[ib], p[ic]) * orient <= 1e-9f) continue;  // reflex corner
      bool inside = false;
      for (uint32_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        // The tests are strict, so a point exactly on an edge of the candidate does not block it.
        if (crossZ(p[ia], p[ib], p[j]) * orient > 0 && crossZ(p[ib], p[ic], p[j]) * orient > 0 &&
            crossZ(p[ic], p[ia], p[j]) * orient > 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // Erasing shifts the positions in `idx`, so the search starts again from the beginning. Each
      // clip removes one corner: a square yields one ear here and its last triangle after the
      // loop.
      break;
    }
    // When no corner can be clipped, the triangles found so far are returned instead of looping
    // on.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

CrossSection CrossSection::circle(float radius, int segments) {
  CrossSection s;
  segments = std::max(segments, 3);
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 n{std::cos(a), std::sin(a)};
    s.points.push_back(n * radius);
    s.normals.push_back(n);
  }
  // The first point is not repeated at the end; this flag makes extrude join the last point to the
  // first.
  s.closed = true;
  return s;
}

CrossSection CrossSection::polygon(std::span<const Vec2> pts, bool closed) {
  CrossSection s;
  s.closed = closed;
  std::vector<Vec2> p(pts.begin(), pts.end());
  // Outward is to the right of the direction of travel for a
  // counter-clockwise polygon; reverse a clockwise one first.
  if (closed && signedArea(p) < 0) std::reverse(p.begin(), p.end());
  const size_t edges = closed ? p.size() : p.size() - 1;
  for (size_t i = 0; i < edges; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], d = b - a;
    float l = d.length();
    // Turns the edge direction a quarter to the right. A bottom edge running along (1, 0) gets (0,
    // -1), which points out of a counter-clockwise outline; a zero-length edge gets a fixed normal
    // to avoid dividing by zero.
    Vec2 n = l > 0 ? Vec2{d.y / l, -d.x / l} : Vec2{0, 1};
    // Both ends are stored for each edge, so a corner exists twice with different normals and
    // stays sharp. A closed square becomes 8 points.
    s.points.push_back(a);
    s.normals.push_back(n);
    s.points.push_back(b);
    s.normals.push_back(n);
  }
  s.hardEdges = true;
  return s;
}

namespace primitives {

MeshData plane(Vec2 size) {
  MeshData m;
  addFace(m, {}, {0, 1, 0}, {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f});
  m.computeBounds();
  return m;
}

// Each face gets its own four vertices, since corners shared between faces could not carry flat
// normals.
MeshData box(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  addFace(m, {h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  addFace(m, {-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
  addFace(m, {0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
  addFace(m, {0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  addFace(m, {0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
  addFace(m, {0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
  m.computeBounds();
  return m;
}

MeshData sphere(float radius, int segments, int rings) { return roundBody(radius, 0, segments, rings); }

MeshData capsule(float radius, float height, int segments, int rings) {
  rings += rings % 2;  // an even count puts a row on the equator
  // `height` includes the round ends: height 2 and radius 0.5 give a lift of 0.5. A height of at
  // most twice the radius gives a plain sphere.
  return roundBody(radius, std::max(0.0f, height * 0.5f - radius), segments, rings);
}

MeshData cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 n{std::sin(a), 0, std::cos(a)};
    float u = static_cast<float>(s) / static_cast<float>(segments);
    // Top and bottom vertices alternate, so step s owns indices 2s and 2s + 1, which the quads
    // below rely on.
    addVertex(m, n * radius + Vec3{0, h, 0}, n, {u, 1});
    addVertex(m, n * radius - Vec3{0, h, 0}, n, {u, 0});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    addQuad(m, 2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
  for (float side : {1.0f, -1.0f}) {
    Vec3 n{0, side, 0};
    // The caps have their own rim vertices because their normals point along the axis, while the
    // side's point outwards. The rim has no repeated seam, so the last triangle wraps back to the
    // first vertex.
    uint32_t centre = addVertex(m, {0, h * side, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s < segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      addVertex(m, {std::sin(a) * radius, h * side, std::cos(a) * radius}, n,
                {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      addTriangle(m, centre, first + s, first + (s + 1) % static_cast<uint32_t>(segments));
  }
  m.computeBounds();
  return m;
}

MeshData wedge(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Bottom, back (the tall end at −Z), the slope, and the two triangular sides.
  addFace(m, {0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  addFace(m, {0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
  // The slope runs along (0, -size.y, size.z), and this vector is perpendicular to it. For a size
  // of (1, 3, 4) the normal is (0, 0.8, 0.6).
  Vec3 slopeN = Vec3{0, size.z, size.y}.normalized();
  uint32_t a = addVertex(m, {-h.x, h.y, -h.z}, slopeN, {0, 1});
  uint32_t b = addVertex(m, {h.x, h.y, -h.z}, slopeN, {1, 1});
  uint32_t c = addVertex(m, {h.x, -h.y, h.z}, slopeN, {1, 0});
  uint32_t d = addVertex(m, {-h.x, -h.y, h.z}, slopeN, {0, 0});
  addQuad(m, a, b, c, d);
  for (float side : {1.0f, -1.0f}) {
    Vec3 n{side, 0, 0};
    uint32_t p0 = addVertex(m, {side * h.x, -h.y, -h.z}, n, {0, 0});
    uint32_t p1 = addVertex(m, {side * h.x, h.y, -h.z}, n, {0, 1});
    uint32_t p2 = addVertex(m, {side * h.x, -h.y, h.z}, n, {1, 0});
    // Both sides pass their corners in the same order; addTriangle reverses one of them to match
    // its normal.
    addTriangle(m, p0, p1, p2);
  }
  m.computeBounds();
  return m;
}

MeshData extrude(std::span<const Vec3> path, const CrossSection& section, Vec3 up, bool capEnds) {
  MeshData m;
  if (path.size() < 2 || section.points.size() < 2) return m;
  const size_t n = section.points.size();
  // A polygon section stores one point pair per edge (hard edges); a smooth
  // one joins every neighbour.
  const bool paired = section.hardEdges && n % 2 == 0;
  if (section.normals.size() != n) return m;
  float along = 0;
  Vec3 lastRight = Vec3::right();
  std::vector<Vec3> rights(path.size()), ups(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // An inner point takes its direction from both neighbours, which shares a bend between the two
    // segments; an end point uses its only segment.
    Vec3 t = (path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1]).normalized();
    Vec3 r = cross(up, t);
    // Where the path runs parallel to `up` the cross product vanishes, so the previous right axis
    // is kept, or the world's at the first point.
    r = r.sqrLength() < 1e-10f ? lastRight : r.normalized();
    lastRight = r;
    rights[i] = r;
    // For a path along +Z with `up` at +Y, right is +X and this is +Y, so section x and y map
    // straight to world x and y.
    ups[i] = cross(t, r);
  }
  for (size_t i = 0; i < path.size(); ++i) {
    // The distance covered becomes the v coordinate in world units, so a texture repeats with
    // length instead of stretching over the whole path.
    if (i > 0) along += distance(path[i], path[i - 1]);
    for (size_t j = 0; j < n; ++j) {
      Vec2 sp = section.points[j], sn = section.normals[j];
      addVertex(m, path[i] + rights[i] * sp.x + ups[i] * sp.y, (rights[i] * sn.x + ups[i] * sn.y).normalized(),
                {static_cast<float>(j) / static_cast<float>(n - 1), along});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(n);
  for (uint32_t i = 0; i + 1 < path.size(); ++i) {
    // A square polygon's 8 points give 4 edges, (0, 1), (2, 3) and so on, with nothing joined
    // between pairs. A closed 12-point circle gives 12 edges, the last from 11 back to 0.
    const size_t edges = paired ? n / 2 : (section.closed ? n : n - 1);
    for (size_t e = 0; e < edges; ++e) {
      uint32_t j0 = static_cast<uint32_t>(paired ? 2 * e : e);
      uint32_t j1 = static_cast<uint32_t>(paired ? 2 * e + 1 : (e + 1) % n);
      addQuad(m, i * stride + j0, i * stride + j1, (i + 1) * stride + j1, (i + 1) * stride + j0);
    }
  }
  if (capEnds && section.closed) {
    std::vector<Vec2> outline;
    // Merges the doubled corners of a polygon section, as ear clipping needs each corner once. A
    // square's 8 points shrink to 5 here, and the repeated first corner is removed next.
    for (Vec2 p : section.points)
      if (outline.empty() || !(outline.back() == p)) outline.push_back(p);
    if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
    const std::vector<uint32_t> tris = triangulate(outline);
    for (size_t end : {size_t{0}, path.size() - 1}) {
      Vec3 t = (path[std::min(end + 1, path.size() - 1)] - path[end == 0 ? 0 : end - 1]).normalized();
      // The start cap faces backwards and the end cap forwards; one triangulation serves both
      // because addTriangle winds each to its normal.
      Vec3 capN = end == 0 ? -t : t;
      uint32_t first = static_cast<uint32_t>(m.vertices.size());
      for (Vec2 p : outline)
        addVertex(m, path[end] + rights[end] * p.x + ups[end] * p.y, capN, {p.x, p.y});
      for (size_t k = 0; k + 2 < tris.size(); k += 3)
        addTriangle(m, first + tris[k], first + tris[k + 1], first + tris[k + 2]);
    }
  }
  m.computeBounds();
  return m;
}

MeshData rail(std::span<const Vec3> path, float radius, int segments) {
  return extrude(path, CrossSection::circle(radius, segments), Vec3::up(), true);
}

// The path runs along the middle of the upper surface, at section y = 0, with the thickness below
// it. Walls stand outside the width: width 2 and thickness 0.1 leave 2 clear between walls and
// measure 2.2 overall.
MeshData rampStrip(std::span<const Vec3> path, float width, float thickness, float wallHeight) {
  const float w = width * 0.5f, t = thickness;
  std::vector<Vec2> p;
  if (wallHeight <= 0) {
    p = {{-w, -t}, {w, -t}, {w, 0}, {-w, 0}};
  } else {
    p = {{-w - t, -t}, {w + t, -t}, {w + t, wallHeight}, {w, wallHeight},
         {w, 0}, {-w, 0}, {-w, wallHeight}, {-w - t, wallHeight}};
  }
  return extrude(path, CrossSection::polygon(p, true), Vec3::up(), true);
}

}  // namespace primitives
}  // namespace pl::render
