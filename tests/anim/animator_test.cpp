// The Animator's state machine, timing and events, played through a scene.

#include "anim_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"

namespace pl::test {
namespace {

// Writes one toy controller that several tests share. Idle is the hub: Hit leads to Bounce, Mode 2
// to Move and Mode above 5 to Fast. Bounce returns when its clip ends, Move returns once Mode is
// below 1, and Fast has neither a clip nor a way out.
class AnimatorTest : public AnimFixture {
 protected:
  void SetUp() override {
    write("anim/idle.clip.json", R"({"loop": true, "length": 1, "events": [{"time": 0.25, "message": "Ping"}]})");
    // The events sit on the two ends of the clip, time 0 and the full length, where one is most
    // easily missed or fired twice.
    write("anim/bounce.clip.json", R"({"length": 0.5, "events": [{"time": 0, "message": "Say", "arg": "up"},
                                                              {"time": 0.5, "message": "Count", "arg": 7}]})");
    // At 60 frames a second this loop lasts six frames, short enough for a sped-up frame to hold
    // several passes.
    write("anim/move.clip.json", R"({"loop": true, "length": 0.1, "events": [{"time": 0.05, "message": "Ping"}]})");
    write("anim/toy.controller.json", R"({
      "parameters": [{"name": "Hit", "type": "bool"}, {"name": "Mode", "type": "int", "default": 0}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "anim/idle.clip.json"},
                 {"name": "Bounce", "clip": "anim/bounce.clip.json", "speed": 2},
                 {"name": "Move", "clip": "anim/move.clip.json"},
                 {"name": "Fast"}],
      "transitions": [
        {"from": "Idle", "to": "Bounce", "conditions": [{"parameter": "Hit", "equals": true}]},
        {"from": "Bounce", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Move", "conditions": [{"parameter": "Mode", "equals": 2}]},
        {"from": "Move", "to": "Idle", "conditions": [{"parameter": "Mode", "less": 1}]},
        {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Mode", "greater": 5}]}]})");
  }
};

TEST_F(AnimatorTest, ParametersDriveTheStatesAndEventsFireOnce) {
  loadAnimated("anim/toy.controller.json");
  auto& a = animator();
  EXPECT_EQ(a.currentStateName(), "Base.Idle");
  EXPECT_TRUE(a.isInState("Base.Idle"));
  // isInState() wants the full name with its "Base." prefix. The next two names check that the dot
  // is compared literally and that a longer name does not match by its beginning.
  EXPECT_FALSE(a.isInState("Idle"));
  EXPECT_FALSE(a.isInState("BaseXIdle"));
  EXPECT_FALSE(a.isInState("Base.Idle2"));
  frames(30);  // 0.5 s of a 1 s loop: the event at 0.25 once
  EXPECT_EQ(probe().count("Ping"), 1);

  a.setBool("Hit", true);
  EXPECT_TRUE(a.getBool("Hit"));
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Base.Bounce");
  EXPECT_EQ(probe().count("Say:up"), 1);  // the event at time 0 of the entered state
  // Hit goes back to false before Bounce ends; left true, it would send Idle straight into Bounce
  // again and "Say:up" would be heard twice.
  a.setBool("Hit", false);
  // Bounce lasts 0.5 s at state speed 2: its end (and its end event) comes
  // after 15 frames; the state then returns to Idle by exit time.
  frames(20);
  EXPECT_EQ(a.currentStateName(), "Base.Idle");
  EXPECT_EQ(probe().count("Count:7"), 1);
  EXPECT_EQ(probe().count("Say:up"), 1);

  a.setInteger("Mode", 2);
  EXPECT_EQ(a.getInteger("Mode"), 2);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Base.Move");
  a.setInteger("Mode", 0);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Base.Idle");
  // 9 passes only the "greater than 5" condition out of Idle, as the Move transition wants exactly
  // 2.
  a.setInteger("Mode", 9);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Base.Fast");
  a.setInteger("Mode", 3);  // nothing leaves Fast
  frames(5);
  EXPECT_EQ(a.currentStateName(), "Base.Fast");
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedAndIgnored) {
  loadAnimated("anim/toy.controller.json");
  LogCapture logs;
  // A write of the wrong type must neither convert nor replace the value, so Mode still reads its
  // default 0 below.
  animator().setBool("Mode", true);  // an int, not a bool
  animator().setInteger("Nope", 3);
  animator().play("Base.Nowhere");
  EXPECT_EQ(animator().getInteger("Mode"), 0);
  EXPECT_FALSE(animator().getBool("Nope"));
  EXPECT_EQ(animator().currentStateName(), "Base.Idle");
  EXPECT_TRUE(logs.contains("no bool parameter 'Mode'"));
  EXPECT_TRUE(logs.contains("no int parameter 'Nope'"));
  EXPECT_TRUE(logs.contains("has no such state"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStart) {
  loadAnimated("anim/toy.controller.json");
  // Ten frames put Idle at about 0.17 s, so the stateTime() of 0 checked after play() shows a real
  // restart.
  frames(10);
  // play() takes the short name here and the full "Base.Move" further down. Both switch the state
  // at once, without waiting for a frame.
  animator().play("Bounce");
  EXPECT_EQ(animator().currentStateName(), "Base.Bounce");
  EXPECT_EQ(animator().stateTime(), 0.0f);
  frames(1);
  EXPECT_EQ(probe().count("Say:up"), 1);
  animator().play("Base.Move");
  EXPECT_TRUE(animator().isInState("Base.Move"));
}

// A frame longer than several passes of a looping clip fires the event once
// per pass; a non-looping clip fires each event once however long the frame.
TEST_F(AnimatorTest, EventsFireOncePerPassAcrossLongFrames) {
  struct Case {
    float speed;
    int frames;
    int pings;  // Move: 0.1 s loop with one event at 0.05
  };
  // Played time is speed * frames / 60, and each 0.1 s of it brings one ping. Speed 20 over 3
  // frames gives 1 s and 10 pings, the same as speed 60 in a single frame; speed 60 over 2 frames
  // gives 2 s and 20 pings.
  for (Case c : {Case{1, 60, 10}, Case{20, 3, 10}, Case{60, 1, 10}, Case{60, 2, 20}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.frames << " frames");
    // Loading again builds a new Probe, so each case counts from zero.
    loadAnimated("anim/toy.controller.json", c.speed);
    animator().setInteger("Mode", 2);  // Idle → Move at once, and Move stays
    frames(c.frames);
    EXPECT_EQ(probe().count("Ping"), c.pings);
  }
  loadAnimated("anim/toy.controller.json");
  // A state that ends inside a frame has to hand the unused time to the next state, or Idle would
  // miss its passes.
  animator().play("Bounce");
  animator().advance(10);  // one 10 s frame: Bounce ends after 0.25 s, Idle plays the other 9.75 s
  EXPECT_EQ(probe().count("Say:up"), 1);
  EXPECT_EQ(probe().count("Count:7"), 1);
  EXPECT_EQ(probe().count("Ping"), 10);  // Idle's 1 s loop, event at 0.25: 0.25 .. 9.25
  EXPECT_EQ(animator().currentStateName(), "Base.Idle");
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeTransitionsAndEvents) {
  loadAnimated("anim/toy.controller.json");
  // Six frames are 0.1 s, still short of Idle's event at 0.25, so a ping heard later could only
  // come from time that should be frozen.
  frames(6);
  const float t = animator().stateTime();
  animator().setSpeed(0);
  EXPECT_EQ(animator().getSpeed(), 0.0f);
  animator().setBool("Hit", true);
  // At normal speed these frames would be 2 s, enough for two pings and for the Hit transition.
  frames(120);
  EXPECT_EQ(animator().stateTime(), t);
  EXPECT_EQ(animator().currentStateName(), "Base.Idle");
  EXPECT_EQ(probe().count("Ping"), 0);
  animator().setSpeed(1);
  // Hit was set during the freeze and is still set, so the first running frame takes the
  // transition.
  frames(1);
  EXPECT_EQ(animator().currentStateName(), "Base.Bounce");
}

TEST_F(AnimatorTest, AnAnimatorMadeFromCodeTakesItsControllerLater) {
  load(R"({"objects": [{"name": "Thing", "components": [{"type": "Probe"}]}]})");
  auto& a = object("Thing").addComponent<anim::Animator>();
  EXPECT_EQ(a.currentStateName(), "");
  // A frame without a controller must pass quietly.
  frames(1);
  std::string error;
  a.setController(engine_->assets().load<anim::Controller>("anim/toy.controller.json", error));
  // An ASSERT, because the checks below mean nothing without a controller; the load error is
  // printed with it.
  ASSERT_TRUE(a.controller) << error;
  // The default state is entered by setController() itself, before another frame runs.
  EXPECT_EQ(a.currentStateName(), "Base.Idle");
  frames(30);
  EXPECT_EQ(probe().count("Ping"), 1);
}

TEST_F(AnimatorTest, AnEventHandlerMaySwitchTheState) {
  write("anim/jump.clip.json", R"({"length": 1, "events": [{"time": 0.1, "message": "Jump", "arg": "Move"},
                                                          {"time": 0.2, "message": "Ping"}]})");
  // With no defaultState given, the test relies on the first state listed, Start, being entered.
  write("anim/jump.controller.json", R"({"states": [{"name": "Start", "clip": "anim/jump.clip.json"},
                                                   {"name": "Move", "clip": "anim/move.clip.json"}]})");
  // One frame covers 30 / 60 = 0.5 s, so the events at 0.1 and 0.2 both fall inside it.
  loadAnimated("anim/jump.controller.json", 30);  // 0.5 s per frame
  frames(1);
  EXPECT_EQ(probe().count("Jump:Move"), 1);
  // Move's own clip pings too, at 0.05 of each 0.1 s pass, so a count of 0 also shows that the
  // rest of this frame is not played in Move.
  EXPECT_EQ(probe().count("Ping"), 0);  // Start's later event is not played after the switch
  EXPECT_EQ(animator().currentStateName(), "Base.Move");
}

