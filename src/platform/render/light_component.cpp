/*
 * Connects the light component to the renderer: enabling registers it with the render system,
 * disabling removes it, and source() builds a snapshot from the current fields and transform.
 */
#include "platform/render/light_component.h"

#include "platform/engine/object.h"
#include "platform/render/render_system.h"

namespace pl::render {

PL_REGISTER_COMPONENT(Light) {
  PL_FIELD(lightType);
  PL_FIELD(color);
  PL_FIELD(intensity);
  PL_FIELD(range);
  PL_FIELD(spotAngle);
  PL_FIELD(shadows);
  PL_FIELD(shadowStrength);
}

// `enabled` keeps its default of true, since switching off works through onDisable.
LightSource Light::source() const {
  LightSource s;
  s.type = lightType;
  s.position = transform().position();
  s.direction = transform().forward();
  s.color = color;
  s.intensity = intensity;
  s.range = range;
  s.spotAngle = spotAngle;
  s.castShadows = shadows;
  s.shadowStrength = shadowStrength;
  return s;
}

void Light::onEnable() { renderSystemOf(*this).add(*this); }
void Light::onDisable() { renderSystemOf(*this).remove(*this); }

}  // namespace pl::render
