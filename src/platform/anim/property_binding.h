#pragma once
// Animatable component properties. A module registers a binding for each
// property its components expose to clips ("MeshRenderer" "_EmissionColor");
// a clip's property track names the component type and the property.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace pl::anim {

/// Sets one property of a component from 1..4 floats.
class PropertyBinding {
 public:
  using Apply = std::function<void(engine::Component&, const float* values)>;
  /// `type` is the component's registered type; components of it or of a type derived from it are set.
  PropertyBinding(const engine::TypeInfo& type, std::string component, std::string property, int width, Apply apply)
      : type_(&type), component_(std::move(component)), property_(std::move(property)), width_(width),
        apply_(std::move(apply)) {}

  /// Registered component type name.
  const std::string& component() const { return component_; }
  const std::string& property() const { return property_; }
  /// Floats per value: 1 (a number), 3 (a vector), 4 (a colour).
  int width() const { return width_; }
  /// Applies to the first component of the type on `o`; false when it has none.
  bool apply(engine::Object& o, const float* values) const;

 private:
  const engine::TypeInfo* type_;
  std::string component_;
  std::string property_;
  int width_;
  Apply apply_;
};

/// Every registered binding by (component type, property).
class PropertyBindings {
 public:
  static PropertyBindings& global();
  /// Adds or replaces a binding.
  void add(PropertyBinding binding);
  /// The binding, null when none is registered.
  const PropertyBinding* find(std::string_view component, std::string_view property) const;
  /// "Type.property" of every binding, for error messages.
  std::string names() const;

 private:
  std::vector<std::unique_ptr<PropertyBinding>> bindings_;
};

/// Registers a binding of a component type C: `apply(C&, const float*)`.
template <class C, class F>
bool registerBinding(std::string component, std::string property, int width, F apply) {
  PropertyBindings::global().add(PropertyBinding(engine::typeInfoOf<C>(), std::move(component), std::move(property), width,
                                                 [apply](engine::Component& c, const float* v) { apply(static_cast<C&>(c), v); }));
  return true;
}

}  // namespace pl::anim

/// Registers an animatable property at start-up (in the module that owns C).
/// `C` is the component type, `name` the property, `width` 1, 3 or 4, then
/// the setter `void(C&, const float*)`.
#define PL_REGISTER_ANIM_PROPERTY(id, C, name, width, ...) \
  [[maybe_unused]] static const bool plAnimProperty_##id = ::pl::anim::registerBinding<C>(#C, name, width, __VA_ARGS__)
