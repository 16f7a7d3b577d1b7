#pragma once
// One input happening, in the engine's terms. The SDL translation, scripted
// playback and recordings all speak this, so a replay feeds the same path as
// a live session.

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/input/keys.h"

namespace pl::input {

/// Mouse buttons.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

/// Game controllers tracked at once (slots 0..3).
inline constexpr int kMaxPads = 4;

/// An input event; only the fields its type names are meaningful.
struct InputEvent {
  enum class Type : std::uint8_t {
    KeyDown,        ///< key
    KeyUp,          ///< key
    PadButtonDown,  ///< pad, button
    PadButtonUp,    ///< pad, button
    PadAxisMove,    ///< pad, axis, value
    PadRemoved,     ///< pad: its controls read released and 0
    TouchDown,      ///< finger, position
    TouchMove,      ///< finger, position
    TouchUp,        ///< finger, position
    TouchCancel,    ///< finger
    MouseDown,      ///< mouse, position
    MouseUp,        ///< mouse, position
    MouseMove,      ///< position
    ScreenSize,     ///< width, height in pixels
    FocusLost,      ///< keys, buttons and the mouse are released; touches are cancelled
  };
  Type type = Type::KeyDown;
  Key key = Key::None;
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  MouseButton mouse = MouseButton::Left;
  std::uint8_t pad = 0;        ///< Controller slot 0..kMaxPads-1.
  float value = 0;             ///< Axis value.
  std::int64_t finger = 0;     ///< Device finger id, stable while the finger is down.
  Vec2 position{};             ///< Pixels from the bottom-left corner of the screen.
  int width = 0, height = 0;   ///< Screen size in pixels.
  /// Seconds after the start of the frame it belongs to (0: at its start).
  /// The physics step that covers this moment is the first to see it.
  float at = 0;

  static InputEvent keyDown(Key k) { InputEvent e; e.type = Type::KeyDown; e.key = k; return e; }
  static InputEvent keyUp(Key k) { InputEvent e; e.type = Type::KeyUp; e.key = k; return e; }
  static InputEvent padButton(int pad, PadButton b, bool down) {
    InputEvent e; e.type = down ? Type::PadButtonDown : Type::PadButtonUp; e.pad = static_cast<std::uint8_t>(pad); e.button = b; return e;
  }
  static InputEvent padAxis(int pad, PadAxis a, float v) {
    InputEvent e; e.type = Type::PadAxisMove; e.pad = static_cast<std::uint8_t>(pad); e.axis = a; e.value = v; return e;
  }
  static InputEvent padRemoved(int pad) { InputEvent e; e.type = Type::PadRemoved; e.pad = static_cast<std::uint8_t>(pad); return e; }
  static InputEvent touch(Type t, std::int64_t finger, Vec2 p) { InputEvent e; e.type = t; e.finger = finger; e.position = p; return e; }
  static InputEvent mouseButton(MouseButton b, bool down, Vec2 p) {
    InputEvent e; e.type = down ? Type::MouseDown : Type::MouseUp; e.mouse = b; e.position = p; return e;
  }
  static InputEvent mouseMove(Vec2 p) { InputEvent e; e.type = Type::MouseMove; e.position = p; return e; }
  static InputEvent screenSize(int w, int h) { InputEvent e; e.type = Type::ScreenSize; e.width = w; e.height = h; return e; }
  static InputEvent focusLost() { InputEvent e; e.type = Type::FocusLost; return e; }
};

}  // namespace pl::input
