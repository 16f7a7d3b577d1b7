/*
 * Switches the engine's scene in three ways: at once, by a request held until the end of the
 * frame, or by a staged background load. Requests only record a name or path; endOfFrame does the
 * loading and hands the result to the engine. A background load needs advanceAsync to move it
 * through its stages before endOfFrame can activate it. A load with faults logs them and leaves
 * the running scene in place.
 */
#include "platform/engine/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace pl::engine {

// Defined here because the header only forward-declares Scene, and destroying the held unique_ptrs
// needs the complete type.
SceneManager::~SceneManager() = default;

namespace {
void logFaults(const std::vector<SceneFault>& faults) {
  for (const auto& f : faults) log::error(f.text());
}
}  // namespace

bool parseBuildList(std::string_view text, std::vector<std::string>& names, std::string& error) {
  names.clear();
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check catches.
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = "/: expected {\"scenes\": [\"Name\", ...]}, the scene names in build order";
    return false;
  }
  const auto& list = j["scenes"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty()) {
      error = "/scenes/" + std::to_string(i) + ": every entry must be a scene name (a non-empty string)";
      // Drops the names gathered so far, so a failed parse never leaves a partial list. For
      // ["Menu", ""] the error names /scenes/1 and names ends up empty.
      names.clear();
      return false;
    }
    names.push_back(list[i].get<std::string>());
  }
  return true;
}

bool SceneManager::readBuildList() {
  std::string error;
  auto text = engine_.assets().readText(kBuildListPath, error);
  if (!text) {
    log::warn(kBuildListPath, ": ", error, "; scenes can be loaded by name only");
    return false;
  }
  std::vector<std::string> names;
  if (!parseBuildList(*text, names, error)) {
    log::error(kBuildListPath, ": ", error);
    return false;
  }
  // Replaced only after a full parse, so a missing or broken file keeps the previous list.
  buildList_ = std::move(names);
  return true;
}

void SceneManager::load(std::string_view name) {
  pendingName_ = name;
  // endOfFrame prefers a non-empty path, so a stale one would override this name. The latest
  // request wins.
  pendingFile_.clear();
  pending_ = true;
}

void SceneManager::load(int buildIndex) {
  // The sign is tested before the cast, which would turn -1 into a huge index. With 3 scenes, 0 to
  // 2 pass.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) {
    log::error("scene build index ", buildIndex, " is outside the build list (", buildList_.size(), " scenes)");
    return;
  }
  load(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::loadFile(std::string path) {
  pendingFile_ = std::move(path);
  pendingName_.clear();
  pending_ = true;
}

bool SceneManager::loadNow(std::string_view name) {
  SceneLoadResult r = loadSceneByName(engine_, name);
  if (!r.ok()) {
    logFaults(r.faults);
    return false;
  }
  engine_.setScene(std::move(r.scene));
  return true;
}

AsyncSceneLoad& SceneManager::loadAsync(std::string_view name) {
  if (async_ && !async_->done_) {
    log::warn("scene \"", async_->name_, "\": background load abandoned for \"", name, "\"");
    async_->failed_ = async_->done_ = true;
    async_->scene_.reset();
  }
  // Finished handles are kept too, since callers may still hold the reference returned earlier.
  if (async_) abandoned_.push_back(std::move(async_));
  async_ = std::make_unique<AsyncSceneLoad>();
  async_->name_ = name;
  async_->file_ = "scenes/" + std::string(name) + ".json";
  return *async_;
}

const std::string& SceneManager::activeName() const {
  return engine_.scene() ? engine_.scene()->name() : noName_;
}

// A name listed twice gives its lowest index.
int SceneManager::activeBuildIndex() const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == activeName()) return static_cast<int>(i);
  return -1;
}

void SceneManager::advanceAsync() {
  if (!async_ || async_->done_) return;
  // High runs both the read and the build in one call; a failure in the first sets done_ and ends
  // the loop.
  if (priority_ == LoadPriority::High)
    for (int stage = 0; stage < 2 && !async_->done_ && async_->stage_ < 2; ++stage) advanceStage();
  else
    advanceStage();
}

void SceneManager::advanceStage() {
  AsyncSceneLoad& a = *async_;
  // One stage per frame keeps the current scene (and its loading bar) moving.
  switch (a.stage_) {
    case 0: {
      std::string error;
      auto text = engine_.assets().readText(a.file_, error);
      if (!text) {
        log::error(a.file_, ": cannot load scene \"", a.name_, "\": ", error);
        a.failed_ = a.done_ = true;
        return;
      }
      a.text_ = std::move(*text);
      a.progress_ = 0.3f;
      a.stage_ = 1;
      return;
    }
    case 1: {
      SceneLoadResult r = loadSceneFromText(engine_, a.text_, a.file_, a.name_);
      a.text_.clear();
      if (!r.ok()) {
        logFaults(r.faults);
        a.failed_ = a.done_ = true;
        return;
      }
      a.scene_ = std::move(r.scene);
      a.progress_ = 0.9f;
      a.stage_ = 2;
      return;
    }
    default:
      return;  // held at 0.9 until activation is allowed
  }
}

void SceneManager::endOfFrame() {
  if (async_ && !async_->done_ && async_->stage_ == 2 && async_->allowActivation) {
    async_->progress_ = 1.0f;
    async_->done_ = true;
    engine_.setScene(std::move(async_->scene_));
    abandoned_.clear();  // whoever polled them went with the old scene
  }
  if (!pending_) return;
  // Cleared before loading, so a request made by a callback during the load stays queued for the
  // next frame. If a background scene was activated just above, this one replaces it in the same
  // call.
  pending_ = false;
  SceneLoadResult r = pendingFile_.empty() ? loadSceneByName(engine_, pendingName_)
                                           : loadSceneFromFile(engine_, pendingFile_);
  if (!r.ok()) {
    logFaults(r.faults);
    return;
  }
  engine_.setScene(std::move(r.scene));
  abandoned_.clear();
}

}  // namespace pl::engine
