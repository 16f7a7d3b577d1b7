#pragma once
// Render assets loaded through the engine's asset registry: textures
// (PNG, JPEG, …) and glTF meshes. They hold CPU data only; the render
// service uploads them to its renderer on first use.

#include <string>

#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace pl::render {

/// A decoded colour texture (field type `engine::Asset<Texture>`).
struct Texture {
  std::string path;  ///< asset path, for log lines
  /// RGBA pixels; once a GPU holds its copy (RenderService::texture) only
  /// the width and height stay, so a table's pictures are not in memory twice.
  mutable Image image;
  /// Frees the pixels (the size stays).
  void releasePixels() const {
    image.pixels.clear();
    image.pixels.shrink_to_fit();
  }
};

/// A glTF file's primitives merged into one mesh (field type `engine::Asset<Model>`).
struct Model {
  std::string path;  ///< asset path, for log lines
  MeshData mesh;     ///< model space, node transforms applied
};

}  // namespace pl::render
