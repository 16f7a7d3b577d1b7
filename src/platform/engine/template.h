#pragma once
// A template of a loaded scene file (engine internals; components see TemplateRef).

#include <memory>
#include <string>

#include "platform/engine/fields.h"
#include "platform/engine/math.h"

namespace pl::engine {

class Scene;
class Object;

class Template {
 public:
  std::string name;
  std::string file;                     ///< scene file it came from
  const void* json = nullptr;           ///< its object tree (nlohmann::json*)
  std::shared_ptr<const void> document; ///< keeps the parsed file alive
};

/// Builds a copy of `tmpl` under `parent`; creation callbacks run before it
/// returns. Faults are logged and give null.
Object* instantiateTemplate(Scene& scene, TemplateRef tmpl, Object* parent, const Vec3* position, const Quat* rotation);

}  // namespace pl::engine