TEST_F(AnimatorTest, ClipsDriveChildTransformsActiveFlagsAndProperties) {
  // Each kind of track appears once or more: blended position, rotation and colour, stepped scale
  // and level, and the active flag. The glow keys mix the hex and the array form of a colour on
  // purpose.
  write("anim/pose.clip.json", R"({"length": 1, "tracks": [
      {"path": "Toy", "target": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]},
      {"path": "Toy", "target": "scale", "interpolation": "step",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [3, 3, 3]}]},
      {"path": "Toy", "target": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "Toy", "target": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
      {"component": "Probe", "property": "glow", "keys": [{"time": 0, "value": "#000000"}, {"time": 1, "value": [1, 0.5, 0, 1]}]},
      {"component": "Probe", "property": "level", "interpolation": "step",
       "keys": [{"time": 0, "value": 0}, {"time": 0.75, "value": 5}]}]})");
  write("anim/pose.controller.json", R"({"states": [{"name": "Pose", "clip": "anim/pose.clip.json"}]})");
  loadAnimated("anim/pose.controller.json");
  frames(15);  // 0.25 s
  engine::Object& toy = object("Thing/Toy");
  // A quarter of the way from 0 to 2 is 0.5; in the same way the rotation gives 90 * 0.25 = 22.5
  // and the red of glow 0.25. The stepped tracks still hold their first key.
  EXPECT_NEAR(toy.transform().localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(toy.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_NEAR(toy.transform().localEulerAngles().y, 22.5f, 1e-2f);
  EXPECT_TRUE(toy.activeSelf());
  EXPECT_NEAR(probe().glow.r, 0.25f, 1e-4f);
  EXPECT_EQ(probe().level, 0.0f);
  frames(30);  // 0.75 s
  // Toy was switched off at 0.5 s, yet its position has moved on to 2 * 0.75 = 1.5, so tracks keep
  // driving an inactive object.
  EXPECT_NEAR(toy.transform().localPosition().x, 1.5f, 1e-4f);
  EXPECT_EQ(toy.transform().localScale(), Vec3(3, 3, 3));
  EXPECT_FALSE(toy.activeSelf());
  // The key sits at 0.75 itself, so a stepped value must count from its own time on.
  EXPECT_EQ(probe().level, 5.0f);
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastKey) {
  const char* track = R"("tracks": [{"path": "Toy", "target": "position",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}])";
  struct Case {
    bool loop;
    float x;  // after 1.25 s
  };
  for (Case c : {Case{true, 0.25f}, Case{false, 1.0f}}) {
    SCOPED_TRACE(c.loop ? "loop" : "once");
    // The cases share one engine and one folder, so each gets its own file names.
    const std::string name = c.loop ? "anim/loop" : "anim/once";
    write(name + ".clip.json", std::string(R"({"loop": )") + (c.loop ? "true" : "false") + ", " + track + "}");
    write(name + ".controller.json", R"({"states": [{"name": "Slide", "clip": ")" + name + R"(.clip.json"}]})");
    loadAnimated(name + ".controller.json");
    // 75 frames are 1.25 s: the loop wraps to 0.25 s and so x = 0.25, while the other clip stays
    // on its last key at x = 1.
    frames(75);
    EXPECT_NEAR(object("Thing/Toy").transform().localPosition().x, c.x, 1e-3f);
  }
}

TEST_F(AnimatorTest, MissingClipTargetIsLoggedAndSkipped) {
  write("anim/lost.clip.json", R"({"length": 1, "tracks": [
      {"path": "Nowhere", "target": "position", "keys": [{"time": 0, "value": [5, 0, 0]}]},
      {"path": "Toy", "target": "position", "keys": [{"time": 0, "value": [1, 0, 0]}]}]})");
  write("anim/lost.controller.json", R"({"states": [{"name": "Lost", "clip": "anim/lost.clip.json"}]})");
  // Capturing starts before the load, so the warning is caught whether it is written while loading
  // or on the first frame.
  LogCapture logs;
  loadAnimated("anim/lost.controller.json");
  frames(1);
  EXPECT_TRUE(logs.contains("animates 'Nowhere'"));
  // This track comes after the one with the missing target, so it shows that skipping one does not
  // end the others.
  EXPECT_EQ(object("Thing/Toy").transform().localPosition().x, 1.0f);
}

