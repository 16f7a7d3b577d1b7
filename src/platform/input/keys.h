#pragma once
// Keyboard keys and game-controller controls, with the names that bindings
// and input maps use ("left shift", "return", "e"; "a", "leftshoulder", "lefttrigger").

#include <cstdint>
#include <string_view>

namespace pl::input {

/// Keyboard keys by meaning (layout-aware: Key::E is the key that types "e").
enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Return, Escape, Backspace, Tab, Space,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote, Comma, Period, Slash,
  CapsLock, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
  Right, Left, Down, Up,
  NumLock, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadPeriod,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  LeftCtrl, LeftShift, LeftAlt, LeftCmd, RightCtrl, RightShift, RightAlt, RightCmd, Menu,
  Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// Controller buttons, named as in the SDL game-controller database.
enum class PadButton : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
  Count
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

/// Controller axes: sticks in -1..1 (+x right, +y down as the controller reports), triggers 0..1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

/// The key of an engine key name, case-insensitive ("left shift", "return", "a", "0", "[+]"); None when unknown.
Key keyFromName(std::string_view name);
/// The engine name of a key ("" for None).
std::string_view keyName(Key key);
/// The button of a game-controller name ("a", "start", "dpup"); false when unknown.
bool padButtonFromName(std::string_view name, PadButton& out);
/// The game-controller name of a button.
std::string_view padButtonName(PadButton button);
/// The axis of a game-controller name ("leftx", "righttrigger"); false when unknown.
bool padAxisFromName(std::string_view name, PadAxis& out);
/// The game-controller name of an axis.
std::string_view padAxisName(PadAxis axis);

}  // namespace pl::input
