#include "app/validate.h"

#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"

namespace pinlight {

int validateFiles(const std::string& assetsRoot, const std::vector<std::string>& files) {
  int bad = 0;
  for (const auto& file : files) {
    pl::engine::EngineConfig config;
    config.assetsRoot = assetsRoot;
    config.fixedFrameTime = 1.0f / 60.0f;
    pl::engine::Engine engine(config);
    auto r = pl::engine::loadSceneFromFile(engine, file);
    int count = static_cast<int>(r.faults.size());
    for (const auto& f : r.faults) std::printf("%s\n", f.text().c_str());
    if (r.ok()) {
      for (const auto& i : pl::engine::SceneChecks::global().run(*r.scene)) {
        std::printf("%s: %s%s\n", file.c_str(), i.object.empty() ? "" : (i.object + ": ").c_str(), i.message.c_str());
        ++count;
      }
    }
    std::printf("%s: %s\n", file.c_str(), count == 0 ? "ok" : (std::to_string(count) + " fault(s)").c_str());
    if (count) bad = 1;
  }
  return bad;
}

}  // namespace pinlight
