/*
 * Converts keys, controller buttons and axes to and from their names by position: the index of a
 * name in its table is the numeric value of its enumerator. Enum to name is a checked index, name
 * to enum a linear search.
 */
#include "platform/input/keys.h"

#include <array>

namespace pl::input {

namespace {

// Must follow the order of Key exactly: Num0 has value 27, and "0" stands at index 27 after the
// empty name and 26 letters. A missing name still compiles and shifts those after it. "return" is
// the main key, "enter" the keypad's.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "return", "escape", "backspace", "tab", "space",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
    "caps lock", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "print screen", "scroll lock", "pause", "insert", "home", "page up", "delete", "end", "page down",
    "right", "left", "down", "up",
    "numlock", "[/]", "[*]", "[-]", "[+]", "enter", "[.]",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "left ctrl", "left shift", "left alt", "left cmd", "right ctrl", "right shift", "right alt", "right cmd", "menu",
};

constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};

constexpr std::array<std::string_view, kPadAxisCount> kAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name, std::size_t from) {
  for (std::size_t i = from; i < N; ++i)
    if (equalsIgnoreCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

Key keyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // The search starts at 1 because slot 0 holds the empty name of None.
  const int i = indexOf(kKeyNames, name, 1);
  return i < 0 ? Key::None : static_cast<Key>(i);
}

// Values past the table, Key::Count included, give an empty name instead of reading beyond it.
std::string_view keyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

// On failure out is left unwritten, so callers must check the result before using it.
bool padButtonFromName(std::string_view name, PadButton& out) {
  const int i = indexOf(kButtonNames, name, 0);
  if (i < 0) return false;
  out = static_cast<PadButton>(i);
  return true;
}

std::string_view padButtonName(PadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : std::string_view{};
}

bool padAxisFromName(std::string_view name, PadAxis& out) {
  const int i = indexOf(kAxisNames, name, 0);
  if (i < 0) return false;
  out = static_cast<PadAxis>(i);
  return true;
}

std::string_view padAxisName(PadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view{};
}

}  // namespace pl::input
