/*
 * Maps property names to material fields. The names in hasProperty must stay in step with those
 * the setters and getters accept.
 */
#include "platform/render/material.h"

namespace pl::render {

bool Material::setColor(std::string_view p, Color v) {
  if (p == "_Color") baseColor = v;
  else if (p == "_EmissionColor") emission = v;
  else return false;
  return true;
}

Color Material::getColor(std::string_view p) const {
  if (p == "_Color") return baseColor;
  if (p == "_EmissionColor") return emission;
  return Color::black();
}

bool Material::setFloat(std::string_view p, float v) {
  if (p == "_Metallic") metallic = clamp01(v);
  else if (p == "_Roughness") roughness = clamp01(v);
  else if (p == "_Glossiness") roughness = 1 - clamp01(v);
  else return false;
  return true;
}

float Material::getFloat(std::string_view p) const {
  if (p == "_Metallic") return metallic;
  if (p == "_Roughness") return roughness;
  if (p == "_Glossiness") return 1 - roughness;
  return 0;
}

bool Material::hasProperty(std::string_view p) {
  return p == "_Color" || p == "_EmissionColor" || p == "_Metallic" || p == "_Roughness" || p == "_Glossiness";
}

}  // namespace pl::render
