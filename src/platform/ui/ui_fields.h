#pragma once
// Scene-file spellings of the interface's enums: a name ("middleCenter",
// "dotMatrix") or its number; anything else is a load fault listing both.

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/engine/fields.h"

namespace pl::ui {

/// Reads an enum written as one of `names` or as the index of a name.
template <class E>
void readUiEnum(E& out, const engine::DataNode& n, engine::LoadContext& ctx,
                std::initializer_list<std::pair<const char*, E>> names) {
  if (n.isString()) {
    for (const auto& [name, value] : names)
      if (n.asString() == name) {
        out = value;
        return;
      }
  } else if (n.isInteger()) {
    for (const auto& entry : names)
      if (n.asInteger() == static_cast<std::int64_t>(entry.second)) {
        out = entry.second;
        return;
      }
  }
  std::string expected = "one of";
  int i = 0;
  for (const auto& entry : names) expected += std::string(" \"") + entry.first + "\" (" + std::to_string(i++) + ")";
  ctx.fault(n, expected);
}

}  // namespace pl::ui
