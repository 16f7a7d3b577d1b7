#pragma once
// How scene-file values become component fields. Each field type has a
// FieldCodec; the loader drives them through LoadContext, which collects
// faults, defers references until every object exists and loads assets.

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/data_node.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pl::engine {

class Object;
class Component;
class Template;

/// A loaded asset shared by everything that uses it (cached by path).
template <class T>
using Asset = std::shared_ptr<const T>;

/// A scene template that components copy at run time (Scene::instantiate).
struct TemplateRef {
  const Template* tmpl = nullptr;  ///< owned by the scene that loaded it
  explicit operator bool() const { return tmpl != nullptr; }
  /// The template's name in its scene file ("" for an empty reference).
  const std::string& name() const;
};

/// What the loader offers a field while it is read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Records a fault at `at`; `expected` says what should be there.
  virtual void fault(const DataNode& at, std::string expected) = 0;
  /// Resolves an object path or unique name once every object exists; `bind`
  /// stores the result and returns an error text, or "" when it fits.
  virtual void deferReference(const DataNode& at, std::string path, std::function<std::string(Object*)> bind) = 0;
  /// Loads (or reuses) the asset at `path` under assets/; null after a fault.
  virtual std::shared_ptr<const void> asset(const DataNode& at, std::string_view path, std::type_index type) = 0;
  /// The scene template called `name`; null after a fault.
  virtual const Template* findTemplate(const DataNode& at, std::string_view name) = 0;
};

/// Reads a field of type T; specialised below for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

/// Fields of a plain struct used inside component fields (lists of
/// settings rows): declared with PL_DESCRIBE_STRUCT.
template <class T>
class FieldBuilder;

struct FieldInfo {
  std::string name;
  void (*read)(void* owner, const DataNode& value, LoadContext& ctx);
  void (*copy)(const void* from, void* to);
  /// The field inside `owner`, for reading a field by name (TypeInfo::fieldValue).
  const void* (*address)(const void* owner);
  /// The field's type.
  const std::type_info* type;
};

// ---- codecs ----

template <>
struct FieldCodec<bool> {
  static void read(bool& out, const DataNode& n, LoadContext& ctx) {
    if (n.isBool()) out = n.asBool();
    else ctx.fault(n, "true or false");
  }
};

template <>
struct FieldCodec<int> {
  static void read(int& out, const DataNode& n, LoadContext& ctx) {
    if (!n.isInteger()) return ctx.fault(n, "a whole number");
    std::int64_t v = n.asInteger();
    if (v < INT_MIN || v > INT_MAX) return ctx.fault(n, "a whole number between -2147483648 and 2147483647");
    out = static_cast<int>(v);
  }
};

template <>
struct FieldCodec<std::int64_t> {
  static void read(std::int64_t& out, const DataNode& n, LoadContext& ctx) {
    if (n.isInteger()) out = n.asInteger();
    else ctx.fault(n, "a whole number");
  }
};

/// True when `n` is a number a float can hold; faults otherwise (past the
/// range a value would become infinity).
bool checkFloat(const DataNode& n, LoadContext& ctx);

template <>
struct FieldCodec<float> {
  static void read(float& out, const DataNode& n, LoadContext& ctx) {
    if (checkFloat(n, ctx)) out = static_cast<float>(n.asNumber());
  }
};

template <>
struct FieldCodec<double> {
  static void read(double& out, const DataNode& n, LoadContext& ctx) {
    if (n.isNumber()) out = n.asNumber();
    else ctx.fault(n, "a number");
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const DataNode& n, LoadContext& ctx) {
    if (n.isString()) out = std::string(n.asString());
    else ctx.fault(n, "a string");
  }
};

/// Reads `count` numbers from an array into `out`; faults otherwise.
bool readNumbers(const DataNode& n, LoadContext& ctx, float* out, std::size_t count, const char* expected);
/// Colour from [r, g, b] / [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
void readColor(Color& out, const DataNode& n, LoadContext& ctx);

/// Reads an enum written as one of `names` or as its number; anything else
/// is a fault that lists both. Codecs of enum fields call it.
template <class E>
void readNamedEnum(E& out, const DataNode& n, LoadContext& ctx,
                   std::initializer_list<std::pair<const char*, E>> names) {
  if (n.isString()) {
    for (const auto& [name, value] : names)
      if (n.asString() == name) {
        out = value;
        return;
      }
  } else if (n.isInteger()) {
    for (const auto& [name, value] : names)
      if (n.asInteger() == static_cast<std::int64_t>(value)) {
        out = value;
        return;
      }
  }
  std::string expected = "one of";
  for (const auto& [name, value] : names)
    expected += std::string(" \"") + name + "\" (" + std::to_string(static_cast<std::int64_t>(value)) + ")";
  ctx.fault(n, expected);
}

template <>
struct FieldCodec<Vec2> {
  static void read(Vec2& out, const DataNode& n, LoadContext& ctx) { readNumbers(n, ctx, &out.x, 2, "[x, y]"); }
};
template <>
struct FieldCodec<Vec3> {
  static void read(Vec3& out, const DataNode& n, LoadContext& ctx) { readNumbers(n, ctx, &out.x, 3, "[x, y, z]"); }
};
template <>
struct FieldCodec<Vec4> {
  static void read(Vec4& out, const DataNode& n, LoadContext& ctx) { readNumbers(n, ctx, &out.x, 4, "[x, y, z, w]"); }
};
template <>
struct FieldCodec<Color> {
  static void read(Color& out, const DataNode& n, LoadContext& ctx) { readColor(out, n, ctx); }
};
/// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static void read(Quat& out, const DataNode& n, LoadContext& ctx) {
    Vec3 e;
    if (readNumbers(n, ctx, &e.x, 3, "Euler angles in degrees [x, y, z]")) out = Quat::euler(e);
  }
};

