#include "platform/engine/engine.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_checks.h"

namespace pl::engine {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), assets_(config_.assetsRoot), scenes_(*this) {}

Engine::~Engine() {
  if (scene_)
    eachService([&](EngineService& s) { s.sceneUnloading(*this, *scene_); });
  scene_.reset();
  services_.clear();
}

const Time& Engine::time() const { return scene_ ? scene_->time() : idleTime_; }

void Engine::setScene(std::unique_ptr<Scene> scene) {
  if (scene_)
    eachService([&](EngineService& s) { s.sceneUnloading(*this, *scene_); });
  // The old scene goes first (its onDisable/onDestroy), then the new one wakes.
  scene_.reset();
  accumulator_ = 0;
  scene_ = std::move(scene);
  if (!scene_) return;
  // A scene that loads but breaks the game's expectations still runs; the
  // table designer reads what to fix in the log.
  for (const SceneIssue& issue : SceneChecks::global().run(*scene_)) {
    const std::string where = issue.object.empty() ? std::string() : issue.object + ": ";
    if (issue.level == IssueLevel::Fault) log::error("scene ", scene_->name(), ": ", where, issue.message);
    else log::warn("scene ", scene_->name(), ": ", where, issue.message);
  }
  eachService([&](EngineService& s) { s.sceneStarting(*this, *scene_); });
  if (scene_->building()) scene_->finishLoad();
}

int Engine::runFor(double seconds) {
  float dt = config_.fixedFrameTime.value_or(1.0f / 60.0f);
  int frames = 0;
  for (double t = 0; t + 1e-9 < seconds && !quitRequested_; t += dt, ++frames) runFrame(dt);
  return frames;
}

}  // namespace pl::engine
