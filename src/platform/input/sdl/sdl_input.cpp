/*
 * Translates SDL events into InputEvents and applies them to the borrowed Input. handle picks the
 * case, the small mapping functions turn SDL codes into engine ones, and emit stamps the time
 * within the frame before applying; screen sizes skip emit and are applied directly. Controllers
 * are tracked in two arrays sharing the slot as index: instance_ says which SDL instance id holds
 * a slot, controllers_ owns the opened handle. start has to run before positions can be trusted to
 * match the window, and setFrameStart before each frame's events.
 */
#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace pl::input::sdl {

namespace {

// The A returned for an unknown code is only a filler: callers must test ok before using the
// result. The axis and mouse mappings below follow the same pattern.
PadButton padButtonFromSdl(int b, bool& ok) {
  ok = true;
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_MISC1: return PadButton::Misc1;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return PadButton::Paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return PadButton::Paddle2;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return PadButton::Paddle3;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return PadButton::Paddle4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return PadButton::Touchpad;
    default: ok = false; return PadButton::A;
  }
}

PadAxis padAxisFromSdl(int a, bool& ok) {
  ok = true;
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: ok = false; return PadAxis::LeftX;
  }
}

// Buttons beyond these three, such as the side buttons, leave ok false.
MouseButton mouseFromSdl(int b, bool& ok) {
  ok = true;
  if (b == SDL_BUTTON_LEFT) return MouseButton::Left;
  if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  ok = false;
  return MouseButton::Left;
}

}  // namespace

// The four range lines need Key to list its letters, digits, F1 to F12 and keypad 1 to 9 without
// gaps and in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2. Reordering Key would
// silently remap keys.
Key keyFromSdl(std::int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_CAPSLOCK: return Key::CapsLock;
    case SDLK_PRINTSCREEN: return Key::PrintScreen;
    case SDLK_SCROLLLOCK: return Key::ScrollLock;
    case SDLK_PAUSE: return Key::Pause;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_END: return Key::End;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_LEFT: return Key::Left;
    case SDLK_DOWN: return Key::Down;
    case SDLK_UP: return Key::Up;
    case SDLK_NUMLOCKCLEAR: return Key::NumLock;
    case SDLK_KP_DIVIDE: return Key::KeypadDivide;
    case SDLK_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDLK_KP_MINUS: return Key::KeypadMinus;
    case SDLK_KP_PLUS: return Key::KeypadPlus;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_KP_PERIOD: return Key::KeypadPeriod;
    // Outside the keypad range above, because SDL numbers keypad 0 after keypad 9.
    case SDLK_KP_0: return Key::Keypad0;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_LGUI: return Key::LeftCmd;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_RGUI: return Key::RightCmd;
    case SDLK_APPLICATION: return Key::Menu;
    default: return Key::None;
  }
}

// -1 marks a free slot. The array's default of 0 would not do, since 0 is a valid SDL instance id.
SdlInput::SdlInput(Input& input, SDL_Window* window) : input_(input), window_(window) { instance_.fill(-1); }

SdlInput::~SdlInput() {
  // Handles are closed first, while SDL's controller part is still running.
  for (SDL_GameController*& c : controllers_)
    if (c) SDL_GameControllerClose(c);
  // Only undone when start() did the initialising, so a controller part started elsewhere keeps
  // running.
  if (startedControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::start() {
  // The Input's own size is the fallback, so without a window this reports the size it already
  // has.
  reportScreen(input_.screenWidth(), input_.screenHeight());
  // SDL may not list a touch device until it is first used, so this is a first guess that handle
  // corrects on the first finger event.
  input_.setMouseAsTouch(SDL_GetNumTouchDevices() == 0);
  // Without this part SDL reports no controller at all (only the video part
  // is started with the window).
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    // A failure is only logged: the flag stays false, and the check below then skips the
    // controller scan.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      startedControllers_ = true;
    else
      log::warn("input: game controllers are not available (", SDL_GetError(), "); keyboard and touch still work");
  }
  // Asked again rather than put in an else, so it covers both a part that was already running and
  // one started just now.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      // Controllers already plugged in take the same path as later ones, through a made-up "added"
      // event. SDL may queue its own event for the same device; handle then finds the slot filled
      // and drops it.
      SDL_Event added{};
      added.cdevice.type = SDL_CONTROLLERDEVICEADDED;
      added.cdevice.which = i;
      handle(added);
    }
  }
}

