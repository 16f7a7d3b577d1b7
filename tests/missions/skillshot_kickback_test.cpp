// The skillshot and the kickback, played with real balls: a game served on
// a plunger at the foot of a lane whose rollover is the skillshot device,
// and an outlane whose kicker (a kickback Hole) sits under a door plate.
// The floor is level: balls go where their velocity sends them.

#include <algorithm>
#include <string>

#include "devices/Hole.h"
#include "devices/Spring_Launcher.h"
#include "devices/Target.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

using namespace pl;

namespace {

// Lane at x = 0: the ball is served onto the plunger's detector, a small
// frictionless pad flush with the lane floor in front of the rod; the rollover "Lane1" (number 1, the skillshot device) is 3 units up. Outlane
// at x = 3: the kicker's box is flush with the floor at z = 0.5 under a
// door plate 1 mm thick; lowered, the plate is under the floor. The drain
// is below the outlane.
std::string tableJson(const std::string& kickbackFields) {
  return R"({
  "settings": {"physics": {"gravity": [0, -9.81, 0]}},
  "templates": {"Ball": {"name": "Ball", "tag": "Ball", "components": [
    {"type": "RigidBody", "mass": 0.08, "continuous": true},
    {"type": "SphereCollider", "radius": 0.05, "friction": 0.2},
    {"type": "Ball"}]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "ball": "Ball", "Loop_AnimDemoPlayfield": false,
      "Txt_Game": [)" + test::numberedTexts() + R"(]}, {"type": "Manager_Input_Setting"}]},
    {"name": "txt_Score", "components": [{"type": "Text"}]},
    {"name": "txt_Ball", "components": [{"type": "Text"}]},
    {"name": "txt_Timer", "components": [{"type": "Text"}]},
    {"name": "Plunger_Spawn", "position": [0, 0.06, 0]},
    {"name": "LaneFloor", "components": [{"type": "BoxCollider", "size": [2, 0.1, 19.95], "center": [0, -0.05, 10.025]}]},
    {"name": "OutlaneFloor", "components": [{"type": "BoxCollider", "size": [2, 0.1, 21], "center": [3, -0.05, 9.5]}]},
    {"name": "Detector", "position": [0, -0.05, 0], "components": [
      {"type": "BoxCollider", "size": [0.2, 0.1, 0.1], "friction": 0},
      {"type": "Plunger_Ball_Detector", "obj_Spring": "Plunger"}]},
    {"name": "Plunger", "tag": "Plunger", "position": [0, 0.05, 0], "components": [
      {"type": "AudioSource"}, {"type": "Spring_Launcher"}]},
    {"name": "Lane1", "position": [0, 0.05, 3], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.2, 0.05]},
      {"type": "Rollovers", "index": 1, "Parent_Manager": ["Skill"]}]},
    {"name": "SkillLamp", "components": [{"type": "ChangeSpriteRenderer"}]},
    {"name": "Skill", "tag": "Missions", "components": [
      {"type": "Mission_Start", "Mission_Txt_name": "LANES", "b_SkillShot": true, "Led_SkillShot": "SkillLamp",
       "Grp_1_Target": false, "Grp_1_Rollover": true, "Rollover_No_Order_Grp_1": true, "HowManyTime_Gpr1": 3,
       "Grp_2_Target": false, "obj_Grp_1": ["Lane1"], "Skillshot_Points": 250000},
      {"type": "MissionIndex", "mission_Index": 1}, {"type": "Pause_Mission"}, {"type": "Manager_Led_Animation"},
      {"type": "AudioSource"}]},
    {"name": "KBBumper", "components": [{"type": "Bumper_js", "index": 9, "Parent_Manager": ["KB"]}]},
    {"name": "KickLamp", "components": [{"type": "ChangeSpriteRenderer"}]},
    {"name": "KB", "tag": "Missions", "components": [
      {"type": "Mission_Start", "Mission_Txt_name": "KICK", "Grp_1_Target": false, "Grp_1_Bumper": true,
       "HowManyTime_Gpr1": 1, "Grp_2_Target": false, "obj_Grp_1": ["KBBumper"], "KickBack": true,
       "obj_Door_Kickback": ["KickDoor"], "obj_Led_Kickback": ["KickLamp"])" + kickbackFields + R"(},
      {"type": "MissionIndex", "mission_Index": 2}, {"type": "Pause_Mission"}, {"type": "Manager_Led_Animation"},
      {"type": "AudioSource"}]},
    {"name": "KickDoor", "position": [3, 0.0005, 0.5], "components": [
      {"type": "BoxCollider", "size": [0.32, 0.001, 0.26]},
      {"type": "Target", "b_Drop_Target": false, "MinMagnitude": 1000, "Points": 0,
       "ActivatePosY": 0.0005, "DesactivatePosY": -0.02}]},
    {"name": "Kicker", "tag": "Hole", "position": [3, 0.05, 0.5], "components": [
      {"type": "BoxCollider", "size": [0.3, 0.01, 0.2], "center": [0, -0.055, 0]},
      {"type": "Hole", "Mission_Kickback": true, "obj_Target": "KickDoor", "obj_Led": "KickLamp",
       "Part_1_TimeToRespawn": 0.3, "Explosion_force": 3, "KickbackLedAnimation": 0}],
     "children": [{"name": "Spawn_Hole", "position": [0, 0, 0.05]}]},
    {"name": "Drain", "position": [3, 0, -0.5], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 0.2]},
      {"type": "Pinball_TriggerForBall"}]}
  ]})";
}

