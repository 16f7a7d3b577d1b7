/*
 * Checks scene files and build lists, printing each fault as a line and then a summary per file.
 * validateFiles picks the check: with no files given it takes the build list under the assets
 * folder and then the scenes it names, otherwise it goes by file name. The single checks return
 * fault counts, which validateFiles reduces to 0 or 1.
 */
#include "app/validate.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/engine/engine.h"
#include "platform/engine/file_read.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_manager.h"

namespace pinlight {

namespace {

// The note appears only without faults, while warnings leave the verdict at ok: 0 faults, 2
// warnings and the note "3 scene(s)" print "ok, 2 warning(s) (3 scene(s))".
void summary(const std::string& file, int faults, const std::string& okNote = {}, int warnings = 0) {
  std::string verdict = faults == 0 ? "ok" : std::to_string(faults) + " fault(s)";
  if (warnings) verdict += ", " + std::to_string(warnings) + " warning(s)";
  if (faults == 0 && !okNote.empty()) verdict += " (" + okNote + ")";
  std::printf("%s: %s\n", file.c_str(), verdict.c_str());
}

bool isBuildList(const std::string& file) { return std::filesystem::path(file).filename() == "build.json"; }

}  // namespace

// Loader faults and scene check faults share one count, but the scene checks run only if the load
// succeeded, since they need a scene.
int validateScene(const std::string& assetsRoot, const std::string& file) {
  pl::engine::EngineConfig config;
  config.assetsRoot = assetsRoot;
  config.fixedFrameTime = 1.0f / 60.0f;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneFromFile(engine, file);
  int count = static_cast<int>(r.faults.size());
  int warnings = 0;
  for (const auto& f : r.faults) std::printf("%s\n", f.text().c_str());
  if (r.ok()) {
    // Faults make the table unplayable as written (exit status 1); warnings
    // name what is ignored or unusual.
    for (const auto& i : pl::engine::SceneChecks::global().run(*r.scene)) {
      const bool warning = i.level == pl::engine::IssueLevel::Warning;
      // The joined string is a temporary that lives until printf returns, so its c_str() stays
      // valid for the call.
      std::printf("%s: %s%s%s\n", file.c_str(), warning ? "warning: " : "",
                  i.object.empty() ? "" : (i.object + ": ").c_str(), i.message.c_str());
      ++(warning ? warnings : count);
    }
  }
  summary(file, count, {}, warnings);
  return count;
}

int validateBuildList(const std::string& file, std::vector<std::string>* namesOut) {
  std::string text, error;
  // When the list cannot be read or parsed, the function returns before `namesOut` is written.
  if (!pl::engine::readWholeFile(file, text, error)) {
    std::printf("%s: cannot be read: the path %s; the build list is scenes/build.json under the assets folder\n",
                file.c_str(), error.c_str());
    summary(file, 1);
    return 1;
  }
  std::vector<std::string> names;
  if (!pl::engine::parseBuildList(text, names, error)) {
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
    // The error_code form does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::is_regular_file(scene, ec)) {
      std::printf("%s: /scenes/%zu: no scene \"%s\" (%s does not exist); add the scene or remove the entry\n",
                  file.c_str(), i, name.c_str(), scene.string().c_str());
      ++count;
    }
    // Independent of the test above, so a missing scene listed twice adds three faults: two
    // missing, one duplicate.
    if (!seen.insert(name).second) {
      std::printf("%s: /scenes/%zu: \"%s\" is listed twice; a scene has one build index, remove one entry\n",
                  file.c_str(), i, name.c_str());
      ++count;
    }
  }
  summary(file, count, std::to_string(names.size()) + " scene(s)");
  // Must follow the summary, which still needs the size of `names`.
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
      // Missing scenes were already reported by the list check, so they are passed over here.
      if (std::filesystem::is_regular_file(scene, ec) && validateScene(assetsRoot, scene)) bad = 1;
    }
    return bad;
  }
  // Carries on after a fault, so one run reports on each file.
  for (const auto& file : files) {
    const int faults = isBuildList(file) ? validateBuildList(file) : validateScene(assetsRoot, file);
    if (faults) bad = 1;
  }
  return bad;
}

}  // namespace pinlight
