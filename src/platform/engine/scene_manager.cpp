#include "platform/engine/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace pl::engine {

SceneManager::~SceneManager() = default;

namespace {
void logFaults(const std::vector<SceneFault>& faults) {
  for (const auto& f : faults) log::error(f.text());
}
}  // namespace

bool SceneManager::readBuildList() {
  std::string error;
  auto text = engine_.assets().readText("scenes/build.json", error);
  if (!text) {
    log::warn("scenes/build.json: ", error, "; scenes can be loaded by name only");
    return false;
  }
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    log::error("scenes/build.json: expected {\"scenes\": [\"Name\", ...]}");
    return false;
  }
  std::vector<std::string> names;
  for (const auto& n : j["scenes"]) {
    if (!n.is_string()) {
      log::error("scenes/build.json: /scenes: every entry must be a scene name string");
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  buildList_ = std::move(names);
  return true;
}

void SceneManager::load(std::string_view name) {
  pendingName_ = name;
  pendingFile_.clear();
  pending_ = true;
}

void SceneManager::load(int buildIndex) {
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
  if (async_) abandoned_.push_back(std::move(async_));
  async_ = std::make_unique<AsyncSceneLoad>();
  async_->name_ = name;
  async_->file_ = "scenes/" + std::string(name) + ".json";
  return *async_;
}

const std::string& SceneManager::activeName() const {
  return engine_.scene() ? engine_.scene()->name() : noName_;
}

int SceneManager::activeBuildIndex() const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == activeName()) return static_cast<int>(i);
  return -1;
}

void SceneManager::advanceAsync() {
  if (!async_ || async_->done_) return;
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
