#pragma once
// A read-only view of one value in a scene file, with its JSON path for
// error messages. Keeps the JSON library out of every header but the loader's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pl::engine {

/// One JSON value of a loaded document; cheap to copy, valid while the
/// document and the parent node it was reached from are alive.
class DataNode {
 public:
  /// Wraps a document root (an nlohmann::json*, as void* to keep it out of headers).
  static DataNode root(const void* json) { return DataNode(json, nullptr, {}, 0); }
  /// A null value with no document (what a missing section reads as).
  static DataNode none();

  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  /// Whole number (also 3.0): what an int field accepts.
  bool isInteger() const;
  bool isString() const;
  bool isArray() const;
  bool isObject() const;
  /// Short name of the value's JSON type, for error messages.
  const char* typeName() const;

  bool asBool() const;
  double asNumber() const;
  std::int64_t asInteger() const;
  std::string_view asString() const;

  /// Element count of an array or member count of an object.
  std::size_t size() const;
  /// Array element `i` (caller checks the bounds with size()).
  DataNode at(std::size_t i) const;
  /// True when an object has the member.
  bool has(std::string_view key) const;
  /// Object member; a missing member gives a null node.
  DataNode member(std::string_view key) const;
  /// Name of the i-th member of an object.
  std::string_view memberName(std::size_t i) const;
  /// Value of the i-th member of an object.
  DataNode memberAt(std::size_t i) const;

  /// JSON path from the document root, e.g. "/objects/3/components/0/Force".
  std::string path() const;
  /// The underlying nlohmann::json* (for the loader only).
  const void* raw() const { return json_; }

 private:
  DataNode(const void* json, const DataNode* parent, std::string_view key, std::size_t index)
      : json_(json), parent_(parent), key_(key), index_(index) {}
  const void* json_;
  const DataNode* parent_;
  std::string_view key_;  // empty for array elements
  std::size_t index_;
};

}  // namespace pl::engine
