// The Comet table's feel, measured on the scene file itself: how long a ball
// takes from the top to the flippers, whether a timed flip sends it back up,
// and whether a full plunger shot goes round the arch. The numbers these
// experiments were tuned with are in docs/tables.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/input/input_service.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/collider.h"
#include "platform/render/camera_component.h"
#include "table/comet_fixture.h"

namespace pl {
namespace {

using engine::Object;

class CometPhysics : public test::CometFixture {};

// Let go at rest below the lowest pop bumper, the ball rolls straight down
// the middle between the stand-up targets.
TEST_F(CometPhysics, BallFromTheUpperPlayfieldReachesTheFlippersInAboutASecond) {
  Object& ball = ballAt(-0.21f, 1.7f);
  const float t = runUntil(4, [&] { return scene().find("Ball") == nullptr || local(ball).z < -3.8f; });
  std::printf("upper playfield (z 1.7) to flippers (z -3.8): %.2f s\n", t);
  EXPECT_GT(t, 1.0f);
  EXPECT_LT(t, 1.4f);
}

// The bats rise to their stop within a few frames of the key and fall back
// to rest under the spring once it is let go.
TEST_F(CometPhysics, FlippersStrokeToTheirStopsAndFallBack) {
  for (const char* name : {"Flipper_Left", "Flipper_Right"}) {
    SCOPED_TRACE(name);
    object(name).send("F_Activate");
    auto* hinge = object(name).getComponent<physics::HingeJoint>();
    const float top = hinge->getLimits().min != 0 ? hinge->getLimits().min : hinge->getLimits().max;
    const input::Key k = std::string(name) == "Flipper_Left" ? input::Key::LeftShift : input::Key::RightShift;
    key(k, true);
    float t = runUntil(0.5f, [&] { return std::fabs(hinge->angle() - top) < 0.01f; });
    std::printf("%s: stroke %.0f deg in %.3f s\n", name, top, t);
    EXPECT_LT(t, 0.1f);
    key(k, false);
    t = runUntil(1, [&] { return std::fabs(hinge->angle()) < 0.5f; });
    std::printf("%s: back at rest after %.3f s\n", name, t);
    EXPECT_LT(t, 0.4f);
  }
}

// A ball rolling down onto the left flipper from the middle of the table
// (below the stand-up targets); the player holds the flipper key from the
// moment the ball passes `fireZ`, and the highest point the ball reaches
// afterwards is measured. Several aims and timings: the best of them has to
// reach the top of the table (the others meet a bumper or a target).
TEST_F(CometPhysics, TimedFlipSendsTheBallBackToTheTop) {
  float best = -10;
  for (float x : {-0.65f, -0.55f, -0.45f}) {
    for (float fireZ : {-3.95f, -4.05f, -4.15f}) {
      SetUp();
      object("Flipper_Left").send("F_Activate");
      Object& ball = ballAt(x, 1.2f);  // below the stand-up targets
      runUntil(4, [&] { return scene().find("Ball") == nullptr || local(ball).z < fireZ; });
      key(input::Key::LeftShift, true);
      float top = -10, held = 0, speed = 0;
      runUntil(1.5f, [&] {
        if ((held += kFrame) > 0.4f) key(input::Key::LeftShift, false);
        if (scene().find("Ball") == nullptr) return true;
        top = std::max(top, local(ball).z);
        speed = std::max(speed, ball.getComponent<physics::RigidBody>()->velocity().length());
        return false;
      });
      key(input::Key::LeftShift, false);
      std::printf("flip at x %.2f z %.2f: highest z %.2f, fastest %.1f u/s\n", x, fireZ, top, speed);
      best = std::max(best, top);
    }
  }
  EXPECT_GT(best, 3.5f);
}

// The plunger held for a full pull and let go: the ball leaves the lane
// through the door and rolls round the arch to the left side.
TEST_F(CometPhysics, FullPlungerPullSendsTheBallRoundTheArch) {
  object("Lane_Door").getComponent<physics::BoxCollider>()->setEnabled(true);
  Object& ball = ballAt(2.405f, -4.3f);
  runUntil(3.5f, [] { return false; });
  const Vec3 rest = local(ball);
  EXPECT_NEAR(rest.z, -4.65f + 0.135f, 0.02f) << "the ball rests on the plunger";
  key(input::Key::Return, true);
  runUntil(0.8f, [] { return false; });
  key(input::Key::Return, false);
  float minX = 10, maxZ = -10, speed = 0;
  runUntil(3, [&] {
    if (scene().find("Ball") == nullptr) return true;  // drained after its round
    Vec3 p = local(ball);
    maxZ = std::max(maxZ, p.z);
    speed = std::max(speed, ball.getComponent<physics::RigidBody>()->velocity().length());
    if (p.z > 2.7f) minX = std::min(minX, p.x);
    return false;
  });
  std::printf("full pull: launch %.1f u/s, highest z %.2f, leftmost x above the arch start %.2f\n", speed, maxZ, minX);
  EXPECT_GT(maxZ, 5.0f);
  EXPECT_LT(minX, -1.5f);
  // The door closed behind the ball.
  EXPECT_FALSE(object("Lane_Door").getComponent<physics::BoxCollider>()->isTrigger);
}

// On a touch screen the plunger is pulled by holding a finger on its knob
// (the touch area "Mobile_Collider") and launched by lifting it.
TEST_F(CometPhysics, FingerOnThePlungerKnobPullsAndLaunches) {
  // The menu panel hides as a game starts, as the coin button has it do.
  if (Object* relay = scene().find("UI_Manager")) relay->send("DeactivateEventSystem");
  object("Lane_Door").getComponent<physics::BoxCollider>()->setEnabled(true);
  Object& ball = ballAt(2.405f, -4.3f);
  runUntil(3.5f, [] { return false; });
  auto* camera = render::Camera::main(scene());
  ASSERT_NE(camera, nullptr);
  const Vec3 knob = camera->worldToScreenPoint(object("Mobile_Collider").transform().position());
  // Touch events go in through an event source, as the window's do, so the
  // frame that reads them sees them begin.
  std::vector<input::InputEvent> pending{input::InputEvent::screenSize(1280, 720),
                                         input::InputEvent::touch(input::InputEvent::Type::TouchDown, 1, {knob.x, knob.y})};
  input::inputServiceOf(engine_).addSource([&pending](input::Input& in) {
    for (const auto& e : pending) in.apply(e);
    pending.clear();
  });
  runUntil(0.8f, [] { return false; });
  EXPECT_LT(object("Plunger").transform().localPosition().z, -0.3f) << "the rod is pulled back";
  pending.push_back(input::InputEvent::touch(input::InputEvent::Type::TouchUp, 1, {knob.x, knob.y}));
  float maxZ = -10;
  runUntil(1.5f, [&] {
    if (scene().find("Ball") == nullptr) return true;
    maxZ = std::max(maxZ, local(ball).z);
    return false;
  });
  EXPECT_GT(maxZ, 3.0f) << "launched up the lane";
}

}  // namespace
}  // namespace pl