TEST_F(AnimatorTest, InterfaceComponentsAreAnimatable) {
  write("anim/panel.clip.json", R"({"length": 1, "tracks": [
      {"path": "Toy", "component": "PanelGroup", "property": "alpha",
       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
      {"path": "Toy", "component": "Image", "property": "color", "interpolation": "step",
       "keys": [{"time": 0, "value": "#FFFFFF"}, {"time": 0.5, "value": "#FF000080"}]},
      {"path": "Toy", "component": "Image", "property": "alpha",
       "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]})");
  write("anim/panel.controller.json", R"({"states": [{"name": "Fade", "clip": "anim/panel.clip.json"}]})");
  // The scene is written out here because the Toy made by loadAnimated() has no components to
  // animate.
  load(R"({"objects": [{"name": "Thing", "components": [{"type": "Animator", "controller": "anim/panel.controller.json"}],
           "children": [{"name": "Toy", "components": [{"type": "PanelGroup"}, {"type": "Image"}]}]}]})");
  frames(15);  // 0.25 s
  auto* group = object("Thing/Toy").getComponent<ui::PanelGroup>();
  auto* image = object("Thing/Toy").getComponent<ui::Image>();
  EXPECT_NEAR(group->getAlpha(), 0.5f, 1e-4f);
  EXPECT_EQ(image->color, Color::white());
  // Image has an alpha of its own beside the one in its colour: this one has blended from 1 to
  // 0.75 while the stepped colour is still opaque white.
  EXPECT_NEAR(image->alpha, 0.75f, 1e-4f);
  frames(45);  // 1 s
  EXPECT_EQ(group->getAlpha(), 1.0f);  // the group clamps what the clip asks for
  // The last two hex digits, 80, are 128 of 255. The alpha track has reached 0 by now and leaves
  // the colour's own alpha alone.
  EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(image->color.g, 0.0f);
}

