// A game controller plays a table: SDL's virtual joystick stands in for a
// real pad, its events go through the live SDL input path and the shipped
// input map, and the flipper bat rises whether the table's bindings are key
// names or virtual buttons.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "devices/Flippers.h"
#include "platform/input/input_service.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/physics/hinge_joint.h"
#include "support/scene_fixture.h"

namespace {

using namespace pl;

// The flipper table of the flipper tests, with its bindings in key mode (the
// defaults, key names) or in button mode (the input map's virtual names).
std::string table(bool buttonMode) {
  return std::string(R"({
  "objects": [
    {"name": "Settings", "components": [{"type": "Project_Settings", "init_Gravity": [0, -9.747, -1.111]}]},
    {"name": "Manager_Game", "components": [{"type": "Manager_Input_Setting", )") +
         (buttonMode ? R"("_Input_GetButton": true, "Flipper_Left": "Flipper_Left", "Flipper_Right": "Flipper_Right")"
                     : R"("_Input_GetButton": false)") +
         R"(}]},
    {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [3, 0.1, 4]}]},
    {"name": "FlipperL", "tag": "Flipper", "layer": 9, "position": [-0.3, 0.05, 0], "components": [
      {"type": "RigidBody", "mass": 1, "useGravity": false},
      {"type": "BoxCollider", "size": [0.3, 0.08, 0.05], "center": [0.15, 0, 0]},
      {"type": "HingeJoint", "axis": [0, 1, 0], "motor": {"targetVelocity": -1800, "force": 100},
       "useSpring": true, "spring": {"spring": 2, "damper": 0.1, "targetPosition": 0},
       "useLimits": true, "limits": {"min": -50, "max": 0}},
      {"type": "AudioSource"},
      {"type": "Flippers", "b_Flipper_Left": true}]},
    {"name": "FlipperR", "tag": "Flipper", "layer": 9, "position": [0.3, 0.05, 0], "components": [
      {"type": "RigidBody", "mass": 1, "useGravity": false},
      {"type": "BoxCollider", "size": [0.3, 0.08, 0.05], "center": [-0.15, 0, 0]},
      {"type": "HingeJoint", "axis": [0, 1, 0], "motor": {"targetVelocity": 1800, "force": 100},
       "useSpring": true, "spring": {"spring": 2, "damper": 0.1, "targetPosition": 0},
       "useLimits": true, "limits": {"min": 0, "max": 50}},
      {"type": "AudioSource"},
      {"type": "Flippers", "b_Flipper_Right": true}]},
    {"name": "Mobile_Collider", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]}
  ]})";
}

// SDL's game-controller part with a virtual pad, polled into the engine's
// input each frame the way the window run does it.
class VirtualController : public test::SceneFixture {
 protected:
  void SetUp() override {
    // No window: only the event and controller parts run, whatever the display.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto& service = input::inputServiceOf(engine_);
    ASSERT_TRUE(service.loadInputMap(engine_));
    sdl_ = std::make_unique<input::sdl::SdlInput>(service.input());
    service.addSource([this](input::Input&) {
      if (!started_) {
        sdl_->start();
        started_ = true;
      }
      SDL_Event e;
      while (SDL_PollEvent(&e)) sdl_->handle(e);
    });
  }
  void TearDown() override {
    detach();
    sdl_.reset();
  }
  // Plugs in a pad with the standard controller layout; SDL maps it itself.
  void attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Pinlight test pad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void detach() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(deviceIndex_);
    joystick_ = nullptr;
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    SDL_JoystickUpdate();
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
    SDL_JoystickUpdate();
  }
  float angle(const char* flipper) { return object(flipper).getComponent<physics::HingeJoint>()->angle(); }
  void open(bool buttonMode) {
    load(table(buttonMode));
    frames(2);
    for (const char* f : {"FlipperL", "FlipperR"}) object(f).getComponent<Flippers>()->F_Activate();
  }

  std::unique_ptr<input::sdl::SdlInput> sdl_;
  bool started_ = false;
  int deviceIndex_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualController, ShoulderAndTriggerRaiseTheBatInKeyModeAndButtonMode) {
  for (bool buttonMode : {false, true}) {
    SCOPED_TRACE(buttonMode ? "button mode" : "key mode");
    open(buttonMode);
    attach();
    frames(2);
    ASSERT_EQ(sdl_->openControllers(), 1) << "the pad plugged in after start was not opened";
    EXPECT_NEAR(angle("FlipperL"), 0, 1.0f);

    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    stepSeconds(0.2);
    EXPECT_NEAR(angle("FlipperL"), -50, 0.5f) << "the left shoulder did not raise the left bat";
    EXPECT_NEAR(angle("FlipperR"), 0, 1.0f);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    stepSeconds(1.0);
    EXPECT_NEAR(angle("FlipperL"), 0, 1.0f);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    stepSeconds(0.2);
    EXPECT_NEAR(angle("FlipperR"), 50, 0.5f) << "the right trigger did not raise the right bat";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);  // a trigger at rest
    stepSeconds(1.0);
    EXPECT_NEAR(angle("FlipperR"), 0, 1.0f);

    // Pulled out while held: the controller is closed and the bat falls.
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    stepSeconds(0.2);
    detach();
    stepSeconds(1.0);
    EXPECT_EQ(sdl_->openControllers(), 0);
    EXPECT_NEAR(angle("FlipperL"), 0, 1.0f) << "the bat stayed up after the controller was removed";
  }
}

TEST_F(VirtualController, APressIsTheReturnKeyAndThePlungerButton) {
  open(false);
  attach();
  frames(2);
  button(SDL_CONTROLLER_BUTTON_A, true);
  frames(1);
  const input::Input& in = input::inputOf(engine_);
  EXPECT_TRUE(in.keyDown("return"));
  EXPECT_TRUE(in.buttonDown("Plunger"));
  EXPECT_TRUE(in.buttonDown("Submit"));
  button(SDL_CONTROLLER_BUTTON_A, false);
  frames(1);
  EXPECT_TRUE(in.keyUp("return"));
  EXPECT_FALSE(in.keyHeld("return"));
}

}  // namespace
