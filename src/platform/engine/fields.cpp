/*
 * Turns scene data nodes into numbers, colours, references and structs. Bad input is reported
 * through the LoadContext and the readers then return normally, so a struct goes on to its next
 * member and the target keeps the value it had.
 */
#include "platform/engine/fields.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/object.h"
#include "platform/engine/template.h"

namespace pl::engine {

const std::string& TemplateRef::name() const {
  // The name is returned by reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  return tmpl ? tmpl->name : none;
}

bool checkFloat(const DataNode& n, LoadContext& ctx) {
  if (!n.isNumber()) {
    ctx.fault(n, "a number");
    return false;
  }
  if (std::fabs(n.asNumber()) > static_cast<double>(std::numeric_limits<float>::max())) {
    ctx.fault(n, "a number within the float range (about ±3.4e38)");
    return false;
  }
  return true;
}

bool readNumbers(const DataNode& n, LoadContext& ctx, float* out, std::size_t count, const char* expected) {
  if (!n.isArray() || n.size() != count) {
    ctx.fault(n, expected);
    return false;
  }
  // Checks all elements before writing one: [1, 2, "x"] leaves `out` untouched.
  for (std::size_t i = 0; i < count; ++i)
    if (!checkFloat(n.at(i), ctx)) return false;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(n.at(i).asNumber());
  return true;
}

void readColor(Color& out, const DataNode& n, LoadContext& ctx) {
  constexpr const char* kExpected = "a colour [r, g, b] or [r, g, b, a] (0..1) or \"#RRGGBB\" / \"#RRGGBBAA\"";
  if (n.isString()) {
    if (!parseHexColor(n.asString(), out)) ctx.fault(n, kExpected);
    return;
  }
  if (n.isArray() && (n.size() == 3 || n.size() == 4)) {
    // Alpha starts at 1, so [r, g, b] gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (readNumbers(n, ctx, c, n.size(), kExpected)) out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.fault(n, kExpected);
}

void readObjectRef(Ref<Object>& out, const DataNode& n, LoadContext& ctx) {
  if (n.isNull()) { out.reset(); return; }
  if (!n.isString() || n.asString().empty()) return ctx.fault(n, "an object path or name (string) or null");
  // The callback writes through this address later, so the field must not move before references
  // are resolved.
  Ref<Object>* target = &out;
  ctx.deferReference(n, std::string(n.asString()), [target](Object* o) -> std::string {
    *target = o;
    return {};
  });
}

void readStruct(void* owner, const std::vector<FieldInfo>& fields, const char* typeName, const DataNode& n,
                LoadContext& ctx) {
  if (!n.isObject()) return ctx.fault(n, std::string("an object {field: value}") + (*typeName ? " for " : "") + typeName);
  for (std::size_t i = 0; i < n.size(); ++i) {
    std::string_view key = n.memberName(i);
    // Notes in the scene are skipped, so a field named "comment" could not be read here.
    if (key == "comment") continue;
    const FieldInfo* found = nullptr;
    for (const auto& f : fields)
      if (f.name == key) { found = &f; break; }
    if (!found) {
      std::string names;
      for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
      // Reports the unknown key and carries on, so one pass can find several misspelt names.
      ctx.fault(n.memberAt(i), "one of the fields " + names);
      continue;
    }
    found->read(owner, n.memberAt(i), ctx);
  }
}

}  // namespace pl::engine
