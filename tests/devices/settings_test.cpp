// Physics set-up: Project_Settings applies its values at creation; without
// it the engine keeps its own defaults. DestroyObject removes its object.

#include "devices/Project_Settings.h"
#include "devices/device_fixture.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/physics_system.h"

using namespace pl;

namespace {

class ProjectSettingsTest : public pl::test::DeviceFixture {};

TEST_F(ProjectSettingsTest, DefaultsAndSceneValuesAreApplied) {
  // The rows below are filled by position, and step to offset are all floats, so swapping two of
  // them would still compile and compare the wrong settings.
  struct Case { const char* component; float step, maxTime, scale, bounce, sleep, offset; Vec3 gravity; int iterations; };
  const Case cases[] = {
      {R"({"type": "Project_Settings"})", 0.002f, 0.0333333f, 1, 0.05f, 0.01f, 0.0025f, {0, -9.81f, 0}, 7},
      {R"({"type": "Project_Settings", "init_FixedTimestep": 0.004, "init_MaximumAllowedTime": 0.05,
          "init_TimeScale": 0.5, "init_Gravity": [0, -9.7, -1.1], "init_BounceTreshold": 0.2,
          "init_SleepThreshold": 0.02, "init_DefaultContactOffset": 0.005, "init_SolverIterationCount": 12})",
       0.004f, 0.05f, 0.5f, 0.2f, 0.02f, 0.005f, {0, -9.7f, -1.1f}, 12},
  };
  for (const Case& c : cases) {
    // No frame is run after the load: the values must be in place as soon as the component is
    // created.
    load(std::string(R"({"objects": [{"name": "Settings", "components": [)") + c.component + "]}]}");
    const auto& t = scene().time();
    const auto& s = scene().system<physics::PhysicsSystem>().settings();
    EXPECT_EQ(t.fixedDeltaTime, c.step);
    // The step is held twice, by the scene's clock and by the physics settings, and the component
    // has to set both alike.
    EXPECT_EQ(s.fixedStep, c.step);
    EXPECT_EQ(t.maximumDeltaTime, c.maxTime);
    EXPECT_EQ(t.timeScale, c.scale);
    EXPECT_EQ(s.gravity, c.gravity);
    EXPECT_EQ(s.bounceThreshold, c.bounce);
    EXPECT_EQ(s.sleepThreshold, c.sleep);
    EXPECT_EQ(s.contactOffset, c.offset);
    EXPECT_EQ(s.solverIterations, c.iterations);
  }
}

// The component's values, given or default, replace the scene's physics
// block for the settings it owns; the others stay as the block set them.
TEST_F(ProjectSettingsTest, ItsValuesReplaceTheScenePhysicsBlockForWhatItOwns) {
  load(R"({"settings": {"physics": {"gravity": [0, -98.1, 0], "bounceThreshold": 0.3, "defaultFriction": 0.3}},
      "objects": [{"name": "Settings", "components": [{"type": "Project_Settings", "init_Gravity": [0, -98.1, 0]}]}]})");
  const auto& s = scene().system<physics::PhysicsSystem>().settings();
  EXPECT_EQ(s.gravity, Vec3(0, -98.1f, 0));
  // The component does not give this field, yet its default of 0.05 replaces the block's 0.3.
  // Friction is not one of its fields, so the block's value stays.
  EXPECT_EQ(s.bounceThreshold, 0.05f);
  EXPECT_EQ(s.defaultFriction, 0.3f);
}

