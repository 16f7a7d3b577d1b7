#pragma once
// What makes a collider shape impossible to simulate. Such a collider never
// reaches Bullet (its sweeps and contacts crash or turn positions into NaN
// on empty or flat hulls and zero-sized boxes); the validator reports it.

#include <string>

#include "platform/physics/world.h"

namespace pl::physics {

/// Why `desc` cannot be simulated, "" when it can: a size that is zero,
/// negative or not finite, an offset that is not finite, a convex hull with
/// fewer than four points or no volume, a triangle mesh with no triangle of
/// some area. The text names the shape's numbers as the world sees them.
std::string shapeFault(const ColliderDesc& desc);

/// Text of a vector for messages: "[x, y, z]".
std::string describeVec(Vec3 v);
/// Text of a number for messages (shortest of fixed and exponent form).
std::string describeNumber(double v);

}  // namespace pl::physics
