#include "app/validate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_manager.h"

namespace pinlight {

namespace {

void summary(const std::string& file, int faults, const std::string& okNote = {}) {
  if (faults == 0)
    std::printf("%s: ok%s\n", file.c_str(), okNote.empty() ? "" : (" (" + okNote + ")").c_str());
  else
    std::printf("%s: %d fault(s)\n", file.c_str(), faults);
}

bool isBuildList(const std::string& file) { return std::filesystem::path(file).filename() == "build.json"; }

}  // namespace

int validateScene(const std::string& assetsRoot, const std::string& file) {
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
  summary(file, count);
  return count;
}

int validateBuildList(const std::string& file, std::vector<std::string>* namesOut) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::printf("%s: cannot be read; the build list is scenes/build.json under the assets folder\n", file.c_str());
    summary(file, 1);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> names;
  std::string error;
  if (!pl::engine::parseBuildList(text.str(), names, error)) {
    std::printf("%s: %s\n", file.c_str(), error.c_str());
    summary(file, 1);
    return 1;
  }
  int count = 0;
  if (names.empty()) {
    std::printf("%s: /scenes: the list is empty; the program starts on its first scene, so name at least one\n",
                file.c_str());
    ++count;
  }
  // Entries name scene files next to the list: scenes/<name>.json.
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::filesystem::path scene = folder / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scene, ec)) {
      std::printf("%s: /scenes/%zu: no scene \"%s\" (%s does not exist); add the scene or remove the entry\n",
                  file.c_str(), i, name.c_str(), scene.string().c_str());
      ++count;
    }
    if (!seen.insert(name).second) {
      std::printf("%s: /scenes/%zu: \"%s\" is listed twice; a scene has one build index, remove one entry\n",
                  file.c_str(), i, name.c_str());
      ++count;
    }
  }
  summary(file, count, std::to_string(names.size()) + " scene(s)");
  if (namesOut) *namesOut = std::move(names);
  return count;
}

int validateFiles(const std::string& assetsRoot, const std::vector<std::string>& files) {
  int bad = 0;
  if (files.empty()) {
    const std::string list = assetsRoot + "/" + pl::engine::kBuildListPath;
    std::vector<std::string> names;
    if (validateBuildList(list, &names)) bad = 1;
    const std::filesystem::path folder = std::filesystem::path(list).parent_path();
    for (const std::string& name : names) {
      const std::string scene = (folder / (name + ".json")).string();
      std::error_code ec;
      if (std::filesystem::is_regular_file(scene, ec) && validateScene(assetsRoot, scene)) bad = 1;
    }
    return bad;
  }
  for (const auto& file : files) {
    const int faults = isBuildList(file) ? validateBuildList(file) : validateScene(assetsRoot, file);
    if (faults) bad = 1;
  }
  return bad;
}

}  // namespace pinlight
