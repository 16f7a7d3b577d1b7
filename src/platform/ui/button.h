#pragma once
// A pressable control: tints its graphic by state and, when clicked (pointer,
// "Submit" on the selected control, or click() from code), sends each of its
// click bindings — a named message with an optional argument — to the
// binding's target object.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace pl::ui {

/// The optional argument of a click binding: null, a whole number, a number or a string in the scene.
struct ClickArgument {
  enum class Kind { None, Int, Float, String };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  /// As a message argument (the string is borrowed from this object).
  engine::MessageArg arg() const;
};

/// One click binding: `target.send(message, argument)`.
struct ClickBinding {
  engine::Ref<engine::Object> target;  ///< receiver (path or unique name)
  std::string message;                 ///< message name
  ClickArgument argument;              ///< null, int, float or string
};

PL_DESCRIBE_STRUCT(ClickBinding) {
  PL_FIELD(target);
  PL_FIELD(message);
  PL_FIELD(argument);
}

/// The state that picks a button's tint.
enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

/// Scene type "Button".
class Button final : public engine::Component {
 public:
  // Scene fields.
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};  ///< pointer over it
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};      ///< held down
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};     ///< the selected control
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< not interactable
  /// Object whose Image is tinted; none = this object.
  engine::Ref<engine::Object> targetGraphic;
  /// Sent in order on every click.
  std::vector<ClickBinding> onClick;

  /// Clicks: runs the bindings and listeners when interactable and active (the group's flag counts too).
  void click();
  /// A listener run after the bindings on every click (code-side wiring).
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  void setInteractable(bool on) { interactable = on; }
  /// Interactable itself and inside interactable panel groups.
  bool isInteractable() const;

  /// The state at the last interface update.
  ButtonState state() const { return state_; }
  /// The tint of a state.
  Color tintFor(ButtonState s) const;
  /// Clicks so far (tests, diagnostics).
  int clickCount() const { return clicks_; }

  /// Set by the interface update.
  void setState(ButtonState s) { state_ = s; }

 private:
  std::vector<std::function<void()>> listeners_;
  ButtonState state_ = ButtonState::Normal;
  int clicks_ = 0;
};

/// Interactable flag of every panel group from `o` up to the root.
bool groupsInteractable(const engine::Object& o);

}  // namespace pl::ui

namespace pl::engine {
/// A click argument is null, a whole number, a number or a string.
template <>
struct FieldCodec<ui::ClickArgument> {
  static void read(ui::ClickArgument& out, const DataNode& n, LoadContext& ctx);
};
}  // namespace pl::engine
