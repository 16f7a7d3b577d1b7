#include "devices/touch_ray.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"

namespace pl::devices {

namespace {
// The main camera is the first active object tagged "MainCamera"; its
// projection uses the camera defaults.
bool mainCameraRay(const engine::Component& from, Vec2 pixel, render::Ray& ray) {
  engine::Object* cam = from.scene().findWithTag("MainCamera");
  if (!cam) return false;
  const input::Input& in = input::inputOf(from.engine());
  if (in.screenWidth() <= 0 || in.screenHeight() <= 0) return false;
  render::Camera c;
  c.position = cam->transform().position();
  c.rotation = cam->transform().rotation();
  ray = c.screenPointToRay(pixel, in.screenWidth(), in.screenHeight());
  return true;
}
}  // namespace

engine::Object* touchRayHit(const engine::Component& from, Vec2 pixel, float maxDistance) {
  render::Ray ray;
  if (!mainCameraRay(from, pixel, ray)) return nullptr;
  physics::Hit hit;
  if (!physics::physicsOf(from).raycast(ray.origin, ray.direction, maxDistance, hit)) return nullptr;
  return hit.object;
}

bool hitsPlungerTouchArea(const engine::Component& from, Vec2 pixel) {
  engine::Object* o = touchRayHit(from, pixel, 100.0f);
  return o && (o->name() == "Mobile_Collider_zl" || o->name() == "Mobile_Collider");
}

}  // namespace pl::devices
