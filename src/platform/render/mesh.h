#pragma once
// CPU-side meshes and the generated primitives of a table: boxes, spheres,
// cylinders, capsules, wedges and strips extruded along a path (rails, ramps).
//
// Winding: seen from the outside a front face is clockwise in our left-handed
// world, which means cross(b − a, c − a) points along the outward normal. The
// Z mirror in Mat4::view keeps the on-screen order, so the GL backend culls
// with clockwise front faces (counter-clockwise for mirrored transforms).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"

namespace pl::render {

/// One vertex: position and unit normal in mesh space, texture coordinate.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/// Indexed triangle list (three indices per triangle) with its bounds.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin, boundsMax;
  /// Recomputes boundsMin/boundsMax from the vertices.
  void computeBounds();
  /// Number of triangles.
  size_t triangleCount() const { return indices.size() / 3; }
  /// Appends another mesh transformed by `transform` (normals follow).
  void append(const MeshData& other, const Mat4& transform);
};

/// A 2D profile swept along a path: x to the path's right, y to its up.
struct CrossSection {
  std::vector<Vec2> points;   ///< profile points, in order
  std::vector<Vec2> normals;  ///< outward unit normal per point
  bool closed = true;         ///< last point joins the first
  bool hardEdges = false;     ///< points come in pairs, one pair per flat edge
  /// Smooth circle (a round rail or wire guide) of `radius`, `segments` points.
  static CrossSection circle(float radius, int segments = 12);
  /// Polygon with hard edges (points are duplicated per edge with flat
  /// normals); a closed polygon may be given in either direction.
  static CrossSection polygon(std::span<const Vec2> points, bool closed = true);
};

namespace primitives {

/// Single quad in the XZ plane facing +Y, centred, `size` along X and Z.
MeshData plane(Vec2 size);
/// Box centred on the origin with edge lengths `size`.
MeshData box(Vec3 size);
/// UV sphere of `radius` centred on the origin.
MeshData sphere(float radius, int segments = 32, int rings = 16);
/// Capped cylinder along +Y, centred, `height` from cap to cap.
MeshData cylinder(float radius, float height, int segments = 32);
/// Capsule along +Y, centred; `height` is the total length including the caps.
MeshData capsule(float radius, float height, int segments = 24, int rings = 8);
/// Wedge over the box `size` centred on the origin: full height at −Z,
/// sloping down to zero height at +Z (a ramp entry or a slingshot cover).
MeshData wedge(Vec3 size);
/// Sweeps `section` along `path` (at least two points); the profile's up
/// follows `up` projected off the path tangent. Open ends of a closed
/// section are capped when `capEnds`.
MeshData extrude(std::span<const Vec3> path, const CrossSection& section, Vec3 up = Vec3::up(),
                 bool capEnds = true);
/// Round rail (wire ramp, guide rail) of `radius` along `path`.
MeshData rail(std::span<const Vec3> path, float radius, int segments = 12);
/// Ramp strip along `path`: a floor `width` wide and `thickness` thick with
/// side walls `wallHeight` high (0 for a flat strip).
MeshData rampStrip(std::span<const Vec3> path, float width, float thickness, float wallHeight);

}  // namespace primitives
}  // namespace pl::render
