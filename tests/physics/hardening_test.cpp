// Scene data that used to crash Bullet or poison the ball with NaN: shapes
// that cannot be simulated are refused (and named by the scene check), and
// physics settings out of their range keep the defaults.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/scene_checks.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/settings_check.h"
#include "platform/physics/shape_check.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::physics;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Takes the points by value and moves them into the descriptor, so the case table can build hulls
// in place from brace lists.
ColliderDesc hull(std::vector<Vec3> points) {
  ColliderDesc d;
  d.shape = ShapeType::ConvexHull;
  d.points = std::move(points);
  return d;
}

TEST(ShapeFault, RefusesWhatCannotBeSimulatedAndAcceptsTheRest) {
  ColliderDesc box;
  // Each refused shape is a copy of another descriptor with one field changed, so the expected
  // text can only come from that field. The plain box relies on the default half extents being
  // accepted.
  ColliderDesc flatBox = box;
  flatBox.halfExtents = {0.5f, 0, 0.5f};
  ColliderDesc nanBox = box;
  nanBox.halfExtents = {0.5f, kNaN, 0.5f};
  ColliderDesc farBox = box;
  farBox.center = {0, kInf, 0};
  ColliderDesc sphere;
  sphere.shape = ShapeType::Sphere;
  ColliderDesc noSphere = sphere;
  noSphere.radius = 0;
  ColliderDesc capsule;
  capsule.shape = ShapeType::Capsule;
  capsule.height = 0;  // a capsule that is only its two caps
  ColliderDesc cylinder;
  cylinder.shape = ShapeType::Cylinder;
  cylinder.height = 0;
  // Five points, not a full cube: the origin, one point along each axis and (1, 1, 1). They span a
  // volume, which is what the hull check asks for.
  const std::vector<Vec3> cube = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  ColliderDesc mesh;
  mesh.shape = ShapeType::TriangleMesh;
  mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
  mesh.indices = {0, 1, 3};  // all three on one line
  ColliderDesc goodMesh = mesh;
  // Adds triangle 0, 2, 1 with the corners (0,0,0), (0,0,1) and (1,0,0), whose area is 0.5. One
  // triangle with an area is enough; the flat one beside it does not get the mesh refused.
  goodMesh.indices = {0, 1, 3, 0, 2, 1};
  ColliderDesc outsideMesh = mesh;
  // Index 9 lies beyond the four points. Such a triangle does not count, so the mesh is left with
  // none and gets the same fault as the flat one.
  outsideMesh.indices = {0, 1, 9};

  struct Case {
    const char* name;
    ColliderDesc desc;
    const char* fault;  // part of the text, null when accepted
  };
  const Case cases[] = {
      {"box", box, nullptr},
      {"flat box", flatBox, "edge that is not above 0"},
      {"NaN box", nanBox, "not above 0"},
      {"infinite offset", farBox, "offset"},
      {"sphere", sphere, nullptr},
      {"zero sphere", noSphere, "radius 0 is not above 0"},
      {"capsule of two caps", capsule, nullptr},
      {"flat cylinder", cylinder, "height 0"},
      {"hull", hull(cube), nullptr},
      {"empty hull", hull({}), "has 0 vertices"},
      {"three-point hull", hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), "has 3 vertices"},
      {"hull at a point", hull({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), "at one point"},
      {"hull on a line", hull({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), "on one line"},
      {"flat hull", hull({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}}), "in one plane"},
      {"hull with a NaN", hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, kNaN}}), "not a finite position"},
      {"mesh of a line", mesh, "no triangle with an area"},
      {"mesh", goodMesh, nullptr},
      {"mesh with indices outside", outsideMesh, "no triangle with an area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = shapeFault(c.desc);
    if (!c.fault) {
      EXPECT_EQ(fault, "");
      continue;
    }
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    // The world refuses it too, whoever asks.
    World world;
    // Made anew for each refused case, so the line must come from this createCollider call and not
    // from an earlier case.
    pl::test::LogCapture log;
    EXPECT_FALSE(world.createCollider({}, c.desc).valid());
    EXPECT_TRUE(log.contains("collider refused"));
  }
}

class PhysicsHardening : public pl::test::SceneFixture {
 protected:
  std::vector<engine::SceneIssue> checks() { return engine::SceneChecks::global().run(scene()); }
  // Puts one "object: message" line per issue into a single string. The tests search it for such
  // pairs, so the separator is part of what they expect.
  static std::string joined(const std::vector<engine::SceneIssue>& issues) {
    std::string all;
    for (const auto& i : issues) all += i.object + ": " + i.message + "\n";
    return all;
  }
};

