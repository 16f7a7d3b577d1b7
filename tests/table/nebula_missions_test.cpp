// Nebula's missions played on the scene itself: a game started with the
// coin, then the plunger, the flipper keys and shots of the ball in play at
// the devices (put at a place and sent on its way, as a good player's shot
// would arrive). One mission of each kind is completed: the skillshot, the
// letter lanes, ordered rollovers then a timed spinner, a target bank then a
// bank in order on a restarting timer, pop-bumper counting, the multiball
// with its jackpots, and the stand-ups with a random bonus.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "devices/Target.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "table/table_fixture.h"

namespace pl {
namespace {

using engine::Object;

constexpr float kBall = 0.135f;

class NebulaMissions : public test::TableFixture {
 protected:
  NebulaMissions() : TableFixture("Table_Nebula") {}

  void SetUp() override {
    TableFixture::SetUp();
    runUntil(1, [] { return false; });  // the table in its attract state
    tap(input::Key::Return);            // the coin
    ASSERT_TRUE(manager().b_Game);
    runUntil(3, [] { return false; });  // the ball waits on the plunger, the new-ball show is over
  }
  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  Mission_Start& mission(const char* name) { return *object(name).getComponent<Mission_Start>(); }
  bool lit(const char* lamp) { return object(lamp).getComponent<ChangeSpriteRenderer>()->On; }
  bool up(const char* target) { return object(target).getComponent<Target>()->isUp(); }
  std::string lcd() { return object("txt_Score").getComponent<ui::Text>()->getText(); }
  std::string timerLine() { return object("txt_Timer").getComponent<ui::Text>()->getText(); }

