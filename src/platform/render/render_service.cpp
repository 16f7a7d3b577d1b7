#include "platform/render/render_service.h"

#include "platform/render/render_passes.h"

namespace pl::render {

RenderService::RenderService(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

void RenderService::render(engine::Engine&, engine::Scene& scene) {
  list_.clear();
  const PassContext context{scene, renderer_->width(), renderer_->height()};
  for (const RenderPassEntry& entry : RenderPasses::all()) entry.pass(context, list_);
  renderer_->render(list_);
}

Renderer* rendererOf(engine::Engine& engine) {
  auto* service = engine.service<RenderService>();
  return service ? &service->renderer() : nullptr;
}

}  // namespace pl::render
