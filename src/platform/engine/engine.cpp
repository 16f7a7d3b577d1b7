#include "platform/engine/engine.h"

#include <algorithm>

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

void Engine::keepAcrossScenes(Object& object) {
  if (object.destroyed()) return;
  if (object.parent()) object.setParent(nullptr, true);
  if (keptAcrossScenes(object)) return;
  std::erase_if(kept_, [](const KeptTree& k) { return !k.root; });
  kept_.push_back({Ref<Object>(object), object.scene().sharedTemplates()});
}

bool Engine::keptAcrossScenes(const Object& object) const {
  const Object* root = &object;
  while (root->parent()) root = root->parent();
  return std::any_of(kept_.begin(), kept_.end(), [root](const KeptTree& k) { return k.root.get() == root; });
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
  if (scene_)
    eachService([&](EngineService& s) { s.sceneUnloading(*this, *scene_); });
  std::erase_if(kept_, [](const KeptTree& k) { return !k.root; });
  // Kept trees leave the old scene before it goes, and wake in the new one
  // with its own objects.
  if (scene_ && scene) {
    // Held as a build so that nothing wakes before the old scene is gone.
    if (!scene->building()) scene->beginBuild();
    for (const KeptTree& k : kept_)
      if (Object* root = k.root.get(); root && &root->scene() == scene_.get()) scene_->moveTree(*root, *scene);
  }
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