// Also used with -1 to find the lowest free slot: with ids {7, -1, 3, -1}, slotOf(3) is 2 and
// slotOf(-1) is 1.
int SdlInput::slotOf(std::int32_t instanceId) const {
  for (int i = 0; i < kMaxPads; ++i)
    if (instance_[static_cast<std::size_t>(i)] == instanceId) return i;
  return -1;
}

// Counts handles, not claimed slots: a slot claimed by a button or axis event alone is not
// included.
int SdlInput::openControllers() const {
  return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(), [](auto* c) { return c != nullptr; }));
}

// Finds the id's slot or claims the lowest free one; -1 when all are taken. With ids {7, -1, -1,
// -1}, slotFor(9) stores 9 at index 1 and returns 1, and keeps returning 1 until the removal event
// frees it.
int SdlInput::slotFor(std::int32_t instanceId) {
  const int known = slotOf(instanceId);
  if (known >= 0) return known;
  const int free = slotOf(-1);
  if (free >= 0) instance_[static_cast<std::size_t>(free)] = instanceId;
  return free;
}

void SdlInput::reportScreen(int fallbackW, int fallbackH) {
  int w = fallbackW, h = fallbackH;
  // The window's pixel size replaces the fallback, which on a high-density display may be in
  // points: an 800x600 window at double density reports 1600x1200.
  if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  input_.apply(InputEvent::screenSize(w, h));
}

// For an 800x600 window with 1600x1200 pixels both scales are 2, so (100, 50) becomes (200, 1200 -
// 100) = (200, 1100). The flip uses the height held by the Input, so a new size must be reported
// before positions are converted.
Vec2 SdlInput::windowToPixels(float x, float y) const {
  // Window coordinates are points from the top-left; input positions are pixels from the bottom-left.
  float scaleX = 1, scaleY = 1;
  if (window_) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    // A window reported with no size keeps a scale of 1 instead of dividing by zero.
    if (ww > 0 && wh > 0) {
      scaleX = static_cast<float>(pw) / static_cast<float>(ww);
      scaleY = static_cast<float>(ph) / static_cast<float>(wh);
    }
  }
  return {x * scaleX, static_cast<float>(input_.screenHeight()) - y * scaleY};
}

// Left at 0, times would count from SDL's start: an event at 5000 ms would land 5 seconds into the
// frame.
void SdlInput::setFrameStart(std::uint32_t ticks) { frameStart_ = ticks; }

// With a frame start of 5000, a stamp of 5004 gives 0.004 and one of 4990 gives 0. The comparison
// comes before the subtraction because the unsigned difference would wrap for early events.
void SdlInput::emit(std::uint32_t timestamp, InputEvent event) {
  // SDL stamps events in milliseconds since it started; the input wants
  // seconds since the frame began (events of before then count at its start).
  event.at = timestamp > frameStart_ ? static_cast<float>(timestamp - frameStart_) / 1000.0f : 0.0f;
  input_.apply(event);
}

