#pragma once
// TrailRenderer: a ribbon behind its moving object (the ball's trail).

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_fields.h"
#include "platform/render/trail.h"

namespace pl::render {

class TrailRenderer : public engine::Component {
 public:
  float time = 0.4f;                   ///< seconds a point of the ribbon lives
  float minVertexDistance = 0.02f;     ///< world units between stored points
  float startWidth = 0.05f;            ///< world units at the head
  float endWidth = 0;                  ///< world units at the tail
  Color startColor = Color::white();   ///< linear colour at the head
  Color endColor{1, 1, 1, 0};          ///< linear colour at the tail
  bool emitting = true;                ///< false: adds no points, the tail fades out
  engine::Asset<Texture> texture;      ///< along the ribbon; none = soft edge
  BlendMode blend = BlendMode::Additive;///< "alpha" or "additive"

  /// Removes every point (after a teleport).
  void clear() { trail_.clear(); }
  /// The ribbon's points.
  const Trail& trail() const { return trail_; }

  void onEnable() override;
  void onDisable() override;
  /// Adds the object's position to the ribbon (after every onFrame, so it sees the frame's final position).
  void onLateFrame(float dt) override;

  TextureId textureId_;                ///< uploaded texture (render system)
  bool textureResolved_ = false;       ///< `texture` looked up

 private:
  Trail trail_;
};

}  // namespace pl::render
