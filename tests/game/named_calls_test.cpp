// The game manager reaches lamps, lamp group players, toys, spinners and
// the blink clock by registered type name and operation name. Each kind is
// driven here through the manager's own operations and seen to act; a type
// without the named operation is a logged fault.

#include "devices/Spinner_Rotation.h"
#include "devices/Toys.h"
#include "game/Manager_Game.h"
#include "game/named_call.h"
#include "lights/Blink.h"
#include "lights/ChangeSpriteRenderer.h"
#include "lights/Manager_Led_Animation.h"
#include "platform/anim/animator.h"
#include "platform/physics/hinge_joint.h"
#include "support/scene_fixture.h"

namespace {

// A component type with one operation, for the fault of a missing one.
class OneOperation : public pl::engine::Component {
 public:
  int calls = 0;
  void Known() { ++calls; }
};

// Only names listed here can be reached by string. Known is listed, so callOperation can raise the
// count, while "Pause_Amin" is not and takes the fault path in the last case.
PL_REGISTER_COMPONENT(OneOperation) { PL_MESSAGE(Known); }

// Builds one object for the scene's list. The text starts with a comma, so it can only be appended
// after an object already in the array. The ChangeSpriteRenderer is what on() reads back, so a
// lamp without it could not be checked.
std::string lamp(const std::string& name) {
  return R"(, {"name": ")" + name + R"(", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]})";
}

std::string sceneJson() {
  std::string texts;
  // Joins 17 quoted names into the inside of a JSON array. The first has no comma before it, so i
  // = 0 gives "T0", i = 1 adds , "T1" and the last is "T16".
  for (int i = 0; i < 17; ++i) texts += (i ? ", \"T" : "\"T") + std::to_string(i) + "\"";
  // The names tie the cases together: leds_Multi has a single show, which sends pattern 1 to
  // Group, and Group has patterns 0 and 1. Using 1 keeps the pattern number distinct from the
  // show's index 0. The object array stays open here so that lamps can be added.
  std::string j = R"({"templates": {"Ball": {"name": "Ball", "tag": "Ball"}}, "objects": [
    {"name": "Manager_Game", "components": [
      {"type": "Manager_Game", "ball": "Ball", "Loop_AnimDemoPlayfield": false, "Txt_Game": [)" + texts + R"(],
       "obj_Led_ExtraBall": "Extra", "obj_Led_Ball_Saver": "Saver",
       "obj_Multiplier_Leds": ["X2", "X4", "X6", "X8", "X10"],
       "leds_Multi": [{"obj": ["Group"], "num_pattern": [1]}]},
      {"type": "Blink"}]},
    {"name": "Plunger_Spawn"},
    {"name": "Group", "tag": "Leds_Groups", "components": [
      {"type": "Manager_Led_Animation", "b_Mission": false, "b_Leds_Grp": true,
       "list_Led_Pattern": [{"pattern": ["1"]}, {"pattern": ["1", "0", "1"]}]},
      {"type": "Manager_Grp_Leds", "obj_Led": ["G0"]}]},
    {"name": "Figure", "tag": "AnimatedObject", "components": [
      {"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "Toys"}]},
    {"name": "Flap", "tag": "spinner", "layer": 10, "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.02]},
      {"type": "HingeJoint", "axis": [1, 0, 0], "motor": {"force": 10}}, {"type": "Spinner_Rotation"}]},
    {"name": "Probe", "components": [{"type": "OneOperation"}]},
    {"name": "Blinky", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer", "b_Blinking": true}]})";
  // These are the lamps that the manager's fields and Group's obj_Led refer to by name, so a name
  // changed here must change there too. The closing brackets come after the last lamp.
  for (const char* n : {"Extra", "Saver", "X2", "X4", "X6", "X8", "X10", "G0"}) j += lamp(n);
  return j + "]}";
}

class NamedCallsTest : public pl::test::SceneFixture {
 protected:
  void SetUp() override {
    load(sceneJson());
    // One frame runs before each case, so the operations are called on a scene that has already
    // been through an update.
    frames(1);
  }
  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  bool on(const char* lampName) { return object(lampName).getComponent<ChangeSpriteRenderer>()->On; }
};

TEST_F(NamedCallsTest, ExtraBallSaverAndMultiplierLampsFollowTheManager) {
  Manager_Game& m = manager();
  m.F_Mode_ExtraBall();
  EXPECT_TRUE(on("Extra"));
  // With -1 the lamp stays lit until the explicit off call, whereas the later call with 3 has to
  // end by itself.
  m.F_Mode_Ball_Saver_On(-1);
  EXPECT_TRUE(on("Saver"));
  m.F_Mode_Ball_Saver_Off();
  EXPECT_FALSE(on("Saver"));
  // Each call lights one more lamp in list order: two calls reach X2 and X4 and leave X6 dark.
  m.F_Multiplier();
  m.F_Multiplier();
  EXPECT_TRUE(on("X2"));
  EXPECT_TRUE(on("X4"));
  EXPECT_FALSE(on("X6"));
  m.init_Param_After_Ball_Lost();
  for (const char* l : {"X2", "X4", "X6", "X8", "X10"}) EXPECT_FALSE(on(l)) << l;
  m.F_Mode_Ball_Saver_On(3);
  EXPECT_TRUE(on("Saver"));
  // Steps just past the 3 seconds given above, with no off call in between, so only the countdown
  // can have darkened the lamp.
  stepSeconds(3.1);
  EXPECT_FALSE(on("Saver")) << "the ball saver's countdown switched its lamp off";
}

TEST_F(NamedCallsTest, GlobalShowsPlayTheirPatternNumberOnEachGroup) {
  manager().PlayMultiLeds(0);
  Manager_Led_Animation& g = *object("Group").getComponent<Manager_Led_Animation>();
  EXPECT_TRUE(g.Led_Anim_isPlaying);
  EXPECT_EQ(g.isPlaying_Pattern, 1) << "Play_New_Pattern got the show's int";
  // Pattern 1 begins with "1" and G0 is the group's only lamp, so it is expected lit straight
  // after the call, before any frame runs.
  EXPECT_TRUE(on("G0"));
}

TEST_F(NamedCallsTest, PauseReachesLampGroupsToysSpinnersAndTheBlinkClockAndResumeUndoesIt) {
  Manager_Game& m = manager();
  auto& group = *object("Group").getComponent<Manager_Led_Animation>();
  auto& figure = *object("Figure").getComponent<pl::anim::Animator>();
  auto& flap = *object("Flap").getComponent<Spinner_Rotation>();
  auto& hinge = *object("Flap").getComponent<pl::physics::HingeJoint>();
  auto& blink = *object("Manager_Game").getComponent<Blink>();
  // Pause_Game is a toggle: this call pauses and the identical one below resumes. No frame runs
  // between a call and its checks, so the effects must be immediate.
  m.Pause_Game();
  EXPECT_TRUE(group.b_Pause);
  EXPECT_EQ(figure.getSpeed(), 0.0f);
  EXPECT_TRUE(flap.b_Pause);
  // The spinner's flag and its hinge are checked separately, because the flag alone would not show
  // that the pause reached the joint. Limits are on while paused and off after the resume.
  EXPECT_TRUE(hinge.getUseLimits());
  EXPECT_TRUE(blink.b_Pause_Blinking);
  m.Pause_Game();
  EXPECT_FALSE(group.b_Pause);
  EXPECT_EQ(figure.getSpeed(), 1.0f);
  EXPECT_FALSE(flap.b_Pause);
  EXPECT_FALSE(hinge.getUseLimits());
  EXPECT_FALSE(blink.b_Pause_Blinking);
}

TEST_F(NamedCallsTest, ATypeWithoutTheOperationIsALoggedFault) {
  // The capture has to exist before the calls, so that the successful one can be shown to log
  // nothing and the failing one exactly one line.
  pl::test::LogCapture log;
  auto& probe = *object("Probe").getComponent<OneOperation>();
  pl::game::callOperation(probe, "Known");
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(log.lines().empty());
  // A missing operation must not throw or pass silently; the single line names the type, the
  // object and the operation asked for.
  pl::game::callOperation(probe, "Pause_Amin");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("OneOperation on 'Probe' has no operation \"Pause_Amin\""));
}

}  // namespace
