/*
 * Builds each frame's list in a fixed order: components gathered from the scene, then the
 * registered passes, then the renderer draws the result. Meshes and textures are uploaded on first
 * request and kept in maps, primitives by key and assets by address. A weak pointer beside each
 * asset's id tells when that id has gone stale, and a periodic sweep frees such entries.
 */
#include "platform/render/render_service.h"

#include "platform/render/render_passes.h"
#include "platform/render/render_system.h"

namespace pl::render {

RenderService::RenderService(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

RenderService::~RenderService() = default;

void RenderService::render(engine::Engine&, engine::Scene& scene) {
  if (!drawing_) return;
  list_.clear();
  // A scene without a render system still gets the passes, so an overlay can draw alone.
  if (RenderSystem* system = scene.findSystem<RenderSystem>()) system->gather(*this, list_);
  const PassContext context{scene, renderer_->width(), renderer_->height()};
  for (const RenderPassEntry& entry : RenderPasses::all()) entry.pass(context, list_);
  renderer_->render(list_);
  // Released assets free their GPU copies now and then, not every frame.
  if (++frames_ % 256 == 0) dropExpiredUploads();
}

void RenderService::sceneUnloading(engine::Engine&, engine::Scene&) { list_.clear(); }

MeshId RenderService::primitiveMesh(const std::string& key, const std::function<MeshData()>& build) {
  if (auto it = primitives_.find(key); it != primitives_.end()) return it->second;
  MeshId id = renderer_->createMesh(build());
  // An empty build is stored too, as id 0, so it is not built again.
  primitives_.emplace(key, id);
  return id;
}

MeshId RenderService::modelMesh(const engine::Asset<Model>& model) {
  if (!model) return {};
  Upload& u = models_[model.get()];
  // The caller holds a live model, so an expired entry belongs to an earlier asset that had the
  // same address; its mesh must not be reused.
  if (u.id && u.asset.expired()) {
    renderer_->destroyMesh({u.id});
    u.id = 0;
  }
  if (!u.id) {
    u.asset = model;
    u.id = renderer_->createMesh(model->mesh).value;
  }
  return {u.id};
}

TextureId RenderService::texture(const engine::Asset<Texture>& texture) {
  if (!texture) return {};
  Upload& u = textures_[texture.get()];
  if (u.id && u.asset.expired()) {
    renderer_->destroyTexture({u.id});
    u.id = 0;
  }
  if (!u.id) {
    u.asset = texture;
    // A failed upload leaves id 0 and keeps the pixels, so the next call can try again.
    u.id = renderer_->createTexture(texture->image, true).value;
    // The GPU has it now: the decoded pixels (8.5 MB for a playfield) go.
    if (u.id && renderer_->keepsTextures()) texture->releasePixels();
  }
  return {u.id};
}

void RenderService::dropExpiredUploads() {
  std::erase_if(models_, [&](const auto& kv) {
    if (!kv.second.asset.expired()) return false;
    renderer_->destroyMesh({kv.second.id});
    return true;
  });
  std::erase_if(textures_, [&](const auto& kv) {
    if (!kv.second.asset.expired()) return false;
    renderer_->destroyTexture({kv.second.id});
    return true;
  });
}

Renderer* rendererOf(engine::Engine& engine) {
  auto* service = engine.service<RenderService>();
  return service ? &service->renderer() : nullptr;
}

ScreenSize screenSizeOf(engine::Engine& engine) {
  if (Renderer* r = rendererOf(engine)) return {r->width(), r->height()};
  return {1280, 720};
}

}  // namespace pl::render
