// pinlight: command line, wiring of backends, and the main loop.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/validate.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace {

struct Options {
  bool headless = false;
  std::string scene;
  std::string sceneFile;
  double seconds = 10;
  std::uint64_t seed = 1;
  bool autoplay = false;
  std::string assets = PL_ASSETS_DIR;
  std::vector<std::string> validateFiles;
};

int countComponents(const pl::engine::Scene& s) {
  int n = 0;
  s.forEachObject([&](pl::engine::Object& o) { n += static_cast<int>(o.components().size()); }, true);
  return n;
}

int runHeadless(const Options& opt) {
  pl::engine::EngineConfig config;
  config.assetsRoot = opt.assets;
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = opt.seed;
  pl::engine::Engine engine(config);
  engine.scenes().readBuildList();

  pl::engine::SceneLoadResult r = opt.sceneFile.empty() ? pl::engine::loadSceneByName(engine, opt.scene)
                                                        : pl::engine::loadSceneFromFile(engine, opt.sceneFile);
  if (!r.ok()) {
    for (const auto& f : r.faults) std::fprintf(stderr, "%s\n", f.text().c_str());
    return 1;
  }
  engine.setScene(std::move(r.scene));

  auto start = std::chrono::steady_clock::now();
  int frames = engine.runFor(opt.seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const pl::engine::Scene* s = engine.scene();
  std::printf("scene: %s\n", engine.scenes().activeName().c_str());
  std::printf("frames: %d (%.2f s simulated, %llu physics steps)\n", frames, s ? s->time().time : 0.0,
              s ? static_cast<unsigned long long>(s->time().stepCount) : 0ull);
  if (s) std::printf("objects: %zu, components: %d\n", s->objectCount(), countComponents(*s));
  std::printf("wall time: %.3f s (%.0fx real time)\n", wall, wall > 0 ? opt.seconds / wall : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Pinlight: a 3D pinball game"};
  Options opt;
  app.add_flag("--headless", opt.headless, "run without window, sound or input devices, with a fixed frame time");
  app.add_option("--scene,--table", opt.scene, "scene (table) to start on, by name");
  app.add_option("--scene-file", opt.sceneFile, "scene file to start on, by path");
  app.add_option("--seconds", opt.seconds, "headless: simulated seconds to run")->check(CLI::PositiveNumber);
  app.add_option("--seed", opt.seed, "seed of the random generator");
  app.add_flag("--autoplay", opt.autoplay, "headless: a built-in player plays the table");
  app.add_option("--assets", opt.assets, "the assets folder");
  auto* validate = app.add_subcommand("validate", "check scene files and print every fault");
  validate->add_option("files", opt.validateFiles, "scene files")->required();
  CLI11_PARSE(app, argc, argv);

  if (*validate) return pinlight::validateFiles(opt.assets, opt.validateFiles);
  if (opt.scene.empty() && opt.sceneFile.empty()) opt.scene = "EngineDemo";
  if (opt.headless) return runHeadless(opt);
  pl::log::error("the window build is not wired yet; run with --headless");
  return 2;
}
