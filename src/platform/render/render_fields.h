#pragma once
// Scene-file spellings of the renderer's enums: components write
// "type": "spot" or "blend": "additive" instead of numbers, and a wrong
// name is a load fault that lists the accepted ones.

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/engine/fields.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/types.h"

namespace pl::render {

/// Generated mesh of a MeshRenderer (its "shape" field).
enum class Shape : uint8_t { Box, Sphere, Cylinder, Capsule, Wedge, Plane, Rail, Ramp };

}  // namespace pl::render

namespace pl::engine {

/// Light types: "directional", "point", "spot".
template <>
struct FieldCodec<render::LightType> {
  static void read(render::LightType& out, const DataNode& n, LoadContext& ctx) {
    using enum render::LightType;
    engine::readNamedEnum(out, n, ctx, {{"directional", Directional}, {"point", Point}, {"spot", Spot}});
  }
};

/// Projections: "perspective", "orthographic".
template <>
struct FieldCodec<render::Projection> {
  static void read(render::Projection& out, const DataNode& n, LoadContext& ctx) {
    using enum render::Projection;
    engine::readNamedEnum(out, n, ctx, {{"perspective", Perspective}, {"orthographic", Orthographic}});
  }
};

/// Camera clears: "color", "depth", "nothing".
template <>
struct FieldCodec<render::ClearMode> {
  static void read(render::ClearMode& out, const DataNode& n, LoadContext& ctx) {
    using enum render::ClearMode;
    engine::readNamedEnum(out, n, ctx, {{"color", Color}, {"depth", DepthOnly}, {"nothing", Nothing}});
  }
};

/// Blending: "opaque", "alpha", "additive".
template <>
struct FieldCodec<render::BlendMode> {
  static void read(render::BlendMode& out, const DataNode& n, LoadContext& ctx) {
    using enum render::BlendMode;
    engine::readNamedEnum(out, n, ctx, {{"opaque", Opaque}, {"alpha", Alpha}, {"additive", Additive}});
  }
};

/// Primitive shapes by name.
template <>
struct FieldCodec<render::Shape> {
  static void read(render::Shape& out, const DataNode& n, LoadContext& ctx) {
    using enum render::Shape;
    engine::readNamedEnum(out, n, ctx,
                          {{"box", Box}, {"sphere", Sphere}, {"cylinder", Cylinder}, {"capsule", Capsule},
                           {"wedge", Wedge}, {"plane", Plane}, {"rail", Rail}, {"ramp", Ramp}});
  }
};

}  // namespace pl::engine
