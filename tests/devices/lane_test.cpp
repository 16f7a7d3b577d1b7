// Lane door: a volume in the lane opens the door as the ball comes up; the
// door's own instance closes it once the ball has left the door's volume, so
// the ball cannot roll back into the lane and the next ball opens it again.

#include "devices/Door_Spring_Launcher.h"
#include "devices/device_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// The door hangs under a parent scaled 0.05 in y, so its lowered local
// y = −1 is 5 cm down: still in the ball's path, but passable as a trigger.
constexpr const char* kLane = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Gate", "position": [0, 0, 1], "scale": [1, 0.05, 1], "children": [
      {"name": "Door", "components": [
        {"type": "BoxCollider", "size": [0.4, 8, 0.05]},
        {"type": "Door_Spring_Launcher", "obj_Door": "Door"}]}]},
    {"name": "Entry", "position": [0, 0, 0.5], "components": [
      {"type": "BoxCollider", "size": [0.4, 0.4, 0.1], "isTrigger": true},
      {"type": "Door_Spring_Launcher", "obj_Door": "Door", "b_Exit": false}]},
    {"name": "Box", "position": [0.1, 0, -0.5], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.05, 0.05, 0.05]}]},
    {"name": "Ball", "tag": "Ball", "position": [-0.1, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class LaneDoorTest : public pl::test::DeviceFixture {
 protected:
  physics::RigidBody& ball() { return comp<physics::RigidBody>("Ball"); }
  float doorY() { return object("Door").transform().localPosition().y; }
  bool doorOpen() { return comp<physics::BoxCollider>("Door").isTrigger; }
};

TEST_F(LaneDoorTest, BallOpensTheDoorPassesAndCannotComeBack) {
  load(kLane);
  // Something that is not a ball opens nothing.
  comp<physics::RigidBody>("Box").setVelocity({0, 0, 3});
  stepSeconds(0.35);
  EXPECT_EQ(doorY(), 0);
  EXPECT_FALSE(doorOpen());

  ball().setVelocity({0, 0, 3});
  stepSeconds(0.25);
  EXPECT_EQ(doorY(), -1);
  EXPECT_TRUE(doorOpen());
  stepSeconds(0.3);
  EXPECT_GT(object("Ball").transform().position().z, 1.1f) << "the ball passed the open door";
  EXPECT_EQ(doorY(), 0);
  EXPECT_FALSE(doorOpen()) << "closed behind the ball";

  // Rolling back, the ball meets the closed door.
  ball().setVelocity({0, 0, -3});
  stepSeconds(0.3);
  EXPECT_GT(object("Ball").transform().position().z, 1.0f);

  // The next ball up the lane opens it again.
  ball().teleport({-0.1f, 0, 0});
  ball().setVelocity({0, 0, 3});
  stepSeconds(0.6);
  EXPECT_GT(object("Ball").transform().position().z, 1.1f);
  EXPECT_FALSE(doorOpen());
}

}  // namespace