// A ball rolls across a bat whose hull lost its vertices, and over boxes that
// are flat or negative: each bad collider is left out with a line naming its
// object, nothing crashes, and the scene check names every one.
TEST_F(PhysicsHardening, CollidersThatCannotBeSimulatedTakePartInNothingAndAreNamed) {
  // Has to exist before load, because the refusals are logged while the scene is being built.
  pl::test::LogCapture log;
  load(R"({"objects": [
    {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [4, 0.1, 4]}]},
    {"name": "Bat", "position": [0, 0.05, 0.5], "components": [
      {"type": "RigidBody", "isKinematic": true},
      {"type": "MeshCollider", "convex": true, "vertices": []}]},
    {"name": "Negative", "position": [0, 0.05, 1], "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]},
    {"name": "Squashed", "position": [0, 0.05, 1.5], "scale": [1, 0, 1], "components": [{"type": "BoxCollider"}]},
    {"name": "Ring", "position": [0, 0.05, 2], "components": [{"type": "CylinderCollider", "radius": 0}]},
    {"name": "Ball", "position": [0, 0.05, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]}
  ]})");
  for (const char* name : {"Bat", "Negative", "Squashed", "Ring"}) {
    EXPECT_TRUE(log.contains(std::string(name) + ": ")) << name;
    // The component itself stays on its object; only its collider in the world is missing, which
    // the invalid id shows.
    EXPECT_FALSE(object(name).getComponent<Collider>()->id().valid()) << name;
  }
  object("Ball").getComponent<RigidBody>()->setVelocity({0, 0, 3});
  stepSeconds(1.5);
  const Vec3 p = object("Ball").transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // The refused colliders stand at z = 0.5, 1, 1.5 and 2, so 2.5 is past them all. The floor ends
  // at z = 2, so the ball has rolled off by then and its height is only checked for being finite.
  EXPECT_GT(p.z, 2.5f) << "the ball rolled through the refused colliders";

  const std::string all = joined(checks());
  // Negative is reported with the size written in the scene, Squashed with its scaled size,
  // because there the zero comes from the object's scale and not from the collider.
  for (const char* expected : {"Bat: MeshCollider: the convex hull has 0 vertices",
                               "Negative: BoxCollider.size [1, -1, 1] has an edge that is not above 0",
                               "Squashed: BoxCollider: the box's scaled size [1, 0, 1]",
                               "Ring: CylinderCollider.radius 0 is not above 0"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
}

// Templates are checked too: the ball is only built when a game serves it.
TEST_F(PhysicsHardening, TheSceneCheckLooksIntoTemplates) {
  load(R"({"templates": {"Ball": {"name": "Ball", "components": [
      {"type": "RigidBody", "mass": 0}, {"type": "SphereCollider", "radius": -0.1}]}},
    "objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
  const std::string all = joined(checks());
  EXPECT_NE(all.find("template \"Ball\": Ball: RigidBody.mass 0 is not above 0"), std::string::npos) << all;
  // Both faults sit on the same templated object, so the check must go on after the first one it
  // finds.
  EXPECT_NE(all.find("template \"Ball\": Ball: SphereCollider.radius -0.1 is not above 0"), std::string::npos) << all;
  // The copies made for the check ran no callback: the scene has no ball.
  EXPECT_EQ(scene().findIncludingInactive("Ball"), nullptr);
}

TEST(PhysicsSettings, SceneBlockValuesOutOfRangeKeepTheDefaultAndAreNamed) {
  struct Case {
    const char* block;
    const char* issue;  // part of the issue text
    bool warning = false;
  };
  // Each block breaks one rule, so each must give exactly one issue. -1e38 still fits a float but
  // is far above the bound of 10000; -1e300 does not fit one, yet the text must show it as
  // written. 2.5 iterations are refused, not cut to 2. Only the misspelt key is a warning.
  const Case cases[] = {
      {R"({"gravity": [0, -1e38, 0]})", "settings/physics/gravity: [0, -1e+38, 0] is not a gravity of at most 10000"},
      {R"({"gravity": [0, -1e300, 0]})", "settings/physics/gravity: [0, -1e+300, 0]"},
      {R"({"gravity": "down"})", "gravity: expected three numbers [x, y, z], found string"},
      {R"({"gravity": [0, -9.81]})", "gravity: expected three numbers [x, y, z], found 2 elements"},
      {R"({"gravity": [0, "-9.81", 0]})", "gravity: expected three numbers"},
      {R"({"bounceThreshold": -1})", "bounceThreshold: -1 is not a number from 0 to 1000"},
      {R"({"contactOffset": 1e30})", "contactOffset: 1e+30 is not a number from 0 to 10"},
      {R"({"defaultRestitution": "high"})", "defaultRestitution: expected a number, found string"},
      {R"({"solverIterations": 0})", "solverIterations: 0 is not a number from 1 to 1000"},
      {R"({"solverIterations": 2.5})", "solverIterations: expected a whole number"},
      {R"({"gravty": [0, -9.81, 0]})", "settings/physics/gravty: unknown physics setting", true},
      {R"([1, 2])", "settings/physics: expected an object"},
  };
  const Settings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    engine::Engine engine;
    // The block is pasted in as the value of "physics", which lets the last case pass an array
    // where an object belongs.
    auto r = engine::loadSceneFromText(engine, std::string(R"({"settings": {"physics": )") + c.block + R"(}, "objects": []})",
                                       "t.json", "T");
    // Bad physics settings must not stop the scene from loading. An assert, since r.scene is used
    // next.
    ASSERT_TRUE(r.ok());
    std::vector<engine::SceneIssue> issues;
    const Settings s = readSceneSettings(r.scene->settings().member("physics"), "settings/physics", issues);
    // An assert too: issues[0] is read below and would be out of range on an empty list.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].message.find(c.issue), std::string::npos) << issues[0].message;
    EXPECT_EQ(issues[0].level, c.warning ? engine::IssueLevel::Warning : engine::IssueLevel::Fault);
    // Compared in every case: where the block sets one of these fields the bad value must have
    // been dropped, elsewhere the other fields must be untouched.
    EXPECT_EQ(s.gravity, defaults.gravity);
    EXPECT_EQ(s.bounceThreshold, defaults.bounceThreshold);
    EXPECT_EQ(s.solverIterations, defaults.solverIterations);
  }
}