class SkillshotKickbackTest : public test::DeviceFixture {
 protected:
  void open(const std::string& kickbackFields = "") {
    load(tableJson(kickbackFields), "Table_Test");
    frames(1);
    manager().F_InsertCoin_GameStart();
    stepSeconds(2);  // the ball settles on the plunger and the plunger's delay runs out
  }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  Mission_Start& skill() { return comp<Mission_Start>("Skill"); }
  Mission_Start& kb() { return comp<Mission_Start>("KB"); }
  std::string line(const char* name) { return comp<ui::Text>(name).getText(); }
  bool lit(const char* lamp) { return comp<ChangeSpriteRenderer>(lamp).On; }
  /// Holds the plunger key for `seconds`, lets it go and runs `after` seconds.
  void launch(double seconds, double after) {
    keyDown("return");
    stepSeconds(seconds);
    keyUp("return");
    stepSeconds(after);
  }
  engine::Object* servedBall() {
    for (engine::Object* b : scene().findAllWithTag("Ball"))
      if (b->transform().position().x < 1) return b;
    return nullptr;
  }
  /// A ball served by the manager into the outlane, rolling down towards the kicker.
  engine::Object& outlaneBall() {
    manager().newBall({3, 0.05f, 2});
    engine::Object* b = nullptr;
    for (engine::Object* o : scene().findAllWithTag("Ball"))
      if (o->transform().position().x > 2) b = o;
    b->getComponent<physics::RigidBody>()->setVelocity({0, 0, -2});
    return *b;
  }
};

