#pragma once
// Surface description of a drawn mesh. A renderer component owns its own
// Material value (its per-renderer instance); changing it affects only
// that renderer. Colours are linear; emission may exceed 1 to glow.

#include <string_view>

#include "platform/render/types.h"

namespace pl::render {

/// Metal/roughness surface with optional base texture and emission.
struct Material {
  Color baseColor = Color::white();    ///< "_Color"; alpha used by Alpha blending
  TextureId baseTexture;               ///< multiplied with baseColor; none = white
  Vec2 textureScale{1, 1};             ///< UV tiling
  Vec2 textureOffset{0, 0};            ///< UV offset
  float metallic = 0;                  ///< "_Metallic", 0 dielectric … 1 metal
  float roughness = 0.5f;              ///< "_Roughness"; "_Glossiness" is 1 − roughness
  Color emission = Color::black();     ///< "_EmissionColor", linear, alpha ignored
  float reflection = 1;                ///< scale of the environment reflection
  BlendMode blend = BlendMode::Opaque; ///< how it mixes with what is behind
  bool doubleSided = false;            ///< draw back faces too

  /// Sets a colour property by name ("_Color", "_EmissionColor"); false
  /// for an unknown name (nothing changes).
  bool setColor(std::string_view property, Color value);
  /// Reads a colour property by name; black for an unknown name.
  Color getColor(std::string_view property) const;
  /// Sets a float property ("_Metallic", "_Roughness", "_Glossiness"); false if unknown.
  bool setFloat(std::string_view property, float value);
  /// Reads a float property; 0 for an unknown name.
  float getFloat(std::string_view property) const;
  /// True when `property` names a colour or float property.
  static bool hasProperty(std::string_view property);
};

}  // namespace pl::render
