// Drain and nudge-enable zone: balls entering hand themselves to the game
// manager; other bodies are ignored; without a manager nothing happens.

#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// The trigger boxes have their tops at y = -0.9, so a ball of radius 0.05 touches one once its
// centre has dropped 0.85, after about 0.42 s of fall from rest. Rock falls into the same drain as
// Ball but has no Ball tag. Ball2 drops at x = 3, clear of the drain's edge at x = 1.
constexpr const char* kDrain = R"({
  "settings": {"physics": {"gravity": [0, -9.81, 0]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "AudioSource"}, {"type": "Manager_Input_Setting"}, {"type": "Manager_Game"}]},
    {"name": "Drain", "position": [0, -1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 0.2, 2], "isTrigger": true}, {"type": "Pinball_TriggerForBall"}]},
    {"name": "NudgeOn", "position": [3, -1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 0.2, 2], "isTrigger": true}, {"type": "Tilt_TriggerPreventBugTilt", "b_Enable": true}]},
    {"name": "Ball", "tag": "Ball", "position": [0, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]},
    {"name": "Rock", "position": [0.5, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]},
    {"name": "Ball2", "tag": "Ball", "position": [3, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class DrainTest : public pl::test::DeviceFixture {};

TEST_F(DrainTest, BallsGoToTheManagerOtherBodiesFallThrough) {
  load(kDrain);
  auto& gm = comp<Manager_Game>("Manager_Game");
  frames(1);
  // Cleared long before Ball2 reaches its zone, so the true read below comes from the fall and not
  // from a starting value. In 0.6 s a free body drops about 1.77, well past the triggers.
  gm.MobileNudge = false;
  stepSeconds(0.6);
  EXPECT_EQ(scene().find("Ball"), nullptr) << "the manager destroys the drained ball";
  ASSERT_NE(scene().find("Rock"), nullptr);
  EXPECT_LT(object("Rock").transform().position().y, -1.2f);
  EXPECT_TRUE(gm.MobileNudge) << "the nudge zone switched touch nudging on";
  ASSERT_NE(scene().find("Ball2"), nullptr);
}

TEST_F(DrainTest, WithoutAManagerTheDrainOnlyLogs) {
  pl::test::LogCapture log;
  std::string text = kDrain;
  // find() stops at the first match, the object's name: 12 characters and two quotes make 14. The
  // Manager_Game component itself stays in the scene under the renamed object.
  text.replace(text.find("\"Manager_Game\""), 14, "\"Other_Object\"");
  load(text);
  stepSeconds(0.6);
  EXPECT_NE(scene().find("Ball"), nullptr);
  EXPECT_TRUE(log.contains("Pinball_TriggerForBall on 'Drain'"));
  EXPECT_TRUE(log.contains("Tilt_TriggerPreventBugTilt on 'NudgeOn'"));
}

}  // namespace
