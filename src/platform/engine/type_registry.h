#pragma once
// The component type registry: each component type declares its scene
// fields and its messages once, by identifier, in its own .cpp file:
//
//   PL_REGISTER_COMPONENT(Flippers) {
//     PL_FIELD(Force);
//     PL_MESSAGE(F_Activate);
//   }

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/message.h"

namespace pl::engine {

class Component;

/// Runs a message on a component with the sent argument.
using MessageFn = void (*)(Component& receiver, const MessageArg& arg);

/// Which lifecycle hooks a type really overrides; learned on the first call
/// of a default hook so the frame loop stops calling empty ones.
struct HookMask {
  bool step = true;
  bool frame = true;
  bool lateFrame = true;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// Everything the engine knows about one component type.
class TypeInfo {
 public:
  /// Scene name of the type ("" for unregistered types made only from code).
  std::string_view name() const { return name_; }
  /// The registered base type whose fields and messages this type inherits.
  const TypeInfo* base() const { return base_; }
  /// Field by scene name, searching base types too; null when unknown.
  const FieldInfo* findField(std::string_view field) const;
  /// The registered field `field` of `owner` (a component of this type) when it
  /// exists and has type V; null otherwise. For code that knows a type only by its name.
  template <class V>
  const V* fieldValue(const Component& owner, std::string_view field) const {
    const FieldInfo* f = findField(field);
    if (!f || *f->type != typeid(V)) return nullptr;
    return static_cast<const V*>(f->address(&owner));
  }
  /// Message handler by name, searching base types too; null when unknown.
  MessageFn findMessage(std::string_view message) const;
  /// Every field name of the type and its bases (for error messages).
  std::string fieldNames() const;
  /// A new default-constructed component; null for abstract types.
  std::unique_ptr<Component> create() const;
  /// Hooks this type overrides (mutable: learned at run time).
  HookMask& hooks() const { return hooks_; }

 private:
  template <class T> friend const TypeInfo& typeInfoOf();
  template <class T> friend class TypeBuilder;
  template <class T> friend struct TypeRegistration;
  std::string name_;
  const TypeInfo* base_ = nullptr;
  std::vector<FieldInfo> fields_;
  std::unordered_map<std::string, MessageFn, StringHash, std::equal_to<>> messages_;
  std::unique_ptr<Component> (*factory_)() = nullptr;
  mutable HookMask hooks_;
};

/// The TypeInfo of T (one per type, created on first use).
template <class T>
const TypeInfo& typeInfoOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    return t;
  }();
  return info;
}

/// All registered component types by scene name.
class TypeRegistry {
 public:
  /// The process-wide registry (filled by static registrations before main).
  static TypeRegistry& global();
  /// Type by scene name; null when unknown.
  const TypeInfo* find(std::string_view name) const;
  /// Adds a type; a second type with the same name is a programming error.
  void add(const TypeInfo& type);
  /// Registered names, sorted (for error messages and tools).
  std::vector<std::string_view> names() const;

 private:
  std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> types_;
};

namespace detail {
template <class F> struct MemberFn;
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
  using Class = C;
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class P>
P messageValue(const MessageArg& a) {
  if constexpr (std::is_same_v<P, int>) return a.asInt();
  else if constexpr (std::is_same_v<P, float>) return a.asFloat();
  else if constexpr (std::is_same_v<P, bool>) return a.asInt() != 0;
  else if constexpr (std::is_same_v<P, std::string>) return std::string(a.asString());
  else if constexpr (std::is_same_v<P, std::string_view>) return a.asString();
  else if constexpr (std::is_same_v<P, Object*>) return a.asObject();
  else if constexpr (std::is_same_v<P, Ref<Object>>) return Ref<Object>(a.asObject());
  else static_assert(sizeof(P) == 0, "message arguments are int, float, bool, string or Object*");
}

template <auto M>
void messageThunk(Component& c, const MessageArg& a) {
  using Traits = MemberFn<decltype(M)>;
  auto& self = static_cast<typename Traits::Class&>(c);
  constexpr std::size_t arity = std::tuple_size_v<typename Traits::Args>;
  static_assert(arity <= 1, "a message takes zero or one argument");
  if constexpr (arity == 0) (self.*M)();
  else (self.*M)(messageValue<std::tuple_element_t<0, typename Traits::Args>>(a));
}
}  // namespace detail

/// Collects fields, messages and the base type of a component type.
template <class T>
class TypeBuilder : public FieldBuilder<T> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldBuilder<T>(info.fields_), info_(info) {}
  /// Declares member function M as the handler of message `name` (use PL_MESSAGE).
  template <auto M>
  void message(const char* name) {
    info_.messages_[name] = &detail::messageThunk<M>;
  }
  /// Inherits the fields and messages of a registered base type.
  template <class B>
  void base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base_ = &typeInfoOf<B>();
  }

 private:
  TypeInfo& info_;
};

/// Static registration object made by PL_REGISTER_COMPONENT.
template <class T>
struct TypeRegistration {
  TypeRegistration(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto& info = const_cast<TypeInfo&>(typeInfoOf<T>());
    TypeBuilder<T> b(info);
    describe(b);
    info.name_ = name;
    TypeRegistry::global().add(info);
  }
};

template <class C>
std::string_view componentTypeName() {
  std::string_view n = typeInfoOf<C>().name();
  return n.empty() ? std::string_view("required") : n;
}

}  // namespace pl::engine

/// Registers a component type under its own identifier; the body lists its
/// fields and messages. Use inside the type's namespace, in its .cpp file.
#define PL_REGISTER_COMPONENT(Type)                                                                \
  static void plDescribe_##Type(::pl::engine::TypeBuilder<Type>& b);                              \
  [[maybe_unused]] static const ::pl::engine::TypeRegistration<Type> plRegistration_##Type(#Type, \
                                                                                  &plDescribe_##Type); \
  static void plDescribe_##Type([[maybe_unused]] ::pl::engine::TypeBuilder<Type>& b)
/// Declares a message handled by the member function of the same name.
#define PL_MESSAGE(fn) b.template message<&std::remove_reference_t<decltype(b)>::Type::fn>(#fn)
/// Inherits fields and messages from a registered base component type.
#define PL_BASE(BaseType) b.template base<BaseType>()
