#pragma once
// Small value types shared by the renderer's public headers.

#include <cstdint>

#include "platform/engine/math.h"

namespace pl::render {

/// Handle of a mesh uploaded to a renderer; 0 is "no mesh".
struct MeshId {
  uint32_t value = 0;
  /// True for a handle that names a mesh.
  explicit operator bool() const { return value != 0; }
  bool operator==(const MeshId&) const = default;
};

/// Handle of a texture uploaded to a renderer; 0 is "no texture" (white).
struct TextureId {
  uint32_t value = 0;
  /// True for a handle that names a texture.
  explicit operator bool() const { return value != 0; }
  bool operator==(const TextureId&) const = default;
};

/// Rectangle in normalised (0..1) or pixel units, origin bottom-left.
struct Rect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const Rect&) const = default;
};

/// Half-line in world space; `direction` is unit length.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  /// The point `distance` world units along the ray.
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

/// How a transparent surface combines with what is behind it.
enum class BlendMode : uint8_t {
  Opaque,    ///< writes depth, no blending
  Alpha,     ///< classic alpha blending, drawn after opaque geometry
  Additive,  ///< adds colour × alpha (glows, particles)
};

}  // namespace pl::render
