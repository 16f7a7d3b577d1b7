#pragma once
// Light: a directional, point or spot light at its object's transform,
// shining along the object's forward (+Z) axis. Disabling the component
// switches the light off.

#include "platform/engine/component.h"
#include "platform/render/light.h"
#include "platform/render/render_fields.h"

namespace pl::render {

class Light : public engine::Component {
 public:
  LightType lightType = LightType::Point;  ///< "directional", "point" or "spot" ("type" names the component)
  Color color = Color::white();       ///< linear colour
  float intensity = 1;                ///< multiplier of colour
  float range = 10;                   ///< point/spot reach in world units
  float spotAngle = 30;               ///< spot cone, full angle in degrees
  bool shadows = false;               ///< casts shadows (directional and spot lights)
  float shadowStrength = 1;           ///< 0 no darkening … 1 full shadow

  /// The light as the renderer takes it, placed at the object's world transform.
  LightSource source() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace pl::render
