#pragma once
// The one optional argument of a named message.

#include <string>
#include <string_view>

namespace pl::engine {

class Object;

/// Zero or one argument of a message: int, float, string or object. Strings
/// are views: the sender's text lives until the synchronous send returns.
class MessageArg {
 public:
  enum class Kind { None, Int, Float, String, Object };
  MessageArg() = default;
  MessageArg(int v) : kind_(Kind::Int), i_(v) {}
  MessageArg(float v) : kind_(Kind::Float), f_(v) {}
  MessageArg(std::string_view v) : kind_(Kind::String), s_(v) {}
  MessageArg(const char* v) : kind_(Kind::String), s_(v) {}
  MessageArg(const std::string& v) : kind_(Kind::String), s_(v) {}
  MessageArg(Object* v) : kind_(Kind::Object), o_(v) {}
  MessageArg(Object& v) : kind_(Kind::Object), o_(&v) {}

  /// Which argument, if any, was sent.
  Kind kind() const { return kind_; }
  int asInt() const { return kind_ == Kind::Int ? i_ : 0; }
  /// Ints widen to floats; anything else reads 0.
  float asFloat() const { return kind_ == Kind::Float ? f_ : (kind_ == Kind::Int ? static_cast<float>(i_) : 0.0f); }
  std::string_view asString() const { return kind_ == Kind::String ? s_ : std::string_view{}; }
  Object* asObject() const { return kind_ == Kind::Object ? o_ : nullptr; }

 private:
  Kind kind_ = Kind::None;
  int i_ = 0;
  float f_ = 0;
  std::string_view s_;
  Object* o_ = nullptr;
};

}  // namespace pl::engine
