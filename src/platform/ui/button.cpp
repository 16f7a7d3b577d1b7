/*
 * Implements the button's click path and its choice of tint. A click that passes the active and
 * interactable checks sends each binding's message to its target, then runs the code listeners.
 * Binding arguments come from the scene through the FieldCodec at the end, which sets the kind
 * that arg() later switches on.
 */
#include "platform/ui/button.h"

#include "platform/engine/log.h"
#include "platform/ui/panel_group.h"

namespace pl::ui {

PL_REGISTER_COMPONENT(Button) {
  PL_FIELD(interactable);
  PL_FIELD(normalColor);
  PL_FIELD(highlightedColor);
  PL_FIELD(pressedColor);
  PL_FIELD(selectedColor);
  PL_FIELD(disabledColor);
  PL_FIELD(targetGraphic);
  PL_FIELD(onClick);
  PL_MESSAGE(click);
}

engine::MessageArg ClickArgument::arg() const {
  switch (kind) {
    case Kind::Int: return engine::MessageArg(intValue);
    case Kind::Float: return engine::MessageArg(floatValue);
    // Borrows stringValue, so this object must outlive the use of the returned argument.
    case Kind::String: return engine::MessageArg(std::string_view(stringValue));
    case Kind::None: break;
  }
  return {};
}

bool groupsInteractable(const engine::Object& o) {
  // The walk starts at the object itself, so a group on the button's own object counts too.
  for (const engine::Object* p = &o; p; p = p->parent())
    if (const auto* g = p->getComponent<PanelGroup>(); g && !g->interactable) return false;
  return true;
}

bool Button::isInteractable() const { return interactable && groupsInteractable(object()); }

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  ++clicks_;
  // Copied first: a handler may change this button's bindings or destroy it.
  const std::vector<ClickBinding> bindings = onClick;
  // With this snapshot, listeners added or cleared by a handler take effect from the next click.
  auto listeners = listeners_;
  for (const ClickBinding& b : bindings) {
    engine::Object* target = b.target.get();
    if (!target) {
      log::warn("ui: button ", object().path(), ": a click binding has no target (or it was destroyed); set its "
                "\"target\" to an object path");
      continue;
    }
    if (b.message.empty()) continue;
    // The argument may borrow its string from b, which lives in the local copy and so outlasts the
    // send.
    target->send(b.message, b.argument.arg());
  }
  for (auto& fn : listeners) fn();
}

Color Button::tintFor(ButtonState s) const {
  switch (s) {
    case ButtonState::Highlighted: return highlightedColor;
    case ButtonState::Pressed: return pressedColor;
    case ButtonState::Selected: return selectedColor;
    case ButtonState::Disabled: return disabledColor;
    case ButtonState::Normal: break;
  }
  return normalColor;
}

}  // namespace pl::ui

namespace pl::engine {

void FieldCodec<ui::ClickArgument>::read(ui::ClickArgument& out, const DataNode& n, LoadContext& ctx) {
  // Reset first, so a null or a faulted node leaves the kind at None.
  out = {};
  if (n.isNull()) return;
  // 3 becomes an Int here, while 3.5 goes on to the Float branch.
  if (n.isInteger()) {
    int v = 0;
    FieldCodec<int>::read(v, n, ctx);
    out.kind = ui::ClickArgument::Kind::Int;
    out.intValue = v;
  } else if (n.isNumber()) {
    out.kind = ui::ClickArgument::Kind::Float;
    out.floatValue = static_cast<float>(n.asNumber());
  } else if (n.isString()) {
    out.kind = ui::ClickArgument::Kind::String;
    out.stringValue = std::string(n.asString());
  } else {
    ctx.fault(n, "a message argument: null, a whole number, a number or a string");
  }
}

}  // namespace pl::engine
