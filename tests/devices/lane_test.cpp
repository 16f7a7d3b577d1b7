// Lane door: the entry volume opens the door as the ball comes in, the exit
// volume closes it and turns solid once the ball has left.

#include "devices/Door_Spring_Launcher.h"
#include "devices/device_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

constexpr const char* kLane = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Door", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.05]}]},
    {"name": "Entry", "position": [0, 0, 0.5], "components": [
      {"type": "BoxCollider", "size": [0.4, 0.4, 0.1], "isTrigger": true},
      {"type": "Door_Spring_Launcher", "obj_Door": "Door", "b_Exit": false}]},
    {"name": "Exit", "position": [0, 0, 1.5], "components": [
      {"type": "BoxCollider", "size": [0.4, 0.4, 0.1], "isTrigger": true},
      {"type": "Door_Spring_Launcher", "obj_Door": "Door"}]},
    {"name": "Box", "position": [0.1, 0, -0.5], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.05, 0.05, 0.05]}]},
    {"name": "Ball", "tag": "Ball", "position": [-0.1, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class LaneDoorTest : public pl::test::DeviceFixture {};

TEST_F(LaneDoorTest, BallOpensTheDoorOnEntryAndClosesItBehindOnExit) {
  load(kLane);
  auto& door = comp<physics::BoxCollider>("Door");
  auto& exitZone = comp<physics::BoxCollider>("Exit");
  // Something that is not a ball moves nothing.
  comp<physics::RigidBody>("Box").setVelocity({0, 0, 3});
  stepSeconds(0.35);
  EXPECT_EQ(object("Door").transform().localPosition().y, 0);
  EXPECT_FALSE(door.isTrigger);

  comp<physics::RigidBody>("Ball").setVelocity({0, 0, 3});
  stepSeconds(0.25);
  EXPECT_EQ(object("Door").transform().localPosition(), Vec3(0, -1, 1));
  EXPECT_TRUE(door.isTrigger);
  stepSeconds(0.5);
  EXPECT_GT(object("Ball").transform().position().z, 1.6f) << "the ball passed the open door";
  EXPECT_EQ(object("Door").transform().localPosition(), Vec3(0, 0, 1));
  EXPECT_FALSE(exitZone.isTrigger) << "the exit volume turns solid once the ball has left it";
}

}  // namespace
