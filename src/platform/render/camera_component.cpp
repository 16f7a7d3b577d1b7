/*
 * Makes the camera a component: view() packs its fields and its object's world transform into a
 * CameraView, and the screen helpers build a fresh one per call and hand it the current frame
 * size. Enabling adds the component to the render system's list and disabling removes it; main()
 * searches the scene's render system.
 */
#include "platform/render/camera_component.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/render/render_service.h"
#include "platform/render/render_system.h"

namespace pl::render {

PL_REGISTER_COMPONENT(Camera) {
  PL_FIELD(projection);
  PL_FIELD(fieldOfView);
  PL_FIELD(orthographicSize);
  PL_FIELD(minAspect);
  PL_FIELD(nearClip);
  PL_FIELD(farClip);
  PL_FIELD(viewportRect);
  PL_FIELD(depth);
  PL_FIELD(clearMode);
  PL_FIELD(backgroundColor);
  PL_FIELD(cullingMask);
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.projection = projection;
  v.fieldOfView = fieldOfView;
  v.orthographicSize = orthographicSize;
  v.minAspect = minAspect;
  v.nearClip = nearClip;
  v.farClip = farClip;
  v.viewport = {viewportRect.x, viewportRect.y, viewportRect.z, viewportRect.w};
  v.depth = depth;
  v.clear = clearMode;
  v.clearColor = backgroundColor;
  // The default of -1 becomes 32 set bits, so it matches any layer bit.
  v.cullingMask = static_cast<uint32_t>(cullingMask);
  return v;
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewPoint) const {
  const ScreenSize s = screenSizeOf(engine());
  return view().viewportToWorldPoint(viewPoint, s.width, s.height);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  const ScreenSize s = screenSizeOf(engine());
  return view().screenPointToRay(pixel, s.width, s.height);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const ScreenSize s = screenSizeOf(engine());
  return view().worldToScreenPoint(world, s.width, s.height);
}

Camera* Camera::main(engine::Scene& scene) {
  RenderSystem* system = scene.findSystem<RenderSystem>();
  if (!system) return nullptr;
  // The first tagged camera in the system's order wins; without a tag match the front of the list
  // serves, and an empty list gives null.
  for (Camera* c : system->cameras())
    if (c->object().compareTag("MainCamera")) return c;
  return system->cameras().empty() ? nullptr : system->cameras().front();
}

void Camera::onEnable() { renderSystemOf(*this).add(*this); }
void Camera::onDisable() { renderSystemOf(*this).remove(*this); }

}  // namespace pl::render
