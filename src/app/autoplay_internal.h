#pragma once
// What the built-in player's files share: its controls, the keys they press
// and the places along a bat its shots are learned for.

#include "game/Manager_Input_Setting.h"
#include "platform/input/input.h"

namespace pinlight {

enum Control { kPlunger = 0, kLeft = 1, kRight = 2 };

/// The key bound to `c` by the table's input settings (the usual keys without them).
inline pl::input::Key keyOf(const Manager_Input_Setting* bindings, Control c) {
  using pl::input::Key;
  if (!bindings) return c == kPlunger ? Key::Return : c == kLeft ? Key::LeftShift : Key::RightShift;
  return pl::input::keyFromName(c == kPlunger ? bindings->Plunger : c == kLeft ? bindings->Flipper_Left : bindings->Flipper_Right);
}

/// Along the bat from its pivot (its own frame runs along +x), a ball up to here is in reach.
constexpr float kReach = 0.78f;

/// The learned place (of `bins`) that a ball `along` the bat is in.
inline int shotBin(float along, int bins) {
  const int b = static_cast<int>(along / kReach * static_cast<float>(bins));
  return b < 0 ? 0 : b >= bins ? bins - 1 : b;
}

/// The middle of learned place `bin`, along the bat.
inline float shotPlace(int bin, int bins) { return kReach * (static_cast<float>(bin) + 0.5f) / static_cast<float>(bins); }

}  // namespace pinlight