TEST_F(ProjectSettingsTest, ATableWithoutItKeepsTheEngineDefaults) {
  load(R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
  const physics::Settings defaults;
  const auto& s = scene().system<physics::PhysicsSystem>().settings();
  EXPECT_EQ(s.bounceThreshold, defaults.bounceThreshold);
  EXPECT_EQ(s.solverIterations, defaults.solverIterations);
  EXPECT_EQ(scene().time().fixedDeltaTime, 0.002f);
}

// Values that would stop, freeze or poison the physics (a zero or tiny step,
// a step so long nothing ever runs, a huge time scale, a gravity that turns
// the ball into NaN) keep the engine's value, each with a line; the scene
// check names each one for the validator.
TEST_F(ProjectSettingsTest, ValuesThatWouldStallOrPoisonThePhysicsAreRefusedAndNamed) {
  // The texts in named are looked up both in the log and in the scene check. They hold numbers as
  // they are printed, not as the scene writes them: 1e-7 appears as 1e-07 and 1e4 as 10000.
  struct Case { const char* fields; std::vector<const char*> named; };
  const Case cases[] = {
      {R"("init_FixedTimestep": 0, "init_MaximumAllowedTime": -1, "init_TimeScale": -2, "init_SolverIterationCount": 0)",
       {"init_FixedTimestep 0 is not a number from 0.0005 to 0.05", "init_MaximumAllowedTime -1",
        "init_TimeScale -2 is not a number from 0 to 100", "init_SolverIterationCount 0"}},
      {R"("init_FixedTimestep": 1e-7, "init_TimeScale": 1e4)", {"init_FixedTimestep 1e-07", "init_TimeScale 10000"}},
      {R"("init_FixedTimestep": 1e30, "init_Gravity": [0, -1e38, 0])",
       {"init_FixedTimestep 1e+30", "init_Gravity [0, -1e+38, 0] is not a gravity"}},
      {R"("init_DefaultContactOffset": -0.1, "init_BounceTreshold": 1e20, "init_SleepThreshold": -1)",
       {"init_DefaultContactOffset -0.1", "init_BounceTreshold 1e+20", "init_SleepThreshold -1"}},
  };
  const pl::physics::Settings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Created before the load, which is when the refusals are logged, and anew for each case, so
    // that a line from an earlier case cannot satisfy a later one.
    pl::test::LogCapture log;
    load(std::string(R"({"objects": [{"name": "Settings", "components": [{"type": "Project_Settings", )") + c.fields +
         "}]}]}");
    // Checked in every case, also the last, which gives no step at all: refusing one field must
    // leave the others at usable values.
    EXPECT_EQ(scene().time().fixedDeltaTime, 0.002f);
    EXPECT_GT(scene().time().maximumDeltaTime, 0);
    EXPECT_EQ(scene().time().timeScale, 1);
    const auto& s = scene().system<physics::PhysicsSystem>().settings();
    EXPECT_EQ(s.gravity, defaults.gravity);
    EXPECT_GE(s.contactOffset, 0);
    EXPECT_LE(s.bounceThreshold, defaults.bounceThreshold);
    EXPECT_GE(s.solverIterations, 1);
    std::string checked;
    // Joins all issues into one text in the form "object: message", which is why the search below
    // starts with "Settings: Project_Settings." while the log is searched for the bare text.
    for (const auto& i : engine::SceneChecks::global().run(scene())) checked += i.object + ": " + i.message + "\n";
    for (const char* n : c.named) {
      EXPECT_TRUE(log.contains(n)) << n;
      EXPECT_NE(checked.find(std::string("Settings: Project_Settings.") + n), std::string::npos) << n << "\n" << checked;
    }
    frames(2);
    // Two frames last 33.3 ms, which holds 16 whole steps of 2 ms; the remaining 1.3 ms is not
    // stepped. The exact count shows that physics still runs, at the normal step and time scale.
    EXPECT_EQ(scene().time().stepCount, 16u) << "two 1/60 s frames of 2 ms steps";
  }
}

TEST_F(ProjectSettingsTest, DestroyObjectRemovesItsObjectWithItsChildren) {
  load(R"({"objects": [{"name": "Editor_Only", "components": [{"type": "DestroyObject"}, {"type": "gizmo"}],
      "children": [{"name": "Child"}]}, {"name": "Keep"}]})");
  frames(1);
  // Inactive objects are searched as well, so merely switching the object off would not pass; it
  // and its child have to be gone after one frame.
  EXPECT_EQ(scene().findIncludingInactive("Editor_Only"), nullptr);
  EXPECT_EQ(scene().findIncludingInactive("Child"), nullptr);
  EXPECT_NE(scene().find("Keep"), nullptr);
}

}  // namespace