  /// The ball in play put at `from` (table frame) and sent towards `to` at `speed`.
  void shoot(Vec3 from, Vec3 to, float speed) {
    Object* ball = scene().findWithTag("Ball");
    ASSERT_NE(ball, nullptr);
    auto* body = ball->getComponent<physics::RigidBody>();
    body->teleport(table_->transform().transformPoint(from));
    body->setVelocity(table_->transform().transformDirection((to - from).normalized() * speed));
  }
  /// Where a device is, on the playfield at the ball's height (table frame).
  Vec3 at(const char* name, float y = kBall) {
    const Vec3 p = local(object(name));
    return {p.x, y, p.z};
  }
  /// Shoots the ball at a device from `back` units before it along `dir` (x, z), until `done` or `shots` tries.
  template <class F>
  bool shootAt(const char* name, Vec3 dir, float back, float speed, F done, int shots = 6, float wait = 1.5f) {
    const Vec3 d = Vec3{dir.x, 0, dir.z}.normalized();
    for (int i = 0; i < shots && !done(); ++i) {
      shoot(at(name) - d * back, at(name), speed);
      runUntil(wait, done);
    }
    return done();
  }
};

// A full pull of the plunger: the ball goes round the arch and down the left
// orbit over the skillshot rollover within the skillshot's five seconds.
TEST_F(NebulaMissions, AFullPlungerPullMakesTheSkillshot) {
  Mission_Start& skill = mission("Mission_Skillshot");
  EXPECT_TRUE(skill.b_Mission_SkillShot) << "armed while the ball waits on the plunger";
  EXPECT_TRUE(lit("Lamp_Skillshot"));
  const int before = manager().player_Score;
  key(input::Key::Return, true);
  runUntil(0.8f, [] { return false; });
  key(input::Key::Return, false);
  bool shown = false;
  runUntil(4, [&] {
    shown = shown || lcd() == "Skillshot Complete";
    return !skill.b_Mission_SkillShot;
  });
  EXPECT_FALSE(skill.b_Mission_SkillShot) << "made";
  EXPECT_TRUE(shown);
  EXPECT_GE(manager().player_Score, before + 500000);
  EXPECT_FALSE(lit("Lamp_Skillshot"));
  EXPECT_EQ(skill.timesCompleted(), 1) << "the orbit also counts for the mission itself";
}

// STAR: a ball dropped into each top lane lights its letter; a flipper key
// moves the lit letters along the lanes, so an unlit one comes under the next
// ball; all four lit win a multiplier step. STAR keeps the other missions
// playing (no pause mode).
TEST_F(NebulaMissions, StarLightsItsLettersWithTheLaneChangeAndWinsAMultiplier) {
  Mission_Start& star = mission("Mission_Star");
  const char* lanes[] = {"Rollover_TopLane_1", "Rollover_TopLane_2", "Rollover_TopLane_3", "Rollover_TopLane_4"};
  auto drop = [&](const char* lane) {
    const Vec3 p = at(lane);
    shoot({p.x, kBall, p.z + 0.35f}, {p.x, kBall, p.z - 1}, 1.5f);
    runUntil(0.6f, [] { return false; });
  };
  drop(lanes[0]);
  EXPECT_EQ(star.Step, 1);
  EXPECT_TRUE(lit("Lamp_Lane_S"));
  tap(input::Key::RightShift);  // the lit letter moves one lane to the right
  frames(2);
  EXPECT_TRUE(lit("Lamp_Lane_T"));
  EXPECT_FALSE(lit("Lamp_Lane_S"));
  drop(lanes[1]);
  EXPECT_EQ(star.Step, 1) << "a lane whose letter is lit does not count";
  for (const char* lane : {lanes[0], lanes[2], lanes[3]}) drop(lane);
  EXPECT_EQ(star.timesCompleted(), 1);
  EXPECT_EQ(manager().multiplier, 2);
  runUntil(4, [] { return false; });  // the completion's lamp show
  EXPECT_TRUE(lit("Lamp_x2"));
  EXPECT_TRUE(lit("Lamp_Mission_1")) << "STAR's mission-complete lamp";
}

// ORBITS: the left orbit, then the right (one shot up the left orbit goes
// round the arch and comes down the right), then 40 turns of the spinner
// within 25 seconds: the extra ball.
TEST_F(NebulaMissions, OrbitsThenTheSpinnerInTimeWinTheExtraBall) {
  Mission_Start& orbits = mission("Mission_Orbit");
  const Vec3 lane = at("Rollover_Orbit_Left");
  auto upTheLeftOrbit = [&] { shoot({lane.x, kBall, -0.3f}, {lane.x, kBall, 2.0f}, 26); };
  upTheLeftOrbit();
  ASSERT_TRUE(runUntil(3, [&] { return orbits.timesStarted() == 1; })) << "both orbits, in order";
  EXPECT_EQ(timerLine(), "25");
  EXPECT_TRUE(mission("Mission_Targets").b_Pause) << "ORBITS holds the table";
  for (int shot = 0; shot < 6 && orbits.timesCompleted() == 0; ++shot) {
    upTheLeftOrbit();
    runUntil(3, [&] { return orbits.timesCompleted() > 0; });
  }
  ASSERT_EQ(orbits.timesCompleted(), 1);
  EXPECT_TRUE(manager().b_ExtraBall);
  EXPECT_TRUE(lit("Lamp_ShootAgain"));
  EXPECT_EQ(timerLine(), "");
}

// TARGETS: bank A in any order, then bank B from left to right, each hit
// within 15 seconds of the last: the ball saver for 20 seconds.
TEST_F(NebulaMissions, TheTwoTargetBanksWinTheBallSaver) {
  Mission_Start& targets = mission("Mission_Targets");
  manager().F_Mode_Ball_Saver_Off();  // the saver of the ball's start, so that the reward shows
  for (const char* t : {"Target_A3", "Target_A1", "Target_A2"})
    ASSERT_TRUE(shootAt(t, {-1, 0, 0}, 0.6f, 9, [&] { return !up(t); })) << t;
  ASSERT_EQ(targets.timesStarted(), 1);
  EXPECT_TRUE(up("Target_B1")) << "bank B's first target stands";
  EXPECT_FALSE(up("Target_B2"));
  for (const char* t : {"Target_B1", "Target_B2", "Target_B3"}) {
    const Vec3 facing = table_->transform().inverseTransformDirection(object(t).transform().forward());
    ASSERT_TRUE(shootAt(t, {-facing.x, 0, -facing.z}, 0.7f, 9, [&] { return !up(t); })) << t;
  }
  ASSERT_EQ(targets.timesCompleted(), 1);
  EXPECT_TRUE(manager().b_Ball_Saver);
  EXPECT_TRUE(lit("Lamp_BallSaver"));
}

// POWER: six pop-bumper hits, then a ball into the kickout hole (the lock),
// open the kickback: its door plate sinks and its lamp lights.
TEST_F(NebulaMissions, SixPopBumperHitsAndTheLockOpenTheKickback) {
  Mission_Start& power = mission("Mission_Power");
  object("Kickback_Door").send("Activate_Object");  // close it, as a used kickback is
  runUntil(0.5f, [] { return false; });
  ASSERT_TRUE(up("Kickback_Door"));
  // Each shot is watched only until it has left the bumper: the ball that
  // bounces on would find the target banks and start TARGETS, which holds POWER.
  for (int shot = 0; shot < 20 && power.timesStarted() == 0; ++shot) {
    shoot(at("Bumper_3") - Vec3{0.1f, 0, 0.9f}, at("Bumper_3"), 12);
    runUntil(0.4f, [&] { return power.timesStarted() > 0; });
  }
  ASSERT_EQ(power.timesStarted(), 1) << "pops counted: " << power.Step;
  EXPECT_TRUE(mission("Mission_Targets").b_Pause) << "POWER holds the table";
  // Rolled gently over the saucer from above, the ball is caught, held and kicked out.
  const Vec3 hole = at("Kickout_Hole");
  for (int shot = 0; shot < 4 && power.timesCompleted() == 0; ++shot) {
    shoot(hole + Vec3{0, 0, 0.5f}, hole, 2);
    runUntil(1.5f, [&] { return power.timesCompleted() > 0; });
  }
  ASSERT_EQ(power.timesCompleted(), 1);
  runUntil(0.5f, [] { return false; });
  EXPECT_FALSE(up("Kickback_Door"));
  EXPECT_TRUE(lit("Lamp_Kickback"));
  // The held ball comes out of the hole again, down the table.
  Object* ball = scene().findWithTag("Ball");
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(runUntil(3, [&] { return local(*ball).z < hole.z - 1.0f; }) < 3) << "kicked out of the hole";
}

// The kickback: an open kickback catches a ball entering the left outlane
// and fires it back into the playfield; its door plate rises behind it and
// the lamp goes dark.
TEST_F(NebulaMissions, TheOpenKickbackSendsAnOutlaneBallBackIntoPlay) {
  ASSERT_FALSE(up("Kickback_Door")) << "RESCUE opens it at the game's start";
  // Into the outlane's mouth from the right, as a ball off the slingshot comes.
  const Vec3 mouth = at("Kickback");
  shoot({mouth.x + 0.7f, kBall, mouth.z + 0.2f}, mouth, 4);
  Object* ball = scene().findWithTag("Ball");
  ASSERT_NE(ball, nullptr);
  float highest = -10;
  runUntil(2.5f, [&] {
    highest = std::max(highest, local(*ball).z);
    return false;
  });
  EXPECT_GT(highest, -0.5f) << "fired back into the playfield";
  EXPECT_TRUE(up("Kickback_Door")) << "the plate covers the kicker again";
  EXPECT_FALSE(lit("Lamp_Kickback"));
}

// SUPERNOVA: three ramps start a three-ball multiball; a ramp or an orbit
// during it is a 75,000 jackpot.
TEST_F(NebulaMissions, ThreeRampsStartTheMultiballAndTheOrbitsPayJackpots) {
  Mission_Start& nova = mission("Mission_Supernova");
  // Up the ramp from in front of its mouth; the next shot follows as soon as
  // the ball is over the ramp's rollover.
  for (int shot = 0; shot < 6 && nova.timesStarted() == 0; ++shot) {
    const int before = nova.Step;
    shoot({0.72f, kBall, -0.75f}, {0.97f, kBall, 0.17f}, 24);
    runUntil(1.2f, [&] { return nova.Step > before || nova.timesStarted() > 0; });
  }
  ASSERT_EQ(nova.timesStarted(), 1) << "ramps counted: " << nova.Step;
  ASSERT_TRUE(runUntil(8, [&] { return manager().Number_Of_Ball_On_Board >= 3; })) << "two more balls served";
  EXPECT_TRUE(lit("Lamp_Jackpot")) << "the mission's in-progress lamp";
  const int before = manager().player_Score;
  const Vec3 lane = at("Rollover_Orbit_Left");
  shoot({lane.x, kBall, -0.3f}, {lane.x, kBall, 2.0f}, 20);
  ASSERT_TRUE(runUntil(2, [&] { return manager().player_Score >= before + 75000; })) << "a jackpot";
  EXPECT_EQ(nova.timesCompleted(), 0) << "the multiball goes on";
}

// RESCUE: both stand-ups, then both again (stationary targets): a random
// bonus. The kickback is open from the start of the game.
TEST_F(NebulaMissions, TheStandupsTwiceWinARandomBonusAndTheKickbackIsOpenFromTheStart) {
  Mission_Start& rescue = mission("Mission_Rescue");
  EXPECT_FALSE(up("Kickback_Door")) << "RESCUE opens the kickback at the start of the game";
  EXPECT_TRUE(lit("Lamp_Kickback"));
  auto hit = [&](const char* t, int step) {
    const Vec3 facing = table_->transform().inverseTransformDirection(object(t).transform().forward());
    return shootAt(t, {-facing.x, 0, -facing.z}, 0.6f, 9, [&] { return rescue.Step >= step || rescue.timesCompleted() > 0; });
  };
  ASSERT_TRUE(hit("Standup_1", 1));
  // The second stand-up finishes the first part, starts the second and, being
  // in both groups, counts for the second part in the same hit.
  ASSERT_TRUE(hit("Standup_2", 4));
  EXPECT_EQ(rescue.timesStarted(), 1);
  EXPECT_TRUE(up("Standup_1")) << "stand-ups never drop";
  ASSERT_TRUE(hit("Standup_1", 5));
  EXPECT_EQ(rescue.timesCompleted(), 1);
  EXPECT_GE(rescue.tmp_random, 1);
  EXPECT_LE(rescue.tmp_random, 4);
}

}  // namespace
}  // namespace pl