TEST_F(AnimatorTest, RenderComponentsAreAnimatable) {
  write("anim/lamp.clip.json", R"({"length": 1, "tracks": [
      {"path": "Toy", "component": "MeshRenderer", "property": "_EmissionColor",
       "keys": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [4, 2, 0, 1]}]},
      {"path": "Toy", "component": "SpriteRenderer", "property": "alpha", "interpolation": "step",
       "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.25}]}]})");
  write("anim/lamp.controller.json", R"({"states": [{"name": "Glow", "clip": "anim/lamp.clip.json"}]})");
  load(R"({"objects": [{"name": "Thing", "components": [{"type": "Animator", "controller": "anim/lamp.controller.json"}],
           "children": [{"name": "Toy", "components": [{"type": "MeshRenderer"}, {"type": "SpriteRenderer"}]}]}]})");
  frames(45);  // 0.75 s
  auto* mesh = object("Thing/Toy").getComponent<render::MeshRenderer>();
  auto* sprite = object("Thing/Toy").getComponent<render::SpriteRenderer>();
  // Three quarters of the way from 0 to 4 is 3, and from 0 to 2 is 1.5; both are above 1, so
  // emission must not be clamped the way the panel group's alpha is.
  EXPECT_NEAR(mesh->material().getColor("_EmissionColor").r, 3.0f, 1e-3f);
  EXPECT_NEAR(mesh->material().getColor("_EmissionColor").g, 1.5f, 1e-3f);
  // The step at 0.5 s has passed, so the value is exactly 0.25 and not a blend.
  EXPECT_EQ(sprite->alpha(), 0.25f);
}

}  // namespace
}  // namespace pl::test
