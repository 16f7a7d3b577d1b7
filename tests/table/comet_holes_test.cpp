// A scripted game on Comet: the skillshot made with a pull just short of
// full, a ball caught and kicked out by the comet hole (twice, which lights
// the kickback), and one save by the left outlane's kickback. The shots after the launch place the ball where a
// player's shot would send it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devices/Hole.h"
#include "devices/Spring_Launcher.h"
#include "devices/Target.h"
#include "devices/movingObject.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "table/comet_fixture.h"

namespace pl {
namespace {

using engine::Object;

class CometHoles : public test::CometFixture {
 protected:
  template <class T> T& comp(const char* name) { return *object(name).getComponent<T>(); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  /// Puts the ball at a playfield point (table frame) rolling with the given table-frame velocity.
  void shoot(Object& ball, float x, float z, float vx, float vz) {
    auto* rb = ball.getComponent<physics::RigidBody>();
    rb->teleport(table_->transform().transformPoint({x, 0.136f, z}));
    rb->setVelocity(table_->transform().rotation() * Vec3{vx, 0, vz});
    rb->setAngularVelocity(Vec3::zero());
  }
  template <class F>
  int framesUntil(F done, int limit) {
    int n = 0;
    while (!done() && n < limit) { frames(1); ++n; }
    return n;
  }
  bool lit(const char* lamp) { return comp<ChangeSpriteRenderer>(lamp).On; }
  /// A shot into the comet hole; runs until the hole holds the ball.
  void catchInTheHole(Object& ball, const Hole& hole, float x, float z, float vx, float vz) {
    shoot(ball, x, z, vx, vz);
    const int n = framesUntil([&] { return static_cast<bool>(hole.rb); }, 120);
    ASSERT_LT(n, 120) << "caught by the comet hole";
  }
  std::string lcd() { return comp<ui::Text>("txt_Score").getText(); }
};

TEST_F(CometHoles, ScriptedGameMakesTheSkillshotIsCaughtByTheHoleAndSavedByTheKickback) {
  manager().F_InsertCoin_GameStart();
  frames(210);  // the ball settles on the plunger, which arms after its delay
  Object* ball = scene().findWithTag("Ball");
  ASSERT_TRUE(ball);
  engine::Ref<Object> ballRef(ball);
  auto& skill = comp<Mission_Start>("Mission_Skillshot");
  ASSERT_TRUE(skill.b_Mission_SkillShot) << "the new ball arms the skillshot";
  EXPECT_TRUE(lit("Lamp_Skill"));
  ASSERT_TRUE(comp<Spring_Launcher>("Plunger").Activate);

  // 1. The skillshot: held 34 frames (0.57 of the 0.6 pull) the ball stops
  // short of the arch and drops through the skill lane.
  int score = manager().player_Score;
  key(input::Key::Return, true);
  frames(34);
  key(input::Key::Return, false);
  frames(4);
  EXPECT_TRUE(skill.b_SkillShot_Timer) << "a pull that leaves the lane starts the countdown";
  framesUntil([&] { return !skill.b_Mission_SkillShot; }, 300);
  EXPECT_FALSE(skill.b_SkillShot_Timer);
  EXPECT_NE(lcd().find("Skillshot Complete"), std::string::npos);
  EXPECT_GE(manager().player_Score - score, skill.Skillshot_Points);
  EXPECT_FALSE(lit("Lamp_Skill"));
  EXPECT_EQ(skill.Step, 2) << "the pass finished the skill lane mission's part 1";
  ASSERT_TRUE(ballRef);

  // 2. The comet hole: a ball rolling down out of the middle top lane is
  // caught, held and kicked out to the left, into the orbit. The catch
  // starts the hole's mission: 20 s for a second catch.
  frames(30);
  auto& hole = comp<Hole>("Comet_Hole");
  auto& holeMission = comp<Mission_Start>("Mission_Comet_Hole");
  EXPECT_FALSE(lit("Lamp_Kickback")) << "the kickback is not lit yet";
  score = manager().player_Score;
  catchInTheHole(*ball, hole, -0.21f, 4.2f, 0, -1);
  EXPECT_EQ(manager().player_Score - score, hole.Points);
  EXPECT_EQ(holeMission.Step, 3) << "the catch finished part 1, started the timed part and counted in it";
  EXPECT_TRUE(holeMission.b_MissionTimer);
  ASSERT_LT(framesUntil([&] { return !hole.rb; }, 300), 300) << "kicked out";
  frames(3);
  EXPECT_FALSE(ball->getComponent<physics::RigidBody>()->kinematic());
  const Vec3 out = table_->transform().inverseTransformDirection(ball->getComponent<physics::RigidBody>()->velocity());
  EXPECT_LT(out.x, -5) << "out to the left";
  EXPECT_EQ(object("Hole_Shutter").transform().localPosition().x, 0) << "the catch raised the shutter";

  // The second catch within the time, a shot up the middle (the raised
  // shutter turns balls from the middle lane away), lights the kickback.
  EXPECT_TRUE(lit("Lamp_Hole_1"));
  frames(60);
  ASSERT_TRUE(ballRef);
  catchInTheHole(*ball, hole, -0.21f, 2.9f, 0, 4.5f);
  EXPECT_FALSE(holeMission.b_MissionTimer);
  EXPECT_EQ(holeMission.Step, 0) << "complete, and back to part 1";
  EXPECT_TRUE(lit("Lamp_Kickback"));
  EXPECT_FALSE(comp<Target>("Kickback_Door").isUp()) << "the door is lowered off the kicker";
  framesUntil([&] { return !hole.rb; }, 300);

  // 3. The kickback: a ball going into the left outlane is caught and kicked
  // back across the playfield; the door closes and the lamp goes dark.
  frames(60);
  ASSERT_TRUE(ballRef);
  auto& kicker = comp<Hole>("Kickback_Kicker");
  shoot(*ball, -1.9f, -2.2f, -2.5f, -0.3f);
  ASSERT_LT(framesUntil([&] { return static_cast<bool>(kicker.rb); }, 120), 120) << "caught by the kickback";
  framesUntil([&] { return !kicker.rb; }, 120);
  float rightmost = -10;
  for (int i = 0; i < 30 && ballRef; ++i) {
    frames(1);
    if (ballRef) rightmost = std::max(rightmost, local(*ballRef).x);
  }
  ASSERT_TRUE(ballRef) << "saved: the ball is still in play";
  EXPECT_GT(rightmost, -1) << "back across the playfield";
  EXPECT_FALSE(lit("Lamp_Kickback"));
  EXPECT_TRUE(comp<Target>("Kickback_Door").isUp()) << "the door covers the kicker again";
  frames(30);
  EXPECT_EQ(object("Hole_Shutter").transform().localPosition().x, comp<movingObject>("Hole_Shutter").endPosition)
      << "the save lowered the shutter";

  // Used: the next ball into the outlane drains.
  const int ballsBefore = manager().Number_Of_Ball_On_Board;
  shoot(*ball, -1.9f, -2.2f, -2.5f, -0.3f);
  framesUntil([&] { return !ballRef; }, 240);
  EXPECT_FALSE(ballRef) << "drained past the closed kickback";
  EXPECT_EQ(manager().Number_Of_Ball_On_Board, ballsBefore - 1);
}

}  // namespace
}  // namespace pl
