#pragma once
// Light sources of a frame (what a light component submits).

#include "platform/render/types.h"

namespace pl::render {

/// Kind of light.
enum class LightType : uint8_t { Directional, Point, Spot };

/// One light. Directional lights ignore position and range; spot lights use
/// position, direction, range and the cone angle.
struct LightSource {
  LightType type = LightType::Point;
  Vec3 position;                  ///< world position (point, spot)
  Vec3 direction{0, -1, 0};       ///< unit direction the light shines along (directional, spot)
  Color color = Color::white();   ///< linear colour
  float intensity = 1;            ///< multiplier of colour
  float range = 10;               ///< world units where point/spot light reaches zero
  float spotAngle = 30;           ///< full cone angle, degrees
  bool enabled = true;            ///< switched at run time (a lamp's light)
  bool castShadows = false;       ///< directional and spot lights only
  float shadowStrength = 1;       ///< 0 no darkening … 1 full shadow
};

}  // namespace pl::render