TEST_F(SkillshotKickbackTest, AStrongLaunchStartsTheCountdownAndTheLaneMakesTheSkillshot) {
  open();
  ASSERT_TRUE(skill().b_Mission_SkillShot) << "armed by the new game";
  EXPECT_TRUE(lit("SkillLamp"));
  ASSERT_TRUE(servedBall());
  EXPECT_TRUE(comp<Spring_Launcher>("Plunger").Activate);

  const int before = manager().player_Score;
  keyDown("return");
  stepSeconds(0.7);  // a full pull
  keyUp("return");
  frames(4);  // the rod snaps back in 0.04 s and fires
  EXPECT_TRUE(skill().b_SkillShot_Timer) << "the plunger's report started the countdown";
  EXPECT_TRUE(skill().b_Skillshot_OnAir);
  EXPECT_EQ(line("txt_Timer"), "5");

  // The ball runs up the lane through the rollover.
  for (int i = 0; i < 300 && skill().b_Mission_SkillShot; ++i) frames(1);
  EXPECT_FALSE(skill().b_Mission_SkillShot);
  EXPECT_FALSE(skill().b_SkillShot_Timer);
  EXPECT_EQ(skill().missionTimer, 0);
  EXPECT_EQ(line("txt_Timer"), "");
  EXPECT_NE(line("txt_Score").find("Skillshot Complete"), std::string::npos);
  EXPECT_EQ(manager().player_Score - before, 250000 + 1000) << "skillshot points and the rollover's own";
  EXPECT_FALSE(lit("SkillLamp"));
  EXPECT_EQ(skill().Step, 1) << "the hit still counts for group 1";

  // Made: further passes count for the mission only.
  stepSeconds(6);
  EXPECT_EQ(line("txt_Score").find("Skillshot Fail"), std::string::npos);
}

TEST_F(SkillshotKickbackTest, AWeakLaunchLeavesTheSkillshotArmedWithoutACountdown) {
  open();
  launch(0.1, 1);  // a short pull: the ball barely moves
  EXPECT_TRUE(skill().b_Mission_SkillShot);
  EXPECT_FALSE(skill().b_SkillShot_Timer);
  EXPECT_FALSE(skill().b_Skillshot_OnAir);
  EXPECT_EQ(line("txt_Timer"), "");
  EXPECT_EQ(skill().Step, 0) << "the ball never reached the lane";

  // Long after, the lane still makes it (the ball is still the first one).
  stepSeconds(10);
  engine::Object* ball = servedBall();
  ASSERT_TRUE(ball);
  auto* rb = ball->getComponent<physics::RigidBody>();
  rb->teleport({0, 0.05f, 2.5f});
  rb->setVelocity({0, 0, 3});
  const int before = manager().player_Score;
  stepSeconds(0.5);
  EXPECT_FALSE(skill().b_Mission_SkillShot);
  EXPECT_EQ(manager().player_Score - before, 251000);
}

TEST_F(SkillshotKickbackTest, AnAutomaticLaunchStartsNoCountdownButTheArmedLaneStillMakesIt) {
  open();
  comp<Spring_Launcher>("Plunger").Auto_Mode = true;
  keyDown("return");
  frames(1);
  keyUp("return");
  bool countdown = false;
  for (int i = 0; i < 120 && skill().b_Mission_SkillShot; ++i) {
    frames(1);
    countdown = countdown || skill().b_SkillShot_Timer;
  }
  EXPECT_FALSE(countdown);
  EXPECT_FALSE(skill().b_Mission_SkillShot) << "made by the lane";
  EXPECT_NE(line("txt_Score").find("Skillshot Complete"), std::string::npos);
}

TEST_F(SkillshotKickbackTest, AStrongLaunchThatMissesTheLaneFailsWhenTheCountdownEnds) {
  open();
  // Something in the lane stops the ball before the rollover.
  engine::Object& wall = scene().createObject("Wall");
  wall.transform().setPosition({0, 0.05f, 1.5f});
  wall.addComponent<physics::BoxCollider>().size = {0.4f, 0.2f, 0.05f};
  launch(0.7, 0.1);
  ASSERT_TRUE(skill().b_SkillShot_Timer);
  // A second report while the countdown runs does not restart it.
  stepSeconds(2);
  object("Skill").send("Skillshot_Mission");
  EXPECT_LT(skill().missionTimer, 3.1f);
  stepSeconds(3.1);
  EXPECT_FALSE(skill().b_SkillShot_Timer);
  EXPECT_FALSE(skill().b_Mission_SkillShot);
  EXPECT_NE(line("txt_Score").find("Skillshot Fail"), std::string::npos);
  EXPECT_FALSE(lit("SkillLamp"));
}

