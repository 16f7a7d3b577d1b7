// SDL events built by hand (no SDL_Init, no window) through the translator.

#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pl::input::sdl {
namespace {

// Everything not set here stays zero through `e{}`, so an event carries no stray modifier or
// window data. `repeat` defaults to 0, which is a fresh press; 1 marks the auto-repeat of a key
// that is already down.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInput, KeyCodesMapToEngineNames) {
  struct Case {
    SDL_Keycode sym;
    const char* name;
  };
  const Case cases[] = {{SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"}, {SDLK_RETURN, "return"},
                        {SDLK_e, "e"},               {SDLK_z, "z"},               {SDLK_0, "0"},
                        {SDLK_9, "9"},               {SDLK_ESCAPE, "escape"},     {SDLK_SPACE, "space"},
                        {SDLK_UP, "up"},             {SDLK_LEFT, "left"},         {SDLK_TAB, "tab"},
                        {SDLK_BACKSPACE, "backspace"}, {SDLK_LCTRL, "left ctrl"}, {SDLK_F12, "f12"},
                        {SDLK_KP_ENTER, "enter"},    {SDLK_KP_0, "[0]"},          {SDLK_KP_7, "[7]"}};
  // The two enter keys must stay apart ("return" and "enter"), and a keypad digit is "[0]" where
  // the main row gives "0". The case name is printed because all rows share this one check.
  for (const Case& c : cases) EXPECT_EQ(keyName(keyFromSdl(c.sym)), c.name) << c.name;
  // A key the engine has no name for has to become `Key::None`.
  EXPECT_EQ(keyFromSdl(SDLK_VOLUMEUP), Key::None);
}

TEST(SdlInput, KeysIgnoreRepeatAndControllersMapToSlots) {
  Input in;
  SdlInput sdl(in);
  in.beginFrame();
  EXPECT_TRUE(sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT)));
  // A new frame ends the "went down" state of the first press. The repeat that follows must not
  // raise it again, while the held state carries over.
  in.beginFrame();
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT, 1));
  EXPECT_FALSE(in.keyDown("left shift"));
  EXPECT_TRUE(in.keyHeld("left shift"));

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  // The ids 17 and 23 are device instance ids, not slots. Slots are given out in the order in
  // which controllers are first heard from, here without any device-added event: 17 gets slot 0
  // and 23 gets slot 1.
  axis.caxis.which = 17;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  axis.caxis.value = 32767;
  sdl.handle(axis);
  axis.caxis.which = 23;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL's axis range is lopsided, so both ends are checked: 32767 must give 1.0 and -32768 exactly
  // -1.0. Dividing both by 32767 would overshoot to about -1.00003 and fail.
  axis.caxis.value = -32768;
  sdl.handle(axis);
  EXPECT_EQ(sdl.slotOf(17), 0);
  EXPECT_EQ(sdl.slotOf(23), 1);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftTrigger, 0), 1.0f);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX, 1), -1.0f);

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 23;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  sdl.handle(button);
  EXPECT_TRUE(in.padButtonDown(PadButton::LeftShoulder, 1));

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 23;
  sdl.handle(removed);
  // No button-up was ever sent, so the removal itself has to release the shoulder button. The id
  // then has no slot, which reads as -1.
  EXPECT_FALSE(in.padButtonHeld(PadButton::LeftShoulder));
  EXPECT_EQ(sdl.slotOf(23), -1);
}

TEST(SdlInput, FingersAndMouseArePixelsFromTheBottomLeft) {
  Input in;
  SdlInput sdl(in);
  in.beginFrame();
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 800;
  resize.window.data2 = 600;
  // The window size has to arrive before any pointer event, since flipping y and scaling fingers
  // depend on it. With a height of 600, the mouse at y 50 from the top becomes 550 from the
  // bottom.
  sdl.handle(resize);
  EXPECT_EQ(in.orientation(), Orientation::Landscape);

  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 100;
  mouse.button.y = 50;
  sdl.handle(mouse);
  ASSERT_EQ(in.touchCount(), 1);  // the mouse stands in for a finger
  EXPECT_EQ(in.touch(0).position, Vec2(100, 550));

  // SDL's mouse copy of a finger is skipped; a real finger turns mouse-as-touch off.
  in.beginFrame();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  sdl.handle(finger);
  // The copy keeps the button and position of the earlier click; only its source and type differ.
  // Taken for a real release, it would act on the touch the mouse began.
  SDL_Event copy = mouse;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.type = SDL_MOUSEBUTTONUP;
  sdl.handle(copy);
  EXPECT_FALSE(in.mouseAsTouch());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
  // Finger coordinates are fractions of the window, counted from the top: 0.25 × 800 = 200, and (1
  // - 0.25) × 600 = 450.
  EXPECT_EQ(in.touch(1).position, Vec2(200, 450));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  in.beginFrame();
  // The finger is still down, as no finger-up was sent, so losing the focus has to cancel it.
  sdl.handle(focus);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
}

}  // namespace
}  // namespace pl::input::sdl
