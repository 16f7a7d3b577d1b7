#pragma once
// Camera: draws the scene from its object's transform (looking along +Z).
// Screen helpers use the current frame size of the render service.

#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/render/render_fields.h"

namespace pl::engine {
class Scene;
}

namespace pl::render {

class Camera : public engine::Component {
 public:
  Projection projection = Projection::Perspective;  ///< "perspective" or "orthographic"
  float fieldOfView = 60;                           ///< vertical, degrees
  float orthographicSize = 5;                       ///< half the view height, world units
  float minAspect = 0;                              ///< narrower screens widen the view to keep this aspect's width (0 = off)
  float nearClip = 0.3f;                            ///< world units
  float farClip = 1000;                             ///< world units
  Vec4 viewportRect{0, 0, 1, 1};                    ///< [x, y, width, height], 0..1 of the screen from the bottom-left
  int depth = 0;                                    ///< lower depths draw first
  ClearMode clearMode = ClearMode::Color;           ///< "color", "depth" or "nothing"
  Color backgroundColor{0.02f, 0.02f, 0.03f, 1};    ///< linear clear colour
  int cullingMask = -1;                             ///< bit per object layer drawn (-1 = all)

  /// The camera as the renderer takes it, at the object's world transform.
  CameraView view() const;
  /// World point of a viewport point: x, y 0..1 across the viewport, z the
  /// distance in world units along the camera's forward axis.
  Vec3 viewportToWorldPoint(Vec3 viewPoint) const;
  /// Ray from the near plane through a screen pixel (from the bottom-left).
  Ray screenPointToRay(Vec2 pixel) const;
  /// Screen pixel (from the bottom-left) of a world point; z its distance along forward.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// First enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main(engine::Scene& scene);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace pl::render
