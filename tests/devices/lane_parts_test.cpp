// Gates, mechanical switches and sliding parts: a ball through a gate's
// volume drops or raises its target, a ball touching a switch reports and
// scores, and a sliding part moves between 0 and its end position, frozen
// by the game pause.

#include <string>

#include "devices/Gate.h"
#include "devices/Target.h"
#include "devices/device_fixture.h"
#include "devices/movingObject.h"
#include "devices/switchMech.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// No gravity: the ball flies along +z through the gate volume (z = 1) into
// the switch (z = 3); the sliding part starts at x = 0.7 in the scene.
constexpr const char* kScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "Loop_AnimDemoPlayfield": false}]},
    {"name": "Mission", "components": [{"type": "MessageLog"}]},
    {"name": "GateIn", "position": [0, 0, 1], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 0.05]},
      {"type": "Gate", "obj_Gate": "Flap"}]},
    {"name": "GateOut", "position": [4, 0, 1], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 0.05]},
      {"type": "Gate", "obj_Gate": "Flap", "b_Trigger_Open": false}]},
    {"name": "Flap", "position": [2, 0.11, 0], "components": [{"type": "Target", "MinMagnitude": 1000}]},
    {"name": "Switch", "position": [0, 0, 3], "components": [
      {"type": "BoxCollider", "size": [1, 1, 0.05]},
      {"type": "AudioSource"},
      {"type": "switchMech", "index": 6, "Parent_Manager": ["Mission"], "Sfx_Hit": "sounds/rollover.wav"}]},
    {"name": "Slider", "tag": "AnimatedObject", "position": [0.7, 0.5, 0.25], "components": [
      {"type": "movingObject", "endPosition": 1, "speed_Open": 2, "speed_Close": 0.5}]},
    {"name": "Ball", "tag": "Ball", "position": [0, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class LanePartsTest : public test::DeviceFixture {
 protected:
  // The one frame run here belongs to every test's starting state: the sliding part has already
  // made its first move, so a test that wants it at 0 must put it back by hand.
  void SetUp() override {
    load(kScene);
    frames(1);
  }
  // Teleports first and then sets the speed, so each shot starts from a known place at 4 units/s
  // along +z whatever the ball did before. With no gravity the path stays straight: from z = 0.5,
  // 0.3 s carries it 1.2 units to about z = 1.7, past a gate at z = 1.
  void shoot(Vec3 from) {
    auto& rb = comp<physics::RigidBody>("Ball");
    rb.teleport(from);
    rb.setVelocity({0, 0, 4});
  }
  Target& flap() { return comp<Target>("Flap"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  float sliderX() { return object("Slider").transform().localPosition().x; }
};

TEST_F(LanePartsTest, GateDropsOrRaisesItsTargetAsTheBallPasses) {
  shoot({0, 0, 0.5f});
  stepSeconds(0.3);
  EXPECT_FALSE(flap().isUp()) << "b_Trigger_Open: the passing ball drops the gate";
  stepSeconds(0.3);
  // The flag is read soon after the pass, but the height only 0.3 s later, when the target has had
  // time to reach its lowered y.
  EXPECT_FLOAT_EQ(object("Flap").transform().localPosition().y, -0.25f);

  // GateOut at x = 4 names the same Flap, so this half depends on the first shot having dropped
  // it. At this x the ball also passes clear of the switch, which is 1 unit wide around x = 0.
  shoot({4, 0, 0.5f});
  stepSeconds(0.3);
  EXPECT_TRUE(flap().isUp()) << "b_Trigger_Open false: the passing ball raises it";
  stepSeconds(0.3);
  EXPECT_FLOAT_EQ(object("Flap").transform().localPosition().y, 0.11f);
}

TEST_F(LanePartsTest, SwitchReportsThenScoresEachTouch) {
  EXPECT_FALSE(physics::physicsOf(comp<switchMech>("Switch")).layersCollide(8, 12))
      << "a switch separates layers 8 and 12 when it is created";
  shoot({0, 0, 2.5f});
  // Stops at the first frame that has the report, so the hit sound is still playing when the
  // voices are counted. The surfaces meet near z = 2.925, about 0.11 s or 7 frames after the shot;
  // 60 frames is just the limit for a ball that never touches.
  for (int i = 0; i < 60 && comp<test::MessageLog>("Mission").ints.empty(); ++i) frames(1);
  EXPECT_EQ(audio::audioOf(engine_).mixer().activeVoices(), 1) << "hit sound";
  stepSeconds(0.3);
  // Still a single 6 after another 0.3 s: one touch gives one report, however many physics steps
  // the contact lasts.
  EXPECT_EQ(comp<test::MessageLog>("Mission").ints, std::vector<int>{6});
  EXPECT_EQ(manager().player_Score, 1000) << "Points defaults to 1000";
  EXPECT_EQ(manager().BONUS_Global_Hit_Counter, 1);
  // Teleporting the ball back ends the first contact, so this counts as a new touch and adds
  // another 1000 points.
  shoot({0, 0, 2.5f});
  stepSeconds(0.3);
  EXPECT_EQ(comp<test::MessageLog>("Mission").ints, (std::vector<int>{6, 6}));
  EXPECT_EQ(manager().player_Score, 2000);
  EXPECT_EQ(comp<switchMech>("Switch").hits(), 2);
}

TEST_F(LanePartsTest, SlidingPartOpensAtCloseSpeedAndClosesAtOpenSpeed) {
  // At rest b_openDoor is false: it heads for endPosition, and the first
  // move starts from x = 0 whatever x the scene gave.
  EXPECT_FLOAT_EQ(sliderX(), 0.5f * kFrame);
  EXPECT_NEAR(object("Slider").transform().localPosition().y, 0.5f, 1e-6f) << "y and z stay";
  EXPECT_NEAR(object("Slider").transform().localPosition().z, 0.25f, 1e-6f);
  // One unit at 0.5 per second takes 2 s, and the frame from SetUp comes on top, so the part must
  // stop at exactly 1 and not run past it.
  stepSeconds(2);
  EXPECT_FLOAT_EQ(sliderX(), 1) << "openDoor's end, at speed_Close 0.5";

  auto& part = comp<movingObject>("Slider");
  part.closeDoor();
  frames(15);
  // 15 frames at speed 2 cover 0.5, which leaves the part halfway, so the pause below catches it
  // in mid-move.
  EXPECT_NEAR(sliderX(), 1 - 2 * 15 * kFrame, 1e-5f) << "back towards 0 at speed_Open 2";
  // The game pause freezes it; the resume lets it go on.
  manager().Pause_Game();
  stepSeconds(1);
  EXPECT_NEAR(sliderX(), 1 - 2 * 15 * kFrame, 1e-5f);
  // The same call both pauses and resumes. The 0.5 still to go takes 0.25 s at speed 2, so the
  // following second is ample to arrive at 0.
  manager().Pause_Game();
  stepSeconds(1);
  EXPECT_FLOAT_EQ(sliderX(), 0);

  part.openDoor();
  frames(1);
  EXPECT_FLOAT_EQ(sliderX(), 0.5f * kFrame);
}

TEST_F(LanePartsTest, SlidingPartWithEndPositionZeroNeverMovesWhileOpenDoorIsFalse) {
  auto& part = comp<movingObject>("Slider");
  part.endPosition = 0;
  // The frame in SetUp has already moved the part towards 1, so both its own position and the
  // transform are set back to 0 to agree with the new end.
  part.currentPos = 0;
  object("Slider").transform().setLocalPosition({0, 0.5f, 0.25f});
  stepSeconds(1);
  EXPECT_EQ(sliderX(), 0);
  EXPECT_EQ(part.currentPos, 0);
}

}  // namespace

namespace {

// Broken hole, gate, switch and sliding part data: each is a scene issue
// naming the object and the fix.
TEST(HoleSceneChecks, NameTheObjectAndTheFix) {
  test::LogCapture log;
  engine::EngineConfig cfg;
  cfg.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  cfg.fixedFrameTime = 1.0f / 60;
  engine::Engine eng(cfg);
  auto r = engine::loadSceneFromText(eng, R"({"objects": [
    {"name": "Lamp"},
    {"name": "Saucer", "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "Hole", "obj_Led": "Lamp", "obj_Target": "Lamp"}]},
    {"name": "Bare", "tag": "Hole"},
    {"name": "GateA", "components": [{"type": "BoxCollider"}, {"type": "Gate", "obj_Gate": "Lamp"}]},
    {"name": "GateB", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Gate"}]},
    {"name": "Wire", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "switchMech", "Sfx_Hit": "sounds/rollover.wav"}]},
    {"name": "Flap", "components": [{"type": "movingObject"}]}
  ]})", "broken.json", "Broken");
  // Broken data still loads; the faults come out of the checks run on the loaded scene. Stopping
  // here also keeps the dereference of r.scene below from running on a failed load.
  ASSERT_TRUE(r.ok());
  const auto issues = engine::SceneChecks::global().run(*r.scene);
  // The object name must match exactly, the text just has to occur somewhere in the message. One
  // object may have several issues, and issues that no line below asks for do not fail the test.
  auto has = [&](const char* object, const char* text) {
    for (const auto& i : issues)
      if (i.object == object && i.message.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Saucer", "is a trigger volume"));
  EXPECT_TRUE(has("Saucer", "\"Spawn_Hole\""));
  EXPECT_TRUE(has("Saucer", "tag it \"Hole\""));
  EXPECT_TRUE(has("Saucer", "Hole.obj_Led names 'Lamp', which has no ChangeSpriteRenderer"));
  EXPECT_TRUE(has("Saucer", "Hole.obj_Target names 'Lamp', which has no Target"));
  EXPECT_TRUE(has("Saucer", "Mission_Kickback is off"));
  EXPECT_TRUE(has("Bare", "no Hole component"));
  EXPECT_TRUE(has("GateA", "Gate.obj_Gate names 'Lamp', which has no Target"));
  // A gate needs a trigger collider and a switch a solid one. The scene gives GateA and Wire the
  // opposite kinds, so each is reported for its collider.
  EXPECT_TRUE(has("GateA", "no trigger collider"));
  EXPECT_TRUE(has("Wire", "switchMech has a sound but the object has no AudioSource"));
  EXPECT_TRUE(has("GateB", "Gate.obj_Gate is not set"));
  EXPECT_TRUE(has("Wire", "no solid collider"));
  EXPECT_TRUE(has("Flap", "tag it \"AnimatedObject\""));
}

}  // namespace
