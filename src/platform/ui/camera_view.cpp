#include <algorithm>

#include "platform/render/camera_component.h"
#include "platform/ui/ui_system.h"

namespace pl::ui {

// A camera canvas fills its camera's viewport; an object without a camera
// gives the whole frame.
render::Rect cameraViewport(engine::Object& camera, Vec2 size) {
  const auto* cam = camera.getComponent<render::Camera>();
  if (!cam) return {0, 0, size.x, size.y};
  const Vec4 v = cam->viewportRect;
  const float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
  const float x1 = std::clamp(v.x + v.z, 0.0f, 1.0f), y1 = std::clamp(v.y + v.w, 0.0f, 1.0f);
  return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

}  // namespace pl::ui
