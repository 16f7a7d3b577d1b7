#pragma once
// Meshes from glTF 2.0 files (.gltf with its buffers, or .glb). Node
// transforms are baked in and the file's right-handed axes are mirrored
// into our left-handed world (x → −x).

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace pl::render {

/// One glTF primitive with its material.
struct LoadedMesh {
  std::string name;        ///< glTF node name (or mesh name)
  MeshData mesh;           ///< in model space, node transforms applied
  Material material;       ///< base colour, metal/roughness, emission; texture not uploaded
  int baseColorImage = -1; ///< index into LoadedModel::images, or −1
};

/// Everything loaded from one file.
struct LoadedModel {
  std::vector<LoadedMesh> meshes;
  std::vector<Image> images;  ///< RGBA images the materials refer to
};

/// Loads a glTF file; false with `error` naming the file and the fault.
bool loadGltf(const std::string& path, LoadedModel& out, std::string* error = nullptr);
/// Loads a .glb or a .gltf with embedded (data URI) buffers from memory;
/// `name` is used in the error text.
bool loadGltfFromMemory(std::span<const std::byte> bytes, const std::string& name, LoadedModel& out,
                        std::string* error = nullptr);

}  // namespace pl::render
