/*
 * Tests a collider description and says in words what makes it impossible to simulate. shapeFault
 * looks at the placement first, then at the values its shape type uses, and returns the first
 * fault or an empty string. Hulls go through flatness, which widens the points to double before it
 * measures them, and meshes need one triangle with an area. The two describe functions turn
 * numbers into text for these messages and for other physics checks.
 */
#include "platform/physics/shape_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pl::physics {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct D3 {
  double x, y, z;
};
D3 d3(Vec3 v) { return {v.x, v.y, v.z}; }
D3 sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 crossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double lenD(D3 a) { return std::sqrt(dotD(a, a)); }

// The hull's thinnest extent found greedily: the farthest point from the
// first, the farthest from that line, the farthest from that plane. Zero
// (within rounding) means the points lie on a point, a line or a plane.
const char* flatness(const std::vector<Vec3>& pts) {
  // Needs at least one point; shapeFault calls this after its test for four vertices.
  const D3 p0 = d3(pts[0]);
  std::size_t i1 = 0;
  double best = 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (double d = lenD(sub(d3(pts[i]), p0)); d > best) {
      best = d;
      i1 = i;
    }
  // The tolerance grows with the hull and has a floor: 1e-4 for points 100 units apart, 1e-7 for
  // points 0.01 apart.
  const double tolerance = std::max(1e-7, 1e-6 * best);
  if (best <= tolerance) return "all at one point";
  const D3 axis = sub(d3(pts[i1]), p0);
  std::size_t i2 = 0;
  best = 0;
  // The length of the cross product over the length of the axis is the distance from the line:
  // axis (2, 0, 0) and offset (1, 3, 0) give 6 / 2 = 3. The axis is longer than the tolerance, so
  // the division holds.
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (double d = lenD(crossD(axis, sub(d3(pts[i]), p0))) / lenD(axis); d > best) {
      best = d;
      i2 = i;
    }
  if (best <= tolerance) return "all on one line";
  // Not zero, since the second point was just found to lie off the line.
  const D3 normal = crossD(axis, sub(d3(pts[i2]), p0));
  const double nl = lenD(normal);
  best = 0;
  // Points may lie on either side of the plane, hence the absolute value.
  for (const Vec3& p : pts) best = std::max(best, std::fabs(dotD(normal, sub(d3(p), p0))) / nl);
  if (best <= tolerance) return "all in one plane";
  return nullptr;
}

}  // namespace

std::string describeVec(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "[%g, %g, %g]", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

std::string describeNumber(double v) {
  // %g keeps six significant digits and picks the form: 0.05 stays "0.05", 1e30 becomes "1e+30".
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string shapeFault(const ColliderDesc& d) {
  if (!finite(d.center)) return "its offset " + describeVec(d.center) + " is not a finite position";
  if (!finite(d.ownerPosition)) return "its position " + describeVec(d.ownerPosition) + " is not finite";
  if (!std::isfinite(d.rotation.x) || !std::isfinite(d.rotation.y) || !std::isfinite(d.rotation.z) ||
      !std::isfinite(d.rotation.w))
    return "its rotation is not finite";
  // Rejects NaN and infinity as well as zero and negative sizes.
  const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  switch (d.shape) {
    case ShapeType::Box:
      if (!positive(d.halfExtents.x) || !positive(d.halfExtents.y) || !positive(d.halfExtents.z))
        return "the box's scaled size " + describeVec(d.halfExtents * 2) + " has an edge that is not above 0";
      return {};
    case ShapeType::Sphere:
      if (!positive(d.radius)) return "the sphere's scaled radius " + describeNumber(d.radius) + " is not above 0";
      return {};
    case ShapeType::Capsule:
    case ShapeType::Cylinder: {
      const char* what = d.shape == ShapeType::Capsule ? "capsule" : "cylinder";
      if (!positive(d.radius))
        return std::string("the ") + what + "'s scaled radius " + describeNumber(d.radius) + " is not above 0";
      // A capsule may have height 0, as its round ends still enclose a volume; a cylinder without
      // height encloses none.
      const bool heightOk = d.shape == ShapeType::Capsule ? std::isfinite(d.height) && d.height >= 0 : positive(d.height);
      if (!heightOk)
        return std::string("the ") + what + "'s scaled height " + describeNumber(d.height) + " is not above 0";
      return {};
    }
    case ShapeType::ConvexHull: {
      if (d.points.size() < 4)
        return "the convex hull has " + std::to_string(d.points.size()) +
               " vertices";
      // Must come before flatness: a NaN distance compares greater than nothing, so such a point
      // would go unnoticed there.
      for (const Vec3& p : d.points)
        if (!finite(p)) return "a vertex " + describeVec(p) + " is not a finite position";
      if (const char* flat = flatness(d.points))
        return std::string("the convex hull's vertices lie ") + flat + ", so it encloses no volume";
      return {};
    }
    case ShapeType::TriangleMesh: {
      for (const Vec3& p : d.points)
        if (!finite(p)) return "a vertex " + describeVec(p) + " is not a finite position";
      // An incomplete last triple is left out: 7 indices make 2 triangles.
      for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const std::uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        // A triangle with an index past the points does not count as one with an area, but does
        // not condemn the mesh either.
        if (a >= d.points.size() || b >= d.points.size() || c >= d.points.size()) continue;
        const D3 n = crossD(sub(d3(d.points[b]), d3(d.points[a])), sub(d3(d.points[c]), d3(d.points[a])));
        // The cross product is twice the triangle's area, zero when corners coincide or lie on one
        // line. One real triangle is enough.
        if (lenD(n) > 0) return {};
      }
      return "the triangle mesh has no triangle with an area (" + std::to_string(d.points.size()) + " vertices, " +
             std::to_string(d.indices.size() / 3) + " triangles)";
    }
  }
  return {};
}

}  // namespace pl::physics
