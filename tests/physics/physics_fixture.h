#pragma once
// Small table pieces shared by the physics tests: a level playfield, a
// ball, walls, posts and a hinged flipper, with the table's settings.

#include <cstdint>
#include <random>

#include "platform/physics/world.h"

namespace pl::physics::test {

inline constexpr float kBallRadius = 0.05f;
inline constexpr float kStep = 0.002f;
inline constexpr float kBatLength = 0.3f;

#ifdef __SANITIZE_ADDRESS__
inline constexpr int kShots = 60;
#else
inline constexpr int kShots = 1000;
#endif

/// The settings a table applies (small fast ball, 2 ms step).
inline Settings tableSettings() {
  Settings s;
  s.fixedStep = kStep;
  s.bounceThreshold = 0.05f;
  s.sleepThreshold = 0.01f;
  s.contactOffset = 0.0025f;
  s.solverIterations = 7;
  return s;
}

/// A level playfield whose top is y = 0.
inline ColliderId addFloor(World& w, float restitution = 0.0f) {
  ColliderDesc d;
  d.halfExtents = {5, 0.05f, 5};
  d.center = {0, -0.05f, 0};
  d.restitution = restitution;
  d.friction = 0.3f;
  return w.createCollider({}, d);
}

/// A dynamic ball of radius kBallRadius resting on the playfield at (x, z).
inline BodyId addBall(World& w, Vec3 at, float restitution = 0.5f, bool continuous = true) {
  BodyDesc b;
  b.position = at;
  b.mass = 0.08f;
  b.continuous = continuous;
  b.angularDrag = 0.05f;
  BodyId id = w.createBody(b);
  ColliderDesc d;
  d.shape = ShapeType::Sphere;
  d.radius = kBallRadius;
  d.restitution = restitution;
  d.friction = 0.3f;
  w.createCollider(id, d);
  return id;
}

/// A box wall centred at `at` with half extents `he` (no body).
inline ColliderId addWall(World& w, Vec3 at, Vec3 he, float restitution = 0.5f, Quat rot = {}) {
  ColliderDesc d;
  d.halfExtents = he;
  d.center = at;
  d.rotation = rot;
  d.restitution = restitution;
  return w.createCollider({}, d);
}

/// A flipper bat: a box body hinged about +Y at its end `pivot`, lying along
/// +X at angle 0; limits [−60°, 0°], the spring holds it at 0, the motor
/// (off) swings it towards +Z (negative angles).
struct Flipper {
  BodyId body;
  JointId hinge;
};
inline Flipper addFlipper(World& w, Vec3 pivot, float motorSpeed = -1800, float force = 100) {
  BodyDesc b;
  b.position = pivot;
  b.mass = 1.0f;
  b.useGravity = false;
  Flipper f;
  f.body = w.createBody(b);
  ColliderDesc d;
  d.halfExtents = {kBatLength * 0.5f, 0.04f, 0.02f};
  d.center = {kBatLength * 0.5f, 0.04f, 0};
  d.restitution = 0.5f;
  w.createCollider(f.body, d);
  HingeDesc h;
  h.body = f.body;
  h.anchor = {0, 0, 0};
  h.axis = {0, 1, 0};
  h.motor = {motorSpeed, force, false};
  h.spring = {2, 0.1f, 0};
  h.limits = {-60, 0};
  h.useSpring = true;
  h.useLimits = true;
  f.hinge = w.createHinge(h);
  return f;
}

/// Steps `seconds` of fixed steps.
inline void run(World& w, float seconds) {
  const int n = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < n; ++i) w.step(kStep);
}

}  // namespace pl::physics::test
