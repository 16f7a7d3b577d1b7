#pragma once
// The engine: the active scene, time, the random generator, assets, the
// scene manager and the device services, and the frame loop that drives them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace pl::engine {

class Engine;

/// An engine-wide device bridge (input, audio, renderer, preferences).
class EngineService {
 public:
  virtual ~EngineService() = default;
  /// Phase 1: take this frame's input events (applied by inputUntil).
  virtual void beginFrame(Engine&) {}
  /// Phase 2, before each physics step and once more before the per-frame
  /// work (with infinity): apply the input events that happened up to
  /// `seconds` after the frame began.
  virtual void inputUntil(Engine&, double /*seconds*/) {}
  /// Phase 2 end: the frame's whole input is in, before the per-frame work
  /// (services that act on input, like the window's own keys, read it here).
  virtual void inputComplete(Engine&) {}
  /// Phase 5: draw the scene (after animation).
  virtual void render(Engine&, Scene&) {}
  /// After the frame: persist what changed (preferences).
  virtual void endFrame(Engine&) {}
  /// The active scene is about to be replaced.
  virtual void sceneUnloading(Engine&, Scene&) {}
  /// A scene has become the active one; its components are not created yet,
  /// so what is set here (the random generator's state) is what they see.
  virtual void sceneStarting(Engine&, Scene&) {}
};

struct EngineConfig {
  /// The assets/ folder.
  std::filesystem::path assetsRoot = "assets";
  /// When set, every frame lasts exactly this long (tests, headless runs).
  std::optional<float> fixedFrameTime;
  /// Seed of the random generator.
  std::uint64_t seed = 1;
};

class Engine {
 public:
  /// Most physics steps one frame runs (see frame_loop.cpp); past it the game slows down.
  static constexpr int kMaxStepsPerFrame = 120;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running scene (null before the first load).
  Scene* scene() const { return scene_.get(); }
  /// Replaces the running scene now (tests and the scene manager).
  void setScene(std::unique_ptr<Scene> scene);
  /// Time of the running scene (a default Time when there is none).
  const Time& time() const;
  Random& random() { return random_; }
  AssetRegistry& assets() { return assets_; }
  SceneManager& scenes() { return scenes_; }
  const EngineConfig& config() const { return config_; }

  /// Adds a service; the engine owns it.
  template <class S, class... A> S& emplaceService(A&&... args);
  /// The service of type S (or derived), null when absent.
  template <class S> S* service() const;

  /// Runs one frame of `realDeltaSeconds` (ignored in fixed-frame-time mode).
  void runFrame(float realDeltaSeconds = 0);
  /// Runs fixed frames until `seconds` of frame time have passed; returns frames run.
  int runFor(double seconds);
  /// Asks the main loop to end after this frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Keeps `object` (with its whole tree) alive across scene changes: when the running scene
  /// is replaced, the tree moves into the new scene before the new scene's objects wake, with
  /// its components' state and routines (see Scene::moveTree). A child object is made a root
  /// first, keeping its world placement. It goes when destroyed, or with the last scene.
  void keepAcrossScenes(Object& object);
  /// True when `object` (or the root of its tree) is kept across scene changes.
  bool keptAcrossScenes(const Object& object) const;
  /// Frames run since the engine started (across scenes).
  std::uint64_t totalFrames() const { return totalFrames_; }

 private:
  // Services are walked by index: one may create another on first use (the
  // interface's font atlas while drawing), which grows the list.
  template <class F>
  void eachService(F&& fn) {
    for (std::size_t i = 0; i < services_.size(); ++i) fn(*services_[i]);
  }

  EngineConfig config_;
  Random random_;
  AssetRegistry assets_;
  SceneManager scenes_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineService>> services_;
  double accumulator_ = 0;
  std::uint64_t totalFrames_ = 0;
  bool quitRequested_ = false;
  Time idleTime_;
  // Kept trees, with the templates of the scene each came from (their template fields point there).
  struct KeptTree {
    Ref<Object> root;
    std::vector<std::shared_ptr<const Template>> templates;
  };
  std::vector<KeptTree> kept_;
};

template <class S, class... A>
S& Engine::emplaceService(A&&... args) {
  auto owned = std::make_unique<S>(std::forward<A>(args)...);
  S& s = *owned;
  services_.push_back(std::move(owned));
  return s;
}

template <class S>
S* Engine::service() const {
  for (const auto& s : services_)
    if (auto* t = dynamic_cast<S*>(s.get())) return t;
  return nullptr;
}

}  // namespace pl::engine