// True means the event was input, even if nothing was applied, as with key repeats, unmapped
// buttons or a controller without a slot. False leaves it to the caller.
bool SdlInput::handle(const SDL_Event& e) {
  bool ok = false;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key keeps sending key-downs; dropping the repeats leaves one down per press.
      if (e.key.repeat) return true;
      const Key k = keyFromSdl(e.key.keysym.sym);
      if (k == Key::None) return true;
      emit(e.common.timestamp, e.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Here "which" is a device index; in the removal, button and axis events it is the instance
      // id.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        log::warn("input: a controller was plugged in but cannot be opened (", SDL_GetError(), ")");
        return true;
      }
      // The slot is keyed by instance id, which stays the same while the controller is connected;
      // device indices can shift.
      const int slot = slotFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
      // A slot claimed earlier by a button or axis event has no handle yet, so it passes this test
      // and receives one.
      if (slot < 0 || controllers_[static_cast<std::size_t>(slot)]) {
        // Already open (SDL also reports controllers present at start), or all slots taken.
        if (slot < 0) log::warn("input: a fifth controller is ignored; at most ", kMaxPads, " play at once");
        // SDL counts opens of the same device, so this gives back only the extra one and the
        // handle in the slot stays valid.
        SDL_GameControllerClose(c);
        return true;
      }
      // The slot owns the handle from here, until removal or the destructor closes it.
      controllers_[static_cast<std::size_t>(slot)] = c;
      const char* name = SDL_GameControllerName(c);
      log::info("input: controller \"", name ? name : "unnamed", "\" connected (slot ", slot, ")");
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int slot = slotOf(e.cdevice.which);
      if (slot < 0) return true;
      auto& c = controllers_[static_cast<std::size_t>(slot)];
      // There may be no handle if the slot was claimed by a button or axis event alone; the slot
      // is freed and the removal reported either way.
      if (c) {
        SDL_GameControllerClose(c);
        log::info("input: controller in slot ", slot, " disconnected");
      }
      c = nullptr;
      instance_[static_cast<std::size_t>(slot)] = -1;
      emit(e.common.timestamp, InputEvent::padRemoved(slot));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const PadButton b = padButtonFromSdl(e.cbutton.button, ok);
      const int slot = slotFor(e.cbutton.which);
      if (ok && slot >= 0) emit(e.common.timestamp, InputEvent::padButton(slot, b, e.type == SDL_CONTROLLERBUTTONDOWN));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const PadAxis a = padAxisFromSdl(e.caxis.axis, ok);
      const int slot = slotFor(e.caxis.which);
      // SDL's axis values run from -32768 to 32767, so full negative would give slightly less than
      // -1 without the clamp.
      if (ok && slot >= 0)
        emit(e.common.timestamp, InputEvent::padAxis(slot, a, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f)));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A real touch device exists: the mouse stops standing in for a finger.
      if (input_.mouseAsTouch()) input_.setMouseAsTouch(false);
      // Mixes in the touch device id so that equal finger ids on two devices differ: finger 2
      // gives 131199 on device 1 and 131201 on device 3.
      const std::int64_t finger = e.tfinger.fingerId * 65599 + e.tfinger.touchId;
      // SDL gives finger positions as fractions from the top-left: on a 1600x1200 screen (0.25,
      // 0.25) becomes (400, 900).
      const Vec2 p{e.tfinger.x * static_cast<float>(input_.screenWidth()),
                   (1.0f - e.tfinger.y) * static_cast<float>(input_.screenHeight())};
      const auto type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                        : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                 : InputEvent::Type::TouchMove;
      emit(e.common.timestamp, InputEvent::touch(type, finger, p));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Without this, one touch would arrive both as a finger and as a mouse press.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger event
      const MouseButton b = mouseFromSdl(e.button.button, ok);
      if (ok)
        emit(e.common.timestamp, InputEvent::mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                             windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      emit(e.common.timestamp, InputEvent::mouseMove(windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      return true;
    case SDL_WINDOWEVENT:
      // SDL can send both events for one resize, in which case the same size is reported twice.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // The event's size only counts without a window; otherwise reportScreen asks the window
        // for its pixels.
        reportScreen(e.window.data1, e.window.data2);
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        emit(e.common.timestamp, InputEvent::focusLost());
        return true;
      }
      // Other window events, such as a close request, are not input and stay with the caller.
      return false;
    default:
      return false;
  }
}

}  // namespace pl::input::sdl
