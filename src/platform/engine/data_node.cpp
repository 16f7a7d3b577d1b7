/*
 * Reads JSON values through small nodes that hold a pointer to the value and a link to the parent
 * node. Accessors answer a wrong type with false, zero or empty text, and a missing member becomes
 * a null node that still knows its path. Building a path follows the parent links, so parent nodes
 * must stay alive and in place.
 */
#include "platform/engine/data_node.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>

namespace pl::engine {
namespace {
const nlohmann::json& J(const void* p) { return *static_cast<const nlohmann::json*>(p); }
const nlohmann::json kNull;
}  // namespace

DataNode DataNode::none() { return root(&kNull); }

bool DataNode::isNull() const { return J(json_).is_null(); }
bool DataNode::isBool() const { return J(json_).is_boolean(); }
bool DataNode::isNumber() const { return J(json_).is_number(); }
bool DataNode::isInteger() const {
  const auto& j = J(json_);
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  double d = j.get<double>();
  // 3.0 passes and 3.5 does not. The bound lies just under 2^53, where a double still holds every
  // whole number exactly and the cast in asInteger cannot overflow.
  return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15;
}
bool DataNode::isString() const { return J(json_).is_string(); }
bool DataNode::isArray() const { return J(json_).is_array(); }
bool DataNode::isObject() const { return J(json_).is_object(); }
const char* DataNode::typeName() const { return J(json_).type_name(); }
bool DataNode::asBool() const { return isBool() && J(json_).get<bool>(); }
double DataNode::asNumber() const { return isNumber() ? J(json_).get<double>() : 0.0; }
std::int64_t DataNode::asInteger() const {
  const auto& j = J(json_);
  // The library also counts unsigned values as integers, so they are tested first; above INT64_MAX
  // they clamp instead of turning negative.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (isInteger()) return static_cast<std::int64_t>(j.get<double>());
  return 0;
}
std::string_view DataNode::asString() const {
  return isString() ? std::string_view(J(json_).get_ref<const std::string&>()) : std::string_view{};
}
std::size_t DataNode::size() const {
  const auto& j = J(json_);
  return (j.is_array() || j.is_object()) ? j.size() : 0;
}
// The array operator does no bounds check here, so i must be below size().
DataNode DataNode::at(std::size_t i) const { return DataNode(&J(json_)[i], this, {}, i); }
bool DataNode::has(std::string_view key) const {
  const auto& j = J(json_);
  return j.is_object() && j.find(key) != j.end();
}
DataNode DataNode::member(std::string_view key) const {
  const auto& j = J(json_);
  if (j.is_object()) {
    auto it = j.find(key);
    if (it != j.end()) return DataNode(&*it, this, it.key(), 0);
  }
  // This node views the caller's key text, which must outlive it; a found member views the
  // document's own key.
  return DataNode(&kNull, this, key, 0);
}
std::string_view DataNode::memberName(std::size_t i) const {
  auto it = J(json_).begin();
  // Object iterators step one member at a time, so the cost grows with i, which must be below
  // size().
  std::advance(it, static_cast<std::ptrdiff_t>(i));
  return it.key();
}
DataNode DataNode::memberAt(std::size_t i) const {
  auto it = J(json_).begin();
  std::advance(it, static_cast<std::ptrdiff_t>(i));
  return DataNode(&*it, this, it.key(), 0);
}
std::string DataNode::path() const {
  if (!parent_) return "";
  std::string p = parent_->path();
  p += '/';
  // The parent test lets an empty member name count as a name, not as index 0. Key a/b under the
  // root gives /a~1b; the second element of objects gives /objects/1.
  if (!key_.empty() || parent_->isObject()) {
    // JSON pointer escaping: ~ → ~0, / → ~1.
    for (char c : key_) {
      if (c == '~') p += "~0";
      else if (c == '/') p += "~1";
      else p += c;
    }
  } else {
    p += std::to_string(index_);
  }
  return p;
}

}  // namespace pl::engine
