// Shared by the run modes: engine settings and the start scene.
#include <cstdio>

#include "app/runs.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"

namespace pinlight {

pl::engine::EngineConfig engineConfig(const Options& opt, bool fixedFrameTime) {
  pl::engine::EngineConfig config;
  config.assetsRoot = opt.assets;
  if (fixedFrameTime) config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = opt.seed;
  return config;
}

bool startScene(pl::engine::Engine& engine, const Options& opt) {
  engine.scenes().readBuildList();
  pl::engine::SceneLoadResult r = opt.sceneFile.empty() ? pl::engine::loadSceneByName(engine, opt.scene)
                                                        : pl::engine::loadSceneFromFile(engine, opt.sceneFile);
  if (!r.ok()) {
    for (const auto& f : r.faults) std::fprintf(stderr, "%s\n", f.text().c_str());
    return false;
  }
  engine.setScene(std::move(r.scene));
  return true;
}

void followFrameSize(pl::engine::Engine& engine) {
  // The size is known before the scene starts, so components that read the
  // screen when they first run (the LCD's orientation) see the real one.
  pl::input::InputService& service = pl::input::inputServiceOf(engine);
  const pl::render::ScreenSize start = pl::render::screenSizeOf(engine);
  service.input().apply(pl::input::InputEvent::screenSize(start.width, start.height));
  // Runs after the other event sources of the frame, so touches and the
  // cameras map pixels against the same frame.
  service.addSource([&engine](pl::input::Input& input) {
    const pl::render::ScreenSize s = pl::render::screenSizeOf(engine);
    if (input.screenWidth() != s.width || input.screenHeight() != s.height)
      input.apply(pl::input::InputEvent::screenSize(s.width, s.height));
  });
}

}  // namespace pinlight
