#pragma once
// Small helpers shared by the game's scene checks.

#include <string_view>

#include "platform/engine/object.h"

namespace pl::game {

/// True when `o` carries a component registered as `typeName` (or derived from one).
inline bool carriesType(const engine::Object& o, std::string_view typeName) {
  for (const auto& c : o.components())
    for (const engine::TypeInfo* t = &c->type(); t; t = t->base())
      if (t->name() == typeName) return true;
  return false;
}

}  // namespace pl::game
