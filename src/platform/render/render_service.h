#pragma once
// The engine service that draws the active scene: once per frame it fills a
// render list from the scene's render components and the registered render
// passes and hands it to the renderer it owns. It also uploads the meshes
// and textures the components use, once each.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace pl::render {

class RenderService : public engine::EngineService {
 public:
  /// Takes ownership of the renderer (must not be null).
  explicit RenderService(std::unique_ptr<Renderer> renderer);
  ~RenderService() override;
  /// The renderer; valid for the service's lifetime.
  Renderer& renderer() { return *renderer_; }
  /// The list built for the last rendered frame.
  const RenderList& lastList() const { return list_; }
  /// Forgets the last list: its items point into the scene being unloaded.
  void sceneUnloading(engine::Engine& engine, engine::Scene& scene) override;
  /// Off: frames are not drawn (a screenshot run draws only its last frame).
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  /// Frame phase "render": builds the list and draws it.
  void render(engine::Engine& engine, engine::Scene& scene) override;

  /// The uploaded mesh for a primitive key, built with `build` the first time.
  MeshId primitiveMesh(const std::string& key, const std::function<MeshData()>& build);
  /// The uploaded mesh of a model asset (0 for none).
  MeshId modelMesh(const engine::Asset<Model>& model);
  /// The uploaded texture of a texture asset (0 for none).
  TextureId texture(const engine::Asset<Texture>& texture);

 private:
  struct Upload {
    std::weak_ptr<const void> asset;  // expired: the asset was released, the id is stale
    uint32_t id = 0;
  };
  void dropExpiredUploads();

  std::unique_ptr<Renderer> renderer_;
  RenderList list_;
  std::unordered_map<std::string, MeshId> primitives_;
  std::unordered_map<const void*, Upload> models_, textures_;
  uint64_t frames_ = 0;
  bool drawing_ = true;
};

/// The engine's renderer, or nullptr when the engine has no render service.
Renderer* rendererOf(engine::Engine& engine);

/// Size in pixels of the frame the scene is drawn into.
struct ScreenSize {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
};
/// Frame size the cameras map screen points to: the renderer's, or 1280×720
/// when the engine has no render service.
ScreenSize screenSizeOf(engine::Engine& engine);

}  // namespace pl::render
