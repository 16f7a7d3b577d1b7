#pragma once
// Virtual buttons and axes: named entries over keys, controller buttons and
// controller axes, read from a JSON input map (assets/input.json).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

namespace pl::input {

/// A controller axis feeding an entry; `invert` flips its sign ("-lefty" in the file).
struct AxisBinding {
  PadAxis axis = PadAxis::LeftX;
  bool invert = false;
};

/// One named virtual button / axis.
struct InputEntry {
  std::string name;
  std::vector<Key> keys;                 ///< Held: button pressed, axis +1.
  std::vector<Key> negativeKeys;         ///< Held: button pressed, axis -1.
  std::vector<PadButton> buttons;        ///< Held: button pressed, axis +1.
  std::vector<PadButton> negativeButtons;///< Held: button pressed, axis -1.
  std::vector<AxisBinding> axes;         ///< Raw value after the dead zone.
  float deadZone = 0.19f;                ///< |axis| below this reads 0.
  float pressPoint = 0.5f;               ///< |axis| at or above this presses the button.
};

/// A keyboard key that controller controls also hold, so that tables bound to
/// key names play with a controller ("controllerKeys" in the file).
struct ControllerKey {
  Key key = Key::None;
  std::vector<PadButton> buttons;   ///< Any of these held holds the key.
  std::vector<AxisBinding> axes;    ///< Past the press point in their direction ("-lefty": up) holds the key.
  float pressPoint = 0.5f;          ///< Axis value at or past which the key is held.
};

/// The parsed input map; entries sorted by name.
class InputMap {
 public:
  /// Parses the JSON text of an input map. On a fault returns nothing and sets `error`
  /// to a message naming `fileName`, the entry and the fix.
  static std::optional<InputMap> parse(std::string_view json, const std::string& fileName, std::string& error);
  /// Builds a map from entries (tests, built-in defaults); later duplicates replace earlier ones.
  /// Controller keys naming the same key are merged into one.
  static InputMap fromEntries(std::vector<InputEntry> entries, std::vector<ControllerKey> controllerKeys = {});

  /// The entry of a name (exact, case-sensitive), null when there is none.
  const InputEntry* find(std::string_view name) const;
  /// Index of an entry, -1 when there is none.
  int indexOf(std::string_view name) const;
  /// All entries, sorted by name.
  const std::vector<InputEntry>& entries() const { return entries_; }
  /// Keys that controller controls hold, one per key.
  const std::vector<ControllerKey>& controllerKeys() const { return controllerKeys_; }

 private:
  std::vector<InputEntry> entries_;
  std::vector<ControllerKey> controllerKeys_;
};

}  // namespace pl::input
