// Shared by the run modes: engine settings and the start scene.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "app/runs.h"
#include "game/Manager_Game.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"

namespace pinlight {

namespace {
// Taken while the program's statics are made, before main runs.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point processStart() { return kProcessStart; }

pl::engine::EngineConfig engineConfig(const Options& opt, bool fixedFrameTime) {
  pl::engine::EngineConfig config;
  config.assetsRoot = opt.assets;
  if (fixedFrameTime) config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = opt.seed;
  return config;
}

namespace {

// True when the scene named carries a table's game manager (its file is read, nothing runs).
bool isTable(pl::engine::Engine& engine, const std::string& name) {
  pl::engine::SceneLoadResult r = pl::engine::loadSceneByName(engine, name);
  if (!r.ok()) return false;
  pl::engine::Object* o = r.scene->findIncludingInactive("Manager_Game");
  return o && o->getComponent<Manager_Game>();
}

// The scene a run starts on by name: the one asked for; else for a player the first
// of the build list (the consent step, then the menu), and for a headless or
// autoplay run the first table of the build list, which such a run plays.
bool startName(pl::engine::Engine& engine, const Options& opt, std::string& name) {
  const std::vector<std::string>& tables = engine.scenes().buildList();
  if (opt.scene.empty()) {
    if (tables.empty()) {
      std::fprintf(stderr, "pinlight: %s/%s lists no scene to start on; add one, or name one with --table NAME\n",
                   opt.assets.c_str(), pl::engine::kBuildListPath);
      return false;
    }
    name = tables.front();
    if (opt.headless || opt.autoplay) {
      auto table = std::find_if(tables.begin(), tables.end(), [&](const std::string& n) { return isTable(engine, n); });
      if (table != tables.end()) name = *table;
    }
    return true;
  }
  name = opt.scene;
  const bool listed = std::find(tables.begin(), tables.end(), name) != tables.end();
  std::error_code ec;
  const bool file = std::filesystem::is_regular_file(std::filesystem::path(opt.assets) / "scenes" / (name + ".json"), ec);
  if (listed || file) return true;
  std::fprintf(stderr, "pinlight: no table \"%s\"; the tables are: %s\n", name.c_str(),
               tables.empty() ? "(none listed)" : joinNames(tables).c_str());
  return false;
}

}  // namespace

bool startScene(pl::engine::Engine& engine, const Options& opt) {
  engine.scenes().readBuildList();
  pl::engine::SceneLoadResult r;
  if (!opt.sceneFile.empty()) {
    r = pl::engine::loadSceneFromFile(engine, opt.sceneFile);
  } else {
    std::string name;
    if (!startName(engine, opt, name)) return false;
    r = pl::engine::loadSceneByName(engine, name);
  }
  if (!r.ok()) {
    for (const auto& f : r.faults) std::fprintf(stderr, "%s\n", f.text().c_str());
    return false;
  }
  engine.setScene(std::move(r.scene));
  return true;
}

std::size_t followFrameSize(pl::engine::Engine& engine) {
  // The size is known before the scene starts, so components that read the
  // screen when they first run (the LCD's orientation) see the real one.
  pl::input::InputService& service = pl::input::inputServiceOf(engine);
  const pl::render::ScreenSize start = pl::render::screenSizeOf(engine);
  service.input().apply(pl::input::InputEvent::screenSize(start.width, start.height));
  // Runs after the other event sources of the frame, so touches and the
  // cameras map pixels against the same frame.
  return service.addSource([&engine](pl::input::Input& input) {
    const pl::render::ScreenSize s = pl::render::screenSizeOf(engine);
    if (input.screenWidth() != s.width || input.screenHeight() != s.height)
      input.apply(pl::input::InputEvent::screenSize(s.width, s.height));
  });
}

}  // namespace pinlight