// The skillshot and a mission countdown on one mission object share
// missionTimer: a made skillshot sets it to 0, which ends the mission's
// countdown too, with its failure, in the next frame.
TEST_F(SkillshotKickbackTest, AMadeSkillshotAlsoEndsAMissionCountdownOnTheSameObject) {
  open();
  skill().MissionTimer(10);
  stepSeconds(1);
  ASSERT_TRUE(skill().b_MissionTimer);
  object("Skill").send("Counter", 1);
  EXPECT_FALSE(skill().b_Mission_SkillShot);
  EXPECT_EQ(skill().missionTimer, 0);
  frames(1);
  EXPECT_FALSE(skill().b_MissionTimer);
  EXPECT_NE(line("txt_Score").find("Mission Failed"), std::string::npos);
  EXPECT_EQ(skill().Step, 0) << "the failure reset the mission";
}

// A ball that comes down the outlane is kicked back up while the kickback is
// lit (opened by a completed mission, or from the start) and drains when it
// is not.
TEST_F(SkillshotKickbackTest, TheKickbackSavesABallOnlyWhileItIsLit) {
  struct Case {
    const char* name;
    const char* fields;
    bool completeMission;
    bool saved;
  } cases[] = {
      {"closed at game start", "", false, false},
      {"opened by the mission", "", true, true},
      {"open from the start", R"(, "BeginWithKickBack": true)", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.fields);
    if (c.completeMission) object("KB").send("Counter", 9);
    stepSeconds(0.2);
    EXPECT_EQ(lit("KickLamp"), c.saved);
    EXPECT_EQ(comp<Target>("KickDoor").isUp(), !c.saved);

    engine::Object& ball = outlaneBall();
    engine::Ref<engine::Object> ref(&ball);
    float lowest = 10;
    bool caught = false;
    for (int i = 0; i < 240 && ref; ++i) {
      frames(1);
      if (!ref) break;
      lowest = std::min(lowest, ref->transform().position().z);
      caught = caught || comp<Hole>("Kicker").rb;
    }
    EXPECT_EQ(caught, c.saved);
    if (!c.saved) {
      EXPECT_FALSE(ref) << "drained";
      continue;
    }
    ASSERT_TRUE(ref) << "kicked back into play";
    EXPECT_GT(ref->transform().position().z, 1.5f) << "on its way back up the outlane";
    EXPECT_GT(lowest, 0.3f) << "never got past the kicker";
    EXPECT_FALSE(lit("KickLamp")) << "the kicker switches its lamp off";
    EXPECT_TRUE(comp<Target>("KickDoor").isUp()) << "the door is up again after the shot";

    // Used up: the next time down the outlane it drains.
    stepSeconds(3);
    ASSERT_TRUE(ref);
    ref->getComponent<physics::RigidBody>()->teleport({3, 0.05f, 2});
    ref->getComponent<physics::RigidBody>()->setVelocity({0, 0, -2});
    for (int i = 0; i < 600 && ref; ++i) frames(1);
    EXPECT_FALSE(ref) << "the second time down it drains";
  }
}

TEST_F(SkillshotKickbackTest, ALostBallClosesTheKickbackUnlessItBeginsOpen) {
  for (bool begin : {false, true}) {
    SCOPED_TRACE(begin ? "BeginWithKickBack" : "opened by the mission");
    open(begin ? R"(, "BeginWithKickBack": true)" : "");
    object("KB").send("Counter", 9);
    stepSeconds(0.2);
    ASSERT_TRUE(lit("KickLamp"));
    manager().gamePlay(servedBall());
    stepSeconds(10);  // the end-of-ball display, then the next ball
    EXPECT_EQ(lit("KickLamp"), begin);
    EXPECT_EQ(comp<Target>("KickDoor").isUp(), !begin);
    EXPECT_TRUE(skill().b_Mission_SkillShot) << "the next ball arms the skillshot again";
  }
}

}  // namespace
