/*
 * Puts input checks, image decoding and error logging in front of the backend, which does the real
 * work. File loading reads the bytes and passes them to the in-memory loader, so both share one
 * decode path. Failures come back as id 0 or false rather than as exceptions thrown here.
 */
#include "platform/render/renderer.h"

#include "platform/engine/log.h"

namespace pl::render {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

MeshId Renderer::createMesh(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.empty()) return {};
  return backend_->createMesh(mesh);
}

TextureId Renderer::loadTexture(std::span<const uint8_t> bytes, const std::string& name, bool srgb) {
  Image img;
  std::string err;
  if (!decodeImage(bytes, img, &err)) {
    pl::log::error("texture ", name, ": cannot decode (", err, "); use a PNG, JPEG, TGA or BMP file");
    return {};
  }
  return backend_->createTexture(img, srgb);
}

TextureId Renderer::loadTextureFile(const std::string& path, bool srgb) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes)) {
    pl::log::error("texture ", path, ": cannot read the file; check the path");
    return {};
  }
  // The path doubles as the log name, so a decode error names the file.
  return loadTexture(bytes, path, srgb);
}

bool Renderer::screenshot(const std::string& path) {
  Image img;
  if (!backend_->readPixels(img)) {
    pl::log::error("screenshot ", path, ": the renderer has no frame to read");
    return false;
  }
  // A failed write is returned to the caller without a log line here.
  return writePng(path, img);
}

}  // namespace pl::render
