/*
 * Loads small JSON scenes and checks what the physics components hand back to game objects:
 * contact and trigger callbacks, transforms, velocities and hinge angles. Most tests load kTable,
 * look objects up by name, attach a Listener or change a component, step time and then compare. A
 * Listener counts only from the moment it is added, so it is attached between the load and the
 * first step. The expected numbers follow from kTable's positions and sizes, so moving an object
 * there affects several tests.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;
using namespace pl::physics;

namespace {

// lastOther is written by contact and trigger enters alike. The ball passes the gate before it
// lands, so the floor contact is the later write when the first test compares it.
struct Listener : Component {
  int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  Object* lastOther = nullptr;
  Vec3 lastNormal;
  float lastImpact = 0;
  void onContactEnter(const Contact& c) override {
    ++enters;
    lastOther = c.other;
    lastImpact = c.impactSpeed;
    if (!c.points.empty()) lastNormal = c.points[0].normal;
  }
  void onContactStay(const Contact&) override { ++stays; }
  void onContactExit(const Contact&) override { ++exits; }
  void onTriggerEnter(const engine::TriggerEvent& e) override {
    ++triggerEnters;
    lastOther = e.other;
  }
  void onTriggerExit(const engine::TriggerEvent&) override { ++triggerExits; }
};

// The floor's top is at -0.05 + 0.1 / 2 = 0, so the ball of radius 0.05 rests with its centre at y
// = 0.05 after falling 0.95. The gate lies across that path and, being a trigger, lets the ball
// through.
constexpr const char* kTable = R"({
  "settings": {"physics": {"bounceThreshold": 0.05}},
  "objects": [
    {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [4, 0.1, 4]}]},
    {"name": "Gate", "position": [0, 0.3, 0], "components": [{"type": "BoxCollider", "size": [1, 0.005, 1], "isTrigger": true}]},
    {"name": "Ball", "position": [0, 1, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class PhysicsComponents : public pl::test::SceneFixture {
 protected:
  Listener& listen(std::string_view name) { return object(name).addComponent<Listener>(); }
};

TEST_F(PhysicsComponents, FallingBallReportsToBothSidesAndFollowsItsBody) {
  load(kTable);
  Listener& floor = listen("Floor");
  Listener& ball = listen("Ball");
  Listener& gate = listen("Gate");
  stepSeconds(1.0);
  Object& b = object("Ball");
  EXPECT_NEAR(b.transform().position().y, 0.05f, 2e-3f);
  EXPECT_EQ(floor.enters, 1);
  EXPECT_EQ(ball.enters, 1);
  EXPECT_EQ(floor.lastOther, &b);
  EXPECT_EQ(ball.lastOther, &object("Floor"));
  // Normals point into the receiver: up into the ball, down into the floor.
  EXPECT_GT(ball.lastNormal.y, 0.9f);
  EXPECT_LT(floor.lastNormal.y, -0.9f);
  // Free fall from 1 m: about sqrt(2 g h) at the impact.
  EXPECT_NEAR(floor.lastImpact, std::sqrt(2 * 9.81f * 0.95f), 0.1f);
  // Resting: a stay report every step.
  int stays = ball.stays;
  frames(1);
  // One frame spans several fixed steps, so it must bring at least 8 stays; the subtraction drops
  // those counted since the landing.
  EXPECT_GE(ball.stays - stays, 8);
  EXPECT_EQ(gate.triggerEnters, 1);
  EXPECT_EQ(ball.triggerEnters, 1);
  EXPECT_EQ(gate.triggerExits, 1);
}

TEST_F(PhysicsComponents, DeactivatedFloorLetsGoAndReportsTheExit) {
  load(kTable);
  Listener& ball = listen("Ball");
  stepSeconds(1.0);
  ASSERT_EQ(ball.enters, 1);
  object("Floor").setActive(false);
  frames(1);
  EXPECT_EQ(ball.exits, 1);
  stepSeconds(0.5);
  EXPECT_LT(object("Ball").transform().position().y, -0.5f);
  Hit hit;
  // The ray runs from y = 2 to y = -0.5, ending above the fallen ball. It crosses the gate at 0.3
  // and the place of the floor, so a miss means neither one was hit.
  EXPECT_FALSE(physicsOf(*object("Ball").getComponent<RigidBody>()).raycast({0, 2, 0}, {0, -1, 0}, 2.5f, hit));
}

TEST_F(PhysicsComponents, KinematicPauseResumesWithTheSameVelocity) {
  load(kTable);
  auto* rb = object("Ball").getComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setVelocity({1, 0, 0});
  stepSeconds(0.1);
  Vec3 v = rb->velocity();
  Vec3 p = object("Ball").transform().position();
  rb->setKinematic(true);
  stepSeconds(0.5);
  EXPECT_EQ(object("Ball").transform().position(), p);
  rb->setKinematic(false);
  rb->setVelocity(v);
  stepSeconds(0.1);
  // At 1 m/s for 0.1 s the ball moves 0.1 from where the pause held it; without gravity or contact
  // its velocity stays exactly v.
  EXPECT_NEAR(object("Ball").transform().position().x, p.x + 0.1f, 1e-3f);
  EXPECT_EQ(rb->velocity(), v);
}

TEST_F(PhysicsComponents, TransformWritesTeleportTheBody) {
  load(kTable);
  object("Ball").transform().setPosition({1, 0.5f, 1});
  frames(1);
  Vec3 p = object("Ball").transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_LT(p.y, 0.5f);
}

TEST_F(PhysicsComponents, HingeFromTheSceneDrivesToItsLimitAndIsWritable) {
  load(R"({"objects": [{"name": "Bat", "components": [
      {"type": "RigidBody", "mass": 1},
      {"type": "BoxCollider", "size": [0.3, 0.05, 0.05], "center": [0.15, 0, 0]},
      {"type": "HingeJoint", "axis": [0, 1, 0], "useLimits": true, "limits": {"min": -60, "max": 0},
       "useSpring": true, "spring": {"spring": 2, "damper": 0.1, "targetPosition": 0},
       "motor": {"targetVelocity": -1800, "force": 100}}]}]})");
  auto* hinge = object("Bat").getComponent<HingeJoint>();
  frames(2);
  EXPECT_NEAR(hinge->angle(), 0, 1e-3f);
  hinge->setUseMotor(true);
  // From 0 to the limit at -60 takes about 60 / 1800 = 0.033 s at full motor speed, so 0.2 s
  // leaves time to settle there.
  stepSeconds(0.2);
  EXPECT_NEAR(hinge->angle(), -60, 1e-3f);
  EXPECT_EQ(hinge->getMotor().targetVelocity, -1800);
  hinge->setUseMotor(false);
  stepSeconds(0.5);
  EXPECT_NEAR(hinge->angle(), 0, 0.5f);
  JointSpring s = hinge->getSpring();
  s.spring = 2.01f;
  hinge->setSpring(s);
  EXPECT_EQ(hinge->getSpring().spring, 2.01f);
}

TEST_F(PhysicsComponents, LayersSeparatedAtRunTimeStopContacts) {
  load(kTable);
  object("Ball").setLayer(9);
  object("Ball").getComponent<SphereCollider>()->rebuild();
  auto& sys = physicsOf(*object("Ball").getComponent<RigidBody>());
  sys.ignoreLayerCollision(9, 0);
  EXPECT_FALSE(sys.layersCollide(0, 9));
  stepSeconds(1.0);
  EXPECT_LT(object("Ball").transform().position().y, -1.0f);
}

TEST_F(PhysicsComponents, DestroyingTheBallDuringItsContactIsSafe) {
  load(kTable);
  struct Eater : Component {
    void onContactEnter(const Contact& c) override { scene().destroy(*c.other); }
  };
  object("Floor").addComponent<Eater>();
  Listener& floor = listen("Floor");
  stepSeconds(1.0);
  EXPECT_EQ(scene().find("Ball"), nullptr);
  // Eater may destroy the ball before or after this listener hears of the same contact, so 0 and 1
  // are both accepted. A stay would mean that the contact outlived the ball.
  EXPECT_LE(floor.enters, 1);
  EXPECT_EQ(floor.stays, 0);
}

TEST_F(PhysicsComponents, ADisabledBodyMadeAgainOnDemandGoesWithItsObject) {
  // Writing the velocity of a disabled body makes its world body again; a
  // destroy must still take that body out of the world.
  load(kTable);
  frames(1);
  auto* rb = object("Ball").getComponent<RigidBody>();
  rb->setEnabled(false);
  rb->setVelocity({1, 0, 0});
  // Read after setVelocity, which makes the body again. The id is kept as a value because rb must
  // not be used once its object is destroyed.
  const BodyId id = rb->id();
  ASSERT_TRUE(id.valid());
  World& world = scene().system<PhysicsSystem>().world();
  scene().destroy(object("Ball"));
  EXPECT_FALSE(world.exists(id));
  frames(3);  // the freed body's component must not be read by the steps
}

}  // namespace
