#include "app/validate.h"

#include <cstdio>
#include <string>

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
    int warnings = 0;
    for (const auto& f : r.faults) std::printf("%s\n", f.text().c_str());
    if (r.ok()) {
      for (const auto& i : pl::engine::SceneChecks::global().run(*r.scene)) {
        const bool warning = i.level == pl::engine::IssueLevel::Warning;
        std::printf("%s: %s%s%s\n", file.c_str(), warning ? "warning: " : "",
                    i.object.empty() ? "" : (i.object + ": ").c_str(), i.message.c_str());
        ++(warning ? warnings : count);
      }
    }
    std::string verdict = count == 0 ? "ok" : std::to_string(count) + " fault(s)";
    if (warnings) verdict += ", " + std::to_string(warnings) + " warning(s)";
    std::printf("%s: %s\n", file.c_str(), verdict.c_str());
    if (count) bad = 1;
  }
  return bad;
}

}  // namespace pinlight
