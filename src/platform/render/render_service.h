#pragma once
// The engine service that draws the active scene: once per frame it fills a
// render list from the scene and the registered render passes and hands it
// to the renderer it owns.

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace pl::render {

class RenderService : public engine::EngineService {
 public:
  /// Takes ownership of the renderer (must not be null).
  explicit RenderService(std::unique_ptr<Renderer> renderer);
  /// The renderer; valid for the service's lifetime.
  Renderer& renderer() { return *renderer_; }
  /// The list built for the last rendered frame.
  const RenderList& lastList() const { return list_; }
  /// Frame phase "render": builds the list and draws it.
  void render(engine::Engine& engine, engine::Scene& scene) override;

 private:
  std::unique_ptr<Renderer> renderer_;
  RenderList list_;
};

/// The engine's renderer, or nullptr when the engine has no render service.
Renderer* rendererOf(engine::Engine& engine);

}  // namespace pl::render
