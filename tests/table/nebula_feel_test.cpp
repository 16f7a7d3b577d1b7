// The Nebula table's feel, measured on the scene file itself through the real
// flipper and plunger components: how long a ball takes from the top to the
// flippers, whether a timed flip from the left inlane reaches the upper
// playfield and makes the ramp, and whether a full plunger pull sends the
// ball round the arch into the skillshot lane (the left orbit). The numbers
// the table was tuned with are in docs/tables.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/Ball.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "table/table_fixture.h"

namespace pl {
namespace {

using engine::Object;

class NebulaFeel : public test::TableFixture {
 protected:
  NebulaFeel() : TableFixture("Table_Nebula") {}

  /// Whether a point of the table frame lies inside a trigger box of the scene
  /// (in the box's own frame, grown by the ball's radius).
  bool inside(const char* name, Vec3 tablePoint) {
    Object& o = object(name);
    auto* box = o.getComponent<physics::BoxCollider>();
    const Vec3 p = o.transform().inverseTransformPoint(table_->transform().transformPoint(tablePoint));
    const Vec3 h = box->size * 0.5f;
    const float r = 0.135f;
    return std::fabs(p.x - box->center.x) < h.x + r && std::fabs(p.y - box->center.y) < h.y + r &&
           std::fabs(p.z - box->center.z) < h.z + r;
  }
  float speedOf(Object& ball) { return ball.getComponent<physics::RigidBody>()->velocity().length(); }
};

// A ball let go at rest below the bumpers rolls down past the left side of the
// centre bank and the left slingshot onto the left flipper.
TEST_F(NebulaFeel, BallFromTheTopReachesTheFlippersInASecondToASecondAndAHalf) {
  Object& ball = ballAt(-1.0f, 3.0f);
  const float t = runUntil(4, [&] { return scene().find("Ball") == nullptr || local(ball).z < -3.9f; });
  std::printf("top (z 3.0, left of the centre bank) to the flippers (z -3.9): %.2f s\n", t);
  EXPECT_GE(t, 1.0f);
  EXPECT_LE(t, 1.5f);
}

// A ball rolling down the left inlane onto the left flipper; the player holds
// the flipper key from the moment the ball passes `fireZ`. The shots reach the
// upper playfield, and a well-timed one goes up the ramp over its rollover,
// its roll sound switched to the ramp's and back by the ramp's sound volumes.
TEST_F(NebulaFeel, TimedFlipReachesTheUpperPlayfieldAndMakesTheRamp) {
  float best = -10;
  int ramps = 0;
  for (float fireZ : {-4.05f, -4.1f, -4.15f, -4.2f, -4.25f, -4.3f, -4.33f, -4.36f, -4.4f}) {
    SetUp();
    object("Flipper_Left").send("F_Activate");
    Object& ball = ballAt(-2.02f, -2.75f);
    runUntil(4, [&] { return scene().find("Ball") == nullptr || local(ball).z < fireZ; });
    key(input::Key::LeftShift, true);
    float top = -10, held = 0, speed = 0;
    bool ramp = false;
    float rollFloorOnRamp = -1;
    runUntil(2.5f, [&] {
      if ((held += kFrame) > 0.4f) key(input::Key::LeftShift, false);
      if (scene().find("Ball") == nullptr) return true;
      const Vec3 p = local(ball);
      top = std::max(top, p.z);
      speed = std::max(speed, speedOf(ball));
      if (!ramp && inside("Rollover_Ramp", p)) rollFloorOnRamp = ball.getComponent<Ball>()->min_Mag_roll_audio;
      ramp = ramp || inside("Rollover_Ramp", p);
      return false;
    });
    key(input::Key::LeftShift, false);
    if (ramp) {
      // The ramp's two "Ramp_Sound" volumes: on the ramp the roll sound plays at
      // any speed, off its end the playfield's threshold is back.
      EXPECT_EQ(rollFloorOnRamp, 0.0f) << "flip at z " << fireZ << ": the ramp's entry volume was not passed";
      if (scene().find("Ball") != nullptr) {
        EXPECT_EQ(ball.getComponent<Ball>()->min_Mag_roll_audio, 1.5f) << "flip at z " << fireZ << ": the ramp's exit volume";
        EXPECT_EQ(ball.getComponent<Ball>()->tmp_Save_Min_Mag, 0.0f);
      }
    }
    std::printf("flip at z %.2f: highest z %.2f, fastest %.1f u/s%s\n", fireZ, top, speed, ramp ? ", made the ramp" : "");
    best = std::max(best, top);
    ramps += ramp ? 1 : 0;
  }
  EXPECT_GT(best, 2.5f) << "no shot reached the upper playfield";
  EXPECT_GE(ramps, 1) << "no shot made the ramp";
}

// The plunger held for a full pull and let go: the ball leaves the lane, goes
// round the arch and comes down the left orbit over the skillshot rollover.
TEST_F(NebulaFeel, FullPlungerPullMakesTheSkillshotLane) {
  object("Lane_Door").getComponent<physics::BoxCollider>()->setEnabled(true);
  Object& ball = ballAt(2.605f, -4.3f);
  runUntil(3.5f, [] { return false; });
  key(input::Key::Return, true);
  runUntil(0.8f, [] { return false; });
  key(input::Key::Return, false);
  float maxZ = -10, speed = 0;
  bool lane = false;
  runUntil(3, [&] {
    if (scene().find("Ball") == nullptr) return true;
    const Vec3 p = local(ball);
    maxZ = std::max(maxZ, p.z);
    speed = std::max(speed, speedOf(ball));
    lane = lane || inside("Rollover_Orbit_Left", p);
    return lane;
  });
  std::printf("full pull: launch %.1f u/s, highest z %.2f%s\n", speed, maxZ, lane ? ", skillshot lane" : "");
  EXPECT_TRUE(lane) << "the ball did not come down the left orbit";
  EXPECT_FALSE(object("Lane_Door").getComponent<physics::BoxCollider>()->isTrigger) << "the door closed behind the ball";
}

}  // namespace
}  // namespace pl
