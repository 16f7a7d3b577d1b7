#pragma once
// A picture of the interface: a texture (or a plain colour) filling the
// object's rectangle, optionally nine-sliced so its corners keep their size.

#include "platform/engine/object.h"
#include "platform/ui/texture.h"

namespace pl::ui {

/// Scene type "Image".
class Image final : public engine::Component {
 public:
  // Scene fields.
  engine::Asset<Texture> texture;  ///< none = a plain colour
  Color color = Color::white();    ///< tint (display colour)
  float alpha = 1;                 ///< multiplies the tint's alpha
  /// Nine-slice borders in texture pixels: left, bottom, right, top (all 0 = stretched).
  Vec4 border{0, 0, 0, 0};
  /// Border pixels per canvas unit (2 draws a 2× texture at its design size).
  float pixelsPerUnit = 1;
  /// Counts for pointers: blocks touches and mouse presses over it.
  bool raycastTarget = true;

  void setColor(Color c) { color = c; }
  void setAlpha(float a) { alpha = a; }
  void setTexture(engine::Asset<Texture> t) { texture = std::move(t); }
};

}  // namespace pl::ui
