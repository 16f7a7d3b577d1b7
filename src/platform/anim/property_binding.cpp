/*
 * Connects component type and property names to setter functions, so that a clip can drive a
 * component it knows by name. Setters are added to one global list, looked up with find(), and run
 * by apply() on an object's matching component.
 */
#include "platform/anim/property_binding.h"

namespace pl::anim {

namespace {
bool isOfType(const engine::TypeInfo* t, const engine::TypeInfo* wanted) {
  for (; t; t = t->base())
    if (t == wanted) return true;
  return false;
}
}  // namespace

bool PropertyBinding::apply(engine::Object& o, const float* values) const {
  for (const auto& c : o.components()) {
    // The first live match takes the values and ends the search. values must hold as many floats
    // as the setter reads; nothing here checks it.
    if (c->destroyed() || !isOfType(&c->type(), type_)) continue;
    apply_(*c, values);
    return true;
  }
  return false;
}

PropertyBindings& PropertyBindings::global() {
  // Built on first use, so registrations from static initialisers work in whatever order modules
  // start.
  static PropertyBindings bindings;
  return bindings;
}

void PropertyBindings::add(PropertyBinding binding) {
  for (auto& b : bindings_) {
    // Overwriting in place keeps pointers from find() valid, and they see the new setter.
    if (b->component() == binding.component() && b->property() == binding.property()) {
      *b = std::move(binding);
      return;
    }
  }
  bindings_.push_back(std::make_unique<PropertyBinding>(std::move(binding)));
}

const PropertyBinding* PropertyBindings::find(std::string_view component, std::string_view property) const {
  for (const auto& b : bindings_)
    if (b->component() == component && b->property() == property) return b.get();
  return nullptr;
}

std::string PropertyBindings::names() const {
  std::string out;
  for (const auto& b : bindings_) {
    if (!out.empty()) out += ", ";
    out += b->component() + "." + b->property();
  }
  return out.empty() ? std::string("none") : out;
}

}  // namespace pl::anim
