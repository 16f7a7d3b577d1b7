// The null backend: keeps ids and sizes so that code using the renderer
// runs in tests with no GL at all.
#include <unordered_set>

#include "platform/render/renderer.h"

namespace pl::render {

namespace {

// Stands in for a GPU by remembering which ids are alive; it stores no geometry or pixels, and its
// results follow from the ids, the size and the last list rendered.
class NullBackend final : public RenderBackend {
 public:
  NullBackend(int w, int h) : width_(w), height_(h) {}
  MeshId createMesh(const MeshData&) override {
    // Meshes and textures draw from one counter that is raised before use, so the first id is 1, 0
    // stays free for "none", and a destroyed id is not handed out again.
    meshes_.insert(++nextId_);
    return {nextId_};
  }
  void destroyMesh(MeshId id) override { meshes_.erase(id.value); }
  TextureId createTexture(const Image& image, bool) override {
    // An invalid image yields the empty id and uses up no number.
    if (!image.valid()) return {};
    textures_.insert(++nextId_);
    return {nextId_};
  }
  void destroyTexture(TextureId id) override { textures_.erase(id.value); }
  void resize(int w, int h) override {
    width_ = w;
    height_ = h;
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void render(const RenderList& list) override {
    stats_ = {};
    // Counts draws, not distinct meshes: one mesh drawn three times adds three, while a draw whose
    // mesh is missing or destroyed adds nothing.
    for (const DrawItem& d : list.draws)
      if (meshes_.count(d.mesh.value)) ++stats_.meshesDrawn;
    for (const LightSource& l : list.lights)
      if (l.enabled) ++stats_.lightsUsed;
    stats_.overlayQuads = static_cast<uint32_t>(list.overlay.size());
  }
  bool readPixels(Image& out) override {
    out.width = width_;
    out.height = height_;
    out.pixels.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // Alpha is every fourth byte from index 3, so the picture reads back as opaque black whatever
    // was rendered.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return width_ > 0 && height_ > 0;
  }
  FrameStats stats() const override { return stats_; }
  void finish() override {}

 private:
  int width_, height_;
  uint32_t nextId_ = 0;
  std::unordered_set<uint32_t> meshes_, textures_;
  FrameStats stats_;
};

}  // namespace

std::unique_ptr<RenderBackend> createNullBackend(int width, int height) {
  return std::make_unique<NullBackend>(width, height);
}

}  // namespace pl::render
