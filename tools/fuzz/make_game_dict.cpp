// Writes the libFuzzer dictionary of the game scene target: JSON tokens and
// every registered component type and field name, as scene files spell them.
//   make_game_dict > game.dict

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/engine/type_registry.h"

int main() {
  std::printf("# Scene JSON: tokens, sections, object keys, then components and their fields.\n");
  for (const char* t : {"{", "}", "[", "]", ":", ",", "\"", "null", "true", "false", "-1", "0", "1e38", "1e-7"})
    std::printf("\"%s\"\n", std::string(t) == "\"" ? "\\\"" : t);
  for (const char* k : {"settings", "physics", "render", "templates", "objects", "name", "tag", "layer", "active",
                        "position", "rotation", "scale", "components", "children", "template", "type", "gravity"})
    std::printf("\"\\\"%s\\\"\"\n", k);
  const auto& registry = pl::engine::TypeRegistry::global();
  for (std::string_view name : registry.names()) {
    std::printf("\"\\\"%.*s\\\"\"\n", static_cast<int>(name.size()), name.data());
    const pl::engine::TypeInfo* t = registry.find(name);
    if (!t) continue;
    // fieldNames() lists them as "a, b, c".
    std::stringstream fields(t->fieldNames());
    std::string field;
    while (std::getline(fields, field, ',')) {
      while (!field.empty() && field.front() == ' ') field.erase(0, 1);
      if (!field.empty() && field != "none") std::printf("\"\\\"%s\\\"\"\n", field.c_str());
    }
  }
  return 0;
}
