/*
 * Turns a component's fields into what drawing needs: a material instance, filled at creation, and
 * a mesh that is described here but built only on request. Creation also logs shape settings that
 * cannot be built as written, without refusing the component. Enabling and disabling then put it
 * into the render system and take it out again. The text key and the geometry generator read the
 * same shape fields, so renderers with equal keys can share one mesh.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/render/render_system.h"

namespace pl::render {

PL_REGISTER_COMPONENT(MeshRenderer) {
  PL_FIELD(shape);
  PL_FIELD(size);
  PL_FIELD(radius);
  PL_FIELD(height);
  PL_FIELD(segments);
  PL_FIELD(path);
  PL_FIELD(width);
  PL_FIELD(thickness);
  PL_FIELD(wallHeight);
  PL_FIELD(mesh);
  PL_FIELD(color);
  PL_FIELD(texture);
  PL_FIELD(textureScale);
  PL_FIELD(textureOffset);
  PL_FIELD(metallic);
  PL_FIELD(roughness);
  PL_FIELD(emissionColor);
  PL_FIELD(reflection);
  PL_FIELD(blend);
  PL_FIELD(doubleSided);
  PL_FIELD(castShadows);
  PL_FIELD(receiveShadows);
}

void MeshRenderer::applyMaterialFields() {
  material_.baseColor = color;
  material_.textureScale = textureScale;
  material_.textureOffset = textureOffset;
  material_.metallic = clamp01(metallic);
  material_.roughness = clamp01(roughness);
  material_.emission = emissionColor;
  material_.reflection = reflection;
  material_.blend = blend;
  material_.doubleSided = doubleSided;
  // The texture is not copied here; clearing the flag marks it as still to be put into the
  // material, so a changed `texture` field is picked up too.
  textureResolved_ = false;
}

// Clears only this renderer's id and destroys nothing, because other renderers with the same
// primitiveKey() may be using the mesh.
void MeshRenderer::rebuildMesh() { meshId_ = {}; }

void MeshRenderer::onCreate() {
  applyMaterialFields();
  // A fault is only logged: buildPrimitive() cuts the segments itself, so the object still gets a
  // mesh.
  if (std::string f = fault(); !f.empty()) log::error(object().path(), ": ", f);
  if (!mesh && (shape == Shape::Rail || shape == Shape::Ramp) && path.size() < 2)
    log::error(object().path(), ": MeshRenderer shape \"", shape == Shape::Rail ? "rail" : "ramp",
               "\" needs a path of at least two points; nothing is drawn until `path` has them");
}

void MeshRenderer::onEnable() { renderSystemOf(*this).add(*this); }
void MeshRenderer::onDisable() { renderSystemOf(*this).remove(*this); }

std::string MeshRenderer::fault() const {
  if (mesh || segments <= kMaxSegments) return {};
  // A sphere of 65,536 segments alone is two billion vertices.
  return "MeshRenderer.segments is " + std::to_string(segments) + "; at most " + std::to_string(kMaxSegments) +
         " are built (0 takes the primitive's default)";
}

MeshData MeshRenderer::buildPrimitive() const {
  namespace p = primitives;
  // A zero or negative radius becomes a tiny one, so the round shapes never get a degenerate size.
  const float r = radius > 0 ? radius : 0.001f;
  const int n = std::min(segments, kMaxSegments);
  switch (shape) {
    case Shape::Box: return p::box(size);
    // Half as many rings as segments keeps the proportion of the defaults (32 gives 16); the floor
    // of 3 matters for small counts, where 4 segments would give 2 rings.
    case Shape::Sphere: return n > 0 ? p::sphere(r, n, std::max(3, n / 2)) : p::sphere(r);
    case Shape::Cylinder: return n > 0 ? p::cylinder(r, height, n) : p::cylinder(r, height);
    case Shape::Capsule:
      // The length includes both caps, so it cannot be below two radii: radius 0.5 with height 0.6
      // is built 1.0 long.
      return n > 0 ? p::capsule(r, std::max(height, 2 * r), n) : p::capsule(r, std::max(height, 2 * r));
    case Shape::Wedge: return p::wedge(size);
    case Shape::Plane: return p::plane({size.x, size.z});
    case Shape::Rail:
      if (path.size() < 2) return {};
      return n > 0 ? p::rail(path, r, n) : p::rail(path, r);
    case Shape::Ramp:
      if (path.size() < 2) return {};
      return p::rampStrip(path, width, thickness, wallHeight);
  }
  return {};
}

std::string MeshRenderer::primitiveKey() const {
  std::string key;
  char buf[64];
  auto add = [&](float v) {
    std::snprintf(buf, sizeof buf, " %.6g", static_cast<double>(v));
    key += buf;
  };
  // The shape number comes first so that a box and a wedge of one size get different keys. A
  // sphere of radius 0.5, height 1 and segments 0 adds " 0.5 1 0" to it.
  key += std::to_string(static_cast<int>(shape));
  switch (shape) {
    case Shape::Box:
    case Shape::Wedge:
    case Shape::Plane: add(size.x); add(size.y); add(size.z); break;
    case Shape::Sphere:
    case Shape::Cylinder:
    case Shape::Capsule: add(radius); add(height); add(static_cast<float>(segments)); break;
    case Shape::Rail:
    case Shape::Ramp:
      add(radius); add(width); add(thickness); add(wallHeight); add(static_cast<float>(segments));
      for (Vec3 q : path) { add(q.x); add(q.y); add(q.z); }
      break;
  }
  return key;
}

}  // namespace pl::render