/// Enums are stored as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& out, const DataNode& n, LoadContext& ctx) {
    int v = static_cast<int>(out);
    FieldCodec<int>::read(v, n, ctx);
    out = static_cast<E>(v);
  }
};

/// Object references: a path ("Table/Flippers/Left") or a unique name.
void readObjectRef(Ref<Object>& out, const DataNode& n, LoadContext& ctx);
/// Template references: a template name.
void readTemplateRef(TemplateRef& out, const DataNode& n, LoadContext& ctx);

template <>
struct FieldCodec<Ref<Object>> {
  static void read(Ref<Object>& out, const DataNode& n, LoadContext& ctx) { readObjectRef(out, n, ctx); }
};
template <>
struct FieldCodec<TemplateRef> {
  static void read(TemplateRef& out, const DataNode& n, LoadContext& ctx) { readTemplateRef(out, n, ctx); }
};

/// The component of type C on `o`, as a Ref (declared here, defined with Object).
template <class C>
Ref<C> componentRefOn(Object* o);
/// Name of a component type for messages.
template <class C>
std::string_view componentTypeName();

/// Component references name the object that carries the component.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void read(Ref<C>& out, const DataNode& n, LoadContext& ctx) {
    if (n.isNull()) { out.reset(); return; }
    if (!n.isString()) return ctx.fault(n, "an object path or name (string) or null");
    Ref<C>* target = &out;
    ctx.deferReference(n, std::string(n.asString()), [target](Object* o) -> std::string {
      *target = componentRefOn<C>(o);
      if (!*target) return "an object with a " + std::string(componentTypeName<C>()) + " component";
      return {};
    });
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
  static void read(std::shared_ptr<const T>& out, const DataNode& n, LoadContext& ctx) {
    if (n.isNull()) { out.reset(); return; }
    if (!n.isString()) return ctx.fault(n, "an asset path under assets/ (string) or null");
    out = std::static_pointer_cast<const T>(ctx.asset(n, n.asString(), std::type_index(typeid(T))));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const DataNode& n, LoadContext& ctx) {
    if (!n.isArray()) return ctx.fault(n, "a list [ ... ]");
    // Sized first: deferred references keep the element addresses.
    out.clear();
    out.resize(n.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldCodec<bool>::read(b, n.at(i), ctx);
        out[i] = b;
      } else {
        FieldCodec<T>::read(out[i], n.at(i), ctx);
      }
    }
  }
};

/// Reads a JSON object into a struct through its described fields.
void readStruct(void* owner, const std::vector<FieldInfo>& fields, const char* typeName, const DataNode& n,
                LoadContext& ctx);

template <class T>
const std::vector<FieldInfo>& structFields();

template <class T>
concept DescribedStruct = requires(FieldBuilder<T>& b) { plDescribeStruct(b); };

template <DescribedStruct T>
struct FieldCodec<T> {
  static void read(T& out, const DataNode& n, LoadContext& ctx) { readStruct(&out, structFields<T>(), "", n, ctx); }
};

/// Collects the fields of a component or struct type.
template <class T>
class FieldBuilder {
 public:
  using Type = T;
  explicit FieldBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  /// Declares member M under `name` (use PL_FIELD so the two cannot drift).
  template <auto M>
  void field(const char* name) {
    using Member = std::remove_reference_t<decltype(std::declval<T&>().*M)>;
    fields_.push_back(FieldInfo{name, &readThunk<M>, &copyThunk<M>, &addressThunk<M>, &typeid(Member)});
  }

 private:
  template <auto M>
  static void readThunk(void* owner, const DataNode& n, LoadContext& ctx) {
    auto& member = static_cast<T*>(owner)->*M;
    FieldCodec<std::remove_reference_t<decltype(member)>>::read(member, n, ctx);
  }
  template <auto M>
  static void copyThunk(const void* from, void* to) {
    static_cast<T*>(to)->*M = static_cast<const T*>(from)->*M;
  }
  template <auto M>
  static const void* addressThunk(const void* owner) {
    return &(static_cast<const T*>(owner)->*M);
  }
  std::vector<FieldInfo>& fields_;
};

template <class T>
const std::vector<FieldInfo>& structFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    FieldBuilder<T> b(f);
    plDescribeStruct(b);
    return f;
  }();
  return fields;
}

}  // namespace pl::engine

/// Declares the scene fields of a plain struct: PL_DESCRIBE_STRUCT(Row) { PL_FIELD(a); PL_FIELD(b); }
#define PL_DESCRIBE_STRUCT(Type) inline void plDescribeStruct([[maybe_unused]] ::pl::engine::FieldBuilder<Type>& b)
/// Declares one field; the scene name is the identifier itself.
#define PL_FIELD(member) b.template field<&std::remove_reference_t<decltype(b)>::Type::member>(#member)
