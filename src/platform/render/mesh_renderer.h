#pragma once
// MeshRenderer: draws a generated primitive or a glTF mesh at its object's
// transform with its own material instance.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_fields.h"

namespace pl::render {

class MeshRenderer : public engine::Component {
 public:
  // ---- shape (read when the mesh is first drawn; call rebuildMesh() after changing them) ----
  Shape shape = Shape::Box;            ///< generated primitive, unless `mesh` is set
  Vec3 size{1, 1, 1};                  ///< box and wedge edge lengths; plane uses x and z
  float radius = 0.5f;                 ///< sphere, cylinder, capsule, rail
  float height = 1;                    ///< cylinder and capsule length along local +Y
  int segments = 0;                    ///< round primitives' segments (0 = the primitive's default)
  std::vector<Vec3> path;              ///< rail and ramp: points in local space (at least two)
  float width = 0.1f;                  ///< ramp floor width
  float thickness = 0.01f;             ///< ramp floor thickness
  float wallHeight = 0;                ///< ramp side walls (0 = flat strip)
  engine::Asset<Model> mesh;           ///< glTF mesh (.glb, or .gltf with embedded buffers); replaces `shape`

  // ---- material (copied into the instance at creation; then use material()) ----
  Color color = Color::white();        ///< base colour, linear; alpha used by "alpha" blending
  engine::Asset<Texture> texture;      ///< base colour texture (multiplied with color)
  Vec2 textureScale{1, 1};             ///< UV tiling
  Vec2 textureOffset{0, 0};            ///< UV offset
  float metallic = 0;                  ///< 0 dielectric … 1 metal
  float roughness = 0.5f;              ///< 0 mirror … 1 matte
  Color emissionColor = Color::black();///< linear emission; above 1 glows through bloom
  float reflection = 1;                ///< scale of the environment reflection
  BlendMode blend = BlendMode::Opaque; ///< "opaque", "alpha" or "additive"
  bool doubleSided = false;            ///< draw back faces too

  bool castShadows = true;             ///< drawn into shadow maps
  bool receiveShadows = true;          ///< darkened by shadow maps

  /// This renderer's material instance; changes affect only this renderer.
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  /// Copies the material fields above into the instance again.
  void applyMaterialFields();
  /// Drops the built mesh so that the shape fields are read again on the next frame.
  void rebuildMesh();
  /// The most segments a round primitive is built with (more are cut to this).
  static constexpr int kMaxSegments = 256;
  /// What the shape fields ask for that cannot be built as written, and the fix; "" when nothing.
  std::string fault() const;
  /// Generates the primitive mesh the shape fields describe (segments cut to kMaxSegments).
  MeshData buildPrimitive() const;
  /// A text that is equal for equal primitives (the renderer shares their meshes).
  std::string primitiveKey() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // ---- used by the render system ----
  MeshId meshId_;                      ///< uploaded mesh, 0 until first drawn
  bool textureResolved_ = false;       ///< `texture` uploaded into the material

 private:
  Material material_;
};

}  // namespace pl::render
