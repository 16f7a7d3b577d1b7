/*
 * Supplies the engine's asset registry with loaders that turn a file's bytes into a texture or a
 * model. Each returns null and fills `error` when the bytes are unusable, and a shared read-only
 * asset otherwise.
 */
#include "platform/render/render_assets.h"

#include <memory>

#include "platform/engine/assets.h"
#include "platform/render/gltf_loader.h"

namespace pl::render {

namespace {

std::shared_ptr<const Texture> loadTexture(std::span<const std::byte> bytes, const std::string& path,
                                           std::string& error) {
  auto t = std::make_shared<Texture>();
  t->path = path;
  std::span<const uint8_t> raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string why;
  if (!decodeImage(raw, t->image, &why)) {
    error = "not a readable image (" + why + "); use a PNG or JPEG file";
    return nullptr;
  }
  return t;
}

std::shared_ptr<const Model> loadModel(std::span<const std::byte> bytes, const std::string& path,
                                       std::string& error) {
  LoadedModel loaded;
  if (!loadGltfFromMemory(bytes, path, loaded, &error)) return nullptr;
  auto m = std::make_shared<Model>();
  m->path = path;
  for (const LoadedMesh& part : loaded.meshes) m->mesh.append(part.mesh, Mat4{});
  // Taken after the loop so that the bounds cover every merged part.
  m->mesh.computeBounds();
  // A file can parse well and still hold nothing to draw; treating that as an error means a loaded
  // model has at least one vertex.
  if (m->mesh.vertices.empty()) {
    error = "the glTF file has no triangle meshes";
    return nullptr;
  }
  return m;
}

}  // namespace

PL_REGISTER_ASSET_LOADER(Texture, loadTexture);
PL_REGISTER_ASSET_LOADER(Model, loadModel);

}  // namespace pl::render
