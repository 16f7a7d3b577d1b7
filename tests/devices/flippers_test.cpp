// Flippers: the hinge motor follows keys, axes, touch zones and the on-screen
// button; a real ball is flipped up the table and never passes a held bat.

#include <cmath>
#include <string>
#include <vector>

#include "devices/Flippers.h"
#include "devices/device_fixture.h"
#include "game/Manager_Input_Setting.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera_component.h"

using namespace pl;
using pl::input::InputEvent;

namespace {

// A 6.5° table: gravity pulls down the table (−z). The left bat is hinged at
// x = −0.3 and reaches 0.3 towards the centre; its motor turns the tip up
// the table to the −50° stop. The ball sits on layer 14 (the flipper layer 9
// is separated from layer 0 and the others the flippers name).
constexpr const char* kTable = R"({
  "objects": [
    {"name": "Settings", "components": [{"type": "Project_Settings", "init_Gravity": [0, -9.747, -1.111]}]},
    {"name": "Manager_Game", "components": [{"type": "Manager_Input_Setting"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [3, 0.1, 4]}]},
    {"name": "FlipperL", "tag": "Flipper", "layer": 9, "position": [-0.3, 0.05, 0], "components": [
      {"type": "RigidBody", "mass": 1, "useGravity": false},
      {"type": "BoxCollider", "size": [0.3, 0.08, 0.05], "center": [0.15, 0, 0]},
      {"type": "HingeJoint", "axis": [0, 1, 0], "motor": {"targetVelocity": -1800, "force": 100},
       "useSpring": true, "spring": {"spring": 2, "damper": 0.1, "targetPosition": 0},
       "useLimits": true, "limits": {"min": -50, "max": 0}},
      {"type": "AudioSource"},
      {"type": "Flippers", "b_Flipper_Left": true}]},
    {"name": "Mobile_Collider", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [-0.15, 0.05, 0.08], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class FlippersTest : public pl::test::DeviceFixture {
 protected:
  Flippers& flipper() { return comp<Flippers>("FlipperL"); }
  physics::HingeJoint& hinge() { return comp<physics::HingeJoint>("FlipperL"); }
  physics::RigidBody& ball() { return comp<physics::RigidBody>("Ball"); }
  void loadActive() {
    load(kTable);
    frames(2);
    flipper().F_Activate();
  }
  // Which side of the bat's line the ball centre is on (> 0: up the table).
  float ballSide() {
    const auto& bat = object("FlipperL").transform();
    const Vec3 dir = bat.right();
    Vec3 rel = object("Ball").transform().position() - bat.position();
    return -cross(dir, rel).y;
  }
};

// The key reaches the bat at the physics step where it went down: a press
// 10.1 ms into a frame turns the motor on for the step that covers it, and
// the bat has moved when that step ends, not a frame later.
TEST_F(FlippersTest, AKeyMovesTheBatInThePhysicsStepWhereItWentDown) {
  loadActive();
  struct Probe : engine::Component {  // runs after the Flippers of the same object in each step
    std::string motor;
    std::vector<float> angles;
    void onStep(float) override {
      const auto* h = getComponent<physics::HingeJoint>();
      motor += h->getUseMotor() ? 'M' : '-';
      angles.push_back(h->angle());
    }
  };
  auto& probe = object("FlipperL").addComponent<Probe>();
  frames(1);
  probe.motor.clear();
  probe.angles.clear();
  input::InputEvent press = input::InputEvent::keyDown(input::Key::LeftShift);
  press.at = 0.0101f;
  queue(press);
  frames(1);
  const std::size_t first = probe.motor.find('M');
  ASSERT_NE(first, std::string::npos) << probe.motor;
  EXPECT_EQ(probe.motor.substr(0, first), std::string(first, '-'));
  // The step it went down in ends at or after 10.1 ms of the frame: the sixth of eight (2 ms steps).
  EXPECT_EQ(first, 5u) << probe.motor;
  EXPECT_EQ(probe.angles[first], probe.angles[0]) << "the probe sees the angle before the step's solve";
  ASSERT_GT(probe.angles.size(), first + 1);
  EXPECT_LT(probe.angles[first + 1], probe.angles[first]) << "the bat moved in the step that saw the key";
}

TEST_F(FlippersTest, KeyHoldsTheBatUpAndReleaseLetsTheSpringBringItBack) {
  loadActive();
  EXPECT_EQ(flipper().name_F, "left shift");
  keyDown("left shift");
  stepSeconds(0.2);
  EXPECT_TRUE(hinge().getUseMotor());
  EXPECT_NEAR(hinge().angle(), -50, 0.5f);
  // The spring strength is re-drawn every active frame; damper and target stay.
  const physics::JointSpring s = hinge().getSpring();
  EXPECT_GE(s.spring, 1.99f);
  EXPECT_LE(s.spring, 2.01f);
  EXPECT_EQ(s.damper, 0.1f);
  keyUp("left shift");
  stepSeconds(1.0);
  EXPECT_FALSE(hinge().getUseMotor());
  EXPECT_NEAR(hinge().angle(), 0, 1.0f);
  // The motor values the scene set are never changed.
  EXPECT_EQ(hinge().getMotor().targetVelocity, -1800);
  EXPECT_EQ(hinge().getMotor().force, 100);
}

TEST_F(FlippersTest, InactiveFlipperDropsWhileHeldAndPausedFlipperKeepsItsMotor) {
  loadActive();
  keyDown("left shift");
  stepSeconds(0.2);
  flipper().F_Pause_Start();
  stepSeconds(0.3);
  EXPECT_TRUE(hinge().getUseMotor()) << "a paused flipper keeps whatever motor state it had";
  flipper().F_Pause_Stop();
  EXPECT_TRUE(flipper().Activate);
  flipper().F_Desactivate();
  stepSeconds(0.5);
  EXPECT_FALSE(hinge().getUseMotor()) << "an inactive flipper drops even with its key held";
  EXPECT_GT(hinge().angle(), -5);
  // Pause and resume after the tilt switched it off: active again.
  flipper().F_Pause_Start();
  flipper().F_Pause_Stop();
  EXPECT_TRUE(flipper().Activate);
  // Debug flippers ignore activation and pause requests, except the pause flag.
  flipper().b_Debug = true;
  flipper().F_Desactivate();
  flipper().F_Pause_Start();
  EXPECT_TRUE(flipper().Activate);
  EXPECT_TRUE(flipper().b_Pause);
}

TEST_F(FlippersTest, FlipAtRestSendsTheBallUpTheTable) {
  loadActive();
  stepSeconds(1.0);
  const Vec3 rest = object("Ball").transform().position();
  ASSERT_GT(ballSide(), 0);
  ASSERT_LT(rest.z, 0.1f) << "the ball rolled down onto the bat";
  keyDown("left shift");
  frames(4);
  EXPECT_GT(ball().velocity().z, 2.0f);
  stepSeconds(0.3);
  EXPECT_GT(object("Ball").transform().position().z, rest.z + 0.3f);
}

TEST_F(FlippersTest, BallRollingDownOntoTheBatNeverPassesAndTheBatHolds) {
  struct Shot { bool held; float x, speed; };
  const Shot shots[] = {{true, -0.25f, 5},  {true, -0.2f, 15},   {true, -0.16f, 25}, {true, -0.22f, 25},
                        {false, -0.25f, 25}, {false, -0.1f, 25}, {false, -0.03f, 15}};
  for (Shot shot : shots) {
    SCOPED_TRACE(testing::Message() << (shot.held ? "held" : "resting") << " x " << shot.x << " speed " << shot.speed);
    loadActive();
    const float stop = shot.held ? -50.0f : 0.0f;
    if (shot.held) keyDown("left shift");
    stepSeconds(0.2);
    ASSERT_NEAR(hinge().angle(), stop, 0.5f);
    ball().teleport({shot.x, 0.05f, 0.9f});
    ball().setVelocity({0, 0, -shot.speed});
    float worst = stop;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      ASSERT_GT(ballSide(), 0) << "the ball passed the bat at frame " << i;
      worst = std::max(worst, hinge().angle());
    }
    // A held bat is knocked back a little and comes back; a resting bat sits
    // on its stop and cannot be pushed past it.
    EXPECT_LT(worst, stop + (shot.held ? 10.0f : 0.01f)) << "worst angle " << worst;
    EXPECT_NEAR(hinge().angle(), stop, 0.5f);
    if (shot.held) keyUp("left shift");
    frames(1);
  }
}

TEST_F(FlippersTest, TouchZonesHoldAndReleaseTheFlipper) {
  using T = InputEvent::Type;
  loadActive();
  // Upper 40 % of the screen: nothing.
  touch(T::TouchDown, 1, {100, 600});
  frames(1);
  EXPECT_FALSE(flipper().b_touch);
  touch(T::TouchUp, 1, {100, 600});
  // Exactly on the centre line: no zone. Right half: not the left flipper.
  touch(T::TouchDown, 2, {640, 100});
  touch(T::TouchDown, 3, {900, 100});
  frames(1);
  EXPECT_FALSE(flipper().b_touch);
  touch(T::TouchUp, 2, {640, 100});
  touch(T::TouchUp, 3, {900, 100});
  frames(1);
  // Lower left: held; slid out and lifted outside, it stays up.
  touch(T::TouchDown, 4, {200, 100});
  frames(2);
  EXPECT_TRUE(flipper().b_touch);
  EXPECT_TRUE(hinge().getUseMotor());
  touch(T::TouchMove, 4, {200, 650});
  frames(1);
  touch(T::TouchUp, 4, {200, 650});
  frames(1);
  EXPECT_TRUE(flipper().b_touch);
  // A touch that ends inside the zone releases.
  touch(T::TouchDown, 5, {300, 200});
  frames(1);
  touch(T::TouchUp, 5, {300, 200});
  frames(1);
  EXPECT_FALSE(flipper().b_touch);
  // A cancelled touch never releases.
  touch(T::TouchDown, 6, {300, 200});
  frames(1);
  touch(T::TouchCancel, 6, {300, 200});
  frames(2);
  EXPECT_TRUE(flipper().b_touch);
  flipper().PreventBugWhenOrientationChange();
  EXPECT_FALSE(flipper().b_touch);
  flipper().ActivateFlipper();
  EXPECT_TRUE(flipper().b_touch);
  flipper().DeactivateFlipper();
  EXPECT_FALSE(flipper().b_touch);
}

TEST_F(FlippersTest, TouchOnThePlungerAreaKeepsAHeldFlipperUp) {
  using T = InputEvent::Type;
  loadActive();
  // Put the plunger's touch area under the pixel (1100, 150).
  render::Camera* cam = render::Camera::main(scene());
  ASSERT_NE(cam, nullptr);
  object("Mobile_Collider").transform().setPosition(cam->screenPointToRay({1100, 150}).pointAt(3));
  frames(1);
  touch(T::TouchDown, 1, {200, 100});
  frames(1);
  ASSERT_TRUE(flipper().b_touch);
  touch(T::TouchDown, 2, {1100, 150});
  frames(1);
  EXPECT_TRUE(flipper().b_PullPlunger);
  touch(T::TouchUp, 1, {200, 100});
  frames(1);
  EXPECT_TRUE(flipper().b_touch) << "while the plunger was touched last, lifting the flipper finger does not release";
  // The next touch that begins elsewhere clears the plunger flag.
  touch(T::TouchDown, 3, {250, 100});
  frames(1);
  EXPECT_FALSE(flipper().b_PullPlunger);
  touch(T::TouchUp, 3, {250, 100});
  frames(1);
  EXPECT_FALSE(flipper().b_touch);
}

TEST_F(FlippersTest, ButtonModeReadsTheAxisOfTheBinding) {
  load(kTable);
  auto& bindings = comp<Manager_Input_Setting>("Manager_Game");
  bindings.Flipper_Left = "Flipper_Left";
  flipper().F_InputGetButton();
  frames(2);
  flipper().F_Activate();
  EXPECT_TRUE(flipper()._GetButton);
  EXPECT_EQ(flipper().name_F, "Flipper_Left") << "the key binding is not taken over a button-mode flipper";
  queue(InputEvent::padAxis(0, input::PadAxis::LeftTrigger, 1.0f));
  stepSeconds(0.2);
  EXPECT_TRUE(hinge().getUseMotor());
  EXPECT_NEAR(hinge().angle(), -50, 0.5f);
  EXPECT_FALSE(flipper().Down) << "no flip sound set: Down never becomes true";
  // Only a value above 0.4 holds the flipper.
  for (auto [value, held] : {std::pair{0.4f, false}, std::pair{0.41f, true}, std::pair{0.0f, false}}) {
    queue(InputEvent::padAxis(0, input::PadAxis::LeftTrigger, value));
    frames(1);
    EXPECT_EQ(hinge().getUseMotor(), held) << "axis " << value;
  }
}

TEST_F(FlippersTest, CreationSeparatesTheFlipperLayer) {
  load(kTable);
  auto& physics = physics::physicsOf(flipper());
  for (int layer : {8, 10, 11, 12, 13, 0}) EXPECT_FALSE(physics.layersCollide(9, layer)) << layer;
  EXPECT_TRUE(physics.layersCollide(9, 14));
  EXPECT_TRUE(physics.layersCollide(0, 14));
}

}  // namespace

TEST_F(FlippersTest, TouchOnAnInterfaceButtonDoesNotFlip) {
  using T = InputEvent::Type;
  // A 300 × 300 button in the lower-left corner, over the left touch zone.
  std::string scene = kTable;
  scene.insert(scene.rfind(']'), R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300]},
        {"type": "Image"}, {"type": "Button"}]}]})");
  load(scene);
  frames(2);
  flipper().F_Activate();
  touch(T::TouchDown, 1, {100, 100});
  frames(2);
  EXPECT_FALSE(flipper().b_touch);
  touch(T::TouchUp, 1, {100, 100});
  // Beside the button the zone still works.
  touch(T::TouchDown, 2, {400, 100});
  frames(2);
  EXPECT_TRUE(flipper().b_touch);
}
