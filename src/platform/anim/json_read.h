#pragma once
// Shared by the clip, controller and particle readers: JSON values with the
// path they were found at, and one fault type that carries "where: what".

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pl::anim::detail {

/// A fault in an animation file: the JSON path and what was expected there.
struct FileFault : std::runtime_error {
  FileFault(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

/// A JSON value and its path ("/states/2/speed").
struct Node {
  const nlohmann::json& j;
  std::string at;

  [[noreturn]] void fail(const std::string& expected) const { throw FileFault(at.empty() ? "/" : at, expected); }
  Node operator[](std::string_view key) const {
    static const nlohmann::json kNull;
    auto it = j.find(key);
    return {it == j.end() ? kNull : *it, at + "/" + std::string(key)};
  }
  Node operator[](std::size_t i) const { return {j[i], at + "/" + std::to_string(i)}; }
  bool has(std::string_view key) const { return j.is_object() && j.contains(key); }
  bool missing() const { return j.is_null(); }
  std::size_t size() const { return j.size(); }

  const Node& object() const {
    if (!j.is_object()) fail("an object { ... }");
    return *this;
  }
  const Node& array() const {
    if (!j.is_array()) fail("a list [ ... ]");
    return *this;
  }
  std::string string() const {
    if (!j.is_string()) fail("a string");
    return j.get<std::string>();
  }
  std::string string(const std::string& fallback) const { return missing() ? fallback : string(); }
  float number() const {
    if (!j.is_number()) fail("a number");
    double v = j.get<double>();
    if (!(v > -1e30 && v < 1e30)) fail("a finite number");
    return static_cast<float>(v);
  }
  float number(float fallback) const { return missing() ? fallback : number(); }
  int integer() const {
    if (!j.is_number_integer()) fail("a whole number");
    if (j.is_number_unsigned() && j.get<unsigned long long>() > 2147483647ULL) fail("a whole number of at most 2147483647");
    auto v = j.get<long long>();
    if (v < -2147483647LL || v > 2147483647LL) fail("a whole number of at most 2147483647");
    return static_cast<int>(v);
  }
  int integer(int fallback) const { return missing() ? fallback : integer(); }
  bool boolean() const {
    if (!j.is_boolean()) fail("true or false");
    return j.get<bool>();
  }
  bool boolean(bool fallback) const { return missing() ? fallback : boolean(); }
  /// Fails on any member not in `known` (a misspelt key is a fault, not a silent default).
  void onlyKeys(std::initializer_list<std::string_view> known) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (auto k : known) ok = ok || k == it.key();
      if (!ok) {
        std::string list;
        for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        throw FileFault(at + "/" + it.key(), "an unknown key; expected one of: " + list);
      }
    }
  }
};

/// Parses text as JSON; throws FileFault with the parser's position on a syntax error.
inline nlohmann::json parseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // syntax errors and number overflow
    throw FileFault("/", std::string("not valid JSON (") + e.what() + ")");
  }
}

/// Reads a colour: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA" into out[0..4).
void readColor(const Node& n, float* out);

}  // namespace pl::anim::detail
