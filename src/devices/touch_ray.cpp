/*
 * Turns a touch pixel into a ray from the main camera and finds the object it meets, which the
 * plunger test then identifies by name.
 */
#include "devices/touch_ray.h"

#include "platform/engine/scene.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera_component.h"

namespace pl::devices {

engine::Object* touchRayHit(const engine::Component& from, Vec2 pixel, float maxDistance) {
  render::Camera* cam = render::Camera::main(from.scene());
  if (!cam) return nullptr;
  const render::Ray ray = cam->screenPointToRay(pixel);
  physics::Hit hit;
  if (!physics::physicsOf(from).raycast(ray.origin, ray.direction, maxDistance, hit)) return nullptr;
  return hit.object;
}

bool hitsPlungerTouchArea(const engine::Component& from, Vec2 pixel) {
  // A collider in front of the touch area takes the hit, and the answer is then false.
  engine::Object* o = touchRayHit(from, pixel, 100.0f);
  return o && (o->name() == "Mobile_Collider_zl" || o->name() == "Mobile_Collider");
}

}  // namespace pl::devices
