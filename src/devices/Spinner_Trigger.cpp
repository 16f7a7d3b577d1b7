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
// New balls appear at the plunger, far from any spinner: looking them up a
// few times a second is soon enough, and saves walking the scene each frame.
constexpr double kBallLookup = 0.25;
}  // namespace

void Spinner_Trigger::onStart() {
  if (obj_Spinner) spinner = obj_Spinner->getComponent<Spinner_Rotation>();
  findBalls();
}

void Spinner_Trigger::onFrame(float) {
  if (time().time >= nextLookup_) findBalls();
}

void Spinner_Trigger::findBalls() {
  nextLookup_ = time().time + kBallLookup;
  balls_.clear();  // keeps its storage
  scene().forEachObject([this](pl::engine::Object& o) {
    if (!o.compareTag("Ball")) return;
    NearBall b{&o, -1};
    if (const auto* sphere = o.getComponent<pl::physics::SphereCollider>()) {
      const pl::Vec3 s = o.transform().lossyScale();
      b.radius = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) + 0.05f;
    }
    balls_.push_back(std::move(b));
  });
}

bool Spinner_Trigger::ballNearRay(pl::Vec3 origin, pl::Vec3 direction) const {
  for (const NearBall& b : balls_) {
    const pl::engine::Object* ball = b.ball.get();
    if (!ball) continue;
    if (b.radius < 0) return true;  // a ball of another shape: always look
    const float r = b.radius;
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
