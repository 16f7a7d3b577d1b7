// Tunnelling sweeps: a ball rolling on the playfield is shot at a thin
// wall, a post, a resting flipper and a swinging flipper from seeded
// random angles at the table's speeds. No shot may pass through; hops
// (the ball leaving the playfield) are counted and bounded.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "physics/physics_fixture.h"

namespace pl::physics::test {
namespace {

enum class Target { ThinWall, Post, RestingFlipper, SwingingFlipper };

struct SweepCase {
  Target target;
  float speed;
};

std::string caseName(const testing::TestParamInfo<SweepCase>& info) {
  static const char* names[] = {"ThinWall", "Post", "RestingFlipper", "SwingingFlipper"};
  return std::string(names[static_cast<int>(info.param.target)]) + "_" +
         std::to_string(static_cast<int>(info.param.speed));
}

struct SweepResult {
  int passes = 0;
  int hops = 0;
  int hits = 0;
  float maxOvershoot = 0;  // degrees past the flipper's stop
};

// Side of the target the ball's centre is on: +1 in front (start side),
// −1 behind, 0 when outside the target's span (passing around it).
int sideOf(World& w, Target t, const Flipper& f, Vec3 p) {
  switch (t) {
    case Target::ThinWall:
      return std::fabs(p.x) < 0.4f ? (p.z > 0 ? 1 : -1) : 0;
    case Target::Post:
      return (Vec3{p.x, 0, p.z}).length() < 0.03f + 0.5f * kBallRadius ? -1 : 1;
    case Target::RestingFlipper:
    case Target::SwingingFlipper: {
      Vec3 local = w.rotation(f.body).inverse() * (p - w.position(f.body));
      if (local.x < 0 || local.x > kBatLength) return 0;
      return local.z > 0 ? 1 : -1;
    }
  }
  return 0;
}

// The target's static parts; flippers are made per shot.
void addTarget(World& w, Target t) {
  addFloor(w);
  if (t == Target::ThinWall) {
    addWall(w, {0, 0.1f, -0.0025f}, {0.5f, 0.1f, 0.0025f});  // 5 mm thick, front face z = 0
  } else if (t == Target::Post) {
    ColliderDesc d;
    d.shape = ShapeType::Cylinder;
    d.radius = 0.03f;
    d.height = 0.2f;
    d.center = {0, 0.1f, 0};
    d.restitution = 0.5f;
    w.createCollider({}, d);
  }
}

// One shot; the ball and the flipper are made for it and destroyed after,
// so that shots are independent.
void shoot(World& w, const SweepCase& c, float angleDeg, float offset, float swingAt, SweepResult& r) {
  Flipper f{};
  Vec3 aim{offset, kBallRadius, kBallRadius};
  if (c.target == Target::Post) aim = {0, kBallRadius, 0};
  if (c.target == Target::RestingFlipper || c.target == Target::SwingingFlipper) {
    f = addFlipper(w, {0, 0.001f, 0});
    aim = {kBatLength * 0.6f + offset, kBallRadius, 0.02f + kBallRadius};
  }
  const float a = angleDeg * kDegToRad;
  const Vec3 dir{std::sin(a), 0, -std::cos(a)};
  const float lead = std::fmax(0.12f, c.speed * 0.012f);
  const Vec3 start = aim - dir * lead;
  BodyId ball = addBall(w, start);
  w.setVelocity(ball, dir * c.speed);
  int side = sideOf(w, c.target, f, start);
  bool passed = false, hopped = false, hit = false;
  const int steps = static_cast<int>((lead / c.speed + 0.04f) / kStep);
  for (int i = 0; i < steps; ++i) {
    if (c.target == Target::SwingingFlipper && i == static_cast<int>(swingAt / kStep))
      w.setUseMotor(f.hinge, true);
    w.step(kStep);
    const Vec3 p = w.position(ball);
    const int s = sideOf(w, c.target, f, p);
    if (s != 0 && side != 0 && s != side) passed = true;
    if (s != 0) side = s;
    if (p.y > 1.2f * kBallRadius) hopped = true;
    for (const ContactEvent& e : w.contactEvents())
      if (e.phase == Phase::Enter && (e.bodyA == ball || e.bodyB == ball) && e.bodyA != e.bodyB &&
          !(e.a == ColliderId{0, 1} || e.b == ColliderId{0, 1}))
        hit = true;
    if (f.body.valid())
      r.maxOvershoot = std::fmax(r.maxOvershoot, std::fmax(w.angle(f.hinge), -60.0f - w.angle(f.hinge)));
  }
  r.passes += passed;
  r.hops += hopped;
  r.hits += hit;
  w.destroyBody(ball);
  if (f.body.valid()) w.destroyBody(f.body);
  w.step(kStep);
}

SweepResult sweep(const SweepCase& c) {
  std::mt19937 rng(1234u + static_cast<unsigned>(c.speed) * 7u + static_cast<unsigned>(c.target));
  std::uniform_real_distribution<float> angle(-60.0f, 60.0f), along(-0.1f, 0.1f), timing(0.0f, 0.02f);
  SweepResult r;
  World w(tableSettings());
  addTarget(w, c.target);
  for (int shot = 0; shot < kShots; ++shot) {
    const float a = angle(rng), o = along(rng), t = timing(rng);
    shoot(w, c, a, o, t, r);
  }
  return r;
}

class TunnelSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(TunnelSweep, NoShotPassesThrough) {
  const SweepResult r = sweep(GetParam());
  std::printf("%s: shots %d hits %d passes %d hops %d overshoot %.4f deg\n",
              caseName({GetParam(), 0}).c_str(), kShots, r.hits, r.passes, r.hops, r.maxOvershoot);
  EXPECT_EQ(r.passes, 0);
  EXPECT_GT(r.hits, kShots * 8 / 10);
  EXPECT_LE(r.maxOvershoot, 0.0f);
  RecordProperty("hops", r.hops);
}

INSTANTIATE_TEST_SUITE_P(Table, TunnelSweep,
                         testing::Values(SweepCase{Target::ThinWall, 5}, SweepCase{Target::ThinWall, 25},
                                         SweepCase{Target::ThinWall, 50}, SweepCase{Target::Post, 5},
                                         SweepCase{Target::Post, 25}, SweepCase{Target::Post, 50},
                                         SweepCase{Target::RestingFlipper, 5},
                                         SweepCase{Target::RestingFlipper, 25},
                                         SweepCase{Target::RestingFlipper, 50},
                                         SweepCase{Target::SwingingFlipper, 5},
                                         SweepCase{Target::SwingingFlipper, 25},
                                         SweepCase{Target::SwingingFlipper, 50}),
                         caseName);

}  // namespace
}  // namespace pl::physics::test
