/*
 * Finds component types by name, and their fields and message handlers by walking from a type up
 * its base_ chain. The registry holds plain pointers to TypeInfo objects that live as function
 * statics in typeInfoOf.
 */
#include "platform/engine/type_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/component.h"

namespace pl::engine {

const FieldInfo* TypeInfo::findField(std::string_view field) const {
  // The most derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == field) return &f;
  return nullptr;
}

MessageFn TypeInfo::findMessage(std::string_view message) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    if (t->messages_.empty()) continue;
    if (auto it = t->messages_.find(message); it != t->messages_.end()) return it->second;
  }
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::create() const { return factory_ ? factory_() : nullptr; }

std::string TypeInfo::fieldNames() const {
  std::string out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_) {
      if (!out.empty()) out += ", ";
      out += f.name;
    }
  return out.empty() ? "none" : out;
}

TypeRegistry& TypeRegistry::global() {
  // Built on first use, so static registrations in any source file can run before this one's.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

void TypeRegistry::add(const TypeInfo& type) {
  // Adding the same TypeInfo again is harmless; only a different type under a taken name aborts.
  auto [it, inserted] = types_.emplace(std::string(type.name()), &type);
  if (!inserted && it->second != &type) {
    std::fprintf(stderr, "two component types are registered as %s\n", std::string(type.name()).c_str());
    std::abort();
  }
}

std::vector<std::string_view> TypeRegistry::names() const {
  std::vector<std::string_view> out;
  // The views point into the map's own keys, so they stay valid while the entries exist.
  for (const auto& [n, t] : types_) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace pl::engine