// The symptom behind the range check: a huge gravity made the ball NaN for ever.
TEST_F(PhysicsHardening, AHugeSceneGravityLeavesTheBallFinite) {
  load(R"({"settings": {"physics": {"gravity": [0, -1e38, 0]}}, "objects": [
    {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [4, 0.1, 4]}]},
    {"name": "Ball", "position": [0, 1, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]}]})");
  stepSeconds(2);
  EXPECT_NEAR(object("Ball").transform().position().y, 0.05f, 2e-3f) << "it fell under the default gravity";
}

TEST(PhysicsSettings, TheWorldKeepsItsValuesWhenGivenUnusableOnes) {
  World world;
  // Starts from the world's own settings, so only the four fields changed below differ.
  Settings bad = world.settings();
  bad.gravity = {0, kNaN, 0};
  bad.solverIterations = -3;
  bad.contactOffset = kInf;
  bad.bounceThreshold = 0.5f;  // usable: taken
  pl::test::LogCapture log;
  // Judged field by field: three bad values are dropped while the good bounceThreshold of the same
  // call is taken.
  world.setSettings(bad);
  EXPECT_EQ(world.settings().gravity, Settings{}.gravity);
  EXPECT_EQ(world.settings().solverIterations, Settings{}.solverIterations);
  EXPECT_EQ(world.settings().contactOffset, Settings{}.contactOffset);
  EXPECT_EQ(world.settings().bounceThreshold, 0.5f);
  EXPECT_TRUE(log.contains("gravity"));
}

}  // namespace

namespace {

// Statics never meet statics, triggers included; a crowd of them at one
// point (20,000 boxes, which used to cost hundreds of millions of tree
// visits to build) still meets a ball dropped into it, also statics added
// after the ball.
TEST(StaticPairs, StaticsMeetOnlyWhatMovesEvenInACrowd) {
  World world;
  ColliderDesc box;
  box.halfExtents = {0.5f, 0.05f, 0.5f};
  // Puts the box from y = -0.1 to 0, so the top of the crowd is at 0. The trigger copied from it
  // fills the same space and overlaps every box.
  box.ownerPosition = {0, -0.05f, 0};
  ColliderDesc trigger = box;
  trigger.trigger = true;
  const ColliderId gate = world.createCollider({}, trigger);
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(world.createCollider({}, box).valid());
  // One step is enough to report overlapping pairs if statics were paired at all.
  world.step(0.002f);
  EXPECT_TRUE(world.triggerEvents().empty()) << "a static trigger reported a static box";
  EXPECT_TRUE(world.contactEvents().empty());

  BodyDesc b;
  b.position = {0, 0.3f, 0};
  b.mass = 0.08f;
  b.continuous = true;
  const BodyId ball = world.createBody(b);
  ColliderDesc sphere;
  sphere.shape = ShapeType::Sphere;
  sphere.radius = 0.05f;
  world.createCollider(ball, sphere);
  ColliderDesc late = box;
  // The ledge reaches from y = 0.05 to 0.15. The ball starts with its underside at 0.25, drops 0.1
  // onto it and rests with its centre at 0.15 + 0.05 = 0.2.
  late.ownerPosition = {0, 0.1f, 0};  // a ledge above the crowd, made after the ball
  const ColliderId ledge = world.createCollider({}, late);
  bool enteredGate = false, onLedge = false;
  // 500 steps of 0.002 s make 1 s; the fall itself takes about 0.14 s. The events are read after
  // each step and gathered with |=, so an enter at any step is remembered.
  for (int i = 0; i < 500; ++i) {
    world.step(0.002f);
    for (const TriggerEvent& e : world.triggerEvents()) enteredGate |= e.trigger == gate && e.phase == Phase::Enter;
    // Either side may be the ledge, so the test does not depend on the order in which the world
    // names a pair.
    for (const ContactEvent& e : world.contactEvents()) onLedge |= e.a == ledge || e.b == ledge;
  }
  EXPECT_TRUE(onLedge);
  EXPECT_NEAR(world.position(ball).y, 0.2f, 3e-3f) << "the ball rests on the ledge";
  // The gate's top is at 0 and the resting ball's underside at 0.15, so an enter would mean the
  // ball had gone through the ledge.
  EXPECT_FALSE(enteredGate) << "the ledge above the gate held the ball";
}

}  // namespace
