#pragma once
// SpriteRenderer: a textured quad in its object's local XY plane, facing
// −Z (lamp inserts, glows, decals), or turned to the camera.

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_fields.h"

namespace pl::render {

class SpriteRenderer : public engine::Component {
 public:
  engine::Asset<Texture> texture;      ///< none = white
  Color color = Color::white();        ///< linear tint with alpha; above 1 glows
  Vec2 size{1, 1};                     ///< world units (times the object's scale)
  Vec4 uvRect{0, 0, 1, 1};             ///< [x, y, width, height] of the texture shown
  BlendMode blend = BlendMode::Alpha;  ///< "alpha" or "additive" ("opaque" draws as alpha)
  bool billboard = false;              ///< faces the camera
  int sortingOrder = 0;                ///< higher draws later (on top)

  /// Alpha of the colour.
  float alpha() const { return color.a; }
  /// Sets the alpha of the colour (fades).
  void setAlpha(float a) { color.a = a; }

  void onEnable() override;
  void onDisable() override;

  TextureId textureId_;                ///< uploaded texture (render system)
  bool textureResolved_ = false;       ///< `texture` looked up
};

}  // namespace pl::render
