#include "devices/Spinner_Trigger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "devices/Spinner_Rotation.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

PL_REGISTER_COMPONENT(Spinner_Trigger) { PL_FIELD(obj_Spinner); }

namespace {
constexpr float kRayLength = 10;
}  // namespace

void Spinner_Trigger::onStart() {
  if (obj_Spinner) spinner = obj_Spinner->getComponent<Spinner_Rotation>();
  onFrame(0);
}

void Spinner_Trigger::onFrame(float) {
  // The balls on the table, for the steps of the next frame (reusing the list's storage).
  balls_.clear();
  scene().forEachObject([this](pl::engine::Object& o) {
    if (o.compareTag("Ball")) balls_.emplace_back(&o);
  });
}

bool Spinner_Trigger::ballNearRay(pl::Vec3 origin, pl::Vec3 direction) const {
  for (const auto& ref : balls_) {
    const pl::engine::Object* ball = ref.get();
    if (!ball) continue;
    const auto* sphere = ball->getComponent<pl::physics::SphereCollider>();
    if (!sphere) return true;  // a ball of another shape: always look
    const pl::Vec3 s = ball->transform().lossyScale();
    const float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) + 0.05f;
    const pl::Vec3 rel = ball->transform().position() - origin;
    const float along = pl::dot(rel, direction);
    if (along < -r || along > kRayLength + r) continue;
    const pl::Vec3 off = rel - direction * along;
    if (pl::dot(off, off) <= r * r) return true;
  }
  return false;
}

bool Spinner_Trigger::rayFindsBall(pl::Vec3 origin, pl::Vec3 direction) const {
  // A cast that cannot meet a ball cannot change dir: skip it.
  if (!ballNearRay(origin, direction)) return false;
  pl::physics::Hit hit;
  if (!pl::physics::physicsOf(*this).raycast(origin, direction, kRayLength, hit)) return false;
  return hit.object && hit.object->compareTag("Ball");
}

void Spinner_Trigger::onStep(float) {
  // The world forward axis in the object's own frame, cast as a world
  // direction: on a table tilted by its parent, give the trigger the tilt
  // twice over so the rays run along the lane (see docs/tables.md).
  const pl::Vec3 d = transform().rotation().inverse() * pl::Vec3::forward();
  const pl::Vec3 origin = transform().position();
  if (rayFindsBall(origin, d)) dir = 1;
  else if (rayFindsBall(origin, d * -1.0f)) dir = -1;
}

void Spinner_Trigger::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball") || !spinner) return;
  const auto* rb = e.other->getComponent<pl::physics::RigidBody>();
  const float speed = rb ? rb->velocity().length() : 0.0f;
  spinner->Spin(speed * static_cast<float>(dir));
}
